/*
 * Tests the single voucher window and the ledger rows that follow from what it writes. Most cases
 * open a voucher through newVoucher, fill it in while the modal window runs, and compare the
 * committed vouchers, ledger rows and balances afterwards. An amount posts when its editor
 * finishes, but other transactions see it only after saving, so a committed count taken inside a
 * handler shows what the window has not yet let out. Other cases write CARI_FIS directly or open
 * stored vouchers for editing and viewing.
 */
#include "accounts/accountcommands.h"
#include "accounts/cari_fis.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_sec.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/displayformat.h"
#include "report/preview.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/carifisfixture.h"
#include "tests/report/pdftext.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using qv::data::DataSet;

class AccountVoucher : public qv::test::VoucherFixture {
protected:
    // The mode is a global that the window reads, so a test that stops halfway must not pass it on
    // to the next.
    ~AccountVoucher() override { Cari_Fis_Modu = 0; }

    // A new voucher from the main window's command, driven while it is open.
    void newVoucher(const char* caption, const std::function<void(TFrm_Cari_Fis&)>& drive)
    {
        // The handler runs inside trigger(), which returns only when the window has closed. That
        // is why the callbacks in the tests can capture their locals by reference.
        onModal(QStringLiteral("Frm_Cari_Fis"), [drive](QDialog& d) { drive(static_cast<TFrm_Cari_Fis&>(d)); });
        qv::shell::commands().action(QStringLiteral("Cari"), QString::fromUtf8(caption))->trigger();
        expectModalRunsClean();
        EXPECT_EQ(Frm_Cari_Fis, nullptr);
    }

    static void typeAmount(TFrm_Cari_Fis& w, const QString& text)
    {
        w.ed5->setFocus();
        // Typing replaces the old amount only when it is selected; otherwise the digits would be
        // mixed into it.
        w.ed5->selectAll();
        qv::test::typeText(w.ed5, text);
        // Typing alone does not end an edit. QLineEdit emits this signal on Enter or on losing
        // focus, so it is emitted here to make the window take the amount.
        emit w.ed5->editingFinished();
    }

    static QString money(const char* text)
    {
        // Expects plain digits with a dot, as in "12.5"; the parse result is dereferenced
        // unchecked, so the text must be a valid number. The output uses the company's own format,
        // so tests need not know its decimals.
        const auto n = *qv::data::Numeric::parse(QString::fromLatin1(text));
        return Frm_DataModule->para_ondalik_format->format(n.units(), n.scale());
    }

    QString balance(qint64 cari)
    {
        // The inner cast fixes two decimals and the outer one makes it text, so balances compare
        // exactly, as "0.00" or "-35.00". Debits count as positive.
        return committed(QStringLiteral("select cast(cast(bakiye as numeric(18,2)) as varchar(30)) from sp_cari_bakiye "
                                        "where cari_kart_id = ?"),
                         {cari})
            .toString();
    }

    // Reads the highest committed key, which is the voucher just saved because new keys grow.
    qint64 lastVoucher() { return committed(QStringLiteral("select max(ID) from CARI_FIS")).toLongLong(); }
};

// Each kind's side as stored and as the ledger posts it, with the kind's
// header caption and whether it prints.
TEST_F(AccountVoucher, EachKindPostsOneLedgerRowOnItsSide)
{
    // Odd and even kinds do not decide the side: kind 3 is a credit and kind 4 a debit. The last
    // four, opening and carry-over, have no print buttons.
    const struct {
        const char* caption;
        const char* header;
        int tipi;
        int side;
        bool prints;
    } cases[] = {
        {"Borç Dekontu", "BORÇ DEKONTU", 1, 1, true},     {"Alacak Dekontu", "ALACAK DEKONTU", 2, 2, true},
        {"Tahsilat", "TAHSİLAT", 3, 2, true},             {"Ödeme", "ÖDEME", 4, 1, true},
        {"Açılış Borç", "AÇILIŞ BORÇ", 5, 1, false},      {"Açılış Alacak", "AÇILIŞ ALACAK", 6, 2, false},
        {"Devir Borç", "DEVİR BORÇ", 7, 1, false},        {"Devir Alacak", "DEVİR ALACAK", 8, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        newVoucher(c.caption, [&](TFrm_Cari_Fis& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Cari İşlemler"));
            EXPECT_EQ(w.ed_tipi->currentText(), QString::fromUtf8(c.header));
            // The kind comes from the command and cannot be changed in the window.
            EXPECT_FALSE(w.ed_tipi->isEnabled());
            EXPECT_EQ(w.lbl_cari->text(), QStringLiteral("Cari Hesap"));
            EXPECT_FALSE(w.ed_virman->isVisible());
            EXPECT_EQ(w.bt_yazdir->isVisible(), c.prints);
            EXPECT_EQ(w.cxButton5->isVisible(), c.prints);
            EXPECT_EQ(w.ed_tarih->date(), QDate::currentDate());
            choose(w.ed4, a);
            typeAmount(w, QStringLiteral("12,5"));
            // F2 saves from inside the amount field, without a click on the button.
            QTest::keyClick(w.ed5, Qt::Key_F2);
        });
        const qint64 id = lastVoucher();
        EXPECT_EQ(committed(QStringLiteral("select TIPI from CARI_FIS where ID = ?"), {id}).toInt(), c.tipi);
        EXPECT_EQ(committed(QStringLiteral("select BORC_ALACAK from CARI_FIS where ID = ?"), {id}).toInt(), c.side);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET where CARI_FIS_ID = ?"), {id}).toInt(), 1);
        // Joins side, ISLEM_YERI, kind, debit and credit into one text. For "Tahsilat" it reads
        // "2/1/3/0.00/12.50".
        EXPECT_EQ(committed(QStringLiteral("select BORC_ALACAK || '/' || ISLEM_YERI || '/' || TIPI || '/' || "
                                           "cast(BORC as numeric(18,2)) || '/' || cast(ALACAK as numeric(18,2)) "
                                           "from CARI_HAREKET where CARI_FIS_ID = ?"),
                            {id})
                      .toString(),
                  QStringLiteral("%1/1/%2/%3/%4")
                      .arg(c.side)
                      .arg(c.tipi)
                      .arg(c.side == 1 ? QStringLiteral("12.50") : QStringLiteral("0.00"))
                      .arg(c.side == 2 ? QStringLiteral("12.50") : QStringLiteral("0.00")));
    }
    // Four debits and four credits of 12,50 leave nothing.
    EXPECT_EQ(balance(a), QStringLiteral("0.00"));
}

// The balance beside the account already holds the voucher being typed,
// and what is saved is what the account then owes.
TEST_F(AccountVoucher, TheBalanceShownFollowsEveryPost)
{
    // A ledger row without a voucher gives the account a starting debt of 500.
    addMovement(a, QStringLiteral("500"), QStringLiteral("0"));
    newVoucher("Tahsilat", [&](TFrm_Cari_Fis& w) {
        EXPECT_TRUE(w.lbl_bakiye->text().isEmpty());
        choose(w.ed4, a);
        EXPECT_EQ(w.lbl_bakiye->text(), money("500"));
        EXPECT_EQ(w.lbl_bakiye_txt->text(), QStringLiteral("BORÇLU"));
        typeAmount(w, QStringLiteral("200"));
        EXPECT_EQ(w.lbl_alacak->text(), money("200"));
        // A collection is a credit: 500 - 200 = 300, shown before anything is saved.
        EXPECT_EQ(w.lbl_bakiye->text(), money("300"));
        // Another account: the voucher's row moves with it.
        choose(w.ed4, b);
        // This account had no movements, so the same credit gives 0 - 200 = -200 and turns the
        // caption to creditor.
        EXPECT_EQ(w.lbl_bakiye->text(), money("-200"));
        EXPECT_EQ(w.lbl_bakiye_txt->text(), QStringLiteral("ALACAKLI"));
        choose(w.ed4, a);
        EXPECT_EQ(w.lbl_bakiye->text(), money("300"));
        w.btn_kaydet->click();
    });
    EXPECT_EQ(balance(a), QStringLiteral("300.00"));
    // Moving the voucher away and back must leave nothing on the second account.
    EXPECT_EQ(balance(b), QStringLiteral("0.00"));
    newVoucher("Ödeme", [&](TFrm_Cari_Fis& w) {
        choose(w.ed4, a);
        typeAmount(w, QStringLiteral("50"));
        // A payment is a debit and adds to what is owed: 300 + 50 = 350.
        EXPECT_EQ(w.lbl_bakiye->text(), money("350"));
        w.btn_kaydet->click();
    });
    EXPECT_EQ(balance(a), QStringLiteral("350.00"));
}

TEST_F(AccountVoucher, ATransferNeedsTwoDifferentAccounts)
{
    newVoucher("Cari Virman", [&](TFrm_Cari_Fis& w) {
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("CARİ VİRMAN"));
        EXPECT_EQ(w.lbl_cari->text(), QStringLiteral("Borçlu Hesap"));
        EXPECT_TRUE(w.ed_virman->isVisible());
        EXPECT_TRUE(w.cxButton4->isVisible());
        // A transfer debits one account and credits the other, so the voucher itself has no side.
        EXPECT_TRUE(w.baslik()->fieldByName(QStringLiteral("BORC_ALACAK")).isNull());
        typeAmount(w, QStringLiteral("100"));
        // Nothing chosen, then only the debtor: the missing side gets the focus.
        w.btn_kaydet->click();
        EXPECT_EQ(w.focusWidget(), w.ed4);
        choose(w.ed4, a);
        w.btn_kaydet->click();
        EXPECT_EQ(w.focusWidget(), w.ed_virman);
        // Both sides are filled now but with the same account, which gets its own message.
        choose(w.ed_virman, a);
        w.btn_kaydet->click();
        EXPECT_TRUE(w.isVisible());
        // After three refused saves the window is still open and nothing has been committed.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_FIS")).toInt(), 0);
        choose(w.ed_virman, b);
        w.btn_kaydet->click();
    });
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Cari Hesap Seçiniz !"), QStringLiteral("Cari Hesap Seçiniz !"),
                                            QStringLiteral("Borçlu ve Alacaklı Hesap Aynı Olamaz !")}));
    EXPECT_EQ(dialogs.messages().value(2).caption, QStringLiteral("Uyarı"));
    const qint64 id = lastVoucher();
    EXPECT_TRUE(committed(QStringLiteral("select BORC_ALACAK from CARI_FIS where ID = ?"), {id}).isNull());
    // Sorting by side puts the debtor's row first. Both rows carry kind 9 and the full amount,
    // each on its own side.
    EXPECT_EQ(committed(QStringLiteral("select list(CARI_ID || ':' || cast(BORC as integer) || ':' || "
                                       "cast(ALACAK as integer) || ':' || TIPI, ' ') from "
                                       "(select * from CARI_HAREKET where CARI_FIS_ID = ? order by BORC_ALACAK)"),
                        {id})
                  .toString(),
              QStringLiteral("%1:100:0:9 %2:0:100:9").arg(a).arg(b));
    EXPECT_EQ(balance(a), QStringLiteral("100.00"));
    EXPECT_EQ(balance(b), QStringLiteral("-100.00"));
}

// The ledger follows the voucher row whoever writes it: a changed kind, side
// or account moves the row, and a deleted voucher takes its rows along.
TEST_F(AccountVoucher, TheLedgerFollowsEveryPostAndDelete)
{
    // Written without the window, so the ledger rows seen below come from the database's own
    // handling of CARI_FIS.
    exec(QStringLiteral("insert into CARI_FIS (ID, TIPI, BORC_ALACAK, CARI_ID, TUTAR, TARIH, EVRAK_NO) "
                        "values (1, 1, 1, ?, 40, '2026-01-05', 'D-1')"),
         {a});
    auto rows = [this] {
        return committed(QStringLiteral("select list(CARI_ID || ':' || cast(BORC as integer) || ':' || "
                                        "cast(ALACAK as integer) || ':' || EVRAK_NO, ' ') from "
                                        "(select * from CARI_HAREKET where CARI_FIS_ID = 1 order by BORC_ALACAK)"))
            .toString();
    };
    EXPECT_EQ(rows(), QStringLiteral("%1:40:0:D-1").arg(a));
    // A collection whatever side was stored: the kind decides.
    exec(QStringLiteral("update CARI_FIS set TIPI = 3, TUTAR = null, EVRAK_NO = 'D-2' where ID = 1"));
    // The stored side is still 1, yet nothing is debited; with the amount NULL both columns are 0,
    // and the row stays instead of vanishing.
    EXPECT_EQ(rows(), QStringLiteral("%1:0:0:D-2").arg(a));
    exec(QStringLiteral("update CARI_FIS set TIPI = 9, TUTAR = 15, VIRMAN_CARI_ID = ? where ID = 1"), {b});
    // As a transfer the voucher has two rows, and the first account is now debited although the
    // voucher was a collection before.
    EXPECT_EQ(rows(), QStringLiteral("%1:15:0:D-2 %2:0:15:D-2").arg(a).arg(b));
    exec(QStringLiteral("update CARI_FIS set CARI_ID = null where ID = 1"));
    // Without a debtor only the creditor's row is left.
    EXPECT_EQ(rows(), QStringLiteral("%1:0:15:D-2").arg(b));
    EXPECT_EQ(balance(a), QStringLiteral("0.00"));
    EXPECT_EQ(balance(b), QStringLiteral("-15.00"));
    exec(QStringLiteral("delete from CARI_FIS where ID = 1"));
    // The list over no rows is NULL, which reads as an empty string.
    EXPECT_EQ(rows(), QString());
    EXPECT_EQ(balance(b), QStringLiteral("0.00"));
    // An account a voucher names stays.
    exec(QStringLiteral("insert into CARI_FIS (ID, TIPI, CARI_ID) values (2, 5, ?)"), {a});
    EXPECT_ANY_THROW(exec(QStringLiteral("delete from CARI where ID = ?"), {a}));
}

TEST_F(AccountVoucher, CancelDropsANewVoucherAndRestoresAnEditedOne)
{
    newVoucher("Borç Dekontu", [&](TFrm_Cari_Fis& w) {
        choose(w.ed4, a);
        typeAmount(w, QStringLiteral("70"));
        // Esc does not leave a voucher being entered.
        QTest::keyClick(w.ed5, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(w.ed5, Qt::Key_F3);
    });
    // Choosing the account and the amount had already posted the voucher; cancelling must undo
    // both it and its ledger row.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_FIS")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET")).toInt(), 0);

    exec(QStringLiteral("insert into CARI_FIS (ID, TIPI, BORC_ALACAK, CARI_ID, TUTAR) values (5, 1, 1, ?, 70)"), {a});
    onModal(QStringLiteral("Frm_Cari_Fis"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Cari_Fis&>(d);
        EXPECT_EQ(w.ed5->text().trimmed(), money("70").trimmed());
        choose(w.ed4, b);
        typeAmount(w, QStringLiteral("90"));
        // Account and amount were both changed and posted by now, so the old values below show a
        // full undo.
        w.cxButton2->click();
    });
    // The result tells that the voucher was found and opened, not that it was saved: it is true
    // here although the edit is cancelled.
    EXPECT_TRUE(Cari_Fis_Duzenle(nullptr, 5));
    expectModalRunsClean();
    EXPECT_EQ(committed(QStringLiteral("select CARI_ID || ':' || cast(TUTAR as integer) from CARI_FIS where ID = 5"))
                  .toString(),
              QStringLiteral("%1:70").arg(a));
    EXPECT_EQ(balance(a), QStringLiteral("70.00"));
    EXPECT_EQ(balance(b), QStringLiteral("0.00"));
}

TEST_F(AccountVoucher, AViewChangesNothingAndTheNextOpenerEditsAgain)
{
    exec(QStringLiteral("insert into CARI_FIS (ID, TIPI, BORC_ALACAK, CARI_ID, TUTAR) values (5, 4, 1, ?, 30)"), {a});
    onModal(QStringLiteral("Frm_Cari_Fis"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Cari_Fis&>(d);
        // The mode is 3 only while the view is open and must be 0 again after it.
        EXPECT_EQ(Cari_Fis_Modu, 3);
        EXPECT_FALSE(w.bt_yeni->isEnabled());
        EXPECT_FALSE(w.btn_kaydet->isEnabled());
        EXPECT_FALSE(w.bt_yazdir->isVisible());
        EXPECT_FALSE(w.cxButton5->isVisible());
        EXPECT_FALSE(w.ed5->isEnabled());
        EXPECT_FALSE(w.ed4->isEnabled());
        EXPECT_EQ(w.ed4->currentData().toLongLong(), a);
        // Escape closes a view, unlike a voucher being entered.
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_TRUE(Cari_Fis_Incele(nullptr, 5));
    expectModalRunsClean();
    EXPECT_EQ(Cari_Fis_Modu, 0);
    // The data set is shared by all openings, so the read-only state of a view must be lifted, or
    // the edit that follows could not change the amount.
    EXPECT_TRUE(Frm_DataModule->Tbl_Cari_Fis->canModify());

    onModal(QStringLiteral("Frm_Cari_Fis"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Cari_Fis&>(d);
        EXPECT_TRUE(w.ed5->isEnabled());
        typeAmount(w, QStringLiteral("35"));
        w.btn_kaydet->click();
    });
    EXPECT_TRUE(Cari_Fis_Duzenle(nullptr, 5));
    expectModalRunsClean();
    EXPECT_EQ(committed(QStringLiteral("select cast(TUTAR as integer) from CARI_FIS where ID = 5")).toInt(), 35);

    // A voucher deleted meanwhile opens nothing, never another voucher.
    EXPECT_FALSE(Cari_Fis_Incele(nullptr, 999));
    EXPECT_FALSE(Cari_Fis_Duzenle(nullptr, 999));
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("Kayıt bulunamadı !")));
    EXPECT_EQ(Cari_Fis_Modu, 0);
    // The two runs are the view and the edit of voucher 5; the missing key added none.
    EXPECT_TRUE(modal.runs().size() == 2);
}

// A card opened from the voucher keeps to its own transaction: cancelling it
// leaves the voucher's posted row in place, saving it commits nothing of the
// voucher, and the new account is then offered.
TEST_F(AccountVoucher, ACardOpenedInsideSavesAndCancelsOnlyItsOwnWork)
{
    newVoucher("Borç Dekontu", [&](TFrm_Cari_Fis& w) {
        choose(w.ed4, a);
        typeAmount(w, QStringLiteral("25"));
        // Queued while the voucher window is already running, so the card opens as a second modal
        // window on top of it. The first card is cancelled.
        onModal(QStringLiteral("Frm_Cari_Kart"), [](QDialog& d) { static_cast<TFrm_Cari_Kart&>(d).cxButton8->click(); });
        w.cxButton3->click();
        onModal(QStringLiteral("Frm_Cari_Kart"), [](QDialog& d) {
            auto& k = static_cast<TFrm_Cari_Kart&>(d);
            for (const auto& [e, text] : {std::pair{k.DB_VERGI_NO, "1234567890"}, std::pair{k.DB_UNVANI, "Yeni Hesap"},
                                          std::pair{k.DB_KODU, "Y1"}}) {
                e->setFocus();
                qv::test::typeText(e, QString::fromLatin1(text));
            }
            k.bt_kaydet->click();
        });
        w.cxButton3->click();
        // The card has just been committed, yet the voucher, already posted, must still be
        // invisible to other transactions.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_FIS")).toInt(), 0);
        // The new account is only added to the choices; the voucher keeps the one it had.
        EXPECT_EQ(w.ed4->currentData().toLongLong(), a);
        EXPECT_GE(w.ed4->findText(QStringLiteral("Yeni Hesap")), 0);
        EXPECT_EQ(w.baslik()->fieldByName(QStringLiteral("TUTAR")).asNumeric(), *qv::data::Numeric::parse(QStringLiteral("25")));
        w.btn_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI where UNVANI = 'Yeni Hesap'")).toInt(), 1);
    EXPECT_EQ(balance(a), QStringLiteral("25.00"));
}

// The picker answers with the key: of two accounts with one title, the one
// chosen is the one written.
TEST_F(AccountVoucher, ThePickerGivesTheAccountByItsKey)
{
    // Shares its title with the account the fixture already has, so only the key tells them apart.
    const qint64 twin = addAccount(QStringLiteral("A2"), QStringLiteral("Akdeniz Gıda"));
    newVoucher("Alacak Dekontu", [&](TFrm_Cari_Fis& w) {
        onModal(QStringLiteral("Frm_Cari_Sec"), [twin](QDialog& d) {
            auto& p = static_cast<TFrm_Cari_Sec&>(d);
            p.cxButton2->click();
            ASSERT_TRUE(p.Tbl_Cari_Liste->locate(QStringLiteral("ID"), twin));
            p.cxButton9->click();
        });
        w.cxButton1->click();
        EXPECT_EQ(w.ed4->currentData().toLongLong(), twin);
        // Fills in a ready-made description, which the ledger row must carry too, as checked
        // below.
        w.cxButton6->click();
        EXPECT_EQ(w.ed_aciklama->text(), QStringLiteral("CARİ HESABA MAHSUBEN"));
        w.btn_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select CARI_ID from CARI_FIS")).toLongLong(), twin);
    EXPECT_EQ(committed(QStringLiteral("select ACIKLAMA from CARI_HAREKET")).toString(),
              QStringLiteral("CARİ HESABA MAHSUBEN"));
}

// "Yeni" inside the window starts another kind; the first stays posted, and
// "Kaydet" commits both. Without the exact "True" the button stays off.
TEST_F(AccountVoucher, NewInsideTheWindowKeepsThePreviousVoucherPosted)
{
    newVoucher("Açılış Borç", [&](TFrm_Cari_Fis& w) {
        EXPECT_TRUE(w.bt_yeni->isEnabled());
        QStringList menu;
        for (QAction* act : w.yeniMenusu())
            menu << act->text();
        EXPECT_EQ(menu, (QStringList{QStringLiteral("Borç Dekontu"), QStringLiteral("Alacak Dekontu"),
                                     QStringLiteral("Tahsilat"), QStringLiteral("Ödeme"), QStringLiteral("Açılış Borç"),
                                     QStringLiteral("Açılış Alacak"), QStringLiteral("Devir Borç"),
                                     QStringLiteral("Devir Alacak"), QStringLiteral("Cari Virman")}));
        choose(w.ed4, a);
        typeAmount(w, QStringLiteral("10"));
        // Entry 8 is "Cari Virman". The first voucher is posted but not committed when the new one
        // starts.
        w.yeniMenusu().at(8)->trigger();
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("CARİ VİRMAN"));
        // The amount and the accounts start empty, so nothing is taken over from the previous
        // voucher.
        EXPECT_TRUE(w.ed5->text().isEmpty());
        EXPECT_EQ(w.ed4->currentIndex(), -1);
        EXPECT_TRUE(w.ed_virman->isVisible());
        choose(w.ed4, b);
        choose(w.ed_virman, a);
        typeAmount(w, QStringLiteral("4"));
        w.btn_kaydet->click();
    });
    // One save committed both kinds: 5 from the first voucher and 9 from the second.
    EXPECT_EQ(committed(QStringLiteral("select list(TIPI, ',') from (select TIPI from CARI_FIS order by ID)")).toString(),
              QStringLiteral("5,9"));
    // The opening debit of 10 less the 4 credited by the transfer, where this account is the
    // creditor, leaves 6.
    EXPECT_EQ(balance(a), QStringLiteral("6.00"));

    // Only the exact text grants it.
    DataSet* user = Frm_DataModule_Firma->Tbl_Kullanicilar;
    // Changes the logged-in user's row in memory only. Lower-case "true" must not count as the
    // right.
    user->edit();
    user->fieldByName(QStringLiteral("EKLE")).setValue(QStringLiteral("true"));
    exec(QStringLiteral("insert into CARI_FIS (ID, TIPI, BORC_ALACAK, CARI_ID) values (50, 1, 1, ?)"), {a});
    onModal(QStringLiteral("Frm_Cari_Fis"), [](QDialog& d) {
        auto& w = static_cast<TFrm_Cari_Fis&>(d);
        EXPECT_FALSE(w.bt_yeni->isEnabled());
        w.cxButton2->click();
    });
    EXPECT_TRUE(Cari_Fis_Duzenle(nullptr, 50));
    expectModalRunsClean();
    // Drops the unposted change so that the user's row is not left in edit mode.
    user->cancel();
}

// A transfer left behind by "Yeni" is checked as "Kaydet" checks it: with
// one side it keeps the window on it, the missing side focused.
TEST_F(AccountVoucher, NewInsideTheWindowLeavesNoUncheckedVoucherBehind)
{
    newVoucher("Cari Virman", [&](TFrm_Cari_Fis& w) {
        choose(w.ed4, a);
        typeAmount(w, QStringLiteral("30"));
        // Entry 2 is "Tahsilat". The new voucher is refused, so the window still shows the
        // transfer.
        w.yeniMenusu().at(2)->trigger();
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("CARİ VİRMAN"));
        EXPECT_EQ(w.focusWidget(), w.ed_virman);
        choose(w.ed_virman, a);
        // The second try fails on the same account standing on both sides; only the third, with
        // two different accounts, goes through.
        w.yeniMenusu().at(2)->trigger();
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("CARİ VİRMAN"));
        choose(w.ed_virman, b);
        w.yeniMenusu().at(2)->trigger();
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("TAHSİLAT"));
        choose(w.ed4, b);
        typeAmount(w, QStringLiteral("5"));
        w.btn_kaydet->click();
    });
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Cari Hesap Seçiniz !"),
                                            QStringLiteral("Borçlu ve Alacaklı Hesap Aynı Olamaz !")}));
    // The transfer keeps both keys, and the collection shows "-" for the second account it does
    // not have.
    EXPECT_EQ(committed(QStringLiteral("select list(TIPI || ':' || CARI_ID || ':' || coalesce(VIRMAN_CARI_ID, '-'), ' ') "
                                       "from (select * from CARI_FIS order by ID)"))
                  .toString(),
              QStringLiteral("9:%1:%2 3:%2:-").arg(a).arg(b));
    EXPECT_EQ(balance(a), QStringLiteral("30.00"));
    // The second account is credited twice: 30 by the transfer and 5 by the collection.
    EXPECT_EQ(balance(b), QStringLiteral("-35.00"));
}

// Every kind that prints has its template, with the voucher, the accounts
// and the amount in words.
TEST_F(AccountVoucher, PrintedVouchersCarryTheAmountInWords)
{
    QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
    const struct {
        const char* caption;
        const char* file;
        const char* title;
    } cases[] = {
        {"Borç Dekontu", "borc_dekont.fr3", "BORÇ DEKONTU"},
        {"Alacak Dekontu", "alacak_dekont.fr3", "ALACAK DEKONTU"},
        {"Tahsilat", "tahsilat.fr3", "TAHSİLAT MAKBUZU"},
        {"Ödeme", "tediye.fr3", "TEDİYE MAKBUZU"},
        {"Cari Virman", "cari_virman.fr3", "CARİ VİRMAN DEKONTU"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromLatin1(c.file);
        // The template is copied from the source tree into the program folder that was prepared
        // for the test.
        QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/") + file), programFolder() + QStringLiteral("/Rapor/") + file);
        const QString pdf = QDir(programFolder()).filePath(file + QStringLiteral(".pdf"));
        newVoucher(c.caption, [&](TFrm_Cari_Fis& w) {
            choose(w.ed4, a);
            // Only the transfer shows the second account box, and it needs both sides filled in.
            if (w.ed_virman->isVisible())
                choose(w.ed_virman, b);
            qv::test::typeText(w.ed_evrakno, QStringLiteral("DK-7"));
            typeAmount(w, QStringLiteral("1250,75"));
            // The preview opens on top of the voucher window. It is exported to PDF and then
            // rejected, so no printer is involved.
            onModal(QStringLiteral("frxPreview"), [pdf](QDialog& d) {
                EXPECT_TRUE(static_cast<qv::report::PreviewDialog&>(d).exportTo(qv::report::ExportFormat::Pdf, pdf));
                d.reject();
            });
            w.bt_yazdir->click();
            // The voucher is cancelled after printing, so each case starts without the vouchers of
            // the cases before it.
            w.cxButton2->click();
        });
        // A problem with a template or with the voucher would show up as a message, so this comes
        // before the PDF is read.
        ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        const QStringList pages = qv::test::pdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        const QString text = qv::test::squeezed(pages[0]);
        // 1250,75 is spelled out as the whole part, 1250, and then the 75 hundredths, each with
        // its own unit.
        for (const char* expected : {c.title, ": DK-7", "Akdeniz Gıda", "1.250,75",
                                     "Yalnız : BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
        // The other kinds have one account, so the second title is looked for only here.
        if (QString::fromLatin1(c.file) == QStringLiteral("cari_virman.fr3")) {
            EXPECT_TRUE(text.contains(QStringLiteral("Başak Ticaret"))) << text.toStdString();
        }
    }
}

} // namespace

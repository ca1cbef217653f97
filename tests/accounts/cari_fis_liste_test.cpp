/*
 * Tests the voucher list and the multi-account voucher window against the rows they leave in the
 * database. VoucherList writes vouchers straight into CARI_FIS, opens the list through the main
 * window's command and reads the columns as the grid's model shows them. MultiVoucher builds on it
 * and fills the rows of a modal grid inside a queued handler. Since modal windows block, a handler
 * is queued before the click or trigger that opens its window, and committed values are checked
 * after that call has returned.
 */
#include "accounts/accountcommands.h"
#include "accounts/accountsui.h"
#include "accounts/cari_fis.h"
#include "accounts/cari_fis_coklu.h"
#include "accounts/cari_fis_liste.h"
#include "accounts/cari_sec.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/displayformat.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/carifisfixture.h"
#include "tests/support/aramakutusu.h"
#include "tests/support/tarihkutusu.h"
#include "ui/tipkutusu.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

using qv::data::DataSet;

class VoucherList : public qv::test::VoucherFixture {
protected:
    // Runs before the base fixture's destructor, so the list window is gone before the fixture it
    // was opened under is taken down.
    ~VoucherList() override { delete Frm_Cari_Fis_Liste; }

    void voucher(int id, int tipi, qint64 cari, const char* tarih, const char* tutar, const char* vade = nullptr,
                 QVariant virman = {})
    {
        // Kinds 1, 4, 5 and 7 are debits (1) and a transfer, kind 9, has no single side; the rest
        // are credits (2). The 0 used for a transfer is only a marker and is stored as NULL.
        const int side = tipi == 9 ? 0 : (QList<int>{1, 4, 5, 7}.contains(tipi) ? 1 : 2);
        exec(QStringLiteral("insert into CARI_FIS (ID, TIPI, BORC_ALACAK, CARI_ID, VIRMAN_CARI_ID, TARIH, VADE_TARIHI, "
                            "TUTAR, EVRAK_NO) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, tipi, side ? QVariant(side) : QVariant(), cari, virman, QString::fromLatin1(tarih),
              vade ? QVariant(QString::fromLatin1(vade)) : QVariant(), QString::fromLatin1(tutar),
              QStringLiteral("E-%1").arg(id)});
    }

    TFrm_Cari_Fis_Liste& open()
    {
        // Going through the registered command also checks that the menu entry is there and
        // creates the window.
        qv::shell::commands().action(QStringLiteral("Cari"), QStringLiteral("Cari Fiş Listesi"))->trigger();
        EXPECT_NE(Frm_Cari_Fis_Liste, nullptr);
        Frm_Cari_Fis_Liste->show();
        return *Frm_Cari_Fis_Liste;
    }

    QStringList column(const QString& field)
    {
        // Reads through the model, so the values are display texts: TIPI 3 comes out as
        // "Tahsilat", not as the number.
        qv::data::DataSetModel* m = Frm_Cari_Fis_Liste->model();
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->data(m->index(row, m->columnOf(field))).toString();
        return out;
    }

    QAction* newEntry(TFrm_Cari_Fis_Liste& w, int secim)
    {
        // Menu entries are found by object name, so a test does not depend on their position or on
        // the separators.
        return w.pm_yeni->findChild<QAction*>(QStringLiteral("act_%1").arg(secim));
    }
};

TEST_F(VoucherList, ListsEveryVoucherAtShowAndNarrowsByKindDatesAndSide)
{
    // The dates deliberately disagree with the keys: the default order is by voucher date, which
    // puts 2 (15 January) first and 1 (1 March) last.
    voucher(1, 1, a, "2026-03-01", "10", "2026-06-01");
    voucher(2, 3, b, "2026-01-15", "20", "2026-02-01");
    voucher(3, 4, a, "2026-02-10", "30");
    voucher(4, 9, a, "2026-02-20", "40", "2026-01-01", b);
    TFrm_Cari_Fis_Liste& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cari Fiş Listesi"));
    EXPECT_EQ(column(QStringLiteral("EVRAK_NO")),
              (QStringList{QStringLiteral("E-2"), QStringLiteral("E-3"), QStringLiteral("E-4"), QStringLiteral("E-1")}));
    EXPECT_EQ(column(QStringLiteral("TIPI")), (QStringList{QStringLiteral("Tahsilat"), QStringLiteral("Ödeme"),
                                                            QStringLiteral("Cari Virman"), QStringLiteral("Borç Dekontu")}));
    // Row 2 is E-4, the transfer, whose second account is shown by its title.
    EXPECT_EQ(column(QStringLiteral("VUNVAN")).at(2), QStringLiteral("Başak Ticaret"));
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("4"));
    // The total covers the listed rows: 10 + 20 + 30 + 40 = 100.
    EXPECT_EQ(w.lbl_tutar_toplam->text().trimmed(),
              Frm_DataModule->para_ondalik_format->format(qint64(100), 0).trimmed());

    // "Tahsilat" and "Ödeme" ticked: kinds 3 and 4; none ticked: no condition.
    w.Sorgu_tipi->setTicked(3, true);
    w.Sorgu_tipi->setTicked(4, true);
    w.Sorgu_tipi->hidePopup();
    // The text is compared exactly, including the blank in front of the first number.
    EXPECT_EQ(Secilen_Tipler, QStringLiteral(" 3,4"));
    w.cxButton2->click();
    // Kind 3 is E-2 and kind 4 is E-3; both keep the date order.
    EXPECT_EQ(column(QStringLiteral("EVRAK_NO")), (QStringList{QStringLiteral("E-2"), QStringLiteral("E-3")}));
    w.Sorgu_tipi->setTicked(3, false);
    w.Sorgu_tipi->setTicked(4, false);
    w.Sorgu_tipi->hidePopup();
    // F5 in the grid runs the query again just as the button does, here without a kind condition,
    // so all four return.
    QTest::keyClick(w.cxGrid1, Qt::Key_F5);
    EXPECT_EQ(w.model()->rowCount(), 4);

    // A range with only its start is no condition.
    w.Sorgu_ftarih->setDate(QDate(2026, 2, 1));
    w.cxButton2->click();
    EXPECT_EQ(w.model()->rowCount(), 4);
    // With both ends set the range counts: 10 and 20 February fall inside it, 15 January and 1
    // March do not.
    w.Sorgu_etarih->setDate(QDate(2026, 2, 28));
    w.cxButton2->click();
    EXPECT_EQ(column(QStringLiteral("EVRAK_NO")), (QStringList{QStringLiteral("E-3"), QStringLiteral("E-4")}));
    // Clearing the start leaves half a range, which is no condition again; otherwise the next
    // checks would still see February only.
    QTest::keyClick(w.Sorgu_ftarih, Qt::Key_Delete);

    // By due date (the voucher without one first), then the debit side only.
    w.Sorgu_sirala->setCurrentIndex(w.Sorgu_sirala->findData(2));
    w.cxButton2->click();
    // The due dates run: none for E-3, 1 January for E-4, 1 February for E-2 and 1 June for E-1.
    EXPECT_EQ(column(QStringLiteral("EVRAK_NO")),
              (QStringList{QStringLiteral("E-3"), QStringLiteral("E-4"), QStringLiteral("E-2"), QStringLiteral("E-1")}));
    w.Sorgu_giris_cikis->setCurrentIndex(w.Sorgu_giris_cikis->findText(QStringLiteral("Borç")));
    w.cxButton2->click();
    // E-2 is a credit, and the transfer E-4 drops out because its stored side is NULL.
    EXPECT_EQ(column(QStringLiteral("EVRAK_NO")), (QStringList{QStringLiteral("E-3"), QStringLiteral("E-1")}));
}

// An account chosen in the picker narrows by its key: of two accounts with
// one title only the chosen one's vouchers are listed; a typed title matches
// every account that has it.
TEST_F(VoucherList, TheAccountFromThePickerIsMatchedByItsKey)
{
    const qint64 twin = addAccount(QStringLiteral("A2"), QStringLiteral("Akdeniz Gıda"));
    voucher(1, 1, a, "2026-03-01", "10");
    voucher(2, 1, twin, "2026-03-02", "10");
    TFrm_Cari_Fis_Liste& w = open();
    // The twin's key is captured by value; the handler picks the row by ID because the title alone
    // would fit two accounts.
    onModal(QStringLiteral("Frm_Cari_Sec"), [twin](QDialog& d) {
        auto& p = static_cast<TFrm_Cari_Sec&>(d);
        p.cxButton2->click();
        ASSERT_TRUE(p.Tbl_Cari_Liste->locate(QStringLiteral("ID"), twin));
        p.cxButton9->click();
    });
    w.cxButton1->click();
    expectModalRunsClean();
    EXPECT_EQ(w.Sorgu_cari->text(), QStringLiteral("Akdeniz Gıda"));
    w.cxButton2->click();
    // Voucher 2 belongs to the twin. A match on the title would have listed E-1 as well.
    EXPECT_EQ(column(QStringLiteral("EVRAK_NO")), QStringList{QStringLiteral("E-2")});
    w.Sorgu_cari->setFocus();
    w.Sorgu_cari->selectAll();
    // Typing over the title must drop the key kept from the picker, or the list would stay at one
    // row. The lower-case text finds both accounts.
    qv::test::typeText(w.Sorgu_cari, QStringLiteral("akdeniz"));
    w.cxButton2->click();
    EXPECT_EQ(w.model()->rowCount(), 2);
}

TEST_F(VoucherList, DeleteAsksAndTakesTheLedgerRowsAlong)
{
    TFrm_Cari_Fis_Liste& w = open();
    // With an empty list the button only informs and asks nothing, so no answer has to be queued.
    w.cxButton4->click();
    EXPECT_EQ(dialogs.messages().value(0),
              (qv::platform::Message{qv::platform::MessageKind::Info, QStringLiteral("Silinecek kayıt bulunumadı !"),
                                     QStringLiteral("Bilgi"), qv::platform::MessageIcon::Information}));
    voucher(1, 1, a, "2026-03-01", "10");
    voucher(2, 2, a, "2026-03-02", "4");
    // The rows were inserted behind the window's back and appear only once the query runs again.
    w.cxButton2->click();
    ASSERT_TRUE(w.liste()->locate(QStringLiteral("ID"), 1));
    // The first answer is No and must leave both rows; the second is Yes. Each is queued before
    // its click because the question is answered during the click.
    dialogs.queueAnswer(false);
    w.cxButton4->click();
    EXPECT_EQ(w.model()->rowCount(), 2);
    dialogs.queueAnswer(true);
    w.cxButton4->click();
    // The first text is the notice from the empty list, so the comparison starts at the second.
    EXPECT_EQ(dialogs.texts().mid(1), (QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                                   QStringLiteral("Seçili kaydı silmek istiyor musunuz ?")}));
    EXPECT_EQ(dialogs.messages().value(2).caption, QStringLiteral("Dikkat"));
    EXPECT_EQ(column(QStringLiteral("EVRAK_NO")), QStringList{QStringLiteral("E-2")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET where CARI_FIS_ID = 1")).toInt(), 0);
    // The debit of 10 went with voucher 1, leaving only the credit of voucher 2: 0 - 4 = -4. Had
    // the ledger row stayed, this would be 6.
    EXPECT_EQ(committed(QStringLiteral("select cast(bakiye as integer) from sp_cari_bakiye where cari_kart_id = ?"), {a})
                  .toInt(),
              -4);
}

// New, copy and edit open the voucher window from the list, and the list
// reads itself again when the voucher is saved.
TEST_F(VoucherList, VouchersOpenedFromTheListAreListedOnceSaved)
{
    TFrm_Cari_Fis_Liste& w = open();
    QStringList menu;
    // Separators are written as "-" so that the grouping of the menu is compared along with its
    // order.
    for (QAction* act : w.pm_yeni->actions())
        menu << (act->isSeparator() ? QStringLiteral("-") : act->text());
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Borç Dekontu"), QStringLiteral("Alacak Dekontu"),
                                 QStringLiteral("Çoklu Borç/Alacak Dekontu"), QStringLiteral("-"),
                                 QStringLiteral("Tahsilat"), QStringLiteral("Ödeme"), QStringLiteral("Çoklu Ödeme/Tahsilat"),
                                 QStringLiteral("-"), QStringLiteral("Açılış Borç"), QStringLiteral("Açılış Alacak"),
                                 QStringLiteral("-"), QStringLiteral("Devir Borç"), QStringLiteral("Devir Alacak"),
                                 QStringLiteral("-"), QStringLiteral("Cari Virman")}));
    onModal(QStringLiteral("Frm_Cari_Fis"), [this](QDialog& d) {
        auto& f = static_cast<TFrm_Cari_Fis&>(d);
        choose(f.ed4, a);
        f.ed_evrakno->setFocus();
        qv::test::typeText(f.ed_evrakno, QStringLiteral("T-1"));
        f.btn_kaydet->click();
    });
    newEntry(w, 3)->trigger();
    // Nothing is clicked between saving and this check, so the list must have refreshed itself.
    EXPECT_EQ(column(QStringLiteral("EVRAK_NO")), QStringList{QStringLiteral("T-1")});

    // The copy is a voucher of its own with the same columns.
    onModal(QStringLiteral("Frm_Cari_Fis"), [](QDialog& d) {
        auto& f = static_cast<TFrm_Cari_Fis&>(d);
        EXPECT_EQ(f.ed_tipi->currentText(), QStringLiteral("TAHSİLAT"));
        EXPECT_EQ(f.ed_evrakno->text(), QStringLiteral("T-1"));
        f.btn_kaydet->click();
    });
    // Copies the current row, which is the only one at this point.
    w.cxButton36->click();
    EXPECT_EQ(column(QStringLiteral("EVRAK_NO")), (QStringList{QStringLiteral("T-1"), QStringLiteral("T-1")}));
    // Two distinct keys but one distinct combination of kind, account and document number, hence
    // "2:1".
    EXPECT_EQ(committed(QStringLiteral("select count(distinct ID) || ':' || count(distinct TIPI || CARI_ID || EVRAK_NO) "
                                       "from CARI_FIS"))
                  .toString(),
              QStringLiteral("2:1"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET")).toInt(), 2);

    onModal(QStringLiteral("Frm_Cari_Fis"), [](QDialog& d) {
        auto& f = static_cast<TFrm_Cari_Fis&>(d);
        f.ed_evrakno->setFocus();
        f.ed_evrakno->selectAll();
        qv::test::typeText(f.ed_evrakno, QStringLiteral("T-2"));
        f.btn_kaydet->click();
    });
    // Return in the grid opens the current voucher for editing.
    QTest::keyClick(w.cxGrid1, Qt::Key_Return);
    expectModalRunsClean();
    // One of the two rows now reads T-2, so exactly one voucher took the new number.
    EXPECT_EQ(column(QStringLiteral("EVRAK_NO")).count(QStringLiteral("T-2")), 1);
}

TEST_F(VoucherList, WithoutTheRightToAddNothingNewStarts)
{
    // This user has the right to view but not to add; the second login replaces the one the
    // fixture made.
    addUser(QStringLiteral("bakan"), QStringLiteral("x"), {QStringLiteral("CARI"), QStringLiteral("INCELE")});
    loginAs(QStringLiteral("DEMO"), QStringLiteral("bakan"));
    TFrm_Cari_Fis_Liste& w = open();
    EXPECT_FALSE(w.bt_yeni->isEnabled());
    // Triggering the actions directly goes round the disabled button, so the entries themselves
    // must refuse as well.
    newEntry(w, 1)->trigger();
    newEntry(w, 101)->trigger();
    expectModalRunsClean();
    // The log of modal runs stays empty, so neither entry opened a window.
    EXPECT_TRUE(modal.runs().isEmpty());
}

class MultiVoucher : public VoucherList {
protected:
    // Opens the family's multi-account voucher from the main window and
    // drives it.
    void run(const char* caption, const std::function<void(TFrm_Coklu_Cari_Fis&)>& drive)
    {
        // The callback is copied into the queued handler, which runs inside trigger() on the next
        // line.
        onModal(QStringLiteral("Frm_Coklu_Cari_Fis"), [drive](QDialog& d) { drive(static_cast<TFrm_Coklu_Cari_Fis&>(d)); });
        qv::shell::commands().action(QStringLiteral("Cari"), QString::fromUtf8(caption))->trigger();
        expectModalRunsClean();
        EXPECT_EQ(Frm_Coklu_Cari_Fis, nullptr);
        // The family chosen for the window must be back at 0 once it closes, or it would carry
        // over into a later opening.
        EXPECT_EQ(Coklu_Fis_Turu, 0);
    }
};

// Rows lacking an account or a side are left out and counted; the others
// become vouchers of the family's kinds, each with no due date.
TEST_F(MultiVoucher, WritesOneVoucherPerCompleteRowAndCountsTheRest)
{
    // The list stays open behind the modal window so that its refresh can be checked at the end.
    TFrm_Cari_Fis_Liste& list = open();
    run("Çoklu Ödeme/Tahsilat", [this](TFrm_Coklu_Cari_Fis& w) {
        using K = TFrm_Coklu_Cari_Fis;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Çoklu Cari İşlemler"));
        EXPECT_EQ(w.Tbl_TCari->headerData(K::BORC_ALACAK, Qt::Horizontal).toString(), QStringLiteral("Ödeme/Tahsilat"));
        // The first two rows are complete, the third has no account and the fourth no side.
        const struct {
            QVariant cari;
            QVariant side;
            const char* tutar;
        } rows[] = {{a, 1, "100,5"}, {b, 2, "40"}, {QVariant(), 2, "7"}, {a, QVariant(), "9"}};
        for (const auto& r : rows) {
            QTest::keyClick(w.cxGrid1, Qt::Key_Insert);
            // Insert appends, so the new row is the last one, and its index also gives the numbers
            // M-0 to M-3.
            const int row = w.Tbl_TCari->rowCount() - 1;
            w.hucreYaz(row, K::CARI_ID, r.cari);
            w.hucreYaz(row, K::BORC_ALACAK, r.side);
            w.hucreYaz(row, K::TUTAR, QString::fromLatin1(r.tutar));
            w.hucreYaz(row, K::EVRAK_NO, QStringLiteral("M-%1").arg(row));
        }
        EXPECT_EQ(w.Tbl_TCari->item(0, K::BORC_ALACAK)->text(), QStringLiteral("Ödeme"));
        // The amount is shown with four decimals whatever was typed: "100,5" becomes "100,5000".
        EXPECT_EQ(w.Tbl_TCari->item(0, K::TUTAR)->text(), QStringLiteral("100,5000"));
        // The total includes the incomplete rows too: 100,5 + 40 + 7 + 9 = 156,5.
        EXPECT_EQ(w.lbl_tutar_toplam->text(), QStringLiteral("156,5000"));
        // The cell holds the account's key but shows its title.
        EXPECT_EQ(w.Tbl_TCari->item(1, K::CARI_ID)->text(), QStringLiteral("Başak Ticaret"));
        EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("Kayıt: 4"));
        // F2 saves and closes the window, as the messages and rows checked below depend on.
        QTest::keyClick(w.cxGrid1, Qt::Key_F2);
    });
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("2 cari fiş kaydedildi.\nCari hesabı veya Ödeme/Tahsilat seçimi olmayan 2 satır "
                                         "kaydedilmedi.")});
    // In this family side 1 becomes kind 4 and side 2 becomes kind 3. The inner query sorts by key
    // so that the joined text has a fixed order, and "-" stands for the missing due date.
    EXPECT_EQ(committed(QStringLiteral("select list(EVRAK_NO || ':' || TIPI || ':' || BORC_ALACAK || ':' || "
                                       "coalesce(VADE_TARIHI, '-') || ':' || cast(TUTAR as numeric(18,2)), ' ') "
                                       "from (select * from CARI_FIS order by ID)"))
                  .toString(),
              QStringLiteral("M-0:4:1:-:100.50 M-1:3:2:-:40.00"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET")).toInt(), 2);
    // The open list has read them.
    EXPECT_EQ(list.model()->rowCount(), 2);
}

// The account cell's editor searches the accounts as the voucher's box does:
// a company with more accounts than it offers is not read whole, an account
// is found by part of its title or its code and saved by its key, and the
// editor opened again on the row shows that account.
TEST_F(MultiVoucher, TheAccountCellFindsAnAccountByPartOfItsTitleOrCode)
{
    // Fifty-five accounts exceed the fifty entries the editor may offer, so reading them all would
    // break the count check below.
    for (int i = 0; i < 55; ++i)
        addAccount(QStringLiteral("ARA-%1").arg(i), QStringLiteral("Ara Hesap %1").arg(i));
    const qint64 z = addAccount(QStringLiteral("ZMR-7"), QStringLiteral("Zümrüt Gıda Ltd."));
    run("Çoklu Borç/Alacak Dekontu", [&](TFrm_Coklu_Cari_Fis& w) {
        using K = TFrm_Coklu_Cari_Fis;
        auto duzenle = [&](int row) {
            // Starts editing the account cell and returns the editor, which the view creates as a
            // child of its viewport; null means that no editor opened.
            const QModelIndex hucre = w.Tbl_TCari->index(row, K::CARI_ID);
            w.cxGrid1->setCurrentIndex(hucre);
            w.cxGrid1->edit(hucre);
            return w.cxGrid1->viewport()->findChild<qv::ui::AramaKutusu*>();
        };
        // The first piece lies inside the title "Zümrüt Gıda Ltd.", the second inside the code
        // "ZMR-7"; both differ from the stored text in case.
        for (const char* parca : {"ümrüt g", "mr-7"}) {
            SCOPED_TRACE(parca);
            const int row = w.satirEkle();
            w.hucreYaz(row, K::BORC_ALACAK, 1);
            qv::ui::AramaKutusu* kutu = duzenle(row);
            ASSERT_NE(kutu, nullptr);
            EXPECT_LE(kutu->count(), 50);
            // The wanted account is not among the first offers, so it can only be reached by
            // searching.
            EXPECT_FALSE(qv::test::teklifler(kutu).contains(z));
            qv::test::aramaylaSec(kutu, QString::fromUtf8(parca), z);
            // The chosen key must be written to the row before the editor is closed.
            static_cast<qv::accounts::Grid*>(w.cxGrid1)->commitEditing();
            emit w.cxGrid1->itemDelegate()->closeEditor(kutu);
            // The view deletes a closed editor later, through the event loop. Forcing that now
            // keeps the next findChild from returning the old editor.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(w.hucre(row, K::CARI_ID).toLongLong(), z);
            EXPECT_EQ(w.Tbl_TCari->item(row, K::CARI_ID)->text(), QStringLiteral("Zümrüt Gıda Ltd."));
        }
        // Opening row 0 again shows that the editor loads the stored key, although that account is
        // not among the first offers.
        qv::ui::AramaKutusu* kutu = duzenle(0);
        ASSERT_NE(kutu, nullptr);
        EXPECT_EQ(kutu->currentData().toLongLong(), z);
        EXPECT_EQ(kutu->currentText(), QStringLiteral("Zümrüt Gıda Ltd."));
        w.bt_kaydet->click();
    });
    // Both rows name the same account, so its key appears twice.
    EXPECT_EQ(committed(QStringLiteral("select list(CARI_ID, ' ') from (select CARI_ID from CARI_FIS order by ID)")).toString(),
              QStringLiteral("%1 %1").arg(z));
}

TEST_F(MultiVoucher, DebitAndCreditNotesAndANothingWrittenCancel)
{
    run("Çoklu Borç/Alacak Dekontu", [this](TFrm_Coklu_Cari_Fis& w) {
        using K = TFrm_Coklu_Cari_Fis;
        EXPECT_EQ(w.Tbl_TCari->headerData(K::BORC_ALACAK, Qt::Horizontal).toString(), QStringLiteral("Borç/Alacak"));
        // The amount is left empty on purpose; the saved value is checked further down.
        for (int side : {1, 2}) {
            const int row = w.satirEkle();
            w.hucreYaz(row, K::CARI_ID, a);
            w.hucreYaz(row, K::BORC_ALACAK, side);
        }
        EXPECT_EQ(w.Tbl_TCari->item(1, K::BORC_ALACAK)->text(), QStringLiteral("Alacak"));
        // Enter moves on as Tab does.
        w.cxGrid1->setCurrentIndex(w.Tbl_TCari->index(1, TFrm_Coklu_Cari_Fis::EVRAK_NO));
        QTest::keyClick(w.cxGrid1, Qt::Key_Return);
        // The amount column follows the document number, so Return lands there instead of starting
        // an edit.
        EXPECT_EQ(w.cxGrid1->currentIndex().column(), int(TFrm_Coklu_Cari_Fis::TUTAR));
        // Shift+Delete takes the current row away.
        w.cxGrid1->setCurrentIndex(w.Tbl_TCari->index(0, 0));
        // The added row becomes the current one and is what Shift+Delete removes: both filled rows
        // are still there to be saved below.
        w.satirEkle();
        QTest::keyClick(w.cxGrid1, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(w.Tbl_TCari->rowCount(), 2);
        w.bt_kaydet->click();
    });
    // An empty amount is saved as 0. A NULL would show as -1 through the coalesce.
    EXPECT_EQ(committed(QStringLiteral("select list(TIPI || ':' || coalesce(cast(TUTAR as integer), -1), ' ') from "
                                       "(select * from CARI_FIS order by ID)"))
                  .toString(),
              QStringLiteral("1:0 2:0"));
    run("Çoklu Borç/Alacak Dekontu", [this](TFrm_Coklu_Cari_Fis& w) {
        const int row = w.satirEkle();
        w.hucreYaz(row, TFrm_Coklu_Cari_Fis::CARI_ID, a);
        w.hucreYaz(row, TFrm_Coklu_Cari_Fis::BORC_ALACAK, 1);
        // F3 leaves without saving although the row is complete, so the count stays at the two
        // vouchers from before.
        QTest::keyClick(w.cxGrid1, Qt::Key_F3);
    });
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_FIS")).toInt(), 2);
}

// A date typed into a row's date cell, over today's, is the voucher's date,
// with the dots or without them.
TEST_F(MultiVoucher, TheDateTypedIntoTheCellIsTheVouchersDate)
{
    run("Çoklu Borç/Alacak Dekontu", [this](TFrm_Coklu_Cari_Fis& w) {
        using K = TFrm_Coklu_Cari_Fis;
        // The second form is read as day, month, year: 03022027 is 3 February 2027.
        for (const char* tarih : {"15.01.2027", "03022027"}) {
            const int row = w.satirEkle();
            w.hucreYaz(row, K::CARI_ID, a);
            w.hucreYaz(row, K::BORC_ALACAK, 1);
            w.cxGrid1->setCurrentIndex(w.Tbl_TCari->index(row, K::TARIH));
            qv::test::hucreyeYaz(w.cxGrid1, QString::fromLatin1(tarih));
        }
        // The cell must hold a real date, not the typed text.
        EXPECT_EQ(w.hucre(0, K::TARIH), QVariant(QDate(2027, 1, 15)));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select list(TARIH, ' ') from (select TARIH from CARI_FIS order by ID)")).toString(),
              QStringLiteral("2027-01-15 2027-02-03"));
}

} // namespace

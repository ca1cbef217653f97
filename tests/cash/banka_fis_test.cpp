/*
 * Exercises the bank voucher window from its menu captions down to the rows left in the voucher,
 * bank and cash tables. All tests but the viewing one open a new voucher of a given kind, fill its
 * editors and leave by save or cancel inside the handler; what was stored is then queried. The
 * kind decides which panels show, which editors are required and which template prints. The
 * viewing test opens an inserted voucher instead and checks that the window's mode and its dataset
 * are put back afterwards.
 */
#include "accounts/banka_fis.h"
#include "data/dataset.h"
#include "shell/belgemodlari.h"
#include "tests/cash/parafisfixture.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class BankVoucher : public qv::test::ParaFisFixture {
protected:
    // The mode is a global that outlives a test, so it is put back to 0 here even when a test
    // stops halfway through a view.
    ~BankVoucher() override { Banka_Fis_Modu = 0; }

    // Hands the work to the fixture's template with this window's class, menu and name. The global
    // window pointer has to be null again afterwards, so each test that opens a voucher here also
    // checks that closing the window clears it.
    void newVoucher(const char* caption, const std::function<void(TFrm_Banka_Fis&)>& drive)
    {
        ParaFisFixture::newVoucher<TFrm_Banka_Fis>("Banka", caption, "Frm_Banka_Fis", drive);
        EXPECT_EQ(Frm_Banka_Fis, nullptr);
    }

    // Takes the highest ID, so it has to be called before another voucher is added. On an empty
    // table max gives null, which becomes 0.
    qint64 lastVoucher() { return committed(QStringLiteral("select max(ID) from BANKA_FIS")).toLongLong(); }
};

// Each kind's own check, with its message and the editor it focuses; the
// voucher stays open with nothing committed, and saves once it is filled.
TEST_F(BankVoucher, EachKindChecksWhatItNeeds)
{
    using Kutu = QComboBox* TFrm_Banka_Fis::*;
    // Member pointers let one loop fill and check different editors for each kind. Where `other`
    // is null, the missing editor is the only choice the kind needs besides its amount.
    const struct {
        const char* caption;
        // The kind's code as stored in BANKA_FIS.TIPI.
        int tipi;
        Kutu other;      // the kind's other editor, filled first
        qint64 otherValue;
        Kutu missing;    // the editor left empty, filled after the message
        qint64 missingValue;
        const char* message;
    } cases[] = {
        {"Diğer Borç İşlemi", 131, nullptr, 0, &TFrm_Banka_Fis::ed_banka, bankaB, "Banka Hesabı Seçiniz !"},
        {"Gelen Havale/EFT", 133, &TFrm_Banka_Fis::ed_banka, bankaA, &TFrm_Banka_Fis::ed_cari, a, "Cari Hesap Seçiniz !"},
        {"Giden Havale/EFT", 134, &TFrm_Banka_Fis::ed_cari, a, &TFrm_Banka_Fis::ed_banka, bankaB, "Banka Hesabı Seçiniz !"},
        {"Para Çekme", 1310, &TFrm_Banka_Fis::ed_banka, bankaA, &TFrm_Banka_Fis::ed_kasa, kasaA, "Kasa Hesabı Seçiniz !"},
        {"Hesap Virman", 139, &TFrm_Banka_Fis::ed_banka, bankaA, &TFrm_Banka_Fis::ed_virman_banka, bankaB,
         "Banka Hesabı Seçiniz !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Messages from the kind before would otherwise be counted in the comparison after the
        // window closes.
        dialogs.clear();
        newVoucher(c.caption, [&](TFrm_Banka_Fis& w) {
            if (c.other)
                choose(w.*c.other, c.otherValue);
            typeAmount(w.ed_tutar, QStringLiteral("10"));
            w.bt_kaydet->click();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.focusWidget(), w.*c.missing);
            // Each code occurs once in the table, so counting by TIPI leaves out the vouchers
            // saved in earlier passes: 0 after the refused save, 1 after the good one.
            EXPECT_EQ(committed(QStringLiteral("select count(*) from BANKA_FIS where TIPI = ?"), {c.tipi}).toInt(), 0);
            choose(w.*c.missing, c.missingValue);
            w.bt_kaydet->click();
        });
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(dialogs.messages().value(0).caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(committed(QStringLiteral("select count(*) from BANKA_FIS where TIPI = ?"), {c.tipi}).toInt(), 1);
    }
    // A transfer is stored without a side.
    EXPECT_TRUE(committed(QStringLiteral("select BORC_ALACAK from BANKA_FIS where TIPI = 139")).isNull());
}

// The database refuses a transfer within one account; the window says so
// before it posts, and the voucher can still be mended and saved.
TEST_F(BankVoucher, ATransferWithinOneAccountIsRefused)
{
    newVoucher("Hesap Virman", [&](TFrm_Banka_Fis& w) {
        EXPECT_TRUE(w.pnl_virman->isVisible());
        EXPECT_FALSE(w.pnl_cari->isVisible());
        choose(w.ed_banka, bankaA);
        choose(w.ed_virman_banka, bankaA);
        // The amount is still empty here, but the one message expected below is about the
        // accounts, so that check speaks first.
        w.bt_kaydet->click();
        EXPECT_TRUE(w.isVisible());
        choose(w.ed_virman_banka, bankaB);
        typeAmount(w.ed_tutar, QStringLiteral("60"));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Borçlu ve Alacaklı Banka Hesabı Aynı Olamaz !")});
    // The query joins the two ledger rows in the order of their side. The account in ed_banka gets
    // side 1 and the one in ed_virman_banka side 2, so ids 1 and 2 would read "1:1 2:2".
    EXPECT_EQ(committed(QStringLiteral("select list(BANKA_ID || ':' || BORC_ALACAK, ' ') from "
                                       "(select * from BANKA_HAREKET where BANKA_FIS_ID = ? order by BORC_ALACAK)"),
                        {lastVoucher()})
                  .toString(),
              QStringLiteral("%1:1 %2:2").arg(bankaA).arg(bankaB));
}

// A withdrawal takes money out of the bank account into the cash box: the
// cash ledger gets an income row whose source is a bank voucher (13).
TEST_F(BankVoucher, AWithdrawalPostsTheCashRowWithCode13)
{
    newVoucher("Para Çekme", [&](TFrm_Banka_Fis& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Banka İşlemleri"));
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("PARA ÇEKME"));
        EXPECT_TRUE(w.pnl_kasa->isVisible());
        EXPECT_FALSE(w.pnl_cari->isVisible());
        EXPECT_FALSE(w.ed_havale_eft->isVisible());
        choose(w.ed_banka, bankaA);
        choose(w.ed_kasa, kasaB);
        typeAmount(w.ed_tutar, QStringLiteral("250"));
        // The notes editor is typed into after its page is brought to the front, as a hidden
        // editor would not take the keys.
        w.cxPageControl1->setCurrentIndex(1);
        qv::test::typeText(w.ed_notlar, QStringLiteral("NOT"));
        w.bt_kaydet->click();
    });
    const qint64 id = lastVoucher();
    // The voucher carries side 2 for the bank, while the same 250 is income for the cash box in
    // the row checked next.
    EXPECT_EQ(committed(QStringLiteral("select BORC_ALACAK || '/' || NOTLAR from BANKA_FIS where ID = ?"), {id}).toString(),
              QStringLiteral("2/NOT"));
    // The parts are cash box, source, income and expense; the casts to integer drop the decimals,
    // so the amount reads 250.
    EXPECT_EQ(committed(QStringLiteral("select KASA_ID || ':' || ISLEM_YERI || ':' || cast(GELIR_TUTAR as integer) || "
                                       "':' || cast(GIDER_TUTAR as integer) from KASA_HAREKET where BANKA_FIS_ID = ?"),
                        {id})
                  .toString(),
              QStringLiteral("%1:13:250:0").arg(kasaB));
}

// "Yeni" inside switches the panel; the first voucher stays in the
// transaction and "İptal" drops both.
TEST_F(BankVoucher, NewInsideTheWindowSwitchesThePanelAndCancelDropsBoth)
{
    newVoucher("Diğer Borç İşlemi", [&](TFrm_Banka_Fis& w) {
        // The order matters as well as the texts, because the tests pick entries by position: 0 is
        // the incoming transfer and 2 the cash deposit.
        QStringList menu;
        for (QAction* act : w.yeniMenusu())
            menu << act->text();
        EXPECT_EQ(menu, (QStringList{QStringLiteral("Gelen Havale/EFT"), QStringLiteral("Giden Havale/EFT"),
                                     QStringLiteral("Para Yatırma"), QStringLiteral("Para Çekme"),
                                     QStringLiteral("Diğer Borç İşlemi"), QStringLiteral("Diğer Alacak İşlemi"),
                                     QStringLiteral("Açılış Borç"), QStringLiteral("Açılış Alacak"),
                                     QStringLiteral("Devir Borç"), QStringLiteral("Devir Alacak"),
                                     QStringLiteral("Hesap Virman")}));
        // The cast gives the list one element type, since ed_havale_eft is declared with a class
        // of its own.
        for (QWidget* p : {w.pnl_cari, w.pnl_kasa, w.pnl_virman, static_cast<QWidget*>(w.ed_havale_eft)})
            EXPECT_FALSE(p->isVisible());
        EXPECT_FALSE(w.bt_yazdir->isVisible());
        choose(w.ed_banka, bankaA);
        typeAmount(w.ed_tutar, QStringLiteral("5"));
        // The first voucher has its bank account and amount, so it passes the check and the window
        // moves on to a new one.
        w.yeniMenusu().at(0)->trigger();
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("GELEN HAVALE/EFT"));
        EXPECT_TRUE(w.pnl_cari->isVisible());
        EXPECT_TRUE(w.ed_havale_eft->isVisible());
        EXPECT_TRUE(w.bt_yazdir->isVisible());
        // An index of -1 means nothing is chosen: the new voucher does not take over the first
        // one's bank account.
        EXPECT_EQ(w.ed_banka->currentIndex(), -1);
        choose(w.ed_banka, bankaA);
        choose(w.ed_cari, a);
        w.bt_iptal->click();
    });
    // Cancel drops the finished first voucher too, and with it any ledger row it had posted.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BANKA_FIS")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BANKA_HAREKET")).toInt(), 0);
}

// A voucher left behind by "Yeni" is checked as "Kaydet" checks it: an
// incoming transfer without a bank account keeps the window on it.
TEST_F(BankVoucher, NewInsideTheWindowLeavesNoUncheckedVoucherBehind)
{
    newVoucher("Gelen Havale/EFT", [&](TFrm_Banka_Fis& w) {
        choose(w.ed_cari, a);
        typeAmount(w.ed_tutar, QStringLiteral("70"));
        // Entry 2 asks for a cash deposit, but the bank account is still missing, so the window
        // keeps the incoming transfer and focuses the empty editor.
        w.yeniMenusu().at(2)->trigger();
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("GELEN HAVALE/EFT"));
        EXPECT_EQ(w.focusWidget(), w.ed_banka);
        choose(w.ed_banka, bankaA);
        // The same request goes through now that the account is chosen.
        w.yeniMenusu().at(2)->trigger();
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("PARA YATIRMA"));
        choose(w.ed_banka, bankaB);
        choose(w.ed_kasa, kasaA);
        typeAmount(w.ed_tutar, QStringLiteral("20"));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Banka Hesabı Seçiniz !")});
    // One save stores both vouchers. In ID order the one left behind comes first, 133 with bankaA,
    // followed by the deposit, 1311 with bankaB.
    EXPECT_EQ(committed(QStringLiteral("select list(TIPI || ':' || BANKA_ID, ' ') from "
                                       "(select * from BANKA_FIS order by ID)"))
                  .toString(),
              QStringLiteral("133:%1 1311:%2").arg(bankaA).arg(bankaB));
}

// A view changes nothing, and prints the voucher as it was saved.
TEST_F(BankVoucher, AViewChangesNothingAndPrintsTheSavedVoucher)
{
    exec(QStringLiteral("insert into BANKA_FIS (ID, TIPI, BORC_ALACAK, BANKA_ID, CARI_ID, TUTAR, EVRAK_NO) "
                        "values (4, 133, 1, ?, ?, 80, 'BF-4')"),
         {bankaA, a});
    // Declared outside the handler because the printed result is compared after the window has
    // closed.
    QString pdf;
    onModal(QStringLiteral("Frm_Banka_Fis"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Banka_Fis&>(d);
        EXPECT_EQ(Banka_Fis_Modu, 3);
        EXPECT_FALSE(w.bt_yeni->isEnabled());
        EXPECT_FALSE(w.bt_kaydet->isEnabled());
        EXPECT_FALSE(w.ed_tutar->isEnabled());
        EXPECT_FALSE(w.ed_notlar->isEnabled());
        EXPECT_EQ(w.ed_cari->currentData().toLongLong(), a);
        EXPECT_EQ(w.ed_banka->currentData().toLongLong(), bankaA);
        // Neither click may change the voucher; the null ACIKLAMA at the end confirms it.
        w.bt_mahsuben->click();
        w.bt_kaydet->click();
        ASSERT_TRUE(w.bt_yazdir->isVisible());
        EXPECT_TRUE(w.bt_tasarla->isVisible());
        // The template has to be in place before the shortcut asks for the print.
        pdf = shipTemplate("Banka_Gelen_Havale.fr3");
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        w.bt_iptal->click();
    });
    EXPECT_TRUE(Banka_Fis_Incele(nullptr, 4));
    expectModalRunsClean();
    expectPrinted(pdf, {"GELEN HAVALE/EFT DEKONTU", ": BF-4", ": GARANTİ", "Akdeniz Gıda", "80,00"});
    EXPECT_EQ(Banka_Fis_Modu, 0);
    // The dataset is shared through the data module, so a view that left it read-only would block
    // the next voucher.
    EXPECT_TRUE(Frm_DataModule->Tbl_Banka_Fis->canModify());
    EXPECT_TRUE(committed(QStringLiteral("select ACIKLAMA from BANKA_FIS where ID = 4")).isNull());
}

// The four printed kinds have their templates, with the bank account, the
// other party and the amount.
TEST_F(BankVoucher, EachPrintedKindHasItsTemplate)
{
    const struct {
        const char* caption;
        const char* file;
        const char* title;
        const char* party;
    } cases[] = {
        {"Gelen Havale/EFT", "Banka_Gelen_Havale.fr3", "GELEN HAVALE/EFT DEKONTU", "Akdeniz Gıda"},
        {"Giden Havale/EFT", "Banka_Giden_Havale.fr3", "GİDEN HAVALE/EFT DEKONTU", "Akdeniz Gıda"},
        {"Para Yatırma", "Banka_Nakit_Yatan.fr3", "BANKAYA NAKİT YATIRMA DEKONTU", "MERKEZ KASA"},
        {"Para Çekme", "Banka_Nakit_Cekilen.fr3", "BANKADAN NAKİT ÇEKME DEKONTU", "MERKEZ KASA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        newVoucher(c.caption, [&](TFrm_Banka_Fis& w) {
            choose(w.ed_banka, bankaA);
            // Both conditions test the same panel so that the editor and its value stay a pair: an
            // account for the two transfers, a cash box for the deposit and the withdrawal.
            choose(w.pnl_cari->isVisible() ? w.ed_cari : w.ed_kasa, w.pnl_cari->isVisible() ? a : kasaA);
            qv::test::typeText(w.ed_evrakno, QStringLiteral("BF-9"));
            typeAmount(w.ed_tutar, QStringLiteral("1250,75"));
            const QString pdf = shipTemplate(c.file);
            w.bt_yazdir->click();
            // The print was taken from a voucher not yet saved, and cancelling leaves nothing
            // behind, so each pass can use the number BF-9 again.
            w.bt_iptal->click();
            expectPrinted(pdf, {c.title, ": BF-9", ": GARANTİ", c.party, "1.250,75"});
        });
    }
}

} // namespace

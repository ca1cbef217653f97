#include "accounts/kasa_fis.h"
#include "data/dataset.h"
#include "shell/belgemodlari.h"
#include "tests/cash/parafisfixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

using qv::data::DataSet;

class CashVoucher : public qv::test::ParaFisFixture {
protected:
    ~CashVoucher() override { Kasa_Fis_Modu = 0; }

    void newVoucher(const char* caption, const std::function<void(TFrm_Kasa_Fis&)>& drive)
    {
        ParaFisFixture::newVoucher<TFrm_Kasa_Fis>("Kasa", caption, "Frm_Kasa_Fis", drive);
        EXPECT_EQ(Frm_Kasa_Fis, nullptr);
    }

    // The cash ledger rows of a voucher: box:income:expense, income first.
    QString cashRows(qint64 fis)
    {
        return committed(QStringLiteral("select list(KASA_ID || ':' || cast(GELIR_TUTAR as integer) || ':' || "
                                        "cast(GIDER_TUTAR as integer), ' ') from "
                                        "(select * from KASA_HAREKET where KASA_FIS_ID = ? order by GIRIS_CIKIS)"),
                         {fis})
            .toString();
    }

    qint64 lastVoucher() { return committed(QStringLiteral("select max(ID) from KASA_FIS")).toLongLong(); }
};

// Both boxes are needed, and they must differ: the database would refuse to
// post the same box twice, so the window says so first.
TEST_F(CashVoucher, ATransferNeedsTwoDifferentBoxes)
{
    newVoucher("Kasa Virman", [&](TFrm_Kasa_Fis& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Kasa İşlemler"));
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("KASA VİRMAN"));
        EXPECT_EQ(w.sayfa(), TFrm_Kasa_Fis::VirmanSayfasi);
        EXPECT_EQ(w.lbl_kasa->text(), QStringLiteral("Borçlu Kasa :"));
        EXPECT_TRUE(w.ed_virman_kasa->isVisible());
        EXPECT_FALSE(w.ed_cari->isVisible());
        EXPECT_FALSE(w.pnl_bakiye->isVisible());
        EXPECT_FALSE(w.bt_yazdir->isVisible());
        typeAmount(w.ed_tutar, QStringLiteral("75"));
        // Neither box, then only the debtor: the empty one gets the focus.
        w.bt_kaydet->click();
        EXPECT_EQ(w.focusWidget(), w.ed_virman_kasa);
        choose(w.ed_virman_kasa, kasaA);
        w.bt_kaydet->click();
        EXPECT_EQ(w.focusWidget(), w.ed_kasa);
        choose(w.ed_kasa, kasaA);
        w.bt_kaydet->click();
        EXPECT_TRUE(w.isVisible());
        // Nor is such a transfer left behind by a new voucher.
        w.yeniMenusu().at(2)->trigger();
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("KASA VİRMAN"));
        EXPECT_EQ(committed(QStringLiteral("select count(*) from KASA_FIS")).toInt(), 0);
        choose(w.ed_virman_kasa, kasaB);
        w.bt_kaydet->click();
    });
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Kasa Seçiniz !"), QStringLiteral("Kasa Seçiniz !"),
                                            QStringLiteral("Borçlu ve Alacaklı Kasa Aynı Olamaz !"),
                                            QStringLiteral("Borçlu ve Alacaklı Kasa Aynı Olamaz !")}));
    EXPECT_EQ(dialogs.messages().value(2).caption, QStringLiteral("Uyarı"));
    const qint64 id = lastVoucher();
    EXPECT_TRUE(committed(QStringLiteral("select GIRIS_CIKIS from KASA_FIS where ID = ?"), {id}).isNull());
    EXPECT_EQ(cashRows(id), QStringLiteral("%1:75:0 %2:0:75").arg(kasaA).arg(kasaB));
}

// Only the box is required: no account, amount or due date.
TEST_F(CashVoucher, ACollectionNeedsOnlyABox)
{
    newVoucher("Cariden Tahsilat", [&](TFrm_Kasa_Fis& w) {
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("CARİDEN TAHSİLAT"));
        EXPECT_EQ(w.sayfa(), TFrm_Kasa_Fis::CariSayfasi);
        EXPECT_TRUE(w.ed_cari->isVisible());
        EXPECT_FALSE(w.ed_virman_kasa->isVisible());
        EXPECT_EQ(w.ed_tarih->date(), QDate::currentDate());
        w.bt_kaydet->click();
        EXPECT_EQ(w.focusWidget(), w.ed_kasa);
        choose(w.ed_kasa, kasaB);
        QTest::keyClick(w.ed_kasa, Qt::Key_F2);
    });
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kasa Seçiniz !")});
    const qint64 id = lastVoucher();
    EXPECT_EQ(committed(QStringLiteral("select TIPI || '/' || GIRIS_CIKIS || '/' || KASA_ID || '/' || "
                                       "coalesce(CARI_ID, '-') from KASA_FIS where ID = ?"),
                        {id})
                  .toString(),
              QStringLiteral("90/1/%1/-").arg(kasaB));
    EXPECT_EQ(cashRows(id), QStringLiteral("%1:0:0").arg(kasaB));
}

// The balance is read in the voucher's transaction: it holds the voucher as
// it is typed, and the ledger keeps what is saved.
TEST_F(CashVoucher, TheBalanceShownIncludesThePostedVoucher)
{
    addMovement(a, QStringLiteral("500"), QStringLiteral("0"));
    newVoucher("Cariden Tahsilat", [&](TFrm_Kasa_Fis& w) {
        EXPECT_TRUE(w.lbl_bakiye->text().isEmpty());
        choose(w.ed_kasa, kasaA);
        choose(w.ed_cari, a);
        EXPECT_EQ(w.lbl_bakiye->text(), money("500"));
        typeAmount(w.ed_tutar, QStringLiteral("200"));
        EXPECT_EQ(w.lbl_alacak->text(), money("200"));
        EXPECT_EQ(w.lbl_bakiye->text(), money("300"));
        EXPECT_EQ(w.lbl_bakiye_txt->text(), QStringLiteral("BORÇLU"));
        // The description is replaced, never appended to.
        qv::test::typeText(w.ed_aciklama, QStringLiteral("ESKİ"));
        w.bt_mahsuben->click();
        EXPECT_EQ(w.ed_aciklama->text(), QStringLiteral("CARİ HESABA MAHSUBEN"));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select cast(cast(bakiye as numeric(18,2)) as varchar(30)) from sp_cari_bakiye "
                                       "where cari_kart_id = ?"),
                        {a})
                  .toString(),
              QStringLiteral("300.00"));
    EXPECT_EQ(committed(QStringLiteral("select ACIKLAMA from CARI_HAREKET where KASA_FIS_ID = ?"), {lastVoucher()})
                  .toString(),
              QStringLiteral("CARİ HESABA MAHSUBEN"));
}

// "Yeni" inside starts another kind while the first stays posted in the
// transaction: "Kaydet" commits both, "İptal" drops both.
TEST_F(CashVoucher, NewInsideTheWindowKeepsBothVouchersInTheTransaction)
{
    for (const bool kaydet : {true, false}) {
        SCOPED_TRACE(kaydet);
        exec(QStringLiteral("delete from KASA_FIS"));
        newVoucher("Cariden Tahsilat", [&](TFrm_Kasa_Fis& w) {
            QStringList menu;
            for (QAction* act : w.yeniMenusu())
                menu << act->text();
            EXPECT_EQ(menu, (QStringList{QStringLiteral("Cariden Tahsilat"), QStringLiteral("Cariye Ödeme"),
                                         QStringLiteral("Diğer Tahsilat"), QStringLiteral("Diğer Ödeme"),
                                         QStringLiteral("Devir Gelir"), QStringLiteral("Devir Gider"),
                                         QStringLiteral("Açılış Gelir"), QStringLiteral("Açılış Gider"),
                                         QStringLiteral("Kasa Virman")}));
            EXPECT_EQ(w.pm_yeni->actions().size(), 13); // four separators
            choose(w.ed_kasa, kasaA);
            choose(w.ed_cari, a);
            typeAmount(w.ed_tutar, QStringLiteral("40"));
            EXPECT_TRUE(w.bt_yazdir->isVisible());
            w.yeniMenusu().at(3)->trigger();
            EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("DİĞER ÖDEME"));
            EXPECT_EQ(w.sayfa(), TFrm_Kasa_Fis::DigerSayfasi);
            EXPECT_FALSE(w.ed_cari->isVisible());
            EXPECT_FALSE(w.bt_yazdir->isVisible());
            EXPECT_FALSE(w.bt_tasarla->isVisible());
            EXPECT_EQ(w.ed_kasa->currentIndex(), -1);
            EXPECT_TRUE(w.ed_tutar->text().isEmpty());
            choose(w.ed_kasa, kasaB);
            typeAmount(w.ed_tutar, QStringLiteral("15"));
            (kaydet ? w.bt_kaydet : w.bt_iptal)->click();
        });
        EXPECT_EQ(committed(QStringLiteral("select list(TIPI || ':' || GIRIS_CIKIS || ':' || cast(TUTAR as integer), "
                                           "' ') from (select * from KASA_FIS order by ID)"))
                      .toString(),
                  kaydet ? QStringLiteral("90:1:40 93:2:15") : QString());
        EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET where KASA_FIS_ID is not null")).toInt(),
                  kaydet ? 1 : 0);
    }
}

// "Yeni" commits nothing yet, but what it leaves behind is saved with the
// next voucher: a collection without a box stays on screen with the same
// message as "Kaydet", and only a checked one lets the next voucher start.
TEST_F(CashVoucher, NewInsideTheWindowLeavesNoUncheckedVoucherBehind)
{
    newVoucher("Cariden Tahsilat", [&](TFrm_Kasa_Fis& w) {
        choose(w.ed_cari, a);
        typeAmount(w.ed_tutar, QStringLiteral("40"));
        w.yeniMenusu().at(3)->trigger();
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("CARİDEN TAHSİLAT"));
        EXPECT_EQ(w.focusWidget(), w.ed_kasa);
        EXPECT_EQ(w.ed_cari->currentData().toLongLong(), a);
        choose(w.ed_kasa, kasaA);
        w.yeniMenusu().at(3)->trigger();
        EXPECT_EQ(w.ed_tipi->currentText(), QStringLiteral("DİĞER ÖDEME"));
        typeAmount(w.ed_tutar, QStringLiteral("15"));
        w.bt_kaydet->click();
        EXPECT_TRUE(w.isVisible());
        choose(w.ed_kasa, kasaB);
        w.bt_kaydet->click();
    });
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Kasa Seçiniz !"), QStringLiteral("Kasa Seçiniz !")}));
    EXPECT_EQ(committed(QStringLiteral("select list(TIPI || ':' || KASA_ID || ':' || cast(TUTAR as integer), ' ') "
                                       "from (select * from KASA_FIS order by ID)"))
                  .toString(),
              QStringLiteral("90:%1:40 93:%2:15").arg(kasaA).arg(kasaB));
    // The customer was credited through the box, never without one.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET")).toInt(), 1);
    EXPECT_EQ(cashRows(committed(QStringLiteral("select min(ID) from KASA_FIS")).toLongLong()),
              QStringLiteral("%1:40:0").arg(kasaA));
}

// A view changes nothing and prints nothing; the next opener edits again.
TEST_F(CashVoucher, AViewChangesNothingAndTheNextOpenerEditsAgain)
{
    exec(QStringLiteral("insert into KASA_FIS (ID, TIPI, GIRIS_CIKIS, KASA_ID, CARI_ID, TUTAR) values (7, 91, 2, ?, ?, 30)"),
         {kasaA, a});
    onModal(QStringLiteral("Frm_Kasa_Fis"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Kasa_Fis&>(d);
        EXPECT_EQ(Kasa_Fis_Modu, 3);
        EXPECT_FALSE(w.bt_yeni->isEnabled());
        EXPECT_FALSE(w.bt_kaydet->isEnabled());
        EXPECT_FALSE(w.bt_yazdir->isVisible());
        EXPECT_FALSE(w.bt_tasarla->isVisible());
        EXPECT_FALSE(w.ed_tutar->isEnabled());
        EXPECT_FALSE(w.ed_kasa->isEnabled());
        EXPECT_EQ(w.ed_cari->currentData().toLongLong(), a);
        EXPECT_EQ(w.lbl_bakiye->text(), money("30"));
        w.bt_mahsuben->click();
        w.bt_kaydet->click();
        w.bt_iptal->click();
    });
    EXPECT_TRUE(Kasa_Fis_Incele(nullptr, 7));
    expectModalRunsClean();
    EXPECT_EQ(Kasa_Fis_Modu, 0);
    EXPECT_TRUE(Frm_DataModule->Tbl_Kasa_Fis->canModify());
    EXPECT_TRUE(committed(QStringLiteral("select ACIKLAMA from KASA_FIS where ID = 7")).isNull());

    onModal(QStringLiteral("Frm_Kasa_Fis"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Kasa_Fis&>(d);
        EXPECT_TRUE(w.ed_tutar->isEnabled());
        typeAmount(w.ed_tutar, QStringLiteral("35"));
        w.bt_kaydet->click();
    });
    EXPECT_TRUE(Kasa_Fis_Duzenle(nullptr, 7));
    expectModalRunsClean();
    EXPECT_EQ(cashRows(7), QStringLiteral("%1:0:35").arg(kasaA));

    // A copy is a new voucher with the source's columns.
    onModal(QStringLiteral("Frm_Kasa_Fis"), [](QDialog& d) { static_cast<TFrm_Kasa_Fis&>(d).bt_kaydet->click(); });
    EXPECT_TRUE(Kasa_Fis_Kopyala(nullptr, 7));
    expectModalRunsClean();
    const qint64 kopya = committed(QStringLiteral("select ID from KASA_FIS where ID <> 7")).toLongLong();
    EXPECT_GT(kopya, 0);
    EXPECT_EQ(cashRows(kopya), QStringLiteral("%1:0:35").arg(kasaA));
}

// Both printed kinds have their template, with the account, the amount in
// figures and in words and the balance after it.
TEST_F(CashVoucher, PrintedVouchersCarryTheAmountInWords)
{
    const struct {
        const char* caption;
        const char* file;
        const char* title;
    } cases[] = {
        {"Cariden Tahsilat", "kasa_tahsilat.fr3", "KASA TAHSİLAT MAKBUZU"},
        {"Cariye Ödeme", "kasa_tediye.fr3", "KASA TEDİYE MAKBUZU"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        newVoucher(c.caption, [&](TFrm_Kasa_Fis& w) {
            choose(w.ed_kasa, kasaA);
            choose(w.ed_cari, a);
            qv::test::typeText(w.ed_evrakno, QStringLiteral("KF-3"));
            typeAmount(w.ed_tutar, QStringLiteral("1250,75"));
            const QString pdf = shipTemplate(c.file);
            w.bt_yazdir->click();
            w.bt_iptal->click();
            expectPrinted(pdf, {c.title, ": KF-3", "Akdeniz Gıda", "1.250,75", "Yalnız : BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr"});
        });
    }
}

} // namespace

// The account box searches as the picker does, by part of a title or of a
// code, instead of offering every account; the account chosen from what it
// found is posted with the voucher, and the saved voucher shows its account
// again although no search offers it.
TEST_F(CashVoucher, TheAccountBoxFindsAnAccountByPartOfItsTitleOrCodeAndPostsIt)
{
    // More accounts than the box offers before anything is typed; the one
    // looked for comes last by title.
    for (int i = 0; i < 55; ++i)
        addAccount(QStringLiteral("ARA-%1").arg(i), QStringLiteral("Ara Hesap %1").arg(i));
    const qint64 z = addAccount(QStringLiteral("ZMR-7"), QStringLiteral("Zümrüt Gıda Ltd."));
    auto teklifler = [](QComboBox* kutu) {
        QList<qint64> out;
        for (int i = 0; i < kutu->count(); ++i)
            out << kutu->itemData(i).toLongLong();
        return out;
    };
    newVoucher("Cariden Tahsilat", [&](TFrm_Kasa_Fis& w) {
        EXPECT_FALSE(teklifler(w.ed_cari).contains(z));
        EXPECT_LT(w.ed_cari->count(), 57);
        for (const char* parca : {"ÜMRÜT g", "mr-7"}) {
            SCOPED_TRACE(parca);
            w.ed_cari->lineEdit()->clear();
            qv::test::typeText(w.ed_cari->lineEdit(), QString::fromUtf8(parca));
            EXPECT_EQ(teklifler(w.ed_cari), QList<qint64>{z});
        }
        // Typed text alone chooses nothing.
        EXPECT_EQ(w.ed_cari->currentIndex(), -1);
        choose(w.ed_cari, z);
        choose(w.ed_kasa, kasaA);
        typeAmount(w.ed_tutar, QStringLiteral("25"));
        w.bt_kaydet->click();
    });
    const qint64 fis = lastVoucher();
    EXPECT_EQ(committed(QStringLiteral("select CARI_ID from KASA_FIS where ID = ?"), {fis}).toLongLong(), z);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET where CARI_ID = ?"), {z}).toInt(), 1);

    onModal(QStringLiteral("Frm_Kasa_Fis"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Kasa_Fis&>(d);
        EXPECT_EQ(w.ed_cari->currentData().toLongLong(), z);
        EXPECT_EQ(w.ed_cari->currentText(), QStringLiteral("Zümrüt Gıda Ltd."));
        w.bt_iptal->click();
    });
    EXPECT_TRUE(Kasa_Fis_Incele(nullptr, fis));
    expectModalRunsClean();
}

/*
 * Drives the till's payment windows from button press to committed rows and checks what each way
 * of paying writes to the sale, payment, cash and account tables. Most tests go through sat, which
 * scans items, presses a payment button and lets a callback work the window that opens. odemeler
 * then reads the committed payments back as strings, and odeme builds the strings expected. Facts
 * about the sale that follows are copied into fixture fields, because the till is only handed to
 * the callback. One test leaves the windows out and works on the payment table through SQL.
 */
#include "tests/till/tillfixture.h"

#include "data/dataset.h"
#include "platform/inifile.h"
#include "report/designer.h"
#include "report/preview.h"
#include "shell/datamodule_rapor.h"
#include "shell/datamodule.h"
#include "tests/support/aramakutusu.h"
#include "till/hizli_satis.h"
#include "till/odeme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace qv::test {
namespace {

class Payments : public TillFixture {
protected:
    // The prices are picked for their sums: 120.40 + 100 gives the 220.40 of the two-item sales,
    // and three items at 0.10 give a total that is awkward in binary fractions.
    Payments()
    {
        urun(QStringLiteral("111"), QStringLiteral("KAHVE"), QStringLiteral("120.40"));
        urun(QStringLiteral("222"), QStringLiteral("ÇAY"), QStringLiteral("100"));
        urun(QStringLiteral("333"), QStringLiteral("SAKIZ"), QStringLiteral("0.10"));
        musteri = addAccount(QStringLiteral("AHMET YILMAZ"));
    }

    // Stores the print choice that a payment window takes up when it opens, so it has to be called
    // before sat. After yazdir(true) the cash test finds cb1 already checked.
    void yazdir(bool evet)
    {
        platform::IniFile(QDir(programFolder()).filePath(QStringLiteral("Ayarlar/FYazdir.ini")))
            .writeString(QStringLiteral("Yazdir"), QStringLiteral("Yazdir"), evet ? QStringLiteral("True") : QStringLiteral("False"));
    }

    // The payment rows of the committed sales: kind, box, amount, income, expense.
    QStringList odemeler()
    {
        // In SQL, joining a null with || makes the whole string null, so the columns that may be
        // empty are turned into '-' first. One missing box or direction would otherwise wipe out
        // the text of its row.
        QStringList l;
        const int n = committed(QStringLiteral("select count(*) from KAPALI_FATURA")).toInt();
        // Each query brings back one value, so the rows are fetched one by one. Firebird's "rows m
        // to n" counts from 1 and includes both ends: i = 0 asks for rows 1 to 1. The order by ID
        // keeps the positions the same from one query to the next.
        for (int i = 0; i < n; ++i)
            l << committed(QStringLiteral("select TIPI || '/' || coalesce(KASA_ID, '-') || '/' || TUTAR || '/' || "
                                          "coalesce(TUTAR_GELIR, '-') || '/' || coalesce(TUTAR_GIDER, '-') "
                                          "from KAPALI_FATURA order by ID rows ? to ?"),
                           {i + 1, i + 1})
                     .toString();
        return l;
    }
    // Builds one expected row in the form odemeler reads: odeme(1, 7, "5.0000") gives
    // "1/7/5.0000/5.0000/-", and with gelir false it gives "1/7/5.0000/-/5.0000". A kutu of 0
    // means no box and becomes '-'. The amount needs four decimals, since the comparison is made
    // on text.
    QString odeme(int tipi, qint64 kutu, const char* tutar, bool gelir = true)
    {
        const QString k = kutu ? QString::number(kutu) : QStringLiteral("-");
        const QString t = QString::fromLatin1(tutar);
        return QStringLiteral("%1/%2/%3/%4/%5").arg(tipi).arg(k, t, gelir ? t : QStringLiteral("-"), gelir ? QStringLiteral("-") : t);
    }

    // Scans the codes and presses the payment button; `drive` works the payment window.
    template <class W> void sat(const QStringList& kodlar, bool iade, QPushButton* TFrm_Hizli_Satis::*dugme,
                                std::function<void(W&)> drive)
    {
        tillAc([&](TFrm_Hizli_Satis& w) {
            // Return mode is switched on before the first scan, so the lines are added to a sale
            // that is already a return.
            if (iade)
                w.bt_iade->click();
            for (const QString& k : kodlar)
                okut(w, k);
            // The handler must be waiting before the click that opens the window. mid(1) drops the
            // first letter of the class name, so TFrm_Nakit_Satis is queued as Frm_Nakit_Satis;
            // the static_cast relies on that name matching the window that really opens.
            modal.queue(QString::fromLatin1(W::staticMetaObject.className()).mid(1),
                        [drive](QDialog& d) { drive(static_cast<W&>(d)); });
            (w.*dugme)->click();
            // Read once the payment window has closed but while the till is still there. After a
            // paid sale these values therefore belong to the sale that follows it, not to the paid
            // one.
            sonrakiTipi = baslikDegeri("TIPI").toInt();
            sonrakiNo = baslikDegeri("FIS_NO").toString();
            acik = w.isVisible();
        });
    }

    qint64 musteri = 0;
    // These three hold what the latest sat left behind; a second call in the same test overwrites
    // them.
    int sonrakiTipi = 0;
    QString sonrakiNo;
    bool acik = false;
};

TEST_F(Payments, ACashSaleShowsTheChangeAndPostsEachLedgerOnce)
{
    yazdir(true);
    // No count can be -1, so if the print hook never runs, the later comparison with 0 fails
    // instead of passing by chance.
    int fisteKayitli = -1;
    // The hook runs in the middle of the payment and counts the committed sales at that moment,
    // which is how the test can tell that printing comes before the commit. It adds to basilanlar
    // itself, as the size check below needs, and returns true to report a successful print.
    Fis_Yazici = [&](const report::PreparedReport& r) {
        basilanlar << r;
        fisteKayitli = committed(QStringLiteral("select count(*) from FATURA")).toInt();
        return true;
    };
    sat<TFrm_Nakit_Satis>({QStringLiteral("111")}, false, &TFrm_Hizli_Satis::bt_nakit, [&](TFrm_Nakit_Satis& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Ödeme Al"));
        EXPECT_TRUE(d.cb1->isChecked());
        EXPECT_EQ(d.Ed_Toplam->text(), QStringLiteral("120,40 "));
        EXPECT_EQ(d.Lkp_Kasa->currentData().toLongLong(), kasa);
        // no rate: the currency totals stay empty
        EXPECT_TRUE(d.ed_usd->text().isEmpty());
        // 100 is less than the 120,40 due, so the change is held at 0,00 instead of showing
        // -20,40. With 150 it is 150 - 120,40 = 29,60.
        d.Ed_Alinan->setText(QStringLiteral("100"));
        EXPECT_EQ(d.Ed_ParaUstu->text(), QStringLiteral("0,00 "));
        d.Ed_Alinan->setText(QStringLiteral("150"));
        EXPECT_EQ(d.Ed_ParaUstu->text(), QStringLiteral("29,60 "));
        d.cxButton1->click();
    });
    expectQuiet();
    // printed before anything was committed
    EXPECT_EQ(basilanlar.size(), 1);
    EXPECT_EQ(fisteKayitli, 0);
    EXPECT_EQ(odemeler(), QStringList{odeme(1, kasa, "120.4000")});
    const QVariant satis = committed(QStringLiteral("select ID from FATURA"));
    // The committed settings hold the number of the paid sale, although the next sale is already
    // open under a different number.
    EXPECT_EQ(text(committed(QStringLiteral("select HIZLI_SATIS_NO from TANIMLAR"))),
              text(committed(QStringLiteral("select FIS_NO from FATURA"))));
    // A count shows a double posting directly; in the cash box below, the same mistake would give
    // 240.8000 instead of 120.4000.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from STOK_HAREKET where FATURA_REF = ?"), {satis}).toInt(), 1);
    EXPECT_EQ(text(committed(QStringLiteral("select sum(GELIR_TUTAR - GIDER_TUTAR) from KASA_HAREKET where KASA_ID = ?"), {kasa})),
              QStringLiteral("120.4000"));
    // A sum over no rows is null in SQL, not 0.0000, so this expects entries that cancel each
    // other out rather than an untouched account.
    EXPECT_EQ(text(committed(QStringLiteral("select sum(BORC - ALACAK) from CARI_HAREKET where CARI_ID = ?"), {perakende})),
              QStringLiteral("0.0000"));
    // the next sale is open at once, numbered on
    EXPECT_EQ(sonrakiTipi, 80);
    EXPECT_NE(sonrakiNo, text(committed(QStringLiteral("select FIS_NO from FATURA"))));
    EXPECT_TRUE(acik);
    // the choice stays for the next window
    EXPECT_EQ(platform::IniFile(QDir(programFolder()).filePath(QStringLiteral("Ayarlar/FYazdir.ini")))
                  .readString(QStringLiteral("Yazdir"), QStringLiteral("Yazdir")),
              QStringLiteral("True"));
}

TEST_F(Payments, ACashReturnIsAnExpenseAndTheNextSaleIsASale)
{
    sat<TFrm_Nakit_Satis>({QStringLiteral("222")}, true, &TFrm_Hizli_Satis::bt_nakit,
                          [](TFrm_Nakit_Satis& d) { d.cxButton1->click(); });
    // With gelir false the 100.0000 is expected in the expense column and '-' in the income
    // column.
    EXPECT_EQ(odemeler(), QStringList{odeme(1, kasa, "100.0000", false)});
    // The return is stored as type 81 with direction 1. The next sale being type 80 again shows
    // that return mode ends with the paid return.
    EXPECT_EQ(committed(QStringLiteral("select TIPI || '/' || GIRIS_CIKIS from FATURA")).toString(), QStringLiteral("81/1"));
    EXPECT_EQ(text(committed(QStringLiteral("select sum(GELIR_TUTAR - GIDER_TUTAR) from KASA_HAREKET"))),
              QStringLiteral("-100.0000"));
    EXPECT_EQ(sonrakiTipi, 80);
    expectQuiet();
}

TEST_F(Payments, CardAndOnAccountSalesWriteTheirRows)
{
    sat<TFrm_KKarti_Satis>({QStringLiteral("222")}, false, &TFrm_Hizli_Satis::bt_kkarti, [&](TFrm_KKarti_Satis& d) {
        EXPECT_EQ(d.Lkp_Kasa->currentData().toLongLong(), pos);
        d.cxButton1->click();
    });
    sat<TFrm_Veresiye_Satis>({QStringLiteral("222"), QStringLiteral("111")}, false, &TFrm_Hizli_Satis::bt_veresiye,
                             [&](TFrm_Veresiye_Satis& d) {
                                 EXPECT_EQ(d.windowTitle(), QStringLiteral("Veresiye İşlemi"));
                                 qv::test::aramaylaSec(d.Lkp_Cari, QStringLiteral("met yıl"), musteri);
                                 d.cxButton1->click();
                             });
    // Both sales are in the table by now. The on-account row belongs to no box, hence kutu 0, and
    // its amount is 100 + 120.40 = 220.40.
    EXPECT_EQ(odemeler(), (QStringList{odeme(2, pos, "100.0000"), odeme(3, 0, "220.4000")}));
    // the customer chosen took every line, and owes exactly the sale
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA_SATIR where CARI_ID = ?"), {musteri}).toInt(), 2);
    EXPECT_EQ(text(committed(QStringLiteral("select sum(BORC - ALACAK) from CARI_HAREKET where CARI_ID = ?"), {musteri})),
              QStringLiteral("220.4000"));
    EXPECT_EQ(text(committed(QStringLiteral("select sum(GELIR_TUTAR) from KASA_HAREKET where KASA_ID = ?"), {pos})),
              QStringLiteral("100.0000"));
    expectQuiet();
}

TEST_F(Payments, SplitPaymentPaysInExactPartsAndRefusesBeforeItPrints)
{
    yazdir(true);
    // Each case fills the split payment window once. The amounts are typed as text with a decimal
    // comma, and an empty string leaves its field blank. Whether red is empty decides which checks
    // apply: a paid case prints once and leaves one sale, a refused one prints nothing and writes
    // nothing.
    struct Case {
        const char* name;
        QStringList kodlar;
        const char* pos1;
        const char* pos2;
        const char* nakit;
        // Empties the customer field before paying. The second case puts 40 on account without
        // choosing anybody, so the window must open with a customer already set.
        bool cariSil;
        // What the window shows as still due: 100 - 30 - 20 - 10 leaves 40,00, and an overpayment
        // goes negative, 100 - 120 = -20,00. The case of 0,30 less 0,10 and 0,20 needs decimal
        // arithmetic, because binary floating point would leave a tiny remainder that is not 0.
        const char* kalan;
        QString red;               // the refusal, empty when paid
        // The order is that of the row IDs: cash, first card, second card, then the remainder on
        // account, even though the test fills in the cards before the cash.
        QStringList satirlar;      // the rows written
    } cases[] = {
        {"card and cash", {QStringLiteral("222")}, "60", "", "40", false, "0,00 ", {},
         {odeme(1, kasa, "40.0000"), odeme(2, pos, "60.0000")}},
        {"two cards, cash and the rest on account", {QStringLiteral("222")}, "30", "20", "10", false, "40,00 ", {},
         {odeme(1, kasa, "10.0000"), odeme(2, pos, "30.0000"), odeme(2, pos2, "20.0000"), odeme(3, 0, "40.0000")}},
        {"tenths that add up leave nothing", {QStringLiteral("333"), QStringLiteral("333"), QStringLiteral("333")},
         "0,10", "", "0,20", false, "0,00 ", {}, {odeme(1, kasa, "0.2000"), odeme(2, pos, "0.1000")}},
        {"overpaid", {QStringLiteral("222")}, "", "", "120", false, "-20,00 ",
         QStringLiteral("Fazla ödeme tutarları kontrol ediniz !"), {}},
        {"a remainder without a customer", {QStringLiteral("222")}, "75", "", "", true, "25,00 ",
         QStringLiteral("Veresiye için cari hesap seçiniz !"), {}},
        {"nothing paid", {QStringLiteral("222")}, "", "", "", false, "100,00 ", QStringLiteral("Ödeme şekli seçiniz !"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the sales takes their payment rows along, so odemeler and the counts below see
        // the current case alone.
        exec(QStringLiteral("delete from FATURA"));
        basilanlar.clear();
        dialogs.clear();
        sat<TFrm_Parcali_Odeme>(c.kodlar, false, &TFrm_Hizli_Satis::bt_parcali, [&](TFrm_Parcali_Odeme& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Parçalı Ödeme"));
            EXPECT_EQ(d.Lkp_Pos1->currentData().toLongLong(), pos);
            EXPECT_EQ(d.Lkp_Kasa->currentData().toLongLong(), kasa);
            // a negative amount cannot be typed
            QTest::keyClicks(d.Ed_Pos2_Tutar, QStringLiteral("-7"));
            // The minus sign is refused and the 7 gets through. The keys are sent one by one
            // because setText would not go through the field's key handling.
            EXPECT_EQ(d.Ed_Pos2_Tutar->text(), QStringLiteral("7"));
            // A leftover 7 would count as a second card payment in the cases that leave pos2
            // empty.
            d.Ed_Pos2_Tutar->clear();
            d.Ed_Pos1_Tutar->setText(QString::fromLatin1(c.pos1));
            if (*c.pos2) {
                d.Lkp_Pos2->setCurrentIndex(d.Lkp_Pos2->findData(pos2));
                d.Ed_Pos2_Tutar->setText(QString::fromLatin1(c.pos2));
            }
            d.Ed_Kasa_Tutar->setText(QString::fromLatin1(c.nakit));
            if (c.cariSil) {
                QTest::keyClick(d.Lkp_Cari, Qt::Key_Delete);
            }
            EXPECT_EQ(d.Ed_Kalan->text(), QString::fromLatin1(c.kalan));
            d.cxButton1->click();
            // A refusal leaves the window open. It is then cancelled, so that the modal call ends
            // and sat can go on.
            if (d.isVisible())
                d.cxButton2->click();
        });
        if (c.red.isEmpty()) {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
            EXPECT_EQ(basilanlar.size(), 1);
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{c.red});
            EXPECT_TRUE(basilanlar.isEmpty());
        }
        // A refused case has an empty satirlar, so this also checks that no payment row was
        // written.
        EXPECT_EQ(odemeler(), c.satirlar);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), c.red.isEmpty() ? 1 : 0);
    }
    // The last case is a refused one, so its message is still recorded and has to go before the
    // quiet check.
    dialogs.clear();
    expectQuiet();
}

// The cashier types the amounts and presses Enter, as after a typed field
// anywhere: it moves on like Tab and presses no button; F2 pays. In the cash
// window Enter after the received money takes no keypad key.
TEST_F(Payments, EnterMovesOnThroughTheAmountsAndPressesNoButton)
{
    sat<TFrm_Parcali_Odeme>({QStringLiteral("222")}, false, &TFrm_Hizli_Satis::bt_parcali, [&](TFrm_Parcali_Odeme& d) {
        // Each entry holds the text to type, the field that takes it and the field that must have
        // the focus after Enter. An empty text means Enter alone. The entries form a chain: the
        // target of one is the start of the next.
        tusla(d, {{"60", d.Ed_Pos1_Tutar, d.Lkp_Pos2},
                  {"", d.Lkp_Pos2, d.Ed_Pos2_Tutar},
                  {"", d.Ed_Pos2_Tutar, d.Lkp_Kasa},
                  {"", d.Lkp_Kasa, d.Ed_Kasa_Tutar},
                  {"40", d.Ed_Kasa_Tutar, d.Lkp_Cari}});
        EXPECT_EQ(d.Ed_Kalan->text(), QStringLiteral("0,00 "));
        // The key goes to whatever has the focus, by now the customer field, so F2 has to work
        // from inside an input and not just from the window itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    });
    EXPECT_EQ(odemeler(), (QStringList{odeme(1, kasa, "40.0000"), odeme(2, pos, "60.0000")}));

    sat<TFrm_Nakit_Satis>({QStringLiteral("222")}, false, &TFrm_Hizli_Satis::bt_nakit, [&](TFrm_Nakit_Satis& d) {
        // Start and target are the same field: Enter keeps the focus where it is. The text must
        // still read 150 afterwards, with no keypad digit added, and the change is 150 - 100 =
        // 50,00.
        tusla(d, {{"150", d.Ed_Alinan, d.Ed_Alinan}});
        EXPECT_EQ(d.Ed_Alinan->text(), QStringLiteral("150"));
        EXPECT_EQ(d.Ed_ParaUstu->text(), QStringLiteral("50,00 "));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    });
    // Two rows come from the split payment above and one from this cash sale.
    EXPECT_EQ(odemeler().size(), 3);
    expectQuiet();
}

// "Çıktı Tasarla (Fatura)" opens the shipped quick-sale invoice; on the slots
// it bound the template prints the sale, its lines and its total in words.
TEST_F(Payments, TheInvoiceDesignerOpensATemplateThatPrintsTheSale)
{
    const QString rpf3 = QDir(programFolder()).filePath(QStringLiteral("Rapor/RpF3.fr3"));
    // QFile::copy does not overwrite, so this also requires that the program folder has no
    // RpF3.fr3 yet.
    ASSERT_TRUE(QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/RpF3.fr3")), rpf3));
    QString basilan;
    sat<TFrm_Nakit_Satis>({QStringLiteral("111"), QStringLiteral("222")}, false, &TFrm_Hizli_Satis::bt_nakit,
                          [&](TFrm_Nakit_Satis& d) {
                              // Each onModal comes right before the call that opens its window,
                              // since that call does not come back until the handler has closed
                              // the window.
                              onModal(QStringLiteral("frxDesigner"), [](QDialog& e) {
                                  EXPECT_EQ(e.windowTitle(), QStringLiteral("Çıktı Tasarla - RpF3.fr3"));
                                  EXPECT_TRUE(static_cast<report::TemplateDesigner&>(e).templateText().contains(
                                      QStringLiteral("Hızlı Satış Faturası")));
                                  e.reject();
                              });
                              d.bt_tasarla_fatura->click();
                              onModal(QStringLiteral("frxPreview"), [&](QDialog& p) {
                                  // The cells are joined into one long text, so the checks below
                                  // do not depend on where the template places them.
                                  for (const QStringList& r : static_cast<report::PreviewDialog&>(p).report().rows)
                                      basilan += r.join(u' ') + u'\n';
                                  p.reject();
                              });
                              ASSERT_TRUE(Frm_DataModule_Rapor->loadReport(rpf3));
                              EXPECT_TRUE(Frm_DataModule_Rapor->showReport(&d));
                              // The window is cancelled: the template prints from the sale that is
                              // still open, and no payment is needed for it.
                              d.cxButton2->click();
                          });
    // 220,40 is 120,40 + 100, and İKİYÜZYİRMİ is its whole part, 220, in Turkish words. The list
    // goes through fromUtf8 because İ does not exist in Latin-1.
    for (const char* s : {"KAHVE", "ÇAY", "220,40", "İKİYÜZYİRMİ"})
        EXPECT_TRUE(basilan.contains(QString::fromUtf8(s))) << s << "\n" << basilan.toStdString();
    expectQuiet();
}

TEST_F(Payments, APaymentRowIsIncomeOrExpenseByItsSaleNeverBoth)
{
    // The sale is inserted by hand, so its ID is drawn from the generator first; the payment rows
    // below need it to point at their sale. rdb$database has exactly one row, so gen_id advances
    // once.
    const qint64 iade = committed(QStringLiteral("select gen_id(GEN_FATURA_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into FATURA (ID, TIPI, GIRIS_CIKIS, ISLEM_YERI, CARI_ID, TARIH) "
                        "values (?, 81, 1, 2, ?, current_date)"),
         {iade, perakende});
    // Reads amount, income and expense without any filter, so it works only while the table holds
    // a single payment. That is why the first row is deleted before the next is inserted.
    auto satir = [&] {
        return committed(QStringLiteral("select TUTAR || '/' || coalesce(TUTAR_GELIR, '-') || '/' || "
                                        "coalesce(TUTAR_GIDER, '-') from KAPALI_FATURA"))
            .toString();
    };
    // a row that came without a direction takes its sale's
    exec(QStringLiteral("insert into KAPALI_FATURA (FATURA_ID, TIPI, KASA_ID, TUTAR) values (?, 1, ?, 5)"), {iade, kasa});
    // The row named no direction, so the sale's 1 applies: the 5 lands in the expense column and
    // the income stays null.
    EXPECT_EQ(satir(), QStringLiteral("5.0000/-/5.0000"));
    // Direction and expense are set against each other on purpose. Direction 2 decides: the 5
    // moves to the income column and the 9 is dropped.
    exec(QStringLiteral("update KAPALI_FATURA set GIRIS_CIKIS = 2, TUTAR_GIDER = 9"));
    EXPECT_EQ(satir(), QStringLiteral("5.0000/5.0000/-"));
    // a row written by its income alone gets its amount
    exec(QStringLiteral("delete from KAPALI_FATURA"));
    exec(QStringLiteral("insert into KAPALI_FATURA (FATURA_ID, TIPI, KASA_ID, GIRIS_CIKIS, TUTAR_GELIR) "
                        "values (?, 1, ?, 2, 7)"),
         {iade, kasa});
    // The 7 was given as income only and is copied into TUTAR. The row's own direction 2 is kept,
    // although its sale has direction 1.
    EXPECT_EQ(satir(), QStringLiteral("7.0000/7.0000/-"));
    // the sale takes its payments with it
    exec(QStringLiteral("delete from FATURA"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from KAPALI_FATURA")).toInt(), 0);
}

TEST_F(Payments, AMissingReceiptTemplateIsSaidAndTheSaleStaysOpen)
{
    yazdir(true);
    // Printing is switched on but its template is gone, so the payment fails at the print step.
    QFile::remove(QDir(programFolder()).filePath(QStringLiteral("Rapor/Satis_Fisi.fr3")));
    sat<TFrm_Nakit_Satis>({QStringLiteral("222")}, false, &TFrm_Hizli_Satis::bt_nakit, [&](TFrm_Nakit_Satis& d) {
        d.cxButton1->click();
        // The failed print leaves the payment window open, and cancelling it is what lets sat
        // finish.
        EXPECT_TRUE(d.isVisible());
        d.cxButton2->click();
    });
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.texts().value(0).contains(QStringLiteral("Satis_Fisi.fr3")));
    EXPECT_TRUE(basilanlar.isEmpty());
    // Because the receipt is printed before the commit, a failed print leaves neither a sale nor a
    // payment behind.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from KAPALI_FATURA")).toInt(), 0);
}

TEST_F(Payments, WhenTheNextSaleCannotStartTheTillClosesInsteadOfReusingThePaidOne)
{
    sat<TFrm_Nakit_Satis>({QStringLiteral("222")}, false, &TFrm_Hizli_Satis::bt_nakit, [&](TFrm_Nakit_Satis& d) {
        // the settings now name a customer that does not exist
        data::DataSet* t = Frm_DataModule->Tbl_Tanimlar;
        t->edit();
        // The current sale was started with the old setting, so its payment still goes through;
        // the 999999 is met only when the next sale is started.
        t->fieldByName(QStringLiteral("HIZLI_SATIS_CARI")).setValue(999999);
        d.cxButton1->click();
    });
    // The payment is committed, but there is no new sale to work on, so the till closes after a
    // single message.
    EXPECT_FALSE(acik);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(odemeler(), QStringList{odeme(1, kasa, "100.0000")});
    // One sale with one line shows that the paid sale was kept and not written a second time.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA_SATIR")).toInt(), 1);
}

} // namespace
} // namespace qv::test

/*
 * Runs the management reports against a test database filled with a few documents whose results
 * can be worked out by hand. Some tests call the stored procedures directly and fold their rows
 * into one text; others trigger the menu command, fill its window from a queued handler, and
 * compare the rows or the PDF of the preview. A handler has to be queued before the command or
 * click that opens its window, because that call returns only when the window has closed. Report
 * kinds travel through global variables, which are checked to be back at zero after the commands.
 * Amounts are compared as text with four decimals.
 */
#include "tests/cash/parafisfixture.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/widgets.h"
#include "reports/babs_liste.h"
#include "reports/kzrapor.h"
#include "reports/reportcommands.h"
#include "reports/yonetim_rapor.h"
#include "shell/bakiyebakimi.h"
#include "shell/datamodule_rapor.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

#include <optional>

namespace {

using qv::data::DataSet;

// A Numeric is asked for its own text, which keeps the four decimals the expected values are
// written with; the other types go through QVariant's conversion.
QString text(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<qv::data::Numeric>())
        return v.value<qv::data::Numeric>().toString();
    return v.toString();
}

// Takes the rows in the dataset's own order, so a comparison with the result checks the sorting
// too. An empty column list still gives one empty entry per row, which is enough for callers that
// only want to know that a report came.
QList<QStringList> satirlar(DataSet* ds, const QStringList& kolonlar)
{
    QList<QStringList> out;
    for (int i = 0; i < ds->recordCount(); ++i) {
        QStringList s;
        for (const QString& k : kolonlar)
            s << text(ds->valueAt(i, ds->fieldIndex(k)));
        out << s;
    }
    return out;
}

// A company with the management report commands, a product and the
// invoices, movements and cards each test puts in.
class Yonetim : public qv::test::ParaFisFixture {
protected:
    Yonetim()
    {
        // The folder has to exist before the copies, since QFile::copy creates none. The templates
        // come from the source tree, where QFINDTESTDATA looks relative to this file.
        QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
        for (const char* ad : {"Genel_Durum", "Faaliyet", "Nakit_Akis", "Nakit_Akis_Detayli", "RpKZ1", "RpKZ2",
                               "FormBaBs", "Rp74"})
            QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/%1.fr3").arg(QLatin1String(ad))),
                        QDir(programFolder()).filePath(QStringLiteral("Rapor/%1.fr3").arg(QLatin1String(ad))));
        registerManagementReports();
        urun = stok("U1", 20);
    }
    // Runs after the test body and before the base fixture is torn down. The three global window
    // pointers have to be null by then, so a test that leaves one of its windows behind fails
    // here. EXPECT is used because an ASSERT macro cannot stand in a destructor.
    ~Yonetim() override
    {
        EXPECT_EQ(Frm_Yonetim_Rapor, nullptr);
        EXPECT_EQ(Frm_KZRapor, nullptr);
        EXPECT_EQ(Frm_BaBs_Liste, nullptr);
    }

    // A product whose card prices all exclude VAT.
    qint64 stok(const char* kod, int kdv)
    {
        // Code and name are the same text. The card's prices are not set here, so a test that
        // needs a cost by card price has to update the product afterwards.
        return committed(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, KDV, ALIS_KDV_DURUM, SATIS_KDV_DURUM, "
                                        "FIYAT_1_KDV_DURUM, FIYAT_2_KDV_DURUM, FIYAT_3_KDV_DURUM) "
                                        "values (gen_id(GEN_STOK_ID, 1), ?, ?, ?, 1, 1, 1, 1, 1) returning ID"),
                         {QString::fromLatin1(kod), QString::fromLatin1(kod), kdv})
            .toLongLong();
    }

    // A committed invoice of one line at a price without VAT; the database
    // computes its totals and movements.
    qint64 fatura(int tipi, const QDate& tarih, qint64 cari, const char* miktar, const char* fiyat, qint64 stokId = 0,
                  int kdv = 20)
    {
        // The ID is drawn first because the line needs it as well as the header, and the document
        // number is made from it: invoice 12 becomes "F12". The types used here are 70 for a
        // purchase, 71 for its return, 74 for a sale and 75 for a customer's return.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_FATURA_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into FATURA (ID, TIPI, CARI_ID, TARIH, EVRAK_NO) values (?, ?, ?, ?, ?)"),
             {id, tipi, cari, tarih, QStringLiteral("F%1").arg(id)});
        // A stokId of 0 stands for the fixture's own product. The VAT rate is written as given and
        // not looked up on the product, so a call with a 10 % product passes 10 too. Quantity and
        // price are bound as text, which spares them a trip through binary floating point.
        exec(QStringLiteral("insert into FATURA_SATIR (FATURA_ID, STOK_ID, MIKTAR, FIYAT, KDV_DURUM, KDV_ORANI) "
                            "values (?, ?, ?, ?, 1, ?)"),
             {id, stokId ? stokId : urun, QString::fromLatin1(miktar), QString::fromLatin1(fiyat), kdv});
        return id;
    }

    // The invoice and its lines stay in the tables; only the flag marks them, so each report has
    // to leave such a document out by itself.
    void iptal(qint64 faturaId) { exec(QStringLiteral("update FATURA set IPTAL_DURUMU = 1 where ID = ?"), {faturaId}); }

    // A report command's window filled by `doldur` and "Raporla" clicked; the
    // rows of "R1" while its preview is shown, or none when no preview came.
    template <class W>
    std::optional<QList<QStringList>> raporla(const char* alan, const char* komut, const char* pencere,
                                              const std::function<void(W&)>& doldur, const QStringList& kolonlar,
                                              QString* pdfMetni = nullptr, bool onizleme = true)
    {
        // Stays without a value until the preview's handler runs. That separates "no preview came"
        // from "a preview with no rows", which the callers check as two different outcomes.
        std::optional<QList<QStringList>> rows;
        const QString pdf = QDir(programFolder()).filePath(QStringLiteral("rapor.pdf"));
        // The handlers capture locals by reference. That holds because trigger() below comes back
        // only after the windows have closed, while those locals still exist.
        modal.queue(QString::fromLatin1(pencere), [&](QDialog& d) {
            auto& r = static_cast<W&>(d);
            doldur(r);
            // The preview's handler is queued from inside the window's handler and before the
            // click, since the click opens the preview and waits for it. When no preview is
            // expected nothing is queued.
            if (onizleme)
                modal.queue(QStringLiteral("frxPreview"), [&](QDialog& p) {
                    // The rows are read while the preview is up, because "Raporla" closes the
                    // window once the preview has ended.
                    rows = satirlar(r.Tbl_Rapor1, kolonlar);
                    EXPECT_TRUE(static_cast<qv::report::PreviewDialog&>(p).exportTo(qv::report::ExportFormat::Pdf, pdf));
                    p.reject();
                });
            r.bt_raporla->click();
            EXPECT_FALSE(r.isVisible()) << "\"Raporla\" closes the window, with or without a report";
        });
        qv::shell::commands().action(QString::fromLatin1(alan), QString::fromUtf8(komut))->trigger();
        // A handler still waiting means that a window which should have opened did not, for
        // instance a preview that never came.
        EXPECT_EQ(modal.pendingHandlers(), 0);
        // The file has the same name on each call, so its text is read only when a preview was
        // saved this time; otherwise the PDF of an earlier call could be taken for this one.
        if (rows && pdfMetni)
            *pdfMetni = qv::test::squeezed(qv::test::pdfPages(pdf).join(u' '));
        return rows;
    }

    qint64 urun = 0;
    // The period used by most tests. Both days belong to it: a sale on 1 March and one on 31 March
    // are in, and those a day outside are not.
    const QDate mart1{2025, 3, 1};
    const QDate mart31{2025, 3, 31};
};

// ---------------------------------------------------------------------------
// BA/BS

class BaBs : public Yonetim {
protected:
    BaBs()
    {
        // The two accounts sharing a title differ in tax number, so merging them by title would
        // show one row of 13,000 where two are expected.
        sinir = addAccount(QStringLiteral("S1"), QStringLiteral("Sınır Tedarik"), QStringLiteral("1111111111"));
        eksik = addAccount(QStringLiteral("S2"), QStringLiteral("Eksik Tedarik"), QStringLiteral("2222222222"));
        ayni1 = addAccount(QStringLiteral("C1"), QStringLiteral("Aynı Ünvan Ltd."), QStringLiteral("3333333333"));
        ayni2 = addAccount(QStringLiteral("C2"), QStringLiteral("Aynı Ünvan Ltd."), QStringLiteral("4444444444"));
        musteri = addAccount(QStringLiteral("M1"), QStringLiteral("Müşteri A.Ş."), QStringLiteral("5555555555"));
        // Purchases of March: exactly 5,000 from one supplier on two
        // invoices, a cent less from another (its cancelled invoice and its
        // February one left out), and two accounts of one title.
        fatura(70, QDate(2025, 3, 3), sinir, "1", "3000");
        // Together with the 3,000 above this makes exactly 5,000, so the threshold has to be
        // compared with "at least" for the supplier to be listed.
        fatura(70, QDate(2025, 3, 20), sinir, "1", "2000");
        fatura(70, QDate(2025, 3, 5), eksik, "1", "4999.99");
        // Counted by mistake, this invoice would bring the supplier to 5,099.99 and the cancelled
        // one below to 13,999.99. Either would lift it over the threshold of 5,000 and show up in
        // the results.
        fatura(70, QDate(2025, 2, 28), eksik, "1", "100");
        iptal(fatura(70, QDate(2025, 3, 9), eksik, "1", "9000"));
        fatura(70, QDate(2025, 3, 7), ayni1, "1", "6000");
        fatura(70, QDate(2025, 3, 8), ayni2, "1", "7000");
        // A return goes on the form of the side that issues it: a customer's
        // return with the purchases, ours to a supplier with the sales.
        fatura(75, QDate(2025, 3, 12), musteri, "1", "5500");
        fatura(74, QDate(2025, 3, 15), musteri, "1", "8000");
        fatura(71, QDate(2025, 3, 25), sinir, "1", "5000");
    }

    // The parameters are variants so that a test can pass null for any of them. The inner query
    // sorts before list() joins the rows, with the account ID deciding between equal titles. With
    // no rows list() gives null, which reads as an empty text.
    QString babs(const QVariant& ilk, const QVariant& son, const QVariant& esik, const QVariant& tur)
    {
        return committed(QStringLiteral("select list(UNVANI || '/' || VERGI_NO || '/' || SAYI || '/' || TOPLAM, ' ') "
                                        "from (select * from SP_BABS(?, ?, ?, ?) order by UNVANI, CARI_ID)"),
                         {ilk, son, esik, tur})
            .toString();
    }

    qint64 sinir = 0, eksik = 0, ayni1 = 0, ayni2 = 0, musteri = 0;
};

// The cases move one input at a time. A threshold of 5000.01 drops the supplier that stands at
// exactly 5,000. Starting on 4 March leaves out its invoice of 3,000 and keeps one of 2,000, while
// a threshold of 0 lets in the supplier at 4,999.99. A null input or an unknown form gives no row
// and no error.
TEST_F(BaBs, ListsEachAccountWhoseAmountWithoutVatReachesTheThreshold)
{
    const QString bes = QStringLiteral("5000");
    const struct {
        const char* ad;
        QVariant ilk, son, esik, tur;
        const char* beklenen;
    } durumlar[] = {
        {"BA at 5,000: the boundary is in, each account apart", mart1, mart31, bes, QStringLiteral("A"),
         "Aynı Ünvan Ltd./3333333333/1/6000.0000 Aynı Ünvan Ltd./4444444444/1/7000.0000 "
         "Müşteri A.Ş./5555555555/1/5500.0000 Sınır Tedarik/1111111111/2/5000.0000"},
        {"BA a cent above the boundary", mart1, mart31, QStringLiteral("5000.01"), QStringLiteral("A"),
         "Aynı Ünvan Ltd./3333333333/1/6000.0000 Aynı Ünvan Ltd./4444444444/1/7000.0000 "
         "Müşteri A.Ş./5555555555/1/5500.0000"},
        {"BS: sales and returns to suppliers", mart1, mart31, bes, QStringLiteral("S"),
         "Müşteri A.Ş./5555555555/1/8000.0000 Sınır Tedarik/1111111111/1/5000.0000"},
        {"the period bounds the invoices", QDate(2025, 3, 4), mart31, QStringLiteral("0"), QStringLiteral("A"),
         "Aynı Ünvan Ltd./3333333333/1/6000.0000 Aynı Ünvan Ltd./4444444444/1/7000.0000 "
         "Eksik Tedarik/2222222222/1/4999.9900 Müşteri A.Ş./5555555555/1/5500.0000 "
         "Sınır Tedarik/1111111111/1/2000.0000"},
        {"no start date", QVariant(), mart31, bes, QStringLiteral("A"), ""},
        {"no end date", mart1, QVariant(), bes, QStringLiteral("A"), ""},
        {"no threshold", mart1, mart31, QVariant(), QStringLiteral("A"), ""},
        {"an unknown form", mart1, mart31, bes, QStringLiteral("X"), ""},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(babs(d.ilk, d.son, d.esik, d.tur), QString::fromUtf8(d.beklenen));
    }
}

TEST_F(BaBs, TheWindowQueriesPrintsTheLastResultAndAnswersItsDates)
{
    // Set by the preview's handler and checked at the end. The expectations inside a handler count
    // for nothing if it never ran, and this makes such a run fail.
    bool gosterildi = false;
    modal.queue(QStringLiteral("Frm_BaBs_Liste"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_BaBs_Liste&>(d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("BABS Raporu"));
        EXPECT_EQ(w.BABS(), QStringLiteral("A"));
        // Without a date or a value nothing runs and nothing is said.
        w.Sorgu_deger->setText(QStringLiteral("5.000,00"));
        // The amount is filled in but both dates are still empty, so the query must stay closed
        // and no message may appear.
        w.cxButton1->click();
        EXPECT_FALSE(w.liste()->isActive());
        qv::platform::setOptionalDate(w.Sorgu_ftarih, mart1);
        qv::platform::setOptionalDate(w.Sorgu_etarih, mart31);
        w.Sorgu_deger->setText(QStringLiteral("beş bin"));
        w.cxButton1->click();
        // An ASSERT inside the lambda leaves only the handler, not the test. The preview below is
        // then not reached, and the check of gosterildi after the command fails as well.
        ASSERT_EQ(dialogs.texts(),
                  QStringList{qv::platform::typedNumberRefusal(QStringLiteral("Değer >="), QStringLiteral("beş bin"))});
        // Emptied so that the refusal just checked does not remain among the messages of the
        // queries that follow.
        dialogs.clear();
        EXPECT_FALSE(w.liste()->isActive());

        // The amount is typed the Turkish way, with a point for thousands and a comma for
        // decimals, and stands for 5000.
        w.Sorgu_deger->setText(QStringLiteral("5.000,00"));
        w.rb_bs->setChecked(true);
        w.cxButton1->click();
        EXPECT_EQ(satirlar(w.liste(), {QStringLiteral("UNVANI"), QStringLiteral("VERGI_NO"), QStringLiteral("SAYI"),
                                       QStringLiteral("TOPLAM")}),
                  (QList<QStringList>{{"Müşteri A.Ş.", "5555555555", "1", "8000.0000"},
                                      {"Sınır Tedarik", "1111111111", "1", "5000.0000"}}));
        // The total is 8,000 plus 5,000, and the count below it is that of the invoices, one for
        // each account. Both follow the query just run.
        EXPECT_EQ(w.lbl_matrah_toplam->text(), money("13000"));
        EXPECT_EQ(w.lbl_sayi_toplam->text(), QStringLiteral("2"));

        // Criteria changed without "Sorgula" print what was queried.
        w.rb_ba->setChecked(true);
        // Only the heading takes up this new end date. The printout names 01.03.2025 - 10.03.2025
        // while its rows are still the sales queried up to 31 March, so "Aynı Ünvan", which
        // belongs to the purchase form, must be absent.
        qv::platform::setOptionalDate(w.Sorgu_etarih, QDate(2025, 3, 10));
        const QString pdf = QDir(programFolder()).filePath(QStringLiteral("babs.pdf"));
        modal.queue(QStringLiteral("frxPreview"), [&](QDialog& p) {
            gosterildi = true;
            // The report's start date is looked up by name while the window is open; once it has
            // closed the same name has to give no value, as the last check of this test shows.
            EXPECT_EQ(Frm_DataModule_Rapor->frxReport1GetValue(QStringLiteral("DBaslangic_Tarihi")),
                      QStringLiteral("01.03.2025"));
            EXPECT_TRUE(static_cast<qv::report::PreviewDialog&>(p).exportTo(qv::report::ExportFormat::Pdf, pdf));
            p.reject();
        });
        w.cxButton2->click();
        const QString t = qv::test::squeezed(qv::test::pdfPages(pdf).join(u' '));
        EXPECT_TRUE(t.contains(QStringLiteral("Müşteri A.Ş.")) && t.contains(money("8000"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Aynı Ünvan"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("01.03.2025 - 10.03.2025"))) << t.toStdString();
        w.cxButton5->click();
    });
    qv::shell::commands().action(QStringLiteral("FaturaRapor"), QStringLiteral("BaBs Raporu"))->trigger();
    // A window released with deleteLater goes only when its event is delivered. No event loop runs
    // here to do that, so the events are sent by hand before the state after closing is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gosterildi);
    EXPECT_EQ(modal.pendingHandlers(), 0);
    EXPECT_FALSE(Frm_DataModule->Tbl_BaBs->isActive());
    EXPECT_FALSE(Frm_DataModule_Rapor->frxReport1GetValue(QStringLiteral("DBaslangic_Tarihi")).has_value());
}

// Net sales are 8,000 less the returned 5,500. Purchases are 5,000 + 4,999.99 + 6,000 + 7,000 =
// 22,999.99, less 5,000 returned to the supplier, which makes 17,999.99; the difference is 2,500 -
// 17,999.99 = -15,499.99. February's 100 and the cancelled 9,000 would show in these figures if
// they were counted.
TEST_F(BaBs, TheActivityReportNetsReturnsAndLeavesCancelledInvoicesOut)
{
    EXPECT_EQ(committed(QStringLiteral("select list(KALEM || '=' || TUTAR, '; ') from (select * from SP_FAALIYET(?, ?) "
                                       "where SIRA <= 10 order by SIRA)"),
                        {mart1, mart31})
                  .toString(),
              QStringLiteral("Satış Faturaları=8000.0000; Satış İadeleri=-5500.0000; Hızlı Satışlar=0.0000; "
                             "Satış Fişleri=0.0000; Net Satışlar=2500.0000; Alış Faturaları=22999.9900; "
                             "Alış İadeleri=-5000.0000; Alış Fişleri=0.0000; Net Alışlar=17999.9900; "
                             "Brüt Fark=-15499.9900"));
}

// ---------------------------------------------------------------------------
// Profit and loss

class KarZarar : public Yonetim {
protected:
    KarZarar()
    {
        // Card prices: purchase 9, sale 30, price 1..3 8, 7, 6 (without VAT).
        exec(QStringLiteral("update STOK set ALIS_FIYAT = 9, SATIS_FIYAT = 30, FIYAT_1 = 8, FIYAT_2 = 7, FIYAT_3 = 6 "
                            "where ID = ?"),
             {urun});
        const qint64 tedarikci = addAccount(QStringLiteral("T1"), QStringLiteral("Tedarikçi"));
        // Only account A gets the region, so a report narrowed to it must lose the documents of B
        // and keep those of A.
        bolge = committed(QStringLiteral("insert into CARI_BOLGE (BOLGE) values ('EGE') returning ID")).toLongLong();
        exec(QStringLiteral("update CARI set BOLGE_ID = ? where ID = ?"), {bolge, a});
        // Bought 1 at 10, 2 at 18, then 1 at 11; sold 1 at 40 in February.
        fatura(70, QDate(2025, 2, 1), tedarikci, "1", "10");
        // Two pieces at this price keep the plain and the weighted average apart: (10 + 18 + 11) /
        // 3 is 13, while (10 + 36 + 11) / 4 is 14.25.
        fatura(70, QDate(2025, 2, 10), tedarikci, "2", "18");
        fatura(70, QDate(2025, 2, 20), tedarikci, "1", "11");
        fatura(74, QDate(2025, 2, 25), a, "1", "40");
        // March: 4 at 25 to A (region EGE), 5 at 28 to B, A returns 1 at 25.
        fatura(74, QDate(2025, 3, 5), a, "4", "25");
        fatura(74, QDate(2025, 3, 10), b, "5", "28");
        // The return does not enter the average sale prices. With it the plain average would be
        // (40 + 25 + 28 + 25) / 4 = 29.5 and not the 31 expected below.
        fatura(75, QDate(2025, 3, 20), a, "1", "25");
    }

    // The report's rows as the window builds them.
    QList<QStringList> kz(int tur, const QString& maliyet, const QVariant& bolgeId, const QStringList& kolonlar)
    {
        // The window is told its kind through this global, so it is set before the window is
        // built. Kind 1 gives one row per document and kind 2 one row per line.
        KZRapor_Turu = tur;
        TFrm_KZRapor w;
        // The window is never shown here, so its show and close steps are called by hand. The
        // dates are set after FormShow, which lets them replace whatever the window proposes.
        w.FormShow();
        qv::platform::setOptionalDate(w.Sorgu_ftarih, mart1);
        qv::platform::setOptionalDate(w.Sorgu_etarih, mart31);
        w.cb_maliyet->setCurrentIndex(w.cb_maliyet->findText(maliyet));
        // An invalid variant leaves the region as the window has it, which the tests use for a
        // report over all regions.
        if (bolgeId.isValid())
            w.cb_bolge->setCurrentIndex(w.cb_bolge->findData(bolgeId));
        // Opens the query without going on to a preview, so no modal handler is needed.
        w.sorguyuAc();
        // The rows are copied out before FormClose, since the dataset belongs to the window, which
        // ends with this function.
        const auto rows = satirlar(w.Tbl_Rapor1, kolonlar);
        w.FormClose();
        return rows;
    }

    qint64 bolge = 0;
};

// The twelve prices are all different, so a caption wired to the wrong method gives a wrong cost
// instead of passing by chance. The captions are also compared with the window's list in their
// order, which catches a method added or moved.
TEST_F(KarZarar, EachCostMethodCaptionGivesTheCostItNames)
{
    // The March sale to A: 4 pieces, so its cost is 4 x the unit cost of
    // the method, without VAT.
    const struct {
        const char* baslik;
        const char* maliyet;
    } durumlar[] = {
        {"ORTALAMA ALIŞ", "52.0000"},             // (10 + 18 + 11) / 3 = 13
        {"ORTALAMA SATIŞ", "124.0000"},           // (40 + 25 + 28) / 3 = 31
        {"STOK ALIŞ FİYATI", "36.0000"},          // 9
        {"STOK SATIŞ FİYATI", "120.0000"},        // 30
        {"STOK FİYAT 1", "32.0000"},              // 8
        {"STOK FİYAT 2", "28.0000"},              // 7
        {"STOK FİYAT 3", "24.0000"},              // 6
        {"EN SON ALIŞ FİYATI", "44.0000"},        // 11
        {"ORTALAMA AĞIRLIKLI ALIŞ", "57.0000"},   // (10 + 36 + 11) / 4 = 14.25
        {"ORTALAMA AĞIRLIKLI SATIŞ", "112.0000"}, // (40 + 100 + 140) / 10 = 28
        {"EN UCUZ ALIŞ FİYATI", "40.0000"},       // 10
        {"EN PAHALI ALIŞ FİYATI", "72.0000"},     // 18
    };
    QStringList sunulan;
    {
        KZRapor_Turu = 1;
        TFrm_KZRapor w;
        for (int i = 0; i < w.cb_maliyet->count(); ++i)
            sunulan << w.cb_maliyet->itemText(i);
        w.FormClose();
    }
    QStringList beklenen;
    for (const auto& d : durumlar)
        beklenen << QString::fromUtf8(d.baslik);
    EXPECT_EQ(sunulan, beklenen) << "the twelve methods, the till's quick-sale price not among them";
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.baslik);
        // Kind 2 lists the three lines of March, and the sale to A comes first. With the average
        // purchase price its cost is 4 x 13 = 52.
        const auto rows = kz(2, QString::fromUtf8(d.baslik), {},
                             {QStringLiteral("OP_CARI_UNVANI"), QStringLiteral("OP_MIKTAR"), QStringLiteral("MALIYET")});
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0], (QStringList{QStringLiteral("Akdeniz Gıda"), QStringLiteral("4.0000"),
                                        QString::fromLatin1(d.maliyet)}));
    }
}

// The latest date wins, and on one date the entry made last. Entries with no quantity in or no
// price are passed over: after the last step the ones of 22 and 23 February still do not count, so
// the price is the 14 of 21 February and the cost 4 x 14 = 56.
TEST_F(KarZarar, TheLastPurchasePriceIsTheLatestEntryOfAnyPurchaseKind)
{
    // Waybill (50) and receipt (161) entries beside the invoices, whose last
    // purchase is 11 on 20 February; each step keeps those before it. The
    // March sale of 4 to A costs 4 x the price.
    const struct {
        int tipi;
        QDate tarih;
        const char* giris;
        const char* fiyat;
        const char* maliyet;
    } adimlar[] = {
        {50, QDate(2025, 2, 15), "1", "13", "44.0000"},  // before the invoice's: still 11
        {161, QDate(2025, 2, 20), "1", "12", "48.0000"}, // the same day, entered later: 12
        {161, QDate(2025, 2, 22), "0", "20", "48.0000"}, // nothing came in
        {50, QDate(2025, 2, 23), "2", "0", "48.0000"},   // no price
        {50, QDate(2025, 2, 21), "2", "14", "56.0000"},  // entered last, dated before the 22nd: 14
    };
    for (const auto& a : adimlar) {
        // Product and warehouse are copied from one of the product's existing movements, so the
        // new entry lands in the same warehouse as the invoices' own.
        exec(QStringLiteral("insert into STOK_HAREKET (STOK_ID, DEPO_ID, TARIH, TIPI, GIRIS, FIYAT) "
                            "select first 1 STOK_ID, DEPO_ID, ?, ?, ?, ? from STOK_HAREKET where STOK_ID = ?"),
             {a.tarih, a.tipi, QString::fromLatin1(a.giris), QString::fromLatin1(a.fiyat), urun});
        SCOPED_TRACE(a.tarih.toString().toStdString());
        const auto rows =
            kz(2, QStringLiteral("EN SON ALIŞ FİYATI"), {}, {QStringLiteral("OP_MIKTAR"), QStringLiteral("MALIYET")});
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0], (QStringList{QStringLiteral("4.0000"), QString::fromLatin1(a.maliyet)}));
    }
}

TEST_F(KarZarar, TheKeptLastPurchaseFollowsEveryChangeOfThePurchases)
{
    // Each step commits a change of the purchases; the March sale of 4 to A
    // then costs 4 x the last purchase price, with the kept rows as the
    // writers left them and once they are folded, and the check of the kept
    // rows finds nothing to mend. The fixture's last purchase is 11 on 20
    // February.
    qint64 onIki = 0, onDort = 0, onBes = 0, onYedi = 0;
    // Runs several statements in one transaction and commits once at the end, so the changes
    // become visible to others together. Each statement is gone before the commit. If one throws,
    // the commit is not reached.
    const auto tekIslemde = [this](const std::function<void(const std::function<void(const QString&, const QVariantList&)>&)>& f) {
        qv::data::Transaction tr(Frm_DataModule->IBDatabase);
        f([&](const QString& sql, const QVariantList& p) {
            qv::data::Statement st(Frm_DataModule->IBDatabase, &tr);
            st.setSql(sql);
            st.setParams(p);
            st.execute();
        });
        tr.commit();
    };
    // The steps build on each other and have to run in this order. The last purchase price goes
    // 12, 13, 13, 15, 15, 14, 13, 17, 17 and 13, and each expected cost is four times that. The
    // back-dated purchase and the purchase return leave it as it was.
    const struct {
        const char* adim;
        std::function<void()> yap;
        const char* maliyet;
    } adimlar[] = {
        {"a purchase of 2 at 12 on 22 February", [&] { onIki = fatura(70, QDate(2025, 2, 22), b, "2", "12"); },
         "48.0000"},
        {"its price edited to 13",
         [&] { exec(QStringLiteral("update FATURA_SATIR set FIYAT = 13 where FATURA_ID = ?"), {onIki}); }, "52.0000"},
        {"a back-dated purchase at 8 on 5 February", [&] { fatura(70, QDate(2025, 2, 5), b, "1", "8"); }, "52.0000"},
        {"two purchases on 24 February, at 14 and then at 15",
         [&] {
             // Two purchases on one day, told apart by the order they are entered. Deleting the
             // second must bring back the 14, and moving that one to 6 February the 13 of 22
             // February.
             onDort = fatura(70, QDate(2025, 2, 24), b, "1", "14");
             onBes = fatura(70, QDate(2025, 2, 24), b, "1", "15");
         },
         "60.0000"},
        {"a purchase return at 99 on 26 February", [&] { fatura(71, QDate(2025, 2, 26), b, "1", "99"); }, "60.0000"},
        {"the purchase at 15 deleted", [&] { exec(QStringLiteral("delete from FATURA where ID = ?"), {onBes}); },
         "56.0000"},
        {"the purchase at 14 moved back to 6 February",
         [&] { exec(QStringLiteral("update FATURA set TARIH = '2025-02-06' where ID = ?"), {onDort}); }, "52.0000"},
        {"one transaction writes a purchase at 16 on 27 February and edits it to 17",
         [&] {
             // The ID comes from a generator, which Firebird keeps outside transactions, so it can
             // be drawn beforehand and used for both the header and its line.
             onYedi = committed(QStringLiteral("select gen_id(GEN_FATURA_ID, 1) from rdb$database")).toLongLong();
             tekIslemde([&](const auto& yaz) {
                 yaz(QStringLiteral("insert into FATURA (ID, TIPI, CARI_ID, TARIH, EVRAK_NO) values (?, 70, ?, '2025-02-27', 'A17')"),
                     {onYedi, b});
                 yaz(QStringLiteral("insert into FATURA_SATIR (FATURA_ID, STOK_ID, MIKTAR, FIYAT, KDV_DURUM, KDV_ORANI) "
                                    "values (?, ?, 1, 16, 1, 20)"),
                     {onYedi, urun});
                 // The price changes before the first one was ever committed, so the kept price
                 // must end at 17 with nothing left of the 16.
                 yaz(QStringLiteral("update FATURA_SATIR set FIYAT = 17 where FATURA_ID = ?"), {onYedi});
             });
         },
         "68.0000"},
        {"one transaction writes a purchase at 19 on 28 February and deletes it",
         [&] {
             const qint64 id = committed(QStringLiteral("select gen_id(GEN_FATURA_ID, 1) from rdb$database")).toLongLong();
             // Written and deleted within one transaction, this purchase must leave no trace: the
             // price stays at 17, although 28 February is the latest date of all.
             tekIslemde([&](const auto& yaz) {
                 yaz(QStringLiteral("insert into FATURA (ID, TIPI, CARI_ID, TARIH, EVRAK_NO) values (?, 70, ?, '2025-02-28', 'A19')"),
                     {id, b});
                 yaz(QStringLiteral("insert into FATURA_SATIR (FATURA_ID, STOK_ID, MIKTAR, FIYAT, KDV_DURUM, KDV_ORANI) "
                                    "values (?, ?, 1, 19, 1, 20)"),
                     {id, urun});
                 yaz(QStringLiteral("delete from FATURA where ID = ?"), {id});
             });
         },
         "68.0000"},
        {"the line at 17 deleted",
         [&] { exec(QStringLiteral("delete from FATURA_SATIR where FATURA_ID = ?"), {onYedi}); }, "52.0000"},
    };
    // value() gives an empty default when there is no row, so a report that came out empty fails
    // the comparison instead of reading past the end of the list.
    const auto maliyet = [this] {
        const auto rows =
            kz(2, QStringLiteral("EN SON ALIŞ FİYATI"), {}, {QStringLiteral("OP_MIKTAR"), QStringLiteral("MALIYET")});
        return rows.value(0).value(1).toStdString();
    };
    // Gives the repairs the check of the kept rows would make, one per line, and an empty text
    // when there are none. A check that does not end within a minute gives a sentence instead,
    // which fails the comparison with the empty text.
    const auto onarimlar = [] {
        QStringList out;
        std::optional<QList<qv::shell::BakiyeOnarimi>> o;
        QElapsedTimer beklenen;
        beklenen.start();
        // The check runs in the background and has no value until it is done, so it is asked again
        // every 20 ms.
        while (!(o = qv::shell::bakiyeleriDenetle(*Frm_DataModule->IBDatabase))) {
            if (beklenen.elapsed() > 60000)
                return std::string("the background check did not end");
            QThread::msleep(20);
        }
        for (const auto& m : *o)
            out << m.tablo + QStringLiteral(": ") + m.aciklama;
        return out.join(u'\n').toStdString();
    };
    // Each step is measured twice, with the kept rows as the writers left them and again after
    // folding. The first pass has to come before foldKeptRows, or the unfolded state would never
    // be seen.
    for (const auto& a : adimlar) {
        SCOPED_TRACE(a.adim);
        a.yap();
        EXPECT_EQ(maliyet(), a.maliyet) << "as written";
        EXPECT_EQ(onarimlar(), "") << "as written";
        foldKeptRows();
        EXPECT_EQ(maliyet(), a.maliyet) << "folded";
        EXPECT_EQ(onarimlar(), "") << "folded";
    }
}

// A return has amount, cost and profit all negative: -25 - (-11) = -14. The two sales give 100 -
// 44 = 56 and 140 - 55 = 85.
TEST_F(KarZarar, AReturnLowersTheProfitAndTheRegionNarrowsTheDocuments)
{
    const QStringList kolonlar{QStringLiteral("OP_CARI_UNVANI"), QStringLiteral("OP_FATURA_TURU"),
                               QStringLiteral("TOPLAM"), QStringLiteral("MALIYET"), QStringLiteral("KAR_ZARAR")};
    // Last purchase price 11: the sale to A costs 4 x 11, the return 1 x 11
    // comes back; February's sale is outside the month.
    const QList<QStringList> hepsi{
        {"Akdeniz Gıda", "Satış Faturası", "100.0000", "44.0000", "56.0000"},
        {"Akdeniz Gıda", "Satış İade Faturası", "-25.0000", "-11.0000", "-14.0000"},
        {"Başak Ticaret", "Satış Faturası", "140.0000", "55.0000", "85.0000"},
    };
    EXPECT_EQ(kz(1, QStringLiteral("EN SON ALIŞ FİYATI"), {}, kolonlar), hepsi);
    // The region belongs to A alone, whose two documents are the first two rows of the full list.
    EXPECT_EQ(kz(1, QStringLiteral("EN SON ALIŞ FİYATI"), bolge, kolonlar), hepsi.mid(0, 2));
    const auto satir = kz(2, QStringLiteral("EN SON ALIŞ FİYATI"), {},
                          {QStringLiteral("OP_MIKTAR"), QStringLiteral("KAR_ZARAR")});
    // The same return line by line: the quantity is negative too, and the profit agrees with that
    // of the document.
    EXPECT_EQ(satir[1], (QStringList{"-1.0000", "-14.0000"}));
}

TEST_F(KarZarar, DocumentsComeByAccountThenDateThenDocument)
{
    // Written after the fixture's: a walk-in sale without an account and a
    // sale to A dated before A's others.
    const qint64 pesin = fatura(74, QDate(2025, 3, 15), a, "1", "30");
    // The helper takes an account, so a walk-in sale is made by clearing it afterwards and giving
    // the invoice a title of its own. Such a document comes before those with an account.
    exec(QStringLiteral("update FATURA set CARI_ID = null, UNVANI = 'Peşin Müşteri' where ID = ?"), {pesin});
    // Entered last but dated 2 March, so its 2 x 25 = 50 must stand before A's sale of 100 on the
    // 5th. Sorting by document number alone would put it after.
    fatura(74, QDate(2025, 3, 2), a, "2", "25");
    // A sale with no lines yet has no row.
    exec(QStringLiteral("insert into FATURA (TIPI, CARI_ID, TARIH, EVRAK_NO) values (74, ?, '2025-03-03', 'BOS')"), {a});
    const QList<QStringList> beklenen{
        {"Peşin Müşteri", "30.0000"},
        {"Akdeniz Gıda", "50.0000"},
        {"Akdeniz Gıda", "100.0000"},
        {"Akdeniz Gıda", "-25.0000"},
        {"Başak Ticaret", "140.0000"},
    };
    EXPECT_EQ(kz(1, QStringLiteral("EN SON ALIŞ FİYATI"), {}, {QStringLiteral("OP_CARI_UNVANI"), QStringLiteral("TOPLAM")}),
              beklenen);
}

TEST_F(KarZarar, LinesComeByAccountThenProductThenDateWhateverTheCostMethod)
{
    // Besides the fixture's March: a second product bought at 7, a walk-in
    // sale, A's sales on the month's first and last day (one line without a
    // product), sales just outside the month and a cancelled one, a
    // namesake of A that took over one of B's invoices after its lines were
    // written, and a sale receipt to the namesake.
    const qint64 u2 = stok("U2", 10);
    // The only purchase of the second product, so its last and its cheapest price are both 7. Its
    // card has no purchase price, which makes its cost 0 by that method.
    fatura(70, QDate(2025, 2, 5), b, "3", "7", u2, 10);
    // In the expected rows A2 comes after B1, so the accounts follow neither their codes nor their
    // titles; and A's lines and its namesake's must not mix although the titles are equal.
    const qint64 esAd = addAccount(QStringLiteral("A2"), QStringLiteral("Akdeniz Gıda"));
    const qint64 pesin = fatura(74, QDate(2025, 3, 15), a, "1", "12", u2, 10);
    exec(QStringLiteral("update FATURA set CARI_ID = null, UNVANI = 'Peşin Müşteri' where ID = ?"), {pesin});
    const qint64 sonGun = fatura(74, QDate(2025, 3, 31), a, "2", "15", u2, 10);
    // A line without a product has no unit cost, so it costs 0 under each method. It comes first
    // among A's lines even though it is dated on the last day.
    exec(QStringLiteral("insert into FATURA_SATIR (FATURA_ID, MIKTAR, FIYAT, KDV_DURUM, KDV_ORANI) "
                        "values (?, 1, 5, 1, 20)"),
         {sonGun});
    fatura(74, mart1, a, "1", "14", u2, 10);
    // The price of 99 on these two and on the cancelled sale appears nowhere else in this test.
    // They fall a day before and a day after the period, and none of the three may appear.
    fatura(74, mart1.addDays(-1), a, "1", "99", u2, 10);
    fatura(74, mart31.addDays(1), a, "1", "99", u2, 10);
    iptal(fatura(74, QDate(2025, 3, 8), b, "1", "99"));
    const qint64 tasinan = fatura(74, QDate(2025, 3, 9), b, "3", "20");
    // Only the header changes, after the line was written for B. The report has to show the 3
    // pieces under the invoice's present account.
    exec(QStringLiteral("update FATURA set CARI_ID = ? where ID = ?"), {esAd, tasinan});
    const qint64 fis = committed(QStringLiteral("insert into FIS (TIPI, GIRIS_CIKIS, TARIH, CARI_ID, EVRAK_NO) "
                                                "values (162, 2, '2025-03-20', ?, 'FS1') returning ID"),
                                 {esAd})
                           .toLongLong();
    // A receipt has its own header and line tables. Its 2 pieces at the unit costs 9, 11 and 10
    // give the 18, 22 and 20 expected below.
    exec(QStringLiteral("insert into FIS_SATIR (FIS_ID, STOK_ID, MIKTAR, FIYAT) values (?, ?, 2, 26)"), {fis, urun});

    // Account code, title, product code, date, quantity; the cost by the
    // card's purchase price (U1 9, U2 none), the last purchase (U1 11, U2 7)
    // and the cheapest purchase (U1 10, U2 7).
    const struct {
        // The part of a row that is the same under all three methods; the array holds the cost for
        // each, in the order of the methods listed below.
        const char* satir;
        const char* maliyet[3];
    } beklenen[] = {
        {"|Peşin Müşteri|U2|2025-03-15|1.0000", {"0.0000", "7.0000", "7.0000"}},
        {"A1|Akdeniz Gıda||2025-03-31|1.0000", {"0.0000", "0.0000", "0.0000"}},
        {"A1|Akdeniz Gıda|U1|2025-03-05|4.0000", {"36.0000", "44.0000", "40.0000"}},
        {"A1|Akdeniz Gıda|U1|2025-03-20|-1.0000", {"-9.0000", "-11.0000", "-10.0000"}},
        {"A1|Akdeniz Gıda|U2|2025-03-01|1.0000", {"0.0000", "7.0000", "7.0000"}},
        {"A1|Akdeniz Gıda|U2|2025-03-31|2.0000", {"0.0000", "14.0000", "14.0000"}},
        {"B1|Başak Ticaret|U1|2025-03-10|5.0000", {"45.0000", "55.0000", "50.0000"}},
        {"A2|Akdeniz Gıda|U1|2025-03-09|3.0000", {"27.0000", "33.0000", "30.0000"}},
        {"A2|Akdeniz Gıda|U1|2025-03-20|2.0000", {"18.0000", "22.0000", "20.0000"}},
    };
    // The caption as the window offers it, with the code the procedure takes for the same method,
    // so that both ways in are checked against one list.
    const struct {
        const char* baslik;
        const char* kod;
    } yontemler[] = {{"STOK ALIŞ FİYATI", "3"}, {"EN SON ALIŞ FİYATI", "9"}, {"EN UCUZ ALIŞ FİYATI", "12"}};
    for (int i = 0; i < 3; ++i) {
        const auto& y = yontemler[i];
        SCOPED_TRACE(y.baslik);
        QStringList istenen;
        for (const auto& b : beklenen)
            istenen << QString::fromUtf8(b.satir) + u'|' + QString::fromLatin1(b.maliyet[i]);
        QStringList gelen;
        // Each row becomes one text with bars between the columns, so a difference shows the whole
        // row, and a null product code reads as nothing between two bars.
        for (const QStringList& r :
             kz(2, QString::fromUtf8(y.baslik), {},
                {QStringLiteral("OP_CARI_KODU"), QStringLiteral("OP_CARI_UNVANI"), QStringLiteral("OP_STOK_KODU"),
                 QStringLiteral("OP_TARIH"), QStringLiteral("OP_MIKTAR"), QStringLiteral("MALIYET")}))
            gelen << r.join(u'|');
        // The window shows the return as -1.0000 while the procedure, called below, gives its
        // quantity as 1.0000, so the sign is put on between the two.
        EXPECT_EQ(gelen, istenen);
        // The procedure gives them so itself, so the report needs no sort of
        // its own over the period's lines.
        EXPECT_EQ(text(committed(QStringLiteral("select list(coalesce(OP_STOK_KODU, '-') || ':' || OP_MIKTAR, ' ') "
                                                "from FTRKZ(?, ?, ?, 2)"),
                                 {QString::fromLatin1(y.kod), mart1, mart31}))
                      .toStdString(),
                  "U2:1.0000 -:1.0000 U1:4.0000 U1:1.0000 U2:1.0000 U2:2.0000 U1:5.0000 U1:3.0000 U1:2.0000");
    }
}

// Called with 1 as its last argument the procedure gives one row per document, without it one per
// line. Both have to agree for each method, also for a sale whose lines mix products and VAT
// rates.
TEST_F(KarZarar, DocumentTotalsAddUpTheirLinesAndCallsOpenTogetherKeepTheirOwnCosts)
{
    // A March sale of three lines, two products and two VAT rates, and a
    // February one outside the month.
    const qint64 ikinci = stok("U2", 10);
    fatura(70, QDate(2025, 2, 5), a, "3", "7", ikinci, 10);
    // Two pieces of the second product here and 3 + 1 of the first from the loop below make the 6
    // pieces looked for later.
    const qint64 coklu = fatura(74, QDate(2025, 3, 12), b, "2", "30", ikinci, 10);
    for (const char* miktar : {"3", "1"})
        exec(QStringLiteral("insert into FATURA_SATIR (FATURA_ID, STOK_ID, MIKTAR, FIYAT, KDV_DURUM, KDV_ORANI) "
                            "values (?, ?, ?, 25, 1, 20)"),
             {coklu, urun, QString::fromLatin1(miktar)});
    for (const char* kod : {"9", "1", "13", "4"}) {
        SCOPED_TRACE(kod);
        const QVariantList p{QString::fromLatin1(kod), mart1, mart31};
        const QString satirlardan = text(committed(
            QStringLiteral("select list(t, ' ') from (select OP_TIPI || ':' || OP_FTR_ID || ':' || sum(OP_MIKTAR) || ':' "
                           "|| sum(OP_TUTAR) || ':' || sum(OP_MALIYET_TUTAR) t from FTRKZ(?, ?, ?) "
                           "group by OP_TIPI, OP_FTR_ID order by OP_TIPI, OP_FTR_ID)"),
            p));
        const QString belgeden = text(committed(
            QStringLiteral("select list(t, ' ') from (select OP_TIPI || ':' || OP_FTR_ID || ':' || OP_MIKTAR || ':' "
                           "|| OP_TUTAR || ':' || OP_MALIYET_TUTAR || ':' || coalesce(OP_STOKID, '-') t "
                           "from FTRKZ(?, ?, ?, 1) order by OP_TIPI, OP_FTR_ID)"),
            p));
        // A document's row has one column more than the summed lines, the product, which is null
        // and reads "-". So ":-" is put after each entry: "a b" becomes "a:- b:-". This works
        // because the entries themselves contain no blank.
        EXPECT_EQ(belgeden, QString(satirlardan).replace(QLatin1Char(' '), QStringLiteral(":- ")) + QStringLiteral(":-"));
        EXPECT_TRUE(belgeden.contains(QStringLiteral(":%1:6.0000:").arg(coklu))) << belgeden.toStdString();
    }
    // Each document's header is the same whether its costs come from the
    // ledger or from the cards: its account's code, title and region, or the
    // document's own title without one; its first line's user, or the
    // invoice's when that line has none; a receipt's number and time.
    const qint64 hesapsiz = fatura(74, QDate(2025, 3, 14), a, "1", "9");
    exec(QStringLiteral("update FATURA set CARI_ID = null, UNVANI = 'Perakende Müşteri', KULLANICI = 'kasa1', "
                        "SAAT = '10:15:00' where ID = ?"),
         {hesapsiz});
    // With no user on its line the document must fall back to the invoice's "kasa1". The next
    // statement does the opposite for the sale of three lines, whose "ayse" stands on the lines.
    exec(QStringLiteral("update FATURA_SATIR set KULLANICI = null where FATURA_ID = ?"), {hesapsiz});
    exec(QStringLiteral("update FATURA_SATIR set KULLANICI = 'ayse' where FATURA_ID = ?"), {coklu});
    const qint64 fis = committed(QStringLiteral("select gen_id(GEN_FIS_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into FIS (ID, TIPI, CARI_ID, TARIH, SAAT, EVRAK_NO) "
                        "values (?, 162, ?, '2025-03-15', '11:30:00', 'FS-9')"),
         {fis, b});
    exec(QStringLiteral("insert into FIS_SATIR (FIS_ID, STOK_ID, MIKTAR, FIYAT, KULLANICI) values (?, ?, 2, 12, 'mehmet')"),
         {fis, urun});
    QStringList kunyeler;
    // Header columns only, with no costs among them, so the three texts have to be identical
    // whichever method is asked for.
    for (const char* kod : {"1", "9", "4"})
        kunyeler << text(committed(
            QStringLiteral("select list(t, ' / ') from (select OP_TIPI || ':' || OP_FTR_ID || ':' "
                           "|| coalesce(OP_CARI_ID, '-') || ':' || coalesce(OP_CARI_KODU, '-') || ':' "
                           "|| coalesce(OP_CARI_UNVANI, '-') || ':' || coalesce(OP_BOLGE_ID, '-') || ':' || OP_TARIH "
                           "|| ':' || coalesce(OP_SAAT, '-') || ':' || OP_FATURA_TURU || ':' "
                           "|| coalesce(OP_EVRAK_NO, '-') || ':' || coalesce(OP_KULLANICI, '-') t "
                           "from FTRKZ(?, ?, ?, 1))"),
            {QString::fromLatin1(kod), mart1, mart31}));
    EXPECT_EQ(kunyeler[1], kunyeler[0]);
    EXPECT_EQ(kunyeler[2], kunyeler[0]);
    // Each piece is a stretch of one document's entry: the sale without an account, with "-" for
    // account ID, code and region; the sale to B; and the receipt with its own number, time and
    // user.
    for (const QString& parca : {QStringLiteral(":%1:-:-:Perakende Müşteri:-:2025-03-14:10:15:00.0000:Satış Faturası:F%1:kasa1")
                                     .arg(hesapsiz),
                                 QStringLiteral(":%1:%2:B1:Başak Ticaret:").arg(coklu).arg(b),
                                 QStringLiteral("162:%1:%2:B1:Başak Ticaret:-:2025-03-15:11:30:00.0000:Satış Fişi:FS-9:mehmet")
                                     .arg(fis)
                                     .arg(b)})
        EXPECT_TRUE(kunyeler[1].contains(parca)) << kunyeler[1].toStdString();
    EXPECT_TRUE(kunyeler[1].contains(QStringLiteral(":ayse"))) << kunyeler[1].toStdString();
    // One call runs inside another in a single statement: each keeps the
    // unit costs of its own method (last purchase 11, cheapest 10 for the
    // first product; 7 for the second under both).
    EXPECT_EQ(text(committed(QStringLiteral("select list(t, ' ') from (select a.OP_MALIYET_TUTAR || '/' "
                                            "|| b.OP_MALIYET_TUTAR t from FTRKZ('9', ?, ?) a join FTRKZ('12', ?, ?) b "
                                            "on b.OP_FTR_ID = a.OP_FTR_ID and b.OP_STOKID = a.OP_STOKID "
                                            "and b.OP_MIKTAR = a.OP_MIKTAR where a.OP_FTR_ID = ? "
                                            "order by a.OP_MIKTAR)"),
                             {mart1, mart31, mart1, mart31, coklu})),
              QStringLiteral("11.0000/10.0000 14.0000/14.0000 33.0000/30.0000"));
}

// Goes through the menu command, unlike the tests above that drive the window directly, and covers
// a full report, the keyboard, an empty period and a missing date.
TEST_F(KarZarar, TheCommandPreviewsTheMonthAndClosesAlsoWithoutADate)
{
    QString pdf;
    const auto rows = raporla<TFrm_KZRapor>(
        "KarZarar", "Kar/Zarar (Fatura-Fiş)", "Frm_KZRapor",
        [&](TFrm_KZRapor& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Rapor"));
            EXPECT_EQ(qv::platform::optionalDate(w.Sorgu_ftarih).toDate(), QDate::currentDate());
            // The count of open windows is 1 while this one is up. It has to be back at 0, and so
            // does the kind, once the command has returned.
            EXPECT_EQ(KZRapor_Acik, 1);
            qv::platform::setOptionalDate(w.Sorgu_ftarih, mart1);
            qv::platform::setOptionalDate(w.Sorgu_etarih, mart31);
            w.cb_maliyet->setCurrentIndex(w.cb_maliyet->findText(QStringLiteral("EN SON ALIŞ FİYATI")));
            // The report's start date is read from the window's criteria, so it already gives the
            // date just set, before "Raporla" is clicked.
            EXPECT_EQ(Frm_DataModule_Rapor->frxReport1GetValue(QStringLiteral("Baslangic_Tarihi")),
                      QStringLiteral("01.03.2025"));
        },
        {QStringLiteral("KAR_ZARAR")}, &pdf);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 3);
    // The printed total is the sum of the three profits, 56 - 14 + 85 = 127.
    EXPECT_TRUE(pdf.contains(money("127"))) << "56 - 14 + 85\n" << pdf.toStdString();
    EXPECT_EQ(KZRapor_Acik, 0);
    EXPECT_EQ(KZRapor_Turu, 0);

    // Enter walks the criteria top to bottom and runs nothing (a date is
    // left from its last part, as once it is typed).
    raporla<TFrm_KZRapor>(
        "KarZarar", "Kar/Zarar (Cari - Stok)", "Frm_KZRapor",
        [](TFrm_KZRapor& w) {
            w.Sorgu_ftarih->setFocus();
            // The widgets Enter should reach, in order, starting from the start date that was
            // given the focus above.
            for (QWidget* sonraki : {static_cast<QWidget*>(w.Sorgu_etarih), static_cast<QWidget*>(w.cb_bolge),
                                     static_cast<QWidget*>(w.cb_maliyet)}) {
                // Within a date, Enter moves on to the next control only from the last part, so
                // the year is made current first. The lists have no parts and skip this.
                if (auto* tarih = qobject_cast<QDateEdit*>(QApplication::focusWidget()))
                    tarih->setCurrentSection(QDateTimeEdit::YearSection);
                // The key goes to whatever holds the focus now, so one step that goes astray makes
                // the following ones fail as well.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                EXPECT_TRUE(w.isVisible());
                EXPECT_EQ(QApplication::focusWidget(), sonraki) << sonraki->objectName().toStdString();
            }
            // Four stops and three presses later the query must still be closed; it is the click
            // raporla makes after this handler that runs the report.
            EXPECT_FALSE(w.Tbl_Rapor1->isActive());
        },
        {}, nullptr, true);
    // A period without documents previews the empty report, with no word.
    const auto bos = raporla<TFrm_KZRapor>(
        "KarZarar", "Kar/Zarar (Cari - Stok)", "Frm_KZRapor",
        [&](TFrm_KZRapor& w) {
            qv::platform::setOptionalDate(w.Sorgu_ftarih, mart1.addYears(-3));
            qv::platform::setOptionalDate(w.Sorgu_etarih, mart31.addYears(-3));
        },
        {QStringLiteral("KAR_ZARAR")});
    // A value holding no rows: the preview did open, and it was empty.
    ASSERT_TRUE(bos);
    EXPECT_TRUE(bos->isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // With no end date the window closes without a preview, so the result has no value at all, and
    // no message may have been shown.
    const auto yok = raporla<TFrm_KZRapor>(
        "KarZarar", "Kar/Zarar (Cari - Stok)", "Frm_KZRapor",
        [](TFrm_KZRapor& w) { qv::platform::setOptionalDate(w.Sorgu_etarih, QDate()); }, {}, nullptr, false);
    EXPECT_FALSE(yok);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Revenue and cost both without VAT, after line and document discounts, for
// products at 1, 10 and 20 % VAT bought, sold on an invoice, sold at the till
// at prices with VAT and returned; by the average purchase price and by card
// purchase prices that include VAT.
TEST_F(Yonetim, ProfitIsWithoutVatOnBothSidesAfterDiscounts)
{
    // One invoice line, filled by position in the calls below: product, quantity, price, VAT rate,
    // price kind and discount percentage.
    struct Satir {
        qint64 stok;
        const char* miktar;
        const char* fiyat;
        int kdv;
        int kdvDurum; // 2: the price includes VAT
        const char* iskonto;
    };
    // Like fatura, but for several lines, with a discount on each line and altIskonto as the
    // percentage taken off the whole document.
    const auto belge = [this](int tipi, const QDate& tarih, qint64 cari, const char* altIskonto,
                              const QList<Satir>& satirlar) {
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_FATURA_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into FATURA (ID, TIPI, CARI_ID, TARIH, EVRAK_NO, ALT_ISK_ORAN) values (?, ?, ?, ?, ?, ?)"),
             {id, tipi, cari, tarih, QStringLiteral("F%1").arg(id), QString::fromLatin1(altIskonto)});
        for (const Satir& l : satirlar)
            exec(QStringLiteral("insert into FATURA_SATIR (FATURA_ID, STOK_ID, MIKTAR, FIYAT, KDV_ORANI, KDV_DURUM, "
                                "ISKONTO_ORANI) values (?, ?, ?, ?, ?, ?, ?)"),
                 {id, l.stok, QString::fromLatin1(l.miktar), QString::fromLatin1(l.fiyat), l.kdv, l.kdvDurum,
                  QString::fromLatin1(l.iskonto)});
        return id;
    };
    // Card purchase prices with VAT: 55.55, 24.20 and 14.40 are 55, 22 and 12.
    const qint64 u1 = stok("K1", 1);
    const qint64 u10 = stok("K10", 10);
    const qint64 u20 = stok("K20", 20);
    // Overrides the price kind that stok had set to "without VAT". The three prices include VAT at
    // three different rates, so a cost that kept the VAT, or removed it at one common rate, would
    // come out wrong.
    for (const auto& [id, fiyat] : {std::pair{u1, "55.55"}, std::pair{u10, "24.20"}, std::pair{u20, "14.40"}})
        exec(QStringLiteral("update STOK set ALIS_FIYAT = ?, ALIS_KDV_DURUM = 2 where ID = ?"),
             {QString::fromLatin1(fiyat), id});
    // Purchases, a piece without VAT: K1 50; K10 22 with VAT = 20; K20 12
    // less 25 % = 9, then 11: on average 10.
    belge(70, QDate(2025, 2, 1), b, "0", {{u1, "2", "50", 1, 1, "0"}, {u10, "5", "22", 10, 2, "0"}});
    belge(70, QDate(2025, 2, 2), b, "0", {{u20, "10", "12", 20, 1, "25"}});
    belge(70, QDate(2025, 2, 3), b, "0", {{u20, "10", "11", 20, 1, "0"}});
    // A sale less 5 % on the document: K1 2 x 60 = 120 -> 114; K10 3 x 40
    // less 10 % = 108 -> 102.60; K20 4 x 25 = 100 -> 95 (VAT 30.40 besides).
    const qint64 satis = belge(74, QDate(2025, 3, 5), a, "5",
                               {{u1, "2", "60", 1, 1, "0"}, {u10, "3", "40", 10, 1, "10"}, {u20, "4", "25", 20, 1, "0"}});
    // At the till, prices with VAT: 50.50, 5.50 and 120 are 50, 5 and 100,
    // 155 without the 21 of VAT.
    const qint64 hizli = belge(80, QDate(2025, 3, 10), b, "0",
                               {{u1, "1", "50.50", 1, 2, "0"}, {u10, "1", "5.50", 10, 2, "0"}, {u20, "1", "120", 20, 2, "0"}});
    // One K20 of the sale comes back: 25 without its 5 of VAT.
    const qint64 iade = belge(75, QDate(2025, 3, 20), a, "0", {{u20, "1", "25", 20, 1, "0"}});

    // The sale's revenue is 114 + 102.60 + 95 = 311.60. Its cost is 2 x 50 + 3 x 20 + 4 x 10 =
    // 200, which leaves a profit of 111.60.
    const QList<QStringList> ortalama{
        {"Akdeniz Gıda", "Satış Faturası", "311.6000", "200.0000", "111.6000"}, // costs 100 + 60 + 40
        {"Akdeniz Gıda", "Satış İade Faturası", "-25.0000", "-10.0000", "-15.0000"},
        {"Başak Ticaret", "Hızlı Satış", "155.0000", "80.0000", "75.0000"}, // costs 50 + 20 + 10
    };
    // The revenue is the same as above and only the cost changes: 110 + 66 + 48 = 224 for the
    // sale, leaving 87.60.
    const QList<QStringList> kart{
        {"Akdeniz Gıda", "Satış Faturası", "311.6000", "224.0000", "87.6000"}, // 2 x 55 + 3 x 22 + 4 x 12
        {"Akdeniz Gıda", "Satış İade Faturası", "-25.0000", "-12.0000", "-13.0000"},
        {"Başak Ticaret", "Hızlı Satış", "155.0000", "89.0000", "66.0000"}, // 55 + 22 + 12
    };
    const QStringList kolonlar{QStringLiteral("OP_CARI_UNVANI"), QStringLiteral("OP_FATURA_TURU"),
                               QStringLiteral("TOPLAM"), QStringLiteral("MALIYET"), QStringLiteral("KAR_ZARAR")};
    // Each method gets a window of its own, with the kind set before it is built and the dates
    // after FormShow, as the window needs them.
    for (const auto& [baslik, beklenen] : {std::pair{"ORTALAMA ALIŞ", ortalama}, std::pair{"STOK ALIŞ FİYATI", kart}}) {
        SCOPED_TRACE(baslik);
        KZRapor_Turu = 1;
        TFrm_KZRapor w;
        w.FormShow();
        qv::platform::setOptionalDate(w.Sorgu_ftarih, mart1);
        qv::platform::setOptionalDate(w.Sorgu_etarih, mart31);
        w.cb_maliyet->setCurrentIndex(w.cb_maliyet->findText(QString::fromUtf8(baslik)));
        w.sorguyuAc();
        EXPECT_EQ(satirlar(w.Tbl_Rapor1, kolonlar), beklenen);
        w.FormClose();
    }
    // Line by line, the amount is what the stock ledger values the goods at.
    EXPECT_EQ(text(committed(QStringLiteral("select list(t, ' ') from (select k.OP_FTR_ID || ':' || k.OP_STOKID || ':' "
                                            "|| k.OP_TUTAR || ':' || k.OP_MALIYET_TUTAR || ':' || h.TUTAR t "
                                            "from FTRKZ('1', ?, ?) k join STOK_HAREKET h on h.FATURA_REF = k.OP_FTR_ID "
                                            "and h.STOK_ID = k.OP_STOKID order by k.OP_FTR_ID, k.OP_STOKID)"),
                             {mart1, mart31})),
              QStringList({QStringLiteral("%1:%2:114.0000:100.0000:114.0000").arg(satis).arg(u1),
                           QStringLiteral("%1:%2:102.6000:60.0000:102.6000").arg(satis).arg(u10),
                           QStringLiteral("%1:%2:95.0000:40.0000:95.0000").arg(satis).arg(u20),
                           QStringLiteral("%1:%2:50.0000:50.0000:50.0000").arg(hizli).arg(u1),
                           QStringLiteral("%1:%2:5.0000:20.0000:5.0000").arg(hizli).arg(u10),
                           QStringLiteral("%1:%2:100.0000:10.0000:100.0000").arg(hizli).arg(u20),
                           QStringLiteral("%1:%2:25.0000:10.0000:25.0000").arg(iade).arg(u20)})
                  .join(u' '));
}

// ---------------------------------------------------------------------------
// Management reports

class YonetimRaporu : public Yonetim {
protected:
    YonetimRaporu()
    {
        // Its one movement is dated April, so this account must be absent from the status at the
        // end of March and add 200 to that of today.
        const qint64 c = addAccount(QStringLiteral("C1"), QStringLiteral("Sonra Gelen"));
        cari(a, "2025-03-01", "1000", "0");
        cari(a, "2025-03-10", "0", "300");
        cari(b, "2025-03-12", "0", "450");
        cari(c, "2025-04-05", "200", "0");
        // By the end of March the first cash account holds 500 + 30 - 120 = 410. The 80 of the
        // second account comes in April and brings the total to 490.
        kasa(kasaA, "2025-02-10", 1, "500");
        kasa(kasaA, "2025-03-03", 1, "30");
        kasa(kasaA, "2025-03-03", 2, "120");
        kasa(kasaB, "2025-04-02", 1, "80");
        banka(bankaA, "2025-02-01", "1000", "0");
        banka(bankaA, "2025-03-20", "0", "250");
        // 3 of X at 10 and 4 of Y at 12 with VAT (10 without) by the end of
        // March; one more X in April.
        const qint64 x = stok("X", 20);
        const qint64 y = stok("Y", 20);
        exec(QStringLiteral("update STOK set ALIS_FIYAT = 10 where ID = ?"), {x});
        exec(QStringLiteral("update STOK set ALIS_FIYAT = 12, ALIS_KDV_DURUM = 2 where ID = ?"), {y});
        // In March 3 of X at 10 and 4 of Y at 10 without VAT are worth 70; the piece of X that
        // comes in April makes it 80.
        hareket(x, "2025-03-01", "5", "0");
        hareket(x, "2025-03-15", "0", "2");
        hareket(y, "2025-03-05", "4", "0");
        hareket(x, "2025-04-01", "1", "0");
        // Customers' cheque and note in the portfolio, one at the bank, one
        // collected, and an own cheque to pay.
        kart(1, 1, "300");
        kart(2, 1, "200");
        kart(1, 5, "100");
        kart(1, 10, "999");
        kart(3, 3, "400");
    }

    void cari(qint64 id, const char* tarih, const char* borc, const char* alacak)
    {
        exec(QStringLiteral("insert into CARI_HAREKET (CARI_ID, TARIH, TIPI, BORC, ALACAK) values (?, ?, 1, ?, ?)"),
             {id, tarihi(tarih), QString::fromLatin1(borc), QString::fromLatin1(alacak)});
    }
    void kasa(qint64 id, const char* tarih, int yon, const char* tutar)
    {
        // A direction of 1 is money in and gets type 92, any other gets 93. The document number
        // carries the date, which is how the detailed printout is recognised by "K-2025-03-03".
        exec(QStringLiteral("insert into KASA_HAREKET (KASA_ID, TARIH, TIPI, GIRIS_CIKIS, EVRAK_NO, TUTAR) "
                            "values (?, ?, ?, ?, ?, ?)"),
             {id, tarihi(tarih), yon == 1 ? 92 : 93, yon, QStringLiteral("K-%1").arg(QLatin1String(tarih)),
              QString::fromLatin1(tutar)});
    }
    void banka(qint64 id, const char* tarih, const char* borc, const char* alacak)
    {
        // For a bank account BORC raises the balance and ALACAK lowers it: 1000 less 250 gives the
        // 750 expected.
        exec(QStringLiteral("insert into BANKA_HAREKET (BANKA_ID, TARIH, TIPI, EVRAK_NO, BORC, ALACAK) "
                            "values (?, ?, 131, ?, ?, ?)"),
             {id, tarihi(tarih), QStringLiteral("B-%1").arg(QLatin1String(tarih)), QString::fromLatin1(borc),
              QString::fromLatin1(alacak)});
    }
    void hareket(qint64 stokId, const char* tarih, const char* giris, const char* cikis)
    {
        exec(QStringLiteral("insert into STOK_HAREKET (STOK_ID, TARIH, TIPI, GIRIS, CIKIS) values (?, ?, 1, ?, ?)"),
             {stokId, tarihi(tarih), QString::fromLatin1(giris), QString::fromLatin1(cikis)});
    }
    void kart(int tip, int durum, const char* tutar)
    {
        // The state is written twice, as the card's present one and as the one it was carried over
        // with, since these cards have no earlier history.
        exec(QStringLiteral("insert into CEKSENET (TIP, DURUM, DEVIR, DEVIRDURUM, TANZIMTARIHI, TUTAR) "
                            "values (?, ?, 1, ?, '2025-03-01', ?)"),
             {tip, durum, durum, QString::fromLatin1(tutar)});
    }
    static QDate tarihi(const char* t) { return QDate::fromString(QString::fromLatin1(t), Qt::ISODate); }

    // Joins the report's items into one text in the order of SIRA, so a single comparison covers
    // names, amounts and order.
    std::string genelDurum(const QDate& tarih)
    {
        return committed(QStringLiteral("select list(KALEM || '=' || TUTAR, '; ') from (select * from "
                                        "SP_GENEL_DURUM(?) order by SIRA)"),
                         {tarih})
            .toString()
            .toStdString();
    }
};

TEST_F(YonetimRaporu, TheGeneralStatusAddsUpTheBalancesOnItsDate)
{
    // Assets are 410 + 750 + 700 + 300 + 200 + 100 + 70 = 2530 and debts 450 + 400 = 850, which
    // leaves 1680. What A owes and what is owed to B stand apart and are not netted, and the
    // collected cheque of 999 is nowhere.
    EXPECT_EQ(genelDurum(mart31),
              std::string("Kasa=410.0000; Banka=750.0000; Cari Alacaklar=700.0000; Portföydeki Çekler=300.0000; "
                          "Portföydeki Senetler=200.0000; Bankadaki Çek/Senetler=100.0000; Stok Değeri=70.0000; "
                          "Toplam Varlıklar=2530.0000; Cari Borçlar=450.0000; Kendi Çek/Senetlerimiz=400.0000; "
                          "Toplam Borçlar=850.0000; Net Durum=1680.0000"));
    // Today the April movements count too, as the kept balances have them.
    const QString bugun = QString::fromStdString(genelDurum(QDate::currentDate()));
    // Only the first seven items, the assets, are compared. The April movements raise three of
    // them: cash by 80, receivables by 200 and stock by 10.
    EXPECT_EQ(bugun.section(QStringLiteral("; "), 0, 6).toStdString(),
              std::string("Kasa=490.0000; Banka=750.0000; Cari Alacaklar=900.0000; Portföydeki Çekler=300.0000; "
                          "Portföydeki Senetler=200.0000; Bankadaki Çek/Senetler=100.0000; Stok Değeri=80.0000"));
    // Without a date the procedure gives no rows at all, not a list of zeros.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SP_GENEL_DURUM(null)")).toInt(), 0);
}

// The carry-over is what came before the period: 500 + 30 - 120 = 410 for the first cash account.
// The summary lists an account without movements too, with zeros, while the detailed list has only
// movements, so that account is missing there.
TEST_F(YonetimRaporu, TheCashFlowCarriesOverAndListsTheMovementsOfThePeriod)
{
    EXPECT_EQ(committed(QStringLiteral("select list(TUR || ' ' || HESAP || ' ' || DEVIR || ' ' || GIRIS || ' ' || "
                                       "CIKIS || ' ' || BAKIYE, '; ') from SP_NAKIT_AKIS(?, ?)"),
                        {mart1, mart31})
                  .toString(),
              QStringLiteral("KASA MERKEZ KASA 500.0000 30.0000 120.0000 410.0000; "
                             "KASA ŞUBE KASA 0.0000 0.0000 0.0000 0.0000; "
                             "BANKA GARANTİ 111 1000.0000 0.0000 250.0000 750.0000"));
    EXPECT_EQ(committed(QStringLiteral("select list(HESAP || ' ' || TARIH || ' ' || GIRIS || ' ' || CIKIS, '; ') "
                                       "from SP_NAKIT_AKIS_DETAYLI(?, ?)"),
                        {mart1, mart31})
                  .toString(),
              QStringLiteral("MERKEZ KASA 2025-03-03 30.0000 0.0000; MERKEZ KASA 2025-03-03 0.0000 120.0000; "
                             "GARANTİ 111 2025-03-20 0.0000 250.0000"));
}

TEST_F(YonetimRaporu, TheWindowProposesItsDatesAndPrintsEachKind)
{
    const QDate bugun = QDate::currentDate();
    // The first of this month; a month on and a day back gives its last day whatever its length,
    // for example 28 February from 1 February 2025.
    const QDate ayBasi(bugun.year(), bugun.month(), 1);
    const struct {
        const char* komut;
        // An invalid end date marks the report that takes a single date. Its window must hide the
        // second field and name the first one differently.
        QDate ftarih, etarih;
        const char* basliga;
        const char* beklenen; // in the printout
    } durumlar[] = {
        {"Genel Durum Raporu", bugun, QDate(), "Rapor Tarihi :", "Net Durum"},
        {"Faaliyet Raporu", ayBasi, ayBasi.addMonths(1).addDays(-1), "Başlangıç Tarih :", "Brüt Fark"},
        {"Nakit Akış Raporu", ayBasi, ayBasi.addMonths(1).addDays(-1), "Başlangıç Tarih :", "MERKEZ KASA"},
        {"Nakit Akış (Detaylı) Raporu", ayBasi, ayBasi.addMonths(1).addDays(-1), "Başlangıç Tarih :", "K-2025-03-03"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.komut);
        QString pdf;
        const auto rows = raporla<TFrm_Yonetim_Rapor>(
            "Yonetim", d.komut, "Frm_Yonetim_Rapor",
            [&](TFrm_Yonetim_Rapor& w) {
                EXPECT_EQ(w.windowTitle(), QStringLiteral("Raporlama"));
                EXPECT_EQ(w.lb_ftarih->text(), QString::fromUtf8(d.basliga));
                EXPECT_EQ(qv::platform::optionalDate(w.Sorgu_ftarih).toDate(), d.ftarih);
                // isVisibleTo tells whether the field would show in its window, whether or not the
                // window itself is on screen.
                EXPECT_EQ(w.Sorgu_etarih->isVisibleTo(&w), d.etarih.isValid());
                if (d.etarih.isValid()) {
                    EXPECT_EQ(qv::platform::optionalDate(w.Sorgu_etarih).toDate(), d.etarih);
                }
                // The status is asked for the end of March and the others for the whole month, so
                // that the fixture's movements are in the printout whatever today's date is.
                qv::platform::setOptionalDate(w.Sorgu_ftarih, d.etarih.isValid() ? mart1 : mart31);
                qv::platform::setOptionalDate(w.Sorgu_etarih, mart31);
            },
            {}, &pdf);
        ASSERT_TRUE(rows);
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(d.beklenen))) << pdf.toStdString();
        // The kind must be reset after each run, so that nothing of it carries over to the next
        // command.
        EXPECT_EQ(Yonetim_Rapor_Turu, 0);
    }
    // With no cash or bank account the cash flow is empty: previewed all
    // the same.
    exec(QStringLiteral("delete from KASA_HAREKET"));
    // The movements go before the accounts they refer to.
    exec(QStringLiteral("delete from BANKA_HAREKET"));
    exec(QStringLiteral("delete from KASA"));
    exec(QStringLiteral("delete from BANKA"));
    const auto bos = raporla<TFrm_Yonetim_Rapor>(
        "Yonetim", "Nakit Akış Raporu", "Frm_Yonetim_Rapor", [](TFrm_Yonetim_Rapor&) {}, {QStringLiteral("HESAP")});
    // Having a value means that the preview opened, and the empty list that it had no account to
    // show.
    ASSERT_TRUE(bos);
    EXPECT_TRUE(bos->isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // A missing date: the window closes without a report or a word.
    const auto yok = raporla<TFrm_Yonetim_Rapor>(
        "Yonetim", "Faaliyet Raporu", "Frm_Yonetim_Rapor",
        [](TFrm_Yonetim_Rapor& w) { qv::platform::setOptionalDate(w.Sorgu_ftarih, QDate()); }, {}, nullptr, false);
    EXPECT_FALSE(yok);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(Yonetim, TheReportsNeedTheManagementRight)
{
    // This user may add invoices but lacks the management right, so what is refused is the report
    // itself and not the login.
    addUser(QStringLiteral("sinirli"), QStringLiteral("x"), {QStringLiteral("FATURA"), QStringLiteral("EKLE")});
    loginAs(QStringLiteral("DEMO"), QStringLiteral("sinirli"));
    for (const auto& [alan, komut] : {std::pair{"Yonetim", "Genel Durum Raporu"},
                                      std::pair{"KarZarar", "Kar/Zarar (Fatura-Fiş)"}}) {
        SCOPED_TRACE(komut);
        dialogs.clear();
        // No handler is queued, because the refusal has to come before any window opens; the check
        // after the loop confirms that none ran.
        qv::shell::commands().action(QString::fromLatin1(alan), QString::fromUtf8(komut))->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    }
    EXPECT_TRUE(modal.runs().isEmpty());
    dialogs.clear();
}

// ---------------------------------------------------------------------------
// Monthly VAT summary

TEST_F(Yonetim, TheVatSummaryGivesEachMonthOfTheYearItsInvoicesVat)
{
    // Clears the messages first, so that each run is judged by its own.
    auto kdvIcmal = [this] {
        dialogs.clear();
        qv::shell::commands().action(QStringLiteral("FaturaRapor"), QStringLiteral("Kdv İcmal"))->trigger();
    };
    // With no invoice in the year the command gives a warning and opens no preview.
    kdvIcmal();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Kayıt bulunamadı."));
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_TRUE(modal.runs().isEmpty()) << "no preview";

    // The command asks for no period and reports on the current year, so the documents are dated
    // relative to today and not fixed in 2025 as elsewhere.
    const int yil = QDate::currentDate().year();
    const qint64 onluk = stok("U10", 10);
    fatura(70, QDate(yil, 1, 10), b, "1", "1000");
    fatura(74, QDate(yil, 1, 20), a, "2", "750");
    fatura(74, QDate(yil, 3, 3), a, "1", "400", onluk, 10);
    fatura(75, QDate(yil, 3, 9), a, "1", "100", onluk, 10);
    iptal(fatura(74, QDate(yil, 3, 15), a, "1", "999"));
    // Dated on the last day of the previous year, a day outside the report; its 5,000 would show
    // in the sales if the year were not bounded.
    fatura(74, QDate(yil - 1, 12, 31), a, "1", "5000");
    // Each month as its invoices' own VAT totals give it.
    EXPECT_EQ(committed(QStringLiteral("select sum(iif(TIPI = 75, -KDV_TOPLAM, KDV_TOPLAM)) from FATURA "
                                       "where TIPI in (74, 75) and TARIH between ? and ? and coalesce(IPTAL_DURUMU, 0) = 0"),
                        {QDate(yil, 3, 1), QDate(yil, 3, 31)})
                  .value<qv::data::Numeric>()
                  .toString(),
              QStringLiteral("30.0000"));
    // January has 1500 of sales with 300 VAT against 200 on purchases, a difference of 100. March
    // has 400 less the returned 100, with 40 - 10 = 30 of VAT. The cancelled 999 is left out, and
    // February, having no invoices, gets no row.
    EXPECT_EQ(committed(QStringLiteral("select list(AY || ':' || ALIS_MATRAH || '/' || ALIS_KDV || '/' || SATIS_MATRAH || "
                                       "'/' || SATIS_KDV || '/' || KDV_FARKI, ' ') from AYLIKKDV(?)"),
                        {QDate(yil, 1, 1)})
                  .toString(),
              QStringLiteral("1:1000.0000/200.0000/1500.0000/300.0000/100.0000 "
                             "3:0.0000/0.0000/300.0000/30.0000/30.0000"));

    // Prepared before the command runs, since it gives the path of the PDF in which the printed
    // figures are then looked for.
    const QString pdf = shipTemplate("Rp74.fr3");
    kdvIcmal();
    expectPrinted(pdf, {"KDV İCMAL", "200,00", "300,00", "30,00"});
    // The dataset is shared through the data module, so the command has to close it again once the
    // report is printed.
    EXPECT_FALSE(Frm_DataModule->Tbl_Rapor->isActive());
}

} // namespace

/*
 * Checks the sales summaries and printed sales reports against documents whose totals can be
 * worked out by hand. Sales come either through the till, with sat, or straight into the tables,
 * with belge; then a menu command opens the report's window while a queued handler fills it in.
 * Summary windows are read from their datasets and grid footers, printed reports from the text of
 * the PDF exported by the preview. The last test asks the database procedure FTRKZ directly for
 * line costs. Handlers have to be queued before the command, since the command runs its window to
 * the end.
 */
#include "tests/till/tillfixture.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "report/preview.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/passwords.h"
#include "tests/report/pdftext.h"
#include "till/hizli_satis.h"
#include "shell/maliyet.h"
#include "till/odeme.h"
#include "till/satis_rapor.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace qv::test {
namespace {

const QString kAli = QStringLiteral("Ali O'Neil");
const QString kVeli = QStringLiteral("Veli Kaya");

class SatisRaporu : public TillFixture {
protected:
    SatisRaporu()
    {
        const QStringList yetkiler = {QStringLiteral("YONETICI"), QStringLiteral("YONETIM"), QStringLiteral("FATURA"),
                                      QStringLiteral("EKLE"), QStringLiteral("INCELE")};
        addUser(QStringLiteral("ali"), shell::hashPassword(QStringLiteral("x")), yetkiler, kAli);
        addUser(QStringLiteral("veli"), shell::hashPassword(QStringLiteral("x")), yetkiler, kVeli);
        loginAs(QStringLiteral("01"), QStringLiteral("ali"));
        Frm_DataModule->Tbl_Tanimlar->close();
        Frm_DataModule->Tbl_Tanimlar->open();
        Frm_DataModule->Para_Ondalik();
        Frm_DataModule->Miktar_Ondalik();
        registerTillReports();
        // The reports find their templates in the program folder, so the project's own files are
        // copied there. Six files serve the seven report kinds.
        for (const char* ad : {"RpHS1", "RpHS2", "RpHS3", "RpHS4", "RpHS5", "RpHS6"})
            QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/%1.fr3").arg(QLatin1String(ad))),
                        QDir(programFolder()).filePath(QStringLiteral("Rapor/%1.fr3").arg(QLatin1String(ad))));
        // Quick-sale prices include VAT (20 %); the purchase prices below
        // exclude it for KAHVE and SU, include it for ÇAY.
        kahve = urun(QStringLiteral("111"), QStringLiteral("KAHVE"), QStringLiteral("50"));
        cay = urun(QStringLiteral("222"), QStringLiteral("ÇAY"), QStringLiteral("30"));
        su = urun(QStringLiteral("333"), QStringLiteral("SU"), QStringLiteral("10"));
        alisFiyati(kahve, "30", 1);
        alisFiyati(cay, "24", 2);
        alisFiyati(su, "5", 1);
    }
    // Each window's global pointer must be back to null, so a test that leaves one of these
    // windows alive fails here, after its own checks.
    ~SatisRaporu() override
    {
        EXPECT_EQ(Frm_GunSonu, nullptr);
        EXPECT_EQ(Frm_SatisRapor, nullptr);
        EXPECT_EQ(Frm_HSatis_Rapor1, nullptr);
        EXPECT_EQ(Frm_GunSonu_HizliSatis, nullptr);
    }

    // In durum, 1 marks a purchase price without VAT and 2 one that includes it: 24 with code 2 at
    // 20 % is 20 net.
    void alisFiyati(qint64 stok, const char* fiyat, int durum)
    {
        exec(QStringLiteral("update STOK set ALIS_FIYAT = ?, ALIS_KDV_DURUM = ?, SATIS_KDV_DURUM = 1 where ID = ?"),
             {QString::fromLatin1(fiyat), durum, stok});
    }

    // The logged-in user from now on.
    static void kullaniciOl(const char* ad)
    {
        // The current row of this table is the logged-in user. Reopening it lets a user added
        // since it was last opened be found; the ASSERT ends just this function, not the calling
        // test.
        Frm_DataModule_Firma->Tbl_Kullanicilar->close();
        Frm_DataModule_Firma->Tbl_Kullanicilar->open();
        ASSERT_TRUE(Frm_DataModule_Firma->Tbl_Kullanicilar->locate(QStringLiteral("KULLANICI_ADI"), QString::fromLatin1(ad)));
    }

    // A sale through the till: the codes scanned, the payment button pressed
    // and its window driven to "Tamam".
    void sat(const QStringList& kodlar, QPushButton* TFrm_Hizli_Satis::*dugme, const char* odemePenceresi,
             const std::function<void(QDialog&)>& odeme = {}, bool iade = false)
    {
        // The return button comes before the scans so that the codes are entered as returned
        // goods, and the payment handler is queued before the payment button because that window
        // blocks the click. The odeme callback fills in amounts before the window is confirmed;
        // without it the window's own amounts stand.
        tillAc([&](TFrm_Hizli_Satis& w) {
            if (iade)
                w.bt_iade->click();
            for (const QString& k : kodlar)
                okut(w, k);
            onModal(QString::fromLatin1(odemePenceresi), [&](QDialog& d) {
                if (odeme)
                    odeme(d);
                d.findChild<QPushButton*>(QStringLiteral("cxButton1"))->click();
            });
            (w.*dugme)->click();
        });
    }

    // 80/10/70: cash 50 and card 30 sold, cash 10 given back, by Ali.
    void gununSatislari()
    {
        // KAHVE 50 in cash, ÇAY 30 by card, then SU 10 as a cash return. The day end test picks
        // these records by amount, so the three must stay different.
        sat({QStringLiteral("111")}, &TFrm_Hizli_Satis::bt_nakit, "Frm_Nakit_Satis");
        sat({QStringLiteral("222")}, &TFrm_Hizli_Satis::bt_kkarti, "Frm_KKarti_Satis");
        sat({QStringLiteral("333")}, &TFrm_Hizli_Satis::bt_nakit, "Frm_Nakit_Satis", {}, true);
    }

    // A committed document of one line; the database computes the rest.
    qint64 belge(const char* tablo, int tipi, const QDate& tarih, qint64 stok, const char* miktar, const char* fiyat,
                 const QString& no = {})
    {
        const QString t = QString::fromLatin1(tablo);
        // The number is drawn from the table's generator first, as both the line and a default
        // document number need it: id 12 without a number given becomes E12. Table names cannot be
        // bound as parameters, so they are put into the text with arg; the values are bound.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_%1_ID, 1) from rdb$database").arg(t)).toLongLong();
        exec(QStringLiteral("insert into %1 (ID, TIPI, CARI_ID, TARIH, EVRAK_NO) values (?, ?, ?, ?, ?)").arg(t),
             {id, tipi, cari, tarih, no.isEmpty() ? QStringLiteral("E%1").arg(id) : no});
        exec(QStringLiteral("insert into %1_SATIR (%1_ID, STOK_ID, MIKTAR, FIYAT) values (?, ?, ?, ?)").arg(t),
             {id, stok, QString::fromLatin1(miktar), QString::fromLatin1(fiyat)});
        return id;
    }

    // Runs a report command, `doldur` fills the window; the text of the PDF
    // its preview exported, empty when no preview came.
    QString pdfRapor(const char* alan, const char* komut, const char* pencere,
                     const std::function<void(QDialog&)>& doldur, bool onizleme = true)
    {
        const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
        // Every call uses the same path, so the old file goes first; otherwise a failed export
        // could pass on the previous report's text.
        QFile::remove(pdf);
        bool gosterildi = false;
        onModal(QString::fromLatin1(pencere), [&](QDialog& d) {
            doldur(d);
            // The preview handler is queued from inside the report window's handler, right before
            // the button that opens the preview. With onizleme false none is queued, as no preview
            // is expected.
            if (onizleme)
                onModal(QStringLiteral("frxPreview"), [&](QDialog& p) {
                    gosterildi = true;
                    EXPECT_TRUE(static_cast<report::PreviewDialog&>(p).exportTo(report::ExportFormat::Pdf, pdf));
                    p.reject();
                });
            d.findChild<QPushButton*>(QStringLiteral("bt_raporla"))->click();
            EXPECT_FALSE(d.isVisible());
        });
        shell::commands().action(QString::fromLatin1(alan), QString::fromUtf8(komut))->trigger();
        return gosterildi ? squeezed(pdfPages(pdf).join(u' ')) : QString();
    }

    // A summary grid's rows as "field/field/..." texts, NULL as 0, joined by " | ".
    static QString satirlar(data::DataSet* ds, const QStringList& alanlar)
    {
        QStringList out;
        // The walk leaves the dataset at its end. An amount is brought to two decimals, so a
        // stored zero reads 0.00 while a NULL reads 0, and the expected texts below tell the two
        // apart.
        for (ds->first(); !ds->eof(); ds->next()) {
            QStringList s;
            for (const QString& a : alanlar) {
                const QVariant v = ds->value(a);
                s << (v.isNull() ? QStringLiteral("0") : v.userType() == qMetaTypeId<data::Numeric>()
                                                            ? v.value<data::Numeric>().rescaled(2).toString()
                                                            : v.toString());
            }
            out << s.join(u'/');
        }
        return out.join(QStringLiteral(" | "));
    }

    QTemporaryDir dir;
    qint64 kahve = 0;
    qint64 cay = 0;
    qint64 su = 0;
    // A member initializer runs after the TillFixture base is built and before this class's
    // constructor body, so the account exists for each belge call.
    qint64 cari = addAccount(QStringLiteral("Çağlar Kırtasiye Ltd."));
};

TEST_F(SatisRaporu, DayEndTakingsByUserAndKindAndByDay)
{
    gununSatislari();
    // Yesterday's takings are outside the day's criteria.
    exec(QStringLiteral("update KAPALI_FATURA set TARIH = current_date - 1 where TUTAR = 30"));
    // Opens the day end window from its menu command, queries, and hands it to bak while it is
    // still open, since both datasets are reached through the window.
    auto gunSonu = [&](bool tumGunler, const std::function<void(TFrm_GunSonu_HizliSatis&)>& bak) {
        onModal(QStringLiteral("Frm_GunSonu_HizliSatis"), [&](QDialog& d) {
            auto& w = static_cast<TFrm_GunSonu_HizliSatis&>(d);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Gün Sonu Özet Rapor"));
            EXPECT_EQ(w.ILK_TRH->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
            // The end is moved a minute ahead so that sales made during this test fall inside the
            // period.
            w.SON_TRH->setDateTime(QDateTime::currentDateTime().addSecs(60));
            // The earliest date the box allows stands for no lower bound, which brings in the
            // records moved to past days.
            if (tumGunler)
                w.ILK_TRH->setDateTime(w.ILK_TRH->minimumDateTime());
            w.bt_sorgula->click();
            bak(w);
            w.bt_kapat->click();
        });
        shell::commands().action(QStringLiteral("HizliSatis"), QStringLiteral("Gün Sonu Özet Rapor"))->trigger();
    };
    const QStringList kullaniciAlanlari = {QStringLiteral("KULLANICI"), QStringLiteral("TIPI"),
                                           QStringLiteral("GIRIS_TUTAR"), QStringLiteral("CIKIS_TUTAR"),
                                           QStringLiteral("BAKIYE")};
    const QStringList genelAlanlar = {QStringLiteral("GIRIS_TUTAR"), QStringLiteral("CIKIS_TUTAR"), QStringLiteral("BAKIYE")};
    gunSonu(false, [&](TFrm_GunSonu_HizliSatis& w) {
        EXPECT_EQ(satirlar(w.Tbl_Liste_Kullanici, kullaniciAlanlari), kAli + QStringLiteral("/1/50.00/10.00/40.00"));
        EXPECT_EQ(satirlar(w.Tbl_Liste_Genel, genelAlanlar), QStringLiteral("50.00/10.00/40.00"));
    });
    exec(QStringLiteral("update KAPALI_FATURA set TARIH = current_date"));
    gunSonu(false, [&](TFrm_GunSonu_HizliSatis& w) {
        // With the card sale back on today, the same user gets a second row for kind 2; it has no
        // outgoing amount, hence the bare 0.
        EXPECT_EQ(satirlar(w.Tbl_Liste_Kullanici, kullaniciAlanlari),
                  kAli + QStringLiteral("/1/50.00/10.00/40.00 | ") + kAli + QStringLiteral("/2/30.00/0/30.00"));
        EXPECT_EQ(satirlar(w.Tbl_Liste_Genel, genelAlanlar), QStringLiteral("80.00/10.00/70.00"));
        // The kind by its name, the footers summed.
        const QModelIndex kktipi = w.cxGrid1->model()->index(1, 2);
        EXPECT_EQ(kktipi.data().toString(), QStringLiteral("KKARTI"));
        EXPECT_EQ(w.cxGrid1->toplamEtiketi("BAKIYE")->text().trimmed(), QStringLiteral("70,00"));
        EXPECT_EQ(w.cxGrid2->toplamEtiketi("GIRIS_TUTAR")->text().trimmed(), QStringLiteral("80,00"));
        EXPECT_EQ(w.cxGrid2->toplamEtiketi("CIKIS_TUTAR")->text().trimmed(), QStringLiteral("10,00"));
    });

    // A split payment: its two card parts add up in the one card row.
    sat({QStringLiteral("111"), QStringLiteral("111")}, &TFrm_Hizli_Satis::bt_parcali, "Frm_Parcali_Odeme",
        [&](QDialog& d) {
            auto& p = static_cast<TFrm_Parcali_Odeme&>(d);
            p.Ed_Pos1_Tutar->setText(QStringLiteral("45"));
            p.Lkp_Pos2->setCurrentIndex(p.Lkp_Pos2->findData(pos2));
            p.Ed_Pos2_Tutar->setText(QStringLiteral("35"));
            p.Ed_Kasa_Tutar->setText(QStringLiteral("20"));
        });
    // Of the amounts above only the return is 10, so just that record moves two days back and
    // gives the list a second day.
    exec(QStringLiteral("update KAPALI_FATURA set TARIH = current_date - 2 where TUTAR = 10"));
    // The two coffees cost 100, paid as 45 and 35 by card and 20 in cash. Today's cash is 50 + 20
    // = 70 and card 30 + 45 + 35 = 110, together 180; the earlier day holds just the return, 10
    // out.
    gunSonu(true, [&](TFrm_GunSonu_HizliSatis& w) {
        EXPECT_EQ(satirlar(w.Tbl_Liste_Kullanici, {QStringLiteral("TIPI"), QStringLiteral("GIRIS_TUTAR"),
                                                   QStringLiteral("CIKIS_TUTAR")}),
                  QStringLiteral("1/0/10.00 | 1/70.00/0 | 2/110.00/0"));
        EXPECT_EQ(satirlar(w.Tbl_Liste_Genel, genelAlanlar),
                  QStringLiteral("0/10.00/-10.00 | 180.00/0/180.00"));
    });
    expectQuiet();
}

// Today's goods out are the 3 at 20, so 60. Goods in also come to 60: the invoice return 20, the
// waybill return 20 and the purchase waybill's 2 at 10. The receipt of three days ago adds 2 at
// 15, so 30 out.
TEST_F(SatisRaporu, SalesSummaryCountsSalesAndReturnsOfEveryFamilyByDay)
{
    const QDate bugun = QDate::currentDate();
    const qint64 kalem = addProduct(QStringLiteral("KLM"), QStringLiteral("Kalem"), 20, QStringLiteral("20"), QStringLiteral("10"));
    alisFiyati(kalem, "10", 1);
    belge("FATURA", 74, bugun, kalem, "3", "20");
    belge("FATURA", 75, bugun, kalem, "1", "20");
    belge("IRSALIYE", 55, bugun, kalem, "1", "20"); // a sale-return waybill is a return
    belge("IRSALIYE", 50, bugun, kalem, "2", "10"); // so the purchase waybill is taken
    belge("FATURA", 70, bugun, kalem, "5", "10");   // a purchase invoice is not
    belge("FATURA", 74, bugun, kalem, "1", "0");    // nor a line without a price
    belge("FIS", 162, bugun.addDays(-3), kalem, "2", "15");
    // Opens the summary and gives back its rows and both footers as one text. Today's rows are
    // read without pressing the query button, so the window has to load them as it opens.
    auto ozet = [&](bool tumGunler) {
        QString out;
        onModal(QStringLiteral("Frm_GunSonu"), [&](QDialog& d) {
            auto& w = static_cast<TFrm_GunSonu&>(d);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Satış Özet Rapor"));
            if (tumGunler) {
                // Setting just the end date to its minimum drops the period, so the receipt of
                // three days ago appears too.
                w.SON_TRH->setDate(w.SON_TRH->minimumDate());
                w.bt_sorgula->click();
            }
            out = satirlar(w.Tbl_Liste_Genel, {QStringLiteral("TARIH"), QStringLiteral("CIKIS_TUTAR"),
                                               QStringLiteral("GIRIS_TUTAR")});
            out += QStringLiteral(" = ") + w.cxGrid1->toplamEtiketi("CIKIS_TUTAR")->text().trimmed() + u'/'
                + w.cxGrid1->toplamEtiketi("GIRIS_TUTAR")->text().trimmed();
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        shell::commands().action(QStringLiteral("KarZarar"), QStringLiteral("Satış Özet Raporu"))->trigger();
        return out;
    };
    const QString gun = bugun.toString(Qt::ISODate);
    EXPECT_EQ(ozet(false), gun + QStringLiteral("/60.00/60.00 = 60,00/60,00"));
    EXPECT_EQ(ozet(true), bugun.addDays(-3).toString(Qt::ISODate) + QStringLiteral("/30.00/0.00 | ") + gun
                              + QStringLiteral("/60.00/60.00 = 90,00/60,00"));
    expectQuiet();
}

// Sales are 3 at 20, so 60, and the return 20. The cost is 3 at 10 = 30 less 10 for the returned
// piece, so 20, and the profit 60 - 20 - 20 = 20. Satış Dökümü carries VAT instead: 72 and 24.
TEST_F(SatisRaporu, SalesReportsPrintEachKindWithItsTotals)
{
    const QDate bugun = QDate::currentDate();
    // Purchase price 12 with VAT: 10 net.
    const qint64 kalem = addProduct(QStringLiteral("KLM"), QStringLiteral("Kalem"), 20, QStringLiteral("20"), QStringLiteral("12"));
    alisFiyati(kalem, "12", 2);
    belge("FATURA", 74, bugun, kalem, "3", "20", QStringLiteral("SAT-1"));
    belge("FATURA", 75, bugun, kalem, "1", "20", QStringLiteral("IADE-1"));
    belge("FATURA", 74, bugun.addDays(-5), kalem, "9", "20", QStringLiteral("ESKI-1"));
    // Each text in bulunan has to occur somewhere in the PDF. The number after "Toplam:" counts
    // rows: 1 where the day or the account makes one row, 2 where each document has its own.
    const struct {
        const char* komut;
        int tur;
        QStringList bulunan;
    } cases[] = {
        {"Günlük Satış Raporu", 1, {QStringLiteral("GÜNLÜK SATIŞ RAPORU"), QStringLiteral("Toplam: 1 60,00 20,00 20,00")}},
        {"Günlük Satış Detaylı Rapor", 2, {QStringLiteral("SAT-1"), QStringLiteral("IADE-1"), QStringLiteral("Toplam: 2 60,00 20,00")}},
        {"Satış Dökümü", 3, {QStringLiteral("SAT-1"), QStringLiteral("Toplam: 2 72,00 24,00")}},
        {"Kazanç Analizi", 4, {QStringLiteral("60,00 20,00 20,00 20,00"), QStringLiteral("Toplam: 1 60,00 20,00 20,00")}},
        {"Kazanç Analizi (Cari Hesap)", 5, {QStringLiteral("Çağlar Kırtasiye Ltd."), QStringLiteral("Toplam: 1 60,00 20,00 20,00")}},
        {"Kazanç Analizi (Cari Hesap Detaylı)", 6, {QStringLiteral("30,00"), QStringLiteral("-10,00"), QStringLiteral("Toplam: 2 60,00 20,00 20,00")}},
        {"Genel Rapor", 7, {QStringLiteral("Kalem"), QStringLiteral("Toplam: 2 80,00")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.komut);
        const QString t = pdfRapor("KarZarar", c.komut, "Frm_SatisRapor", [&](QDialog& d) {
            auto& w = static_cast<TFrm_SatisRapor&>(d);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Raporlar"));
            EXPECT_EQ(w.tur(), c.tur);
            EXPECT_EQ(w.ed_ftarih->date(), bugun);
        });
        for (const QString& b : c.bulunan)
            EXPECT_TRUE(t.contains(b)) << b.toStdString() << "\n" << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("ESKI-1")));
        EXPECT_EQ(Satis_Rapor_Turu, 0);
    }
    // An empty start date: nothing is shown and the window closes.
    const QString t = pdfRapor("KarZarar", "Günlük Satış Raporu", "Frm_SatisRapor", [](QDialog& d) {
        auto& w = static_cast<TFrm_SatisRapor&>(d);
        w.ed_ftarih->setDate(w.ed_ftarih->minimumDate());
    }, false);
    EXPECT_TRUE(t.isEmpty());
    expectQuiet();
}

// Veli sells one KAHVE before Ali makes the day's three records, so both together give 50 + 80 =
// 130 sold. At cost with VAT that is 36 + 36 + 24 = 96, and 36 + 24 = 60 for Ali alone.
TEST_F(SatisRaporu, QuickSaleReportsForEveryUserOrOne)
{
    kullaniciOl("veli");
    sat({QStringLiteral("111")}, &TFrm_Hizli_Satis::bt_nakit, "Frm_Nakit_Satis");
    kullaniciOl("ali");
    gununSatislari();
    // The day's figures with VAT and gross costs of the sales: KAHVE 30 + 20 % = 36, ÇAY 24 as it
    // carries VAT; returns cost nothing. The profit analyses (4 to 6) without VAT on both sides:
    // KAHVE sells for 41,67 and costs 30, ÇAY 25 and 20, SU 8,33 comes back.
    const struct {
        // An empty kullanici reports on both users, and maliyetKodu is the cost method to choose.
        // For Ali with method 3, sales net of VAT are 41,67 + 25 = 66,67, the return 8,33 and the
        // cost 30 + 20 = 50, which leaves 8,34. For both users the sales are 41,67 twice plus 25 =
        // 108,34, against a cost of 30 + 30 + 20 = 80. Method 18 costs goods at the quick-sale
        // price, so for Ali the cost equals the sales, 66,67.
        const char* komut;
        int tur;
        QString kullanici;
        int maliyetKodu; // 0: the list is hidden
        QStringList bulunan;
    } cases[] = {
        {"Günlük Satış Raporu", 1, {}, 0, {QStringLiteral("Toplam: 1 130,00 10,00 96,00")}},
        {"Günlük Satış Raporu", 1, kAli, 0, {QStringLiteral("Toplam: 1 80,00 10,00 60,00")}},
        {"Günlük Satış Detaylı Rapor", 2, kAli, 0, {QStringLiteral("ÇAY"), QStringLiteral("Toplam: 3 80,00 10,00")}},
        {"Satış Dökümü", 3, kAli, 0, {kAli, QStringLiteral("Toplam: 3 80,00 10,00")}},
        {"Satış Dökümü", 3, kVeli, 0, {QStringLiteral("Toplam: 1 50,00")}},
        {"Kar/Zarar Analizi", 4, kAli, 3, {QStringLiteral("66,67 8,33 50,00 8,34"), QStringLiteral("Toplam: 1 66,67 8,33 50,00")}},
        {"Kar/Zarar Analizi (Cari Hesap)", 5, {}, 3, {QStringLiteral("PERAKENDE MÜŞTERİ"), QStringLiteral("Toplam: 1 108,34 8,33 80,00")}},
        {"Kar/Zarar Analizi (Cari Hesap Detaylı)", 6, kAli, 18, {QStringLiteral("Toplam: 3 66,67 8,33 66,67")}},
        {"Genel Rapor", 7, kAli, 0, {QStringLiteral("KAHVE"), QStringLiteral("ÇAY"), QStringLiteral("Toplam: 3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tur);
        const QString t = pdfRapor("HizliSatis", c.komut, "Frm_HSatis_Rapor1", [&](QDialog& d) {
            auto& w = static_cast<TFrm_HSatis_Rapor1&>(d);
            EXPECT_EQ(w.tur(), c.tur);
            EXPECT_EQ(w.ftarih->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
            EXPECT_EQ(w.cb_maliyet->isVisibleTo(&w), c.maliyetKodu != 0);
            EXPECT_EQ(w.cb_maliyet->currentData().toInt(), 1);
            EXPECT_TRUE(w.cb_kullanici->currentText().isEmpty());
            w.etarih->setDateTime(QDateTime::currentDateTime().addSecs(60));
            if (!c.kullanici.isEmpty())
                choose(w.cb_kullanici, c.kullanici);
            if (c.maliyetKodu)
                w.cb_maliyet->setCurrentIndex(w.cb_maliyet->findData(c.maliyetKodu));
        });
        for (const QString& b : c.bulunan)
            EXPECT_TRUE(t.contains(b)) << b.toStdString() << "\n" << t.toStdString();
        EXPECT_EQ(HSatis_Rapor_Turu, 0);
    }
    // Without dates every day counts; Delete empties the user. A sale header
    // left without lines (yesterday's) is no day of sales.
    exec(QStringLiteral("insert into FATURA (ID, TIPI, GIRIS_CIKIS, EVRAK_NO, TARIH, SAAT, STOK_ISLE, CARI_ISLE, "
                        "KULLANICI) values (gen_id(GEN_FATURA_ID, 1), 80, 2, 'BOS', ?, time '10:00:00', 'True', "
                        "'False', ?)"),
         {QDate::currentDate().addDays(-1), kAli});
    // Yesterday's header has no lines; if it counted as a day the total would begin with 2 instead
    // of 1. Veli is chosen and then removed, so the sums must be those of both users.
    const QString t = pdfRapor("HizliSatis", "Günlük Satış Raporu", "Frm_HSatis_Rapor1", [&](QDialog& d) {
        auto& w = static_cast<TFrm_HSatis_Rapor1&>(d);
        w.bt_ftarih_temizle->click();
        choose(w.cb_kullanici, kVeli);
        QTest::keyClick(w.cb_kullanici, Qt::Key_Delete);
        EXPECT_TRUE(w.cb_kullanici->currentText().isEmpty());
    });
    EXPECT_TRUE(t.contains(QStringLiteral("Toplam: 1 130,00 10,00 96,00"))) << t.toStdString();

    // "Çıktı Tasarla" runs the query and opens the kind's template (5 and 6
    // share one); the window stays.
    onModal(QStringLiteral("Frm_HSatis_Rapor1"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_HSatis_Rapor1&>(d);
        onModal(QStringLiteral("frxDesigner"), [](QDialog& e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Çıktı Tasarla - RpHS5.fr3"));
            EXPECT_EQ(Frm_DataModule->Tbl_Rapor11->recordCount(), 4); // every user's lines
            e.reject();
        });
        w.bt_tasarla->click();
        EXPECT_EQ(HSatis_Rapor_Islem, 2);
        // Unlike printing, designing leaves the window open, so the handler closes it itself;
        // otherwise the command triggered below would not return.
        EXPECT_TRUE(w.isVisible());
        w.bt_iptal->click();
    });
    shell::commands().action(QStringLiteral("HizliSatis"), QStringLiteral("Kar/Zarar Analizi (Cari Hesap Detaylı)"))->trigger();
    expectQuiet();
}

// The cashier shares YONETIM and FATURA with the other users but has no YONETICI. The refusal has
// to come before a report window opens, which the empty list of modal runs confirms.
TEST_F(SatisRaporu, QuickSaleReportsAreForManagersOnly)
{
    addUser(QStringLiteral("kasiyer"), shell::hashPassword(QStringLiteral("x")),
            {QStringLiteral("YONETIM"), QStringLiteral("FATURA")}, QStringLiteral("Kasiyer"));
    kullaniciOl("kasiyer");
    for (const char* komut : {"Gün Sonu Özet Rapor", "Günlük Satış Raporu", "Günlük Satış Detaylı Rapor", "Satış Dökümü",
                              "Kar/Zarar Analizi", "Kar/Zarar Analizi (Cari Hesap)",
                              "Kar/Zarar Analizi (Cari Hesap Detaylı)", "Genel Rapor"}) {
        SCOPED_TRACE(komut);
        // Cleared on each pass so that the count of 1 belongs to this command alone; the ASSERT
        // also guards the two at(0) reads below.
        dialogs.clear();
        shell::commands().action(QStringLiteral("HizliSatis"), QString::fromUtf8(komut))->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().at(0).text, QStringLiteral("Giriş Yetkiniz Yok !"));
        EXPECT_EQ(dialogs.messages().at(0).caption, QStringLiteral("Uyarı"));
    }
    EXPECT_TRUE(modal.runs().isEmpty());
    dialogs.clear();
}

// The cost of each line by each method, without VAT, from a product bought
// twice and sold on an invoice (VAT 20 % on the line) and on a receipt (no
// VAT).
TEST_F(SatisRaporu, FtrkzCostsEachLineByTheChosenMethod)
{
    const QDate bugun = QDate::currentDate();
    const qint64 urun = addProduct(QStringLiteral("PRD"), QStringLiteral("Ürün"), 20, QStringLiteral("40"), QStringLiteral("11"));
    exec(QStringLiteral("update STOK set ALIS_KDV_DURUM = 1, SATIS_KDV_DURUM = 1, HIZLI_SATIS_FIYAT = 30, "
                        "HIZLI_SATIS_KDV_DURUM = 2, FIYAT_1 = 8, FIYAT_1_KDV_DURUM = 1 where ID = ?"),
         {urun});
    // Both an invoice and a waybill count as purchases for the cost: 2 at 10 = 20 and 3 at 15 =
    // 45. The waybill is the later one, which makes its 15 the last price.
    belge("FATURA", 70, bugun.addDays(-9), urun, "2", "10");
    belge("IRSALIYE", 50, bugun.addDays(-5), urun, "3", "15");
    belge("FATURA", 74, bugun, urun, "2", "25", QStringLiteral("SAT-1"));
    belge("FIS", 162, bugun, urun, "1", "25", QStringLiteral("FIS-1"));
    // Were it still counted once cancelled, its 7 pieces would add a second cost to each list read
    // below for type 74.
    const qint64 iptal = belge("FATURA", 74, bugun, urun, "7", "25", QStringLiteral("IPTAL-1"));
    exec(QStringLiteral("update FATURA set IPTAL_DURUMU = 1 where ID = ?"), {iptal});
    // Purchases: 2 at 10 and 3 at 15.
    const struct {
        // The code goes to FTRKZ as text. An expected cost is the unit cost times the pieces: the
        // plain average (10 + 15) / 2 = 12.50 gives 25 for the invoice's 2 pieces and 12.50 for
        // the receipt's single one.
        int kod;
        const char* fatura; // cost of the invoice line (2 pieces)
        const char* fis;    // cost of the receipt line (1 piece)
    } cases[] = {
        {1, "25.0000", "12.5000"},  // average 12.50
        {10, "26.0000", "13.0000"}, // weighted (20 + 45) / 5 = 13
        {9, "30.0000", "15.0000"},  // last 15
        {12, "20.0000", "10.0000"}, // cheapest 10
        {13, "30.0000", "15.0000"}, // dearest 15
        {2, "50.0000", "25.0000"},  // average sale 25
        {3, "22.0000", "11.0000"},  // card purchase price 11 without VAT
        {5, "16.0000", "8.0000"},   // price 1: 8 without VAT
        {18, "50.0000", "25.0000"}, // quick-sale price 30 with VAT: 25
        {99, "0.0000", "0.0000"},   // unknown: no cost
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kod);
        // The SQL list joins the costs of the matching rows, so a single number also shows that
        // just one row of that type came back.
        auto satir = [&](int tipi) {
            return text(committed(QStringLiteral("select list(OP_MALIYET_TUTAR) from FTRKZ(?) where OP_TIPI = ?"),
                                  {QString::number(c.kod), tipi}));
        };
        EXPECT_EQ(satir(74), QString::fromLatin1(c.fatura));
        EXPECT_EQ(satir(162), QString::fromLatin1(c.fis));
    }
    // One row per sales line, purchases and the cancelled invoice left out;
    // the amounts without VAT.
    EXPECT_EQ(committed(QStringLiteral("select list(OP_TIPI || ':' || OP_EVRAK_NO || ':' || OP_TUTAR || ':' || "
                                       "OP_FATURA_TURU || ':' || OP_CARI_UNVANI, ' ') from (select * from FTRKZ('1') "
                                       "order by OP_TIPI)"))
                  .toString(),
              QStringLiteral("74:SAT-1:50.0000:Satış Faturası:Çağlar Kırtasiye Ltd. "
                             "162:FIS-1:25.0000:Satış Fişi:Çağlar Kırtasiye Ltd."));
    // The period bounds the documents, not the purchases a cost is read from.
    const struct {
        // A null bound leaves that side open. The third period holds both purchases but no sale,
        // so no row comes back, while the first starts after the purchases and still costs at
        // 12.50.
        QVariant ilk, son;
        const char* maliyetler;
    } donemler[] = {
        {bugun, bugun, "12.5000 25.0000"},
        {QVariant(), bugun, "12.5000 25.0000"},
        {bugun.addDays(-9), bugun.addDays(-1), ""},
        {bugun.addDays(1), QVariant(), ""},
    };
    for (const auto& d : donemler) {
        SCOPED_TRACE(d.maliyetler);
        // Sorted so that the receipt's 12.5 comes before the invoice's 25. Over no rows the SQL
        // list gives NULL, which is read here as an empty text.
        EXPECT_EQ(text(committed(QStringLiteral("select list(OP_MALIYET_TUTAR, ' ') from (select OP_MALIYET_TUTAR "
                                                "from FTRKZ('1', ?, ?) order by OP_MALIYET_TUTAR)"),
                                 {d.ilk, d.son})),
                  QString::fromLatin1(d.maliyetler));
    }
}

} // namespace
} // namespace qv::test

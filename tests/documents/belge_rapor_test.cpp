/*
 * Runs the invoice, waybill and receipt reports through their criteria dialogs and searches the
 * text of the previewed PDF. The fixture copies the report templates into the program folder,
 * belge() commits documents straight into the tables, and rapor() fires a command with a callback
 * that fills in the dialog. The tests then look for document numbers, counts and totals in the
 * returned text. Expected totals are either read back from the database and formatted by tl(), or
 * written out where the arithmetic is simple. Dates hang on ayBasi, so the documents keep their
 * place inside or before the month whatever day the tests run.
 */
#include "tests/documents/faturafixture.h"

#include "documents/belge_rapor.h"
#include "report/preview.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "tests/report/raporcalistir.h"
#include "ui/tipkutusu.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class BelgeRapor : public qv::test::FaturaFixture {
protected:
    BelgeRapor()
    {
        loginWith({QStringLiteral("FATURA"), QStringLiteral("IRSALIYE"), QStringLiteral("FIS"), QStringLiteral("STOK"),
                   QStringLiteral("CARI")});
        registerDocumentReports();
        // QFile::copy creates no folders, so Rapor has to exist before the templates are copied. A
        // report newly run by these tests needs its template in the list below.
        QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
        for (const char* ad : {"Rp70", "Rp71", "Rp72", "Rp73", "Rp50", "Rp51", "Rp161", "Rp162"})
            QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/%1.fr3").arg(QLatin1String(ad))),
                        QDir(programFolder()).filePath(QStringLiteral("Rapor/%1.fr3").arg(QLatin1String(ad))));
        cari = addAccount(QStringLiteral("Çağlar Kırtasiye Ltd."), QStringLiteral("1234567890"));
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"), 20, QStringLiteral("10"));
        defter = addProduct(QStringLiteral("DFT-02"), QStringLiteral("Çizgili Defter"), 10, QStringLiteral("22"));
        ayBasi = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    }
    ~BelgeRapor() override
    {
        // A dialog counts itself in its family's counter while it is open; the first test sees 1
        // from inside the invoice dialog. Zero here means that no criteria dialog outlived its
        // report.
        EXPECT_EQ(Fatura_Rapor_Acik + Irsaliye_Rapor_Acik + Fis_Rapor_Acik, 0);
    }

    // A committed document of the month with one line; the database
    // computes its totals.
    qint64 belge(const char* tablo, int tipi, int yon, const QString& no, qint64 stok, const char* miktar,
                 const char* fiyat, const QVariantMap& more = {}, const QDate& tarih = {})
    {
        const QString t = QString::fromLatin1(tablo);
        // The id is drawn from the table's generator beforehand, because the line inserted further
        // down has to refer to it.
        const qint64 id =
            committed(QStringLiteral("select gen_id(GEN_%1_ID, 1) from rdb$database").arg(t)).toLongLong();
        // The extra columns go in first and the fixed ones after them. An insert replaces an equal
        // key, so `more` can add columns such as IPTAL_DURUMU but cannot override TIPI or TARIH; a
        // different date goes through `tarih`.
        QVariantMap k = more;
        k.insert(QStringLiteral("ID"), id);
        k.insert(QStringLiteral("TIPI"), tipi);
        k.insert(QStringLiteral("GIRIS_CIKIS"), yon);
        k.insert(QStringLiteral("CARI_ID"), cari);
        // A default QDate is invalid, so a document given no date is dated the 2nd of the current
        // month.
        k.insert(QStringLiteral("TARIH"), tarih.isValid() ? tarih : ayBasi.addDays(1));
        k.insert(QStringLiteral("EVRAK_NO"), no);
        // QVariantMap is sorted by key, so keys() and values() come in the same order and each
        // value meets its own column. The placeholders are made to the same length: eight entries
        // give eight question marks.
        exec(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(t, k.keys().join(u','), QStringList(k.size(), QStringLiteral("?")).join(u',')),
             k.values());
        // Quantity and price travel as text, so a price like 22.45 does not pass through a binary
        // floating-point number here.
        exec(QStringLiteral("insert into %1_SATIR (%1_ID, STOK_ID, MIKTAR, FIYAT) values (?, ?, ?, ?)").arg(t),
             {id, stok, QString::fromLatin1(miktar), QString::fromLatin1(fiyat)});
        return id;
    }

    // An amount as the templates print it ("85,39").
    static QString tl(const QVariant& v)
    {
        // Cuts to two decimals and does not round: "85.3900" gives "85,39", "12.5" gives "12,50"
        // and "85" gives "85,00". No thousands separator is added.
        QString s = text(v);
        const int nokta = s.indexOf(u'.');
        return (nokta < 0 ? s + QStringLiteral(",00") : s.left(nokta) + u',' + (s.mid(nokta + 1) + QStringLiteral("00")).left(2));
    }

    // Runs a report command with the dialog driven by `doldur`; the text of
    // the PDF it previewed, or empty when none was shown.
    QString rapor(const char* alan, const char* komut, const char* pencere,
                  const std::function<void(TBelgeRaporu&)>& doldur, bool onizleme = true)
    {
        // Each run uses the same PDF path in the temporary folder, so the returned text has to be
        // checked or kept before the next report.
        return qv::test::raporCalistir<TBelgeRaporu>(modal, dir.filePath(QStringLiteral("rapor.pdf")), alan, komut,
                                                     pencere, doldur, onizleme);
    }
    static void tipler(TBelgeRaporu& r, const QList<int>& tags)
    {
        for (int tag : tags)
            r.cb_tipi->setTicked(tag, true);
        // The ticks above are set in code, so the popup is opened and closed as a user would do it
        // before Secilen_Tipler is read.
        r.cb_tipi->showPopup();
        r.cb_tipi->hidePopup();
    }
    void ayinTarihleri(TBelgeRaporu& r) const
    {
        r.Sorgu_ftarih->setDate(ayBasi);
        // One month on and one day back gives the last day of the month, whatever its length: from
        // 1 April to 1 May to 30 April.
        r.Sorgu_etarih->setDate(ayBasi.addMonths(1).addDays(-1));
    }

    QTemporaryDir dir;
    QDate ayBasi;
    qint64 cari = 0;
    qint64 kalem = 0;
    qint64 defter = 0;
};

// The five invoices give each criterion something to leave out: ALIS-1 goes by its type, IPTAL-1
// by its cancellation and ESKI-1 by its date. SATIS-1 and HIZLI-1 are what remains for the first
// report.
TEST_F(BelgeRapor, InvoiceReportsListTheNonCancelledInvoicesOfTheCriteriaWithTheirTotals)
{
    belge("FATURA", 74, 2, QStringLiteral("SATIS-1"), kalem, "3", "10");
    belge("FATURA", 80, 2, QStringLiteral("HIZLI-1"), defter, "2", "22.45");
    belge("FATURA", 70, 1, QStringLiteral("ALIS-1"), kalem, "1", "100");
    belge("FATURA", 74, 2, QStringLiteral("IPTAL-1"), kalem, "1", "500", {{QStringLiteral("IPTAL_DURUMU"), 1}});
    // Forty days before the first of the month is outside the current month on any day the test
    // runs.
    belge("FATURA", 74, 2, QStringLiteral("ESKI-1"), kalem, "1", "7", {}, ayBasi.addDays(-40));
    // Takes the expected total from the columns the database has computed, so the test compares
    // the report with the stored documents and repeats no VAT arithmetic of its own.
    auto toplam = [this](const char* kolon, const QString& kosul) {
        return tl(committed(QStringLiteral("select sum(%1) from FATURA where %2").arg(QLatin1String(kolon), kosul)));
    };

    {
        SCOPED_TRACE("sales and quick sales of the month");
        const QString t = rapor("FaturaRapor", "Fatura Listesi", "Frm_Fatura_Rapor", [&](TBelgeRaporu& r) {
            EXPECT_EQ(r.windowTitle(), QStringLiteral("Fatura Sorgula"));
            EXPECT_EQ(Fatura_Rapor_Acik, 1);
            ayinTarihleri(r);
            tipler(r, {74, 80});
            // The leading blank is part of the value, and the comparison is exact.
            EXPECT_EQ(r.Secilen_Tipler, QStringLiteral(" 74,80"));
        });
        EXPECT_TRUE(t.contains(QStringLiteral("SATIS-1")) && t.contains(QStringLiteral("HIZLI-1"))) << t.toStdString();
        for (const char* yok : {"ALIS-1", "IPTAL-1", "ESKI-1"})
            EXPECT_FALSE(t.contains(QLatin1String(yok))) << yok;
        // The blank after the count belongs to the check: without it a count of 20 or more, such
        // as "Toplam: 21", would match as well.
        EXPECT_TRUE(t.contains(QStringLiteral("Toplam: 2 "))) << t.toStdString();
        EXPECT_TRUE(t.contains(toplam("GENEL_TOPLAM", QStringLiteral("EVRAK_NO in ('SATIS-1', 'HIZLI-1')"))))
            << t.toStdString();
        // The variables answered from the dialog's dates.
        EXPECT_TRUE(t.contains(ayBasi.toString(QStringLiteral("dd.MM.yyyy")))) << t.toStdString();
    }
    {
        SCOPED_TRACE("a lone start date adds no date condition");
        const QString t = rapor("FaturaRapor", "Fatura Listesi (Detaylı)", "Frm_Fatura_Rapor", [&](TBelgeRaporu& r) {
            r.Sorgu_ftarih->setDate(ayBasi);
            r.Sorgu_etarih->setFocus();
            // Delete empties the end date so that only the start date is left. ESKI-1 lies before
            // that start and must still be listed.
            QTest::keyClick(r.Sorgu_etarih, Qt::Key_Delete);
        });
        EXPECT_TRUE(t.contains(QStringLiteral("ESKI-1"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("IPTAL-1")));
        EXPECT_TRUE(t.contains(QStringLiteral("Tükenmez Kalem")) && t.contains(QStringLiteral("Çizgili Defter")));
        // Five invoices less the cancelled one.
        EXPECT_TRUE(t.contains(QStringLiteral("Toplam: 4 "))) << t.toStdString();
        EXPECT_TRUE(t.contains(toplam("GENEL_TOPLAM", QStringLiteral("IPTAL_DURUMU = 0")))) << t.toStdString();
    }
    {
        SCOPED_TRACE("VAT report of purchases");
        const QString t = rapor("FaturaRapor", "Kdv Raporu -1", "Frm_Fatura_Rapor", [&](TBelgeRaporu& r) {
            // The command opens the dialog with the direction already on purchases; the test sets
            // only the dates.
            EXPECT_EQ(r.Sorgu_giris_cikis->currentText(), QStringLiteral("Alış"));
            ayinTarihleri(r);
        });
        EXPECT_TRUE(t.contains(QStringLiteral("ALIS-1")) && !t.contains(QStringLiteral("SATIS-1"))) << t.toStdString();
        // One piece at 100 with 20 per cent VAT gives a base of 100,00 and a tax of 20,00.
        EXPECT_TRUE(t.contains(QStringLiteral("100,00")) && t.contains(QStringLiteral("20,00"))) << t.toStdString();
    }
    {
        SCOPED_TRACE("monthly VAT detail");
        const QString t = rapor("FaturaRapor", "Kdv Raporu -2", "Frm_Fatura_Rapor",
                                [&](TBelgeRaporu& r) { ayinTarihleri(r); });
        // Three invoices count here: SATIS-1, HIZLI-1 and ALIS-1. The query leaves out the
        // cancelled one and the old one, just as the report has to. The count and the sum are
        // searched as one string, so they must stand side by side.
        EXPECT_TRUE(t.contains(QStringLiteral("Toplam: 3 ") + tl(committed(QStringLiteral(
                                                               "select sum(MATRAH) from FATURA where IPTAL_DURUMU = 0 "
                                                               "and EVRAK_NO <> 'ESKI-1'")))))
            << t.toStdString();
        EXPECT_TRUE(t.contains(tl(committed(
            QStringLiteral("select sum(KDV_TOPLAM) from FATURA where IPTAL_DURUMU = 0 and EVRAK_NO <> 'ESKI-1'")))))
            << t.toStdString();
    }
    // The report kind is a global; after the last dialog it has to be back at 0.
    EXPECT_EQ(Fatura_Rapor_Turu, 0);
}

TEST_F(BelgeRapor, WaybillAndReceiptReportsAndAnEmptyResult)
{
    belge("IRSALIYE", 54, 2, QStringLiteral("IRS-1"), kalem, "4", "10");
    // The value F in FATURA_IRSALIYE keeps this waybill out of the selection of those still to be
    // invoiced, so that report must show IRS-1 alone.
    belge("IRSALIYE", 50, 1, QStringLiteral("IRS-2"), defter, "2", "5", {{QStringLiteral("FATURA_IRSALIYE"), QStringLiteral("F")}});
    belge("FIS", 162, 2, QStringLiteral("FIS-1"), kalem, "2", "12.50");
    belge("FIS", 161, 1, QStringLiteral("FIS-2"), defter, "1", "3");

    QString t = rapor("IrsaliyeRapor", "İrsaliye Listesi (Detaylı)", "Frm_Irsaliye_Rapor", [](TBelgeRaporu& r) {
        EXPECT_EQ(r.windowTitle(), QStringLiteral("İrsaliye Sorgula"));
        // findText gives -1 for a caption the box does not have, which would clear the selection,
        // so the text has to match the dialog's exactly.
        r.Sorgu_irs_if->setCurrentIndex(r.Sorgu_irs_if->findText(QStringLiteral("Faturalaştırılacak İrsaliyeler")));
    });
    EXPECT_TRUE(t.contains(QStringLiteral("IRS-1")) && !t.contains(QStringLiteral("IRS-2"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Tükenmez Kalem")));
    // One waybill of 4 × 10.
    EXPECT_TRUE(t.contains(QStringLiteral("Toplam: 1 40,00"))) << t.toStdString();

    t = rapor("IrsaliyeRapor", "İrsaliye Listesi", "Frm_Irsaliye_Rapor", [](TBelgeRaporu& r) {
        r.Sorgu_giris_cikis->setCurrentIndex(r.Sorgu_giris_cikis->findText(QStringLiteral("Giriş")));
    });
    EXPECT_TRUE(t.contains(QStringLiteral("IRS-2")) && !t.contains(QStringLiteral("IRS-1"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Toplam: 1 10,00"))) << t.toStdString();

    t = rapor("FisRapor", "Fiş Listesi", "Frm_Fis_Rapor", [](TBelgeRaporu& r) {
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Fiş Sorgula"));
        // Typed in capitals while the account is stored as "Çağlar", so the search has to ignore
        // case for the Turkish letters too.
        r.Sorgu_UNVANI->setText(QStringLiteral("ÇAĞLAR"));
    });
    // Both receipts belong to the account: 2 × 12.50 + 1 × 3 = 28.
    EXPECT_TRUE(t.contains(QStringLiteral("Toplam: 2 28,00"))) << t.toStdString();
    t = rapor("FisRapor", "Fiş Listesi (Detaylı)", "Frm_Fis_Rapor", [](TBelgeRaporu& r) {
        r.Sorgu_giris_cikis->setCurrentIndex(r.Sorgu_giris_cikis->findText(QStringLiteral("Çıkış")));
    });
    EXPECT_TRUE(t.contains(QStringLiteral("FIS-1")) && !t.contains(QStringLiteral("FIS-2"))) << t.toStdString();
    // The detailed report prints the unit price, 12,50, as well as the line's amount, 2 × 12.50 =
    // 25,00.
    EXPECT_TRUE(t.contains(QStringLiteral("12,50")) && t.contains(QStringLiteral("25,00"))) << t.toStdString();

    // Nothing found: said, and no preview.
    dialogs.clear();
    // No document carries this text in its special field. The last argument tells the helper that
    // no preview is expected.
    t = rapor("IrsaliyeRapor", "İrsaliye Listesi", "Frm_Irsaliye_Rapor",
              [](TBelgeRaporu& r) { r.Sorgu_ozel_alan1->setText(QStringLiteral("yok")); }, false);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kayıt bulunamadı.")});
}

} // namespace

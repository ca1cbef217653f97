// Printing a long invoice: the shipped invoice template laid out over 1.000
// lines and written to PDF, reported as the time per page. The slots are
// in-memory tables with the fields the template reads.

#include "data/numeric.h"
#include "platform/formats.h"
#include "report/datasource.h"
#include "report/render.h"
#include "report/report.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

using namespace qv::report;
using qv::data::Numeric;

namespace {

// Declares the fields before opening the table, then asks `value` once for every row and field.
// With 0 rows the callback is never called and the table stays empty but open.
void fill(MemoryTable& t, const QStringList& fields, int rows, const std::function<QVariant(int, const QString&)>& value)
{
    for (const QString& f : fields)
        t.addField(f);
    t.open();
    for (int r = 0; r < rows; ++r) {
        t.append();
        for (const QString& f : fields)
            t.setValue(f, value(r, f));
    }
    // Puts the cursor back on the first row after the appends.
    t.moveTo(0);
}

void BM_InvoiceToPdf(benchmark::State& state)
{
    // The argument given at the registration below, 1000 invoice lines.
    const int lines = int(state.range(0));
    // The report is bound to the addresses of these tables, so they are declared before it and
    // outlive it.
    MemoryTable company, header, items, vat, waybills, balance;
    fill(company, {QStringLiteral("UNVANI"), QStringLiteral("ADRES_1"), QStringLiteral("ADRES_2"), QStringLiteral("ILCE"),
                   QStringLiteral("IL"), QStringLiteral("TELEFON_1"), QStringLiteral("FAKS"), QStringLiteral("VERGI_DAIRESI"),
                   QStringLiteral("VERGI_NO")},
         1, [](int, const QString& f) { return QVariant(f + QStringLiteral(" Örnek")); });
    // The callback picks a value by field name: two dates, a time, one amount for the four fields
    // whose name contains TOPLAM, and for the rest the field's own name as text.
    fill(header, {QStringLiteral("EVRAK_NO"), QStringLiteral("TARIH"), QStringLiteral("SAAT"), QStringLiteral("VADE_TARIHI"),
                  QStringLiteral("IRSALIYE_NO"), QStringLiteral("UNVANI"), QStringLiteral("ADRES"), QStringLiteral("ADRES_DEVAMI"),
                  QStringLiteral("ILCE"), QStringLiteral("IL"), QStringLiteral("VERGI_DAIRESI"), QStringLiteral("VERGI_NO"),
                  QStringLiteral("TOPLAM"), QStringLiteral("ISKONTO_TOPLAM"), QStringLiteral("KDV_TOPLAM"),
                  QStringLiteral("GENEL_TOPLAM"), QStringLiteral("ACIKLAMA")},
         1, [](int, const QString& f) -> QVariant {
             if (f == QStringLiteral("TARIH") || f == QStringLiteral("VADE_TARIHI"))
                 return QDate(2025, 3, 14);
             if (f == QStringLiteral("SAAT"))
                 return QTime(9, 30);
             if (f.contains(QStringLiteral("TOPLAM")))
                 return QVariant::fromValue(Numeric(123456789, 2));
             return f;
         });
    fill(items, {QStringLiteral("STOK_KODU"), QStringLiteral("STOK_ADI"), QStringLiteral("MIKTAR"), QStringLiteral("BIRIM"),
                 QStringLiteral("FIYAT"), QStringLiteral("ISKONTO_ORANI"), QStringLiteral("KDV_ORANI"), QStringLiteral("TUTAR")},
         lines, [](int r, const QString& f) -> QVariant {
             // Padded to five digits: row 7 gives STK-00007.
             if (f == QStringLiteral("STOK_KODU"))
                 return QStringLiteral("STK-%1").arg(r, 5, 10, QLatin1Char('0'));
             if (f == QStringLiteral("STOK_ADI"))
                 return QStringLiteral("Ürün %1 açıklaması").arg(r);
             if (f == QStringLiteral("BIRIM"))
                 return QStringLiteral("Adet");
             // The remaining five fields share one number within a row. It cycles every 97 rows:
             // row 0 gives 1250, row 96 gives 121250 and row 97 is back at 1250. The amount is
             // therefore not quantity times price; the figures only need to vary in width.
             return QVariant::fromValue(Numeric(qint64(r % 97 + 1) * 1250, 4));
         });
    // Three rows with the raw values 1000, 2000 and 3000, the same in each of the three fields.
    fill(vat, {QStringLiteral("KDV_ORANI"), QStringLiteral("MATRAH"), QStringLiteral("KDVTUTAR")}, 3,
         [](int r, const QString&) { return QVariant::fromValue(Numeric(qint64(r + 1) * 1000, 2)); });
    // Bound although it has no rows, so the layout also meets an empty table.
    fill(waybills, {QStringLiteral("EVRAK_NO"), QStringLiteral("TARIH")}, 0, [](int, const QString&) { return QVariant(); });
    fill(balance, {QStringLiteral("BAKIYE")}, 1, [](int, const QString&) { return QVariant::fromValue(Numeric(5000, 2)); });

    Report report;
    // Loading, binding and the formats are done once before the loop and stay out of the measured
    // time.
    report.load(QStringLiteral(QV_SOURCE_DIR "/Rapor/Fatura.fr3"));
    report.bind(QStringLiteral("F1"), &company);
    report.bind(QStringLiteral("R1"), &header);
    report.bind(QStringLiteral("R2"), &items);
    report.bind(QStringLiteral("R3"), &vat);
    report.bind(QStringLiteral("R4"), &waybills);
    report.bind(QStringLiteral("R5"), &balance);
    report.setNamedFormat(QStringLiteral("para_ondalik_format"), QStringLiteral(",0.00 ;-,0.00 "));
    report.setNamedFormat(QStringLiteral("miktar_ondalik_format"), QStringLiteral(",0.00 ;-,0.00 "));
    // Answers every variable name with the same text, so no lookup comes back empty.
    report.setVariableResolver([](const QString&) { return std::optional<QString>(QStringLiteral("YÜZ.TL / .Kr ")); });

    // Removed with the PDF when the function returns; every iteration writes to the same path.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fatura.pdf"));
    size_t pages = 0;
    // Each iteration lays the report out anew and writes it, so both costs are in the figure. The
    // data never changes, which is why the last page count can stand for all iterations.
    for (auto _ : state) {
        const PreparedReport prepared = report.prepare();
        writePdf(prepared, pdf);
        pages = prepared.pages.size();
    }
    // The plain page count. The counter after it multiplies the pages by the iterations, divides
    // by the time and inverts: 40 pages, 10 iterations and 20 s make 20 pages a second, shown as
    // 0.05 s a page.
    state.counters["sayfa"] = double(pages);
    // Seconds per page, as Google Benchmark shows a rate turned upside down.
    state.counters["sayfa_basina_sn"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InvoiceToPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Applied before any benchmark runs, so the report is laid out under these formats.
    qv::platform::applyForcedFormats();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

/*
 * Times bulk work on the scale company: Excel imports of products and accounts, then label
 * queueing and label printing. Each import stage writes its own .xlsx into a temporary directory,
 * describes the columns in an AktarimIsi, times kartlariAktar() and checks the counts with
 * expectRun(). The stages share the database, so their order matters: the price update needs the
 * products of the first import, and those are deleted before the label stages read STOK. Rows
 * added here are found again by group 9999001 or by the code prefix AK-.
 */
#include "bench/aktarim_bench.h"

#include "bench/scalecompany.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/sheetreader.h"
#include "platform/xlsxexport.h"
#include "report/render.h"
#include "report/report.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/excelaktarim.h"
#include "shell/sablon.h"
#include "stock/barkod_yazdir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <stdexcept>

namespace qv::bench {

// Whatever `once` builds and destroys is part of the figure, so callers keep set-up and checks
// outside the lambda.
double timed(const std::function<void()>& once)
{
    QElapsedTimer t;
    t.start();
    once();
    return double(t.nsecsElapsed()) / 1e6;
}

namespace {

// A supplier's price list: code, name, barcode (a 13-digit number cell),
// purchase and sale price, VAT rate; captions in row 1.
QString fiyatListesi(const QString& path, int rows, int fiyatCarpani)
{
    // The model owns the items given to setItem(), so none of them is deleted here.
    QStandardItemModel model(rows, 6);
    model.setHorizontalHeaderLabels({QStringLiteral("Kod"), QStringLiteral("Ad"), QStringLiteral("Barkod"),
                                     QStringLiteral("Alış"), QStringLiteral("Satış"), QStringLiteral("KDV")});
    for (int r = 0; r < rows; ++r) {
        model.setItem(r, 0, new QStandardItem(QStringLiteral("TED-%1").arg(r + 1, 6, 10, QChar(u'0'))));
        model.setItem(r, 1, new QStandardItem(QStringLiteral("TEDARİKÇİ ÜRÜNÜ %1").arg(r + 1)));
        // Stores a double, not text, so that the cell is numeric. A 13-digit barcode is far below
        // 2^53 and stays exact.
        auto number = [](double v) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            return item;
        };
        model.setItem(r, 2, number(2000000000000.0 + r));
        // Prices repeat every 500 rows. The first row costs 0.25 and sells at 0.50 with factor 1,
        // and 0.75 and 1.50 with factor 3, so the second list changes every price while the codes
        // stay the same.
        model.setItem(r, 3, number((r % 500 + 1) * fiyatCarpani / 4.0));
        model.setItem(r, 4, number((r % 500 + 1) * fiyatCarpani / 2.0));
        model.setItem(r, 5, number(20));
    }
    qv::platform::exportToXlsx(model, {0, 1, 2, 3, 4, 5}, path);
    return path;
}

// The import's description for a sheet made by fiyatListesi(). Sheet columns count from 1 here,
// while the model's count from 0, so the two lists must be changed together.
shell::AktarimIsi urunIsi(int rows, const QVariant& grup)
{
    using shell::AktarimAlani;
    shell::AktarimIsi is;
    is.tablo = QStringLiteral("STOK");
    is.generator = QStringLiteral("GEN_STOK_ID");
    is.grupAlani = QStringLiteral("STOK_GRUP_ID");
    is.grup = grup;
    is.kolonlar = {{AktarimAlani{QStringLiteral("STOK_KODU"), QStringLiteral("Ürün Kodu")}, 1},
                   {AktarimAlani{QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")}, 2},
                   {AktarimAlani{QStringLiteral("BARKOD"), QStringLiteral("Barkod")}, 3},
                   {AktarimAlani{QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış"), 4}, 4},
                   {AktarimAlani{QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış"), 4}, 5},
                   {AktarimAlani{QStringLiteral("KDV"), QStringLiteral("KDV"), 0}, 6}};
    // Rows are matched by product code, found in sheet column 1. This is what turns the second
    // import into updates instead of new products.
    is.eslesmeAlani = QStringLiteral("STOK_KODU");
    is.eslesmeKolonu = 1;
    // Row 1 holds the captions, so 1,000 products stand in rows 2 to 1001.
    is.ilkSatir = 2;
    is.sonSatir = rows + 1;
    return is;
}

// Runs one statement in a transaction of its own and commits it, so that work in other
// transactions can see the result. If execute() throws, the commit is not reached.
void run(const QString& sql)
{
    TFrm_DataModule* dm = Frm_DataModule;
    data::Transaction tr(dm->IBDatabase);
    data::Statement st(dm->IBDatabase, &tr);
    st.setSql(sql);
    st.execute();
    tr.commit();
}

// Both counts must match exactly. A price list that was added as new products would be just as
// fast to report, but its time would belong to another operation.
void expectRun(const shell::AktarimSonucu& s, int eklenen, int guncellenen)
{
    if (!s.basarili() || s.eklenen != eklenen || s.guncellenen != guncellenen)
        throw std::runtime_error(QStringLiteral("import went wrong: row %1 %2, %3 added, %4 updated")
                                     .arg(s.hataSatiri)
                                     .arg(s.hata)
                                     .arg(s.eklenen)
                                     .arg(s.guncellenen)
                                     .toStdString());
}

} // namespace

void measureAktarim(const ScaleSize& size, const QString& raporKlasoru, const AktarimSatiri& satir)
{
    // Removed with its files when the function ends, also when expectRun() throws.
    QTemporaryDir dir;
    const int urun = size.products;
    // The group comes first because both product imports name it, and the deletion afterwards
    // finds their rows by it.
    run(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_PARENT, PR_NAME) values (9999001, -1, 'TEDARİKÇİ')"));

    // The supplier's list, new products, then its prices again.
    const QString yeni = fiyatListesi(dir.filePath(QStringLiteral("yeni.xlsx")), urun, 1);
    // Same codes as the first list, prices times 3. Both files are written before any clock
    // starts.
    const QString fiyat = fiyatListesi(dir.filePath(QStringLiteral("fiyat.xlsx")), urun, 3);
    shell::AktarimSonucu sonuc;
    satir(QStringLiteral("product import from Excel: %L1 new products (.xlsx, code match)").arg(urun),
          {timed([&] {
              // Built inside the lambda, so opening the workbook counts towards the import's time.
              const platform::SheetReader sheet(yeni);
              sonuc = shell::kartlariAktar(sheet, urunIsi(urun, 9999001));
          })},
          60000, QStringLiteral("≤ 60 s for 100,000"));
    // The company's product count must come in as all new, and in the second import as all updated
    // with none added.
    expectRun(sonuc, urun, 0);
    satir(QStringLiteral("product import from Excel: %L1 price updates").arg(urun), {timed([&] {
              const platform::SheetReader sheet(fiyat);
              sonuc = shell::kartlariAktar(sheet, urunIsi(urun, 9999001));
          })},
          60000, QStringLiteral("≤ 60 s for 100,000"));
    expectRun(sonuc, 0, urun);
    // The imported products must go before the label stages, which take their rows from STOK.
    run(QStringLiteral("delete from STOK where STOK_GRUP_ID = 9999001"));

    // Accounts: title, code, city, tax number.
    {
        QStandardItemModel model(size.accounts, 4);
        for (int r = 0; r < size.accounts; ++r) {
            model.setItem(r, 0, new QStandardItem(QStringLiteral("AKTARILAN CARİ %1").arg(r + 1)));
            // The AK- prefix marks these accounts for the deletion below, which takes every
            // account whose code starts so; no account of the company may use it.
            model.setItem(r, 1, new QStandardItem(QStringLiteral("AK-%1").arg(r + 1)));
            model.setItem(r, 2, new QStandardItem(QStringLiteral("İSTANBUL")));
            auto* vergi = new QStandardItem;
            vergi->setData(1000000000.0 + r, Qt::EditRole);
            model.setItem(r, 3, vergi);
        }
        const QString cariler = dir.filePath(QStringLiteral("cariler.xlsx"));
        qv::platform::exportToXlsx(model, {0, 1, 2, 3}, cariler);
        using shell::AktarimAlani;
        shell::AktarimIsi is;
        is.tablo = QStringLiteral("CARI");
        is.generator = QStringLiteral("GEN_CARI_ID");
        is.grupAlani = QStringLiteral("CARI_GRUP_ID");
        // No match column is set for this job, unlike urunIsi(), and expectRun() accepts nothing
        // but added rows.
        is.kolonlar = {{AktarimAlani{QStringLiteral("UNVANI"), {}}, 1},
                       {AktarimAlani{QStringLiteral("KODU"), {}}, 2},
                       {AktarimAlani{QStringLiteral("SEHIR"), {}}, 3},
                       {AktarimAlani{QStringLiteral("VERGI_NO"), {}}, 4}};
        is.ilkSatir = 2;
        is.sonSatir = size.accounts + 1;
        satir(QStringLiteral("account import from Excel: %L1 accounts").arg(size.accounts), {timed([&] {
                  const platform::SheetReader sheet(cariler);
                  sonuc = shell::kartlariAktar(sheet, is);
              })},
              10000, QStringLiteral("≤ 10 s for 10,000"));
        expectRun(sonuc, size.accounts, 0);
        run(QStringLiteral("delete from CARI where KODU starting with 'AK-'"));
    }

    // Every product queued for labels from the label window's query.
    {
        TFrm_Barkod_Yazdir w;
        satir(QStringLiteral("labels: every product queued (%L1) from the query").arg(urun), {timed([&] {
                  w.cxButton2Click();
                  w.cxButton4Click();
              })},
              5000, QStringLiteral("≤ 5 s"));
        // Outside the clock, as is FormClose(): the figure ends when the second click returns.
        w.cxButton10Click();
        w.FormClose();
    }

    // 1,000 labels to PDF: 250 queue rows of 4 copies, through the label kind's binding.
    {
        // 250 products with 4 copies each make the 1,000 labels. A company with fewer than 250
        // products would give fewer.
        run(QStringLiteral("insert into BARKOD (STOK_KART_ID, BASIM_ADEDI, OZELALAN1) "
                           "select first 250 ID, 4, 'RAF ' || ID from STOK order by ID"));
        TFrm_DataModule_Rapor* rm = Frm_DataModule_Rapor;
        const QString pdf = dir.filePath(QStringLiteral("etiket.pdf"));
        satir(QStringLiteral("labels: 1,000 printed to PDF"), {timed([&] {
                  // Loading the template, binding its data, preparing the pages and writing the
                  // PDF are all in the figure. The slots are bound after the load and before
                  // prepare(), which needs the data.
                  rm->frxReport1->load(QDir(raporKlasoru).filePath(QStringLiteral("Barkod/etiket.fr3")));
                  Barkod_Slotlarini_Bagla();
                  qv::report::writePdf(rm->frxReport1->prepare(), pdf);
              })},
              5000, QStringLiteral("≤ 5 s"));
        run(QStringLiteral("delete from BARKOD"));
        // The dataset belongs to the global data module and lives on after this function, so it is
        // not left holding rows that were just deleted.
        Frm_DataModule->Tbl_Barkod->close();
    }
    // Last, once the products that pointed at the group are gone.
    run(QStringLiteral("delete from STOK_GRUP where PR_ID = 9999001"));
}

} // namespace qv::bench

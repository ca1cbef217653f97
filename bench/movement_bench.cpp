// The two movement lists on a real shop's company (see scalecompany.h): the
// stock movement list over its 1,000,000 ledger rows, one product given
// 100,000 rows of its own among them, and the account movement list of one
// account given 100,000 rows of its own, measured through the
// windows' own code and printed beside their aims. It measures and never
// judges a build.
//
//   build/bench/movement_bench                 the full company from the cache
//   build/bench/movement_bench --scale=100     a quick check on 1/100 of it
//
// The cache (the scale benchmark's, or --cache=DIR; built there when missing)
// is only read: the measures work on a copy, which gets the lists' indexes
// when the cached company predates them.

#include "bench/scalecompany.h"

#include "accounts/cari_hareket.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/engine.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "shell/datamodule.h"
#include "shell/dbsettings.h"
#include "stock/stok_hareket.h"

#include <QCoreApplication>
#include <QLabel>
#include <QElapsedTimer>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#ifndef QV_BENCH_CACHE
#define QV_BENCH_CACHE "."
#endif

using namespace qv::data;

namespace {

// Rows a list's grid asks for before it is first painted.
constexpr int kEkranSatiri = 40;
constexpr int kCariHareketi = 100000;
constexpr int kUrunHareketi = 100000;

struct Secenekler {
    QString scale = QStringLiteral("1");
    int runs = 5;
    QString cache = QStringLiteral(QV_BENCH_CACHE);
};
Secenekler g_secenek;

struct Olcum {
    QString ne;
    double medyan = 0;
    int kosu = 0;
    double hedef = 0;
};
std::vector<Olcum> g_olcumler;

// The median of the runs of `once`, `before` untimed before each run.
// The event loop run until a list's footer, read beside the window, shows.
void footerShown(const QLabel* label)
{
    QElapsedTimer waited;
    waited.start();
    while (label->text().isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (waited.elapsed() > 120000)
            throw std::runtime_error("the list's footer was never shown");
    }
}

void olc(const QString& ne, double hedefMs, const std::function<void()>& once,
         const std::function<void()>& before = {})
{
    std::vector<double> ms;
    for (int i = 0; i < g_secenek.runs; ++i) {
        if (before)
            before();
        const auto t = std::chrono::steady_clock::now();
        once();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    g_olcumler.push_back({ne, ms[ms.size() / 2], int(ms.size()), hedefMs});
    std::fprintf(stderr, "  measured: %s\n", qPrintable(ne));
}

void tablo()
{
    std::printf("\n%s %5s %11s  %s\n", qPrintable(QStringLiteral("operation").leftJustified(78)), "runs", "median",
                "aim");
    for (const Olcum& o : g_olcumler) {
        const QString satir = QStringLiteral("%1 %2 %3  ≤ %4 ms%5")
                                  .arg(o.ne.leftJustified(78))
                                  .arg(o.kosu, 5)
                                  .arg(QStringLiteral("%1 ms").arg(o.medyan, 0, 'f', 1), 11)
                                  .arg(o.hedef, 0, 'f', 0)
                                  .arg(o.medyan > o.hedef ? QStringLiteral("  over aim") : QString());
        std::printf("%s\n", satir.toUtf8().constData());
    }
    std::fflush(stdout);
}

void calistir(Database* db, const QString& sql, const QVariantList& params = {})
{
    Transaction tr(db);
    Statement st(db, &tr);
    st.setSql(sql, false);
    st.setParams(params);
    st.execute();
    tr.commit();
}

QVariant deger(Database* db, const QString& sql)
{
    Transaction tr(db);
    return selectValue(db, &tr, sql);
}

// A company made before the lists' indexes gets them as a new one has them.
void indeksleriEkle(Database* db)
{
    const struct {
        const char* ad;
        const char* tanim;
    } indeksler[] = {
        {"STOK_HAREKET_STOK_TARIH_DESC", "DESCENDING INDEX %1 ON STOK_HAREKET (STOK_ID, TARIH, ID)"},
        {"STOK_HAREKET_CARI_TARIH_DESC", "DESCENDING INDEX %1 ON STOK_HAREKET (CARI_ID, TARIH, ID)"},
        {"STOK_HAREKET_TARIH_ID_DESC", "DESCENDING INDEX %1 ON STOK_HAREKET (TARIH, ID)"},
        {"CARI_HAREKET_CARI_TARIH", "INDEX %1 ON CARI_HAREKET (CARI_ID, TARIH, ID)"},
        {"CARI_HAREKET_CARI_VADE", "INDEX %1 ON CARI_HAREKET (CARI_ID, VADE_TARIHI, ID)"},
        {"CARI_HAREKET_TARIH_ID", "INDEX %1 ON CARI_HAREKET (TARIH, ID)"},
        {"CARI_HAREKET_VADE_ID", "INDEX %1 ON CARI_HAREKET (VADE_TARIHI, ID)"},
    };
    for (const auto& i : indeksler) {
        const QString ad = QString::fromLatin1(i.ad);
        if (deger(db, QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = '%1'").arg(ad)).isValid())
            continue;
        std::fprintf(stderr, "  index %s added to the copy\n", i.ad);
        calistir(db, QStringLiteral("CREATE ") + QString::fromLatin1(i.tanim).arg(ad));
    }
}

// `adet` rows by one prepared insert in one transaction, spread over the
// days of the year; the i-th row's values from `satir`.
void topluEkle(Database* db, const QString& sql, int adet, int yil,
               const std::function<QVariantList(int i, const QDate& tarih)>& satir)
{
    Transaction tr(db);
    Statement st(db, &tr);
    st.setSql(sql, false);
    const QDate ilk(yil, 1, 1);
    for (int i = 0; i < adet; ++i) {
        st.setParams(satir(i, ilk.addDays(i % 365)));
        st.execute();
    }
    tr.commit();
}

// One account's own ledger rows, a debit and a credit note in turn over the
// year, posted as account vouchers as the voucher window posts them: the
// voucher's trigger writes the row (with its CARI_FIS_ID, which the ledger's
// key to the vouchers needs) and the kept balance follows.
qint64 hesapHareketleriEkle(Database* db, int adet, int yil)
{
    const qint64 cari = deger(db, QStringLiteral("select min(ID) from CARI")).toLongLong();
    topluEkle(db,
              QStringLiteral("insert into CARI_FIS (ID, TIPI, BORC_ALACAK, CARI_ID, TARIH, VADE_TARIHI, EVRAK_NO, TUTAR) "
                             "values (gen_id(GEN_CARI_FIS_ID, 1), ?, ?, ?, ?, ?, 'MB', ?)"),
              adet, yil, [&](int i, const QDate& tarih) {
                  const bool borc = i % 2 == 0;
                  const QString tutar =
                      QStringLiteral("%1.%2").arg(10 + i % 900).arg(i % 100, 2, 10, QLatin1Char('0'));
                  return QVariantList{borc ? 1 : 2, borc ? 1 : 2, cari, tarih, tarih.addDays(30), tutar};
              });
    return cari;
}

// One product's own ledger rows, in and out in turn over the year: the lines
// of a day's entry voucher and exit voucher, whose triggers write the rows
// (a line takes its date from its voucher).
qint64 urunHareketleriEkle(Database* db, int adet, int yil)
{
    const qint64 urun = deger(db, QStringLiteral("select min(ID) from STOK")).toLongLong();
    const qint64 depo = deger(db, QStringLiteral("select min(ID) from DEPO")).toLongLong();
    const qint64 ilkFis = deger(db, QStringLiteral("select gen_id(GEN_STOK_FIS_ID, 730) - 729 from RDB$DATABASE"))
                              .toLongLong();
    topluEkle(db,
              QStringLiteral("insert into STOK_FIS (ID, TIPI, GIRIS_CIKIS, DEPO_ID, TARIH, EVRAK_NO) "
                             "values (?, ?, ?, ?, ?, 'MB')"),
              730, yil, [&](int i, const QDate&) {
                  const int tipi = 1 + i % 2;
                  return QVariantList{ilkFis + i, tipi, tipi, depo, QDate(yil, 1, 1).addDays(i / 2)};
              });
    topluEkle(db,
              QStringLiteral("insert into STOK_FIS_SATIR (ID, FIS_ID, STOK_ID, DEPO_ID, TIPI, GIRIS_CIKIS, MIKTAR, "
                             "FIYAT) values (gen_id(GEN_STOK_FIS_SATIR_ID, 1), ?, ?, ?, ?, ?, ?, 10)"),
              adet, yil, [&](int i, const QDate& tarih) {
                  const int tipi = 1 + i % 2;
                  return QVariantList{ilkFis + 2 * QDate(yil, 1, 1).daysTo(tarih) + tipi - 1, urun, depo, tipi, tipi,
                                      1 + i % 9};
              });
    return urun;
}

void ekraniDoldur(DataSet* ds)
{
    if (ds->fetchedCount() < kEkranSatiri)
        ds->fetchMore(kEkranSatiri - ds->fetchedCount());
}

void stokHareketleri(qint64 urun, int yil)
{
    Database* db = Frm_DataModule->IBDatabase;
    const int ledger = deger(db, QStringLiteral("select count(*) from STOK_HAREKET")).toInt();

    // Closing frees the window.
    auto& w = *new TFrm_Stok_Hareket;
    w.show();
    DataSet* ds = w.Tbl_Stok_Liste;
    const QString buyuk = QStringLiteral("of %1 movements").arg(ledger);
    olc(QStringLiteral("stock movements, every product, first screen ") + buyuk, 100, [&] {
        w.cxButton2Click();
        ekraniDoldur(ds);
    });
    // Its footer is read beside the window once that screen is shown.
    olc(QStringLiteral("stock movements, every product, footer after the first screen"), 1500,
        [&] { footerShown(w.lbl_kayit_sayisi); }, [&] {
            w.cxButton2Click();
            ekraniDoldur(ds);
        });
    w.urunIcin(urun);
    const QString urunun = QStringLiteral("stock movements, one product of %1 movements, ").arg(kUrunHareketi);
    olc(urunun + QStringLiteral("first screen, ") + buyuk, 100, [&] {
        w.cxButton2Click();
        ekraniDoldur(ds);
    });
    olc(urunun + QStringLiteral("every row fetched, ") + buyuk, 1500, [&] {
        w.cxButton2Click();
        ds->recordCount();
    });
    w.Sorgu_stok_id.clear();
    w.Sorgu_ftarih->setDate(QDate(yil, 6, 1));
    w.Sorgu_etarih->setDate(QDate(yil, 6, 30));
    olc(QStringLiteral("stock movements, every product in a month, first screen"), 100, [&] {
        w.cxButton2Click();
        ekraniDoldur(ds);
    });
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void cariHareketleri(qint64 cari)
{
    auto& w = *new TFrm_Cari_Hareket;
    w.show();
    DataSet* ds = w.Tbl_Rapor1;
    w.cariIcin(cari);
    const QString ne = QStringLiteral("account movements, one account of %1 movements, ").arg(kCariHareketi);
    olc(ne + QStringLiteral("first screen with its balances"), 100, [&] {
        w.cxButton2Click();
        ekraniDoldur(ds);
        w.SatirBakiyeTopla(kEkranSatiri - 1);
    });
    olc(ne + QStringLiteral("footer after the first screen"), 1500, [&] { footerShown(w.lbl_kayit_sayisi); },
        [&] { w.cxButton2Click(); });
    // The last row's running balance needs every row above it.
    olc(ne + QStringLiteral("running balance of the last row"), 1500, [&] {
        w.cxButton2Click();
        const int son = ds->recordCount() - 1;
        if (w.SatirBakiyeTopla(son).isEmpty())
            throw std::runtime_error("no running balance");
    });
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Secenekler secenekler(int argc, char** argv)
{
    Secenekler s;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QStringLiteral("--scale=")) && qv::bench::ScaleSize::fromOption(a.mid(8)))
            s.scale = a.mid(8);
        else if (a.startsWith(QStringLiteral("--runs=")))
            s.runs = std::max(1, a.mid(7).toInt());
        else if (a.startsWith(QStringLiteral("--cache=")))
            s.cache = a.mid(8);
        else
            throw std::runtime_error("usage: movement_bench [--scale=N|xN] [--runs=N] [--cache=DIR]");
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qv::platform::Application app(argc, argv);
    qv::platform::applyForcedFormats();
    qv::platform::ScriptedDialogs dialogs;
    qv::platform::ScriptedModalRunner modal;
    qv::platform::MemorySettingsStore store;
    qv::platform::setDialogs(&dialogs);
    qv::platform::setModalRunner(&modal);
    qv::platform::setSettingsStore(&store);
    try {
        g_secenek = secenekler(argc, argv);
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qv-movement-XXXXXX"));
        qv::platform::setProgramFolder(dir.path());
        prepareEmbeddedEngine(dir.filePath(QStringLiteral("firebird")));
        const qv::bench::ScaleSize size = *qv::bench::ScaleSize::fromOption(g_secenek.scale);
        const QString company = qv::bench::scaleCompany(g_secenek.cache, size);
        const QString kopya = dir.filePath(QStringLiteral("DEMO.FDB"));
        if (!QFile::copy(company, kopya))
            throw std::runtime_error("cannot copy the company file");
        QFile::setPermissions(kopya, QFile::ReadOwner | QFile::WriteOwner);

        new TFrm_DataModule(qApp);
        Database* db = Frm_DataModule->IBDatabase;
        db->setDatabaseName(kopya);
        db->setPassword(qv::shell::databasePassword());
        db->open();
        indeksleriEkle(db);
        const qint64 cari = hesapHareketleriEkle(db, kCariHareketi, size.year);
        const qint64 urun = urunHareketleriEkle(db, kUrunHareketi, size.year);
        Frm_DataModule->Tbl_Tanimlar->open();
        Frm_DataModule->Para_Ondalik();
        Frm_DataModule->Miktar_Ondalik();

        stokHareketleri(urun, size.year);
        cariHareketleri(cari);
        tablo();
        delete Frm_DataModule;
    } catch (const std::exception& e) {
        tablo();
        std::fprintf(stderr, "movement_bench stopped: %s\n", e.what());
        return 1;
    }
    return 0;
}

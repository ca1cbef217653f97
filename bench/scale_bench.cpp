// A real shop's company (see scalecompany.h) and every list, search and post
// that must stay fast at that size, measured through the windows' own code
// and printed as one table beside the aims. It measures and never judges a
// build: CI does not run it.
//
//   build/bench/scale_bench            the full company (built once, then cached)
//   build/bench/scale_bench --scale=100 --runs=3   a quick check on 1/100 of it
//   build/bench/scale_bench --only=index-statistics   the login and the index statistics' rows alone
//   build/bench/scale_bench --only=uretim   the login and the production rows alone
//   build/bench/scale_bench --only=account-reports    the login and the account reports' rows alone
//   build/bench/scale_bench --only=cheques   the login and the cheque and payroll rows alone
//   build/bench/scale_bench --only=stokrapor   the login and the stock reports' rows alone, with the
//                                              whole inventory value and profit and loss beside their
//                                              forms before they streamed
//   build/bench/scale_bench --only=csrapor   the login and the cheque reports' rows alone
//   build/bench/scale_bench --only=yonetim   the login and the management reports' rows alone
//   build/bench/scale_bench --only=portfoy   the login and the portfolio list and history rows alone
//   build/bench/scale_bench --only=uyari     the login and the reminder's rows alone
//   build/bench/scale_bench --only=csliste   the login and the payroll list's show-all and filter rows
//   build/bench/scale_bench --only=aktarim   the login and the Excel import and label rows alone
//   build/bench/scale_bench --only=tasarim   the template designer's rows alone (no company needed)
//   build/bench/scale_bench --only=eliste    the login and the e-document list rows alone
//   build/bench/scale_bench --only=tills     the login and ten tills and an office on one server
//   build/bench/scale_bench --only=acilis    the login and the document, voucher and filter opening rows
//   build/bench/scale_bench --only=gibdurum  the login and the invoice list's "GİB Durum Güncelle" rows alone
//   build/bench/scale_bench --only=olcek     the login, the physical references, the six big lists
//                                            (each step until painted) and the program's memory
//   build/bench/scale_bench --only=ublaktar  the login and the UBL-TR invoice import's row alone
//   build/bench/scale_bench --only=eposta    the login and the e-mail message row alone
//   build/bench/scale_bench --only=ilksayfa  the login and the biggest reports' first page rows alone
//   build/bench/scale_bench --only=satir     the login and the invoice line post rows alone
//   build/bench/scale_bench --only=bakiye    the login, the kept balances' check and fold, all accounts' balances
//   build/bench/scale_bench --only=secici    the login, the product index, the picker's and the barcode entry's rows
//   build/bench/scale_bench --only=filtre    the login and the invoice list filter's rows alone
//   build/bench/scale_bench --only=barkod    the login and the barcode scan into a long invoice alone
//   build/bench/scale_bench --only=listeler  the login, the references, the product list's and the stock
//                                            summary's every row, with a checksum of what they show
//   build/bench/scale_bench --scale=x10      a chain's head office: 1,000,000 products (by hand)
//   a build that was stopped resumes where it stopped when the same command is run again (its .part file is kept)
//
// Every timed row is divided by a physical reference measured at the start
// of the same run (an indexed lookup, a plain fetch of the same rows' key
// columns, a prepared insert), so a loaded machine still shows where the
// program stands; memory is the process's private memory (smaps_rollup).

#include "bench/acilis_bench.h"
#include "bench/aktarim_bench.h"
#include "bench/eliste_bench.h"
#include "bench/ilksayfa_bench.h"
#include "bench/tasarim_bench.h"
#ifdef QV_TILLS_BENCH
#include "bench/tills.h"
#endif
#include "bench/gibdurum_bench.h"
#include "bench/olcek.h"
#include "bench/ublaktar_bench.h"
#include "bench/eposta_bench.h"
#include "bench/scalecompany.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/engine.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/guncelleme.h"
#include "db/templatebuilder.h"
#include "documents/fatura_liste.h"
#include "documents/uyari.h"
#include "accounts/bakiye_listeleri.h"
#include "accounts/cari_liste.h"
#include "accounts/cari_rapor.h"
#include "stock/stok_rapor.h"
#include "accounts/cs_bordro.h"
#include "accounts/cs_fis_liste.h"
#include "accounts/cs_rapor.h"
#include "accounts/cs_liste.h"
#include "accounts/cs_tarihce.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/inifile.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/widgets.h"
#include "reports/babs_liste.h"
#include "reports/kzrapor.h"
#include "reports/yonetim_rapor.h"
#include "shell/bakiyebakimi.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/datamodule_rapor.h"
#include "shell/dbsettings.h"
#include "shell/giris.h"
#include "shell/indeksistatistik.h"
#include "shell/mainform.h"
#include "shell/passwords.h"
#include "stock/barkod_okut.h"
#include "stock/belgesatiri.h"
#include "stock/stok_bakiye.h"
#include "stock/stok_liste.h"
#include "stock/stok_ozet.h"
#include "stock/stok_sec.h"
#include "stock/urunindeksi.h"
#include "stock/uretim_rapor.h"
#include "till/satis_rapor.h"

#include <QDate>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <time.h>

#include <map>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#ifndef QV_BENCH_CACHE
#define QV_BENCH_CACHE "."
#endif

using namespace qv::data;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    qv::bench::ScaleSize size;
    int runs = 5;
    double budgetSeconds = 60; // per measure: a slow one stops after its first run
    QString cache = QStringLiteral(QV_BENCH_CACHE);
    bool memory = false;
    QString only; // one group of rows, besides the login
};

// What an aim is taken on.
enum class On { P95, Median, Peak };

// The physical reference a row's figure is divided by, measured in the same
// run (see measureReferences): a loaded machine slows both alike.
enum class Ref { None, Lookup, Products, Accounts, Invoices, Insert };

struct Row {
    QString operation;
    std::vector<double> samples; // ms, or MB for memory
    On on = On::Median;
    double aim = 0;             // same unit as the samples; 0: kept as it is, no number
    QString aimText;
    QString unit = QStringLiteral("ms");
    Ref ref = Ref::None;
    double ratioAim = 0; // at most this many times the reference; 0: none
};

std::vector<Row> g_rows;
Options g_options;

// The references' medians in ms, once measured.
std::map<Ref, double> g_refs;

QString refName(Ref r)
{
    switch (r) {
    case Ref::Lookup: return QStringLiteral("lookup");
    case Ref::Products: return QStringLiteral("products");
    case Ref::Accounts: return QStringLiteral("accounts");
    case Ref::Invoices: return QStringLiteral("invoices");
    case Ref::Insert: return QStringLiteral("insert");
    case Ref::None: break;
    }
    return {};
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// Runs `once` up to the run count, fewer when the budget is spent; `before`
// puts things back between runs and is not timed.
std::vector<double> measure(const std::function<void()>& once, const std::function<void()>& before = {},
                            int runs = 0)
{
    std::vector<double> out;
    const int n = runs > 0 ? runs : g_options.runs;
    const auto start = Clock::now();
    for (int i = 0; i < n; ++i) {
        if (before)
            before();
        const auto t = Clock::now();
        once();
        out.push_back(msSince(t));
        if (msSince(start) / 1000.0 > g_options.budgetSeconds)
            break;
    }
    return out;
}

// Resident memory of this process, in MB: the peak so far and now.
double statusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// With --memory: where the memory is after each step, to stderr. The
// allocator's figures cover its main heap and the blocks it maps alone;
// the rest of the resident memory is the engine's cache and pools and the
// libraries.
void memTrace(const char* where)
{
    if (!g_options.memory)
        return;
    const struct mallinfo2 mi = mallinfo2();
    const qv::bench::PrivatePages own = qv::bench::privatePages();
    std::fprintf(stderr, "    memory %-40s resident %6.1f MB, peak %6.1f MB, private clean %6.1f MB, dirty %6.1f MB, "
                 "shared clean %6.1f MB | heap in use %6.1f MB, free %6.1f MB, mapped blocks %6.1f MB\n",
                 where, statusMb("VmRSS:"), statusMb("VmHWM:"), own.cleanMb, own.dirtyMb, own.sharedCleanMb,
                 double(mi.uordblks) / 1048576.0, double(mi.fordblks) / 1048576.0, double(mi.hblkhd) / 1048576.0);
}

// A row of times, divided by `ref` (by default the indexed lookup: every
// timed row shows where it stands against the machine's pace).
void add(const QString& operation, std::vector<double> samples, On on, double aim, const QString& aimText,
         Ref ref = Ref::Lookup, double ratioAim = 0)
{
    std::fprintf(stderr, "  measured: %s\n", qPrintable(operation));
    memTrace(qPrintable(operation.left(40)));
    g_rows.push_back({operation, std::move(samples), on, aim, aimText, QStringLiteral("ms"), ref, ratioAim});
}

// A row of memory in MB, judged on its one figure.
void addMemory(const QString& operation, double mb, double aim, const QString& aimText)
{
    std::fprintf(stderr, "  measured: %s (%.0f MB)\n", qPrintable(operation), mb);
    g_rows.push_back({operation, {mb}, On::Peak, aim, aimText, QStringLiteral("MB")});
}

// The rows a list's grid asks for before it is first painted.
constexpr int kScreenRows = 40;

void fillScreen(DataSet* ds)
{
    if (ds->fetchedCount() < kScreenRows)
        ds->fetchMore(kScreenRows - ds->fetchedCount());
}

QString fmt(double v, const QString& unit)
{
    if (unit == QStringLiteral("count"))
        return QString::number(v, 'f', 0);
    return unit == QStringLiteral("MB") ? QStringLiteral("%1 MB").arg(v, 0, 'f', 0)
           : v >= 1000                  ? QStringLiteral("%1 s").arg(v / 1000.0, 0, 'f', 2)
                                        : QStringLiteral("%1 ms").arg(v, 0, 'f', v < 10 ? 3 : 1);
}

void printTable(double buildSeconds)
{
    if (!g_refs.empty()) {
        std::printf("\nreferences of this run (medians):");
        for (const auto& [ref, ms] : g_refs)
            std::printf("  %s %s", qPrintable(refName(ref)), qPrintable(fmt(ms, QStringLiteral("ms"))));
        std::printf("\n");
    }
    std::printf("\n%-68s %5s %11s %11s  %-32s %17s %-10s\n", "operation", "runs", "median", "p95", "aim",
                "ratio to ref", "ratio aim");
    std::printf("%s\n", QString(162, u'-').toUtf8().constData());
    for (const Row& r : g_rows) {
        const double med = percentile(r.samples, 0.5);
        const double p95 = percentile(r.samples, 0.95);
        const double judged = r.on == On::P95 ? p95 : r.on == On::Peak ? percentile(r.samples, 1.0) : med;
        const bool over = r.aim > 0 && judged > r.aim;
        const double ref = g_refs.count(r.ref) ? g_refs.at(r.ref) : 0;
        const double ratio = ref > 0 ? judged / ref : 0;
        const bool overRatio = r.ratioAim > 0 && ratio > r.ratioAim;
        // Padding counts characters, not the bytes of the Turkish letters.
        const QString line = QStringLiteral("%1 %2 %3 %4  %5 %6 %7%8%9")
                                 .arg(r.operation.leftJustified(68))
                                 .arg(r.samples.size(), 5)
                                 .arg(fmt(med, r.unit), 11)
                                 .arg(r.on == On::P95 ? fmt(p95, r.unit) : QStringLiteral("-"), 11)
                                 .arg(r.aimText.leftJustified(32))
                                 .arg(ratio > 0 ? QStringLiteral("%1× %2")
                                                      .arg(ratio, 0, 'f', ratio < 10 ? 2 : 0)
                                                      .arg(refName(r.ref).leftJustified(8))
                                                : QStringLiteral("-"),
                                      17)
                                 .arg((r.ratioAim > 0 ? QStringLiteral("≤ %1×").arg(r.ratioAim) : QString())
                                          .leftJustified(10))
                                 .arg(over ? QStringLiteral(" over aim") : QString())
                                 .arg(overRatio ? QStringLiteral(" over ratio aim") : QString());
        std::printf("%s\n", line.toUtf8().constData());
    }
    if (buildSeconds >= 0)
        std::printf("\ncompany generated in this run: %.1f s\n", buildSeconds);
    std::fflush(stdout);
}

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const auto valueOf = [&](const char* name) -> std::optional<QString> {
            const QString prefix = QStringLiteral("--%1=").arg(QLatin1String(name));
            return a.startsWith(prefix) ? std::optional(a.mid(prefix.size())) : std::nullopt;
        };
        if (auto v = valueOf("scale"); v && qv::bench::ScaleSize::fromOption(*v))
            o.size = *qv::bench::ScaleSize::fromOption(*v);
        else if (auto v = valueOf("runs"))
            o.runs = std::max(1, v->toInt());
        else if (auto v = valueOf("budget"))
            o.budgetSeconds = std::max(1, v->toInt());
        else if (auto v = valueOf("cache"))
            o.cache = *v;
        else if (a == QStringLiteral("--memory"))
            o.memory = true;
        else if (auto v = valueOf("only");
                 v && (*v == QStringLiteral("index-statistics") || *v == QStringLiteral("uretim")
                       || *v == QStringLiteral("account-reports") || *v == QStringLiteral("cheques")
                       || *v == QStringLiteral("stokrapor")
                       || *v == QStringLiteral("csrapor")
                       || *v == QStringLiteral("yonetim")
                       || *v == QStringLiteral("portfoy")
                       || *v == QStringLiteral("uyari")
                       || *v == QStringLiteral("csliste")
                       || *v == QStringLiteral("aktarim")
                       || *v == QStringLiteral("tasarim")
                       || *v == QStringLiteral("eliste")
                       || *v == QStringLiteral("tills")
                       || *v == QStringLiteral("acilis")
                       || *v == QStringLiteral("gibdurum")
                       || *v == QStringLiteral("olcek")
                       || *v == QStringLiteral("ublaktar")
                       || *v == QStringLiteral("eposta")
                       || *v == QStringLiteral("ilksayfa") || *v == QStringLiteral("satir")
                       || *v == QStringLiteral("bakiye")
                       || *v == QStringLiteral("secici")
                       || *v == QStringLiteral("filtre")
                       || *v == QStringLiteral("barkod")
                       || *v == QStringLiteral("listeler")))
            o.only = *v;
        else {
            std::fprintf(stderr,
                         "usage: scale_bench [--scale=N] [--runs=N] [--budget=SECONDS] [--cache=DIR] [--memory]\n"
                         "                   [--only=index-statistics|uretim|account-reports|cheques|stokrapor|csrapor|yonetim|portfoy|uyari|csliste|aktarim|tasarim|eliste|tills|acilis|gibdurum|olcek|ublaktar|eposta|ilksayfa|satir|bakiye|secici|filtre|barkod|listeler]\n"
                         "  --scale=N   a company 1/N of the full size (quick check)\n"
                         "  --scale=xN  N shops in one company (x10: a chain's head office, 1,000,000 products; by hand)\n"
                         "  --runs=N    runs of each measure (default 5)\n"
                         "  --budget=S  a measure stops after the run that passes S seconds (default 60)\n"
                         "  --cache=DIR where the generated company is kept\n"
                         "  --memory    where the memory is after each step, to stderr\n"
                         "  --only=index-statistics  the login and the index statistics' rows alone\n"
                         "  --only=uretim  the login and the production rows alone\n"
                         "  --only=account-reports   the login and the account reports' rows alone\n"
                         "  --only=cheques           the login and the cheque and payroll rows alone\n"
                         "  --only=stokrapor         the login and the stock reports' rows alone\n"
                         "  --only=csrapor           the login and the cheque reports' rows alone\n"
                         "  --only=yonetim           the login and the management reports' rows alone\n"
                         "  --only=portfoy           the login and the portfolio list and history rows alone\n"
                         "  --only=uyari             the login and the reminder's rows alone\n"
                         "  --only=csliste           the login and the payroll list's show-all and filter rows\n"
                         "  --only=aktarim           the login and the Excel import and label rows alone\n"
                         "  --only=tasarim           the template designer's rows alone (no company needed)\n"
                         "  --only=eliste            the login and the e-document list rows alone\n"
                         "  --only=tills             the login and ten tills and an office on one server\n"
                         "  --only=acilis            the login and the document, voucher and filter opening rows\n"
                         "  --only=gibdurum          the login and the \"GİB Durum Güncelle\" rows alone\n"
                         "  --only=olcek             the login, the references, the six big lists and the memory\n"
                         "  --only=ublaktar          the login and the UBL-TR invoice import's row alone\n"
                         "  --only=eposta            the login and the e-mail message row alone\n"
                         "  --only=ilksayfa          the login and the biggest reports' first page rows alone\n"
                         "  --only=satir             the login and the invoice line post rows alone\n"
                         "  --only=bakiye            the login, the kept balances' check and fold, all accounts' balances\n"
                         "  --only=secici            the login, the product index, the picker's and the barcode entry's rows alone\n"
                         "  --only=filtre            the login and the invoice list filter's rows alone\n"
                         "  --only=barkod            the login and the barcode scan into a long invoice alone\n"
                         "  --only=listeler          the login, the references, the product list's and the stock summary's\n"
                         "                           every row, each with a checksum of every shown cell\n");
            std::exit(2);
        }
    }
    return o;
}

// A program folder as a first start leaves it, with the company file copied
// in, the data modules of the program, and the company's first user.
class Program {
public:
    explicit Program(const QString& companyFile) : m_dir(QDir::tempPath() + QStringLiteral("/qv-scale-XXXXXX"))
    {
        qv::platform::setDialogs(&m_dialogs);
        qv::platform::setModalRunner(&m_modal);
        qv::platform::setSettingsStore(&m_store);
        qv::platform::setProgramFolder(m_dir.path());
        QDir program(m_dir.path());
        program.mkpath(QStringLiteral("Ayarlar"));
        program.mkpath(QStringLiteral("Veri/Bos_Data"));
        // The report windows preview the shipped templates.
        if (!QFile::link(QStringLiteral(QV_RAPOR_DIR), program.filePath(QStringLiteral("Rapor"))))
            throw std::runtime_error("cannot reach the report templates");
        qv::db::buildTemplate(qv::db::Template::Firma, veri(QStringLiteral("FIRMA.FDB")), {});
        // The measures write (the line posts): they get a copy of the cached file.
        if (!QFile::copy(companyFile, veri(QStringLiteral("DEMO.FDB"))))
            throw std::runtime_error("cannot copy the company file");
        QFile::setPermissions(veri(QStringLiteral("DEMO.FDB")), QFile::ReadOwner | QFile::WriteOwner);
        // On the disk before anything is timed: left to the kernel, the
        // copy's writing starts half a minute later, in the middle of the rows.
        {
            QFile kopya(veri(QStringLiteral("DEMO.FDB")));
            if (!kopya.open(QIODevice::ReadWrite) || ::fsync(kopya.handle()) != 0)
                throw std::runtime_error("cannot write the company file's copy to the disk");
        }
        // A company cached by an earlier build is brought up to this one
        // here, outside the time: left to the login, every run would time the
        // upgrade as the open, and the upgrade sets the statistics for a
        // recompute that runs beside the rows.
        const QString yedek = qv::db::guncelle(veri(QStringLiteral("DEMO.FDB")), {}, qv::db::Template::Data);
        if (!yedek.isEmpty())
            QFile::remove(yedek);
        // Marked as recomputed, so the open does not start the recompute: the
        // lists are measured on the statistics as the indexes were made, and
        // the recompute with what it changes is measured on its own, last.
        {
            Database db;
            db.setDatabaseName(veri(QStringLiteral("DEMO.FDB")));
            db.open();
            db.executeImmediate(QStringLiteral("update INDEKS_ISTATISTIK set ZAMAN = current_timestamp"));
            db.close();
        }
        qv::platform::IniFile(program.filePath(QStringLiteral("Ayarlar/Db_Ayar.ini")))
            .writeString(qv::shell::kDbYolSection, qv::shell::kDbYolKey, veriFolder());

        new TFrm_DataModule_Firma(qApp);
        new TFrm_DataModule(qApp);
        new TFrm_DataModule_Rapor(qApp);
        Frm_DataModule_Firma->IBDatabase->setDatabaseName(veri(QStringLiteral("FIRMA.FDB")));
        Frm_DataModule_Firma->IBDatabase->open();
        firmaExec(QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                                 "values (gen_id(GEN_FIRMA_TANIM_ID, 1), ?, ?, ?)"),
                  {QStringLiteral("DEMO"), QStringLiteral("Demo Market Ltd. Şti."), QStringLiteral("DEMO")});
        // Every right, as the first administrator gets: the windows check them.
        QStringList kolonlar{QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"), QStringLiteral("ADI_SOYADI")};
        QVariantList degerler{QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("gizli")),
                              QStringLiteral("Yönetici")};
        for (const QString& hak : kKullaniciYetkiColumns) {
            kolonlar << hak;
            degerler << QStringLiteral("True");
        }
        firmaExec(QStringLiteral("insert into KULLANICI (ID, %1) values (gen_id(GEN_FIRMA_TANIM_ID, 1)%2)")
                      .arg(kolonlar.join(u','), QStringLiteral(", ?").repeated(int(kolonlar.size()))),
                  degerler);
    }
    ~Program()
    {
        delete Frm_DataModule_Rapor;
        delete Frm_DataModule;
        delete Frm_DataModule_Firma;
    }

    QString veriFolder() const { return QDir(m_dir.path()).filePath(QStringLiteral("Veri")); }
    QString veri(const QString& name) const { return veriFolder() + u'/' + name; }

private:
    static void firmaExec(const QString& sql, const QVariantList& params)
    {
        Transaction tr(Frm_DataModule_Firma->IBDatabase);
        Statement st(Frm_DataModule_Firma->IBDatabase, &tr);
        st.setSql(sql);
        st.setParams(params);
        st.execute();
        tr.commit();
    }

    QTemporaryDir m_dir;
    qv::platform::ScriptedDialogs m_dialogs;
    qv::platform::ScriptedModalRunner m_modal;
    qv::platform::MemorySettingsStore m_store;
};

void measureLogin(Program& program)
{
    const auto login = [&](qv::shell::CompanyLook* look) {
        if (qv::shell::checkLogin(QStringLiteral("DEMO"), QStringLiteral("admin"), QStringLiteral("gizli"), false, look)
            != qv::shell::LoginResult::Ok)
            throw std::runtime_error("the login was refused");
    };
    // Its two parts one after the other, as the login did them before the
    // company's file was looked at beside the password's check.
    login(nullptr);
    const QString stored =
        Frm_DataModule_Firma->Tbl_Kullanicilar->fieldByName(QStringLiteral("SIFRE")).asString();
    std::vector<double> check = measure([&] {
        if (!qv::shell::verifyPassword(stored, QStringLiteral("gizli")))
            throw std::runtime_error("the password was refused");
    });
    const double checkMs = percentile(check, 0.5);
    add(QStringLiteral("login's part: the Argon2id check alone"), std::move(check), On::Median, 0,
        QStringLiteral("no aim (its cost is its safety)"));
    // The login dialog comes up with no company open: the company the last
    // run opened is closed first, outside the time. Closing one stops its
    // background check, which a company switch waits for: a row of its own.
    const auto kapat = [] { Frm_DataModule->IBDatabase->close(); };
    const auto ac = [&] { qv::shell::openCompanyDatabase(program.veriFolder()); };
    add(QStringLiteral("login's part: the company database opened alone"), measure(ac, kapat), On::Median, 0,
        QStringLiteral("no aim"));
    add(QStringLiteral("company switch's part: the open company closed"),
        measure(kapat, ac), On::Median, 0, QStringLiteral("no aim"));
    // The login button's work: the company and user rows, the Argon2id check
    // with the company's file opened beside it, the attachment handed over.
    // The check's cost is its safety and is kept: the aim is the check as
    // this machine runs it (about 150 ms on a quiet one) and 50 ms for the
    // rest, the 200 ms of a quiet machine.
    add(QStringLiteral("login (Argon2id check + company open beside it)"), measure([&] {
            qv::shell::CompanyLook look(program.veriFolder());
            login(&look);
            qv::shell::openCompanyDatabase(program.veriFolder(), &look);
        }, kapat),
        On::Median, checkMs + 50, QStringLiteral("≤ the check + 50 ms (%1 ms)").arg(checkMs + 50, 0, 'f', 0));
    // The open's check of the kept balances runs beside the windows; the
    // lists below are measured once it is done, as on a company opened a
    // little while ago (it is measured on its own below).
    {
        QEventLoop wait;
        QObject::connect(Frm_DataModule->Bakim, &qv::shell::BakiyeBakimi::denetimBitti, &wait, &QEventLoop::quit);
        wait.exec();
    }
    Frm_DataModule->Tbl_Tanimlar->open();
    Frm_DataModule->Para_Ondalik();
    Frm_DataModule->Miktar_Ondalik();
    add(QStringLiteral("main window (created and shown to the user's rights)"), measure([] {
            auto main = std::make_unique<TFrm_Ana_Form>();
            main->FormShow();
        }),
        On::Median, 100, QStringLiteral("≤ 100 ms (kept as today)"));
}

// The upkeep of the kept balances on an attachment of its own, as the
// program runs it at every company open: the check, and a fold's turn over
// every key (later turns read only what was written since).
void measureBalanceUpkeep(Program& program)
{
    Database db;
    db.setDatabaseName(program.veri(QStringLiteral("DEMO.FDB")));
    db.setCachePages(qv::shell::kBakimCachePages);
    db.open();
    add(QStringLiteral("kept balances check at company open (every kept table)"), measure([&] {
            if (!qv::shell::bakiyeleriDenetle(db))
                throw std::runtime_error("another check was running");
        }),
        On::Median, 10000,
        QStringLiteral("≤ 10 s, in the background (%1 groups at once)").arg(qv::shell::denetimEsZamanliligi()));
    // What the person working meets meanwhile: a list's query on the windows'
    // attachment, again and again while the check runs on threads of its own.
    {
        std::atomic<bool> bitti{false};
        std::vector<double> check;
        std::thread arka([&] {
            std::unique_ptr<Database> own = db.attachAgain(qv::shell::kBakimCachePages);
            const auto t = Clock::now();
            const bool ran = qv::shell::bakiyeleriDenetle(*own).has_value();
            check.push_back(ran ? msSince(t) : -1);
            own->close();
            bitti = true;
        });
        std::vector<double> foreground;
        while (!bitti) {
            const auto t = Clock::now();
            Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
            st.setSql(QStringLiteral("select * from SP_CARI_BAKIYE"));
            for (st.execute(); !st.eof(); st.next()) {
            }
            foreground.push_back(msSince(t));
        }
        arka.join();
        if (check.empty() || check[0] < 0)
            throw std::runtime_error("another check was running");
        const QString name =
            QStringLiteral("balances of all accounts while the check runs beside them (%1 runs)").arg(foreground.size());
        add(name, std::move(foreground), On::Median, 200, QStringLiteral("≤ 200 ms, as without it"), Ref::Accounts);
        add(QStringLiteral("kept balances check while that list is read again and again"), std::move(check),
            On::Median, 10000, QStringLiteral("≤ 10 s, in the background"));
    }
    add(QStringLiteral("kept balances fold, a turn over every key"), measure([&] {
            if (!qv::shell::bakiyeleriTopla(db, qv::shell::Toplama::Hepsi))
                throw std::runtime_error("another fold was running");
        }),
        On::Median, 10000, QStringLiteral("≤ 10 s, in the background"));
    db.close();
}

// "Raporla" of a report window until its preview has painted (the preview
// closed after each run).
// A report that finds no rows shows its message instead: the step is then
// timed as it ran, and `bos` set.
std::vector<double> measurePreview(TRaporPenceresi& w, bool* bos = nullptr)
{
    std::vector<double> out;
    const auto start = Clock::now();
    for (int i = 0; i < g_options.runs; ++i) {
        const auto t = Clock::now();
        const std::optional<double> ms = qv::bench::untilModalPainted([&] { w.Raporla(); });
        out.push_back(ms ? *ms : msSince(t));
        if (!ms && bos)
            *bos = true;
        if (msSince(start) / 1000.0 > g_options.budgetSeconds)
            break;
    }
    return out;
}

// Lists stay open until the memory is read, as a user leaves them open.
struct OpenLists {
    std::unique_ptr<TFrm_Stok_Sec> picker;
    std::unique_ptr<TFrm_Stok_Liste> products;
    std::unique_ptr<TFrm_Cari_Liste> accounts;
    std::unique_ptr<TFrm_Fatura_Liste> invoices;
    std::unique_ptr<TFrm_Stok_Bakiye> balances;
    std::unique_ptr<TFrm_Stok_Ozet_Liste> summary;
};

// A list closed as the user closes it (its window deletes itself).
template <class W>
void closeList(std::unique_ptr<W>& window)
{
    if (!window)
        return;
    QPointer<QWidget> w(window.release());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete w.data();
}

// The machine's pace at the engine's smallest step, which every timed row is
// divided by: a product found by its barcode through the index.
void measureLookupReference(const qv::bench::ScaleSize& size)
{
    Database* db = Frm_DataModule->IBDatabase;
    Transaction* tr = Frm_DataModule->Tr_List;
    QStringList barcodes;
    for (int i = 0; i < 200; ++i)
        barcodes << qv::bench::productBarcode(1 + (i * 104729) % size.products);
    qv::bench::indexedLookups(db, tr, barcodes); // the statement prepared, the index's pages read
    std::vector<double> lookups = qv::bench::indexedLookups(db, tr, barcodes);
    g_refs[Ref::Lookup] = percentile(lookups, 0.5);
    add(QStringLiteral("reference: a product by its barcode through the index"), std::move(lookups), On::P95, 0,
        QStringLiteral("the machine's pace"));
}

// The machine's own pace on this company, before any window: the rows
// below are divided by these.
void measureReferences(const qv::bench::ScaleSize& size)
{
    Database* db = Frm_DataModule->IBDatabase;
    Transaction* tr = Frm_DataModule->Tr_List;
    measureLookupReference(size);
    const auto fetch = [&](Ref ref, const QString& what, const QString& sql) {
        qv::bench::plainFetch(db, tr, sql); // the pages read once, as the lists find them
        std::vector<double> runs = measure([&] { qv::bench::plainFetch(db, tr, sql); });
        g_refs[ref] = percentile(runs, 0.5);
        add(QStringLiteral("reference: ") + what, std::move(runs), On::Median, 0, QStringLiteral("the machine's pace"),
            ref);
    };
    fetch(Ref::Products, QStringLiteral("every product's four key columns, plain fetch"),
          QStringLiteral("select ID, STOK_KODU, STOK_ADI, BARKOD from STOK"));
    fetch(Ref::Accounts, QStringLiteral("every account's four key columns, plain fetch"),
          QStringLiteral("select ID, KODU, UNVANI, VERGI_NO from CARI"));
    fetch(Ref::Invoices, QStringLiteral("the year's invoices' four key columns, plain fetch"),
          QStringLiteral("select ID, EVRAK_NO, TARIH, CARI_ID from FATURA where TARIH between '%1-01-01' and "
                         "'%1-12-31'")
              .arg(size.year));
    std::vector<double> inserts = qv::bench::preparedInserts(Frm_DataModule->IBDatabase, 1000);
    g_refs[Ref::Insert] = percentile(inserts, 0.5);
    add(QStringLiteral("reference: an invoice line's width by a prepared insert, no triggers"), std::move(inserts),
        On::P95, 0, QStringLiteral("the machine's pace"), Ref::Insert);
}

// The program's own part of the private memory: the engine's allocations
// (its page cache, sized for the speed aims) counted apart.
struct ProgramMemory {
    double privateMb = 0;
    double engineMb = 0;
    // The libraries' pages that counted as private at that moment: no part
    // of the figures above, shown beside them.
    double cleanMb = 0;
    double own() const { return privateMb - engineMb; }
};

ProgramMemory programMemory()
{
    malloc_trim(0);
    const qv::bench::PrivatePages pages = qv::bench::privatePages();
    return {pages.dirtyMb, qv::bench::engineMb(Frm_DataModule->IBDatabase), pages.cleanMb};
}

// The company's product index, built at the first picker or scan of a
// company and kept while it is open: its time and the memory it holds.
void measureProductIndex(const qv::bench::ScaleSize& size)
{
    const double before = programMemory().own();
    add(QStringLiteral("product index built (once a company, at %1 products)").arg(size.products),
        measure([] { qv::stock::UrunIndeksi::of(Frm_DataModule->IBDatabase).hazirla(); }, {}, 1), On::Median,
        size.headOffice() ? 10000 : 2000,
        size.headOffice() ? QStringLiteral("≤ 10 s, a head office") : QStringLiteral("≤ 2 s, once a company"));
    addMemory(QStringLiteral("product index, private memory it holds"), programMemory().own() - before, 150,
              QStringLiteral("≤ 150 MB at 1,000,000 products"));
}

// With --only=listeler: the process's processor time of a step, to stderr
// (the engine reads in the caller's thread): steadier than its wall time
// on a loaded machine.
class CpuTime {
public:
    explicit CpuTime(QString what) : m_what(std::move(what)), m_start(now()) {}
    ~CpuTime()
    {
        if (g_options.only == QStringLiteral("listeler"))
            std::fprintf(stderr, "  cpu %s: %.0f ms\n", qPrintable(m_what), now() - m_start);
    }

private:
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
    }
    QString m_what;
    double m_start;
};

// What a grid shows of every row, to stderr: the rows, and a checksum of
// every cell's text of every column in the grid's order, row by row, so two
// builds can be compared over the whole list.
void shownChecksum(const QString& what, QTableView* grid)
{
    const QAbstractItemModel* m = grid->model();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList headers;
    for (int c = 0; c < m->columnCount(); ++c)
        headers << m->headerData(c, Qt::Horizontal).toString() + (grid->isColumnHidden(c) ? QStringLiteral("(hidden)") : QString());
    hash.addData(headers.join(u'\t').toUtf8());
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            hash.addData(m->index(r, c).data().toString().toUtf8());
            hash.addData("\t");
        }
    std::fprintf(stderr, "  %s: %d rows, %d columns, shown cells' checksum %s\n", qPrintable(what), m->rowCount(),
                 m->columnCount(), hash.result().toHex().constData());
}

// What the two lists' statements cost in parts, each fetched whole and
// every column read (the median of three, to stderr): where their time goes.
void listQueryParts(const qv::bench::ScaleSize& size)
{
    Database* db = Frm_DataModule->IBDatabase;
    Transaction* tr = Frm_DataModule->Tr_List;
    const QString y = QString::number(size.year);
    QString sums;
    QString total;
    for (int ay = 1; ay <= 12; ++ay) {
        sums += QStringLiteral(", sum(A.G%1)").arg(ay);
        total += QStringLiteral("%1A.G%2").arg(ay > 1 ? QStringLiteral(" + ") : QString()).arg(ay);
    }
    const QString avg = QStringLiteral(", cast(iif(12 > 0, cast(cast(sum(%1) as numeric(18,6)) / 12 as numeric(18,4)), 0) "
                                       "as numeric(18,4))").arg(total);
    const QString cols = QStringLiteral(
        "stok.ID, stok.STOK_KODU, stok.STOK_ADI, stok_grup.pr_name, stok.MARKA, stok.MODEL, stok.BARKOD, "
        "stok.ALIS_FIYAT, stok.SATIS_FIYAT, BIRIM.BIRIM AS BIRIM1, stok.KDV, stok.URETICI_KODU, stok.RAF, stok.GOZ, "
        "stok.URETICI, stok.STOK_TIPI, stok.OZELKOD1, stok.OZELKOD2, stok.OZELKOD3, stok.AGIRLIK, stok.\"MINIMUM\", "
        "stok.HIZLI_SATIS_FIYAT, stok.FIYAT_1, stok.FIYAT_2, stok.FIYAT_3");
    const QString joins = QStringLiteral(" left outer join stok_grup on (stok.stok_grup_id = stok_grup.pr_id) "
                                         "left outer join BIRIM on (STOK.BIRIM = BIRIM.EFKODU)");
    const QString byName = QStringLiteral(" order by stok_adi collate pxw_turk");
    const std::vector<std::pair<const char*, QString>> parts = {
        {"summary: the procedure", QStringLiteral("select * from STOK_AYLIK_MIKTAR(%1, 1)").arg(y)},
        {"summary: products in code order", QStringLiteral("select S.ID, S.STOK_KODU, S.STOK_ADI from STOK S order by S.STOK_KODU, S.ID")},
        {"summary: kept sums grouped (index walk)", QStringLiteral("select A.STOK_ID, sum(%1)%2%3 from STOK_AYLIK A where A.YIL = %4 group by A.STOK_ID").arg(total, avg, sums, y)},
        {"summary: kept sums grouped (sorted)", QStringLiteral("select A.STOK_ID + 0, sum(%1)%2%3 from STOK_AYLIK A where A.YIL = %4 group by A.STOK_ID + 0").arg(total, avg, sums, y)},
        {"summary: kept rows, no grouping", QStringLiteral("select A.STOK_ID, %1, A.G1, A.G2, A.G3, A.G4, A.G5, A.G6, A.G7, A.G8, A.G9, A.G10, A.G11, A.G12 from STOK_AYLIK A where A.YIL = %2").arg(total, y)},
        {"list: whole statement", QStringLiteral("select ") + cols + QStringLiteral(" from stok") + joins + byName},
        {"list: no joins", QStringLiteral("select ") + QString(cols).replace(QStringLiteral("stok_grup.pr_name"), QStringLiteral("stok.STOK_GRUP_ID")).replace(QStringLiteral("BIRIM.BIRIM AS BIRIM1"), QStringLiteral("stok.BIRIM")) + QStringLiteral(" from stok") + byName},
        {"list: no order", QStringLiteral("select ") + cols + QStringLiteral(" from stok") + joins},
        {"list: four columns by name", QStringLiteral("select ID, STOK_KODU, STOK_ADI, BARKOD from stok") + byName},
        {"list: kept balances", QStringLiteral("select b.STOK_ID, b.MIKTAR from STOK_BAKIYE b")},
    };
    for (const auto& [what, sql] : parts) {
        std::vector<double> runs;
        for (int i = 0; i < 3; ++i)
            runs.push_back(qv::bench::plainFetch(db, tr, sql));
        std::fprintf(stderr, "  part %-45s %8.0f ms\n", what, percentile(runs, 0.5));
    }
}

// Each step of a window timed until the window has painted it.
std::vector<double> measurePainted(QWidget* window, const std::function<void()>& step, int runs = 0)
{
    qv::bench::showPainted(window);
    return measure([&] { qv::bench::untilPainted(window, step); }, {}, runs);
}

// Notes a paint of any widget of one window.
class PaintSeen : public QObject {
public:
    explicit PaintSeen(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintSeen() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == m_window)
            painted = true;
        return false;
    }

private:
    QWidget* m_window;
};

// Whatever the last run left to the event loop, done.
void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A step as a click runs it: the step, then the turn of the event loop after
// it (the posted events in their order, the window's paint among them), to
// the end of that paint. What the paint posted in its turn is left to the
// loop.
void turnPainted(QWidget* window, const std::function<void()>& step)
{
    PaintSeen seen(window);
    step();
    window->update();
    QElapsedTimer waited;
    waited.start();
    while (!seen.painted) {
        QCoreApplication::sendPostedEvents();
        if (!seen.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (waited.elapsed() > 30000)
            throw std::runtime_error("a window did not paint: " + window->objectName().toStdString());
    }
}

// Each step timed so, what it left to the loop done between the runs.
std::vector<double> measureTurn(QWidget* window, const std::function<void()>& step)
{
    qv::bench::showPainted(window);
    return measure([&] { turnPainted(window, step); }, drainEvents);
}

// The three-letter pieces the most product names hold, as the company has
// them (a sample of its names): a search for one of them finds a large
// share of the products.
QStringList commonPickerTexts(int count)
{
    Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
    st.setSql(QStringLiteral("select first 2000 STOK_ADI from STOK"));
    std::map<QString, std::pair<int, QString>> seen; // lower case: names holding it, as written
    for (st.execute(); !st.eof(); st.next()) {
        const QString name = st.field(0).asString();
        QSet<QString> here;
        for (qsizetype i = 0; i + 3 <= name.size(); ++i) {
            const QString piece = name.mid(i, 3);
            if (std::all_of(piece.begin(), piece.end(), [](QChar c) { return c.isLetter(); }))
                here.insert(piece);
        }
        for (const QString& piece : std::as_const(here)) {
            auto& [n, written] = seen[piece.toLower()];
            ++n;
            written = piece;
        }
    }
    std::vector<std::pair<int, QString>> ranked;
    for (const auto& [key, value] : seen)
        ranked.push_back(value);
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList out;
    for (std::size_t i = 0; i < ranked.size() && out.size() < count; ++i)
        out << ranked[i].second;
    return out;
}

// The picker opened and its name searches.
void measurePicker(OpenLists& lists, const qv::bench::ScaleSize& size)
{
    add(QStringLiteral("product picker opened (its index built before)"), measure([&] {
            closeList(lists.picker);
            lists.picker = std::make_unique<TFrm_Stok_Sec>();
            qv::bench::showPainted(lists.picker.get());
        }),
        On::Median, 100, QStringLiteral("≤ 100 ms"));
    // Fifty different pieces of names, as users type them: one text searched
    // again would be answered from what the last search left.
    // And the ten pieces most names hold, each found in a large share of
    // the products.
    const QStringList common = commonPickerTexts(10);
    const QStringList texts = qv::bench::pickerTexts() + common;
    std::fprintf(stderr, "  common pieces: %s\n", qPrintable(common.join(u' ')));
    TFrm_Stok_Sec& picker = *lists.picker;
    std::size_t next = 0;
    const double pickerAim = size.headOffice() ? 20 : 10;
    const std::vector<double> samples = measurePainted(&picker, [&] {
            picker.Sorgu_STOK_ADI->setText(texts.at(qsizetype(next++ % std::size_t(texts.size()))));
            picker.cxButton2Click();
            fillScreen(picker.Tbl_Stok_Liste);
        }, int(texts.size()) * 2);
    std::vector<double> commonSamples;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (qsizetype(i % std::size_t(texts.size())) >= texts.size() - common.size())
            commonSamples.push_back(samples[i]);
    const QString pickerAimText =
        size.headOffice() ? QStringLiteral("p95 ≤ 20 ms, a head office") : QStringLiteral("p95 ≤ 10 ms");
    add(QStringLiteral("product picker, name contains one of %1 pieces (%2 common), first screen painted")
            .arg(texts.size())
            .arg(common.size()),
        samples, On::P95, pickerAim, pickerAimText);
    add(QStringLiteral("product picker, the %1 common pieces alone").arg(common.size()), std::move(commonSamples),
        On::P95, pickerAim, pickerAimText);
}

void measureProductList(OpenLists& lists)
{
    lists.products = std::make_unique<TFrm_Stok_Liste>();
    DataSet* list = lists.products->Tbl_Stok_Liste;
    add(QStringLiteral("product list without criteria, first screen painted"),
        measurePainted(lists.products.get(), [&] {
            lists.products->cxButton2Click();
            fillScreen(list);
        }),
        On::Median, 100, QStringLiteral("≤ 100 ms"));
    const double before = qv::bench::privateMb();
    add(QStringLiteral("product list without criteria, every row, painted"),
        measurePainted(lists.products.get(), [&] {
            const CpuTime cpu(QStringLiteral("product list"));
            lists.products->cxButton2Click();
            list->recordCount();
        }),
        On::Median, 1500, QStringLiteral("≤ 1.5 s"), Ref::Products, 6);
    addMemory(QStringLiteral("product list, private memory of every row fetched"),
              std::max(0.0, qv::bench::privateMb() - before), 0, QStringLiteral("no aim (the six lists: ≤ 200 MB)"));
    if (g_options.only == QStringLiteral("listeler"))
        shownChecksum(QStringLiteral("product list"), lists.products->cxGrid1);
}

// The barcode entry's own lookup, a different product at each scan.
void measureBarcodeEntry(const qv::bench::ScaleSize& size)
{
    TFrm_Barkod_Okut scanner;
    int nextId = 1;
    add(QStringLiteral("barcode entry lookup, a product's whole barcode"), measure([&] {
            const int id = 1 + (nextId++ * 7919) % size.products;
            if (!qv::stock::Barkod_Ara(*scanner.Tbl_Urun, qv::bench::productBarcode(id)))
                throw std::runtime_error("a barcode was not found");
        }, {}, std::max(g_options.runs, 50)),
        On::P95, 2, QStringLiteral("p95 ≤ 2 ms"));
    add(QStringLiteral("barcode entry lookup, the last five digits (contains-match)"), measure([&] {
            const int id = 1 + (nextId++ * 7919) % size.products;
            if (!qv::stock::Barkod_Ara(*scanner.Tbl_Urun, qv::bench::productBarcode(id).right(5)))
                throw std::runtime_error("a barcode was not found");
        }, {}, std::max(g_options.runs, 50)),
        On::P95, 10, QStringLiteral("p95 ≤ 10 ms, a search"));
}

void measureProducts(OpenLists& lists, const qv::bench::ScaleSize& size)
{
    measurePicker(lists, size);

    measureBarcodeEntry(size);

    measureProductList(lists);
}

void measureAllAccountBalances()
{
    add(QStringLiteral("balances of all accounts (SP_CARI_BAKIYE, no condition)"), measure([] {
            Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
            st.setSql(QStringLiteral("select * from SP_CARI_BAKIYE"));
            for (st.execute(); !st.eof(); st.next()) {
            }
        }),
        On::Median, 200, QStringLiteral("≤ 200 ms"), Ref::Accounts);
}

void measureAccounts(OpenLists& lists)
{
    lists.accounts = std::make_unique<TFrm_Cari_Liste>();
    DataSet* list = Frm_DataModule->Tbl_Cari_Liste;
    lists.accounts->cxButton1Click(); // sets the window's query text
    // The window always fetches every row for its footer; the first screen is
    // its own query text opened alone.
    QWidget* window = lists.accounts.get();
    add(QStringLiteral("account list with balances, first screen painted (window's query)"),
        measurePainted(window, [&] {
            list->close();
            list->open();
            fillScreen(list);
        }),
        On::Median, 100, QStringLiteral("≤ 100 ms"));
    add(QStringLiteral("account list with balances, every row, painted"), measurePainted(window, [&] {
            list->close();
            list->open();
            list->recordCount();
        }),
        On::Median, 500, QStringLiteral("≤ 500 ms"), Ref::Accounts);
    add(QStringLiteral("account list, the window's \"Sorgula\" (fetch and footer), painted"),
        measurePainted(window, [&] { lists.accounts->cxButton1Click(); }), On::Median, 500,
        QStringLiteral("≤ 500 ms (its full fetch)"), Ref::Accounts);
    measureAllAccountBalances();
}

// The account reports over a million movements: the balance list, one
// account's statement for the year (carry-over and running balance), and
// the monthly summary of every account.
void measureAccountReports(const qv::bench::ScaleSize& size)
{
    {
        TFrm_Cari_Bakiye w;
        add(QStringLiteral("account balance list (\"Bakiye Listesi\", every account), painted"),
            measurePainted(&w, [&] {
                w.Sorgula();
                w.liste()->recordCount();
            }),
            On::Median, 500, QStringLiteral("≤ 500 ms"));
    }
    // The title of an ordinary account, as typed in "Cari Hesap" (the
    // statement lists every account whose title holds it).
    QString unvan;
    {
        Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        st.setSql(QStringLiteral("select UNVANI from CARI where ID = ?"));
        st.setParams({size.busyAccount() + 1});
        st.execute();
        unvan = st.value(QStringLiteral("UNVANI")).toString();
    }
    // Opened as the launcher opens it: its show puts "Borç/Alacak" on
    // "Tümü", so the statement lists both sides.
    const auto rapor = [](int tur, const std::function<void(TFrm_Cari_Rapor&)>& doldur) {
        Cari_Rapor_Turu = tur;
        auto w = std::make_unique<TFrm_Cari_Rapor>();
        w->FormShow();
        doldur(*w);
        return w;
    };
    const auto ekstre = [&](const QString& baslik) {
        return rapor(4, [&](TFrm_Cari_Rapor& r) {
            qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(size.year, 1, 1));
            qv::platform::setOptionalDate(r.Sorgu_etarih, QDate(size.year, 12, 31));
            r.Sorgu_UNVANI->setText(baslik);
        });
    };
    {
        auto w = ekstre(unvan);
        add(QStringLiteral("account statement, an account's title, a year, preview painted"),
            measurePreview(*w), On::Median, 300, QStringLiteral("≤ 300 ms"));
    }
    {
        int hareket = 0;
        {
            Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
            st.setSql(QStringLiteral("select count(*) from CARI_HAREKET where CARI_ID = ?"));
            st.setParams({size.busyAccount()});
            st.execute();
            hareket = st.field(0).value().toInt();
        }
        auto w = ekstre(qv::bench::kBusyAccountTitle);
        add(QStringLiteral("account statement, busy account (%1 rows), a year, preview painted")
                .arg(hareket),
            measurePreview(*w), On::Median, 1000, QStringLiteral("≤ 1 s (its first page)"));
    }
    {
        auto w = rapor(8, [](TFrm_Cari_Rapor&) {});
        add(QStringLiteral("account summary by month, every account (kind 8), preview painted"), measurePreview(*w),
            On::Median, 3000, QStringLiteral("≤ 3 s"));
    }
}

// The management reports over the year's invoices: profit and loss for a
// month and for the year (the cost by the last purchase price), the BA/BS
// list of a month at 5,000 TL and the general status of today.
void measureManagementReports(const qv::bench::ScaleSize& size)
{
    const auto karZarar = [&](const QDate& ilk, const QDate& son) {
        KZRapor_Turu = 1;
        auto w = std::make_unique<TFrm_KZRapor>();
        w->FormShow();
        qv::platform::setOptionalDate(w->Sorgu_ftarih, ilk);
        qv::platform::setOptionalDate(w->Sorgu_etarih, son);
        w->cb_maliyet->setCurrentIndex(w->cb_maliyet->findText(QStringLiteral("EN SON ALIŞ FİYATI")));
        return w;
    };
    {
        auto w = karZarar(QDate(size.year, 3, 1), QDate(size.year, 3, 31));
        add(QStringLiteral("profit and loss, a month (last purchase price), preview painted"),
            measurePreview(*w), On::Median, 1000, QStringLiteral("≤ 1 s"));
    }
    {
        auto w = karZarar(QDate(size.year, 1, 1), QDate(size.year, 12, 31));
        add(QStringLiteral("profit and loss, a year (last purchase price), preview painted"),
            measurePreview(*w), On::Median, 5000, QStringLiteral("≤ 5 s"));
    }
    {
        TFrm_BaBs_Liste w;
        // Shown first: its show sets criteria of its own.
        qv::bench::showPainted(&w);
        qv::platform::setOptionalDate(w.Sorgu_ftarih, QDate(size.year, 3, 1));
        qv::platform::setOptionalDate(w.Sorgu_etarih, QDate(size.year, 3, 31));
        w.Sorgu_deger->setText(QStringLiteral("5000"));
        add(QStringLiteral("BA/BS list, a month at 5,000 TL (with its footer), painted"),
            measurePainted(&w, [&] {
                w.cxButton1Click();
                w.liste()->recordCount();
            }),
            On::Median, 1000, QStringLiteral("≤ 1 s"));
        w.FormClose();
    }
    {
        Yonetim_Rapor_Turu = 1;
        TFrm_Yonetim_Rapor w;
        w.FormShow();
        add(QStringLiteral("general status report of today (every balance), preview painted"), measurePreview(w),
            On::Median, 1000, QStringLiteral("≤ 1 s"));
    }
}

void measureInvoices(OpenLists& lists, const qv::bench::ScaleSize& size)
{
    lists.invoices = std::make_unique<TFrm_Fatura_Liste>();
    TFrm_Fatura_Liste& w = *lists.invoices;
    // Shown first: its show puts the dates on the current month.
    qv::bench::showPainted(&w);
    w.Sorgu_ftarih->setDate(QDate(size.year, 1, 1));
    w.Sorgu_etarih->setDate(QDate(size.year, 12, 31));
    // "Sorgula" until its first screen is painted; a long result's footer,
    // which the window reads after it, is left to the event loop between
    // the runs and timed there on a row of its own.
    std::vector<double> footer;
    bool sorgulandi = false;
    // Read beside the window: timed until its figures are shown.
    const auto footerRead = [&] {
        const auto t = Clock::now();
        QCoreApplication::processEvents();
        if (!std::exchange(sorgulandi, false))
            return;
        QDeadlineTimer sure(120000);
        while (w.lbl_kayit_sayisi->text().isEmpty() && !sure.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        footer.push_back(msSince(t));
    };
    add(QStringLiteral("invoice list for one year, the window's query, painted"), measure([&] {
            w.Sorgula();
            fillScreen(w.Tbl_Rapor1);
            w.repaint();
            sorgulandi = true;
        }, footerRead),
        On::Median, 200, QStringLiteral("≤ 200 ms (what it shows first)"), Ref::Invoices);
    footerRead();
    if (w.lbl_kayit_sayisi->text().isEmpty())
        throw std::runtime_error("the invoice list's footer was not read");
    add(QStringLiteral("invoice list for one year, its footer read beside the window after the first screen"), std::move(footer),
        On::Median, 0, QStringLiteral("no aim (the year's sums)"), Ref::Invoices);
    if (w.Tbl_Rapor1->isEmpty())
        throw std::runtime_error("the invoice list found no invoices");
    // Its query text and bound dates stay on the dataset: opened alone, that
    // is the first screen.
    add(QStringLiteral("invoice list for one year, first screen painted"), measurePainted(&w, [&] {
            w.Tbl_Rapor1->close();
            w.Tbl_Rapor1->open();
            fillScreen(w.Tbl_Rapor1);
        }),
        On::Median, 200, QStringLiteral("≤ 200 ms"));
}

// Keystrokes in the invoice list's filter box over the year's rows, all of
// them fetched: typed one letter at a time, then cleared. The year before
// keeps every row up to its last letter, which keeps almost none.
// Each keystroke of `typed` into a list's filter box, then the box emptied,
// timed apart, over the runs.
std::vector<double> filterKeystrokes(QLineEdit* box, const QString& typed)
{
    std::vector<double> samples;
    for (int run = 0; run < g_options.runs; ++run) {
        for (int i = 1; i <= typed.size(); ++i) {
            const auto start = Clock::now();
            box->setText(typed.left(i));
            samples.push_back(msSince(start));
        }
        const auto start = Clock::now();
        box->clear();
        samples.push_back(msSince(start));
    }
    return samples;
}

// The event loop run until `done`: the longest of its turns meanwhile, as a
// timer due at every turn sees the gaps between them.
double longestTurnUntil(const std::function<bool()>& done)
{
    constexpr qint64 kEnOk = 300000;
    QEventLoop loop;
    QTimer probe;
    probe.setInterval(0);
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double longest = 0;
    QObject::connect(&probe, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
        if (done() || clock.elapsed() > kEnOk)
            loop.quit();
    });
    probe.start();
    loop.exec();
    if (!done())
        throw std::runtime_error("the window's work beside it did not end");
    return longest;
}

// "Sorgula" with its first screen, then the first keystroke in the filter
// box, and the rest of the year fetched and matched in the background while
// the event loop runs: the keystroke and the longest turn of the loop.
void measureFilterBackground(TFrm_Fatura_Liste& w, const QString& typed)
{
    std::vector<double> keystrokes;
    std::vector<double> turns;
    for (int run = 0; run < g_options.runs; ++run) {
        w.ed_filtre->clear();
        w.Sorgula();
        fillScreen(w.Tbl_Rapor1);
        QCoreApplication::processEvents();
        if (w.Tbl_Rapor1->allFetched())
            throw std::runtime_error("the invoice list fetched every row at its query");
        const auto start = Clock::now();
        w.ed_filtre->setText(typed);
        keystrokes.push_back(msSince(start));
        turns.push_back(longestTurnUntil([&] { return w.Tbl_Rapor1->allFetched(); }));
    }
    w.ed_filtre->clear();
    add(QStringLiteral("invoice list filter box, first keystroke after \"Sorgula\" (first screen fetched)"),
        std::move(keystrokes), On::P95, 100, QStringLiteral("p95 ≤ 100 ms"));
    add(QStringLiteral("invoice list filter, longest event-loop turn of its background fetch"), std::move(turns),
        On::P95, 50, QStringLiteral("≤ 50 ms a turn (p95 of runs)"));
}

void measureInvoiceFilter(OpenLists& lists, const qv::bench::ScaleSize& size)
{
    TFrm_Fatura_Liste& w = *lists.invoices;
    memTrace("before invoice filter");
    // The year's first digit: every row of the year shows it.
    measureFilterBackground(w, QString::number(size.year).left(1));
    w.Sorgula();
    const int rows = w.Tbl_Rapor1->recordCount();
    const std::vector<double> samples = filterKeystrokes(w.ed_filtre, QString::number(size.year - 1));
    add(QStringLiteral("invoice list filter box, a keystroke at %1 fetched rows").arg(rows), samples, On::P95, 100,
        QStringLiteral("p95 ≤ 100 ms"));
    // The rows the keystrokes left unmatched (each folds for a bounded time,
    // the rest waiting for the window's turns) matched in those turns: the
    // longest of them, and every row folded for the memory below.
    const auto* suzgec = qobject_cast<const qv::data::DataSetFilterModel*>(w.cxGrid1->model());
    if (!suzgec)
        throw std::runtime_error("the invoice list's grid shows no filter");
    w.ed_filtre->setText(QString::number(size.year).left(1));
    const double turn = longestTurnUntil([&] { return !suzgec->hasPending(); });
    add(QStringLiteral("invoice list filter, longest event-loop turn matching the rows fetched before it"), {turn},
        On::P95, 50, QStringLiteral("≤ 50 ms a turn"));
    w.ed_filtre->clear();
    // The filter fetches every row of the year first: its own peak.
    addMemory(QStringLiteral("program private memory after the invoice filter fetched every row"),
              programMemory().privateMb, 200, QStringLiteral("≤ 200 MB private"));
}

void measureStockBalances(OpenLists& lists, const qv::bench::ScaleSize& size)
{
    lists.balances = std::make_unique<TFrm_Stok_Bakiye>();
    TFrm_Stok_Bakiye& w = *lists.balances;
    qv::bench::showPainted(&w);
    // "Sorgula" as the user sees it: the rows of the first screen painted;
    // the footer, which the window reads after them, is left to the event
    // loop between the runs.
    const auto sorgula = [&] {
        return measure(
            [&] {
                w.cxButton2Click();
                fillScreen(w.Tbl_Stok_Bakiye);
                w.repaint();
            },
            [] { QCoreApplication::processEvents(); });
    };
    add(QStringLiteral("stock balance list (\"Ürün Durum Listesi\"), no criteria, first screen painted"), sorgula(),
        On::Median, 1000, QStringLiteral("≤ 1 s"), Ref::Products, 6);
    w.Sorgu_ftarih->setDate(QDate(size.year, 3, 1));
    w.Sorgu_etarih->setDate(QDate(size.year, 3, 31));
    add(QStringLiteral("stock balance list, one month's date range, first screen painted"), sorgula(), On::Median,
        1000, QStringLiteral("≤ 1 s"), Ref::Products, 6);
    QCoreApplication::processEvents();
}

void measureStockSummary(OpenLists& lists, const qv::bench::ScaleSize& size)
{
    lists.summary = std::make_unique<TFrm_Stok_Ozet_Liste>();
    TFrm_Stok_Ozet_Liste& w = *lists.summary;
    DataSet* list = w.Tbl_Stok_Ozet;
    add(QStringLiteral("stock summary (\"Stok Özet Listesi\"), this year, first screen painted"),
        measurePainted(&w, [&] {
            w.Listele(1);
            fillScreen(list);
        }),
        On::Median, 1000, QStringLiteral("≤ 1 s"));
    // The window always asks for the current year, which the company's
    // movements need not reach: the same statement over the company's year.
    const QString thisYear = QStringLiteral("STOK_AYLIK_MIKTAR(null,");
    QString sql = list->selectSql();
    if (!sql.contains(thisYear))
        throw std::runtime_error("the summary list's statement has changed");
    sql.replace(thisYear, QStringLiteral("STOK_AYLIK_MIKTAR(%1,").arg(size.year));
    list->close();
    list->setSelectSql(sql);
    add(QStringLiteral("stock summary, the company's year, first screen painted"),
        measurePainted(&w, [&] {
            list->close();
            list->open();
            fillScreen(list);
        }),
        On::Median, 1000, QStringLiteral("≤ 1 s"));
    // The rest comes as the grid scrolls; the whole table is held to the
    // product list's full fetch.
    add(QStringLiteral("stock summary, the company's year, every row, painted"),
        measurePainted(&w, [&] {
            const CpuTime cpu(QStringLiteral("stock summary"));
            list->close();
            list->open();
            list->recordCount();
        }),
        On::Median, 1500, QStringLiteral("≤ 1.5 s, as the product list's"), Ref::Products, 6);
    if (g_options.only == QStringLiteral("listeler"))
        shownChecksum(QStringLiteral("stock summary"), w.cxGrid1);
}

// The shared invoice header dataset, opened empty (the window's own select
// would fetch every invoice).
void openInvoiceHeader(DataSet* header)
{
    header->close();
    header->setSelectSql(QStringLiteral("select * from fatura where id = -1"));
    header->open();
}

// A sales invoice to an account, posted empty in the document transaction.
void newInvoice(DataSet* header, const qv::bench::ScaleSize& size)
{
    header->append();
    header->fieldByName(QStringLiteral("TIPI")).setValue(74);
    header->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(2);
    header->fieldByName(QStringLiteral("CARI_ID")).setValue(1);
    header->fieldByName(QStringLiteral("TARIH")).setValue(QDate(size.year, 6, 15));
    header->fieldByName(QStringLiteral("STOK_ISLE")).setValue(QStringLiteral("True"));
    header->fieldByName(QStringLiteral("CARI_ISLE")).setValue(QStringLiteral("True"));
    header->post();
}

// The six big lists closed: the program's own private memory (the engine's
// cache apart) against what it held before they opened.
void measureMemoryAfterClose(OpenLists& lists, const ProgramMemory& before);

// The references, the product index, then the six big lists opened and left
// open as a user leaves them, each step timed until painted; the memory with
// them open and after they close.
void measureSixLists(const qv::bench::ScaleSize& size)
{
    measureReferences(size);
    measureProductIndex(size);
    // The engine's page cache is sized for speed and counted apart: filled
    // first by the largest ledger, as a shop's day leaves it, so what the
    // lists add is theirs.
    {
        Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        st.setSql(QStringLiteral("select count(*) from STOK_HAREKET"));
        st.execute();
    }
    const ProgramMemory before = programMemory();
    memTrace("before the lists open");
    addMemory(QStringLiteral("private memory before the lists open (a %1 MB page cache filled)")
                  .arg(qv::bench::pageCacheMb(Frm_DataModule->IBDatabase), 0, 'f', 0),
              before.privateMb, 0, QStringLiteral("no aim"));
    OpenLists lists;
    measureProducts(lists, size);
    measureAccounts(lists);
    measureInvoices(lists, size);
    measureStockBalances(lists, size);
    measureStockSummary(lists, size);
    addMemory(QStringLiteral("program private memory with the six big lists open"), programMemory().privateMb, 200,
              QStringLiteral("≤ 200 MB private"));
    measureInvoiceFilter(lists, size);
    measureMemoryAfterClose(lists, before);
}

void measureMemoryAfterClose(OpenLists& lists, const ProgramMemory& before)
{
    memTrace("before close");
    closeList(lists.picker);
    memTrace("picker closed");
    closeList(lists.products);
    memTrace("products closed");
    closeList(lists.accounts);
    memTrace("accounts closed");
    closeList(lists.invoices);
    memTrace("invoices closed");
    closeList(lists.balances);
    memTrace("balances closed");
    closeList(lists.summary);
    memTrace("summary closed");
    const ProgramMemory after = programMemory();
    memTrace("after the lists closed");
    std::fprintf(stderr, "  private memory before the lists and after: dirty %.1f and %.1f MB (the engine's %.1f and "
                         "%.1f MB), the libraries' clean pages %.1f and %.1f MB\n",
                 before.privateMb, after.privateMb, before.engineMb, after.engineMb, before.cleanMb, after.cleanMb);
    addMemory(QStringLiteral("private memory after the lists close, over before they opened"),
              after.own() - before.own(), 20, QStringLiteral("≤ 20 MB (engine's cache apart)"));
    addMemory(QStringLiteral("engine's cache and pools grown meanwhile (counted apart)"),
              after.engineMb - before.engineMb, 0, QStringLiteral("no aim (sized for speed)"));
}

// Lines posted as the invoice window posts them (the shared header and line
// datasets, the header read again after each line), timed at the 10th and
// the 1,000th line of invoices of 1,000 lines. Rolled back afterwards. A
// first invoice is not timed: the check measured before it read every ledger
// through the engine's shared cache, which the first lines would pay for.
// Five invoices at least, half a second apart: the median of lines posted
// at one moment alone is what the background upkeep did at that moment.
void measureLinePosts(const qv::bench::ScaleSize& size)
{
    TFrm_DataModule* dm = Frm_DataModule;
    // The engine's work of a post is the same at every run; its time follows
    // the machine's pace at the engine's steps, which the lookup shows.
    if (!g_refs.count(Ref::Lookup))
        measureLookupReference(size);
    DataSet* header = dm->Tbl_Fatura;
    DataSet* lines = dm->Tbl_Fatura_Satir;
    openInvoiceHeader(header);
    lines->open();
    std::vector<double> at10, at1000, cpu;
    qv::bench::EngineCounts counted;
    const int invoices = std::max(5, g_options.runs / 2);
    for (int inv = -1; inv < invoices; ++inv) {
        newInvoice(header, size);
        const qv::bench::EngineCounts countsBefore = qv::bench::engineCounts(dm->IBDatabase);
        const double cpuBefore = qv::bench::threadCpuMs();
        for (int l = 1; l <= 1000; ++l) {
            const auto start = Clock::now();
            lines->append();
            lines->fieldByName(QStringLiteral("FATURA_ID")).setValue(header->value(QStringLiteral("ID")));
            lines->fieldByName(QStringLiteral("STOK_ID")).setValue(1 + (l * 37) % size.products);
            lines->fieldByName(QStringLiteral("DEPO_ID")).setValue(1);
            lines->fieldByName(QStringLiteral("MIKTAR")).setValue(1 + l % 5);
            lines->fieldByName(QStringLiteral("FIYAT")).setValue(QStringLiteral("12.5"));
            lines->fieldByName(QStringLiteral("KDV_DURUM")).setValue(1);
            lines->fieldByName(QStringLiteral("KDV_ORANI")).setValue(20);
            lines->fieldByName(QStringLiteral("STOK_ISLE")).setValue(QStringLiteral("True"));
            lines->post();
            const double ms = msSince(start);
            if (inv >= 0 && l > 5 && l <= 15)
                at10.push_back(ms);
            if (inv >= 0 && l > 990)
                at1000.push_back(ms);
        }
        if (inv >= 0) {
            cpu.push_back((qv::bench::threadCpuMs() - cpuBefore) / 1000.0);
            counted = qv::bench::engineCounts(dm->IBDatabase) - countsBefore;
        }
    }
    dm->Tr_Edit->rollback();
    // The processor's time and the engine's work of a post, counted apart
    // from the machine's load (the last invoice's 1,000 lines).
    std::fprintf(stderr, "  invoice line post, processor time of this thread: %.3f ms a line (median of %zu invoices)\n"
                         "  invoice line post, engine per line: %s\n",
                 percentile(cpu, 0.5), cpu.size(), qPrintable((counted / 1000.0).text()));
    add(QStringLiteral("invoice line post at line 10"), at10, On::Median, 0.5, QStringLiteral("≤ 0.5 ms, same at both"));
    add(QStringLiteral("invoice line post at line 1,000"), at1000, On::Median, 0.5,
        QStringLiteral("≤ 0.5 ms, same at both"));
}

// The cheque picker and the payroll list over the shop's papers, and a
// payroll of 50 new papers posted line by line as its window does and saved.
void measureCheques(const qv::bench::ScaleSize& size)
{
    TFrm_DataModule* dm = Frm_DataModule;
    Cs_Sec_Turu = 1;
    {
        std::unique_ptr<TFrm_Cs_Sec> picker;
        const auto kapat = [&] {
            drainEvents();
            closeList(picker);
        };
        add(QStringLiteral("cheque picker opened, its first screen painted"), measure([&] {
                picker = std::make_unique<TFrm_Cs_Sec>();
                turnPainted(picker.get(), [&] {
                    picker->show();
                    fillScreen(picker->Tbl_Sec);
                });
            }, kapat),
            On::Median, 100, QStringLiteral("≤ 100 ms"));
        // The debtor box's first key, in a picker just opened.
        add(QStringLiteral("cheque picker, its debtor box's first key"), measure(
                [&] {
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
                    QCoreApplication::sendEvent(picker->cb_borclu, &key);
                },
                [&] {
                    kapat();
                    picker = std::make_unique<TFrm_Cs_Sec>();
                    qv::bench::showPainted(picker.get());
                    fillScreen(picker->Tbl_Sec);
                    drainEvents();
                    picker->cb_borclu->setFocus();
                }),
            On::Median, 100, QStringLiteral("≤ 100 ms"));
        kapat();
    }
    {
        TFrm_Cs_Sec picker;
        add(QStringLiteral("cheque picker, customer cheques in the portfolio, first screen painted"),
            measurePainted(&picker, [&] {
                picker.bt_bulClick();
                fillScreen(picker.Tbl_Sec);
            }),
            On::Median, 100, QStringLiteral("≤ 100 ms"));
    }
    {
        TFrm_Cs_Fis_Liste list;
        add(QStringLiteral("payroll list without criteria, first screen painted"), measurePainted(&list, [&] {
                list.Sorgula();
                fillScreen(list.Tbl_Rapor1);
            }),
            On::Median, 100, QStringLiteral("≤ 100 ms"));
    }
    DataSet* header = dm->Tbl_Cs_Bordro;
    DataSet* card = dm->Tbl_Cs_Kart;
    DataSet* lines = dm->Tbl_Cs_Bordro_Satir;
    int payroll = 0;
    add(QStringLiteral("payroll of 50 new cheques, posted line by line and saved"), measure([&] {
            header->close();
            header->setParam(QStringLiteral("BID"), -1);
            header->open();
            header->append();
            header->fieldByName(QStringLiteral("TUR")).setValue(141);
            header->fieldByName(QStringLiteral("TARIH")).setValue(QDate(size.year, 6, 1));
            header->fieldByName(QStringLiteral("CARI_ID")).setValue(1 + (payroll++ * 37) % size.accounts);
            header->post();
            header->edit();
            lines->open();
            card->close();
            card->setParam(QStringLiteral("ID"), -1);
            card->open();
            for (int l = 0; l < 50; ++l) {
                card->append();
                card->fieldByName(QStringLiteral("TIP")).setValue(1);
                card->fieldByName(QStringLiteral("DURUM")).setValue(1);
                card->fieldByName(QStringLiteral("VADE")).setValue(QDate(size.year, 7, 1 + l % 28));
                card->fieldByName(QStringLiteral("TUTAR")).setValue(QStringLiteral("1250"));
                card->post();
                lines->append();
                lines->fieldByName(QStringLiteral("BORDRO_ID")).setValue(header->value(QStringLiteral("ID")));
                lines->fieldByName(QStringLiteral("CEKSENET_ID")).setValue(card->value(QStringLiteral("ID")));
                lines->post();
            }
            header->post();
            dm->Tr_Edit->commitRetaining();
        }),
        On::Median, 200, QStringLiteral("≤ 200 ms"));
    lines->close();
    header->close();
    card->close();
}

// The cheque reports over every paper of the year, as "Raporla" runs them
// (the whole result fetched, as the preview reads it).
void measureChequeReports(const qv::bench::ScaleSize& size)
{
    const auto rapor = [](int tur) {
        Cs_Rapor_Turu = tur;
        auto w = std::make_unique<TFrm_Cs_Rapor>();
        w->Sorgu_TIPI->setCurrentIndex(w->Sorgu_TIPI->count() - 1); // "Tümü"
        w->Sorgu_YAS->setText(QStringLiteral("30"));
        w->Sorgu_YIL_GUN->setText(QStringLiteral("360"));
        return w;
    };
    {
        auto w = rapor(8);
        qv::platform::setOptionalDate(w->Sorgu_ftarih, QDate(size.year, 1, 1));
        add(QStringLiteral("cheque aging for a year, every paper (kind 8), preview painted"), measurePreview(*w),
            On::Median, 1000, QStringLiteral("≤ 1 s"));
    }
    {
        auto w = rapor(9);
        qv::platform::setOptionalDate(w->Sorgu_ftarih, QDate(size.year, 1, 1));
        w->Sorgu_FAIZ_ORAN->setText(QStringLiteral("36"));
        add(QStringLiteral("cheque rediscount at the year's start, every paper, preview painted"),
            measurePreview(*w), On::Median, 1000, QStringLiteral("≤ 1 s"));
    }
}

// The portfolio list over every paper, first screen, and the history of the
// paper with the most payroll lines.
void measurePortfolio()
{
    TFrm_DataModule* dm = Frm_DataModule;
    {
        std::unique_ptr<TFrm_Cs_Liste> list;
        const auto kapat = [&] {
            drainEvents();
            closeList(list);
        };
        add(QStringLiteral("portfolio list opened, its first screen painted"), measure([&] {
                list = std::make_unique<TFrm_Cs_Liste>();
                turnPainted(list.get(), [&] {
                    list->show();
                    fillScreen(list->Tbl_Cs_Liste);
                });
            }, kapat),
            On::Median, 100, QStringLiteral("≤ 100 ms"));
        kapat();
    }
    {
        TFrm_Cs_Liste list;
        const auto sorgula = [&] {
            list.Sorgula();
            fillScreen(list.Tbl_Cs_Liste);
        };
        add(QStringLiteral("portfolio list, every paper by due date, first screen painted"), measureTurn(&list, sorgula),
            On::Median, 100, QStringLiteral("≤ 100 ms"));
        // The footer's count and sum over every paper, read beside the window
        // once the first screen is painted: how long until it shows, and the
        // window's longest turn meanwhile.
        std::vector<double> turns;
        add(QStringLiteral("portfolio list, its footer over every paper, until shown"), measure(
                [&] {
                    turns.push_back(longestTurnUntil([&] { return !list.lbl_kayit_sayisi->text().isEmpty(); }));
                },
                [&] {
                    drainEvents();
                    PaintSeen seen(&list);
                    sorgula();
                    list.update();
                    while (!seen.painted)
                        QCoreApplication::sendPostedEvents();
                }),
            On::Median, 0, QStringLiteral("no aim (beside the window)"));
        add(QStringLiteral("portfolio list, the longest turn of the window until its footer shows"), std::move(turns),
            On::Median, 50, QStringLiteral("≤ 50 ms a turn"));
    }
    const qint64 card = qv::data::selectValue(dm->IBDatabase, dm->Tr_List,
                                              QStringLiteral("select first 1 CEKSENET_ID from CSBORDRODETAY "
                                                             "group by CEKSENET_ID order by count(*) desc"))
                            .toLongLong();
    add(QStringLiteral("one paper's history, its window painted"), measure([&] {
            TFrm_Cs_Tarihce history(nullptr, card);
            fillScreen(history.Tbl_Cs_Tarihce);
            qv::bench::showPainted(&history);
        }),
        On::Median, 50, QStringLiteral("≤ 50 ms"));
}

// The payroll list's show-all and its filter box over every payroll, the
// way "Kayıtların Tümünü Göster" and "Kayıt Filtrele" reach them.
void measureCsListe()
{
    TFrm_Cs_Fis_Liste list;
    qv::bench::showPainted(&list);
    list.Sorgu_evrak_no->setText(QStringLiteral("B0000001"));
    add(QStringLiteral("payroll list, show all with criteria typed, first screen painted"), measurePainted(&list, [&] {
            list.Tumunu_Goster();
            fillScreen(list.Tbl_Rapor1);
        }),
        On::Median, 100, QStringLiteral("≤ 100 ms"));
    list.Tumunu_Goster();
    const int rows = list.Tbl_Rapor1->recordCount();
    const std::vector<double> samples = filterKeystrokes(list.ed_filtre, QStringLiteral("B00012"));
    add(QStringLiteral("payroll list filter box, a keystroke at %1 fetched rows").arg(rows), samples, On::P95, 100,
        QStringLiteral("p95 ≤ 100 ms"));
}

// A day's till sales (300 of 5 lines) through the posting triggers, on a
// day of the year that already has its share of the invoices; numbered in a
// series of their own beside the company's till sales of the busy month.
const QString kTillDayBlock = QStringLiteral(R"(execute block (gun date = ?, products integer = ?)
as
  declare i integer = 0;
  declare l integer;
  declare h bigint;
  declare id integer;
begin
  while (i < 300) do
  begin
    id = gen_id(GEN_FATURA_ID, 1);
    insert into FATURA (ID, TIPI, GIRIS_CIKIS, EVRAK_NO, TARIH, SAAT, STOK_ISLE, CARI_ISLE, KULLANICI)
      values (:id, 80, 2, 'HG' || lpad(:i, 8, '0'), :gun, dateadd(:i * 2 minute to time '09:00:00'), 'True', 'False',
              'admin');
    h = i;
    l = 0;
    while (l < 5) do
    begin
      h = mod(h * 48271 + 11, 2147483647);
      insert into FATURA_SATIR (FATURA_ID, STOK_ID, DEPO_ID, MIKTAR, FIYAT, KDV_DURUM, KDV_ORANI, STOK_ISLE)
        values (:id, 1 + mod(:h, :products), 1, 1, cast(100 + mod(:h / 97, 5000) as numeric(18,4)) / 100, 0, 20,
                'True');
      l = l + 1;
    end
    i = i + 1;
  end
end)");

// The till's day report ("Günlük Satış Raporu" of the quick-sale reports,
// its query as the window builds it) over a day of till sales, on the
// statistics as a company's indexes were made (on empty tables), then the
// recompute of every index as the program runs it in the background, then
// the report again.
void measureIndexStatistics(Program& program, const qv::bench::ScaleSize& size)
{
    const QDate day(size.year, 6, 14);
    {
        Transaction tr(Frm_DataModule->IBDatabase);
        Statement st(Frm_DataModule->IBDatabase, &tr);
        st.setSql(kTillDayBlock, false);
        st.setParams({day, size.products});
        st.execute();
        tr.commit();
    }
    HSatis_Rapor_Turu = 1;
    TFrm_HSatis_Rapor1 w;
    qv::bench::showPainted(&w);
    w.ftarih->setDateTime(QDateTime(day, QTime(0, 0)));
    w.etarih->setDateTime(QDateTime(day, QTime(23, 59, 59)));
    auto report = [&w] {
        w.Hazirla();
        if (Frm_DataModule->Tbl_Rapor11->isEmpty())
            throw std::runtime_error("the day report found no sales");
    };
    report(); // warm-up: the window's lookups, the first prepare
    add(QStringLiteral("till day report (300 sales), first statistics, painted"),
        measurePainted(&w, report),
        On::Median, 100, QStringLiteral("≤ 100 ms"));

    Database db;
    db.setDatabaseName(program.veri(QStringLiteral("DEMO.FDB")));
    db.setCachePages(qv::shell::kBakimCachePages);
    db.open();
    int indexes = 0;
    add(QStringLiteral("index statistics recomputed, every user index (in the background)"), measure([&] {
            indexes = qv::shell::indeksIstatistikleriniHesapla(db);
        }, {}, 1),
        On::Median, 0, QStringLiteral("no aim (beside the windows)"));
    db.close();
    std::fprintf(stderr, "  %d indexes recomputed\n", indexes);

    report();
    add(QStringLiteral("till day report (300 sales), statistics recomputed, painted"), measurePainted(&w, report),
        On::Median,
        100, QStringLiteral("≤ 100 ms"));
    w.FormClose();
}

// Scans through the barcode entry's own code into an invoice that already
// has 5,000 lines, as the invoice window has it open (its lines, VAT summary
// and the account's balance): the lookup, the line posted and what is read
// again after it. Each scan is a product the invoice does not have yet.
// Rolled back afterwards.
void measureBarcodeIntoLargeInvoice(const qv::bench::ScaleSize& size)
{
    constexpr int kLines = 5000;
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* header = dm->Tbl_Fatura;
    DataSet* lines = dm->Tbl_Fatura_Satir;
    openInvoiceHeader(header);
    newInvoice(header, size);
    const QVariant id = header->value(QStringLiteral("ID"));
    const auto product = [&](int n) { return 1 + (n * 37) % size.products; };
    {
        Statement st(dm->IBDatabase, dm->Tr_Edit);
        st.setSql(QStringLiteral("insert into FATURA_SATIR (FATURA_ID, STOK_ID, DEPO_ID, MIKTAR, FIYAT, KDV_DURUM, "
                                 "KDV_ORANI, STOK_ISLE) values (?, ?, 1, 1, 12.5, 1, 20, 'True')"));
        for (int n = 1; n <= kLines; ++n) {
            st.setParams({id, product(n)});
            st.execute();
        }
    }
    header->refresh();
    lines->close();
    lines->open();
    fillScreen(lines);
    dm->Tbl_Kdv_Toplam->close();
    dm->Tbl_Kdv_Toplam->open();
    dm->Tbl_Bakiye->close();
    dm->Tbl_Bakiye->setSelectSql(QStringLiteral("select * from sp_cari_bakiye where cari_kart_id =:p1"));
    dm->Tbl_Bakiye->setParam(QStringLiteral("p1"), header->value(QStringLiteral("CARI_ID")));
    dm->Tbl_Bakiye->open();

    Okut_Turu = 3;
    TFrm_Barkod_Okut scanner;
    int next = kLines;
    const int runs = std::max(g_options.runs, 20);
    add(QStringLiteral("barcode scan into a 5,000-line invoice"), measure([&] {
            scanner.ed_barkod->setText(qv::bench::productBarcode(product(++next)));
            scanner.bt_ekleClick();
        }, {}, runs),
        On::Median, 5, QStringLiteral("≤ 5 ms"));
    const int posted = lines->recordCount();
    Okut_Turu = 0;
    dm->Tr_Edit->rollback();
    if (posted != kLines + (next - kLines))
        throw std::runtime_error("a scan did not add its line");
}

// The production shortage list ("Genel Üretim Eksik Listesi") over 1,000
// open orders of 20 recipes, each of four inputs and one output, its
// products spread over the whole product table: every input's on hand is
// read from the kept balances. The orders are written once (committed on the
// bench's copy of the company).
void measureProductionShortage(const qv::bench::ScaleSize& size)
{
    constexpr int kRecipes = 20;
    constexpr int kOrders = 1000;
    TFrm_DataModule* dm = Frm_DataModule;
    {
        Transaction tr(dm->IBDatabase);
        Statement recete(dm->IBDatabase, &tr);
        recete.setSql(QStringLiteral("insert into RECETE (ID, KODU, ACIKLAMA) values (?, ?, ?)"));
        Statement satir(dm->IBDatabase, &tr);
        satir.setSql(QStringLiteral("insert into RECETE_SATIR (RECETE_ID, TIPI, STOK_ID, MIKTAR, FIRE) "
                                    "values (?, ?, ?, 2, 5)"));
        for (int r = 1; r <= kRecipes; ++r) {
            recete.setParams({r, QStringLiteral("R%1").arg(r), QStringLiteral("REÇETE %1").arg(r)});
            recete.execute();
            for (int i = 0; i < 5; ++i) {
                satir.setParams({r, i < 4 ? 1 : 2, 1 + (r * 7919 + i * 104729) % size.products});
                satir.execute();
            }
        }
        Statement emir(dm->IBDatabase, &tr);
        emir.setSql(QStringLiteral("insert into URETIM_EMRI (PARTI_NO, TARIH, RECETE_ID, MIKTAR, DURUMU, CIKIS_DEPO, "
                                   "GIRIS_DEPO, BASLAMA) values (?, ?, ?, ?, ?, 1, 1, ?)"));
        for (int o = 1; o <= kOrders; ++o) {
            const QDate tarih = QDate(size.year, 1, 1).addDays(o % 365);
            emir.setParams({QStringLiteral("%1").arg(o, 6, 10, QChar(u'0')), tarih, 1 + o % kRecipes, 1 + o % 50,
                            1 + o % 2, tarih});
            emir.execute();
        }
        tr.commit();
    }
    TFrm_Eksik_Listesi w;
    qv::bench::showPainted(&w);
    const auto sorgula = [&] {
        w.Sorgula();
        fillScreen(w.Tbl_Eksik);
        if (w.Tbl_Eksik->isEmpty())
            throw std::runtime_error("the shortage list found no orders");
    };
    add(QStringLiteral("production shortage list (1,000 orders), first screen painted"), measurePainted(&w, sorgula),
        On::Median, 1000,
        QStringLiteral("≤ 1 s"));
    w.FormClose();
}

// The stock reports as "Raporla" runs them, to the rows of their first page:
// a month of March for the reports of a period, the month's end for those up
// to a date, the year's end for the inventory value.
void measureStockReports(const qv::bench::ScaleSize& size)
{
    const QDate bas(size.year, 3, 1);
    const QDate son(size.year, 3, 31);
    struct Satir {
        int tur;
        const char* ad;
        double hedef;
        std::function<void(TFrm_Stok_Rapor&)> doldur;
    };
    const auto ay = [&](TFrm_Stok_Rapor& r) {
        qv::platform::setOptionalDate(r.Sorgu_ftarih, bas);
        qv::platform::setOptionalDate(r.Sorgu_etarih, son);
    };
    const auto ayinSonu = [&](TFrm_Stok_Rapor& r) { qv::platform::setOptionalDate(r.Sorgu_ftarih, son); };
    const auto yilinSonu = [&](int basis) {
        return [&size, basis](TFrm_Stok_Rapor& r) {
            qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(size.year, 12, 31));
            r.Sorgu_diger->setCurrentIndex(r.Sorgu_diger->findData(basis));
        };
    };
    const QList<Satir> satirlar{
        {1, "stock report 1 \"Stok Listesi\", every product", 1000, [](TFrm_Stok_Rapor&) {}},
        {2, "stock report 2 \"Stok Fiş Listesi\", one month", 1000, ay},
        {3, "stock report 3 \"Stok Hareket-1\", one month", 1000, ay},
        {4, "stock report 4 \"Stok Hareket-2\", one month", 1000, ay},
        {5, "stock report 5 \"Stok Ektresi\", one month with carry-over", 1000, ay},
        {6, "stock report 6 \"Stok Bakiye-1\", one month", 1000, ay},
        {7, "stock report 7 \"Stok Bakiye-2\", up to a month's end", 1000, ayinSonu},
        {8, "stock report 8 STOKENVANTER, a year, average purchase", 3000, yilinSonu(1)},
        {8, "stock report 8 STOKENVANTER, a year, average sale", 3000, yilinSonu(2)},
        {8, "stock report 8 STOKENVANTER, a year, card purchase price", 3000, yilinSonu(3)},
        {9, "stock report 9 \"Stok Fiyat Listesi\", by name", 1000,
         [](TFrm_Stok_Rapor& r) { r.Sorgu_SIRALA->setCurrentIndex(r.Sorgu_SIRALA->findData(2)); }},
        {10, "stock report 10 \"Stok Sayım Listesi\", up to a month's end", 1000, ayinSonu},
        {11, "stock report 11 \"Stok Cari Toplam\", one month", 1000, ay},
    };
    for (const Satir& s : satirlar) {
        Stok_Rapor_Turu = s.tur;
        auto w = std::make_unique<TFrm_Stok_Rapor>();
        w->FormShow();
        s.doldur(*w);
        bool bos = false;
        std::vector<double> samples = measurePreview(*w, &bos);
        add(QString::fromUtf8(s.ad) + (bos ? QStringLiteral(", no rows (message)") : QStringLiteral(", preview painted")),
            std::move(samples), On::Median, s.hedef, s.hedef >= 3000 ? QStringLiteral("≤ 3 s") : QStringLiteral("≤ 1 s"));
        w->FormClose();
    }
}

// The whole of the inventory value and of the profit and loss, every row
// fetched as the preview does by its last page, beside the procedures they
// were before they streamed (made under other names in this company alone,
// from bench/eski). Old and new take turns in each run, so the load of the
// machine falls on both alike; the new figure's aim is the old one's median,
// and the two must give the same totals.
void measureWholeReports(const qv::bench::ScaleSize& size)
{
    TFrm_DataModule* dm = Frm_DataModule;
    for (const char* dosya : {"stokenvanter_eski.sql", "ftrkz_eski.sql"}) {
        QFile f(QStringLiteral(QV_BENCH_ESKI_DIR "/") + QString::fromLatin1(dosya));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(std::string("the old procedure's file is missing: ") + dosya);
        Transaction tr(dm->IBDatabase);
        Statement st(dm->IBDatabase, &tr);
        st.setSql(QString::fromUtf8(f.readAll()), false);
        st.execute();
        tr.commit();
    }
    // Every row, as a report reads them; what comes back is the row count and
    // the sum of the figure column, compared between old and new.
    const auto oku = [&](const QString& sql, const QVariantList& params, int sutun) {
        Transaction tr(dm->IBDatabase, qv::data::TransactionOptions::readSnapshot());
        Statement st(dm->IBDatabase, &tr);
        st.setSql(sql);
        st.setParams(params);
        qint64 n = 0;
        double toplam = 0;
        for (st.execute(); !st.eof(); st.next()) {
            ++n;
            toplam += st.field(sutun).asDouble();
        }
        st.close();
        tr.commit();
        return std::pair<qint64, double>{n, toplam};
    };
    struct Durum {
        QString ad;
        QString eski;
        QString yeni;
        QVariantList params;
        int sutun;
    };
    const QString yilSonu = QDate(size.year, 12, 31).toString(QStringLiteral("dd.MM.yyyy"));
    const QVariant ilk = QDate(size.year, 1, 1);
    const QVariant son = QDate(size.year, 12, 31);
    const QString kz1 = QStringLiteral("select OP_TARIH, OP_FATURA_TURU, OP_EVRAK_NO, OP_CARI_KODU, OP_CARI_UNVANI, "
                                       "OP_TUTAR, OP_MALIYET_TUTAR from %1(?, ?, ?, 1)");
    const QString kz2 = QStringLiteral("select OP_TARIH, OP_FATURA_TURU, OP_EVRAK_NO, OP_CARI_KODU, OP_CARI_UNVANI, "
                                       "OP_STOK_KODU, OP_STOK_ADI, OP_MIKTAR, OP_TUTAR, OP_MALIYET_TUTAR "
                                       "from %1(?, ?, ?, %2)");
    QList<Durum> durumlar;
    const char* turler[] = {"average purchase", "average sale", "card purchase price", "card sale price"};
    for (int t = 1; t <= 4; ++t)
        durumlar.append({QStringLiteral("STOKENVANTER whole, the year's end, %1").arg(QLatin1String(turler[t - 1])),
                         QStringLiteral("select * from STOKENVANTER_ESKI(?, ?)"),
                         QStringLiteral("select * from STOKENVANTER(?, ?)"), {t, yilSonu}, 9});
    for (const auto& [kod, ad] : {std::pair{"9", "last purchase price"}, std::pair{"3", "card purchase price"}}) {
        durumlar.append({QStringLiteral("FTRKZ whole by document, a year, %1").arg(QLatin1String(ad)),
                         kz1.arg(QStringLiteral("FTRKZ_ESKI")), kz1.arg(QStringLiteral("FTRKZ")),
                         {QString::fromLatin1(kod), ilk, son}, 6});
        // before it streamed, the report sorted the lines itself
        durumlar.append({QStringLiteral("FTRKZ whole by account and product, a year, %1").arg(QLatin1String(ad)),
                         kz2.arg(QStringLiteral("FTRKZ_ESKI"), QStringLiteral("0"))
                             + QStringLiteral(" order by OP_CARI_ID, OP_STOKID, OP_TARIH, OP_FTR_ID"),
                         kz2.arg(QStringLiteral("FTRKZ"), QStringLiteral("2")), {QString::fromLatin1(kod), ilk, son},
                         9});
    }
    for (const Durum& d : durumlar) {
        std::vector<double> eski, yeni;
        for (int i = 0; i < g_options.runs; ++i) {
            auto t = Clock::now();
            const auto e = oku(d.eski, d.params, d.sutun);
            eski.push_back(msSince(t));
            t = Clock::now();
            const auto y = oku(d.yeni, d.params, d.sutun);
            yeni.push_back(msSince(t));
            if (e.first != y.first || std::abs(e.second - y.second) > 0.01)
                throw std::runtime_error(qPrintable(d.ad + QStringLiteral(": the old and new totals differ (%1 rows %2 "
                                                                          "against %3 rows %4)")
                                                             .arg(e.first)
                                                             .arg(e.second, 0, 'f', 4)
                                                             .arg(y.first)
                                                             .arg(y.second, 0, 'f', 4)));
        }
        const double eskiMedyan = percentile(eski, 0.5);
        add(d.ad + QStringLiteral(", before it streamed"), std::move(eski), On::Median, 0, QStringLiteral("-"));
        add(d.ad + QStringLiteral(", streamed"), std::move(yeni), On::Median, eskiMedyan,
            QStringLiteral("≤ before it streamed (%1)").arg(fmt(eskiMedyan, QStringLiteral("ms"))));
    }
}

// The reminder's four pages as an administrator sees them at login: the
// first screen of each query.
void measureReminders()
{
    TFrm_Uyari w;
    const auto sayfa = [&](const QString& ad, const std::function<void()>& sorgu, double aim, const QString& aimText) {
        add(ad + QStringLiteral(", painted"), measurePainted(&w, [&] {
                sorgu();
                fillScreen(w.Tbl_Rapor1);
            }),
            On::Median, aim, aimText);
    };
    sayfa(QStringLiteral("reminder: accounts falling due today (rows and footer)"),
          [&] { w.Vadesi_Bugun(TFrm_Uyari::Cari); }, 100, QStringLiteral("≤ 100 ms"));
    sayfa(QStringLiteral("reminder: cash falling due today (rows and footer)"),
          [&] { w.Vadesi_Bugun(TFrm_Uyari::Kasa); }, 300, QStringLiteral("≤ 300 ms"));
    sayfa(QStringLiteral("reminder: accounts falling due in a year (rows and footer)"),
          [&] { w.Vade_Araligi(1, QDate::currentDate().addYears(-1), QDate::currentDate()); }, 500,
          QStringLiteral("≤ 500 ms"));
    sayfa(QStringLiteral("reminder: products under their minimum per warehouse (first screen)"),
          [&] { w.Urunler(QStringLiteral("<= stok.minimum")); }, 1000, QStringLiteral("≤ 1 s"));
    sayfa(QStringLiteral("reminder: outgoing waybills not invoiced (first screen)"), [&] { w.Irsaliyeler(false); }, 300,
          QStringLiteral("≤ 300 ms"));
}

} // namespace

#ifdef QV_TILLS_BENCH
// Ten tills and an office selling on this company through a server of its
// own (tills_bench's run): each till's figures, and what the ledgers show
// afterwards.
void measureTills(const qv::bench::ScaleSize& size)
{
    qv::bench::TillsOptions o;
    o.products = size.products;
    o.cache = g_options.cache;
    o.program = QStringLiteral(QV_TILLS_BENCH);
    const qv::bench::TillsRun run = qv::bench::runTills(o);
    for (std::size_t i = 0; i < run.tills.size(); ++i) {
        const qv::bench::TillFigures& t = run.tills[i];
        add(QStringLiteral("till %1 of %2 on one server, scan to line shown (a scan every %3 ms)")
                .arg(i + 1)
                .arg(run.tills.size())
                .arg(o.paceMs),
            t.scanMs, On::P95, qv::bench::kScanAimMs, QStringLiteral("p95 ≤ 10 ms"));
        add(QStringLiteral("till %1, a sale of %2 scans closed (cash or card)").arg(i + 1).arg(o.scansPerSale),
            t.closeMs, On::P95, qv::bench::kCloseAimMs, QStringLiteral("p95 ≤ 150 ms"));
        g_rows.push_back({QStringLiteral("till %1, sales failed or stopped by a lock").arg(i + 1),
                          {double(t.failed)}, On::Peak, 0.5, QStringLiteral("0"), QStringLiteral("count")});
    }
    g_rows.push_back({QStringLiteral("office beside the tills, invoices saved"), run.office.invoiceMs, On::Median, 0,
                      QStringLiteral("-")});
    g_rows.push_back({QStringLiteral("office beside the tills, lists opened (first screen)"), run.office.listMs,
                      On::Median, 0, QStringLiteral("-")});
    double unlike = run.office.failed;
    for (const qv::bench::TillsCheck& c : run.checks)
        unlike += c.over ? 1 : 0;
    g_rows.push_back({QStringLiteral("after the tills: office failures and ledger checks not exact"), {unlike},
                      On::Peak, 0.5, QStringLiteral("0"), QStringLiteral("count")});
    qv::bench::printTills(run);
}
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_options = parse(argc, argv);
    qv::platform::Application app(argc, argv);
    qv::platform::applyForcedFormats();
    // The designer's rows need no company: they are measured on the shipped
    // templates and one of 1,000 objects alone.
    auto measureDesigner = [] {
        qv::bench::measureTasarim(QStringLiteral(QV_RAPOR_DIR),
                                  [](const QString& op, std::vector<double> samples, double aim, const QString& text) {
                                      add(op, std::move(samples), On::Median, aim, text);
                                  });
    };
    if (g_options.only == QStringLiteral("tasarim")) {
        try {
            measureDesigner();
        } catch (const std::exception& e) {
            printTable(-1);
            std::fprintf(stderr, "scale_bench stopped: %s\n", e.what());
            return 1;
        }
        printTable(-1);
        return 0;
    }
    try {
        QTemporaryDir engineDir(QDir::tempPath() + QStringLiteral("/qv-scale-engine-XXXXXX"));
        prepareEmbeddedEngine(engineDir.filePath(QStringLiteral("firebird")));

        const qv::bench::ScaleSize size = g_options.size;
        std::printf("company: %d products with barcodes, %d accounts, %d invoices of %d with 1 to %d lines "
                    "(many small, few big; skewed sales, %d warehouses), %d till sales in month %d, %d account "
                    "vouchers (every %dth on one busy customer)\n",
                    size.products, size.accounts, size.invoices, size.year, size.maxLinesPerInvoice,
                    qv::bench::kWarehouses, size.tillSales, qv::bench::kBusyTillMonth, size.accountMovements,
                    size.busyAccountShare);
        std::fflush(stdout);
        QElapsedTimer built;
        built.start();
        const bool cached = QFile::exists(qv::bench::scaleCompanyFile(g_options.cache, size));
        const QString company = qv::bench::scaleCompany(g_options.cache, size);
        const double buildSeconds = cached ? -1 : built.elapsed() / 1000.0;

        memTrace("engine started");
        Program program(company);
        memTrace("program made");
        measureLogin(program);
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("olcek"))
            measureSixLists(size);
        if (g_options.only == QStringLiteral("listeler")) {
            measureReferences(size);
            if (qEnvironmentVariableIsSet("QV_LISTELER_DENEME"))
                listQueryParts(size);
            OpenLists lists;
            measureProductList(lists);
            measureStockSummary(lists, size);
            closeList(lists.products);
            closeList(lists.summary);
        }
        if (g_options.only == QStringLiteral("secici")) {
            measureProductIndex(size);
            OpenLists lists;
            measurePicker(lists, size);
            closeList(lists.picker);
            measureBarcodeEntry(size);
        }
        // Before the rows that put their own statement on the invoice header.
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("acilis"))
            qv::bench::measureAcilis(size, [](const QString& op, std::vector<double> samples, double aim,
                                              const QString& text) { add(op, std::move(samples), On::Median, aim, text); });
        if (g_options.only == QStringLiteral("bakiye")) {
            measureBalanceUpkeep(program);
            measureAllAccountBalances();
        }
        if (g_options.only.isEmpty()) {
            measureBalanceUpkeep(program);
            measureLinePosts(size);
            measureCheques(size);
            measureBarcodeIntoLargeInvoice(size);
        }
        if (g_options.only == QStringLiteral("satir"))
            measureLinePosts(size);
        if (g_options.only == QStringLiteral("barkod"))
            measureBarcodeIntoLargeInvoice(size);
        if (g_options.only == QStringLiteral("filtre")) {
            OpenLists lists;
            measureInvoices(lists, size);
            measureInvoiceFilter(lists, size);
        }
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("uretim"))
            measureProductionShortage(size);
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("account-reports"))
            measureAccountReports(size);
        if (g_options.only == QStringLiteral("cheques"))
            measureCheques(size);
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("stokrapor")) {
            measureStockReports(size);
            measureWholeReports(size);
        }
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("csrapor"))
            measureChequeReports(size);
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("yonetim"))
            measureManagementReports(size);
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("portfoy"))
            measurePortfolio();
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("uyari"))
            measureReminders();
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("csliste"))
            measureCsListe();
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("index-statistics"))
            measureIndexStatistics(program, size);
        const qv::bench::AktarimSatiri satir = [](const QString& op, std::vector<double> samples, double aim,
                                                  const QString& text) {
            add(op, std::move(samples), On::Median, aim, text);
        };
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("aktarim"))
            qv::bench::measureAktarim(size, QStringLiteral(QV_RAPOR_DIR), satir);
        if (g_options.only.isEmpty())
            measureDesigner();
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("eliste"))
            qv::bench::measureEListe(satir);
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("gibdurum"))
            qv::bench::measureGibDurum(g_options.runs, satir);
#ifdef QV_TILLS_BENCH
        if (g_options.only == QStringLiteral("tills"))
            measureTills(size);
#endif
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("ublaktar"))
            qv::bench::measureUblAktar(size, satir);
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("eposta"))
            qv::bench::measureEposta(satir);
        if (g_options.only.isEmpty() || g_options.only == QStringLiteral("ilksayfa"))
            qv::bench::measureIlkSayfa(size, g_options.runs, satir);
        printTable(buildSeconds);
    } catch (const std::exception& e) {
        printTable(-1);
        std::fprintf(stderr, "scale_bench stopped: %s\n", e.what());
        return 1;
    }
    return 0;
}

// The till at a shop's size: a scan through the till window's own handler
// (the product looked up, the line posted, the sale's totals read back, the
// grid updated, and what changed painted by the event loop) with 100,000
// products and 1,000,000 earlier invoice lines, and a whole sale of 20 scans
// paid in cash. The copied company is read through once before anything is
// timed: a till's server has the company in use all day, so its pages are in
// the machine's memory, where a copy of a head office's file has left many of
// them on the disk. Run by hand:
//   till_bench [--runs=N] [--cache=DIR] [--scale=N|xN]   (x10: a chain's head office)
// The company comes from the scale benchmark's generator and its cache.

#include "bench/scalecompany.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/engine.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/templatebuilder.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/inifile.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "report/report.h"
#include "shell/bakiyebakimi.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/datamodule_rapor.h"
#include "shell/dbsettings.h"
#include "shell/giris.h"
#include "shell/passwords.h"
#include "tests/support/kucukekran.h"
#include "till/hizli_satis.h"
#include "till/odeme.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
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
using Clock = std::chrono::steady_clock;

namespace {

int g_runs = 200;
QString g_scale = QStringLiteral("1");
QString g_cache = QStringLiteral(QV_BENCH_CACHE);

double sirali(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

void satir(const char* islem, const std::vector<double>& ms, double hedef, const char* hedefMetni)
{
    const double p95 = sirali(ms, 0.95);
    std::printf("%-58s %5zu %10.3f ms %10.3f ms  %-14s%s\n", islem, ms.size(), sirali(ms, 0.5), p95, hedefMetni,
                p95 > hedef ? " over aim" : "");
    std::fflush(stdout);
}

void calistir(Database* db, const QString& sql, const QVariantList& params = {})
{
    Transaction tr(db);
    Statement st(db, &tr);
    st.setSql(sql);
    st.setParams(params);
    st.execute();
    tr.commit();
}

// A program folder with the company copied in, logged in as its cashier, the
// till's settings set.
class Dukkan {
public:
    explicit Dukkan(const QString& sirket) : m_dir(QDir::tempPath() + QStringLiteral("/qv-till-XXXXXX"))
    {
        qv::platform::setDialogs(&dialogs);
        qv::platform::setModalRunner(&modal);
        qv::platform::setSettingsStore(&m_store);
        qv::platform::setProgramFolder(m_dir.path());
        QDir p(m_dir.path());
        p.mkpath(QStringLiteral("Ayarlar"));
        p.mkpath(QStringLiteral("Veri/Bos_Data"));
        p.mkpath(QStringLiteral("Rapor"));
        const QString veri = p.filePath(QStringLiteral("Veri"));
        qv::db::buildTemplate(qv::db::Template::Firma, veri + QStringLiteral("/FIRMA.FDB"), {});
        if (!QFile::copy(sirket, veri + QStringLiteral("/DEMO.FDB")))
            throw std::runtime_error("cannot copy the company file");
        QFile::setPermissions(veri + QStringLiteral("/DEMO.FDB"), QFile::ReadOwner | QFile::WriteOwner);
        qv::platform::IniFile(p.filePath(QStringLiteral("Ayarlar/Db_Ayar.ini")))
            .writeString(qv::shell::kDbYolSection, qv::shell::kDbYolKey, veri);
        semayiTamamla(veri + QStringLiteral("/DEMO.FDB"));

        new TFrm_DataModule_Firma(qApp);
        new TFrm_DataModule(qApp);
        new TFrm_DataModule_Rapor(qApp);
        Database* firma = Frm_DataModule_Firma->IBDatabase;
        firma->setDatabaseName(veri + QStringLiteral("/FIRMA.FDB"));
        firma->open();
        calistir(firma, QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                                       "values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'DEMO', 'Demo Market', 'DEMO')"));
        calistir(firma, QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, SIFRE, ADI_SOYADI, EKLE) "
                                       "values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'kasa', ?, 'Kasiyer', 'True')"),
                 {qv::shell::hashPassword(QStringLiteral("gizli"))});
        if (qv::shell::checkLogin(QStringLiteral("DEMO"), QStringLiteral("kasa"), QStringLiteral("gizli"), false)
            != qv::shell::LoginResult::Ok)
            throw std::runtime_error("the login was refused");
        qv::shell::openCompanyDatabase(veri);
        // The open's check of the kept balances reads the whole ledger beside
        // the till (at a head office, for most of a minute); the scans are
        // timed once it is done, as on a till opened a while ago.
        {
            QEventLoop bekle;
            QObject::connect(Frm_DataModule->Bakim, &qv::shell::BakiyeBakimi::denetimBitti, &bekle, &QEventLoop::quit);
            bekle.exec();
        }
        // A cached company made before the program's last database change was
        // brought up to date on the open, behind a copy of itself: that copy
        // has pushed the company's own pages out of the machine's memory.
        for (const QFileInfo& yedek :
             QDir(veri).entryInfoList({QStringLiteral("DEMO.FDB.*.yedek")}, QDir::Files))
            QFile::remove(yedek.absoluteFilePath());
        bastanSonaOku(veri + QStringLiteral("/DEMO.FDB"));
        Database* db = Frm_DataModule->IBDatabase;
        calistir(db, QStringLiteral("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), 'NAKİT')"));
        calistir(db, QStringLiteral("update TANIMLAR set HIZLI_SATIS_CARI = 1, HIZLI_SATIS_DEPO = 1, "
                                    "NAKIT_KASA = (select max(ID) from KASA)"));
        Frm_DataModule->Tbl_Tanimlar->open();
        Frm_DataModule->Para_Ondalik();
        Frm_DataModule->Miktar_Ondalik();
    }
    ~Dukkan()
    {
        delete Frm_DataModule_Rapor;
        delete Frm_DataModule;
        delete Frm_DataModule_Firma;
    }

    qv::platform::ScriptedDialogs dialogs;
    qv::platform::ScriptedModalRunner modal;

private:
    // A company cached before the till's own tables gets them, as the
    // template has them now.
    static void semayiTamamla(const QString& yol)
    {
        Database db;
        db.setDatabaseName(yol);
        db.open();
        bool var = false;
        {
            Transaction tr(&db);
            var = selectValue(&db, &tr, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'OZEL_BARKOD'"))
                      .toInt()
                  > 0;
            tr.commit();
        }
        for (const QString& ad : qv::db::scriptNames(qv::db::Template::Data))
            if (!var && ad.endsWith(QStringLiteral("/380_till.sql")))
                for (const QString& s : qv::db::splitSqlScript(qv::db::scriptText(ad)))
                    db.executeImmediate(s);
        db.close();
    }

    static void bastanSonaOku(const QString& yol)
    {
        QFile f(yol);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the company file");
        const auto t = Clock::now();
        QByteArray parca(4 << 20, Qt::Uninitialized);
        while (f.read(parca.data(), parca.size()) > 0) {
        }
        std::printf("company file read through once: %.1f s (set-up, no aim)\n",
                    std::chrono::duration<double>(Clock::now() - t).count());
    }

    QTemporaryDir m_dir;
    qv::platform::MemorySettingsStore m_store;
};

// Scans in sales of 20 lines (the last ones cancelled, untimed), each scan a
// product of its own or the sale's first product again.
std::vector<double> okutmalar(TFrm_Hizli_Satis& w, const qv::bench::ScaleSize& s, int ilk, bool ayni)
{
    std::vector<double> ms;
    for (int i = 0; i < g_runs; ++i) {
        if (i % 20 == 0)
            w.bt_satis_iptal->click();
        const int urun = 1 + ((ilk + (ayni ? i / 20 : i)) * 7919) % s.products;
        w.Ed_Barkod->setText(qv::bench::productBarcode(urun));
        const auto t = Clock::now();
        w.Ed_BarkodKeyPress();
        // What the event loop paints next: the regions the scan marked.
        QApplication::processEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    w.bt_satis_iptal->click();
    return ms;
}

std::vector<double> nakitSatislar(Dukkan& d, TFrm_Hizli_Satis& w, const qv::bench::ScaleSize& s)
{
    std::vector<double> ms;
    const int satis = std::max(5, g_runs / 20);
    for (int n = 0; n < satis; ++n) {
        d.modal.queue(QStringLiteral("Frm_Nakit_Satis"), [](QDialog& p) {
            static_cast<TFrm_Nakit_Satis&>(p).cxButton1->click();
        });
        const auto t = Clock::now();
        for (int i = 0; i < 20; ++i) {
            w.Ed_Barkod->setText(qv::bench::productBarcode(1 + ((50000 + n * 20 + i) * 104729) % s.products));
            w.Ed_BarkodKeyPress();
            QApplication::processEvents();
        }
        w.bt_nakit->click();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        if (!d.modal.problems().isEmpty() || !w.isVisible())
            throw std::runtime_error("the cash sale did not close");
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QStringLiteral("--runs=")))
            g_runs = std::max(20, a.mid(7).toInt());
        else if (a.startsWith(QStringLiteral("--cache=")))
            g_cache = a.mid(8);
        else if (a.startsWith(QStringLiteral("--scale=")) && qv::bench::ScaleSize::fromOption(a.mid(8)))
            g_scale = a.mid(8);
        else {
            std::fprintf(stderr, "usage: till_bench [--runs=N] [--cache=DIR] [--scale=N|xN]\n");
            return 2;
        }
    }
    qv::platform::Application app(argc, argv);
    qv::platform::applyForcedFormats();
    try {
        QTemporaryDir motor(QDir::tempPath() + QStringLiteral("/qv-till-engine-XXXXXX"));
        prepareEmbeddedEngine(motor.filePath(QStringLiteral("firebird")));
        const qv::bench::ScaleSize s = *qv::bench::ScaleSize::fromOption(g_scale);
        std::printf("company: %d products, %d invoices of 1 to %d lines\n", s.products, s.invoices,
                    s.maxLinesPerInvoice);
        // The till fills the work area: laid out as on the smallest screen a
        // shop runs it on, not the offscreen platform's smaller one.
        const qv::test::KucukEkran ekran;
        Dukkan d(qv::bench::scaleCompany(g_cache, s));
        // The receipt is not printed: the setting is off, as a first start leaves it.
        Fis_Yazici = [](const qv::report::PreparedReport&) { return true; };

        qv::till::Hizli_Satis_Baslik(2, 80);
        auto* pencere = new TFrm_Hizli_Satis; // frees itself when closed
        TFrm_Hizli_Satis& w = *pencere;
        w.show();
        QApplication::processEvents();

        okutmalar(w, s, 90000, false); // warm-up: statements prepared, pages read
        std::printf("\n%-58s %5s %13s %13s  %s\n", "operation", "runs", "median", "p95", "aim");
        satir("scan to line shown, a new product", okutmalar(w, s, 1, false), 5, "p95 <= 5 ms");
        satir("scan to line shown, the sale's product again", okutmalar(w, s, 3, true), 5, "p95 <= 5 ms");
        satir("a sale of 20 scans paid in cash, end to end", nakitSatislar(d, w, s), 200, "p95 <= 200 ms");
        w.bt_kapat->click();
        QApplication::processEvents();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "till_bench stopped: %s\n", e.what());
        return 1;
    }
    return 0;
}

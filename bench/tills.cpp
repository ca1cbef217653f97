/*
 * Measures how several tills and an office get on when they work against one Firebird server at
 * the same time. runTills prepares the server's folder, starts the copies as child processes and
 * talks with them in lines of text: a copy says HAZIR, gets BASLA, works, reports its figures and
 * ends with BITTI, while the office goes on until DUR arrives. In a copy, tillsChildMain fills
 * g_child and childWork then sells or saves invoices. The parent parses the reports and compares
 * what was sold with the ledgers. The line prefixes must stay the same in the work functions and
 * the parsers.
 */
#include "bench/tills.h"

#include "app/program.h"
#include "bench/scalecompany.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/guncelleme.h"
#include "db/templatebuilder.h"
#include "documents/fatura_liste.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "shell/bakiyebakimi.h"
#include "shell/companyfiles.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/dbsettings.h"
#include "shell/passwords.h"
#include "stock/stok_bakiye.h"
#include "stock/stok_liste.h"
#include "tests/server/fbserver.h"
#include "tests/server/keptbalances.h"
#include "tests/server/programcopy.h"
#include "tests/server/tilldriver.h"
#include "tests/support/kucukekran.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace qv::bench {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The login every copy uses: the company's administrator.
const QString kUser = QStringLiteral("yönetici");
// prepareFolder stores the hash of this same constant for kUser, and the copies log in with the
// plain text, so the two sides cannot drift apart.
const QString kPassword = QStringLiteral("gizli");
// Serves as the company's code, as its data path in FIRMA_TANIM and as the name its database file
// is found by; the three have to match.
const QString kCompany = QStringLiteral("DEMO");

// A few products sell on many sales (bread, water, a newspaper): every till
// scans them, so their stock rows are written by all at once.
constexpr int kHotProducts = 10;
// The share of picks sent to the hot products on purpose. The remaining picks run over the whole
// range and can land on a hot product too.
constexpr int kHotPercent = 30;

// Draws a product number from 1 to `products`. The hot ones are spread evenly over the range: with
// 100000 products the stride is 10000, which gives 1, 10001, 20001 and so on up to 90001. With
// fewer than kHotProducts products the stride would be 0 and each hot pick would be product 1, so
// tillsChildMain keeps the count at 10 or more.
int pickProduct(std::mt19937& rng, int products)
{
    if (int(rng() % 100) < kHotPercent)
        return 1 + int(rng() % kHotProducts) * (products / kHotProducts);
    return 1 + int(rng() % unsigned(products));
}

// The product of a generated barcode ("869" + nine digits + check digit).
int productOf(const QString& barcode)
{
    // Leading zeros do no harm, as toInt reads base ten: 869, then 000000042, then the check digit
    // gives 42. Text that is not a number there gives 0.
    return barcode.mid(3, 9).toInt();
}

// Writes the figures with three decimals and no spaces, so that a whole list stays one field of a
// report line. numbers() reads it back in the parent.
QString joined(const std::vector<double>& v)
{
    QStringList out;
    for (double d : v)
        out << QString::number(d, 'f', 3);
    return out.join(u',');
}

std::vector<double> numbers(const QString& text)
{
    // Empty parts are skipped so that a list without figures comes back as an empty vector and not
    // as a single 0, which would count as a measured time.
    std::vector<double> out;
    for (const QString& s : text.split(u',', Qt::SkipEmptyParts))
        out.push_back(s.toDouble());
    return out;
}

// ---------------------------------------------------------------- the copies

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Standard output is a pipe here and would be buffered in blocks. Without the flush a HAZIR
    // could stay in the copy while the parent waits for it.
    std::fflush(stdout);
}

// Messages outside a sale, on standard output for the run's report.
class PrintedDialogs : public platform::Dialogs {
public:
    // Answers at once, so no message box holds up a copy that nobody is sitting at. Line breaks
    // become spaces because the parent takes one line as one message; a question is answered with
    // No.
    platform::Answer show(const platform::Message& m) override
    {
        say(QStringLiteral("MESAJ ") + QString(m.text).replace(u'\n', u' '));
        return m.kind == platform::MessageKind::Question ? platform::Answer::No : platform::Answer::Ok;
    }
};

// What the parent asked of this copy. tillsChildMain fills it from the command line, and an
// argument that is not given leaves the default here.
struct ChildOptions {
    bool till = false;
    bool office = false;
    int index = 0;
    int sales = 30;
    int scans = 20;
    int products = 100000;
    int accounts = 1;
    int paceMs = 0;
    QString folder;
};

// Written before the program starts and only read afterwards.
ChildOptions g_child;
// Points at a local of tillsChildMain, so it is valid only while runProgram is running there.
test::TillDriver* g_driver = nullptr;
// Set by the denetimBitti signal; childWork runs the event loop until it turns true or its time is
// up.
bool g_checked = false;

// Until the run starts all copies sell at once.
void waitForStart()
{
    // Tells the parent that this copy is ready, then blocks on standard input. Other lines before
    // BASLA are skipped, and the end of the input ends the wait as well, so a copy whose parent
    // closed the pipe is not stuck here.
    say(QStringLiteral("HAZIR"));
    std::string line;
    while (std::getline(std::cin, line) && line != "BASLA") {
    }
}

// Looks without waiting whether anything has arrived on standard input; the text itself is not
// read, so the answer stays true from then on. A closed pipe counts as well. It asks the
// descriptor beneath std::cin, which does not show bytes already taken into the stream's buffer,
// so the stop line has to come after BASLA has been read.
bool stopAsked()
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// A person's own time between two steps: half to one and a half times the
// pace, so the copies do not fall into step. The program's event loop runs
// meanwhile, as it does while it waits for the user.
void pause(std::mt19937& rng)
{
    if (g_child.paceMs <= 0)
        return;
    // With a pace of 100 this is 50 plus 0 to 100, so 50 to 150 ms and 100 on average. The added 1
    // keeps the divisor above zero and lets the upper end be reached.
    const int ms = g_child.paceMs / 2 + int(rng() % unsigned(g_child.paceMs + 1));
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
}

// Builds the plan of one till, lets the driver sell by it and reports the outcome. The scan times
// and the sales are printed after sell has returned, so writing them does not add to the times
// being measured.
void tillWork()
{
    // Seeded by the till's index: the tills pick different products, and a till repeats its own
    // sequence from run to run.
    std::mt19937 rng(1000u + unsigned(g_child.index));
    test::TillPlan plan;
    plan.sales = g_child.sales;
    // Past the last scan of a sale the barcode is an empty string: with 20 scans, numbers 0 to 19
    // get a product and 20 gets none.
    plan.barcode = [&rng](int, int scan) {
        return scan < g_child.scans ? productBarcode(pickProduct(rng, g_child.products)) : QString();
    };
    // One customer in three pays by card.
    plan.card = [](int sale) { return sale % 3 == 2; };
    // The driver calls this, and the parent holds BASLA back until all copies have said HAZIR, so
    // the logins are over before anyone sells.
    plan.ready = waitForStart;
    // A generator apart from the one for products. Were they shared, turning the pace on or off
    // would change which products are sold.
    std::mt19937 cashier(2000u + unsigned(g_child.index));
    if (g_child.paceMs > 0)
        plan.pause = [&cashier] { pause(cashier); };
    const test::TillResult r = g_driver->sell(plan);
    if (!r.opened)
        say(QStringLiteral("MESAJ the till did not open"));
    for (const QString& m : r.messages)
        say(QStringLiteral("MESAJ ") + m);
    // The trailing space belongs to the prefix: it is what lets parseTill tell TARAMA from
    // TARAMA_CPU.
    say(QStringLiteral("TARAMA ") + joined(r.scanMs));
    say(QStringLiteral("TARAMA_CPU ") + joined(r.scanCpuMs));
    for (const test::TillSale& s : r.sales) {
        QStringList products;
        for (const QString& b : s.barcodes)
            products << QString::number(productOf(b));
        // Seven fields split by single spaces, which parseTill reads by position: paid, conflict,
        // card, closing time, sale ID, total, products. For example "SATIS 1 0 0 12.345 501 37.5
        // 1,1,20001" is a paid cash sale of three scans. A new field belongs at the end, and none
        // may contain a space.
        say(QStringLiteral("SATIS %1 %2 %3 %4 %5 %6 %7")
                .arg(int(s.paid))
                .arg(int(s.conflict))
                .arg(int(s.card))
                .arg(s.closeMs, 0, 'f', 3)
                .arg(s.id)
                .arg(s.total.toString(), products.join(u',')));
        for (const QString& m : s.messages)
            say(QStringLiteral("MESAJ ") + m);
    }
}

// A sales invoice to an account, its lines posted as the invoice window
// posts them (the shared header and line datasets), saved at once.
void officeInvoice(std::mt19937& rng)
{
    // The header is posted before its lines because they take its ID. Any step may throw; the
    // caller then cancels the edits and rolls back.
    TFrm_DataModule* dm = Frm_DataModule;
    data::DataSet* header = dm->Tbl_Fatura;
    data::DataSet* lines = dm->Tbl_Fatura_Satir;
    header->append();
    // Another type than the 80 that checkLedgers selects, so the office's invoices stay out of the
    // comparison with the tills' sales, although both write stock in the same database.
    header->fieldByName(QStringLiteral("TIPI")).setValue(74);
    header->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(2);
    header->fieldByName(QStringLiteral("CARI_ID")).setValue(1 + int(rng() % unsigned(g_child.accounts)));
    header->fieldByName(QStringLiteral("TARIH")).setValue(QDate::currentDate());
    header->fieldByName(QStringLiteral("STOK_ISLE")).setValue(QStringLiteral("True"));
    header->fieldByName(QStringLiteral("CARI_ISLE")).setValue(QStringLiteral("True"));
    header->post();
    // Five lines with quantities 1 to 5, that is 15 units, or 187.5 as quantity times price. Their
    // products come from pickProduct, so the office writes to the same hot products as the tills.
    for (int l = 0; l < 5; ++l) {
        lines->append();
        lines->fieldByName(QStringLiteral("FATURA_ID")).setValue(header->value(QStringLiteral("ID")));
        lines->fieldByName(QStringLiteral("STOK_ID")).setValue(pickProduct(rng, g_child.products));
        lines->fieldByName(QStringLiteral("DEPO_ID")).setValue(1);
        lines->fieldByName(QStringLiteral("MIKTAR")).setValue(1 + l);
        lines->fieldByName(QStringLiteral("FIYAT")).setValue(QStringLiteral("12.5"));
        lines->fieldByName(QStringLiteral("KDV_DURUM")).setValue(1);
        lines->fieldByName(QStringLiteral("KDV_ORANI")).setValue(20);
        lines->fieldByName(QStringLiteral("STOK_ISLE")).setValue(QStringLiteral("True"));
        lines->post();
    }
    // Makes the invoice permanent but keeps the transaction's context, so the shared datasets stay
    // open and the next round can append at once.
    dm->Tr_Edit->commitRetaining();
}

// The rows a list's grid asks for before it is first painted.
void fillScreen(data::DataSet* ds)
{
    // Asks only for what is missing: with 25 rows fetched it fetches 15 more, and with 40 or more
    // none.
    constexpr int kScreenRows = 40;
    if (ds->fetchedCount() < kScreenRows)
        ds->fetchMore(kScreenRows - ds->fetchedCount());
}

// A list opened, queried as its "Sorgula" does, its first screen fetched and
// closed as the user closes it (the window deletes itself).
template <class W>
void openList(void (W::*query)(), qv::data::DataSet* W::*rows)
{
    // A QPointer because the window may be destroyed by its own close; it then turns null and the
    // delete at the end does nothing. If the window is still there, that delete removes it.
    QPointer<QWidget> w(new W);
    (static_cast<W*>(w.data())->*query)();
    fillScreen(static_cast<W*>(w.data())->*rows);
    w->close();
    // A deferred delete normally waits for control to return to the event loop. Sending it here
    // ends the window inside the measured time and before the next list is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete w.data();
}

// One of the lists the office keeps opening: products, invoices, stock on hand.
void officeList(int round)
{
    // The round number picks the list: rounds 0, 3 and 6 open products, 1, 4 and 7 invoices, 2, 5
    // and 8 stock on hand.
    switch (round % 3) {
    case 0:
        openList(&TFrm_Stok_Liste::cxButton2Click, &TFrm_Stok_Liste::Tbl_Stok_Liste);
        break;
    case 1:
        openList<TFrm_Fatura_Liste>(&TFrm_Fatura_Liste::Sorgula, &TFrm_Fatura_Liste::Tbl_Rapor1);
        break;
    default:
        openList(&TFrm_Stok_Bakiye::cxButton2Click, &TFrm_Stok_Bakiye::Tbl_Stok_Bakiye);
        break;
    }
}

// Alternates between saving an invoice and opening a list until the parent sends its stop. The
// datasets are opened before waitForStart, so that cost is not in the figures.
void officeWork()
{
    std::mt19937 rng(77);
    TFrm_DataModule* dm = Frm_DataModule;
    // The shared header dataset opened empty, as a new invoice's window has it.
    dm->Tbl_Fatura->close();
    // No invoice has this ID, so the dataset has its columns but no rows, which is enough for
    // appending. It is closed first so that the new query takes effect at the next open.
    dm->Tbl_Fatura->setSelectSql(QStringLiteral("select * from fatura where id = -1"));
    dm->Tbl_Fatura->open();
    TFrm_DataModule::ensureOpen(dm->Tbl_Fatura_Satir);
    waitForStart();
    std::vector<double> invoiceMs, listMs;
    int failed = 0;
    std::mt19937 clerk(3000);
    // The stop is looked for once a round, so an invoice and a list already begun are finished
    // before the loop ends.
    for (int round = 0; !stopAsked(); ++round) {
        pause(clerk);
        auto t = Clock::now();
        try {
            officeInvoice(rng);
            // Reached only when the invoice was saved. A failed one adds to `failed` and leaves no
            // time, and parseOffice relies on this when it counts the invoices.
            invoiceMs.push_back(msSince(t));
        } catch (const std::exception& e) {
            ++failed;
            say(QStringLiteral("MESAJ ") + QString::fromUtf8(e.what()));
            // Both datasets leave their editing state, the line before its header, and then the
            // transaction goes back to the last commit. Without this the next round would append
            // to datasets still holding a half-entered invoice.
            if (dm->Tbl_Fatura_Satir->isEditing())
                dm->Tbl_Fatura_Satir->cancel();
            if (dm->Tbl_Fatura->isEditing())
                dm->Tbl_Fatura->cancel();
            dm->Tr_Edit->rollbackRetaining();
        }
        pause(clerk);
        t = Clock::now();
        try {
            officeList(round);
            listMs.push_back(msSince(t));
        } catch (const std::exception& e) {
            ++failed;
            say(QStringLiteral("MESAJ ") + QString::fromUtf8(e.what()));
        }
        // With a pace of 0 pause returns at once without running an event loop, so the program's
        // pending events get their turn here.
        QApplication::processEvents();
    }
    say(QStringLiteral("FATURALAR ") + joined(invoiceMs));
    say(QStringLiteral("LISTELER ") + joined(listMs));
    // One count for failed invoices and failed lists together.
    say(QStringLiteral("HATALI %1").arg(failed));
}

void childWork()
{
    // The open's check of the kept balances has run, as on a company opened
    // a little while ago.
    const QDeadlineTimer deadline(60000);
    // Events have to be processed here, or the signal that sets g_checked might not be delivered.
    // After 60 seconds the work starts even if the check has not reported.
    while (!g_checked && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    // Nothing may be thrown out into Qt's event loop, which called this function. The error goes
    // out as a message, and BITTI still follows, so the parent need not wait until its time runs
    // out.
    try {
        if (g_child.till)
            tillWork();
        else
            officeWork();
    } catch (const std::exception& e) {
        say(QStringLiteral("MESAJ ") + QString::fromUtf8(e.what()));
    }
    say(QStringLiteral("BITTI"));
    QCoreApplication::exit(0);
}

// ------------------------------------------------------------ the parent side

// One copy of the program in a folder of its own whose settings name the
// server, started as this executable in a copy's mode.
class CopyProcess {
public:
    // Writes the settings first and starts the program last, since the copy looks for
    // Ayarlar/Db_Ayar.ini in the folder it is given.
    CopyProcess(const QString& program, const QString& serverFolder, QStringList args)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Ayarlar"));
        platform::IniFile settings(m_dir.filePath(QStringLiteral("Ayarlar/Db_Ayar.ini")));
        settings.writeString(shell::kDbYolSection, shell::kDbYolKey, serverFolder);
        settings.writeString(shell::kDbYolSection, shell::kDbSifreKey, test::FirebirdServer::password());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the windows be created and used without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_dir.path());
        // Runs in the new process before the program is loaded, and the setting survives the
        // loading. The kernel then kills the copy if the parent dies, so a broken-off run leaves
        // no copies working on the server.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        args << QStringLiteral("--folder=") + m_dir.path();
        m_process.start(program, args);
    }
    // Ends a copy that is still running, for instance when runTills throws because another one did
    // not get ready. The wait lets the process go before its folder is removed.
    ~CopyProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Reads until a line that starts with `start`; false when the copy ended
    // or the time ran out first.
    bool waitFor(const QString& start, int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            // Takes the lines already there before looking at the process state, so the last words
            // of a copy that has just ended are not lost. Lines that do not match are kept too: a
            // MESAJ printed before HAZIR still reaches the parser.
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_lines << line;
                if (line.startsWith(start))
                    return true;
            }
            if (m_process.state() == QProcess::NotRunning)
                return false;
            // Waits in short steps, so that the deadline and the process state are looked at again
            // even if the copy prints nothing.
            m_process.waitForReadyRead(200);
        }
        return false;
    }
    void tell(const char* line)
    {
        m_process.write(line);
        // QProcess passes written bytes on from an event loop or a waiting call. runTills runs no
        // loop, so without this wait the line could stay in the parent.
        m_process.waitForBytesWritten(5000);
    }
    // Collects the rest of a copy's output and sees it end. `ms` limits the wait for BITTI, and a
    // copy that does not exit within a further minute is killed; in both cases the lines received
    // so far are returned. The office must have been told to stop before this call, or the whole
    // of `ms` passes first.
    QStringList finish(int ms)
    {
        waitFor(QStringLiteral("BITTI"), ms);
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(60000))
            m_process.kill();
        // waitFor stops reading at BITTI or when its time is up, so whatever came after that is
        // picked up here.
        for (const QByteArray& l : m_process.readAllStandardOutput().split('\n'))
            if (!l.trimmed().isEmpty())
                m_lines << QString::fromUtf8(l).trimmed();
        return m_lines;
    }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()).right(2000); }
    const QStringList& lines() const { return m_lines; }

private:
    // Declared before the process, so it is destroyed after it: the folder is there for as long as
    // the process object is.
    QTemporaryDir m_dir;
    QProcess m_process;
    QStringList m_lines;
};

// Binds the parameters to the question marks in order and does not commit; that is left to the
// caller, so several statements can form one unit.
void exec(data::Database& db, data::Transaction& tr, const QString& sql, const QVariantList& params = {})
{
    data::Statement st(&db, &tr);
    st.setSql(sql);
    st.setParams(params);
    st.execute();
}

// For an insert with a returning clause: the new ID is the first field, read straight after
// execute. The row becomes permanent only with the caller's commit.
int insertReturning(data::Database& db, data::Transaction& tr, const QString& sql, const QVariantList& params)
{
    data::Statement st(&db, &tr);
    st.setSql(sql);
    st.setParams(params);
    st.execute();
    return st.field(0).asInt();
}

// The server's folder as a first start and an administrator leave it, with
// the scale company as its one company and the till's settings made: the
// walk-in customer, the warehouse, a cash box and a card terminal.
void prepareFolder(const QString& folder, const QString& company)
{
    // QFile::copy does not overwrite, so a file already at the target ends the run with this error
    // too.
    const QString companyFile = shell::companyDatabaseFile(folder, kCompany);
    if (!QFile::copy(company, companyFile))
        throw std::runtime_error("cannot copy the company into the server's folder");
    // The copy takes over the permissions of its source; the owner needs to be able to write to it
    // whatever those were.
    QFile::setPermissions(companyFile, QFile::ReadOwner | QFile::WriteOwner);
    // A cached company made before today's steps is brought up to date here,
    // alone: eleven copies logging in at once would each find the others on it.
    const QString yedek = db::guncelle(companyFile, {}, db::Template::Data);
    if (!yedek.isEmpty())
        QFile::remove(yedek);
    {
        data::Database db;
        db.setDatabaseName(companyFile);
        db.open();
        data::Transaction tr(&db);
        // The two names are also the keys under which parseTill adds up the takings, and
        // checkLedgers groups the cash ledger by them. Renaming a box here alone would make the
        // comparison report differences.
        const int cash = insertReturning(db, tr, QStringLiteral("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), ?) returning ID"),
                                         {QStringLiteral("NAKİT KASA")});
        const int pos = insertReturning(db, tr, QStringLiteral("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), ?) returning ID"),
                                        {QStringLiteral("POS")});
        // The quick-sale counter as the shop's first sale left it.
        exec(db, tr, QStringLiteral("update TANIMLAR set HIZLI_SATIS_CARI = 1, HIZLI_SATIS_DEPO = 1, NAKIT_KASA = ?, "
                                    "KREDI_KARTI_KASA = ?, HIZLI_SATIS_NO = '000000'"),
             {cash, pos});
        // The till sells at its own price.
        exec(db, tr, QStringLiteral("update STOK set HIZLI_SATIS_FIYAT = SATIS_FIYAT"));
        // The statistics as fresh as a shop's: no recompute at the first login.
        exec(db, tr, QStringLiteral("update INDEKS_ISTATISTIK set ZAMAN = current_timestamp"));
        // Both inserts and all the updates become visible together, before the connection is
        // closed and the copies log in.
        tr.commit();
        db.close();
    }
    const QString firma = shell::databaseFile(folder, QStringLiteral("FIRMA.FDB"));
    db::buildTemplate(db::Template::Firma, firma, {});
    data::Database db;
    db.setDatabaseName(firma);
    db.open();
    data::Transaction tr(&db);
    exec(db, tr, QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                                "values (gen_id(GEN_FIRMA_TANIM_ID, 1), ?, ?, ?)"),
         {kCompany, QStringLiteral("Demo Market Ltd. Şti."), kCompany});
    // The administrator as the first start stores one: every right.
    QStringList columns{QStringLiteral("ID"), QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"),
                        QStringLiteral("ADI_SOYADI")};
    // Kept in step with `columns`, entry by entry. The ID is filled by an expression and not by a
    // parameter, so `values` starts with three entries against four here, and each right then adds
    // one to all three lists.
    QStringList marks{QStringLiteral("gen_id(GEN_FIRMA_TANIM_ID, 1)"), QStringLiteral("?"), QStringLiteral("?"),
                      QStringLiteral("?")};
    QVariantList values{kUser, shell::hashPassword(kPassword), QStringLiteral("Yönetici")};
    for (const QString& right : kKullaniciYetkiColumns) {
        columns << right;
        marks << QStringLiteral("?");
        values << QStringLiteral("True");
    }
    exec(db, tr, QStringLiteral("insert into KULLANICI (%1) values (%2)").arg(columns.join(u','), marks.join(u',')), values);
    tr.commit();
    db.close();
}

// Fills `f` for one till but adds to the other four, which the caller passes on from till to till
// so that they end up holding the whole run.
void parseTill(const QStringList& lines, TillFigures& f, QMap<int, data::Numeric>& sold,
               QMap<QString, data::Numeric>& takings, QSet<qint64>& paidIds, QSet<qint64>& failedIds)
{
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("TARAMA "))) {
            f.scanMs = numbers(line.mid(7));
        } else if (line.startsWith(QStringLiteral("TARAMA_CPU "))) {
            f.scanCpuMs = numbers(line.mid(11));
        } else if (line.startsWith(QStringLiteral("SATIS "))) {
            // value() gives an empty string for a field that is not there, so a line cut short is
            // read as zeros and an unpaid sale.
            const QStringList p = line.mid(6).split(u' ');
            const bool paid = p.value(0) == QStringLiteral("1");
            const bool conflict = p.value(1) == QStringLiteral("1");
            const bool card = p.value(2) == QStringLiteral("1");
            // Taken before the paid test, so the closing times include the sales that failed.
            f.closeMs.push_back(p.value(3).toDouble());
            const qint64 id = p.value(4).toLongLong();
            if (!paid) {
                ++f.failed;
                f.conflicts += conflict ? 1 : 0;
                failedIds << id;
                // Leaves a failed sale's products and total out of the expected figures; its ID is
                // kept, so that checkLedgers can say so if the sale is in the database after all.
                continue;
            }
            ++f.paid;
            paidIds << id;
            takings[card ? QStringLiteral("POS") : QStringLiteral("NAKİT KASA")] +=
                data::Numeric::parse(p.value(5)).value_or(data::Numeric());
            // Each scan is one unit: "1,1,20001" adds 2 to product 1 and 1 to product 20001.
            for (const QString& product : p.value(6).split(u',', Qt::SkipEmptyParts))
                sold[product.toInt()] += data::Numeric::fromInteger(1);
        } else if (line.startsWith(QStringLiteral("MESAJ "))) {
            f.messages << line.mid(6);
        }
    }
}

void parseOffice(const QStringList& lines, OfficeFigures& f)
{
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("FATURALAR ")))
            f.invoiceMs = numbers(line.mid(10));
        else if (line.startsWith(QStringLiteral("LISTELER ")))
            f.listMs = numbers(line.mid(9));
        else if (line.startsWith(QStringLiteral("HATALI ")))
            f.failed = line.mid(7).toInt();
        else if (line.startsWith(QStringLiteral("MESAJ ")))
            f.messages << line.mid(6);
    }
    // Counts the saved invoices by their times, since a failed one reports none.
    f.invoices = int(f.invoiceMs.size());
}

QString amount(const data::Numeric& n)
{
    return n.toString();
}

data::Numeric numericOf(const data::FieldValue& v)
{
    // A sum in SQL is null when it had no values to add, which counts as zero here.
    return v.isNull() ? data::Numeric() : v.asNumeric();
}

// Per key, the ledger's figure beside the one the tills sold; the keys that differ.
QStringList differences(const QMap<QString, data::Numeric>& expected, const QMap<QString, data::Numeric>& found)
{
    QStringList out;
    // Keys of both sides are gathered, so something found only in the ledger is reported as well.
    // A missing key stands for zero: product 7 with 2 in the ledger and no scan is a difference,
    // while one with 0 in the ledger and no scan is not. The set has no fixed order, so the lines
    // may come out in a different order each time.
    QSet<QString> keys;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        keys << it.key();
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        keys << it.key();
    for (const QString& k : keys) {
        const data::Numeric e = expected.value(k), f = found.value(k);
        if (!(e == f))
            out << QStringLiteral("%1: sold %2, ledger %3").arg(k, amount(e), amount(f));
    }
    return out;
}

// Adds one row with the count and up to ten indented rows with details. Only the first carries the
// verdict: 12 differences among 500 keys give "12 of 500", over aim, and ten lines below it that
// do not count by themselves.
void checkRow(TillsRun& run, const QString& what, const QStringList& found, int of)
{
    run.checks.push_back({what, QStringLiteral("%1 of %2").arg(found.size()).arg(of), QStringLiteral("0"),
                          !found.isEmpty()});
    for (const QString& d : found.mid(0, 10))
        run.checks.push_back({QStringLiteral("  ") + d, {}, {}, false});
}

// What the tills sold against the ledgers the database wrote for it, every
// kept table against its ledger, and the program's own check.
void checkLedgers(TillsRun& run, const QString& company, qint64 firstSale, const QMap<int, data::Numeric>& sold,
                  const QMap<QString, data::Numeric>& takings, const QSet<qint64>& paidIds,
                  const QSet<qint64>& failedIds)
{
    test::Remote remote(company);
    data::Database& db = remote.db;
    data::TransactionOptions snapshot;
    // All the queries of this transaction see the database as of one moment, so the sales, the
    // stock ledger and the cash ledger can be compared with each other.
    snapshot.isolation = data::TransactionOptions::Isolation::Concurrency;
    snapshot.readOnly = true;
    data::Transaction tr(&db, snapshot);
    data::Statement st(&db, &tr);

    QSet<qint64> committed;
    // The type together with the lowest ID limits this to sales made during the run; sales that
    // were already in the company have lower IDs.
    st.setSql(QStringLiteral("select ID from FATURA where TIPI = 80 and ID >= ?"));
    st.setParams({firstSale});
    for (st.execute(); !st.eof(); st.next())
        committed << st.field(0).asInt();
    st.close();
    QStringList sales;
    // Compared in both directions: a sale the till believes paid must be stored, and a stored one
    // must have been paid at a till.
    for (qint64 id : paidIds)
        if (!committed.contains(id))
            sales << QStringLiteral("sale %1 paid but not in the database").arg(id);
    for (qint64 id : committed)
        if (!paidIds.contains(id))
            sales << QStringLiteral("sale %1 in the database but not paid%2")
                         .arg(id)
                         .arg(failedIds.contains(id) ? QStringLiteral(" (it failed)") : QString());
    checkRow(run, QStringLiteral("sales in the database unlike the paid ones"), sales, int(paidIds.size()));

    QMap<QString, data::Numeric> soldByProduct, moved;
    // The product numbers become text so that differences() can serve both the products and the
    // cash boxes.
    for (auto it = sold.cbegin(); it != sold.cend(); ++it)
        soldByProduct[QString::number(it.key())] = it.value();
    // Outgoing less incoming, so a sale counts as positive like the scans: three scans of product
    // 42 should give 3 here.
    st.setSql(QStringLiteral("select h.STOK_ID, sum(h.CIKIS - h.GIRIS) from STOK_HAREKET h "
                             "join FATURA f on f.ID = h.FATURA_ID where f.TIPI = 80 and f.ID >= ? group by h.STOK_ID"));
    st.setParams({firstSale});
    for (st.execute(); !st.eof(); st.next())
        moved[QString::number(st.field(0).asInt())] = numericOf(st.field(1));
    st.close();
    checkRow(run, QStringLiteral("products whose stock ledger is unlike the scans"), differences(soldByProduct, moved),
             int(soldByProduct.size()));

    QMap<QString, data::Numeric> inBoxes;
    // Income less expense for each box, grouped by the box's name because the takings are keyed by
    // name.
    st.setSql(QStringLiteral("select b.KASA, sum(k.GELIR_TUTAR - k.GIDER_TUTAR) from KASA_HAREKET k "
                             "join KASA b on b.ID = k.KASA_ID join FATURA f on f.ID = k.FATURA_ID "
                             "where f.TIPI = 80 and f.ID >= ? group by b.KASA"));
    st.setParams({firstSale});
    for (st.execute(); !st.eof(); st.next())
        inBoxes[st.field(0).asString()] = numericOf(st.field(1));
    st.close();
    checkRow(run, QStringLiteral("cash boxes whose ledger is unlike the sales' totals"), differences(takings, inBoxes),
             int(takings.size()));
    // Ends the snapshot before the checks below, which are handed the connection and not this
    // transaction.
    tr.commit();

    for (const test::KeptTableComparison& t : test::compareKeptTables(db))
        checkRow(run, QStringLiteral("%1: keys unlike the ledger").arg(t.table), t.differences, t.keys);

    // Comes after the comparison of the kept tables: what this check mends would no longer show up
    // there. No result at all is entered as a finding too, so a check that did not run cannot pass
    // for one that found nothing.
    const auto mends = shell::bakiyeleriDenetle(db);
    QStringList found;
    if (!mends)
        found << QStringLiteral("another copy was checking");
    else
        for (const shell::BakiyeOnarimi& m : *mends)
            found << m.tablo + u' ' + m.aciklama;
    checkRow(run, QStringLiteral("the program's check of the kept balances: mends"), found, 1);
}

} // namespace

// Takes the nearest ranked value without interpolating: for 20 values and p = 0.95 the index is
// 0.95 * 19 + 0.5 = 18.55, cut to 18, the second largest. The vector is passed by value because it
// gets sorted; printTills pairs scan times with processor times by index and needs the caller's
// order intact. Without values the result is 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// Tells a copy from the run that starts the copies: runTills gives each one either --till= or
// --office.
bool isTillsChild(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--till=") || a == "--office")
            return true;
    }
    return false;
}

int tillsChildMain(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const auto value = [&](const char* name) { return a.mid(int(qstrlen(name))); };
        if (a.startsWith(QStringLiteral("--till="))) {
            g_child.till = true;
            g_child.index = value("--till=").toInt();
        } else if (a == QStringLiteral("--office")) {
            g_child.office = true;
        } else if (a.startsWith(QStringLiteral("--folder="))) {
            g_child.folder = value("--folder=");
        } else if (a.startsWith(QStringLiteral("--sales="))) {
            g_child.sales = value("--sales=").toInt();
        } else if (a.startsWith(QStringLiteral("--scans="))) {
            g_child.scans = value("--scans=").toInt();
        } else if (a.startsWith(QStringLiteral("--products="))) {
            // Keeps the stride in pickProduct at 1 or more: --products=5 becomes 10.
            g_child.products = std::max(kHotProducts, value("--products=").toInt());
        } else if (a.startsWith(QStringLiteral("--accounts="))) {
            // officeInvoice takes a remainder by this number, so it must not be 0.
            g_child.accounts = std::max(1, value("--accounts=").toInt());
        } else if (a.startsWith(QStringLiteral("--pace="))) {
            g_child.paceMs = std::max(0, value("--pace=").toInt());
        }
    }
    // Set before the program runs, so that it uses the copy's own folder, where CopyProcess wrote
    // the server settings.
    platform::setProgramFolder(g_child.folder);
    // the till fills the work area of a shop's smallest screen
    const test::KucukEkran ekran;
    // This, the screen and the driver are locals that the program uses through pointers or for its
    // surroundings. They stay alive because runProgram returns only when the program has ended.
    PrintedDialogs printed;
    platform::setDialogs(&printed);
    test::TillDriver driver(kUser, kPassword);
    g_driver = &driver;
    return app::runProgram(argc, argv, [] {
        // Connected before childWork is scheduled, since childWork waits for the flag this sets.
        // The timer of 0 ms puts the work off until the event loop runs; its exit(0) at the end
        // would have no effect without a running loop.
        QObject::connect(Frm_DataModule->Bakim, &shell::BakiyeBakimi::denetimBitti, qApp, [] { g_checked = true; });
        QTimer::singleShot(0, qApp, childWork);
    });
}

// Carries out the whole run in a fixed order: company, server folder, first sale ID, copies,
// selling, ledger check, verdict. It throws when a copy does not get ready, and `copies`, being
// declared after `server`, is then destroyed before it.
TillsRun runTills(const TillsOptions& o)
{
    TillsRun run;
    run.options = o;
    // A smaller catalogue gives a larger divisor: 1000 products give 100, and 100000 or more give
    // 1. The division drops the remainder, so the product count is set to the exact number
    // afterwards. `products` must not be 0.
    ScaleSize size = ScaleSize::scaled(std::max(1, 100000 / o.products));
    size.products = o.products;
    run.accounts = size.accounts;
    const QString company = scaleCompany(o.cache, size);

    test::FirebirdServer server(test::ServerMemory::debianDefaults());
    std::fprintf(stderr, "copying the company to the server's folder\n");
    prepareFolder(server.dataFolder(), company);
    // The data folder is where this process places files; the remote folder is the form in which
    // the copies and the checks reach the same files through the server.
    const QString remoteCompany = shell::companyDatabaseFile(server.remoteFolder(), kCompany);
    qint64 firstSale = 0;
    {
        test::Remote r(remoteCompany);
        // A step of 0 reads the generator without moving it: at 5000 the first sale of the run is
        // 5001. It has to be read before any copy can save an invoice, and the block closes the
        // connection again.
        firstSale = r.value(QStringLiteral("select gen_id(GEN_FATURA_ID, 0) + 1 from RDB$DATABASE")).toLongLong();
    }

    const QStringList common{QStringLiteral("--products=%1").arg(o.products),
                             QStringLiteral("--accounts=%1").arg(size.accounts)};
    std::vector<std::unique_ptr<CopyProcess>> copies;
    // Tills are numbered from 1, which also gives each one its own random seeds.
    for (int i = 0; i < o.tills; ++i)
        copies.push_back(std::make_unique<CopyProcess>(
            o.program, server.remoteFolder(),
            QStringList{QStringLiteral("--till=%1").arg(i + 1), QStringLiteral("--sales=%1").arg(o.sales),
                        QStringLiteral("--scans=%1").arg(o.scansPerSale), QStringLiteral("--pace=%1").arg(o.paceMs)}
                + common));
    // Added last, which is why copies.back() means the office further down.
    copies.push_back(std::make_unique<CopyProcess>(
        o.program, server.remoteFolder(),
        QStringList{QStringLiteral("--office"), QStringLiteral("--pace=%1").arg(o.officePaceMs)} + common));
    std::fprintf(stderr, "%d tills and an office logging in\n", o.tills);
    // BASLA goes out only after all have answered, so a slow login does not let the others sell
    // against an idle server.
    for (auto& c : copies)
        if (!c->waitFor(QStringLiteral("HAZIR"), 600000))
            throw std::runtime_error(QStringLiteral("a copy did not get ready: %1 %2")
                                         .arg(c->lines().join(u'|'), c->errors())
                                         .toStdString());
    std::fprintf(stderr, "selling\n");
    const auto start = Clock::now();
    for (auto& c : copies)
        c->tell("BASLA\n");

    QMap<int, data::Numeric> sold;
    QMap<QString, data::Numeric> takings;
    QSet<qint64> paidIds, failedIds;
    run.tills.resize(std::size_t(o.tills));
    // The tills are collected in turn, although they sell side by side; one that finished earlier
    // just waits with its output to be read.
    for (int i = 0; i < o.tills; ++i)
        parseTill(copies[std::size_t(i)]->finish(1800000), run.tills[std::size_t(i)], sold, takings, paidIds,
                  failedIds);
    // Runs until the last till has been collected; the time the office takes to stop is not part
    // of it.
    run.seconds = msSince(start) / 1000;
    // Sent after the tills are done, so that they have the office's load beside them to the end.
    copies.back()->tell("DUR\n");
    parseOffice(copies.back()->finish(600000), run.office);
    // Ends the copies before the ledgers are read, so that none is still connected and writing.
    copies.clear();

    std::fprintf(stderr, "checking the ledgers\n");
    checkLedgers(run, remoteCompany, firstSale, sold, takings, paidIds, failedIds);

    // Once over, the result stays over. Comparing the paid sales with the number asked for also
    // catches a till that never opened: it has no times, and percentile gives 0 for those, which
    // would be within the aim.
    for (const TillFigures& t : run.tills)
        run.overAim = run.overAim || percentile(t.scanMs, 0.95) > kScanAimMs
                      || percentile(t.closeMs, 0.95) > kCloseAimMs || t.failed > 0 || t.paid != o.sales;
    for (const TillsCheck& c : run.checks)
        run.overAim = run.overAim || c.over;
    return run;
}

void printTills(const TillsRun& run)
{
    const TillsOptions& o = run.options;
    const QString pace = o.paceMs > 0 ? QStringLiteral("a scan every %1 ms on average").arg(o.paceMs)
                                      : QStringLiteral("scanning flat out");
    const QString officePace = o.officePaceMs > 0 ? QStringLiteral("a step every %1 ms on average").arg(o.officePaceMs)
                                                  : QStringLiteral("flat out");
    std::printf("\n%d tills on one server, %d sales of %d scans each (%s), cash or card (one in three), "
                "%d%% of scans on %d products; %d products, %d accounts; an office saving invoices and opening "
                "lists meanwhile (%s); %.1f s\n\n",
                o.tills, o.sales, o.scansPerSale, qPrintable(pace), kHotPercent, kHotProducts, o.products,
                run.accounts, qPrintable(officePace), run.seconds);
    std::printf("%-5s %6s %14s %14s %7s %7s %12s  %s\n", "till", "sales", "scan p95", "close p95", "paid", "failed",
                "lock waits", "aim");
    for (std::size_t i = 0; i < run.tills.size(); ++i) {
        const TillFigures& t = run.tills[i];
        const double scan = percentile(t.scanMs, 0.95), close = percentile(t.closeMs, 0.95);
        // Waits on locks are counted only among failed sales, so a till with conflicts has
        // failures too, and this agrees with the verdict in runTills.
        const bool over = scan > kScanAimMs || close > kCloseAimMs || t.failed > 0 || t.conflicts > 0;
        std::printf("%-5zu %6zu %11.2f ms %11.1f ms %7d %7d %12d  scan <= %.0f ms, close <= %.0f ms, 0 failed, "
                    "0 waits%s\n",
                    i + 1, t.closeMs.size(), scan, close, t.paid, t.failed, t.conflicts, kScanAimMs, kCloseAimMs,
                    over ? " over aim" : "");
    }
    // The samples of all tills are put together before the percentile is taken, as an average of
    // the tills' own percentiles would not give the percentile of the whole.
    std::vector<double> scans, closes;
    for (const TillFigures& t : run.tills) {
        scans.insert(scans.end(), t.scanMs.begin(), t.scanMs.end());
        closes.insert(closes.end(), t.closeMs.begin(), t.closeMs.end());
    }
    std::printf("%-5s %6zu %11.2f ms %11.1f ms   (median scan %.2f ms, close %.1f ms)\n", "all", closes.size(),
                percentile(scans, 0.95), percentile(closes, 0.95), percentile(scans, 0.5), percentile(closes, 0.5));
    // A scan's time split: the till's own work, and the rest waited for the
    // server's answer or for a processor.
    std::vector<double> cpu, waited;
    // Pairs the two lists by position and stops at the shorter one. A scan of 5 ms with 2 ms of
    // processor time waited 3 ms. The percentiles of the two parts are taken separately, so they
    // need not add up to that of the scan.
    for (const TillFigures& t : run.tills)
        for (std::size_t i = 0; i < t.scanMs.size() && i < t.scanCpuMs.size(); ++i) {
            cpu.push_back(t.scanCpuMs[i]);
            waited.push_back(t.scanMs[i] - t.scanCpuMs[i]);
        }
    std::printf("      scan, the till's own processor time: median %.2f ms, p95 %.2f ms; the rest waited: median "
                "%.2f ms, p95 %.2f ms\n",
                percentile(cpu, 0.5), percentile(cpu, 0.95), percentile(waited, 0.5), percentile(waited, 0.95));
    for (std::size_t i = 0; i < run.tills.size(); ++i)
        for (const QString& m : run.tills[i].messages.mid(0, 5))
            std::printf("  till %zu: %s\n", i + 1, qPrintable(m));

    const OfficeFigures& f = run.office;
    std::printf("\noffice: %d invoices saved (median %.1f ms, p95 %.1f ms), %zu lists opened (median %.1f ms, "
                "p95 %.1f ms), %d failed%s\n",
                f.invoices, percentile(f.invoiceMs, 0.5), percentile(f.invoiceMs, 0.95), f.listMs.size(),
                percentile(f.listMs, 0.5), percentile(f.listMs, 0.95), f.failed, f.failed ? " over aim" : "");
    for (const QString& m : f.messages.mid(0, 5))
        std::printf("  office: %s\n", qPrintable(m));

    std::printf("\n%-66s %14s  %s\n", "check afterwards", "value", "aim");
    // The detail rows from checkRow have neither value nor aim and show up as indented text with
    // blank columns.
    for (const TillsCheck& c : run.checks)
        std::printf("%-66s %14s  %-6s%s\n", qPrintable(c.what), qPrintable(c.value), qPrintable(c.aim),
                    c.over ? " over aim" : "");
    std::fflush(stdout);
}

} // namespace qv::bench

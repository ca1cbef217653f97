// The program as one till of a shop sharing its company through a server:
// it starts from its own folder (whose Ayarlar/Db_Ayar.ini names the
// server), logs in (on an empty folder, after a first start that makes
// this user the administrator) with the user and password of its arguments, prints
// "GIRIS <company code>" and then works as told, one command a line on its
// standard input, each answered by the messages the program showed
// ("MESAJ <text>") and "BITTI":
//   fatura <account> <product>...   posts a sales invoice with a line (1 at
//                                   10) for each product, not saved yet
//   satis <account> <box> <product>...  a till sale of such lines, paid in
//                                   cash into the box, not saved yet
//   siparis <account> <product>...  a sales order of such lines, not saved yet
//   banka <account> <bank>          a bank voucher: 10 in from the account
//   kasa <n> <nakit|kart> <barcode>...  n sales at the till, opened as the
//                                   main window opens it, each of a scan of
//                                   every barcode, paid in cash or by card
//                                   and closed ("KAPAT") afterwards
//   kaydet                          "Kaydet": commits the document transaction
//   iptal                           "İptal": rolls it back
//   faturalar <account> <product> <n>  n invoices of one line, each saved at once
//   tekrar <n> <command> [; <command>...]  n times the commands, each time
//                                   saved at once
//   bakim <ms>                      the kept balances' upkeep starts again,
//                                   folding every ms
//   oku                             reads the settings row
//   ayar <invoice number>           changes the settings row's invoice counter
//   ayar_kaydet                     commits the settings
//   cikis                           ends the program
// With QV_TEST_YAPIMDA_DUR=n in its environment it stops in its n-th build of
// a database, right after marking the file, prints "YAPIM <file>" and waits
// there to be killed.

#include "app/program.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/templatebuilder.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "shell/bakiyebakimi.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/dbsettings.h"
#include "tests/server/tilldriver.h"

#include <QApplication>
#include <QDate>
#include <QSocketNotifier>
#include <QTime>
#include <QTimer>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// What the user would read in a message box, on standard output.
class PrintedDialogs : public qv::platform::Dialogs {
public:
    qv::platform::Answer show(const qv::platform::Message& m) override
    {
        say(QStringLiteral("MESAJ ") + QString(m.text).replace(u'\n', u' '));
        return m.kind == qv::platform::MessageKind::Question ? qv::platform::Answer::No : qv::platform::Answer::Ok;
    }
};

// One row into the document transaction; its key.
int insert(const QString& sql, const QVariantList& params)
{
    TFrm_DataModule* dm = Frm_DataModule;
    qv::data::Statement st(dm->IBDatabase, dm->Tr_Edit);
    st.setSql(sql);
    st.setParams(params);
    st.execute();
    return st.field(0).asInt();
}

// The note tells the copies' documents apart.
QString note()
{
    return QStringLiteral("kopya %1").arg(QCoreApplication::applicationPid());
}

// A line of 1 at 10 of each product; the header's own triggers sum them.
void addLines(const char* table, const char* header, int id, const QStringList& products)
{
    for (const QString& product : products)
        insert(QStringLiteral("insert into %1 (%2, STOK_ID, MIKTAR, FIYAT) values (?, ?, 1, 10) returning ID")
                   .arg(QLatin1String(table), QLatin1String(header)),
               {id, product.toInt()});
}

// A sales invoice (74), or the till's sale (80).
int postInvoice(int kind, const QString& account, const QStringList& products)
{
    const int invoice = insert(QStringLiteral("insert into FATURA (TIPI, GIRIS_CIKIS, ISLEM_YERI, TARIH, SAAT, CARI_ID, ACIKLAMA) "
                                              "values (?, 2, 2, ?, ?, ?, ?) returning ID"),
                               {kind, QDate::currentDate(), QTime::currentTime(), account.toInt(), note()});
    addLines("FATURA_SATIR", "FATURA_ID", invoice, products);
    return invoice;
}

// As the till's cash button pays it: one cash row for the sale's total.
void postTillSale(const QString& account, const QString& box, const QStringList& products)
{
    const int sale = postInvoice(80, account, products);
    insert(QStringLiteral("insert into KAPALI_FATURA (FATURA_ID, TIPI, CARI_ID, KASA_ID, TARIH, SAAT, TUTAR) "
                          "select ID, 1, CARI_ID, ?, TARIH, SAAT, GENEL_TOPLAM from FATURA where ID = ? returning ID"),
           {box.toInt(), sale});
}

void postOrder(const QString& account, const QStringList& products)
{
    const int order = insert(QStringLiteral("insert into SIPARIS (TIPI, GIRIS_CIKIS, TARIH, SAAT, CARI_ID, ACIKLAMA) "
                                            "values (100, 2, ?, ?, ?, ?) returning ID"),
                             {QDate::currentDate(), QTime::currentTime(), account.toInt(), note()});
    addLines("SIPARIS_SATIR", "SIPARIS_ID", order, products);
}

void postBankVoucher(const QString& account, const QString& bank)
{
    insert(QStringLiteral("insert into BANKA_FIS (BANKA_ID, TARIH, SAAT, CARI_ID, TUTAR, BORC_ALACAK, TIPI, ACIKLAMA) "
                          "values (?, ?, ?, ?, 10, 1, 133, ?) returning ID"),
           {bank.toInt(), QDate::currentDate(), QTime::currentTime(), account.toInt(), note()});
}

qv::test::TillDriver* g_till = nullptr;

// Every message of the sales, as the till showed them.
void sell(int sales, bool card, const QStringList& barcodes)
{
    qv::test::TillPlan plan;
    plan.sales = sales;
    plan.barcode = [&](int, int scan) { return barcodes.value(scan); };
    plan.card = [card](int) { return card; };
    const qv::test::TillResult r = g_till->sell(plan);
    if (!r.opened)
        say(QStringLiteral("MESAJ the till did not open"));
    for (const QString& m : r.messages)
        say(QStringLiteral("MESAJ ") + m);
    for (const qv::test::TillSale& s : r.sales)
        for (const QString& m : s.messages)
            say(QStringLiteral("MESAJ ") + m);
}

void run(const QStringList& c)
{
    TFrm_DataModule* dm = Frm_DataModule;
    const QString& what = c.value(0);
    if (what == QStringLiteral("fatura")) {
        postInvoice(74, c.value(1), c.mid(2));
    } else if (what == QStringLiteral("satis")) {
        postTillSale(c.value(1), c.value(2), c.mid(3));
    } else if (what == QStringLiteral("siparis")) {
        postOrder(c.value(1), c.mid(2));
    } else if (what == QStringLiteral("banka")) {
        postBankVoucher(c.value(1), c.value(2));
    } else if (what == QStringLiteral("kasa")) {
        sell(c.value(1).toInt(), c.value(2) == QStringLiteral("kart"), c.mid(3));
    } else if (what == QStringLiteral("kaydet")) {
        dm->Tr_Edit->commitRetaining();
    } else if (what == QStringLiteral("iptal")) {
        dm->Tr_Edit->rollbackRetaining();
    } else if (what == QStringLiteral("faturalar")) {
        for (int i = 0; i < c.value(3).toInt(); ++i) {
            postInvoice(74, c.value(1), {c.value(2)});
            dm->Tr_Edit->commitRetaining();
        }
    } else if (what == QStringLiteral("tekrar")) {
        const QStringList commands = c.mid(2).join(u' ').split(u';', Qt::SkipEmptyParts);
        for (int i = 0; i < c.value(1).toInt(); ++i) {
            for (const QString& command : commands)
                run(command.split(u' ', Qt::SkipEmptyParts));
            dm->Tr_Edit->commitRetaining();
        }
    } else if (what == QStringLiteral("bakim")) {
        // Stopped first: the running upkeep reads the interval.
        dm->Bakim->durdur();
        dm->Bakim->setFoldInterval(c.value(1).toInt());
        dm->Bakim->baslat(dm->IBDatabase->databaseName(), qv::shell::kDbUser, qv::shell::databasePassword());
    } else if (what == QStringLiteral("oku")) {
        TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    } else if (what == QStringLiteral("ayar")) {
        TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
        dm->Tbl_Tanimlar->edit();
        dm->Tbl_Tanimlar->fieldByName(QStringLiteral("FATURA_NO")).setValue(c.value(1));
        dm->Tbl_Tanimlar->post();
    } else if (what == QStringLiteral("ayar_kaydet")) {
        dm->Tr_Edit1->commitRetaining();
    } else if (what == QStringLiteral("cikis")) {
        QCoreApplication::exit(0);
    }
}

void readCommands()
{
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    auto* pending = new std::string;
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier, pending] {
        char buf[512];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            notifier->setEnabled(false);
            QCoreApplication::exit(0);
            return;
        }
        pending->append(buf, size_t(n));
        for (std::size_t end; (end = pending->find('\n')) != std::string::npos;) {
            const QString line = QString::fromUtf8(pending->substr(0, end));
            pending->erase(0, end + 1);
            try {
                run(line.split(u' ', Qt::SkipEmptyParts));
            } catch (const std::exception& e) {
                // As the program's own handler of an event would show it.
                qv::platform::showException(e);
            }
            say(QStringLiteral("BITTI"));
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    PrintedDialogs dialogs;
    qv::platform::setDialogs(&dialogs);
    qv::test::TillDriver till(argc > 1 ? QString::fromUtf8(argv[1]) : QString(),
                              argc > 2 ? QString::fromUtf8(argv[2]) : QString());
    g_till = &till;
    if (const int n = qEnvironmentVariableIntValue("QV_TEST_YAPIMDA_DUR"); n > 0) {
        qv::db::setBuildBegunHook([n, count = 0](const QString& path) mutable {
            if (++count != n)
                return;
            say(QStringLiteral("YAPIM ") + path);
            for (;;)
                ::pause();
        });
    }
    return qv::app::runProgram(argc, argv, [] {
        say(QStringLiteral("GIRIS ") + Frm_DataModule_Firma->Tbl_Firmalar->fieldByName(QStringLiteral("FIRMA_KODU")).asString());
        readCommands();
    });
}

// The program as one till of a shop sharing its company through a server:
// it starts from its own folder (whose Ayarlar/Db_Ayar.ini names the
// server), logs in (on an empty folder, after a first start that makes
// this user the administrator) with the user and password of its arguments, prints
// "GIRIS <company code>" and then works as told, one command a line on its
// standard input, each answered by the messages the program showed
// ("MESAJ <text>") and "BITTI":
//   fatura <account> <product>      posts a sales invoice with one line
//                                   (1 at 10), not saved yet
//   kaydet                          "Kaydet": commits the document transaction
//   iptal                           "İptal": rolls it back
//   faturalar <account> <product> <n>  n such invoices, each saved at once
//   oku                             reads the settings row
//   ayar <invoice number>           changes the settings row's invoice counter
//   ayar_kaydet                     commits the settings
//   cikis                           ends the program

#include "app/program.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/support/scriptedlogin.h"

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

void postInvoice(const QString& account, const QString& product)
{
    TFrm_DataModule* dm = Frm_DataModule;
    qv::data::Statement st(dm->IBDatabase, dm->Tr_Edit);
    // The note tells the copies' invoices apart.
    st.setSql(QStringLiteral("insert into FATURA (TIPI, GIRIS_CIKIS, ISLEM_YERI, TARIH, SAAT, CARI_ID, ACIKLAMA) "
                             "values (74, 2, 2, ?, ?, ?, ?) returning ID"));
    st.setParams({QDate::currentDate(), QTime::currentTime(), account.toInt(),
                  QStringLiteral("kopya %1").arg(QCoreApplication::applicationPid())});
    st.execute();
    const int invoice = st.field(0).asInt();
    st.setSql(QStringLiteral("insert into FATURA_SATIR (FATURA_ID, STOK_ID, MIKTAR, FIYAT) values (?, ?, 1, 10)"));
    st.setParams({invoice, product.toInt()});
    st.execute();
}

void run(const QStringList& c)
{
    TFrm_DataModule* dm = Frm_DataModule;
    const QString& what = c.value(0);
    if (what == QStringLiteral("fatura")) {
        postInvoice(c.value(1), c.value(2));
    } else if (what == QStringLiteral("kaydet")) {
        dm->Tr_Edit->commitRetaining();
    } else if (what == QStringLiteral("iptal")) {
        dm->Tr_Edit->rollbackRetaining();
    } else if (what == QStringLiteral("faturalar")) {
        for (int i = 0; i < c.value(3).toInt(); ++i) {
            postInvoice(c.value(1), c.value(2));
            dm->Tr_Edit->commitRetaining();
        }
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
    qv::test::ScriptedLoginRunner runner(argc > 1 ? QString::fromUtf8(argv[1]) : QString(),
                                         argc > 2 ? QString::fromUtf8(argv[2]) : QString());
    qv::platform::setModalRunner(&runner);
    return qv::app::runProgram(argc, argv, [] {
        say(QStringLiteral("GIRIS ") + Frm_DataModule_Firma->Tbl_Firmalar->fieldByName(QStringLiteral("FIRMA_KODU")).asString());
        readCommands();
    });
}

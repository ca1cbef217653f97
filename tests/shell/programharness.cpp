// The program itself with a scripted login: it logs in with the user and
// password of its arguments, opens one window of the kind named (card,
// document, definitions list or settings), leaves an edit of the settings row
// posted but not committed, prints "READY" and waits for a signal.
//
// Kind "baglanan" <folder> instead attaches to a database of that folder
// again and again on threads of its own, as the program's background work
// does, prints "READY" and waits for a signal.
//
// Kind "hepsi" instead runs every command of the main window as a click would,
// one after another, and prints one tab-separated line for each:
//   PENCERE <area> <caption> <windows it opened>   (or "ADRES" for a desktop link)
//   HATA    <area> <caption> <windows> <what went wrong>
//   YOK     <area> <caption>                       (ran, opened nothing)
//   CEVAP   <area> <caption>                       (ran, answered with a message alone,
//                                                   as a report with no rows does)
//   ATLANDI <area> <caption> <why>
//   PENCERESIZ <area> <caption>                    (no window in the program yet)
// then "OZET ..." and exits 0. Kind "ekran" does the same on a 1024×768 screen
// and checks every window it opens (the main window first), printing a line
// for each command whose windows do not fit (a frame off the screen, a layout
// squeezed below its minimum, a button cut off):
//   SIGMIYOR <area> <caption> <what does not fit>
// Each message box of the login is printed first as "GIRIS_MESAJI <kind>
// <text>"; those of a command as "MESAJ <kind> <text>" before the command's
// line. Newlines in texts are printed as "\n".

#include "app/program.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/engine.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/shell.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "shell/tanimlar.h"
#include "shell/yenibelge.h"
#include "stock/birim.h"
#include "stock/stok_kart.h"
#include "tests/support/scriptedlogin.h"
#include "tests/support/sigma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <thread>

namespace {

void reportReady()
{
    QTimer::singleShot(200, [] {
        qv::data::DataSet* t = Frm_DataModule->Tbl_Tanimlar;
        TFrm_DataModule::ensureOpen(t);
        t->edit();
        t->fieldByName(QStringLiteral("FATURA_NO")).setValue(QStringLiteral("999999"));
        t->post();
        const QWidget* w = QApplication::activeModalWidget();
        std::printf("READY %s\n", w ? qPrintable(w->objectName()) : "-");
        std::fflush(stdout);
    });
}

QString oneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\\n"));
}

void printLine(const QStringList& fields)
{
    std::printf("%s\n", qPrintable(fields.join(u'\t')));
    std::fflush(stdout);
}

const char* kindName(qv::platform::MessageKind kind)
{
    switch (kind) {
    case qv::platform::MessageKind::Info: return "BILGI";
    case qv::platform::MessageKind::Warning: return "UYARI";
    case qv::platform::MessageKind::Error: return "HATA";
    case qv::platform::MessageKind::Question: return "SORU";
    }
    return "?";
}

// Every message of the program, kept until the run reads it; the boxes are
// real ones, answered by the modal runner below.
class RecordingDialogs : public qv::platform::QtDialogs {
public:
    qv::platform::Answer show(const qv::platform::Message& message) override
    {
        seen.append(message);
        return QtDialogs::show(message);
    }
    QList<qv::platform::Message> seen;
};

QString nameOf(const QWidget& w)
{
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

// A window of a command fits the work area where it was mapped; a dialog is
// centred on the main window besides.
QStringList placementProblems(QWidget& w, const QRect& area)
{
    QStringList out = qv::test::fitProblems(w, area);
    if ((qobject_cast<QDialog*>(&w) || w.windowType() == Qt::Dialog) && Frm_Ana_Form)
        if (const QString p = qv::test::centringProblem(w, qv::platform::outerGeometry(Frm_Ana_Form), area);
            !p.isEmpty())
            out << p;
    return out;
}

// Logs in as scripted; every other modal window is shown, its name written
// down and closed at once. A message box is closed with "Hayır" when it asks,
// "Tamam" otherwise, so nothing is ever deleted or changed on the way.
class ClosingRunner : public qv::platform::ModalRunner {
public:
    ClosingRunner(QString user, QString password) : login(std::move(user), std::move(password)) {}

    int run(QDialog& dialog) override
    {
        const QString name = nameOf(dialog);
        if (name == QStringLiteral("Frm_Giris") || name == QStringLiteral("Frm_Ilk_Yonetici"))
            return login.run(dialog);
        qv::platform::ScriptedModalRunner closing;
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            // A box shown past the program's dialogs service would go unseen.
            if (box->objectName() != QStringLiteral("qv_message_box"))
                foreignBoxes << box->text();
            const bool asks = std::ranges::any_of(box->buttons(), [](QAbstractButton* b) {
                return b->text() == QStringLiteral("Hayır");
            });
            closing.queue(qv::platform::ScriptedModalRunner::clicking(asks ? QStringLiteral("Hayır")
                                                                           : QStringLiteral("Tamam")));
        } else {
            windows << name;
            closing.queue([this](QDialog& d) {
                if (!area.isEmpty())
                    misfits << placementProblems(d, area);
                d.reject();
            });
        }
        return closing.run(dialog);
    }

    qv::test::ScriptedLoginRunner login;
    QStringList windows;
    QStringList foreignBoxes;
    // The work area windows are checked against; none when empty.
    QRect area;
    QStringList misfits;
};

QList<QWidget*> visibleWindows()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << w;
    return out;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Commands that end the program, leave it or switch the company.
QString skipReason(const qv::shell::Command& c)
{
    if (c.area == QStringLiteral("Genel") && c.caption.trimmed() == QStringLiteral("Programdan Çıkış"))
        return QStringLiteral("programdan çıkar");
    if (c.area == QStringLiteral("Genel") && c.caption.trimmed() == QStringLiteral("Firma Değiştir"))
        return QStringLiteral("firma değiştirir");
    return {};
}

void runEveryCommand(RecordingDialogs& messages, ClosingRunner& runner)
{
    int misfitting = 0;
    const auto reportMisfits = [&misfitting](const QString& area, const QString& caption, QStringList misfits) {
        misfits.removeDuplicates();
        if (misfits.isEmpty())
            return;
        printLine({QStringLiteral("SIGMIYOR"), area, caption, misfits.join(QStringLiteral(" | "))});
        ++misfitting;
    };
    if (!runner.area.isEmpty())
        for (QWidget* w : visibleWindows())
            reportMisfits(QStringLiteral("Genel"), nameOf(*w), qv::test::fitProblems(*w, runner.area));
    for (const auto& m : messages.seen)
        printLine({QStringLiteral("GIRIS_MESAJI"), QString::fromLatin1(kindName(m.kind)), oneLine(m.text)});
    messages.seen.clear();

    qv::platform::RecordingShell desktop;
    qv::platform::setShell(&desktop);
    const qv::test::MappedPlaces mapped;
    int opened = 0, failed = 0, nothing = 0, skipped = 0, answered = 0;
    // Copied first: a command may add commands of its own.
    std::vector<qv::shell::Command*> all;
    for (const auto& c : qv::shell::commands().all())
        all.push_back(c.get());
    for (qv::shell::Command* c : all) {
        if (!c->handler) {
            printLine({QStringLiteral("PENCERESIZ"), c->area, c->caption});
            continue;
        }
        if (const QString why = skipReason(*c); !why.isEmpty()) {
            printLine({QStringLiteral("ATLANDI"), c->area, c->caption, why});
            ++skipped;
            continue;
        }
        const QList<QWidget*> before = visibleWindows();
        const qsizetype urlsBefore = desktop.urls().size();
        runner.windows.clear();
        runner.foreignBoxes.clear();
        runner.misfits.clear();
        messages.seen.clear();
        QString thrown;
        try {
            qv::shell::commands().run(*c);
            settle();
        } catch (const std::exception& e) {
            thrown = QString::fromUtf8(e.what());
        } catch (...) {
            thrown = QStringLiteral("bilinmeyen istisna");
        }
        QStringList opens = runner.windows;
        QList<QPointer<QWidget>> modeless;
        for (QWidget* w : visibleWindows())
            if (!before.contains(w)) {
                opens << nameOf(*w);
                modeless << w;
                if (!runner.area.isEmpty())
                    runner.misfits << placementProblems(*w, runner.area);
            }
        reportMisfits(c->area, c->caption, runner.misfits);
        for (qsizetype i = urlsBefore; i < desktop.urls().size(); ++i)
            opens << QStringLiteral("ADRES ") + desktop.urls()[i].toString();

        QStringList errors;
        // Closed as a user would, each question of the closing answered No.
        for (const QPointer<QWidget>& w : modeless) {
            if (w)
                w->close();
            settle();
            if (w && w->isVisible()) {
                errors << nameOf(*w) + QStringLiteral(" kapanmadı");
                w->hide();
            }
        }
        if (!thrown.isEmpty())
            errors << QStringLiteral("istisna: ") + oneLine(thrown);
        for (const auto& m : messages.seen) {
            printLine({QStringLiteral("MESAJ"), QString::fromLatin1(kindName(m.kind)), oneLine(m.text)});
            if (m.kind == qv::platform::MessageKind::Error)
                errors << QStringLiteral("hata mesajı: ") + oneLine(m.text);
        }
        for (const QString& text : runner.foreignBoxes)
            errors << QStringLiteral("kutu: ") + oneLine(text);

        const QString windows = opens.isEmpty() ? QStringLiteral("-") : opens.join(QStringLiteral(", "));
        if (!errors.isEmpty()) {
            printLine({QStringLiteral("HATA"), c->area, c->caption, windows, errors.join(QStringLiteral(" | "))});
            ++failed;
        } else if (opens.isEmpty() && !messages.seen.isEmpty()) {
            printLine({QStringLiteral("CEVAP"), c->area, c->caption});
            ++answered;
        } else if (opens.isEmpty()) {
            printLine({QStringLiteral("YOK"), c->area, c->caption});
            ++nothing;
        } else {
            printLine({QStringLiteral("PENCERE"), c->area, c->caption, windows});
            ++opened;
        }
    }
    qv::platform::setShell(nullptr);
    std::printf("OZET pencere=%d hata=%d yok=%d cevap=%d atlandi=%d sigmiyor=%d\n", opened, failed, nothing, answered,
                skipped, misfitting);
    std::fflush(stdout);
}

int runAll(int argc, char** argv, bool smallScreen)
{
    // A laptop's 1024×768 with a task bar at the bottom.
    qv::platform::FixedScreens small({{QStringLiteral("eDP-1"), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 728), true}});
    qv::platform::Screens* const oldScreens = smallScreen ? qv::platform::setScreens(&small) : nullptr;
    RecordingDialogs messages;
    ClosingRunner runner(argc > 2 ? QString::fromUtf8(argv[2]) : QString(),
                         argc > 3 ? QString::fromUtf8(argv[3]) : QString());
    if (smallScreen)
        runner.area = small.primaryWorkArea();
    qv::platform::setDialogs(&messages);
    qv::platform::setModalRunner(&runner);
    const int rc = qv::app::runProgram(argc, argv, [&messages, &runner] {
        QTimer::singleShot(0, [&messages, &runner] {
            runEveryCommand(messages, runner);
            QCoreApplication::exit(0);
        });
    });
    qv::platform::setModalRunner(nullptr);
    qv::platform::setDialogs(nullptr);
    if (smallScreen)
        qv::platform::setScreens(oldScreens);
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (kind == QStringLiteral("hepsi") || kind == QStringLiteral("ekran"))
        return runAll(argc, argv, kind == QStringLiteral("ekran"));
    // A signal the engine's shutdown never answers: nothing attached, so the
    // engine has no handler of its own in.
    if (kind == QStringLiteral("sinyal")) {
        QCoreApplication app(argc, argv);
        qv::data::quitOnEngineSignal();
        std::printf("READY -\n");
        std::fflush(stdout);
        return app.exec();
    }
    if (kind == QStringLiteral("baglanan") && argc > 2) {
        QCoreApplication app(argc, argv);
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        qv::data::prepareEmbeddedEngine(folder.filePath(QStringLiteral("firebird")));
        qv::data::quitOnEngineSignal();
        const QString file = folder.filePath(QStringLiteral("BAGLANAN.FDB"));
        qv::data::Database::create(file, QStringLiteral("SYSDBA"), {});
        for (int i = 0; i < 4; ++i)
            std::thread([file] {
                for (;;) {
                    try {
                        qv::data::Database db;
                        db.setDatabaseName(file);
                        db.open();
                        db.close();
                    } catch (const qv::data::DbError&) {
                    }
                }
            }).detach();
        std::printf("READY -\n");
        std::fflush(stdout);
        return app.exec();
    }
    qv::test::ScriptedLoginRunner runner(argc > 2 ? QString::fromUtf8(argv[2]) : QString(),
                                         argc > 3 ? QString::fromUtf8(argv[3]) : QString());
    qv::platform::setModalRunner(&runner);
    return qv::app::runProgram(argc, argv, [kind] {
        QTimer::singleShot(0, [kind] {
            reportReady();
            if (kind == QStringLiteral("kart"))
                Stok_Kart_Yeni();
            else if (kind == QStringLiteral("belge"))
                qv::shell::Yeni_Belge(QStringLiteral("Fatura"), QStringLiteral("Satış Faturası"));
            else if (kind == QStringLiteral("tanim"))
                Birim_Ac();
            else if (kind == QStringLiteral("ayar"))
                Tanimlar_Ac();
        });
    });
}

/*
 * Exercises the services through which the program reaches the desktop: dialogs, file choosers,
 * mail links, sound, keyboard lights and screens. Replacements are installed for a scope with
 * ScopedOverride, or a class is given a folder, program or screen list of the test's own. The file
 * dialogs are real Qt dialogs: a step is queued in the runner first, the chooser call then hands
 * its dialog to that step, and the step closes it. Problems the runner notes are checked at the
 * end of those tests.
 */
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "platform/modal.h"
#include "platform/screens.h"
#include "platform/service.h"
#include "platform/shell.h"
#include "platform/sound.h"

#include "support.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace qv::platform;

namespace {

TEST(Services, AnOverrideLastsForItsScopeOnly)
{
    ScriptedDialogs outer;
    ScriptedDialogs inner;
    {
        ScopedOverride<Dialogs> a(setDialogs, outer);
        {
            ScopedOverride<Dialogs> b(setDialogs, inner);
            // The addresses are compared, so this proves that the very object passed in is in use,
            // not one like it.
            EXPECT_EQ(&dialogs(), &inner);
        }
        EXPECT_EQ(&dialogs(), &outer);
    }
    // With both scopes closed the default services must be back. This holds only if no earlier
    // test has left an override behind.
    EXPECT_NE(dynamic_cast<QtDialogs*>(&dialogs()), nullptr);
    EXPECT_NE(dynamic_cast<ExecModalRunner*>(&modalRunner()), nullptr);
}

// Pairs of description and patterns, parted by '|', become Qt filters joined by ";;", with ';'
// between patterns turned into a space. A bracketed pattern in the description is replaced, while
// a description without one gets the patterns appended, as in "*.xls (*.xls)".
TEST(Choosers, ConvertsWindowsFilters)
{
    const struct {
        QString windows;
        QString qt;
    } cases[] = {
        {"Microsoft Excel Belgesi (*.xls)|*.xls", "Microsoft Excel Belgesi (*.xls)"},
        {"*.xls|*.xls", "*.xls (*.xls)"},
        {"Excel (*.xls;*.xlsx)|*.xls;*.xlsx|Tüm Dosyalar|*.*", "Excel (*.xls *.xlsx);;Tüm Dosyalar (*.*)"},
        // The patterns after '|' are what filters, not the description's.
        {"Rapor (*.txt)|*.fr3", "Rapor (*.fr3)"},
        {"Resimler", "Resimler"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtFileFilter(c.windows), c.qt) << c.windows.toStdString();
}

TEST(Choosers, ScriptedAnswersInOrderAndCountsTheUnscripted)
{
    ScriptedChoosers c;
    c.queueAnswer("/tmp/liste.xls");
    EXPECT_EQ(c.saveFileName("Kaydet", "xls", "Microsoft Excel Belgesi (*.xls)|*.xls"), "/tmp/liste.xls");
    // No answer is left in the queue, so the request yields an empty string and raises the count
    // to 1. It is still recorded, which makes two requests below.
    EXPECT_EQ(c.printer(), QString());
    EXPECT_EQ(c.unscriptedRequests(), 1);
    ASSERT_EQ(c.requests().size(), 2);
    EXPECT_EQ(c.requests()[0],
              (ChooserRequest{ChooserKind::SaveFile, "Kaydet", "", "Microsoft Excel Belgesi (*.xls)|*.xls", "xls"}));
    EXPECT_EQ(c.requests()[1].kind, ChooserKind::Printer);
}

TEST(Choosers, QtSaveDialogGetsTheFilterAndAddsTheDefaultSuffix)
{
    QTemporaryDir dir;
    ScriptedModalRunner runner;
    ScopedOverride<ModalRunner> guard(setModalRunner, runner);
    QStringList filters;
    // The step must be queued before the chooser is called, because saveFileName returns only once
    // the dialog has been closed.
    runner.queue([&](QDialog& d) {
        auto& files = dynamic_cast<QFileDialog&>(d);
        filters = files.nameFilters();
        // Typed into the name box, as a user would.
        QTest::keyClicks(files.findChild<QLineEdit*>("fileNameEdit"), "liste");
        d.accept(); // QFileDialog::accept, which adds the suffix
    });

    QtChoosers choosers;
    const QString chosen =
        choosers.saveFileName("Excel'e Aktar", "xls", "Microsoft Excel Belgesi (*.xls)|*.xls", dir.path());
    EXPECT_EQ(chosen, dir.filePath("liste.xls"));
    EXPECT_EQ(filters, QStringList{"Microsoft Excel Belgesi (*.xls)"});

    runner.queue(ScriptedModalRunner::rejecting());
    EXPECT_EQ(choosers.openFileName("Aç", dir.path(), "*.xls|*.xls"), QString());
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(", ").toStdString();
}

// The kind and date columns in the program's Turkish, whatever the machine's
// language.
TEST(Choosers, TheFileDialogNamesKindsAndDatesInTurkish)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Alt");
    QFile(dir.filePath("liste.xls")).open(QIODevice::WriteOnly);
    const QString bugun = QDate::currentDate().toString("dd.MM.yyyy");
    ScriptedModalRunner runner;
    ScopedOverride<ModalRunner> guard(setModalRunner, runner);
    QMap<QString, QStringList> rows;
    runner.queue([&](QDialog& d) {
        // The model behind the view spans the file system, so rows are counted and read below the
        // view's root index, which is the folder shown.
        auto* view = d.findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* m = view->model();
        // Qt lists the folder in the background, so the two entries, "Alt" and "liste.xls", may
        // not be there when the dialog opens.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->rowCount(view->rootIndex()) == 2; }, 5000));
        for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
            const auto cell = [&](int c) { return m->index(r, c, view->rootIndex()).data().toString(); };
            // Columns 0, 2 and 3 hold name, kind and date. Ten characters are just the
            // "dd.MM.yyyy" part, which drops the time of day.
            rows[cell(0)] = {cell(2), cell(3).left(10)};
        }
        d.reject();
    });
    QtChoosers().openFileName("Aç", dir.path(), "Tüm Dosyalar (*.*)|*.*");
    EXPECT_EQ(rows.value("Alt"), (QStringList{"Klasör", bugun}));
    EXPECT_EQ(rows.value("liste.xls"), (QStringList{"XLS Dosyası", bugun}));
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(", ").toStdString();
}

TEST(Shell, BuildsMailLinksThatMailProgramsRead)
{
    RecordingShell shell;
    shell.openMail("destek@qorv.com.tr", "Qorv Velmora hakkinda...");
    shell.openMail("destek@qorv.com.tr", "Konu", "Merhaba dünya & selam");
    shell.openFolder("/opt/Qorv Velmora");
    ASSERT_EQ(shell.urls().size(), 3);
    EXPECT_EQ(shell.urls()[0].toEncoded(), "mailto:destek@qorv.com.tr?subject=Qorv%20Velmora%20hakkinda...");
    // The '&' inside the body must appear as %26, since a bare one would end the body and begin
    // another field.
    EXPECT_EQ(shell.urls()[1].toEncoded(),
              "mailto:destek@qorv.com.tr?subject=Konu&body=Merhaba%20d%C3%BCnya%20%26%20selam");
    EXPECT_EQ(shell.urls()[2], QUrl::fromLocalFile("/opt/Qorv Velmora"));
}

TEST(Sound, HandsThePathToThePlayerAsOneArgument)
{
    QTemporaryDir dir;
    const QString argsFile = dir.filePath("args.txt");
    const QString player = dir.filePath("player");
    {
        // The block closes the script before it is started, because Linux refuses to execute a
        // file that is still open for writing.
        QFile script(player);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Arguments are written one to a line into a ".tmp" file, which is then renamed. The wait
        // below looks only for the final name, so it cannot find a half-written list.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\n"
                                    "mv '%1.tmp' '%1'\n")
                         .arg(argsFile)
                         .toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Spaces, ';' and "$(...)" mean something to a shell. Only a path passed on directly, as a
    // single argument, arrives as the one unchanged line expected below.
    const QString wav = dir.filePath("hata; $(touch x) .wav");
    QFile(wav).open(QIODevice::WriteOnly);

    PlayerSound sound(player);
    ASSERT_TRUE(sound.start(wav));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(argsFile); }, 5000));
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), "-q\n" + wav + "\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));

    EXPECT_FALSE(sound.start(dir.filePath("yok.wav")));
    EXPECT_FALSE(PlayerSound(dir.filePath("olmayan-oynatici")).start(wav));
}

TEST(KeyboardLocks, ReadsCapsLockFromTheKeyboardLeds)
{
    QTemporaryDir dir;
    auto led = [&](const QString& name, const QByteArray& brightness) {
        QDir().mkpath(dir.filePath(name));
        QFile f(dir.filePath(name + "/brightness"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(brightness);
    };
    LedKeyboardLocks locks(dir.path());
    EXPECT_FALSE(locks.capsLock());

    // A lit Num Lock must not count as Caps Lock. The same object sees the later changes, so the
    // brightness has to be read anew on every call.
    led("input3::numlock", "1\n");
    led("input3::capslock", "0\n");
    EXPECT_FALSE(locks.capsLock());
    led("input3::capslock", "1\n");
    EXPECT_TRUE(locks.capsLock());

    EXPECT_FALSE(LedKeyboardLocks(dir.filePath("yok")).capsLock());
}

TEST(Screens, PrimaryWorkAreaComesFromThePrimaryScreen)
{
    // The primary screen stands second and its work area is 40 pixels shorter than the screen, so
    // taking the first entry or the full geometry would give a wrong rectangle.
    FixedScreens two({{"HDMI-1", QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), false},
                      {"eDP-1", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true}});
    EXPECT_EQ(two.primaryWorkArea(), QRect(0, 0, 1920, 1040));
    EXPECT_EQ(two.count(), 2);
    EXPECT_EQ(FixedScreens().primaryWorkArea(), QRect());

    // The offscreen platform has one screen, listed first as the primary.
    const QList<ScreenInfo> real = GuiScreens().screens();
    ASSERT_FALSE(real.isEmpty());
    EXPECT_TRUE(real.first().primary);
    EXPECT_EQ(GuiScreens().primaryWorkArea(), real.first().available);
}

} // namespace

/*
 * Checks Caps Lock switching against a virtual X server that the test starts itself. The lock is
 * set through the class under test and then read twice, once through that class and once straight
 * from the server, so a wrong cached answer would show. Without such a server the test is skipped.
 */
#include "platform/keyboard.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>

namespace {

using qv::platform::SystemKeyboardLocks;

// A virtual X server of the test's own, on a display it picks itself.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        QByteArray number;
        // The newline marks the number as complete, since a read may return only part of it.
        // Twenty seconds without output, or the server's exit, also end the loop.
        while (!number.contains('\n') && server_.waitForReadyRead(20000))
            number += server_.readAllStandardOutput();
        if (!number.trimmed().isEmpty())
            display_ = XOpenDisplay((":" + number.trimmed()).constData());
    }
    ~VirtualDisplay()
    {
        if (display_)
            XCloseDisplay(display_);
        // The server goes last: Xlib's default handler ends the whole process when a connection in
        // use turns out to be broken.
        server_.terminate();
        server_.waitForFinished();
    }

    Display* display() const { return display_; }

private:
    QProcess server_;
    Display* display_ = nullptr;
};

bool lockedByServer(Display* d)
{
    XkbStateRec state{};
    XkbGetState(d, XkbUseCoreKbd, &state);
    // This reads the locked modifiers, not the effective ones, which would also count a Caps Lock
    // key merely held down.
    return (state.locked_mods & LockMask) != 0;
}

TEST(SystemKeyboardLocks, SwitchesCapsLockThroughXkb)
{
    VirtualDisplay x;
    if (!x.display())
        GTEST_SKIP() << "no Xvfb";
    SystemKeyboardLocks locks(x.display());
    ASSERT_FALSE(locks.capsLock());
    EXPECT_TRUE(locks.setCapsLock(true));
    EXPECT_TRUE(lockedByServer(x.display()));
    EXPECT_TRUE(locks.capsLock());
    // Already on, it stays on.
    EXPECT_TRUE(locks.setCapsLock(true));
    EXPECT_TRUE(lockedByServer(x.display()));
    EXPECT_TRUE(locks.setCapsLock(false));
    EXPECT_FALSE(locks.capsLock());
}

TEST(SystemKeyboardLocks, WithoutX11NothingIsSwitched)
{
    // The tests run on the offscreen platform.
    SystemKeyboardLocks locks;
    EXPECT_FALSE(locks.setCapsLock(true));
}

} // namespace

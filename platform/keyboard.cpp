/*
 * Reads and switches Caps Lock, over XKB when there is an X display and from the kernel's LED
 * files otherwise. Callers get the current implementation from keyboardLocks(), and
 * setKeyboardLocks() installs a replacement in the same slot. SystemKeyboardLocks looks the
 * display up on each call; with none, a read goes to its LED member and a switch fails.
 */
#include "platform/keyboard.h"

#include "platform/service.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace qv::platform {

namespace {
ServiceSlot<KeyboardLocks, SystemKeyboardLocks>& slot()
{
    // Built on first use, so it does not depend on the order in which other files' statics are set
    // up.
    static ServiceSlot<KeyboardLocks, SystemKeyboardLocks> s;
    return s;
}
} // namespace

KeyboardLocks::~KeyboardLocks() = default;

KeyboardLocks& keyboardLocks() { return slot().current(); }
KeyboardLocks* setKeyboardLocks(KeyboardLocks* replacement) { return slot().install(replacement); }

LedKeyboardLocks::LedKeyboardLocks(QString ledsFolder) : ledsFolder_(std::move(ledsFolder)) {}

bool LedKeyboardLocks::capsLock() const
{
    const QDir dir(ledsFolder_);
    const QStringList leds = dir.entryList({QStringLiteral("*capslock*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    // Several LEDs can match, and one lit LED is enough. An entry that cannot be opened or holds
    // no number is passed over.
    for (const QString& led : leds) {
        QFile brightness(dir.filePath(led + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const int value = brightness.readAll().trimmed().toInt(&ok);
        if (ok && value > 0)
            return true;
    }
    return false;
}

bool LedKeyboardLocks::setCapsLock(bool) { return false; }

SystemKeyboardLocks::SystemKeyboardLocks(void* x11Display) : display_(x11Display) {}

void* SystemKeyboardLocks::display() const
{
    if (display_)
        return display_;
    const auto* app = qGuiApp;
    if (!app)
        return nullptr;
    const auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

bool SystemKeyboardLocks::capsLock() const
{
    auto* dpy = static_cast<Display*>(display());
    if (!dpy)
        return leds_.capsLock();
    XkbStateRec state{};
    if (XkbGetState(dpy, XkbUseCoreKbd, &state) != Success)
        return false;
    // Only the locked modifiers count: a Lock modifier that is merely held down does not read as
    // on.
    return (state.locked_mods & LockMask) != 0;
}

bool SystemKeyboardLocks::setCapsLock(bool on)
{
    auto* dpy = static_cast<Display*>(display());
    if (!dpy)
        return false;
    // Locks the modifier itself, as the key would: the LED follows.
    if (!XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask, on ? LockMask : 0))
        return false;
    // The lock request is only queued until now. Waiting for the server to process it lets a
    // capsLock() call that follows see the new state.
    XSync(dpy, False);
    return true;
}

} // namespace qv::platform

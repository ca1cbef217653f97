#include "platform/keyboard.h"

#include "platform/service.h"

#include <QDir>
#include <QFile>

namespace qv::platform {

namespace {
ServiceSlot<KeyboardLocks, LedKeyboardLocks>& slot()
{
    static ServiceSlot<KeyboardLocks, LedKeyboardLocks> s;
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

} // namespace qv::platform

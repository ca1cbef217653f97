#pragma once

#include <QList>
#include <QString>

namespace qv::platform {

class KeyboardLocks {
public:
    virtual ~KeyboardLocks();
    // False when the state cannot be known.
    virtual bool capsLock() const = 0;
    // Asks for Caps Lock on or off; false when that cannot be done here.
    virtual bool setCapsLock(bool on) = 0;
};

KeyboardLocks& keyboardLocks();
KeyboardLocks* setKeyboardLocks(KeyboardLocks* replacement);

// Best effort: reads the keyboard LEDs the kernel exposes (a "*capslock*"
// entry of /sys/class/leds with a non-zero brightness). Switching the lock
// needs the display server's help, which the program does without.
class LedKeyboardLocks : public KeyboardLocks {
public:
    explicit LedKeyboardLocks(QString ledsFolder = QStringLiteral("/sys/class/leds"));

    bool capsLock() const override;
    bool setCapsLock(bool on) override;

private:
    QString ledsFolder_;
};

// The program's own: the X server's keyboard state through XKB on X11
// (reading and locking the Caps Lock modifier); elsewhere (offscreen,
// Wayland) the kernel's LEDs are read and nothing is switched.
class SystemKeyboardLocks : public KeyboardLocks {
public:
    // The display is an Xlib Display*; without one, Qt's X11 connection is
    // used when the application runs on X11.
    explicit SystemKeyboardLocks(void* x11Display = nullptr);

    bool capsLock() const override;
    bool setCapsLock(bool on) override;

private:
    void* display() const;

    void* display_;
    LedKeyboardLocks leds_;
};

class FakeKeyboardLocks : public KeyboardLocks {
public:
    bool capsLock() const override { return capsLock_; }
    bool setCapsLock(bool on) override
    {
        requests_.append(on);
        capsLock_ = on;
        return true;
    }

    void setState(bool on) { capsLock_ = on; }
    // Every setCapsLock() call, in order.
    const QList<bool>& requests() const { return requests_; }

private:
    bool capsLock_ = false;
    QList<bool> requests_;
};

} // namespace qv::platform

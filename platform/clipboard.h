/*
 * Puts plain-text clipboard access behind an interface, so that the desktop's clipboard can be
 * replaced by one that just keeps the last text set in memory.
 */
#pragma once

#include <QString>

namespace qv::platform {

class Clipboard {
public:
    virtual ~Clipboard();
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

Clipboard& clipboard();
Clipboard* setClipboard(Clipboard* replacement);

class SystemClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

class MemoryClipboard : public Clipboard {
public:
    void setText(const QString& text) override { text_ = text; }
    QString text() const override { return text_; }

private:
    QString text_;
};

} // namespace qv::platform

/*
 * Connects clipboard() to a single slot, built on first use, that setClipboard() changes, and
 * forwards plain text to and from Qt's clipboard.
 */
#include "platform/clipboard.h"

#include "platform/service.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qv::platform {

namespace {
ServiceSlot<Clipboard, SystemClipboard>& slot()
{
    static ServiceSlot<Clipboard, SystemClipboard> s;
    return s;
}
} // namespace

Clipboard::~Clipboard() = default;

Clipboard& clipboard() { return slot().current(); }
Clipboard* setClipboard(Clipboard* replacement) { return slot().install(replacement); }

// Qt's clipboard needs a QGuiApplication to exist.
void SystemClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
QString SystemClipboard::text() const { return QGuiApplication::clipboard()->text(); }

} // namespace qv::platform

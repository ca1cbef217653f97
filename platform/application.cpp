#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/screens.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace qv::platform {

namespace {
QString g_title;
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    installEventFilter(this);
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
            // A dialog that was not placed otherwise is centred on the window
            // it belongs to. Qt would centre it only after this, and not once
            // the fit below has placed it.
            if ((type == Qt::Dialog || qobject_cast<QDialog*>(w)) && !w->testAttribute(Qt::WA_Moved))
                centreOnOwner(w);
            // Every window fits the screen's work area, frame included; the
            // frame is known only once the window manager has put it on.
            fitToAvailableArea(w);
            QMetaObject::invokeMethod(
                w, [guard = QPointer<QWidget>(w)] {
                    if (guard && guard->isVisible())
                        fitToAvailableArea(guard);
                },
                Qt::QueuedConnection);
        } else if (w->isWindow() && type == Qt::ToolTip) {
            // Qt keeps a tooltip on its screen's full geometry (below the
            // cursor, so under the task bar at the bottom bar); it is kept on
            // the work area as well.
            fitToAvailableArea(w);
        }
    }
    return QApplication::eventFilter(watched, event);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        dialogs().error(QStringLiteral("Beklenmeyen bir hata oluştu."), applicationTitle());
    }
    return false;
}

QString applicationTitle() { return g_title.isEmpty() ? QGuiApplication::applicationDisplayName() : g_title; }

void setApplicationTitle(const QString& title) { g_title = title; }

void showException(const std::exception& e)
{
    if (dynamic_cast<const Abort*>(&e))
        return;
    dialogs().error(QString::fromUtf8(e.what()), applicationTitle());
}

} // namespace qv::platform

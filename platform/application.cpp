#include "platform/application.h"

#include "platform/dialogs.h"

namespace qv::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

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

QString applicationTitle() { return QGuiApplication::applicationDisplayName(); }

void showException(const std::exception& e)
{
    if (dynamic_cast<const Abort*>(&e))
        return;
    dialogs().error(QString::fromUtf8(e.what()), applicationTitle());
}

} // namespace qv::platform

#include "app/firststart.h"
#include "data/engine.h"
#include "platform/application.h"
#include "platform/formats.h"
#include "platform/paths.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    qv::platform::Application app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Qorv Velmora  7.0.4"));
    QApplication::setApplicationName(QStringLiteral("QorvVelmora"));
    qv::platform::applyForcedFormats();

    try {
        qv::data::prepareEmbeddedEngine(QDir(qv::platform::programFolder()).filePath(QStringLiteral("firebird")));
        qv::data::quitOnEngineSignal();
        qv::app::prepareFirstStart();
    } catch (const std::exception& e) {
        qv::platform::showException(e);
        return 1;
    }

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Qorv Velmora  7.0.4"));
    main.setCentralWidget(new QLabel(QStringLiteral("Qorv Velmora"), &main));
    main.resize(1024, 700);
    main.show();
    return app.exec();
}

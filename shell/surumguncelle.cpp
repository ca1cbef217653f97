#include "shell/surumguncelle.h"

#include "data/database.h"
#include "db/guncelleme.h"
#include "db/surum.h"
#include "platform/dialogs.h"
#include "shell/dbsettings.h"
#include "shell/passwords.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <thread>

namespace qv::shell {

void veritabaniniGuncelle(const QString& file, db::Template which, data::Database* bakis)
{
    const db::Credentials credentials{kDbUser, databasePassword()};
    // The common case, a current database, costs one look and no window; the
    // look's attachment is the caller's when it asks for it.
    data::Database kendi;
    data::Database& db = bakis ? *bakis : kendi;
    if (db::acilisSurumu(db, file, credentials) == db::programSurumu(which))
        return;
    db.close();
    std::unique_ptr<QDialog> pencere;
    const auto bildir = [&pencere] {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        // Shown from the worker: the window is made on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&pencere] {
                pencere = std::make_unique<QDialog>();
                pencere->setObjectName(QStringLiteral("Frm_Veritabani_Guncelleme"));
                pencere->setWindowTitle(QStringLiteral("Veri Tabanı Güncelleme"));
                pencere->setWindowModality(Qt::ApplicationModal);
                pencere->setWindowFlags(pencere->windowFlags() & ~Qt::WindowCloseButtonHint);
                auto* yazi = new QLabel(QStringLiteral("Veri tabanı programın bu sürümüne göre güncelleniyor.\n"
                                                       "Bu işlem birkaç dakika sürebilir; lütfen bekleyiniz..."),
                                        pencere.get());
                auto* dizilim = new QVBoxLayout(pencere.get());
                dizilim->addWidget(yazi);
                pencere->show();
            },
            Qt::QueuedConnection);
    };
    // The work runs on its own attachment beside the main thread, which keeps
    // the window painted meanwhile.
    QString yedek;
    std::exception_ptr hata;
    QEventLoop dongu;
    std::thread is([&] {
        try {
            yedek = db::guncelle(file, credentials, which, bildir);
        } catch (...) {
            hata = std::current_exception();
        }
        QMetaObject::invokeMethod(&dongu, &QEventLoop::quit, Qt::QueuedConnection);
    });
    dongu.exec();
    is.join();
    // The window may be queued still: let it come, then go.
    QCoreApplication::processEvents();
    pencere.reset();
    if (hata)
        std::rethrow_exception(hata);
    if (!yedek.isEmpty())
        platform::dialogs().info(QStringLiteral("Veri tabanı programın bu sürümüne göre güncellendi.\n"
                                                "Güncellemeden önceki hâlinin yedeği: %1")
                                     .arg(yedek),
                                 QStringLiteral("Veri Tabanı Güncelleme"));
}

} // namespace qv::shell

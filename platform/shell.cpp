/*
 * Requests to open a file, folder or mail become a QUrl and end in the virtual open() of the Shell
 * that shell() returns. DesktopShell passes the URL to the desktop, while RecordingShell only
 * stores it and answers with a preset result.
 */
#include "platform/shell.h"

#include "platform/service.h"

#include <QDesktopServices>

namespace qv::platform {

namespace {
ServiceSlot<Shell, DesktopShell>& slot()
{
    static ServiceSlot<Shell, DesktopShell> s;
    return s;
}
} // namespace

Shell::~Shell() = default;

bool Shell::openFile(const QString& path) { return open(QUrl::fromLocalFile(path)); }
bool Shell::openFolder(const QString& path) { return open(QUrl::fromLocalFile(path)); }

bool Shell::openMail(const QString& address, const QString& subject, const QString& body)
{
    return open(mailUrl(address, subject, body));
}

Shell& shell() { return slot().current(); }
Shell* setShell(Shell* replacement) { return slot().install(replacement); }

QUrl mailUrl(const QString& address, const QString& subject, const QString& body)
{
    // Encoded by hand: mail programs read '+' literally, so a blank must be %20.
    QByteArray query = "subject=" + QUrl::toPercentEncoding(subject);
    if (!body.isEmpty())
        query += "&body=" + QUrl::toPercentEncoding(body);
    // The subject "A & B" arrives here as "A%20%26%20B", so its '&' cannot start another mail
    // field. '@' is left unencoded to keep the address readable.
    return QUrl(QStringLiteral("mailto:") + QString::fromUtf8(QUrl::toPercentEncoding(address, "@")) + QLatin1Char('?')
                    + QString::fromLatin1(query),
                QUrl::StrictMode);
}

bool DesktopShell::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool RecordingShell::open(const QUrl& url)
{
    urls_.append(url);
    return result_;
}

} // namespace qv::platform

#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace qv::platform {

// Opens web pages, mail links, files and folders with the desktop's handler,
// never through a shell command line.
class Shell {
public:
    virtual ~Shell();
    virtual bool open(const QUrl& url) = 0;

    bool openFile(const QString& path);
    bool openFolder(const QString& path);
    // A new mail: "mailto:" with the subject and (when not empty) the body.
    bool openMail(const QString& address, const QString& subject, const QString& body = QString());
};

Shell& shell();
Shell* setShell(Shell* replacement);

QUrl mailUrl(const QString& address, const QString& subject, const QString& body = QString());

class DesktopShell : public Shell {
public:
    bool open(const QUrl& url) override;
};

class RecordingShell : public Shell {
public:
    bool open(const QUrl& url) override;

    const QList<QUrl>& urls() const { return urls_; }
    void setResult(bool result) { result_ = result; }

private:
    QList<QUrl> urls_;
    bool result_ = true;
};

} // namespace qv::platform

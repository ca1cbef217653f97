#pragma once

#include <QApplication>

#include <exception>

namespace qv::platform {

// Thrown to leave an event handler quietly: the application swallows it
// without a message.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Abort"; }
};

// An exception escaping an event handler does not end the program: it is shown
// as an error message (caption: the application's title) and the event loop
// goes on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The application's title, set by the program at start. It is not Qt's
// display name, which the window system would append to every window's
// caption (and cut a message box's caption short); tests that set only the
// display name get that.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// Shows the exception's text (UTF-8) as an error with the application's
// title; an Abort shows nothing.
void showException(const std::exception& e);

} // namespace qv::platform

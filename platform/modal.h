#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

class QDialog;

namespace qv::platform {

// Every modal window is run through here (never QDialog::exec directly), so a
// test can drive the window without blocking.
class ModalRunner {
public:
    virtual ~ModalRunner();
    // Runs the dialog modally and returns its result, as QDialog::exec does
    // (including deleting a dialog marked WA_DeleteOnClose).
    virtual int run(QDialog& dialog) = 0;
};

ModalRunner& modalRunner();
// Returns the previously installed runner; nullptr restores ExecModalRunner.
ModalRunner* setModalRunner(ModalRunner* replacement);

inline int runModal(QDialog& dialog) { return modalRunner().run(dialog); }

class ExecModalRunner : public ModalRunner {
public:
    int run(QDialog& dialog) override;
};

struct ModalRun {
    QString objectName;
    QString className;
    QString windowTitle;
    int result = 0;
};

// Shows the dialog without an event loop of its own, hands it to the next
// queued handler and returns the dialog's result. Handlers may fill fields,
// click buttons, accept or reject; a handler that opens another modal window
// gets that window driven by the following handler.
class ScriptedModalRunner : public ModalRunner {
public:
    using Handler = std::function<void(QDialog&)>;

    void queue(Handler handler);
    // The dialog must carry this objectName (or class name); a different one is
    // rejected unhandled and reported in problems().
    void queue(const QString& expectedName, Handler handler);

    int run(QDialog& dialog) override;

    const QList<ModalRun>& runs() const { return runs_; }
    // Dialogs that came with no handler queued, handlers that expected another
    // dialog, and dialogs that a handler left open (those are rejected).
    const QStringList& problems() const { return problems_; }
    int pendingHandlers() const { return int(handlers_.size()); }

    static Handler accepting();
    static Handler rejecting();
    // Clicks the button whose text (without '&') is buttonText.
    static Handler clicking(const QString& buttonText);

private:
    struct Step {
        QString expectedName;
        Handler handler;
    };
    std::deque<Step> handlers_;
    QList<ModalRun> runs_;
    QStringList problems_;
};

} // namespace qv::platform

/*
 * Runs modal dialogs through a replaceable runner: QDialog::exec, or a script of queued handlers.
 * The scripted run() records the dialog, shows it, passes it to the front handler and lets pending
 * events settle around that call. A handler that opens another dialog re-enters run(), so the
 * queue and the record must already be in order before the handler is called. The result goes both
 * to the caller and into runs().
 */
#include "platform/modal.h"

#include "platform/service.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

namespace qv::platform {

namespace {
ServiceSlot<ModalRunner, ExecModalRunner>& slot()
{
    static ServiceSlot<ModalRunner, ExecModalRunner> s;
    return s;
}

QString nameOf(const QDialog& dialog)
{
    // The class name from the meta-object includes its namespace, so an expected name must spell
    // it that way.
    return dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                         : dialog.objectName();
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
} // namespace

ModalRunner::~ModalRunner() = default;

ModalRunner& modalRunner() { return slot().current(); }
ModalRunner* setModalRunner(ModalRunner* replacement) { return slot().install(replacement); }

int ExecModalRunner::run(QDialog& dialog) { return dialog.exec(); }

void ScriptedModalRunner::queue(Handler handler) { handlers_.push_back({QString(), std::move(handler)}); }

void ScriptedModalRunner::queue(const QString& expectedName, Handler handler)
{
    handlers_.push_back({expectedName, std::move(handler)});
}

int ScriptedModalRunner::run(QDialog& dialog)
{
    const QString name = nameOf(dialog);
    // An index, not a reference: a nested run() appends to runs_ and may move its elements. Outer
    // dialogs come before the ones they open.
    const int index = int(runs_.size());
    runs_.append({name, QString::fromLatin1(dialog.metaObject()->className()), dialog.windowTitle(), 0});

    // Mirror QDialog::exec: modal while shown, result reset, deleted afterwards
    // when the dialog asked for it.
    const bool deleteOnClose = dialog.testAttribute(Qt::WA_DeleteOnClose);
    // Cleared while the handler works, since closing the dialog would otherwise delete it before
    // its result is read. The flag's effect is carried out at the end.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    const bool wasShowModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.setResult(0);
    QPointer<QDialog> guard(&dialog);

    dialog.show();
    settle();

    std::optional<Step> step;
    if (handlers_.empty()) {
        problems_ << QStringLiteral("no handler for %1").arg(name);
    } else {
        step = std::move(handlers_.front());
        // Removed before it is called, so a nested dialog takes the next handler. A handler whose
        // name does not match is used up as well: with A and B queued, an unexpected dialog drops
        // A and leaves B for the next one.
        handlers_.pop_front();
        const QString className = QString::fromLatin1(dialog.metaObject()->className());
        if (!step->expectedName.isEmpty() && step->expectedName != name
            && step->expectedName != className) {
            problems_ << QStringLiteral("expected %1, got %2").arg(step->expectedName, name);
            step.reset();
        }
    }

    if (step) {
        try {
            step->handler(dialog);
        } catch (...) {
            if (guard)
                dialog.hide();
            throw;
        }
        if (guard)
            settle();
    }

    // The handler deleted the dialog, so nothing of it may be touched any more; this counts as a
    // rejection.
    if (!guard) {
        runs_[index].result = QDialog::Rejected;
        return QDialog::Rejected;
    }
    if (dialog.isVisible()) {
        // Without a step the problem has already been reported, so the dialog is just closed.
        if (step)
            problems_ << QStringLiteral("%1 left open").arg(name);
        dialog.reject();
        settle();
    }
    dialog.setAttribute(Qt::WA_ShowModal, wasShowModal);
    const int result = dialog.result();
    runs_[index].result = result;
    if (deleteOnClose)
        delete &dialog;
    return result;
}

ScriptedModalRunner::Handler ScriptedModalRunner::accepting()
{
    return [](QDialog& d) { d.accept(); };
}

ScriptedModalRunner::Handler ScriptedModalRunner::rejecting()
{
    return [](QDialog& d) { d.reject(); };
}

ScriptedModalRunner::Handler ScriptedModalRunner::clicking(const QString& buttonText)
{
    return [buttonText](QDialog& d) {
        // The first match is clicked. When no text matches nothing happens, so the dialog stays
        // open and run() reports it.
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
            if (b->text().remove(QLatin1Char('&')) == buttonText) {
                b->click();
                return;
            }
        }
    };
}

} // namespace qv::platform

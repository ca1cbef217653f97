/*
 * Wraps each convenience call in a Message for the virtual show(), which either runs a modal
 * QMessageBox or records the message and answers from a queue. Only a question's answer tells the
 * caller anything; other kinds come back as Ok. Callers get the implementation in use from
 * dialogs(), whose single slot setDialogs() changes.
 */
#include "platform/dialogs.h"

#include "platform/modal.h"
#include "platform/service.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace qv::platform {

namespace {
ServiceSlot<Dialogs, QtDialogs>& slot()
{
    static ServiceSlot<Dialogs, QtDialogs> s;
    return s;
}

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    // With no default case, a compiler can warn when a new icon is left out.
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

Dialogs::~Dialogs() = default;

void Dialogs::info(const QString& text, const QString& caption, MessageIcon icon)
{
    show({MessageKind::Info, text, caption, icon});
}

void Dialogs::warning(const QString& text, const QString& caption, MessageIcon icon)
{
    show({MessageKind::Warning, text, caption, icon});
}

void Dialogs::error(const QString& text, const QString& caption, MessageIcon icon)
{
    show({MessageKind::Error, text, caption, icon});
}

bool Dialogs::question(const QString& text, const QString& caption, MessageIcon icon)
{
    return show({MessageKind::Question, text, caption, icon}) == Answer::Yes;
}

Dialogs& dialogs() { return slot().current(); }
Dialogs* setDialogs(Dialogs* replacement) { return slot().install(replacement); }

Answer QtDialogs::show(const Message& message)
{
    // A box raised while a modal window is open must belong to that window, or it could end up
    // behind it.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();

    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("qv_message_box"));
    box.setIcon(qtIcon(message.icon));
    box.setWindowTitle(message.caption);
    // Texts come from data and database errors too: never read them as HTML.
    box.setTextFormat(Qt::PlainText);
    QString text = message.text;
    // Folds only the pair; a lone carriage return stays in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);

    if (message.kind != MessageKind::Question) {
        QPushButton* ok = box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        // Escape and the title bar's close button then end the box like "Tamam".
        box.setEscapeButton(ok);
        runModal(box);
        return Answer::Ok;
    }

    QPushButton* yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    // Enter answers Yes, while Escape or closing the box answers No.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    runModal(box);
    // With buttons added by hand, the dialog's result code does not tell which was pressed. If
    // none was clicked, the pointer is null and the answer is No.
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

Answer ScriptedDialogs::show(const Message& message)
{
    // Every kind is recorded, but only questions use up queued answers.
    messages_.append(message);
    if (message.kind != MessageKind::Question)
        return Answer::Ok;
    bool yes = unscriptedAnswer_;
    if (answers_.empty()) {
        ++unscriptedQuestions_;
    } else {
        yes = answers_.front();
        answers_.pop_front();
    }
    return yes ? Answer::Yes : Answer::No;
}

void ScriptedDialogs::queueAnswer(bool yes) { answers_.push_back(yes); }

void ScriptedDialogs::queueAnswers(std::initializer_list<bool> yes)
{
    // Goes behind answers still waiting, in the order given.
    answers_.insert(answers_.end(), yes.begin(), yes.end());
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Message& m : messages_)
        out << m.text;
    return out;
}

void ScriptedDialogs::clear()
{
    // The fallback set by setUnscriptedAnswer() survives a clear.
    messages_.clear();
    answers_.clear();
    unscriptedQuestions_ = 0;
}

} // namespace qv::platform

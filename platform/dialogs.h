#pragma once

#include <QList>
#include <QStringList>
#include <QString>

#include <deque>

namespace qv::platform {

enum class MessageKind { Info, Warning, Error, Question };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Yes, No };

struct Message {
    MessageKind kind = MessageKind::Info;
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;

    friend bool operator==(const Message&, const Message&) = default;
};

// Every message box of the program goes through here, so tests can read what
// was said and answer the questions.
class Dialogs {
public:
    virtual ~Dialogs();

    // Shows one message modally; an Info/Warning/Error message answers Ok, a
    // question Yes or No.
    virtual Answer show(const Message& message) = 0;

    void info(const QString& text, const QString& caption, MessageIcon icon = MessageIcon::Information);
    void warning(const QString& text, const QString& caption, MessageIcon icon = MessageIcon::Warning);
    void error(const QString& text, const QString& caption, MessageIcon icon = MessageIcon::Error);
    // True when the answer is Yes.
    bool question(const QString& text, const QString& caption, MessageIcon icon = MessageIcon::Question);
};

Dialogs& dialogs();
// Returns the previously installed service; nullptr restores QtDialogs.
Dialogs* setDialogs(Dialogs* replacement);

// QMessageBox with Turkish buttons ("Tamam"; "Evet"/"Hayır"), run through
// runModal() so that even real boxes can be driven by a scripted runner.
class QtDialogs : public Dialogs {
public:
    Answer show(const Message& message) override;
};

// Records every message in order and answers questions from a queue.
class ScriptedDialogs : public Dialogs {
public:
    Answer show(const Message& message) override;

    void queueAnswer(bool yes);
    void queueAnswers(std::initializer_list<bool> yes);
    // What a question gets when the queue is empty (default: No). Each such
    // question is also counted, see unscriptedQuestions().
    void setUnscriptedAnswer(bool yes) { unscriptedAnswer_ = yes; }

    const QList<Message>& messages() const { return messages_; }
    QStringList texts() const;
    int unscriptedQuestions() const { return unscriptedQuestions_; }
    int pendingAnswers() const { return int(answers_.size()); }
    void clear();

private:
    QList<Message> messages_;
    std::deque<bool> answers_;
    bool unscriptedAnswer_ = false;
    int unscriptedQuestions_ = 0;
};

} // namespace qv::platform

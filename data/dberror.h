#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace qv::data {

// Every failure of the database layer: the server's own text (decoded from
// the connection's character set), its first gds code and SQLSTATE. what()
// is the text a user is shown: Turkish for every class of engine error a
// user can cause (a conflict with another copy, a lost connection, a key,
// a missing value, a text too long, an overflow), a rule's own message for an
// exception the database's code raised, the server's otherwise.
class DbError : public std::runtime_error {
public:
    // One code of the server's status and the values its text names.
    struct Code {
        long code = 0;
        QStringList args;
    };

    // Codes of our own, outside the server's gds range.
    static constexpr long kConversionError = -1;
    static constexpr long kUsageError = -2;
    // An update or delete found no row as it was read.
    static constexpr long kRowChanged = -3;

    static const QString& rowChangedText();
    static const QString& conflictText();
    static const QString& connectionLostText();

    explicit DbError(const QString& message, long gdsCode = 0, const QString& sqlState = {});
    // The server's whole status; a class shown in Turkish has the server's
    // text written to the log.
    DbError(const QString& message, const QString& sqlState, const QVector<Code>& codes);

    const QString& message() const { return m_message; }
    long gdsCode() const { return m_gdsCode; }
    const QString& sqlState() const { return m_sqlState; }
    // The first entry of a code in the server's status (nullptr when it has
    // none, as an error of our own).
    const Code* code(long gds) const;
    QString userMessage() const { return QString::fromStdString(what()); }
    // Lock conflict / update conflict with another transaction.
    bool isConflict() const;
    // Another copy changed or deleted the row since it was read.
    bool isRowChanged() const { return m_gdsCode == kRowChanged; }
    // No server to reach, or it went away (stopped, or the network between):
    // the open transactions are gone with it, and nothing they held was saved.
    bool isConnectionLost() const;
    // A failed unique, primary or foreign key check.
    bool isConstraintViolation() const;
    // A rule of the database's own refused the change (an exception its
    // trigger or procedure raised): what() is the rule's own message.
    bool isRuleRefusal() const { return m_rule; }

private:
    QString m_message;
    long m_gdsCode;
    QString m_sqlState;
    bool m_rule = false;
    QVector<Code> m_codes;
};

} // namespace qv::data

#pragma once

#include <QString>

#include <stdexcept>

namespace qv::data {

// Every failure of the database layer: the server's own text (decoded from
// the connection's character set), its first gds code and SQLSTATE.
class DbError : public std::runtime_error {
public:
    // Codes of our own, outside the server's gds range.
    static constexpr long kConversionError = -1;
    static constexpr long kUsageError = -2;

    explicit DbError(const QString& message, long gdsCode = 0, const QString& sqlState = {});

    const QString& message() const { return m_message; }
    long gdsCode() const { return m_gdsCode; }
    const QString& sqlState() const { return m_sqlState; }
    // Lock conflict / update conflict with another transaction.
    bool isConflict() const;
    // A failed unique, primary or foreign key check.
    bool isConstraintViolation() const;

private:
    QString m_message;
    long m_gdsCode;
    QString m_sqlState;
};

} // namespace qv::data

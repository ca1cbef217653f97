#include "data/dberror.h"

#include <ibase.h>

namespace qv::data {

namespace {

bool conflictCode(long gds)
{
    return gds == isc_lock_conflict || gds == isc_update_conflict || gds == isc_deadlock;
}

} // namespace

DbError::DbError(const QString& message, long gdsCode, const QString& sqlState)
    : std::runtime_error((conflictCode(gdsCode) ? conflictText() : message).toStdString()), m_message(message),
      m_gdsCode(gdsCode), m_sqlState(sqlState)
{
}

const QString& DbError::rowChangedText()
{
    static const QString text = QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş ya da silinmiş.");
    return text;
}

const QString& DbError::conflictText()
{
    static const QString text =
        QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştiriliyor. Lütfen daha sonra tekrar deneyiniz.");
    return text;
}

bool DbError::isConflict() const
{
    return conflictCode(m_gdsCode);
}

bool DbError::isConstraintViolation() const
{
    return m_gdsCode == isc_unique_key_violation || m_gdsCode == isc_foreign_key || m_gdsCode == isc_no_dup
           || m_gdsCode == isc_check_constraint || m_gdsCode == isc_not_valid;
}

} // namespace qv::data

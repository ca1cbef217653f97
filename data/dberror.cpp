#include "data/dberror.h"

#include <ibase.h>

namespace qv::data {

DbError::DbError(const QString& message, long gdsCode, const QString& sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_gdsCode(gdsCode), m_sqlState(sqlState)
{
}

bool DbError::isConflict() const
{
    return m_gdsCode == isc_lock_conflict || m_gdsCode == isc_update_conflict || m_gdsCode == isc_deadlock;
}

bool DbError::isConstraintViolation() const
{
    return m_gdsCode == isc_unique_key_violation || m_gdsCode == isc_foreign_key || m_gdsCode == isc_no_dup
           || m_gdsCode == isc_check_constraint || m_gdsCode == isc_not_valid;
}

} // namespace qv::data

#include "data/dberror.h"

#include <ibase.h>

namespace qv::data {

namespace {

bool conflictCode(long gds)
{
    return gds == isc_lock_conflict || gds == isc_update_conflict || gds == isc_deadlock;
}

bool connectionLostCode(long gds)
{
    return gds == isc_network_error || gds == isc_net_read_err || gds == isc_net_write_err || gds == isc_conn_lost
           || gds == isc_lost_db_connection || gds == isc_att_shutdown;
}

const QString& shownText(const QString& message, long gds)
{
    if (conflictCode(gds))
        return DbError::conflictText();
    if (connectionLostCode(gds))
        return DbError::connectionLostText();
    return message;
}

} // namespace

DbError::DbError(const QString& message, long gdsCode, const QString& sqlState)
    : std::runtime_error(shownText(message, gdsCode).toStdString()), m_message(message), m_gdsCode(gdsCode),
      m_sqlState(sqlState)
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

const QString& DbError::connectionLostText()
{
    static const QString text = QStringLiteral("Veri tabanı sunucusuyla bağlantı kurulamadı ya da kesildi. "
                                               "Kaydedilmemiş değişiklikler kaydedilmedi; sunucu çalıştığında "
                                               "programı yeniden başlatınız.");
    return text;
}

bool DbError::isConnectionLost() const
{
    return connectionLostCode(m_gdsCode);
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

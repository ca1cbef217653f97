/*
 * Treats a date edit's minimum date as no date.
 */
#include "platform/widgets.h"

namespace qv::platform {

void allowEmptyDate(QDateEdit* e)
{
    e->setMinimumDate(QDate(1900, 1, 1));
    e->setSpecialValueText(QStringLiteral(" "));
}

QVariant optionalDate(const QDateEdit* e)
{
    // tarih() may commit half-typed text, so const is cast away.
    if (auto* k = qobject_cast<const TarihKutusu*>(e))
        return const_cast<TarihKutusu*>(k)->tarih();
    return e->date() == e->minimumDate() ? QVariant() : QVariant(e->date());
}

} // namespace qv::platform

#pragma once

#include <QString>

namespace qv::platform {

// Compares two names in Turkish order, as the databases' PXW_TURK collation
// sorts them where the program sorts by itself: the Turkish alphabet ("a b c
// ç d e f g ğ h ı i j ... o ö p r s ş t u ü v y z") whatever the case,
// digits before letters and other marks before digits; names equal so far
// put a lower-case letter first. Negative, zero or positive.
int turkishCompare(const QString& a, const QString& b);

} // namespace qv::platform

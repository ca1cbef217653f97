#pragma once

#include <QString>

namespace qv::shell {

inline const QString kGirisYetkinizYok = QStringLiteral("Giriş Yetkiniz Yok !");
inline const QString kYetkinizYok = QStringLiteral("Yetkiniz Yok !");

// A right of the logged-in user, read from their row at this moment: only
// the exact text "True" grants it.
bool hasRight(const QString& column);

// The check every command makes: refuses with the message (caption "Uyarı",
// warning icon) and returns false unless the right is granted.
bool checkRight(const QString& column, const QString& refusal = kGirisYetkinizYok);

// checkRight with the usual refusal, where a plain function is passed.
inline bool checkRightUsual(const QString& column)
{
    return checkRight(column);
}

} // namespace qv::shell

#pragma once

#include <QString>

// The reversible scramble of the remembered login in Acilis.ini: 6 bits a
// symbol over the program's own 64-symbol alphabet, no padding. Not a cipher:
// what it keeps there is a random token, never a password.
QString Sifre_Kodla(const QString& text);
QString Sifre_Coz(const QString& text);

namespace qv::shell {

// Users' passwords are kept as Argon2id hashes ("$argon2id$...").
QString hashPassword(const QString& password);
bool isPasswordHash(const QString& stored);
// A stored hash is checked as such; a password still kept in clear is
// compared exactly, case included.
bool verifyPassword(const QString& stored, const QString& typed);

// The remembered login: a random token for Acilis.ini and the hash the
// database keeps of it.
QString newRememberToken();
QString rememberTokenHash(const QString& token);
bool verifyRememberToken(const QString& storedHash, const QString& typed);

} // namespace qv::shell

#pragma once

// What the sender tests share: the fake integrator's canned answers, the
// program's integrator settings pointed at it, and the requests it recorded.

#include "tests/edocs/sahte_entegrator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qv::test {

// The namespace declaration of the services' answers, prefix "a".
extern const QByteArray kHs;

QByteArray gibCevabi(bool kayitli);
QByteArray sonNumaraCevabi(const QByteArray& son);

// Ayarlar/Entegrator.ini under the program folder: plain HTTP to the fake.
void entegratoreYonlendir(const QString& programKlasoru, const SahteEntegrator& sahte);

// The operations called, in order, and the body of the last call of one.
QStringList islemler(const SahteEntegrator& sahte);
QByteArray sonGovde(const SahteEntegrator& sahte, const char* islem);

} // namespace qv::test

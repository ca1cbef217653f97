#pragma once

#include "db/templatebuilder.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv::data {
class Database;
class Transaction;
} // namespace qv::data

namespace qv::db {

// One upgrade step of a database kind. Step 1 brings a database made before
// versions were recorded to today's structure and is the program's own; every
// later step is a script under db/upgrade/, applied in one transaction.
struct Adim {
    int no = 0;
    QString aciklama;
    QString betik; // resource path; empty for step 1
};

// The steps of a kind, in order; the last one's number is the version a
// database of this build has.
QList<Adim> adimlar(Template which);
int programSurumu(Template which);

// The highest step a database has had: 0 for one made before versions were
// recorded (or whose upgrade from there was cut off).
int veritabaniSurumu(data::Database& db);

// The highest step of the database at `path`, looked at on an attachment of
// its own.
int veritabaniSurumu(const QString& path, const Credentials& credentials);

// The same look at a company being opened, which also turns off the
// engine's automatic sweep: after an unclean stop a sweep can pass over a
// page the stop left marked as swept and then count the rows of the killed
// transactions on it as committed. Their versions are cleaned by the reads
// that meet them instead.
int acilisSurumu(const QString& path, const Credentials& credentials);
// The same on `db`, which is left open for the caller unless the sweep had to
// be turned off (that is done with no attachment of ours).
int acilisSurumu(data::Database& db, const QString& path, const Credentials& credentials);
// The same look changing nothing, `db` left open: nothing while the sweep is
// still on (no transaction is begun then), else the version.
std::optional<int> acilisSurumuDegistirmeden(data::Database& db, const QString& path,
                                             const Credentials& credentials);

// Whether a table of that name is there, as the transaction sees it.
bool tabloVar(data::Database& db, data::Transaction& tr, const QString& tablo);

// A database the build cut off: it holds the marker the build makes first and
// drops last.
bool yapimYarim(data::Database& db);

inline constexpr char kYapimIsareti[] = "YAPIM_SURUYOR";

// Records every step as had, in one transaction of its own: a database built
// from today's scripts has today's structure.
void surumleriYaz(data::Database& db, const QList<Adim>& adimlar);
// The same inside a transaction of the caller's.
void surumleriYaz(data::Database& db, data::Transaction& tr, const QList<Adim>& adimlar);

} // namespace qv::db

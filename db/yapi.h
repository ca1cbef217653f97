#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace qv::data {
class Database;
}

namespace qv::db {

// A database's structure as comparable text: each user object under a key
// ("kolon:FATURA.TOPLAM", "indeks:STOK_KODU", ...), with a normalised
// description as the value. Two databases built alike give equal maps
// whatever order their objects were made in: column positions and the names
// the engine generates (INTEG_n, RDB$PRIMARYn) are left out.
struct Yapi {
    QMap<QString, QString> nesneler;
};

// Reads the system tables in one read-only snapshot.
Yapi yapiOku(data::Database& db);

// One readable line per object that is missing from, extra in, or different
// in the found structure; empty when they are equal.
QStringList yapiFarklari(const Yapi& beklenen, const Yapi& bulunan);

} // namespace qv::db

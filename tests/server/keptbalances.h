#pragma once

// Every kept balance table against the ledger or documents it is kept from,
// in plain SQL of its own (not the program's check): per key, the ledger's
// sums beside the sums of the kept rows.

#include <QList>
#include <QString>
#include <QStringList>

namespace qv::data {
class Database;
}

namespace qv::test {

struct KeptTableComparison {
    QString table;
    int keys = 0;            // keys on either side
    QStringList differences; // one line per key whose sums differ
};

// In one snapshot, so a poster's ledger rows and kept rows are seen together.
QList<KeptTableComparison> compareKeptTables(data::Database& db);

} // namespace qv::test

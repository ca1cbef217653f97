#pragma once

#include <QElapsedTimer>
#include <QString>

#include <deque>
#include <limits>
#include <memory>
#include <utility>

namespace qv::data {

class Database;
class Statement;
class Transaction;

// A change generator that the database moves as a change commits, read by a
// copy that keeps rows of the database in memory before each search. The
// generator moves just before the commit ends, so a value seen now may name a
// change not yet visible; a value seen a while ago names only changes that
// are. That older value is the floor: rows numbered above it are read again.
class DegisimSayaci {
public:
    struct Okuma {
        qint64 simdi = 0; // the generator now
        qint64 taban = 0; // every change numbered up to it is visible
    };
    // The floor before a value has been seen for the while a commit takes.
    static constexpr qint64 kBilinmiyor = std::numeric_limits<qint64>::min();

    DegisimSayaci(Database* db, Transaction* tr, const QString& sql);
    ~DegisimSayaci();

    // One read of the generator.
    Okuma oku();

    // How long a commit may take from moving the generator to its end. For
    // tests; 5 s unless set.
    static void gecikmeyiAyarla(qint64 ms);

private:
    std::unique_ptr<Statement> m_st;
    qint64 m_taban = kBilinmiyor;
    std::deque<std::pair<qint64, qint64>> m_gorulen; // (ms, value)
    QElapsedTimer m_saat;
};

} // namespace qv::data

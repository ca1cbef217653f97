#pragma once

#include "data/degisimsayaci.h"
#include "data/turkcedesen.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

namespace qv::data {
class Database;
class Statement;
class Transaction;
} // namespace qv::data

namespace qv::shell {

// The title and code of every account of a company, held by the program so
// that the account box answers a keystroke without reading the table: a
// contains-match over every account cost the database a walk of the whole
// title index for a text few titles hold. It matches exactly as the
// database's contains-match does (see data::TurkceKatlama) and keeps the
// order of the title's collated index, namesakes included.
//
// One per attachment, built at its first search. Before each search it reads
// the change generator that an added, renamed or deleted account moves, and
// reads the titles again when it moved.
class CariIndeksi : public QObject {
    Q_OBJECT
public:
    struct Satir {
        QVariant anahtar; // as the database gives the key
        QString unvan;
    };

    // The index of this attachment, created on first call.
    static CariIndeksi& of(data::Database* db);
    ~CariIndeksi() override;

    // The first `enFazla` accounts whose title or code holds the text, by
    // title; the first ones of all for an empty text. Throws the criteria's
    // own error for a text the database cannot hold.
    std::vector<Satir> ara(const QString& metin, int enFazla);

private:
    explicit CariIndeksi(data::Database* db);

    struct Cari {
        QVariant anahtar;
        QString unvan;
        bool unvanVar = false;
        bool koduVar = false;
        std::string katliUnvan;
        std::string katliKodu;
    };

    void sifirla();
    void insaEt(const data::DegisimSayaci::Okuma& sayac);
    void yetis();

    data::Database* m_db;
    data::Transaction* m_tr;
    bool m_kurulu = false;
    data::TurkceKatlama m_katlama;
    std::vector<Cari> m_cariler; // in title order
    std::unique_ptr<data::DegisimSayaci> m_sayac;
    // The generator when the titles were read, and the floor then: titles
    // read while a change may still have been committing are read again once
    // the floor has passed it.
    qint64 m_okunan = 0;
    qint64 m_okunanTaban = 0;
};

} // namespace qv::shell

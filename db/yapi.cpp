/*
 * Turns a Firebird database's structure into a sorted map of text descriptions and compares two
 * such maps. yapiOku opens an Okuyucu, whose read-only snapshot serves the whole run, and hands it
 * with the result map to one reader function per group of system tables. The readers build their
 * text with shared helpers for types, defaults and names; a helper that lists columns and the one
 * that reads them must agree on the order. tablolar has to run before kolonlar, which needs its
 * set of views. yapiFarklari then works on the maps alone, without a database.
 */
#include "db/yapi.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace qv::db {

namespace {

// Names the engine makes up itself, such as those of implicit domains, start with these prefixes
// too. The test is case-sensitive and looks at the very start, so callers pass names already
// trimmed by ad.
bool sistemAdi(const QString& name)
{
    return name.startsWith(QStringLiteral("RDB$")) || name.startsWith(QStringLiteral("MON$"))
           || name.startsWith(QStringLiteral("SEC$"));
}

// Firebird keeps source as written; only the layout is allowed to differ.
QString kaynak(const data::Statement& st, int i)
{
    // simplified() trims the ends and turns each run of white space into one blank, so re-indented
    // source compares equal. Blanks in quoted literals and the line break that ends a "--" comment
    // are folded as well: the result is for comparing, not for running.
    return st.field(i).asString().simplified();
}

QString ad(const data::Statement& st, int i)
{
    // System name columns are blank-padded CHAR; a padded name would match neither a map key nor a
    // prefix-built one.
    return st.field(i).asString().trimmed();
}

// A null number becomes yoksa, 0 unless the caller gives another. Where null and 0 mean different
// things, as for the identity type, the caller has to test isNull() first.
int sayi(const data::Statement& st, int i, int yoksa = 0)
{
    const data::FieldValue v = st.field(i);
    return v.isNull() ? yoksa : v.asInt();
}

// The eight columns turYazisi reads, from RDB$FIELDS as F; the collation of
// a column or parameter overrides its domain's.
QString turKolonlari(const QString& collationSahibi)
{
    // The order is a contract with turYazisi, which reads by offset: type at i, subtype i+1, byte
    // length i+2, character length i+3, precision i+4, scale i+5, character set i+6, collation
    // i+7. Adding a column shifts the indexes in the queries that embed the list, and islevler
    // spells out its own list in the same order. The alias F is fixed, so the query must use it
    // for RDB$FIELDS.
    return QStringLiteral("F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$CHARACTER_LENGTH, "
                          "F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_SET_ID, "
                          "coalesce(%1.RDB$COLLATION_ID, F.RDB$COLLATION_ID)")
        .arg(collationSahibi);
}

// Runs the readers' queries inside one transaction and keeps two lookup tables, character sets and
// collations. The constructor loads them because column rows hold numbers where turYazisi has to
// write names. The database is held by reference and must outlive the object.
class Okuyucu {
public:
    explicit Okuyucu(data::Database& db) : m_db(db), m_tr(&db, secenekler())
    {
        satirlar(QStringLiteral("select RDB$CHARACTER_SET_ID, RDB$CHARACTER_SET_NAME, RDB$BYTES_PER_CHARACTER "
                                "from RDB$CHARACTER_SETS"),
                 [this](const data::Statement& st) {
                     // A null width is stored as 1, since turYazisi divides by it.
                     m_karakterKumeleri.insert(sayi(st, 0), {ad(st, 1), sayi(st, 2, 1)});
                 });
        // A collation number is unique only within its character set, so the key is the pair.
        satirlar(QStringLiteral("select RDB$CHARACTER_SET_ID, RDB$COLLATION_ID, RDB$COLLATION_NAME from RDB$COLLATIONS"),
                 [this](const data::Statement& st) { m_siralamalar.insert({sayi(st, 0), sayi(st, 1)}, ad(st, 2)); });
    }

    // The statement given to the callback stands on the current row and is the same object for the
    // next one, so a callback must copy out what it wants to keep. With an empty result the
    // callback does not run.
    template <typename F>
    void satirlar(const QString& sql, F&& her)
    {
        data::Statement st(&m_db, &m_tr);
        st.setSql(sql, false);
        for (st.execute(); !st.eof(); st.next())
            her(st);
    }

    // Rows of user objects, named by their first column.
    template <typename F>
    void nesneler(const QString& sql, F&& her)
    {
        // What is filtered depends on the first column: kolonlar puts the table name there, so a
        // system table's columns drop out together.
        satirlar(sql, [&](const data::Statement& st) {
            const QString ad_ = ad(st, 0);
            if (!sistemAdi(ad_))
                her(st, ad_);
        });
    }

    // A type as it is written in DDL, from the eight columns of turKolonlari
    // starting at i.
    QString turYazisi(const data::Statement& st, int i) const
    {
        const int tip = sayi(st, i);
        const int alt = sayi(st, i + 1);
        const int olcek = sayi(st, i + 5);
        // The scale is stored negative: subtype 1, precision 15 and scale -2 give NUMERIC(15,2). A
        // precision of null or 0 takes the default of the storage size, so a 4-byte integer with
        // scale -2 and no precision reads NUMERIC(9,2).
        auto sayisal = [&](int varsayilanHassasiyet) {
            const int hassasiyet = sayi(st, i + 4);
            return QStringLiteral("%1(%2,%3)")
                .arg(alt == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
                .arg(hassasiyet ? hassasiyet : varsayilanHassasiyet)
                .arg(-olcek);
        };
        // Subtype 1 is NUMERIC and 2 is DECIMAL, both kept in integer storage. The scale is tested
        // too, so that a scaled integer with subtype 0 is not written as a plain one.
        const bool ondalik = alt == 1 || alt == 2 || olcek < 0;
        switch (tip) {
        case 7:
            return ondalik ? sayisal(4) : QStringLiteral("SMALLINT");
        case 8:
            return ondalik ? sayisal(9) : QStringLiteral("INTEGER");
        case 16:
            return ondalik ? sayisal(18) : QStringLiteral("BIGINT");
        case 26:
            return ondalik ? sayisal(38) : QStringLiteral("INT128");
        case 27:
            // A double with a negative scale is how SQL dialect 1 stores a NUMERIC of high
            // precision.
            return olcek < 0 ? sayisal(15) : QStringLiteral("DOUBLE PRECISION");
        case 10:
            return QStringLiteral("FLOAT");
        case 12:
            return QStringLiteral("DATE");
        case 13:
            return QStringLiteral("TIME");
        case 35:
            return QStringLiteral("TIMESTAMP");
        case 28:
            return QStringLiteral("TIME WITH TIME ZONE");
        case 29:
            return QStringLiteral("TIMESTAMP WITH TIME ZONE");
        case 23:
            return QStringLiteral("BOOLEAN");
        case 24:
            return QStringLiteral("DECFLOAT(16)");
        case 25:
            return QStringLiteral("DECFLOAT(34)");
        case 14:
        case 37:
        case 40: {
            const auto kume = m_karakterKumeleri.value(sayi(st, i + 6));
            // DDL counts characters, while RDB$FIELD_LENGTH counts bytes. Without a character
            // length the bytes are divided by the set's width: 200 bytes at 4 bytes a character
            // give 50. qMax covers a set number missing from the table, whose default pair has
            // width 0.
            const int uzunluk = st.field(i + 3).isNull() ? sayi(st, i + 2) / qMax(1, kume.second) : sayi(st, i + 3);
            const QString ad = tip == 14 ? QStringLiteral("CHAR") : tip == 37 ? QStringLiteral("VARCHAR")
                                                                               : QStringLiteral("CSTRING");
            return QStringLiteral("%1(%2)").arg(ad).arg(uzunluk) + karakterKumesi(st, i);
        }
        // Subtype 1 is text and has a character set, 0 is binary; other numbers, such as negative
        // user-defined ones, are printed as they are.
        case 261:
            if (alt == 1)
                return QStringLiteral("BLOB SUB_TYPE TEXT") + karakterKumesi(st, i);
            return alt == 0 ? QStringLiteral("BLOB SUB_TYPE BINARY") : QStringLiteral("BLOB SUB_TYPE %1").arg(alt);
        default:
            // An unlisted type still gets a text with its number, so a difference in it shows up.
            return QStringLiteral("TYPE %1").arg(tip);
        }
    }

private:
    // Static because it is called in the member initialiser list, before the object is complete.
    // Concurrency is Firebird's snapshot isolation: queries run one after another see the same
    // committed state, so columns read later belong to the tables read earlier.
    static data::TransactionOptions secenekler()
    {
        data::TransactionOptions o;
        o.isolation = data::TransactionOptions::Isolation::Concurrency;
        o.readOnly = true;
        return o;
    }

    QString karakterKumesi(const data::Statement& st, int i) const
    {
        // The null test has to come before sayi, which would turn null into 0, the number of a
        // real character set (NONE).
        if (st.field(i + 6).isNull())
            return {};
        const int kume = sayi(st, i + 6);
        QString out = QStringLiteral(" CHARACTER SET ") + m_karakterKumeleri.value(kume).first;
        // Collation 0 is the character set's own, which the DDL never names.
        if (const int siralama = sayi(st, i + 7))
            out += QStringLiteral(" COLLATE ") + m_siralamalar.value({kume, siralama});
        return out;
    }

    data::Database& m_db;
    data::Transaction m_tr;
    QHash<int, std::pair<QString, int>> m_karakterKumeleri;
    QHash<std::pair<int, int>, QString> m_siralamalar;
};

QString ekle(const QString& metin, const QString& ek, const QString& onEk = QStringLiteral(" "))
{
    // With nothing to add, the separator is left out too; a stray one would count as a difference.
    return ek.isEmpty() ? metin : metin + onEk + ek;
}

// Nullability, default and the user domain of a column or parameter; the
// columns from i on are: null flag, domain null flag, default, domain
// default, domain name.
QString niteler(const data::Statement& st, int i)
{
    QString out;
    // Either flag is enough: the one on the column itself or the one inherited from its domain.
    if (sayi(st, i) == 1 || sayi(st, i + 1) == 1)
        out += QStringLiteral(" NOT NULL");
    // The column's own default hides its domain's, as it does in the engine. The source is taken
    // as stored, so no keyword is added.
    const QString varsayilan = kaynak(st, i + 2);
    out = ekle(out, varsayilan.isEmpty() ? kaynak(st, i + 3) : varsayilan);
    // A column declared with a plain type still has an implicit domain, named RDB$ and a running
    // number. Naming it here would make databases differ merely because their objects were created
    // in another order.
    const QString alan = ad(st, i + 4);
    if (!alan.isEmpty() && !sistemAdi(alan))
        out += QStringLiteral(" DOMAIN ") + alan;
    return out;
}

QString niteKolonlari(const QString& sahibi)
{
    // niteler reads these five in this order from its own index i. One arg() call fills both
    // places of %1, and F must again be the alias of RDB$FIELDS.
    return QStringLiteral("%1.RDB$NULL_FLAG, F.RDB$NULL_FLAG, %1.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE, "
                          "F.RDB$FIELD_NAME")
        .arg(sahibi);
}

QString tetikTuru(int tur)
{
    // The rest of a DDL trigger's number is a mask of events; printed raw, it is enough to compare
    // two triggers.
    if (tur & 0x4000)
        return QStringLiteral("DDL %1").arg(tur);
    if (tur & 0x2000) {
        static const char* const olaylar[] = {"CONNECT", "DISCONNECT", "TRANSACTION START", "TRANSACTION COMMIT",
                                              "TRANSACTION ROLLBACK"};
        // The low byte picks the event: 0x2000 is CONNECT, 0x2003 is TRANSACTION COMMIT. A number
        // past the table is printed raw instead of reading beyond the array.
        const int olay = tur & 0xff;
        return olay < 5 ? QStringLiteral("ON ") + QLatin1String(olaylar[olay]) : QStringLiteral("DB %1").arg(tur);
    }
    // Two bits a slot after the phase bit, as the engine packs multi-action
    // triggers.
    static const char* const eylemler[] = {nullptr, "INSERT", "UPDATE", "DELETE"};
    // Adding 1 puts the phase in bit 0 and the actions in bits 1-2, 3-4 and 5-6. Type 17 gives 18,
    // binary 10010: bit 0 clear is BEFORE, slot 1 holds 1 (INSERT), slot 2 holds 2 (UPDATE) and
    // slot 3 is empty, so the text is BEFORE INSERT OR UPDATE. Skipping empty slots also keeps the
    // nullptr entry from being read.
    QStringList eylem;
    for (int yuva = 1; yuva <= 3; ++yuva)
        if (const int e = ((tur + 1) >> (yuva * 2 - 1)) & 3)
            eylem << QLatin1String(eylemler[e]);
    return (((tur + 1) & 1) ? QStringLiteral("AFTER ") : QStringLiteral("BEFORE ")) + eylem.join(QStringLiteral(" OR "));
}

// Parameter lists of procedures and functions, "NAME TYPE ..." in order.
using Listeler = QMap<QString, QStringList>;

// Tables go straight into the map. Views are set aside with their source in gorunumler, because
// their description also needs the columns that kolonlar reads.
void tablolar(Okuyucu& o, Yapi& y, QHash<QString, QString>& gorunumler)
{
    o.nesneler(QStringLiteral("select RDB$RELATION_NAME, RDB$VIEW_SOURCE, RDB$VIEW_BLR is not null, "
                              "coalesce(RDB$RELATION_TYPE, 0), RDB$EXTERNAL_FILE from RDB$RELATIONS "
                              "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
               [&](const data::Statement& st, const QString& ad_) {
                   if (st.field(2).asBool()) {
                       gorunumler.insert(ad_, kaynak(st, 1));
                       return;
                   }
                   QString tur;
                   // Relation types 4 and 5 are the two sorts of temporary table and 2 is an
                   // external table; the query has already turned a null type into 0, which counts
                   // as a plain table.
                   switch (sayi(st, 3)) {
                   case 4:
                       tur = QStringLiteral("GLOBAL TEMPORARY ON COMMIT PRESERVE ROWS");
                       break;
                   case 5:
                       tur = QStringLiteral("GLOBAL TEMPORARY ON COMMIT DELETE ROWS");
                       break;
                   case 2:
                       tur = QStringLiteral("EXTERNAL FILE '%1'").arg(ad(st, 4));
                       break;
                   default:
                       tur = QStringLiteral("TABLE");
                   }
                   y.nesneler.insert(QStringLiteral("tablo:") + ad_, tur);
               });
}

void kolonlar(Okuyucu& o, Yapi& y, const QHash<QString, QString>& gorunumler)
{
    Listeler gorunumKolonlari;
    // Row layout: table 0, column 1, type 2 to 9, computed source 10, identity 11, attributes 12
    // to 16.
    o.nesneler(QStringLiteral("select RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, %1, F.RDB$COMPUTED_SOURCE, "
                              "RF.RDB$IDENTITY_TYPE, %2 from RDB$RELATION_FIELDS RF "
                              "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                              "join RDB$RELATIONS R on R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                              "where coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 "
                              "order by RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION")
                   .arg(turKolonlari(QStringLiteral("RF")), niteKolonlari(QStringLiteral("RF"))),
               [&](const data::Statement& st, const QString& tablo) {
                   QString tanim = o.turYazisi(st, 2);
                   // Identity type 0 means ALWAYS, so null, meaning no identity column, has to be
                   // told apart before sayi is used.
                   if (!st.field(11).isNull())
                       tanim += QStringLiteral(" GENERATED %1 AS IDENTITY")
                                    .arg(sayi(st, 11) == 0 ? QStringLiteral("ALWAYS") : QStringLiteral("BY DEFAULT"));
                   tanim += niteler(st, 12);
                   const QString hesap = kaynak(st, 10);
                   if (!hesap.isEmpty())
                       tanim += QStringLiteral(" COMPUTED BY ") + hesap;
                   // A view's column order is part of its definition, so its columns are collected
                   // in field position order. A table's columns get an entry each under their own
                   // name, which keeps their position out of the comparison.
                   if (gorunumler.contains(tablo))
                       gorunumKolonlari[tablo] << ad(st, 1) + u' ' + tanim;
                   else
                       y.nesneler.insert(QStringLiteral("kolon:%1.%2").arg(tablo, ad(st, 1)), tanim);
               });
    // Written after the whole query has run, when the column lists are complete. Both texts go
    // into one arg() call on purpose: with chained calls, a %1 or %2 inside the first text would
    // be replaced by the second.
    for (auto it = gorunumler.begin(); it != gorunumler.end(); ++it)
        y.nesneler.insert(QStringLiteral("gorunum:") + it.key(),
                          QStringLiteral("(%1) AS %2").arg(gorunumKolonlari.value(it.key()).join(QStringLiteral(", ")),
                                                           it.value()));
}

void alanlar(Okuyucu& o, Yapi& y)
{
    // Row layout: name 0, type 1 to 8, null flag 9, default 10, check 11. Implicit domains are not
    // flagged as system objects, so it is the name test in nesneler that leaves them out.
    o.nesneler(QStringLiteral("select F.RDB$FIELD_NAME, %1, F.RDB$NULL_FLAG, F.RDB$DEFAULT_SOURCE, "
                              "F.RDB$VALIDATION_SOURCE from RDB$FIELDS F where coalesce(F.RDB$SYSTEM_FLAG, 0) = 0")
                   .arg(turKolonlari(QStringLiteral("F"))),
               [&](const data::Statement& st, const QString& ad_) {
                   QString tanim = o.turYazisi(st, 1);
                   if (sayi(st, 9) == 1)
                       tanim += QStringLiteral(" NOT NULL");
                   tanim = ekle(ekle(tanim, kaynak(st, 10)), kaynak(st, 11));
                   y.nesneler.insert(QStringLiteral("alan:") + ad_, tanim);
               });
}

void indeksVeKisitlar(Okuyucu& o, Yapi& y)
{
    // Loaded once for the whole database and in segment order, because (A, B) and (B, A) are
    // different indexes. Indexes behind constraints are included, since the keys further down take
    // their columns from here.
    Listeler kolonlar_;
    o.satirlar(QStringLiteral("select RDB$INDEX_NAME, RDB$FIELD_NAME from RDB$INDEX_SEGMENTS "
                              "order by RDB$INDEX_NAME, RDB$FIELD_POSITION"),
               [&](const data::Statement& st) { kolonlar_[ad(st, 0)] << ad(st, 1); });
    auto liste = [&](const QString& indeks) { return kolonlar_.value(indeks).join(QStringLiteral(", ")); };

    // Has to be filled before the index query, which skips the names found here.
    QSet<QString> kisitIndeksi;
    o.satirlar(QStringLiteral("select RDB$INDEX_NAME from RDB$RELATION_CONSTRAINTS where RDB$INDEX_NAME is not null"),
               [&](const data::Statement& st) { kisitIndeksi.insert(ad(st, 0)); });

    QHash<QString, bool> azalan;
    o.satirlar(QStringLiteral("select RDB$INDEX_NAME, RDB$RELATION_NAME, RDB$UNIQUE_FLAG, RDB$INDEX_TYPE, "
                              "RDB$INDEX_INACTIVE, RDB$EXPRESSION_SOURCE from RDB$INDICES "
                              "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
               [&](const data::Statement& st) {
                   const QString ad_ = ad(st, 0);
                   // Recorded before the return below: a constraint's index gets no entry of its
                   // own, but its direction is still needed when the constraint is described.
                   azalan.insert(ad_, sayi(st, 3) == 1);
                   // A constraint's index is described with the constraint: its
                   // name may be generated.
                   if (kisitIndeksi.contains(ad_) || sistemAdi(ad(st, 1)))
                       return;
                   // An expression index has no segments; its source takes the place of the column
                   // list.
                   const QString ifade = kaynak(st, 5);
                   QString tanim = QStringLiteral("ON %1 ").arg(ad(st, 1))
                                   + (ifade.isEmpty() ? QStringLiteral("(%1)").arg(liste(ad_))
                                                      : QStringLiteral("COMPUTED BY ") + ifade);
                   if (sayi(st, 2) == 1)
                       tanim += QStringLiteral(" UNIQUE");
                   if (sayi(st, 3) == 1)
                       tanim += QStringLiteral(" DESCENDING");
                   tanim += sayi(st, 4) == 1 ? QStringLiteral(" INACTIVE") : QStringLiteral(" ACTIVE");
                   y.nesneler.insert(QStringLiteral("indeks:") + ad_, tanim);
               });

    static const QRegularExpression uretilmis(QStringLiteral("^INTEG_[0-9]+$"));
    // NOT NULL is left out because the null flags already put it in the column text. A CHECK keeps
    // its text in its triggers, one for insert and one for update with the same source, hence
    // first 1. Rows in RDB$REF_CONSTRAINTS exist for foreign keys only, so the outer joins are
    // what keeps the other constraints.
    o.satirlar(
        QStringLiteral(
            "select C.RDB$CONSTRAINT_NAME, C.RDB$RELATION_NAME, C.RDB$CONSTRAINT_TYPE, C.RDB$INDEX_NAME, "
            "U.RDB$RELATION_NAME, U.RDB$INDEX_NAME, R.RDB$UPDATE_RULE, R.RDB$DELETE_RULE, "
            "(select first 1 T.RDB$TRIGGER_SOURCE from RDB$CHECK_CONSTRAINTS K join RDB$TRIGGERS T "
            "on T.RDB$TRIGGER_NAME = K.RDB$TRIGGER_NAME where K.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME) "
            "from RDB$RELATION_CONSTRAINTS C "
            "left join RDB$REF_CONSTRAINTS R on R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
            "left join RDB$RELATION_CONSTRAINTS U on U.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
            "where C.RDB$CONSTRAINT_TYPE <> 'NOT NULL'"),
        [&](const data::Statement& st) {
            const QString ad_ = ad(st, 0);
            const QString tablo = ad(st, 1);
            if (sistemAdi(tablo))
                return;
            const QString tur = ad(st, 2);
            const QString indeks = ad(st, 3);
            QString tanim;
            if (tur == QStringLiteral("CHECK"))
                tanim = kaynak(st, 8);
            else
                tanim = QStringLiteral("%1 (%2)").arg(tur, liste(indeks));
            // Columns 4 and 5 are the referenced key's table and index; looking up that index
            // gives the referenced columns.
            if (tur == QStringLiteral("FOREIGN KEY"))
                tanim += QStringLiteral(" REFERENCES %1 (%2) ON UPDATE %3 ON DELETE %4")
                             .arg(ad(st, 4), liste(ad(st, 5)), ad(st, 6), ad(st, 7));
            // A CHECK has no index, so the lookup finds nothing and yields false.
            if (azalan.value(indeks))
                tanim += QStringLiteral(" DESCENDING");
            QString anahtar = QStringLiteral("kisit:") + ad_;
            // INTEG_ numbers depend on the order of creation, so an unnamed constraint is keyed by
            // its table and content, for example "kisit:FATURA:PRIMARY KEY(ID)". If that key is
            // taken, #2 is tried, then #3; section() first cuts off the suffix of the last try, so
            // the result is not #2#3.
            if (uretilmis.match(ad_).hasMatch()) {
                anahtar = QStringLiteral("kisit:%1:").arg(tablo)
                          + (tur == QStringLiteral("CHECK") ? tanim : QStringLiteral("%1(%2)").arg(tur, liste(indeks)));
                // Two unnamed keys on the same columns (to different tables).
                for (int n = 2; y.nesneler.contains(anahtar); ++n)
                    anahtar = anahtar.section(u'#', 0, 0) + u'#' + QString::number(n);
            }
            y.nesneler.insert(anahtar, QStringLiteral("ON %1 ").arg(tablo) + tanim);
        });
}

void tetikler(Okuyucu& o, Yapi& y)
{
    // The system flag also leaves out the triggers the engine makes for CHECK and foreign key
    // constraints, which indeksVeKisitlar describes.
    o.nesneler(QStringLiteral("select RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                              "RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE from RDB$TRIGGERS "
                              "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
               [&](const data::Statement& st, const QString& ad_) {
                   const QString tablo = ad(st, 1);
                   // Database and DDL triggers belong to no table, so FOR is left out for them.
                   // The position is made a string to fit the single arg() call, which leaves a %1
                   // inside the trigger body alone.
                   y.nesneler.insert(QStringLiteral("tetik:") + ad_,
                                     QStringLiteral("%1%2 POSITION %3 %4 %5")
                                         .arg(tablo.isEmpty() ? QString() : QStringLiteral("FOR %1 ").arg(tablo),
                                              tetikTuru(sayi(st, 2)), QString::number(sayi(st, 3)),
                                              sayi(st, 4) == 1 ? QStringLiteral("INACTIVE") : QStringLiteral("ACTIVE"),
                                              kaynak(st, 5)));
               });
}

void yordamlar(Okuyucu& o, Yapi& y)
{
    // The stored source is the body without its header, so the header is put together from the
    // parameter rows, which have to be read first.
    Listeler girdiler, ciktilar;
    // Row layout: procedure 0, direction 1, name 2, type 3 to 10, attributes 11 to 15, linked
    // table and column 16 and 17. Packaged procedures are left out, as the package's source covers
    // them.
    o.satirlar(QStringLiteral("select P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NAME, %1, "
                              "%2, P.RDB$RELATION_NAME, P.RDB$FIELD_NAME "
                              "from RDB$PROCEDURE_PARAMETERS P join RDB$FIELDS F on F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                              "where P.RDB$PACKAGE_NAME is null and coalesce(P.RDB$SYSTEM_FLAG, 0) = 0 "
                              "order by P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER")
                   .arg(turKolonlari(QStringLiteral("P")), niteKolonlari(QStringLiteral("P"))),
               [&](const data::Statement& st) {
                   QString tanim = ad(st, 2) + u' ' + o.turYazisi(st, 3) + niteler(st, 11);
                   // The link is written beside the resolved type, so pointing the parameter at
                   // another column of the same type still shows. Direction 0 is an input,
                   // anything else an output.
                   if (!ad(st, 16).isEmpty())
                       tanim += QStringLiteral(" TYPE OF COLUMN %1.%2").arg(ad(st, 16), ad(st, 17));
                   (sayi(st, 1) == 0 ? girdiler : ciktilar)[ad(st, 0)] << tanim;
               });
    o.nesneler(QStringLiteral("select RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE from RDB$PROCEDURES "
                              "where RDB$PACKAGE_NAME is null and coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
               [&](const data::Statement& st, const QString& ad_) {
                   // value() gives an empty list for a procedure without parameters, which then
                   // reads "() RETURNS () AS ...".
                   y.nesneler.insert(QStringLiteral("yordam:") + ad_,
                                     QStringLiteral("(%1) RETURNS (%2) AS %3")
                                         .arg(girdiler.value(ad_).join(QStringLiteral(", ")),
                                              ciktilar.value(ad_).join(QStringLiteral(", ")), kaynak(st, 1)));
               });
}

void islevler(Okuyucu& o, Yapi& y)
{
    // Legacy UDFs keep their argument types in the argument rows themselves.
    Listeler argumanlar;
    QHash<QString, QString> donus;
    // Row layout: function 0, position 1, name 2, type 3 to 10, attributes 11 to 15, mechanism 16,
    // return position 17, BLR 18. The outer join keeps arguments that have no domain, and the
    // package names need "is not distinct from" because = does not hold between two nulls.
    o.satirlar(
        QStringLiteral("select A.RDB$FUNCTION_NAME, A.RDB$ARGUMENT_POSITION, A.RDB$ARGUMENT_NAME, "
                       "coalesce(F.RDB$FIELD_TYPE, A.RDB$FIELD_TYPE), coalesce(F.RDB$FIELD_SUB_TYPE, A.RDB$FIELD_SUB_TYPE), "
                       "coalesce(F.RDB$FIELD_LENGTH, A.RDB$FIELD_LENGTH), "
                       "coalesce(F.RDB$CHARACTER_LENGTH, A.RDB$CHARACTER_LENGTH), "
                       "coalesce(F.RDB$FIELD_PRECISION, A.RDB$FIELD_PRECISION), "
                       "coalesce(F.RDB$FIELD_SCALE, A.RDB$FIELD_SCALE), "
                       "coalesce(F.RDB$CHARACTER_SET_ID, A.RDB$CHARACTER_SET_ID), "
                       "coalesce(A.RDB$COLLATION_ID, F.RDB$COLLATION_ID), "
                       "%1, A.RDB$MECHANISM, X.RDB$RETURN_ARGUMENT, X.RDB$FUNCTION_BLR "
                       "from RDB$FUNCTION_ARGUMENTS A "
                       "join RDB$FUNCTIONS X on X.RDB$FUNCTION_NAME = A.RDB$FUNCTION_NAME "
                       "and X.RDB$PACKAGE_NAME is not distinct from A.RDB$PACKAGE_NAME "
                       "left join RDB$FIELDS F on F.RDB$FIELD_NAME = A.RDB$FIELD_SOURCE "
                       "where A.RDB$PACKAGE_NAME is null and coalesce(X.RDB$SYSTEM_FLAG, 0) = 0 "
                       "order by A.RDB$FUNCTION_NAME, A.RDB$ARGUMENT_POSITION")
            .arg(niteKolonlari(QStringLiteral("A"))),
        [&](const data::Statement& st) {
            QString tanim = o.turYazisi(st, 3) + niteler(st, 11);
            // How a value is passed means something only to an external
            // function; a restore writes it for every argument.
            if (!st.field(16).isNull() && st.field(18).isNull())
                tanim += QStringLiteral(" MECHANISM %1").arg(sayi(st, 16));
            // Arguments and return value share one table, and the function row tells which
            // position is the return value. With return position 0, row 0 gives the RETURNS type
            // and rows 1, 2 and so on the arguments. An argument without a name leaves a leading
            // blank, which trimmed() removes.
            if (sayi(st, 1) == sayi(st, 17))
                donus.insert(ad(st, 0), tanim);
            else
                argumanlar[ad(st, 0)] << ekle(ad(st, 2), tanim, QStringLiteral(" ")).trimmed();
        });
    o.nesneler(QStringLiteral("select RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE, RDB$MODULE_NAME, RDB$ENTRYPOINT "
                              "from RDB$FUNCTIONS where RDB$PACKAGE_NAME is null and coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
               [&](const data::Statement& st, const QString& ad_) {
                   // Without source text the function is described as external, by its entry point
                   // and module.
                   QString govde = kaynak(st, 1);
                   govde = govde.isEmpty() ? QStringLiteral("EXTERNAL NAME '%1' MODULE_NAME '%2'").arg(ad(st, 3), ad(st, 2))
                                           : QStringLiteral("AS ") + govde;
                   y.nesneler.insert(QStringLiteral("islev:") + ad_,
                                     QStringLiteral("(%1) RETURNS %2 %3")
                                         .arg(argumanlar.value(ad_).join(QStringLiteral(", ")), donus.value(ad_), govde));
               });
}

void digerleri(Okuyucu& o, Yapi& y)
{
    // Common loop for objects that one row describes in full. The key prefix keeps, say, a
    // sequence and an exception of the same name apart in the one map.
    auto oku = [&](const QString& onEk, const QString& sql, auto&& tanim) {
        o.nesneler(sql, [&](const data::Statement& st, const QString& ad_) {
            y.nesneler.insert(onEk + ad_, tanim(st));
        });
    };
    oku(QStringLiteral("sayac:"),
        QStringLiteral("select RDB$GENERATOR_NAME, RDB$INITIAL_VALUE, RDB$GENERATOR_INCREMENT from RDB$GENERATORS "
                       "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
        [](const data::Statement& st) {
            // Start and step come from the definition. The current value is not read, so a
            // sequence already in use compares equal to a fresh one.
            return QStringLiteral("START WITH %1 INCREMENT BY %2")
                .arg(st.field(1).asInteger())
                .arg(st.field(2).asInteger());
        });
    // The message is compared exactly as stored, blanks included, unlike source text, which goes
    // through kaynak.
    oku(QStringLiteral("istisna:"),
        QStringLiteral("select RDB$EXCEPTION_NAME, RDB$MESSAGE from RDB$EXCEPTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
        [](const data::Statement& st) { return st.field(1).asString(); });
    oku(QStringLiteral("paket:"),
        QStringLiteral("select RDB$PACKAGE_NAME, RDB$PACKAGE_HEADER_SOURCE, RDB$PACKAGE_BODY_SOURCE from RDB$PACKAGES "
                       "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
        [](const data::Statement& st) {
            // A package header can exist without a body; ekle then leaves out BODY AS as well.
            return ekle(QStringLiteral("AS ") + kaynak(st, 1), kaynak(st, 2), QStringLiteral(" BODY AS "));
        });
}

} // namespace

Yapi yapiOku(data::Database& db)
{
    Okuyucu o(db);
    Yapi y;
    // Filled by tablolar and read by kolonlar, which fixes the order of these two. The other
    // readers write under key prefixes of their own and do not depend on one another.
    QHash<QString, QString> gorunumler;
    tablolar(o, y, gorunumler);
    kolonlar(o, y, gorunumler);
    alanlar(o, y);
    indeksVeKisitlar(o, y);
    tetikler(o, y);
    yordamlar(o, y);
    islevler(o, y);
    digerleri(o, y);
    return y;
}

// Walks the expected map for missing and changed objects, then the found map for extra ones, so
// extras come last. Within a pass the lines follow QMap's key order, which makes the output
// repeatable. Swapping the arguments turns eksik into fazla and back.
QStringList yapiFarklari(const Yapi& beklenen, const Yapi& bulunan)
{
    QStringList out;
    for (auto it = beklenen.nesneler.begin(); it != beklenen.nesneler.end(); ++it) {
        const auto b = bulunan.nesneler.constFind(it.key());
        if (b == bulunan.nesneler.constEnd())
            out << QStringLiteral("eksik %1: %2").arg(it.key(), it.value());
        else if (*b != it.value())
            out << QStringLiteral("farklı %1: beklenen %2 | bulunan %3").arg(it.key(), it.value(), *b);
    }
    for (auto it = bulunan.nesneler.begin(); it != bulunan.nesneler.end(); ++it)
        if (!beklenen.nesneler.contains(it.key()))
            out << QStringLiteral("fazla %1: %2").arg(it.key(), it.value());
    return out;
}

} // namespace qv::db

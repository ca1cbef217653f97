#include "db/guncelleme.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/yapi.h"
#include "platform/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace qv::db {

namespace {

using data::Database;
using data::DbError;
using data::Transaction;

[[noreturn]] void hata(const QString& message)
{
    throw DbError(message, DbError::kUsageError);
}

void calistir(Database& db, Transaction& tr, const QString& sql)
{
    data::Statement st(&db, &tr);
    st.setSql(sql, false);
    st.execute();
}

QVariant deger(Database& db, Transaction& tr, const QString& sql, const QVariantList& params = {})
{
    return data::selectValue(&db, &tr, sql, params);
}

// One statement of the scripts, as the structure pass reads it.
struct Ifade {
    enum Tur { Tablo, Indeks, Sayac, Istisna, Kod, KisitEkle, KolonEkle, KisitSil, Ekle, Guncelle } tur;
    QString ad;    // the object's name
    QString tablo; // the table it belongs to
    QString metin;
};

Ifade oku(const QString& stmt)
{
    static const QList<std::pair<QRegularExpression, Ifade::Tur>> kaliplar = [] {
        const auto re = [](const char* p) {
            return QRegularExpression(QString::fromLatin1(p), QRegularExpression::CaseInsensitiveOption);
        };
        return QList<std::pair<QRegularExpression, Ifade::Tur>>{
            {re(R"(^CREATE\s+(?:GLOBAL\s+TEMPORARY\s+)?TABLE\s+(\w+)())"), Ifade::Tablo},
            {re(R"(^CREATE\s+(?:UNIQUE\s+)?(?:ASC\w*\s+|DESC\w*\s+)?INDEX\s+(\w+)\s+ON\s+(\w+))"), Ifade::Indeks},
            {re(R"(^CREATE\s+(?:GENERATOR|SEQUENCE)\s+(\w+)())"), Ifade::Sayac},
            {re(R"(^CREATE\s+(?:OR\s+ALTER\s+)?EXCEPTION\s+(\w+)())"), Ifade::Istisna},
            {re(R"(^CREATE\s+(?:OR\s+ALTER\s+)?(?:PROCEDURE|TRIGGER|FUNCTION|VIEW)\s+(\w+)())"), Ifade::Kod},
            {re(R"(^ALTER\s+TABLE\s+(\w+)\s+ADD\s+CONSTRAINT\s+(\w+))"), Ifade::KisitEkle},
            {re(R"(^ALTER\s+TABLE\s+(\w+)\s+DROP\s+CONSTRAINT\s+(\w+))"), Ifade::KisitSil},
            {re(R"(^ALTER\s+TABLE\s+(\w+)\s+ADD\s+(\w+))"), Ifade::KolonEkle},
            {re(R"(^INSERT\s+INTO\s+(\w+)())"), Ifade::Ekle},
            {re(R"(^UPDATE\s+(\w+)())"), Ifade::Guncelle},
        };
    }();
    for (const auto& [kalip, tur] : kaliplar) {
        const QRegularExpressionMatch m = kalip.match(stmt);
        if (!m.hasMatch())
            continue;
        Ifade i{tur, m.captured(1).toUpper(), m.captured(2).toUpper(), stmt};
        // The table is named first in these, the object after it.
        if (tur == Ifade::KisitEkle || tur == Ifade::KisitSil || tur == Ifade::KolonEkle)
            std::swap(i.ad, i.tablo);
        if (tur == Ifade::Tablo || tur == Ifade::Ekle || tur == Ifade::Guncelle)
            i.tablo = i.ad;
        return i;
    }
    hata(QStringLiteral("Güncelleme bu betik satırını tanımıyor: %1").arg(stmt.left(120)));
}

// The items of a CREATE TABLE: its columns and its constraints, as written.
QStringList tabloOgeleri(const QString& stmt)
{
    const qsizetype acik = stmt.indexOf(u'(');
    QStringList out;
    QString oge;
    int derinlik = 0;
    bool tirnak = false;
    for (qsizetype i = acik + 1; i < stmt.size(); ++i) {
        const QChar c = stmt[i];
        if (c == u'\'')
            tirnak = !tirnak;
        if (!tirnak && c == u'(')
            ++derinlik;
        if (!tirnak && c == u')' && derinlik-- == 0)
            break;
        if (!tirnak && c == u',' && derinlik == 0) {
            out << oge.simplified();
            oge.clear();
            continue;
        }
        oge += c;
    }
    if (!oge.simplified().isEmpty())
        out << oge.simplified();
    return out;
}

bool kisitOgesi(const QString& oge)
{
    static const QRegularExpression re(QStringLiteral(R"(^(CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK)\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(oge).hasMatch();
}

// The first word, as the engine stores the name: a quoted one as written.
QString ilkKelime(const QString& s)
{
    const QString w = s.section(u' ', 0, 0);
    if (w.size() > 1 && w.startsWith(u'"') && w.endsWith(u'"'))
        return w.mid(1, w.size() - 2);
    return w.toUpper();
}

// What follows DEFAULT in a column's item, up to the clauses after it.
QString varsayilan(const QString& oge)
{
    static const QRegularExpression re(
        QStringLiteral(R"(\bDEFAULT\s+('(?:[^']|'')*'|[^\s]+))"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(oge);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The type of a column's item: what follows its name up to its clauses.
QString tipi(const QString& oge)
{
    static const QRegularExpression re(
        QStringLiteral(R"(\s(DEFAULT|NOT|NULL|COLLATE|REFERENCES|PRIMARY|UNIQUE|CHECK|CONSTRAINT)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString rest = oge.section(u' ', 1);
    const QRegularExpressionMatch m = re.match(u' ' + rest);
    return (m.hasMatch() ? rest.left(m.capturedStart() - 1) : rest).trimmed();
}

QList<Ifade> betikIfadeleri(Template which)
{
    QList<Ifade> out;
    for (const QString& name : scriptNames(which))
        for (const QString& stmt : splitSqlScript(scriptText(name)))
            out << oku(stmt);
    return out;
}

bool var(const Yapi& y, const QString& anahtar)
{
    return y.nesneler.contains(anahtar);
}

bool ayni(const Yapi& a, const Yapi& b, const QString& anahtar)
{
    return a.nesneler.value(anahtar) == b.nesneler.value(anahtar);
}

// Triggers, views, procedures and functions: dropped and made again from the
// scripts, whatever they were, so a changed signature never meets a body
// that still uses the old one. Dependants go first.
void koduSil(Database& db, Transaction& tr)
{
    const auto adlar = [&](const QString& sql) {
        QStringList out;
        data::Statement st(&db, &tr);
        st.setSql(sql, false);
        st.execute();
        for (; !st.eof(); st.next())
            out << st.field(0).value().toString().trimmed();
        return out;
    };
    for (const QString& t :
         adlar(QStringLiteral("select RDB$TRIGGER_NAME from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0")))
        calistir(db, tr, QStringLiteral("DROP TRIGGER %1").arg(t));
    for (const QString& v : adlar(QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS "
                                                 "where RDB$VIEW_BLR is not null and coalesce(RDB$SYSTEM_FLAG, 0) = 0")))
        calistir(db, tr, QStringLiteral("DROP VIEW %1").arg(v));
    // Procedures (5) and functions (15) that others of them call wait until
    // their callers are gone.
    QStringList kalan = adlar(QStringLiteral(
        "select 'P' || RDB$PROCEDURE_NAME from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
        "union all select 'F' || RDB$FUNCTION_NAME from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
        "and RDB$PACKAGE_NAME is null"));
    // Who calls whom, read once: a drop's own rows there go only at commit.
    QMultiHash<QString, QString> cagiranlar; // callee → caller, as 'P'/'F' + name
    {
        data::Statement st(&db, &tr);
        st.setSql(QStringLiteral("select distinct iif(RDB$DEPENDED_ON_TYPE = 5, 'P', 'F') || trim(RDB$DEPENDED_ON_NAME), "
                                 "iif(RDB$DEPENDENT_TYPE = 5, 'P', 'F') || trim(RDB$DEPENDENT_NAME) "
                                 "from RDB$DEPENDENCIES where RDB$DEPENDED_ON_TYPE in (5, 15) "
                                 "and RDB$DEPENDENT_TYPE in (5, 15) and RDB$DEPENDENT_NAME <> RDB$DEPENDED_ON_NAME"),
                  false);
        st.execute();
        for (; !st.eof(); st.next())
            cagiranlar.insert(st.field(0).value().toString(), st.field(1).value().toString());
    }
    QSet<QString> duran(kalan.cbegin(), kalan.cend());
    while (!kalan.isEmpty()) {
        QStringList sonra;
        for (const QString& k : kalan) {
            const QList<QString> onlar = cagiranlar.values(k);
            if (std::any_of(onlar.cbegin(), onlar.cend(), [&](const QString& c) { return duran.contains(c); })) {
                sonra << k;
                continue;
            }
            calistir(db, tr, QStringLiteral("DROP %1 %2").arg(k[0] == u'P' ? QStringLiteral("PROCEDURE")
                                                                           : QStringLiteral("FUNCTION"),
                                                               k.mid(1)));
            duran.remove(k);
        }
        if (sonra.size() == kalan.size())
            hata(QStringLiteral("Birbirini çağıran yordamlar kaldırılamadı: %1").arg(sonra.join(u", ")));
        kalan = sonra;
    }
}

// Makes a code statement replace what is there under its name.
QString yerineKoy(const QString& stmt)
{
    static const QRegularExpression re(QStringLiteral(R"(^CREATE\s+(?!OR\s+ALTER\b))"),
                                       QRegularExpression::CaseInsensitiveOption);
    return QString(stmt).replace(re, QStringLiteral("CREATE OR ALTER "));
}

// A run cut off while making tables leaves their pages behind with nothing
// naming them, and the engine hands their numbers out again: a table made on
// such a number cannot have its key. Tables made and dropped here take those
// numbers over and free them with their pages. Run before every step, so
// what is left over is looked for in one read of the engine's own small
// tables and nothing more is done when there is none.
void artikSayfalariTemizle(Database& db)
{
    int enBuyuk = -1;
    QStringList bos; // tables of a cleaning cut off in turn
    {
        Transaction tr(&db);
        data::Statement st(&db, &tr);
        st.setSql(QStringLiteral(
                      "select (select coalesce(max(P.RDB$RELATION_ID), -1) from RDB$PAGES P where not exists "
                      "(select 1 from RDB$RELATIONS R where R.RDB$RELATION_ID = P.RDB$RELATION_ID)), "
                      "(select list(trim(RDB$RELATION_NAME)) from RDB$RELATIONS "
                      "where RDB$RELATION_NAME starting with 'SEMA_BOS_') from RDB$DATABASE"),
                  false);
        st.execute();
        enBuyuk = st.field(0).value().toInt();
        const QString adlar = st.field(1).value().toString();
        if (!adlar.isEmpty())
            bos = adlar.split(u',');
    }
    if (enBuyuk < 0 && bos.isEmpty())
        return;
    const auto numarasi = [&db](const QString& ad) {
        Transaction tr(&db);
        return deger(db, tr, QStringLiteral("select RDB$RELATION_ID from RDB$RELATIONS where RDB$RELATION_NAME = ?"),
                     {ad})
            .toInt();
    };
    // Named past those a cut-off cleaning left, which may be any of its last.
    for (int n = 0, son = -1, yeni = 0; son < enBuyuk && yeni < 4096; ++n) {
        const QString ad = QStringLiteral("SEMA_BOS_%1").arg(n);
        if (bos.contains(ad))
            continue;
        db.executeImmediate(QStringLiteral("CREATE TABLE %1 (X INTEGER)").arg(ad));
        bos << ad;
        ++yeni;
        son = numarasi(ad);
    }
    for (const QString& ad : bos)
        db.executeImmediate(QStringLiteral("DROP TABLE %1").arg(ad));
}

// While an upgrade runs, the name of the copy taken before it began, as what
// it adds to the database's own name: a row below every step, so no version
// reads it. A run cut off and started again names that copy, not the one it
// takes of the half-upgraded file; it goes with the commit that makes the
// database today's.
constexpr int kYedekAdimi = -1;

void yedegiKaydet(Database& db, Transaction& tr, const QString& ek)
{
    data::Statement st(&db, &tr);
    st.setSql(QStringLiteral("update or insert into SEMA_SURUM (ADIM, ACIKLAMA) values (?, ?) matching (ADIM)"));
    st.setParams({kYedekAdimi, ek});
    st.execute();
}

void yedegiSil(Database& db, Transaction& tr)
{
    data::Statement st(&db, &tr);
    st.setSql(QStringLiteral("delete from SEMA_SURUM where ADIM = ?"));
    st.setParams({kYedekAdimi});
    st.execute();
}

} // namespace

void yapiyiEsitle(Database& db, Template which, const Credentials& credentials, const QString& yedekEki)
{
    // Today's structure, from a template built aside.
    QTemporaryDir gecici;
    if (!gecici.isValid())
        hata(QStringLiteral("Geçici klasör oluşturulamadı."));
    const QString ornekYol = gecici.filePath(QStringLiteral("ORNEK.FDB"));
    buildTemplate(which, ornekYol, credentials);
    Yapi ornek;
    {
        Database o;
        o.setDatabaseName(ornekYol);
        o.setUserName(credentials.user);
        o.setPassword(credentials.password);
        o.open();
        ornek = yapiOku(o);
    }
    const QList<Ifade> ifadeler = betikIfadeleri(which);

    // Before anything is made: the cut-off run may have been making the
    // version tables themselves.
    artikSayfalariTemizle(db);
    // The version tables first, on their own: what the upgrade still has to
    // fill is written into them before anything is made.
    Yapi hedef = yapiOku(db);
    {
        Transaction tr(&db);
        for (const Ifade& i : ifadeler)
            if (i.tur == Ifade::Tablo && (i.ad == u"SEMA_SURUM" || i.ad == u"SEMA_BEKLEYEN")
                && !var(hedef, QStringLiteral("tablo:") + i.ad))
                calistir(db, tr, i.metin);
        tr.commit();
    }
    {
        Transaction tr(&db);
        if (deger(db, tr, QStringLiteral("select count(*) from SEMA_SURUM where ADIM = 0")).toInt() == 0) {
            data::Statement st(&db, &tr);
            st.setSql(QStringLiteral("insert into SEMA_BEKLEYEN (TABLO, KOLON) values (?, ?)"));
            for (const Ifade& i : ifadeler) {
                if (i.tur != Ifade::Tablo)
                    continue;
                if (!var(hedef, QStringLiteral("tablo:") + i.ad)) {
                    st.setParams({i.ad, QString()});
                    st.execute();
                    continue;
                }
                for (const QString& oge : tabloOgeleri(i.metin)) {
                    const QString kolon = ilkKelime(oge);
                    if (!kisitOgesi(oge) && !var(hedef, QStringLiteral("kolon:%1.%2").arg(i.ad, kolon))) {
                        st.setParams({i.ad, kolon});
                        st.execute();
                    }
                }
            }
            calistir(db, tr, QStringLiteral("insert into SEMA_SURUM (ADIM, ACIKLAMA) values (0, 'Yapı eşitlemesi')"));
        }
        if (!yedekEki.isEmpty())
            yedegiKaydet(db, tr, yedekEki);
        tr.commit();
    }

    // Tables, columns, keys, indexes and generators, in the scripts' order.
    hedef = yapiOku(db);
    {
        Transaction tr(&db);
        const auto kisit = [&](const QString& tablo, const QString& ad, const QString& ekle) {
            const QString anahtar = QStringLiteral("kisit:") + ad;
            if (var(hedef, anahtar) && ayni(hedef, ornek, anahtar))
                return;
            if (var(hedef, anahtar))
                calistir(db, tr, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(tablo, ad));
            calistir(db, tr, ekle);
        };
        for (const Ifade& i : ifadeler) {
            switch (i.tur) {
            case Ifade::Tablo:
                if (!var(hedef, QStringLiteral("tablo:") + i.ad)) {
                    calistir(db, tr, i.metin);
                    break;
                }
                for (const QString& oge : tabloOgeleri(i.metin)) {
                    if (kisitOgesi(oge)) {
                        if (ilkKelime(oge) == u"CONSTRAINT")
                            kisit(i.ad, oge.section(u' ', 1, 1).toUpper(),
                                  QStringLiteral("ALTER TABLE %1 ADD %2").arg(i.ad, oge));
                        continue;
                    }
                    const QString kolon = ilkKelime(oge);
                    const QString anahtar = QStringLiteral("kolon:%1.%2").arg(i.ad, kolon);
                    if (!var(hedef, anahtar)) {
                        calistir(db, tr, QStringLiteral("ALTER TABLE %1 ADD %2").arg(i.ad, oge));
                    } else if (!ayni(hedef, ornek, anahtar)) {
                        calistir(db, tr, QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3").arg(i.ad, kolon, tipi(oge)));
                        const QString v = varsayilan(oge);
                        if (!v.isEmpty())
                            calistir(db, tr, QStringLiteral("ALTER TABLE %1 ALTER %2 SET DEFAULT %3").arg(i.ad, kolon, v));
                    }
                }
                break;
            case Ifade::KolonEkle:
                if (!var(hedef, QStringLiteral("kolon:%1.%2").arg(i.tablo, i.ad)))
                    calistir(db, tr, i.metin);
                break;
            case Ifade::KisitEkle:
                kisit(i.tablo, i.ad, i.metin);
                break;
            case Ifade::Indeks: {
                const QString anahtar = QStringLiteral("indeks:") + i.ad;
                if (var(hedef, anahtar) && ayni(hedef, ornek, anahtar))
                    break;
                if (var(hedef, anahtar))
                    calistir(db, tr, QStringLiteral("DROP INDEX %1").arg(i.ad));
                calistir(db, tr, i.metin);
                break;
            }
            case Ifade::Sayac:
                if (!var(hedef, QStringLiteral("sayac:") + i.ad))
                    calistir(db, tr, i.metin);
                break;
            case Ifade::Guncelle:
                // Mends values before a key comes; one that cannot run yet
                // concerns a column this upgrade adds, which holds nothing.
                try {
                    calistir(db, tr, i.metin);
                } catch (const DbError&) {
                }
                break;
            case Ifade::KisitSil:
            case Ifade::Istisna:
            case Ifade::Kod:
            case Ifade::Ekle:
                break;
            }
        }
        // Indexes an earlier build made that today's does not have.
        for (auto it = hedef.nesneler.cbegin(); it != hedef.nesneler.cend(); ++it)
            if (it.key().startsWith(QStringLiteral("indeks:")) && !var(ornek, it.key()))
                calistir(db, tr, QStringLiteral("DROP INDEX %1").arg(it.key().mid(7)));
        tr.commit();
    }

    // The code, made again from the scripts once the tables it reads are there.
    {
        Transaction tr(&db);
        koduSil(db, tr);
        for (const Ifade& i : ifadeler)
            if (i.tur == Ifade::Kod || i.tur == Ifade::Istisna)
                calistir(db, tr, yerineKoy(i.metin));
        tr.commit();
    }

    // Then what the new tables and columns start with, and the version, at once.
    {
        Transaction tr(&db);
        QSet<QString> yeniTablolar;
        QHash<QString, QString> varsayilanlar; // "T.C" → default
        for (const Ifade& i : ifadeler)
            if (i.tur == Ifade::Tablo)
                for (const QString& oge : tabloOgeleri(i.metin))
                    if (!kisitOgesi(oge))
                        varsayilanlar.insert(i.ad + u'.' + ilkKelime(oge), varsayilan(oge));
        for (const Ifade& i : ifadeler)
            if (i.tur == Ifade::KolonEkle)
                varsayilanlar.insert(i.tablo + u'.' + i.ad, varsayilan(i.metin));
        {
            data::Statement st(&db, &tr);
            st.setSql(QStringLiteral("select trim(TABLO), trim(KOLON) from SEMA_BEKLEYEN"));
            st.execute();
            QList<std::pair<QString, QString>> bekleyen;
            for (; !st.eof(); st.next())
                bekleyen.append({st.field(0).value().toString(), st.field(1).value().toString()});
            st.close();
            for (const auto& [tablo, kolon] : bekleyen) {
                if (kolon.isEmpty()) {
                    yeniTablolar.insert(tablo);
                    continue;
                }
                const QString v = varsayilanlar.value(tablo + u'.' + kolon);
                if (!v.isEmpty())
                    calistir(db, tr,
                             QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(tablo, kolon, v));
            }
        }
        for (const Ifade& i : ifadeler)
            if (i.tur == Ifade::Ekle && yeniTablolar.contains(i.tablo))
                calistir(db, tr, i.metin);
        calistir(db, tr, QStringLiteral("delete from SEMA_BEKLEYEN"));
        tr.commit();
    }
}

namespace {

// Other attachments to the database than this one, and the machines they
// come from; the engine's own workers are none of them.
struct Digerleri {
    int baglanti = 0;
    int makine = 0;
};

Digerleri digerleri(Database& db)
{
    Transaction tr(&db);
    data::Statement st(&db, &tr);
    st.setSql(QStringLiteral("select count(*), count(distinct coalesce(MON$REMOTE_ADDRESS, '')) from MON$ATTACHMENTS "
                             "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and coalesce(MON$SYSTEM_FLAG, 0) = 0"),
              false);
    st.execute();
    return {st.field(0).value().toInt(), st.field(1).value().toInt()};
}

// What a copy beside the database adds to its name: what it is and when it
// was taken, ending in ".yedek". One taken again within the second keeps the
// first.
QString kopyaEki(const QString& path, const QString& ne)
{
    const QString an = QStringLiteral(".%1.%2").arg(ne, QDateTime::currentDateTime().toString(
                                                            QStringLiteral("yyyyMMdd-HHmmss")));
    QString ek = an + QStringLiteral(".yedek");
    for (int n = 2; !platform::isRemoteDatabaseFolder(path) && QFileInfo::exists(path + ek); ++n)
        ek = QStringLiteral("%1-%2.yedek").arg(an).arg(n);
    return ek;
}

// A copy of the database as it is before the first step, beside it.
QString yedekAl(Database& db, const QString& path, const Credentials& credentials, int surum)
{
    const QString ek = kopyaEki(path, QStringLiteral("surum%1").arg(surum));
    if (platform::isRemoteDatabaseFolder(path)) {
        const QString yedek = path + ek + QStringLiteral(".fbk");
        Database::backup(path, credentials.user, credentials.password, yedek.mid(yedek.indexOf(u':') + 1));
        return yedek;
    }
    const QString yedek = path + ek;
    // Copied with no attachment at all: every page is on disk and none moves.
    // One that came meanwhile makes the copy worthless.
    db.close();
    const bool kopyalandi = QFile::copy(path, yedek);
    db.open();
    if (!kopyalandi || digerleri(db).baglanti > 0) {
        QFile::remove(yedek);
        hata(QStringLiteral("Veri tabanı güncellenmeden önce yedeği alınamadı: %1\nVeri tabanında bir değişiklik "
                            "yapılmadı.")
                 .arg(yedek));
    }
    QFile::setPermissions(yedek, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return yedek;
}

// The copy an earlier, cut-off run of this upgrade took, when it is there.
QString ilkYedek(Database& db, const QString& path)
{
    Transaction tr(&db);
    if (!tabloVar(db, tr, QStringLiteral("SEMA_SURUM")))
        return {};
    const QString ek =
        deger(db, tr, QStringLiteral("select ACIKLAMA from SEMA_SURUM where ADIM = ?"), {kYedekAdimi}).toString();
    if (ek.isEmpty())
        return {};
    const QString yedek = path + ek;
    if (!platform::isRemoteDatabaseFolder(path) && !QFileInfo::exists(yedek))
        return {};
    return yedek;
}

void bakiyeleriYenile(Database& db)
{
    // The check mends every kept table from its ledger; the fold then leaves
    // one row a key. A second check must find nothing.
    // What the first check fills in is no fault found but the tables of this
    // build made whole: kept in the log, not told as a mend.
    const auto sonOnarim = [&db] {
        Transaction tr(&db);
        return deger(db, tr, QStringLiteral("select coalesce(max(ID), 0) from BAKIYE_ONARIM")).toLongLong();
    };
    const qint64 once = sonOnarim();
    const auto denetle = [&db] {
        Transaction tr(&db);
        const int fark = deger(db, tr, QStringLiteral("select count(*) from SP_BAKIYE_DENETLE")).toInt();
        tr.commit();
        return fark;
    };
    denetle();
    {
        Transaction tr(&db);
        data::Statement st(&db, &tr);
        st.setSql(QStringLiteral("update BAKIYE_ONARIM set GORULDU = 1 where ID > ?"));
        st.setParams({once});
        st.execute();
        tr.commit();
    }
    {
        Transaction tr(&db);
        deger(db, tr, QStringLiteral("select KATLANAN from SP_BAKIYE_TOPLA(1)"));
        tr.commit();
    }
    if (const int fark = denetle(); fark > 0)
        hata(QStringLiteral("Güncellemeden sonra %1 bakiye defterle tutmuyor.").arg(fark));
}

} // namespace

QString guncelle(const QString& path, const Credentials& credentials, Template which,
                 const std::function<void()>& bildir)
{
    return guncelle(path, credentials, which, adimlar(which), bildir);
}

QString guncelle(const QString& path, const Credentials& credentials, Template which, const QList<Adim>& adimlar,
                 const std::function<void()>& bildir)
{
    Database db;
    db.setDatabaseName(path);
    db.setUserName(credentials.user);
    db.setPassword(credentials.password);
    db.open();
    const int surum = veritabaniSurumu(db);
    const int program = adimlar.constLast().no;
    if (surum == program)
        return {};
    if (surum > program)
        hata(QStringLiteral("Bu veri tabanı programın daha yeni bir sürümüyle güncellenmiş (veri tabanının sürümü %1, "
                            "programınki %2). Veri tabanı açılmadı; lütfen programı güncelleyiniz.")
                 .arg(surum)
                 .arg(program));
    if (const Digerleri d = digerleri(db); d.baglanti > 0)
        hata(QStringLiteral("Veri tabanının programın bu sürümüne göre güncellenmesi gerekiyor, ancak veri tabanı "
                            "şu anda %1 bilgisayarda %2 bağlantıyla açık. Onlarda programı kapatıp tekrar deneyiniz.")
                 .arg(d.makine)
                 .arg(d.baglanti));
    if (bildir)
        bildir();
    const QString onceki = ilkYedek(db, path);
    const QString alinan = yedekAl(db, path, credentials, surum);
    const QString yedek = onceki.isEmpty() ? alinan : onceki;
    // Kept where the steps can name it; a version 0 database has no version
    // table until the structure pass makes it.
    const QString yedekEki = onceki.isEmpty() ? alinan.mid(path.size()) : QString();
    try {
        if (!yedekEki.isEmpty() && surum > 0) {
            Transaction tr(&db);
            yedegiKaydet(db, tr, yedekEki);
            tr.commit();
        }
        if (surum == 0)
            yapiyiEsitle(db, which, credentials, yedekEki);
        // Today's scripts already hold what the later steps change.
        const int tamam = surum == 0 ? program : surum;
        for (const Adim& a : adimlar) {
            if (a.no <= tamam)
                continue;
            // A run killed while the engine committed this step left the
            // pages of the tables it was making.
            artikSayfalariTemizle(db);
            Transaction tr(&db);
            for (const QString& stmt : splitSqlScript(scriptText(a.betik)))
                calistir(db, tr, stmt);
            data::Statement st(&db, &tr);
            st.setSql(QStringLiteral("insert into SEMA_SURUM (ADIM, ACIKLAMA) values (?, ?)"));
            st.setParams({a.no, a.aciklama});
            st.execute();
            if (a.no == program)
                yedegiSil(db, tr);
            tr.commit();
        }
        if (which == Template::Data) {
            bakiyeleriYenile(db);
            // The optimizer's figures are worth nothing after a change of
            // structure: the company's open recomputes them when unrecorded.
            db.executeImmediate(QStringLiteral("update INDEKS_ISTATISTIK set ZAMAN = null"));
        }
        // Only now is an earlier build's database today's: cut off before
        // here, the next open runs the structure pass again (which finds it
        // done) and the kept balances' rebuild it would otherwise skip.
        if (surum == 0) {
            Transaction tr(&db);
            surumleriYaz(db, tr, adimlar);
            yedegiSil(db, tr);
            tr.commit();
        }
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Veri tabanı güncellenemedi: %1\n\nVeri tabanı tamamlanan son adımında kaldı; "
                                     "güncellemeden önceki hâlinin yedeği: %2")
                          .arg(e.message(), yedek),
                      e.gdsCode(), e.sqlState());
    }
    return yedek;
}

QString sablonuYenidenKur(const QString& path, const Credentials& credentials)
{
    const QString kenar = path + kopyaEki(path, QStringLiteral("eski"));
    if (QFileInfo::exists(path) && !QFile::rename(path, kenar))
        hata(QStringLiteral("Boş veri tabanı yeniden oluşturulmak üzere kenara alınamadı: %1").arg(path));
    try {
        buildTemplate(Template::Data, path, credentials);
    } catch (...) {
        // Not built: the old one stays where the program looks for it.
        if (!QFileInfo::exists(path))
            QFile::rename(kenar, path);
        throw;
    }
    return kenar;
}

} // namespace qv::db

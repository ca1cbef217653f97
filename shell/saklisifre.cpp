#include "shell/saklisifre.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/win1254.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QByteArrayMatcher>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <algorithm>

#include <sodium.h>

namespace qv::shell {

namespace {

const QString kOnek = QStringLiteral("sb1:");

// Zeroed when it goes: the key never lingers in freed memory.
struct Anahtar {
    QByteArray bayt;
    ~Anahtar()
    {
        if (!bayt.isEmpty())
            sodium_memzero(bayt.data(), size_t(bayt.size()));
    }
};

void sodyumHazir()
{
    static const bool hazir = sodium_init() >= 0;
    if (!hazir)
        throw SifreAnahtariHatasi(QStringLiteral("Şifreleme kitaplığı başlatılamadı."));
}

QString anahtarYolu()
{
    return platform::resolvePath(kSifreAnahtari);
}

// The key in the file, or nothing when there is no file.
bool anahtarOku(const QString& yol, Anahtar& a)
{
    QFile f(yol);
    if (!f.exists())
        return false;
    // A copy that reached the folder readable by others is closed to them.
    constexpr QFileDevice::Permissions kDigerleri = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (f.permissions() & kDigerleri)
        f.setPermissions(f.permissions() & ~kDigerleri);
    if (!f.open(QIODevice::ReadOnly))
        throw SifreAnahtariHatasi(QStringLiteral("Şifre anahtarı okunamadı: %1").arg(yol));
    QByteArray metin = f.readAll().trimmed();
    const auto cozum = QByteArray::fromBase64Encoding(metin, QByteArray::AbortOnBase64DecodingErrors);
    sodium_memzero(metin.data(), size_t(metin.size()));
    if (!cozum || cozum.decoded.size() != crypto_secretbox_KEYBYTES)
        throw SifreAnahtariHatasi(QStringLiteral("Şifre anahtarı bozuk: %1").arg(yol));
    a.bayt = cozum.decoded;
    return true;
}

void anahtarYap(const QString& yol, Anahtar& a)
{
    if (anahtarOku(yol, a))
        return;
    QDir().mkpath(QFileInfo(yol).absolutePath());
    a.bayt.resize(crypto_secretbox_KEYBYTES);
    randombytes_buf(a.bayt.data(), size_t(a.bayt.size()));
    // Written whole under another name with the owner's rights only, then
    // put in place without replacing a key another copy made meanwhile.
    const QString gecici = yol + QStringLiteral(".%1").arg(randombytes_random(), 8, 16, QLatin1Char('0'));
    QFile f(gecici);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || f.write(a.bayt.toBase64() + '\n') < 0 || !f.flush()) {
        f.remove();
        throw SifreAnahtariHatasi(QStringLiteral("Şifre anahtarı oluşturulamadı: %1").arg(yol));
    }
    f.close();
    if (!QFile::rename(gecici, yol)) {
        QFile::remove(gecici);
        if (!anahtarOku(yol, a))
            throw SifreAnahtariHatasi(QStringLiteral("Şifre anahtarı oluşturulamadı: %1").arg(yol));
    }
}

// The nonce and the sealed bytes of an encrypted value, or empty.
QByteArray muhur(const QString& saklanan)
{
    if (!saklanan.startsWith(kOnek))
        return {};
    const auto cozum = QByteArray::fromBase64Encoding(saklanan.mid(kOnek.size()).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!cozum || cozum.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return {};
    return cozum.decoded;
}

} // namespace

bool sifreliMi(const QString& saklanan)
{
    return !muhur(saklanan).isEmpty();
}

QString sifrele(const QString& acik)
{
    if (acik.isEmpty())
        return {};
    sodyumHazir();
    Anahtar a;
    anahtarYap(anahtarYolu(), a);
    QByteArray m = acik.toUtf8();
    QByteArray c(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + m.size(), '\0');
    auto* n = reinterpret_cast<unsigned char*>(c.data());
    randombytes_buf(n, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(n + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(m.constData()),
                          static_cast<unsigned long long>(m.size()), n,
                          reinterpret_cast<const unsigned char*>(a.bayt.constData()));
    sodium_memzero(m.data(), size_t(m.size()));
    return kOnek + QString::fromLatin1(c.toBase64());
}

std::optional<QString> sifreyiAc(const QString& saklanan)
{
    const QByteArray c = muhur(saklanan);
    if (c.isEmpty())
        return saklanan;
    Anahtar a;
    try {
        sodyumHazir();
        if (!anahtarOku(anahtarYolu(), a))
            return std::nullopt;
    } catch (const SifreAnahtariHatasi&) {
        return std::nullopt;
    }
    const auto* n = reinterpret_cast<const unsigned char*>(c.constData());
    QByteArray m(c.size() - qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(m.data()), n + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(c.size()) - crypto_secretbox_NONCEBYTES, n,
                                   reinterpret_cast<const unsigned char*>(a.bayt.constData()))
        != 0)
        return std::nullopt;
    const QString acik = QString::fromUtf8(m);
    sodium_memzero(m.data(), size_t(m.size()));
    return acik;
}

namespace {

// What EPOSTA.ACIK_KOPYA holds after a clear password was sealed.
constexpr int kKopyaDenetlenecek = 1; // a clear copy may be left; not told yet
constexpr int kKopyaBildirildi = 2;

// Filler written over the space the row's earlier versions left in their
// page. The engine stores an update's new version below the others and packs
// a page only when a version no longer fits beneath them, so the row is
// rewritten, from long to short, until the versions have walked down the
// page more than once: every stretch the page had free is written over. The
// transaction is rolled back; the row stays as it was.
void eskiSurumleriOrt(qv::data::Database* db)
{
    using qv::data::Statement;
    using qv::data::Transaction;
    // First the versions no transaction needs any more go, read in one begun
    // after the commit that made them old.
    const auto surumleriTemizle = [db] {
        Transaction tr(db);
        qv::data::selectValue(db, &tr, QStringLiteral("select count(*) from EPOSTA"));
        tr.commit();
    };
    surumleriTemizle();
    Transaction tr(db);
    try {
        const int sayfa =
            qv::data::selectValue(db, &tr, QStringLiteral("select MON$PAGE_SIZE from MON$DATABASE")).toInt();
        Statement u(db, &tr);
        u.setSql(QStringLiteral("update EPOSTA set SIFRE = ?, KONU = ?, HOST = ?, KULLANICI = ?, GONDEREN = ?, "
                                "PORT = null, PDF = null, XML = null, HTML = null"));
        // Random text: the engine's run-length packing would shrink a repeated one.
        QByteArray rastgele(525, '\0');
        const auto parca = [](const QByteArray& dolgu, int bas, int uzunluk) {
            return bas < dolgu.size() ? QVariant(QString::fromLatin1(dolgu.mid(bas, uzunluk))) : QVariant();
        };
        for (const int uzunluk : {1000, 500, 250, 120, 60, 30, 15, 8, 4, 2, 1}) {
            if (uzunluk > sayfa / 4)
                continue;
            // A version of this length plus the row's fixed part, twice down the page.
            for (int i = 0, kez = 2 * sayfa / (uzunluk + 40) + 4; i < kez; ++i) {
                randombytes_buf(rastgele.data(), size_t(rastgele.size()));
                const QByteArray dolgu = rastgele.toHex().left(uzunluk);
                u.setParams({parca(dolgu, 0, 500), parca(dolgu, 500, 250), parca(dolgu, 750, 150),
                             parca(dolgu, 900, 150), QVariant()});
                u.execute();
            }
        }
    } catch (const std::exception&) {
    }
    if (tr.isActive())
        tr.rollback();
    surumleriTemizle();
}

// The byte forms a clear password takes in the company file: as the engine
// stores it (WIN1254), as UTF-8, and eight-byte pieces of the stored form,
// since an older version kept as its difference from the next holds only
// the bytes where the two differ.
QList<QByteArray> izler(const QString& acik)
{
    QList<QByteArray> out;
    const auto ekle = [&out](const QByteArray& b) {
        if (!b.isEmpty() && !out.contains(b))
            out.append(b);
    };
    QByteArray saklanan;
    if (qv::data::fitsWin1254(acik))
        saklanan = qv::data::toWin1254(acik);
    ekle(saklanan);
    ekle(acik.toUtf8());
    // Every stretch of eleven bytes or more holds one of them.
    constexpr int kParca = 8;
    for (qsizetype i = 0; saklanan.size() > kParca && i + kParca <= saklanan.size() && out.size() < 16; i += 4)
        ekle(saklanan.mid(i, kParca));
    return out;
}

} // namespace

std::optional<bool> dosyadaAcikKopyaVar(const QString& dosya, const QStringList& acikSifreler)
{
    QList<QByteArrayMatcher> aranan;
    qsizetype enUzun = 0;
    for (const QString& acik : acikSifreler)
        for (const QByteArray& iz : izler(acik)) {
            aranan.append(QByteArrayMatcher(iz));
            enUzun = std::max(enUzun, iz.size());
        }
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (aranan.isEmpty())
        return false;
    // Read in blocks; a form cut by a block's end is met whole in the next.
    constexpr qint64 kBlok = 4 << 20;
    QByteArray onceki;
    while (true) {
        const QByteArray blok = f.read(kBlok);
        if (blok.isEmpty())
            return f.error() == QFileDevice::NoError ? std::optional<bool>(false) : std::nullopt;
        const QByteArray bakilan = onceki + blok;
        for (const QByteArrayMatcher& m : aranan)
            if (m.indexIn(bakilan) >= 0)
                return true;
        onceki = bakilan.right(enUzun - 1);
    }
}

bool epostaSifresiniTasi(qv::data::Database* db)
{
    qv::data::Transaction tr(db);
    QStringList muhurlenen;
    try {
        QList<QPair<QVariant, QString>> acik;
        {
            qv::data::Statement s(db, &tr);
            s.setSql(QStringLiteral("select ID, SIFRE from EPOSTA where SIFRE is not null and SIFRE <> ''"));
            for (s.execute(); !s.eof(); s.next()) {
                const QString sifre = s.fieldByName(QStringLiteral("SIFRE")).asString();
                if (!sifreliMi(sifre))
                    acik.append({s.value(QStringLiteral("ID")), sifre});
            }
        }
        if (acik.isEmpty()) {
            tr.commit();
            return false;
        }
        qv::data::Statement u(db, &tr);
        // Only a row still holding what was read: a save made meanwhile wins.
        // Marked for the check below in the same commit: an end before the
        // check leaves the user told at the next open.
        u.setSql(QStringLiteral("update EPOSTA set SIFRE = ?, ACIK_KOPYA = ? where ID = ? and SIFRE = ?"));
        for (const auto& [id, sifre] : acik) {
            u.setParams({sifrele(sifre), kKopyaDenetlenecek, id, sifre});
            u.execute();
            muhurlenen.append(sifre);
        }
        tr.commit();
    } catch (const std::exception&) {
        if (tr.isActive())
            tr.rollback();
        return false;
    }
    // The clear value stays in the file in the row's older versions and in
    // the space they leave. Written over where the engine lets us, then the
    // file itself is searched: only a file found clean drops the mark. A
    // file on a server cannot be searched from here.
    try {
        eskiSurumleriOrt(db);
        // The search runs once, at the open that seals, while the user waits:
        // a file too large to read through quickly is left marked instead.
        constexpr qint64 kAranacakEnBuyuk = qint64(512) << 20;
        if (!db->throughServer() && QFileInfo(db->databaseName()).size() <= kAranacakEnBuyuk
            && dosyadaAcikKopyaVar(db->databaseName(), muhurlenen) == false) {
            qv::data::Transaction t(db);
            qv::data::Statement s(db, &t);
            s.setSql(QStringLiteral("update EPOSTA set ACIK_KOPYA = null where ACIK_KOPYA = ?"));
            s.setParams({kKopyaDenetlenecek});
            s.execute();
            t.commit();
        }
    } catch (const std::exception&) {
    }
    return true;
}

void acikKopyaBildir(qv::data::Database* db)
{
    try {
        {
            qv::data::Transaction tr(db);
            const bool bildirilecek =
                qv::data::selectValue(db, &tr, QStringLiteral("select count(*) from EPOSTA where ACIK_KOPYA = ?"),
                                      {kKopyaDenetlenecek})
                    .toInt()
                > 0;
            tr.commit();
            if (!bildirilecek)
                return;
        }
        platform::dialogs().warning(kAcikKopyaUyarisi, QStringLiteral("E-Posta Şifresi"));
        // Remembered in the company: another open, here or on another
        // machine, does not tell it again.
        qv::data::Transaction tr(db);
        qv::data::Statement s(db, &tr);
        s.setSql(QStringLiteral("update EPOSTA set ACIK_KOPYA = ? where ACIK_KOPYA = ?"));
        s.setParams({kKopyaBildirildi, kKopyaDenetlenecek});
        s.execute();
        tr.commit();
    } catch (const std::exception&) {
    }
}

} // namespace qv::shell

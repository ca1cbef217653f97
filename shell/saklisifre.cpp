#include "shell/saklisifre.h"

#include "data/statement.h"
#include "data/transaction.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QVariant>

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

bool epostaSifresiniTasi(qv::data::Database* db)
{
    qv::data::Transaction tr(db);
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
        u.setSql(QStringLiteral("update EPOSTA set SIFRE = ? where ID = ? and SIFRE = ?"));
        for (const auto& [id, sifre] : acik) {
            u.setParams({sifrele(sifre), id, sifre});
            u.execute();
        }
        tr.commit();
        return true;
    } catch (const std::exception&) {
        if (tr.isActive())
            tr.rollback();
        return false;
    }
}

} // namespace qv::shell

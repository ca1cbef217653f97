/*
 * Holds two separate things: a reversible 6-bit coding of short texts, and one-way hashing for
 * passwords and remembered-login tokens through libsodium. Each function that calls libsodium runs
 * ensureSodium first, and failures there or in hashing are thrown as runtime_error. The verify
 * functions answer false on an empty stored value.
 */
#include "shell/passwords.h"

#include <QByteArray>

#include <sodium.h>

#include <stdexcept>

namespace {

// Any fixed order of 64 characters that are plain in an INI value.
const QString kAlphabet = QStringLiteral("Kq7Zb2XmR9vLc4TnH0wJf8Ys1GdP6kUe3AxNh5VrBt-MzQ_SiWgFjOuDlCpEoIya");

QByteArray scrambleBytes(const QString& text)
{
    // A character below 256 makes one byte and comes back from Sifre_Coz unchanged. One above it,
    // such as U+015F, makes two bytes (C5 9F) and comes back as two characters.
    QByteArray bytes;
    for (QChar c : text) {
        if (c.unicode() < 256)
            bytes.append(char(c.unicode()));
        else
            bytes.append(QString(c).toUtf8()); // beyond 8 bits: its UTF-8 bytes
    }
    return bytes;
}

void ensureSodium()
{
    // The static runs sodium_init once; a result of 1 means it was already initialised, which also
    // counts as ready.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString Sifre_Kodla(const QString& text)
{
    QString out;
    quint32 acc = 0;
    int bits = 0;
    for (char ch : scrambleBytes(text)) {
        acc = (acc << 8) | static_cast<unsigned char>(ch);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[int((acc >> bits) & 0x3F)];
            acc &= (1u << bits) - 1u;
        }
    }
    // Left-over bits are filled with zeros on the right. One byte 0x41 gives 010000 and then 01
    // padded to 010000, so the symbol at index 16 twice.
    if (bits > 0)
        out += kAlphabet[int((acc << (6 - bits)) & 0x3F)];
    return out;
}

QString Sifre_Coz(const QString& text)
{
    QString out;
    quint32 acc = 0;
    int bits = 0;
    for (QChar c : text) {
        const qsizetype pos = kAlphabet.indexOf(c);
        // A character outside the alphabet ends the decoding, and what was decoded so far is
        // returned. Fewer than 8 bits left at the end are padding and are dropped.
        if (pos < 0)
            break;
        acc = (acc << 6) | quint32(pos);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += QChar(char16_t((acc >> bits) & 0xFF));
            acc &= (1u << bits) - 1u;
        }
    }
    return out;
}

namespace qv::shell {

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The result carries its own random salt and cost settings, so hashing one password twice
    // gives different texts. Compare through verifyPassword, not by equality.
    if (crypto_pwhash_str(hash, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(hash);
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QStringLiteral("$argon2id$"));
}

bool verifyPassword(const QString& stored, const QString& typed)
{
    if (stored.isEmpty())
        return false;
    if (!isPasswordHash(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(stored.toLatin1().constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size()))
           == 0;
}

QString newRememberToken()
{
    ensureSodium();
    unsigned char raw[32];
    // 32 random bytes become 43 characters of URL-safe Base64 without padding.
    randombytes_buf(raw, sizeof raw);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), sizeof raw)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString rememberTokenHash(const QString& token)
{
    ensureSodium();
    const QByteArray t = token.toUtf8();
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(t.constData()),
                       static_cast<unsigned long long>(t.size()), nullptr, 0);
    // The hash has no key or salt, so a token gives the same text each time: "b2:" and 64 hex
    // digits. verifyRememberToken depends on that.
    return QStringLiteral("b2:") + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

bool verifyRememberToken(const QString& storedHash, const QString& typed)
{
    if (storedHash.isEmpty() || typed.isEmpty())
        return false;
    const QByteArray a = rememberTokenHash(typed).toLatin1();
    const QByteArray b = storedHash.toLatin1();
    // sodium_memcmp reads the same length from both sides, so the sizes must be compared first.
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace qv::shell

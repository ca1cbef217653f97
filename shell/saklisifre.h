#pragma once

// Secrets a company keeps for the program (the mail server's password) are
// stored encrypted, with a key that lives in the program's settings folder
// and never in the company file: a copy of the company file alone does not
// give them away. The key is made on first need, readable by its owner only.

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace qv::data {
class Database;
}

namespace qv::shell {

inline const QString kSifreAnahtari = QStringLiteral("Ayarlar\\Sifre.anahtar");

// The key file cannot be made or read; what() is a sentence for the user.
class SifreAnahtariHatasi : public std::runtime_error {
public:
    explicit SifreAnahtariHatasi(const QString& metin) : std::runtime_error(metin.toStdString()) {}
    QString metin() const { return QString::fromUtf8(what()); }
};

// A stored value in the encrypted form ("sb1:" and the sealed bytes); any
// other value is one an earlier build kept as typed.
bool sifreliMi(const QString& saklanan);
// The value to store for `acik` (empty stays empty). Makes the key when
// there is none yet. Throws SifreAnahtariHatasi.
QString sifrele(const QString& acik);
// What `saklanan` holds: a clear value as it is, an encrypted one opened
// with this machine's key; nothing when the key is missing or another one.
std::optional<QString> sifreyiAc(const QString& saklanan);

// Encrypts a mail password an earlier build left in clear in the company's
// EPOSTA row, in a short transaction of its own. False when there was
// nothing to carry over; a failure leaves the row as it was. Then writes
// over the space the clear value's versions left in the file and searches
// the file for it: where a clear copy may be left (or the file is on a
// server), the row is marked for acikKopyaBildir.
bool epostaSifresiniTasi(qv::data::Database* db);

// Tells the user, once per company, that a clear copy of the earlier mail
// password may be left in the company file.
void acikKopyaBildir(qv::data::Database* db);
inline const QString kAcikKopyaUyarisi = QStringLiteral(
    "E-posta ayarlarındaki şifre artık şifrelenmiş olarak saklanıyor. Ancak programın önceki sürümü bu şifreyi "
    "yazıldığı gibi firma dosyasına kaydetmişti ve açık bir kopyası firma dosyasında kalmış olabilir; firma "
    "dosyasının bir kopyası bu şifreyi ele verebilir.\n\nLütfen e-posta şifrenizi posta sunucunuzda değiştirip "
    "yeni şifreyi \"Email Gönderim\" penceresinin \"Ayarlar\" sayfasında kaydediniz.");

// Whether the file holds one of the passwords in a form the engine keeps
// text in (whole or in pieces); nothing when the file cannot be read.
std::optional<bool> dosyadaAcikKopyaVar(const QString& dosya, const QStringList& acikSifreler);

} // namespace qv::shell

/*
 * Picks the sentence shown for a database error and keeps the server's text, codes and SQLSTATE
 * beside it. Both constructors have shownText() choose the sentence and give it to
 * std::runtime_error, from where userMessage() reads it back. With a whole status, a message
 * raised by the database's own code comes first, then conflict or lost connection, then
 * userText(), and last the server's message. With a single code just conflict and lost connection
 * are replaced.
 */
#include "data/dberror.h"

#include <QRegularExpression>

#include <ibase.h>

namespace qv::data {

namespace {

bool conflictCode(long gds)
{
    return gds == isc_lock_conflict || gds == isc_update_conflict || gds == isc_deadlock;
}

bool connectionLostCode(long gds)
{
    return gds == isc_network_error || gds == isc_net_read_err || gds == isc_net_write_err || gds == isc_conn_lost
           || gds == isc_lost_db_connection || gds == isc_att_shutdown;
}

// The result may refer to the caller's message, so it must not outlive that argument.
const QString& shownText(const QString& message, long gds)
{
    if (conflictCode(gds))
        return DbError::conflictText();
    if (connectionLostCode(gds))
        return DbError::connectionLostText();
    return message;
}

using Codes = QVector<DbError::Code>;

const DbError::Code* findCode(const Codes& codes, std::initializer_list<long> wanted)
{
    for (const DbError::Code& c : codes)
        for (long w : wanted)
            if (c.code == w)
                return &c;
    return nullptr;
}

QString argOf(const DbError::Code* c, int i)
{
    // A missing entry or a short argument list gives an empty string, so userText() can still
    // build its sentence.
    return c && i < c->args.size() ? c->args[i] : QString();
}

// The columns and values the engine names for a key, as "KOD = 'A1'".
QString keyText(const QString& message)
{
    // The greedy match runs to the last parenthesis of the line, so a value such as 'A(1)' is
    // captured whole.
    static const QRegularExpression key(QStringLiteral("Problematic key value is \\((.*)\\)"));
    static const QRegularExpression quotedName(QStringLiteral("\"([^\"]+)\" ="));
    QString text = key.match(message).captured(1);
    text.replace(quotedName, QStringLiteral("\\1 ="));
    return text;
}

QString parenthesized(const QString& text)
{
    // The leading space belongs to the result, so an unknown key leaves no gap in the sentence.
    return text.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(text);
}

// The Turkish sentence for a class of engine error a user can cause, saying
// what to do; empty for any other.
QString userText(const QString& message, const QString& sqlState, const Codes& codes)
{
    // Argument 0 is the constraint, 1 the table holding the foreign key. Both directions report
    // isc_foreign_key; the references-present code beside it marks a row still in use.
    if (const DbError::Code* fk = findCode(codes, {isc_foreign_key})) {
        const QString table = argOf(fk, 1);
        // Both places are later filled by one arg() call, so a %2 inside a key value is not taken
        // for a placeholder.
        const QString key = parenthesized(keyText(message));
        if (findCode(codes, {isc_foreign_key_references_present}))
            return QStringLiteral("Bu kayıt%1 %2 kayıtlarında kullanılıyor; silinemez ya da anahtarı değiştirilemez. "
                                  "Önce onu kullanan %2 kayıtlarını silin ya da başka bir kayda bağlayın.")
                .arg(key, table);
        return QStringLiteral("%1 kaydının bağlandığı kayıt%2 bulunamadı; silinmiş ya da hiç kaydedilmemiş olabilir. "
                              "Alanı listeden var olan bir kayıtla doldurup yeniden deneyiniz.")
            .arg(table, key);
    }
    if (const DbError::Code* uk = findCode(codes, {isc_unique_key_violation})) {
        const QString key = keyText(message);
        if (key.isEmpty())
            return QStringLiteral("%1 tablosunda aynı değerlerle (%2) bir kayıt zaten var. Başka bir değer giriniz.")
                .arg(argOf(uk, 1), argOf(uk, 0));
        return QStringLiteral("%1 tablosunda %2 olan bir kayıt zaten var. Başka bir değer giriniz.").arg(argOf(uk, 1), key);
    }
    if (const DbError::Code* dup = findCode(codes, {isc_no_dup}))
        return QStringLiteral("Aynı değerlerle bir kayıt zaten var (%1 dizini). Başka bir değer giriniz.").arg(argOf(dup, 0));
    if (const DbError::Code* nv = findCode(codes, {isc_not_valid})) {
        // The column comes as "TABLE"."COLUMN".
        const QStringList parts = argOf(nv, 0).remove(u'"').split(u'.');
        // "STOK"."KOD" gives the parts STOK and KOD. A bare column leaves where empty, and split()
        // returns at least one part, so last() has something to read.
        const QString where = parts.size() == 2 ? QStringLiteral("%1 kaydında ").arg(parts[0]) : QString();
        const QString value = argOf(nv, 1);
        if (value == u"*** null ***")
            return QStringLiteral("%1%2 alanı boş bırakılamaz. Alanı doldurup yeniden deneyiniz.").arg(where, parts.last());
        return QStringLiteral("%1%2 alanına girilen \"%3\" değeri geçerli değil. Değeri düzeltip yeniden deneyiniz.")
            .arg(where, parts.last(), value);
    }
    if (const DbError::Code* ck = findCode(codes, {isc_check_constraint}))
        return QStringLiteral("Girilen değerler %1 kaydının kuralına (%2) uymuyor. Değerleri düzeltip yeniden deneyiniz.")
            .arg(argOf(ck, 1), argOf(ck, 0));
    if (findCode(codes, {isc_string_truncation, isc_concat_overflow}) || sqlState == u"22001") {
        const DbError::Code* limits = findCode(codes, {isc_trunc_limits});
        // Both values are read by index, hence the exact count. Arguments 20 and 35 say that at
        // most 20 characters fit and 35 were entered.
        if (limits && limits->args.size() == 2)
            return QStringLiteral("Metin alanın alabileceğinden uzun: en çok %1 karakter alınabilir, %2 karakter girildi. "
                                  "Metni kısaltıp yeniden deneyiniz.")
                .arg(limits->args[0], limits->args[1]);
        return QStringLiteral("Metin alanın alabileceğinden uzun. Metni kısaltıp yeniden deneyiniz.");
    }
    if (findCode(codes, {isc_exception_integer_divide_by_zero, isc_exception_float_divide_by_zero})
        || sqlState == u"22012")
        return QStringLiteral("Hesaplamada sıfıra bölme oluştu: bir miktar, kur ya da oran sıfır. "
                              "Sıfır olmaması gereken değeri girip yeniden deneyiniz.");
    // isc_arith_except also heads the status of truncations and divisions by zero, so this test
    // has to stay after those two.
    if (findCode(codes, {isc_exception_integer_overflow, isc_numeric_out_of_range, isc_exception_float_overflow,
                         isc_arith_except})
        || sqlState == u"22003")
        return QStringLiteral("Girilen ya da hesaplanan bir değer (miktar, fiyat, tutar ya da toplam) alanın alabileceği "
                              "en büyük değeri aşıyor. Miktar, fiyat ve oranları kontrol edip düzeltiniz.");
    return {};
}

// The message of an exception the database's own code raised: the text after
// its name (the engine gives the exception's number, its name, then the text,
// then where it was raised).
QString ruleText(const Codes& codes)
{
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (codes[i].code != isc_except && codes[i].code != isc_except2)
            continue;
        QStringList texts;
        for (qsizetype j = i + 1; j < codes.size() && codes[j].code == isc_random; ++j)
            texts << codes[j].args.value(0);
        // An exception named KURAL with the text "Stok yok" gives texts = [KURAL, Stok yok], so
        // index 1 is the text. A name alone gives an empty string, and shownText() goes on to the
        // other classes.
        return texts.size() >= 2 ? texts[1] : QString();
    }
    return {};
}

QString shownText(const QString& message, const QString& sqlState, const Codes& codes)
{
    if (const QString rule = ruleText(codes); !rule.isEmpty())
        return rule;
    // An empty status gives 0, which is no conflict or connection code. The first code is also
    // what isConflict() and isConnectionLost() read, so the sentence chosen here matches their
    // answer.
    const long gds = codes.isEmpty() ? 0 : codes.first().code;
    if (conflictCode(gds) || connectionLostCode(gds))
        return shownText(message, gds);
    const QString text = userText(message, sqlState, codes);
    return text.isEmpty() ? message : text;
}

} // namespace

// The base is built before the members, so the text comes from the parameters. m_codes stays empty
// here, so code() returns nullptr even for the value gdsCode() gives.
DbError::DbError(const QString& message, long gdsCode, const QString& sqlState)
    : std::runtime_error(shownText(message, gdsCode).toStdString()), m_message(message), m_gdsCode(gdsCode),
      m_sqlState(sqlState)
{
}

// m_rule needs a non-empty text: an exception raised without one does not count as a rule refusal.
DbError::DbError(const QString& message, const QString& sqlState, const QVector<Code>& codes)
    : std::runtime_error(shownText(message, sqlState, codes).toStdString()), m_message(message),
      m_gdsCode(codes.isEmpty() ? 0 : codes.first().code), m_sqlState(sqlState), m_rule(!ruleText(codes).isEmpty()),
      m_codes(codes)
{
    // The user reads the Turkish sentence; the log keeps what the engine said.
    if (userMessage() != message)
        qWarning("Veritabanı hatası (gds %ld, SQLSTATE %s): %s", m_gdsCode, qPrintable(sqlState), qPrintable(message));
}

const QString& DbError::rowChangedText()
{
    // shownText() never picks this sentence: kRowChanged is neither a conflict nor a connection
    // code, so such an error shows the message it was built with.
    static const QString text = QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş ya da silinmiş.");
    return text;
}

const QString& DbError::conflictText()
{
    static const QString text =
        QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştiriliyor. Lütfen daha sonra tekrar deneyiniz.");
    return text;
}

const QString& DbError::connectionLostText()
{
    static const QString text = QStringLiteral("Veri tabanı sunucusuyla bağlantı kurulamadı ya da kesildi. "
                                               "Kaydedilmemiş değişiklikler kaydedilmedi; sunucu çalıştığında "
                                               "programı yeniden başlatınız.");
    return text;
}

const DbError::Code* DbError::code(long gds) const
{
    return findCode(m_codes, {gds});
}

bool DbError::isConnectionLost() const
{
    return connectionLostCode(m_gdsCode);
}

bool DbError::isConflict() const
{
    return conflictCode(m_gdsCode);
}

bool DbError::isConstraintViolation() const
{
    // CHECK failures and refused column values count too, but just as the first code: one further
    // down is still worded by userText() while this returns false.
    return m_gdsCode == isc_unique_key_violation || m_gdsCode == isc_foreign_key || m_gdsCode == isc_no_dup
           || m_gdsCode == isc_check_constraint || m_gdsCode == isc_not_valid;
}

} // namespace qv::data

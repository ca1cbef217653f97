/*
 * Steps serial numbers of digits and capitals, tells whether one number lies further on in a
 * counter's series, and writes counters back to the settings row. The step works on the reversed
 * text, so its loop meets the last character first. Both counter writers read the row again before
 * they edit it and stop at the post, so the caller has to commit.
 */
#include "shell/numbering.h"

#include "data/dataset.h"

#include <algorithm>

QString Ters_Cevir(const QString& text)
{
    QString out = text;
    std::reverse(out.begin(), out.end());
    return out;
}

QString Sonraki_No(const QString& text)
{
    // "A12-Z9" becomes "A13-A0": 9 wraps to 0, Z wraps to A, the dash is passed over and 2 takes
    // the carry.
    QString s = Ters_Cevir(text);
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u == u'9') {
            c = u'0';
        } else if (u >= u'0' && u <= u'8') {
            c = QChar(u + 1);
            break;
        } else if (u == u'Z') {
            c = u'A';
        } else if (u >= u'A' && u <= u'Y') {
            c = QChar(u + 1);
            break;
        }
        // Anything else stays and the carry moves past it.
    }
    return Ters_Cevir(s);
}

bool Sonra_Gelir(const QString& number, const QString& counter)
{
    // Text order equals numbering order at equal length only: as text, "99" would come after
    // "100".
    if (number.size() != counter.size())
        return false;
    auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    auto capital = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar n = number[i], c = counter[i];
        if (digit(c) ? !digit(n) : capital(c) ? !capital(n) : n != c)
            return false;
    }
    // Digits and capitals step in character order, so within one shape the
    // text order is the numbering order.
    return number > counter;
}

void Tanimlari_Tazele(qv::data::DataSet* tanimlar)
{
    if (!tanimlar->isActive())
        tanimlar->open();
    else
        tanimlar->refresh();
}

void Sayac_Yaz(qv::data::DataSet* tanimlar, const QString& column, const QString& value)
{
    Tanimlari_Tazele(tanimlar);
    tanimlar->edit();
    tanimlar->fieldByName(column).setValue(value);
    tanimlar->post();
}

bool Sayac_Ilerlet(qv::data::DataSet* tanimlar, const QString& column, const QString& number)
{
    Tanimlari_Tazele(tanimlar);
    const qv::data::Field field = tanimlar->fieldByName(column);
    const QString counter = field.isNull() ? QStringLiteral("000000") : field.asString();
    if (!Sonra_Gelir(number, counter))
        return false;
    tanimlar->edit();
    tanimlar->fieldByName(column).setValue(number);
    tanimlar->post();
    return true;
}

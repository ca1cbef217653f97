/*
 * Splits weighed-item barcodes, wraps tile captions and works out change and the split payment's
 * remainder, with results that depend on the arguments alone. The till's scan handler picks a
 * layout with Barkod_Isareti() and RakamMi(), then cuts the code with Ozel_Barkod_Coz(). Amounts
 * stay in Numeric, whole units with a decimal scale, so no floating point enters.
 */
#include "till/hesap.h"

using qv::data::Numeric;

namespace qv::till {

bool RakamMi(const QString& metin)
{
    for (QChar c : metin)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString Barkod_Isareti(const QString& barkod)
{
    return barkod.left(2);
}

OzelBarkodCozumu Ozel_Barkod_Coz(const QString& barkod, const OzelBarkodTanimi& tanim)
{
    OzelBarkodCozumu c;
    const int p = tanim.pluUzunluk;
    const int f = tanim.fmUzunluk;
    const int d = tanim.ondalikUzunluk;
    // The 3 is the two-character mark and the check character. With P 5, F 5 and D 3,
    // "2712345012503" has 13 characters: product 12345, value 01250, read as 1.250.
    if (p < 0 || f < 0 || d < 0 || d > f || barkod.size() != p + f + 3)
        return c;
    const QString deger = barkod.mid(2 + p, f);
    if (!RakamMi(deger))
        return c;
    c.uygun = true;
    c.urunKodu = barkod.mid(2, p);
    c.miktar = tanim.fiyatMiktar != 2;
    if (!deger.isEmpty()) {
        // At most nine digits of a layout: the text is the value's units.
        c.deger = Numeric(deger.toLongLong(), d);
    }
    return c;
}

QStringList Kutu_Satirlari(const QString& metin, int genislik)
{
    QStringList satirlar;
    qsizetype bas = 0;
    qsizetype kirilma = -1; // the last blank or hyphen of the line, outside quotes
    QChar tirnak;
    auto ekle = [&](qsizetype son) {
        QString s = metin.mid(bas, son - bas);
        while (s.endsWith(u' ') || s.endsWith(u'\t'))
            s.chop(1);
        satirlar << s;
    };
    for (qsizetype i = 0; i < metin.size(); ++i) {
        const QChar c = metin.at(i);
        const bool bosluk = tirnak.isNull() && (c == u' ' || c == u'\t');
        if (i - bas + 1 > genislik) {
            if (bosluk) {
                ekle(i);
                bas = i + 1;
                kirilma = -1;
                continue;
            }
            // Breaks at the remembered place; the character at i then belongs to the new line.
            // "KIRMIZI BIBER-TATLI" at width 15 overflows at index 15 and gives "KIRMIZI BIBER-"
            // and "TATLI".
            if (kirilma >= bas) {
                ekle(kirilma + 1);
                bas = kirilma + 1;
                kirilma = -1;
            }
        }
        if (!tirnak.isNull()) {
            if (c == tirnak)
                tirnak = QChar();
        } else if (c == u'"' || c == u'\'') {
            tirnak = c;
        } else if (bosluk || c == u'-') {
            kirilma = i;
        }
    }
    // An empty text still gives one empty line.
    if (bas < metin.size() || satirlar.isEmpty())
        ekle(metin.size());
    return satirlar;
}

Numeric Para_Ustu(const Numeric& alinan, const Numeric& toplam, const Numeric& onceki)
{
    const Numeric sifir(0, 0);
    if (!(sifir < toplam))
        return onceki;
    return toplam < alinan ? alinan - toplam : Numeric(0, toplam.scale());
}

Numeric Parcali_Kalan(const ParcaliOdeme& odeme)
{
    Numeric r = odeme.toplam.rescaled(4);
    // Parts above the total make the remainder negative; nothing is clamped here.
    for (const std::optional<Numeric>& parca : {odeme.pos1, odeme.pos2, odeme.kasa})
        if (parca)
            r -= parca->rescaled(4);
    return r;
}

} // namespace qv::till

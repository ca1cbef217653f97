/*
 * Works in two passes: the first sets each item's days and the two sums, and the second divides by
 * the finished sum to give the shares.
 */
#include "accounts/ortalama_vade.h"

#include <cmath>

OrtalamaVade ortalamaVadeHesapla(QList<VadeKalemi>& kalemler, const QDate& islemTarihi, std::optional<double> aylikFaiz)
{
    double s = 0;
    double w = 0;
    for (VadeKalemi& k : kalemler) {
        k.gun.reset();
        if (!k.vade.isValid())
            continue;
        k.gun = int(islemTarihi.daysTo(k.vade));
        const double tutar = k.tutar.value_or(0);
        s += tutar;
        if (*k.gun != 0 && tutar != 0)
            w += *k.gun * tutar;
    }
    OrtalamaVade sonuc;
    // 100 due in 10 days and 300 in 30 give 10000 / 400 = 25 days, with shares of 2.5 and 22.5.
    // The date drops the fraction towards zero.
    sonuc.gun = (w != 0 && s != 0) ? w / s : 0;
    sonuc.tarih = islemTarihi.addDays(qint64(std::trunc(sonuc.gun)));
    const bool faizli = aylikFaiz && *aylikFaiz > 0;
    for (VadeKalemi& k : kalemler) {
        k.valor = (k.tutar && k.gun && s != 0) ? *k.tutar * *k.gun / s : 0;
        // The monthly rate is spread over 30 days: at 3 per cent, 100 with a share of 2.5 becomes
        // 99.75.
        k.valorTutar = (faizli && k.tutar) ? *k.tutar - *k.tutar * (*aylikFaiz / 100 / 30) * k.valor : 0;
    }
    return sonuc;
}

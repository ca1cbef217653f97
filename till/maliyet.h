#pragma once

#include <QList>
#include <QString>

namespace qv::till {

// A cost method of the profit reports: its caption in the lists and the
// code FTRKZ takes for it.
struct MaliyetYontemi {
    QString baslik;
    int kod;
};

// Every cost method in list order. FTRKZ numbers them as the till always
// has; every window that offers a method maps its caption through this one
// table, so a caption always reaches the method it names.
inline const QList<MaliyetYontemi>& maliyetYontemleri()
{
    static const QList<MaliyetYontemi> yontemler = {
        {QStringLiteral("ORTALAMA ALIŞ"), 1},
        {QStringLiteral("ORTALAMA SATIŞ"), 2},
        {QStringLiteral("STOK ALIŞ FİYATI"), 3},
        {QStringLiteral("STOK SATIŞ FİYATI"), 4},
        {QStringLiteral("STOK FİYAT 1"), 5},
        {QStringLiteral("STOK FİYAT 2"), 6},
        {QStringLiteral("STOK FİYAT 3"), 7},
        {QStringLiteral("HIZLI SATIŞ FİYAT"), 18},
        {QStringLiteral("EN SON ALIŞ FİYATI"), 9},
        {QStringLiteral("ORTALAMA AĞIRLIKLI ALIŞ"), 10},
        {QStringLiteral("ORTALAMA AĞIRLIKLI SATIŞ"), 11},
        {QStringLiteral("EN UCUZ ALIŞ FİYATI"), 12},
        {QStringLiteral("EN PAHALI ALIŞ FİYATI"), 13},
    };
    return yontemler;
}

} // namespace qv::till

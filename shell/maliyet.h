#pragma once

#include <QList>
#include <QString>

namespace qv::shell {

// A cost method of the profit reports: its caption in the lists, the code
// FTRKZ takes for it, and whether the profit and loss report offers it (the
// quick-sale price is the till's alone).
struct MaliyetYontemi {
    QString baslik;
    int kod;
    bool karZarar = true;
};

// Every cost method in list order. FTRKZ numbers them as the till always
// has; every window that offers a method (the till's reports, the profit
// and loss report) maps its caption through this one table, so a caption
// always reaches the method it names whatever place it has in a list.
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
        {QStringLiteral("HIZLI SATIŞ FİYAT"), 18, false},
        {QStringLiteral("EN SON ALIŞ FİYATI"), 9},
        {QStringLiteral("ORTALAMA AĞIRLIKLI ALIŞ"), 10},
        {QStringLiteral("ORTALAMA AĞIRLIKLI SATIŞ"), 11},
        {QStringLiteral("EN UCUZ ALIŞ FİYATI"), 12},
        {QStringLiteral("EN PAHALI ALIŞ FİYATI"), 13},
    };
    return yontemler;
}

} // namespace qv::shell

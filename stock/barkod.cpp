#include "stock/barkod.h"

#include <QRandomGenerator>

int Ean_Kontrol_Hanesi(const QString& govde)
{
    if (govde.size() != 12)
        return -1;
    int toplam = 0;
    for (int i = 0; i < govde.size(); ++i) {
        const QChar c = govde[i];
        if (c < u'0' || c > u'9')
            return -1;
        // i is 0-based: even i is an odd (1-based) position.
        toplam += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    return (10 - toplam % 10) % 10;
}

QString Otomatik_Barkod(QRandomGenerator& rastgele)
{
    QString govde = QStringLiteral("869");
    // Digits 0 to 8: a 9 never stands in these positions.
    for (int i = 0; i < 9; ++i)
        govde += QChar(u'0' + int(rastgele.bounded(9)));
    return govde + QString::number(Ean_Kontrol_Hanesi(govde));
}

QString Otomatik_Barkod()
{
    return Otomatik_Barkod(*QRandomGenerator::global());
}

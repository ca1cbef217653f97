#include "shell/numbering.h"

#include <algorithm>

QString Ters_Cevir(const QString& text)
{
    QString out = text;
    std::reverse(out.begin(), out.end());
    return out;
}

QString Sonraki_No(const QString& text)
{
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

#include "platform/collation.h"

#include <algorithm>
#include <utility>

namespace qv::platform {

namespace {

const QString kAlfabe = QStringLiteral("abcçdefgğhıijklmnoöpqrsştuüvwxyz");

// Turkish lower case: 'I' is 'ı' and 'İ' is 'i'; a circumflex sorts as its
// letter.
QChar kucuk(QChar c)
{
    switch (c.unicode()) {
    case u'I':
        return u'ı';
    case 0x0130: // İ
        return u'i';
    case 0x00E2: // â
    case 0x00C2:
        return u'a';
    case 0x00EE: // î
    case 0x00CE:
        return u'i';
    case 0x00FB: // û
    case 0x00DB:
        return u'u';
    default:
        return c.toLower();
    }
}

// Marks, then digits, then the alphabet's letters, then any other letter.
std::pair<int, int> agirlik(QChar c)
{
    const QChar k = kucuk(c);
    if (const qsizetype at = kAlfabe.indexOf(k); at >= 0)
        return {2, int(at)};
    if (c.isDigit())
        return {1, c.digitValue()};
    if (c.isLetter())
        return {3, k.unicode()};
    return {0, c.unicode()};
}

bool buyukHarf(QChar c)
{
    return c.isUpper() || c.unicode() == 0x0130;
}

} // namespace

int turkishCompare(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = agirlik(a[i]);
        const auto y = agirlik(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const bool x = buyukHarf(a[i]);
        const bool y = buyukHarf(b[i]);
        if (x != y)
            return x ? 1 : -1;
    }
    return a.compare(b);
}

} // namespace qv::platform

#include "platform/fonts.h"

#include <initializer_list>

namespace qv::platform {

namespace {

struct Yedekler {
    const char* ad;
    std::initializer_list<const char*> aileler;
};

// Condensed and heavy for Impact; the metric twins of Arial, Times New Roman
// and Courier New, so a template keeps its line breaks.
const Yedekler kYedekler[] = {
    {"Impact", {"Nimbus Sans Narrow", "DejaVu Sans Condensed", "DejaVu Sans"}},
    {"Arial", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}},
    {"Verdana", {"DejaVu Sans"}},
    {"Tahoma", {"DejaVu Sans"}},
    {"Times New Roman", {"Liberation Serif", "Nimbus Roman", "DejaVu Serif"}},
    {"Courier New", {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"}},
};

} // namespace

QStringList fontFamilies(const QString& family)
{
    QStringList l{family};
    for (const Yedekler& y : kYedekler) {
        if (family.compare(QLatin1String(y.ad), Qt::CaseInsensitive) != 0)
            continue;
        for (const char* a : y.aileler)
            l << QString::fromLatin1(a);
        return l;
    }
    l << QStringLiteral("DejaVu Sans");
    return l;
}

QFont namedFont(const QString& family)
{
    QFont f;
    f.setFamilies(fontFamilies(family));
    return f;
}

} // namespace qv::platform

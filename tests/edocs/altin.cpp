#include "tests/edocs/altin.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>

namespace qv::test {

std::string girintili(const QByteArray& xml)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())))
        return "not XML: " + xml.toStdString();
    std::ostringstream o;
    doc.save(o, "  ", pugi::format_indent, pugi::encoding_utf8);
    // A carriage return of a text is shown as the request carries it; read
    // back bare it would come back as a line feed.
    std::string s = o.str();
    for (size_t i = s.find('\r'); i != std::string::npos; i = s.find('\r', i))
        s.replace(i, 1, "&#xD;");
    return s;
}

void altinlaKarsilastir(const char* ad, const QByteArray& istek)
{
    const QString yol = QStringLiteral(QV_EDOCS_GOLDEN "/%1.xml").arg(QString::fromLatin1(ad));
    const std::string gelen = girintili(istek);
    if (qEnvironmentVariableIsSet("QV_GOLDEN_YAZ")) {
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gelen.c_str());
    }
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << yol.toStdString();
    EXPECT_EQ(girintili(f.readAll()), gelen) << ad;
}

} // namespace qv::test

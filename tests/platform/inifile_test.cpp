#include "platform/inifile.h"

#include "support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qv::platform::IniFile;
using qv::platform::IniFileError;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("Acilis.ini")) const { return dir_.filePath(name); }

    void writeBytes(const QByteArray& bytes, const QString& name = QStringLiteral("Acilis.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray readBytes(const QString& name = QStringLiteral("Acilis.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

TEST_F(IniFileTest, WritingKeepsEveryOtherLineInPlace)
{
    writeBytes("; hatırlanan giriş\r\n"
               "[ACILIS]\r\n"
               "ANIMSA=False\r\n"
               "FIRMA=\r\n"
               "\r\n"
               "[UYARI]\r\n"
               "DURUM=True\r\n");
    IniFile ini(path());

    ini.writeString("ACILIS", "ANIMSA", "True");
    ini.writeString("ACILIS", "KULLANICI", "ŞEVKİ");
    ini.writeString("YENI", "A", "1");

    EXPECT_EQ(readBytes(), QByteArray("; hatırlanan giriş\r\n"
                                      "[ACILIS]\r\n"
                                      "ANIMSA=True\r\n"
                                      "FIRMA=\r\n"
                                      "KULLANICI=ŞEVKİ\r\n"
                                      "\r\n"
                                      "[UYARI]\r\n"
                                      "DURUM=True\r\n"
                                      "\r\n"
                                      "[YENI]\r\n"
                                      "A=1\r\n"));
    EXPECT_EQ(ini.readString("ACILIS", "KULLANICI"), QStringLiteral("ŞEVKİ"));
    // Written through a temporary file: nothing else is left in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Acilis.ini"});
}

TEST_F(IniFileTest, AnOwnerOnlyFileIsReadableByItsOwnerAloneOtherWritesKeepThat)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    writeBytes("[ACILIS]\nSIFRE=\n");
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::permissions(path()) | QFileDevice::ReadOther));
    IniFile secret(path());
    secret.setOwnerOnly(true);
    secret.writeString("ACILIS", "SIFRE", "x");
    EXPECT_EQ(QFile::permissions(path()) & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(path()) & QFileDevice::WriteOwner);

    IniFile(path()).writeString("UYARI", "DURUM", "True");
    EXPECT_EQ(QFile::permissions(path()) & others, QFileDevice::Permissions());

    IniFile created(path("Yeni.ini"));
    created.setOwnerOnly(true);
    created.writeString("DB_YOL", "Veri Tabani Yol", "/srv");
    EXPECT_EQ(QFile::permissions(created.path()) & others, QFileDevice::Permissions());
}

TEST_F(IniFileTest, NamesMatchWhateverTheirCase)
{
    writeBytes("[Acilis]\nAnimsa=True\n");
    IniFile ini(path());

    EXPECT_EQ(ini.readString("ACILIS", "ANIMSA"), "True");
    EXPECT_TRUE(ini.contains("acilis", "animsa"));

    ini.writeString("ACILIS", "ANIMSA", "False");
    // The existing line changed; no second section or key appeared.
    EXPECT_EQ(readBytes(), QByteArray("[Acilis]\nAnimsa=False\n"));
    EXPECT_EQ(ini.sections(), QStringList{"Acilis"});
    EXPECT_EQ(ini.keys("ACILIS"), QStringList{"Animsa"});
}

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmptyAndCreatesNothing)
{
    IniFile missing(path("Yok.ini"));
    EXPECT_EQ(missing.readString("DB_YOL", "Veri Tabani Yol"), QString());
    EXPECT_EQ(missing.readString("DB_YOL", "Veri Tabani Yol", "varsayılan"), "varsayılan");
    EXPECT_TRUE(missing.sections().isEmpty());
    EXPECT_FALSE(missing.eraseKey("DB_YOL", "x"));
    EXPECT_FALSE(QFile::exists(missing.path()));

    writeBytes("[DB_YOL]\nVeri Tabani Yol=/srv/qorv\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("DB_YOL", "Veri Tabani Yol"), "/srv/qorv");
    EXPECT_EQ(ini.readString("DB_YOL", "Yol"), QString());
    EXPECT_EQ(ini.readString("BASKA", "Veri Tabani Yol", "d"), "d");
}

TEST_F(IniFileTest, ReadsTheFormsFilesComeIn)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"LF", "[S]\nK=Değer\n", QStringLiteral("Değer")},
        {"CRLF", "[S]\r\nK=Değer\r\n", QStringLiteral("Değer")},
        {"BOM and CRLF", "\xEF\xBB\xBF[S]\r\nK=Değer\r\n", QStringLiteral("Değer")},
        {"no final line end", "[S]\nK=Değer", QStringLiteral("Değer")},
        {"blanks around names and value", "  [ S ]  \n  K  =  Değer  \n", QStringLiteral("Değer")},
        {"enclosing quotes", "[S]\nK=\"Değer\"\n", QStringLiteral("Değer")},
        {"'=' inside the value", "[S]\nK=a=b\n", QStringLiteral("a=b")},
        {"first of duplicate keys", "[S]\nK=bir\nK=iki\n", QStringLiteral("bir")},
        {"key of another section", "[T]\nK=x\n[S]\nL=y\n", QString()},
        {"commented key", "[S]\n;K=x\n", QString()},
        {"Windows-1254 bytes", "[S]\nK=\xDE\x45K\xDDR \xFE\x65ker\n", QStringLiteral("ŞEKİR şeker")},
    };
    for (const Case& c : cases) {
        writeBytes(c.bytes);
        EXPECT_EQ(IniFile(path()).readString("S", "K"), c.expected) << c.what;
    }
}

TEST_F(IniFileTest, WritingKeepsTheBomAndCreatesOnlyTheFile)
{
    writeBytes("\xEF\xBB\xBF[S]\r\nK=1\r\n");
    IniFile(path()).writeString("S", "K", "2");
    EXPECT_EQ(readBytes(), QByteArray("\xEF\xBB\xBF[S]\r\nK=2\r\n"));

    IniFile fresh(path("Yeni.ini"));
    fresh.writeString("ACILIS", "ANIMSA", "True");
    EXPECT_EQ(readBytes("Yeni.ini"), QByteArray("[ACILIS]\nANIMSA=True\n"));

    IniFile noFolder(path("Ayarlar/Acilis.ini"));
    EXPECT_THROW(noFolder.writeString("ACILIS", "ANIMSA", "True"), IniFileError);
    EXPECT_FALSE(QFileInfo::exists(path("Ayarlar")));
}

TEST_F(IniFileTest, RefusesWhatWouldBreakTheFileAndLeavesItAlone)
{
    writeBytes("[S]\nK=1\n");
    IniFile ini(path());
    EXPECT_THROW(ini.writeString("S", "K", "satır\nikinci"), IniFileError);
    EXPECT_THROW(ini.writeString("S", "A=B", "1"), IniFileError);
    EXPECT_THROW(ini.writeString("S]", "K", "1"), IniFileError);
    EXPECT_THROW(ini.writeString("", "K", "1"), IniFileError);
    EXPECT_EQ(readBytes(), QByteArray("[S]\nK=1\n"));
}

TEST_F(IniFileTest, ErasesKeysAndSections)
{
    writeBytes("[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    IniFile ini(path());

    EXPECT_TRUE(ini.eraseKey("a", "X"));
    EXPECT_FALSE(ini.eraseKey("A", "x"));
    EXPECT_EQ(ini.keys("A"), QStringList{"y"});

    ini.addSection("C");
    ini.addSection("c");
    EXPECT_EQ(ini.sections(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(ini.hasSection("c"));
    EXPECT_TRUE(ini.eraseSection("b"));
    EXPECT_EQ(ini.sections(), (QStringList{"A", "C"}));
    EXPECT_EQ(ini.readString("A", "y"), "2");
}

} // namespace

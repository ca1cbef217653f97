// A mail password an earlier build kept as typed: sealed at the company's
// open, and no clear copy left in the company file, or the user told once.

#include "shell/saklisifre.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/win1254.h"
#include "shell/datamodule.h"
#include "shell/giris.h"
#include "shell/passwords.h"
#include "tests/shell/shellfixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// Distinctive, and with Turkish letters: its WIN1254 and UTF-8 forms differ.
const QString kSifre = QStringLiteral("Zümrüt-Çığ#Kq7Xw-Parolası93");

class SakliSifre : public qv::test::ShellFixture {
protected:
    SakliSifre()
    {
        addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")), {QStringLiteral("YONETICI")});
        addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
        loginAs(QStringLiteral("DEMO"), QStringLiteral("admin"));
    }

    QString dosya() const { return databaseFolder() + QStringLiteral("/DEMO.FDB"); }

    // The row as an earlier build left it: made by the window's first save
    // and saved again while the program's other transactions were reading,
    // so that the engine kept the earlier version beside the new one until
    // they ended; the password as typed every time.
    void eskiSatir()
    {
        exec(QStringLiteral("insert into EPOSTA (ID, HOST, PORT, SIFRELEME, KULLANICI, SIFRE, KONU, NOTLAR, PDF, XML, "
                            "HTML) values (1, 'smtp.firma.test', '587', 2, 'satis@firma.test', ?, 'Fatura', "
                            "'Ekte faturanız var.', 'True', 'False', 'False')"),
             {kSifre});
        {
            qv::data::Database okuyan;
            okuyan.setDatabaseName(dosya());
            okuyan.open();
            qv::data::Transaction tr(&okuyan, qv::data::TransactionOptions::readSnapshot());
            qv::data::selectValue(&okuyan, &tr, QStringLiteral("select count(*) from EPOSTA"));
            exec(QStringLiteral("update EPOSTA set HOST = 'smtp.firma.test', PORT = '587', SIFRELEME = 2, "
                                "KULLANICI = 'satis@firma.test', SIFRE = ?, KONU = 'Faturanız ektedir', "
                                "GONDEREN = 'Doğu Ticaret'"),
                 {kSifre});
            tr.commit();
        }
        // Read again once nobody needs the earlier version: the engine lets it go.
        committed(QStringLiteral("select SIFRE from EPOSTA"));
        Frm_DataModule->IBDatabase->close();
    }

    // The company opened as the login opens it.
    void ac() { qv::shell::openCompanyDatabase(databaseFolder()); }

    // Every attachment to the company let go; where the file holds the
    // password's forms, by name only.
    std::string acikKopyalar()
    {
        Frm_DataModule->IBDatabase->close();
        QFile f(dosya());
        if (!f.open(QIODevice::ReadOnly))
            return "(unreadable)";
        const QByteArray icerik = f.readAll();
        std::string bulunan;
        if (icerik.contains(qv::data::toWin1254(kSifre)))
            bulunan += "WIN1254 ";
        if (icerik.contains(kSifre.toUtf8()))
            bulunan += "UTF-8 ";
        return bulunan;
    }

    QList<qv::platform::Message> uyarilar() const
    {
        QList<qv::platform::Message> out;
        for (const auto& m : dialogs.messages())
            if (m.text == qv::shell::kAcikKopyaUyarisi)
                out << m;
        return out;
    }
};

TEST_F(SakliSifre, AfterTheOpenThatSealsItNoClearCopyIsLeftInTheCompanyFile)
{
    eskiSatir();
    ASSERT_EQ(acikKopyalar(), "WIN1254 ");

    ac();
    const QString saklanan = committed(QStringLiteral("select SIFRE from EPOSTA")).toString();
    EXPECT_TRUE(qv::shell::sifreliMi(saklanan));
    EXPECT_EQ(qv::shell::sifreyiAc(saklanan), std::optional<QString>(kSifre));
    EXPECT_EQ(acikKopyalar(), "");
    // The row otherwise as it was, and nothing to tell.
    ac();
    EXPECT_EQ(committed(QStringLiteral("select HOST || '|' || PORT || '|' || KONU || '|' || GONDEREN || '|' || PDF "
                                       "|| XML || HTML || '|' || coalesce(ACIK_KOPYA, 0) from EPOSTA"))
                  .toString()
                  .toStdString(),
              "smtp.firma.test|587|Faturanız ektedir|Doğu Ticaret|TrueFalseFalse|0");
    EXPECT_EQ(committed(QStringLiteral("select count(*) from EPOSTA")).toInt(), 1);
    EXPECT_TRUE(uyarilar().isEmpty());
    EXPECT_EQ(acikKopyalar(), "");
}

TEST_F(SakliSifre, WhereAClearCopyMayBeLeftTheUserIsToldOnceForTheCompany)
{
    eskiSatir();
    {
        // Another copy of the program reading the company since before the
        // open: the engine keeps the row's clear version for it.
        qv::data::Database baska;
        baska.setDatabaseName(dosya());
        baska.open();
        qv::data::Transaction okuyan(&baska, qv::data::TransactionOptions::readSnapshot());
        ASSERT_EQ(qv::data::selectValue(&baska, &okuyan, QStringLiteral("select SIFRE from EPOSTA")).toString(),
                  kSifre);
        ac();
        EXPECT_TRUE(qv::shell::sifreliMi(committed(QStringLiteral("select SIFRE from EPOSTA")).toString()));
        okuyan.commit();
    }
    const auto u = uyarilar();
    ASSERT_EQ(u.size(), 1);
    EXPECT_EQ(u[0].kind, qv::platform::MessageKind::Warning);
    EXPECT_EQ(u[0].caption, QStringLiteral("E-Posta Şifresi"));
    for (const auto& m : dialogs.messages())
        EXPECT_FALSE(m.text.contains(kSifre));

    ac();
    ac();
    EXPECT_EQ(uyarilar().size(), 1);
    EXPECT_EQ(committed(QStringLiteral("select ACIK_KOPYA from EPOSTA")).toInt(), 2);
}

TEST_F(SakliSifre, TheFileSearchFindsEveryFormTheEngineKeepsTextIn)
{
    const QByteArray win = qv::data::toWin1254(kSifre);
    const QByteArray blok(4 << 20, 'x');
    struct Durum {
        const char* ne;
        QByteArray icerik;
        bool var;
    };
    const QList<Durum> durumlar{
        {"nothing of it", blok + blok, false},
        {"WIN1254, across a read block's end", blok.left(blok.size() - 5) + win + blok, true},
        {"UTF-8", QByteArray("abc") + kSifre.toUtf8(), true},
        // An older version kept as its difference from the next: pieces.
        {"pieces", QByteArray("\x05") + win.mid(3, 11) + QByteArray("\xfd\x01") + win.mid(16, 3), true},
        {"too short a piece", blok + win.left(6), false},
    };
    QTemporaryDir klasor;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        const QString yol = klasor.filePath(QStringLiteral("f"));
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(d.icerik);
        f.close();
        EXPECT_EQ(qv::shell::dosyadaAcikKopyaVar(yol, {kSifre}), std::optional<bool>(d.var));
    }
    EXPECT_EQ(qv::shell::dosyadaAcikKopyaVar(klasor.filePath(QStringLiteral("yok")), {kSifre}), std::nullopt);
}

} // namespace

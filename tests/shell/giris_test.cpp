/*
 * Takes the login window from its first empty display to an opened company: exact matching of the
 * three boxes, hashing of a password kept in clear, the remember token, key navigation and company
 * files that will not open. The tests fill the boxes and press or call the login button; a
 * non-null Frm_Ana_Form afterwards means the login went through, a null one that it was refused.
 * Other results are read from the recorded dialogs, from Acilis.ini under the program folder and
 * from the database itself. Between two successful logins Frm_Ana_Form is deleted, because the
 * next check depends on it starting out null.
 */
#include "shell/giris.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/surum.h"
#include "platform/inifile.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/dbsettings.h"
#include "shell/mainform.h"
#include "shell/passwords.h"
#include "tests/shell/shellfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using qv::platform::IniFile;

class Giris : public qv::test::ShellFixture {
protected:
    // The order matters: the first-start test expects MERKEZ, then Şube in the combo box. Ayşe's
    // password is handed over as plain text, not through hashPassword, so that the first
    // successful login finds something to convert.
    Giris()
    {
        addCompany(QStringLiteral("MERKEZ"), QStringLiteral("2025_10_00_00"));
        addCompany(QStringLiteral("Şube"), QStringLiteral("2025_11_00_00"));
        addUser(QStringLiteral("Ayşe"), QStringLiteral("Gizli"), {QStringLiteral("YONETICI")});
    }
    // Removes the main form that a successful login left behind. After a refused login the pointer
    // is null and delete does nothing. Tests that delete the form themselves count on the pointer
    // being null again afterwards; otherwise this would delete it twice.
    ~Giris() override { delete Frm_Ana_Form; }

    // Builds a new IniFile at each call, so a check made after a login does not go through an
    // object created before that login wrote its keys.
    IniFile acilis() const { return IniFile(QDir(programFolder()).filePath(QStringLiteral("Ayarlar/Acilis.ini"))); }

    // A new window stands in for a new program start: what it shows comes from what the previous
    // login left in Acilis.ini. The caller owns it, which is why some tests use inner blocks to
    // destroy one window before making the next.
    std::unique_ptr<TFrm_Giris> shown()
    {
        auto w = std::make_unique<TFrm_Giris>();
        w->show();
        return w;
    }

    // The column name is spliced into the SQL because an identifier cannot be a bound parameter,
    // so pass literal column names. A null column comes back as an empty string, which the check
    // for a forgotten token relies on.
    QString storedUserColumn(const QString& column)
    {
        qv::data::Transaction tr(Frm_DataModule_Firma->IBDatabase);
        return qv::data::selectValue(Frm_DataModule_Firma->IBDatabase, &tr,
                                     QStringLiteral("select %1 from KULLANICI where KULLANICI_ADI = 'Ayşe'").arg(column))
            .toString();
    }

    // Fills the three boxes without pressing the button and leaves the remember tick as it is.
    // setEditText writes free text into the combo box instead of choosing an item, so a code that
    // is not in the list, such as "merkez", can be tried too.
    void typeLogin(TFrm_Giris& w, const QString& company, const QString& user, const QString& password)
    {
        w.cxComboBox1->setEditText(company);
        w.cxTextEdit1->setText(user);
        w.cxTextEdit2->setText(password);
    }
};

TEST_F(Giris, AFirstStartShowsEmptyBoxesAndListsTheCompaniesInDatabaseOrder)
{
    auto w = shown();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Qorv Yazılım - Velmora -Sürüm 7.0.4"));
    EXPECT_EQ(w->cxComboBox1->count(), 2);
    EXPECT_EQ(w->cxComboBox1->itemText(0), QStringLiteral("MERKEZ"));
    EXPECT_EQ(w->cxComboBox1->itemText(1), QStringLiteral("Şube"));
    // Both companies are listed, yet none is preselected: on a first start the user has to name
    // the company.
    EXPECT_TRUE(w->cxComboBox1->currentText().isEmpty());
    EXPECT_TRUE(w->cxTextEdit1->text().isEmpty());
    EXPECT_TRUE(w->cxTextEdit2->text().isEmpty());
    EXPECT_FALSE(w->cb1->isChecked());
    EXPECT_EQ(w->cxTextEdit2->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
}

// Refusals come in two kinds. An unknown company code or an empty box does nothing at all, while a
// wrong user name or password gives one error dialog. The same window serves all rows, so a
// refusal must also leave it usable for the next attempt.
TEST_F(Giris, EveryComparisonIsExactAndCaseSensitive)
{
    auto w = shown();
    struct Case {
        const char* company;
        const char* user;
        const char* password;
        const char* message; // nullptr: nothing happens
    } cases[] = {
        {"merkez", "Ayşe", "Gizli", nullptr},              // company code in another case
        {"MERKEZ", "", "Gizli", nullptr},                  // empty user name
        {"MERKEZ", "Ayşe", "", nullptr},                   // empty password
        {"MERKEZ", "AYŞE", "Gizli", "Yanlış Kullanıcı Adı"},
        {"MERKEZ", "Mehmet", "Gizli", "Yanlış Kullanıcı Adı"},
        {"MERKEZ", "Ayşe", "gizli", "Yanlış Şifre"},
    };
    for (const Case& c : cases) {
        // Recorded dialogs pile up, so without this the check for exactly one message would count
        // those of earlier rows.
        dialogs.clear();
        typeLogin(*w, QString::fromUtf8(c.company), QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        w->cxButton1Click();
        EXPECT_EQ(Frm_Ana_Form, nullptr) << c.company << c.user << c.password;
        EXPECT_TRUE(w->isVisible());
        if (!c.message) {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << c.company << c.user << c.password;
            continue;
        }
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(dialogs.messages()[0].icon, qv::platform::MessageIcon::Error);
    }
    // None of the refused attempts may have written the ACILIS section, since nothing is
    // remembered before a login succeeds.
    EXPECT_FALSE(IniFile(QDir(programFolder()).filePath(QStringLiteral("Ayarlar/Acilis.ini"))).hasSection(QStringLiteral("ACILIS")));
}

TEST_F(Giris, ALoginOpensTheCompanyAndHashesAPasswordKeptInClear)
{
    auto w = shown();
    // Şube is the second company in the list, so the checks on 2025_11_00_00.FDB and FIRMA_KODU
    // show that the typed company was opened and not simply the first one.
    typeLogin(*w, QStringLiteral("Şube"), QStringLiteral("Ayşe"), QStringLiteral("Gizli"));
    w->cxButton1Click();
    ASSERT_NE(Frm_Ana_Form, nullptr);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(Frm_DataModule->IBDatabase->isOpen());
    EXPECT_TRUE(Frm_DataModule->IBDatabase->databaseName().endsWith(QStringLiteral("2025_11_00_00.FDB")));
    EXPECT_EQ(Frm_DataModule_Firma->Tbl_Firmalar->fieldByName(QStringLiteral("FIRMA_KODU")).asString(),
              QStringLiteral("Şube"));

    // The row held the plain text "Gizli" before this login. Now it must hold a hash, and that
    // hash must still accept "Gizli", or the user would be locked out by the conversion.
    const QString stored = storedUserColumn(QStringLiteral("SIFRE"));
    EXPECT_TRUE(qv::shell::isPasswordHash(stored));
    EXPECT_TRUE(qv::shell::verifyPassword(stored, QStringLiteral("Gizli")));
    // Not remembered: the keys are written empty.
    EXPECT_EQ(acilis().readString(QStringLiteral("ACILIS"), QStringLiteral("ANIMSA")), QStringLiteral("False"));
    // An absent key could read as empty too, so its presence is checked apart from its value.
    EXPECT_TRUE(acilis().contains(QStringLiteral("ACILIS"), QStringLiteral("SIFRE")));
    EXPECT_TRUE(acilis().readString(QStringLiteral("ACILIS"), QStringLiteral("SIFRE")).isEmpty());
}

TEST_F(Giris, ARememberedLoginKeepsATokenNeverThePasswordAndEnterLogsIn)
{
    {
        auto w = shown();
        typeLogin(*w, QStringLiteral("MERKEZ"), QStringLiteral("Ayşe"), QStringLiteral("Gizli"));
        w->cb1->setChecked(true);
        w->cxButton1Click();
        ASSERT_NE(Frm_Ana_Form, nullptr);
    }
    // The ini value can be turned back with Sifre_Coz, so what comes out must be a token and not
    // the password. The user's row keeps the counterpart in ANIMSA_TOKEN, and verifyRememberToken
    // ties the two together.
    const QString scrambled = acilis().readString(QStringLiteral("ACILIS"), QStringLiteral("SIFRE"));
    EXPECT_EQ(acilis().readString(QStringLiteral("ACILIS"), QStringLiteral("ANIMSA")), QStringLiteral("True"));
    EXPECT_EQ(acilis().readString(QStringLiteral("ACILIS"), QStringLiteral("KULLANICI")), QStringLiteral("Ayşe"));
    EXPECT_NE(Sifre_Coz(scrambled), QStringLiteral("Gizli"));
    EXPECT_TRUE(qv::shell::verifyRememberToken(storedUserColumn(QStringLiteral("ANIMSA_TOKEN")), Sifre_Coz(scrambled)));
    delete Frm_Ana_Form;

    {
        auto w = shown();
        EXPECT_TRUE(w->cb1->isChecked());
        EXPECT_EQ(w->cxComboBox1->currentText(), QStringLiteral("MERKEZ"));
        EXPECT_EQ(w->cxTextEdit1->text(), QStringLiteral("Ayşe"));
        // With the boxes filled from the ini, the focus starts on the login button, so a single
        // Enter is enough to log in.
        EXPECT_EQ(w->focusWidget(), w->cxButton1);
        QTest::keyClick(w->cxButton1, Qt::Key_Return);
        ASSERT_NE(Frm_Ana_Form, nullptr);
        // Logging in again without the tick forgets the token.
        delete Frm_Ana_Form;
    }
    // The token has to be read now: the login without the tick, just below, writes the ini keys
    // empty, and the last step needs the old token.
    const QString token = Sifre_Coz(acilis().readString(QStringLiteral("ACILIS"), QStringLiteral("SIFRE")));
    {
        auto w = shown();
        w->cb1->setChecked(false);
        w->cxButton1Click();
        ASSERT_NE(Frm_Ana_Form, nullptr);
        delete Frm_Ana_Form;
    }
    // Forgetting has to reach the database as well as the ini. Once the row's token is gone, the
    // old token typed as a password is refused like any other wrong password.
    EXPECT_TRUE(storedUserColumn(QStringLiteral("ANIMSA_TOKEN")).isEmpty());
    auto w = shown();
    typeLogin(*w, QStringLiteral("MERKEZ"), QStringLiteral("Ayşe"), token);
    w->cxButton1Click();
    EXPECT_EQ(Frm_Ana_Form, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Yanlış Şifre")});
}

// Each machine keeps its own Acilis.ini; the user's row holds one token. A
// login remembered on another machine since leaves this one's token stale:
// the password is asked again without a message, and typing it logs in.
TEST_F(Giris, ATokenReplacedOnAnotherMachineAsksForThePasswordQuietly)
{
    const QString acilisPath = QDir(programFolder()).filePath(QStringLiteral("Ayarlar/Acilis.ini"));
    // Two remembered logins play two machines. After the first, the ini is copied aside as this
    // machine's; the second gives the user's row a new token, which makes the one in the copy
    // stale.
    for (int i = 0; i < 2; ++i) {
        auto w = shown();
        typeLogin(*w, QStringLiteral("MERKEZ"), QStringLiteral("Ayşe"), QStringLiteral("Gizli"));
        w->cb1->setChecked(true);
        w->cxButton1Click();
        ASSERT_NE(Frm_Ana_Form, nullptr);
        delete Frm_Ana_Form;
        if (i == 0) {
            ASSERT_TRUE(QFile::copy(acilisPath, acilisPath + QStringLiteral(".bu_makine")));
        }
    }
    // The ini holds a working login token, so none of the group or other read and write bits may
    // be set on it.
    EXPECT_EQ(QFile::permissions(acilisPath)
                  & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // QFile::rename does not overwrite an existing file, so the second login's ini goes first.
    // From here the ini carries the first token and the user's row the second.
    ASSERT_TRUE(QFile::remove(acilisPath));
    ASSERT_TRUE(QFile::rename(acilisPath + QStringLiteral(".bu_makine"), acilisPath));

    auto w = shown();
    ASSERT_FALSE(w->cxTextEdit2->text().isEmpty());
    QTest::keyClick(w->cxButton1, Qt::Key_Return);
    EXPECT_EQ(Frm_Ana_Form, nullptr);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(w->cxTextEdit2->text().isEmpty());
    EXPECT_EQ(w->focusWidget(), w->cxTextEdit2);
    // The tick stays on although the token failed, so typing the password once makes the login
    // remembered again, with a fresh token in both the ini and the row.
    EXPECT_TRUE(w->cb1->isChecked());

    w->cxTextEdit2->setText(QStringLiteral("Gizli"));
    w->cxButton1Click();
    ASSERT_NE(Frm_Ana_Form, nullptr);
    EXPECT_TRUE(qv::shell::verifyRememberToken(
        storedUserColumn(QStringLiteral("ANIMSA_TOKEN")),
        Sifre_Coz(acilis().readString(QStringLiteral("ACILIS"), QStringLiteral("SIFRE")))));
}

// The company's file is looked at while the hash is checked. A wrong password
// leaves no attachment and nothing changed, whatever state the file is in; a
// right one opens the company on the look when the file needs nothing.
TEST_F(Giris, TheCompanyIsLookedAtBesideThePasswordAndAWrongOneLeavesItAsItWas)
{
    // Ali's row already holds a hash, unlike Ayşe's clear password, so there is a hash check for
    // the look at the file to run beside.
    addUser(QStringLiteral("Ali"), qv::shell::hashPassword(QStringLiteral("Gizli")));
    const QString file = databaseFolder() + QStringLiteral("/2025_10_00_00.FDB");
    const qv::db::Credentials credentials{qv::shell::kDbUser, qv::shell::databasePassword()};
    // Runs one statement on an attachment of its own, which ends with the call. Text starting with
    // lowercase "select" is read and returned as an int; anything else is executed and gives 0. If
    // the attachment outlived the call, the next probe would count it as a foreign one.
    const auto onFile = [&](const QString& sql) {
        qv::data::Database db;
        db.setDatabaseName(file);
        db.setUserName(credentials.user);
        db.setPassword(credentials.password);
        db.open();
        if (sql.startsWith(QStringLiteral("select"))) {
            qv::data::Transaction tr(&db);
            return qv::data::selectValue(&db, &tr, sql).toInt();
        }
        db.executeImmediate(sql);
        return 0;
    };
    // The three figures that a wrong password must not change: foreign user attachments, the sweep
    // interval and the highest ADIM. Leaving out current_connection keeps the probe from counting
    // itself.
    const auto state = [&] {
        return QList<int>{onFile(QStringLiteral("select count(*) from MON$ATTACHMENTS "
                                                "where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0")),
                          onFile(QStringLiteral("select MON$SWEEP_INTERVAL from MON$DATABASE")),
                          onFile(QStringLiteral("select max(ADIM) from SEMA_SURUM"))};
    };
    const int today = qv::db::programSurumu(qv::db::Template::Data);
    const auto login = [&](qv::shell::CompanyLook& look, const QString& password) {
        return qv::shell::checkLogin(QStringLiteral("MERKEZ"), QStringLiteral("Ali"), password, false, &look);
    };

    // The rows run in this order on the same file and build on each other: the first takes it as
    // the fixture made it, the second brings it to today's version through acilisSurumu, and the
    // third deletes today's ADIM row so that it looks older. The ASSERT in the second lambda
    // leaves only the lambda, not the test.
    struct Case {
        const char* file;
        std::function<void()> make;
    } cases[] = {
        {"sweep still on", [] {}},
        {"today's", [&] { ASSERT_EQ(qv::db::acilisSurumu(file, credentials), today); }},
        {"an earlier version", [&] { onFile(QStringLiteral("delete from SEMA_SURUM where ADIM = %1").arg(today)); }},
    };
    for (const Case& c : cases) {
        c.make();
        const QList<int> before = state();
        // Guards the comparison below: an attachment left over from an earlier row would make
        // "nothing changed" pass for the wrong reason.
        ASSERT_EQ(before[0], 0) << c.file;
        qv::shell::CompanyLook look(databaseFolder());
        EXPECT_EQ(login(look, QStringLiteral("gizli")), qv::shell::LoginResult::WrongPassword) << c.file;
        EXPECT_FALSE(look.attached()) << c.file;
        EXPECT_EQ(state(), before) << c.file;
    }

    // Puts back the ADIM row that the third case deleted. Only a file that needs nothing lets a
    // right password keep the look's attachment.
    onFile(QStringLiteral("insert into SEMA_SURUM (ADIM) values (%1)").arg(today));
    qv::shell::CompanyLook look(databaseFolder());
    ASSERT_EQ(login(look, QStringLiteral("Gizli")), qv::shell::LoginResult::Ok);
    EXPECT_TRUE(look.attached());
    // The look's attachment, the one besides the probe's, becomes the company's.
    const int lookId = onFile(QStringLiteral("select max(MON$ATTACHMENT_ID) from MON$ATTACHMENTS "
                                             "where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0"));
    // The look hands its attachment over: it no longer holds one, and the company's connection
    // must report the same id as lookId, which proves that no second connection was made.
    qv::shell::openCompanyDatabase(databaseFolder(), &look);
    EXPECT_FALSE(look.attached());
    {
        qv::data::Transaction tr(Frm_DataModule->IBDatabase);
        EXPECT_EQ(qv::data::selectValue(Frm_DataModule->IBDatabase, &tr,
                                        QStringLiteral("select current_connection from rdb$database"))
                      .toInt(),
                  lookId);
    }
    EXPECT_TRUE(Frm_DataModule->IBDatabase->databaseName().endsWith(QStringLiteral("2025_10_00_00.FDB")));

    // Through the window, on a company whose sweep is still on: the open does
    // the look itself and turns the sweep off, as ever.
    auto w = shown();
    typeLogin(*w, QStringLiteral("Şube"), QStringLiteral("Ali"), QStringLiteral("Gizli"));
    w->cxButton1Click();
    ASSERT_NE(Frm_Ana_Form, nullptr);
    EXPECT_TRUE(Frm_DataModule->IBDatabase->databaseName().endsWith(QStringLiteral("2025_11_00_00.FDB")));
    qv::data::Transaction tr(Frm_DataModule->IBDatabase);
    EXPECT_EQ(qv::data::selectValue(Frm_DataModule->IBDatabase, &tr,
                                    QStringLiteral("select MON$SWEEP_INTERVAL from MON$DATABASE"))
                  .toInt(),
              0);
}

TEST_F(Giris, KeysMoveBetweenTheBoxes)
{
    auto w = shown();
    w->activateWindow();
    // Enter and Down move forward, Up moves back, and Enter in the password box logs in. typeLogin
    // sets text only, so the walk between the boxes is finished before it is used.
    QTest::keyClick(w->cxComboBox1, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->cxTextEdit1);
    QTest::keyClick(w->cxTextEdit1, Qt::Key_Down);
    EXPECT_EQ(w->focusWidget(), w->cxTextEdit2);
    QTest::keyClick(w->cxTextEdit2, Qt::Key_Up);
    EXPECT_EQ(w->focusWidget(), w->cxTextEdit1);
    QTest::keyClick(w->cxTextEdit1, Qt::Key_Up);
    EXPECT_EQ(w->focusWidget(), w->cxComboBox1);
    typeLogin(*w, QStringLiteral("MERKEZ"), QStringLiteral("Ayşe"), QStringLiteral("Gizli"));
    QTest::keyClick(w->cxTextEdit2, Qt::Key_Return);
    EXPECT_NE(Frm_Ana_Form, nullptr);
}

TEST_F(Giris, ACompanyDatabaseThatCannotBeOpenedKeepsTheWindowAndRemembersNothing)
{
    // KAYIP keeps its company row but loses its file; YOL has a database name that climbs out of
    // the folder. Both must end in one error dialog with the window still open.
    addCompany(QStringLiteral("KAYIP"), QStringLiteral("2025_12_00_00"));
    QFile::remove(databaseFolder() + QStringLiteral("/2025_12_00_00.FDB"));
    addCompany(QStringLiteral("YOL"), QStringLiteral("../../etc/passwd"));
    auto w = shown();
    // With the tick on, a successful login would write the ini. The missing ACILIS section at the
    // end shows that remembering waits until the company has opened.
    w->cb1->setChecked(true);
    for (const char* company : {"KAYIP", "YOL"}) {
        dialogs.clear();
        typeLogin(*w, QString::fromLatin1(company), QStringLiteral("Ayşe"), QStringLiteral("Gizli"));
        w->cxButton1Click();
        EXPECT_EQ(Frm_Ana_Form, nullptr);
        ASSERT_EQ(dialogs.messages().size(), 1) << company;
        EXPECT_EQ(dialogs.messages()[0].kind, qv::platform::MessageKind::Error);
    }
    // The dialogs are cleared in each round, so this is the message for YOL, the last company
    // tried.
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("geçersiz")));
    EXPECT_FALSE(acilis().hasSection(QStringLiteral("ACILIS")));
}

// A company file the engine cannot open is told in Turkish through the
// login: what is wrong with it, the file, the newest backup beside it when
// there is one, and the engine's own words on the last line. Nothing opens,
// and the file is left as it was.
TEST_F(Giris, ACompanyFileTheEngineCannotOpenIsToldInTurkishWithItsBackup)
{
    const QString file = databaseFolder() + QStringLiteral("/2025_10_00_00.FDB");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    // The header page's on-disk structure version (ODS 12, the engine's, with
    // its mark) raised by one.
    ASSERT_EQ(whole.mid(18, 2), QByteArray("\x0c\x80", 2));
    // Bytes 18 and 19 are 0c 80, little-endian 0x800c: the top bit is the mark and the rest is 12.
    // Raising the low byte to 0d gives 13, which the message must show as 13.0.
    QByteArray newer = whole;
    newer[18] = 0x0d;
    const QString backup = file + QStringLiteral(".surum30.20261201-101010.yedek");
    struct Case {
        const char* name;
        QByteArray content;
        bool backup;
        QString says;
    } cases[] = {
        {"not a database", QByteArray("Bu bir veri tabanı değil.\n").repeated(400), false,
         QStringLiteral("Dosya bir veri tabanı dosyası değil.")},
        {"made by a newer engine", newer, false, QStringLiteral("daha yeni bir sürümle yazılmış (disk yapısı 13.0")},
        {"cut short", whole.left(whole.size() / 2), true, QStringLiteral("Dosya bozuk ya da eksik")},
    };
    auto w = shown();
    // The cut-short row has to stay last: its backup remains beside the file and would turn up in
    // the messages of rows that expect none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.backup) {
            // The copy an upgrade took of the file as it was.
            QFile b(backup);
            ASSERT_TRUE(b.open(QIODevice::WriteOnly));
            b.write(whole);
        }
        // Truncating matters because the contents differ in length; a shorter one would otherwise
        // keep the tail of the file before it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        dialogs.clear();
        typeLogin(*w, QStringLiteral("MERKEZ"), QStringLiteral("Ayşe"), QStringLiteral("Gizli"));
        w->cxButton1Click();
        EXPECT_EQ(Frm_Ana_Form, nullptr);
        ASSERT_EQ(dialogs.messages().size(), 1);
        const QStringList lines = dialogs.messages()[0].text.split(u'\n');
        EXPECT_EQ(lines.value(0), QStringLiteral("Firma veri tabanı açılamadı: ") + file) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.value(1).contains(c.says)) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.contains(QStringLiteral("Dosyanın yanındaki en son yedeği: ") + backup), c.backup)
            << lines.join(u'\n').toStdString();
        // The engine's own text, in its words, on the last line.
        EXPECT_TRUE(lines.constLast().startsWith(QStringLiteral("Ayrıntı (veri tabanı motorunun iletisi): ")))
            << lines.join(u'\n').toStdString();
        // The label before the engine's text is 41 characters long, so a line of more than 45
        // carries at least 5 characters from the engine itself and not just the label.
        EXPECT_GT(lines.constLast().size(), 45);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.content);
        f.close();
    }
}

TEST_F(Giris, StoredConnectionAliasesAreDeletedAtEveryStart)
{
    const QString base = QStringLiteral("Software\\FIBC_Software\\Aliases\\");
    store.writeString(base + kAliasData, QStringLiteral("DBName"), QStringLiteral("eski.fdb"));
    store.writeString(base + kAliasData, QStringLiteral("Password"), QStringLiteral("x"));
    store.writeString(base + kAliasFirma, QStringLiteral("DBName"), QStringLiteral("firma.fdb"));
    store.writeString(base + QStringLiteral("Baska"), QStringLiteral("DBName"), QStringLiteral("kalır"));
    // The window is never shown: constructing it is enough to delete the two aliases. The Baska
    // key beside them must survive, so the shared parent key cannot simply be wiped.
    TFrm_Giris w;
    EXPECT_FALSE(store.keyExists(base + kAliasData));
    EXPECT_FALSE(store.keyExists(base + kAliasFirma));
    EXPECT_TRUE(store.keyExists(base + QStringLiteral("Baska")));
}

} // namespace

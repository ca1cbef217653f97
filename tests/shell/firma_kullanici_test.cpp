/*
 * Drives the company and user administration windows through their real buttons and keys, then
 * checks what reached the database. Each test passes a lambda to runCompanies() or runUsers(),
 * which queues it, opens the window modally and, once the lambda has closed it, checks that the
 * window is gone and its dataset closed. Inside the lambda the dataset shows the window's own
 * pending state, while committed() shows what is really stored, and several tests rest on the
 * difference. The fixture's dialogs collect messages until cleared and take their answers from a
 * queue that must be filled before the question comes up.
 */
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/application.h"
#include "shell/datamodule_firma.h"
#include "shell/firma_tanimlari.h"
#include "shell/kullanici.h"
#include "shell/passwords.h"
#include "tests/shell/shellfixture.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

using qv::platform::Message;
using qv::platform::MessageIcon;
using qv::platform::MessageKind;

namespace {

// The two windows give their buttons, pages and grids the same names, which lets one template
// check the state of either.
class CompaniesAndUsers : public qv::test::ShellFixture {
protected:
    // What another copy of the program would read: committed rows only.
    QVariant committed(const QString& sql, const QVariantList& params = {})
    {
        // A transaction of its own, so a change the window has made but not yet committed stays
        // out of the result.
        qv::data::Transaction tr(Frm_DataModule_Firma->IBDatabase);
        const QVariant v = qv::data::selectValue(Frm_DataModule_Firma->IBDatabase, &tr, sql, params);
        tr.commit();
        return v;
    }

    QStringList databaseFiles() const
    {
        // Name filters ignore case by default, so files ending in .FDB match too. Subfolders are
        // not searched, which leaves the template in Bos_Data out of the count.
        return QDir(databaseFolder()).entryList({QStringLiteral("*.fdb")}, QDir::Files);
    }

    void runCompanies(std::function<void(TFrm_Firma_Tanimlari&)> drive)
    {
        // Queued before the window is opened, because the opening call returns only after the
        // window has closed. The lambda therefore has to press Btn_Kapat itself as its last step.
        modal.queue(QStringLiteral("Frm_Firma_Tanimlari"),
                    [drive](QDialog& d) { drive(static_cast<TFrm_Firma_Tanimlari&>(d)); });
        Firma_Tanimlari_Ac();
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
        // The global pointer must be cleared and the dataset closed, so that the next opening in
        // the same test starts afresh.
        EXPECT_EQ(Frm_Firma_Tanimlari, nullptr);
        EXPECT_FALSE(Frm_DataModule_Firma->Tbl_Firma_Tanim->isActive());
    }

    void runUsers(std::function<void(TFrm_Kullanici&)> drive)
    {
        modal.queue(QStringLiteral("Frm_Kullanici"), [drive](QDialog& d) { drive(static_cast<TFrm_Kullanici&>(d)); });
        Kullanici_Ac();
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
        EXPECT_EQ(Frm_Kullanici, nullptr);
        EXPECT_FALSE(Frm_DataModule_Firma->Tbl_Kullanici->isActive());
    }

    // The record page is in use: only saving or giving up leaves it.
    template <typename W>
    static void expectRecordPage(W& w, bool inUse)
    {
        // Saving and giving up are possible only while the record page is in use, and closing only
        // while it is not. A test that wants Btn_Vazgec must therefore first enter the page by
        // Btn_Ekle or Btn_Degistir.
        EXPECT_EQ(w.Grid_Tanim->isEnabled(), inUse);
        EXPECT_EQ(w.Btn_Kaydet->isEnabled(), inUse);
        EXPECT_EQ(w.Btn_Vazgec->isEnabled(), inUse);
        EXPECT_EQ(w.Btn_Kapat->isEnabled(), !inUse);
        EXPECT_EQ(w.PageControl->currentWidget(), inUse ? w.Tab_Tanim : w.Tab_Liste);
    }
};

const QString kNoCode = QStringLiteral("Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz.");
// The comparison is exact, so the two spaces before "Boş" are part of the expected text.
const QString kNoNameOrPassword = QStringLiteral("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !");

TEST_F(CompaniesAndUsers, AddedCompanyGetsExactlyOneNewDatabaseNamedAfterTheMoment)
{
    // The new file's name depends on the moment of saving, so it is found by taking this list away
    // from the one read afterwards.
    const QStringList before = databaseFiles();
    runCompanies([&](TFrm_Firma_Tanimlari& w) {
        expectRecordPage(w, false);
        w.Btn_Ekle->click();
        EXPECT_EQ(w.Firma_Modu, 1);
        expectRecordPage(w, true);
        QTest::keyClicks(w.DB_FIRMA_KODU, QStringLiteral("ACME"));
        QTest::keyClicks(w.DB_UNVANI, QStringLiteral("Acme Ticaret"));
        // F2 saves from within an edit box just as Btn_Kaydet does, and brings the window back to
        // the list page.
        QTest::keyClick(w.DB_UNVANI, Qt::Key_F2);
        expectRecordPage(w, false);
        // After the save F2 has nothing to save: no second file, no message.
        QTest::keyClick(w.Grid_Liste, Qt::Key_F2);
        // Esc is not a way out; "&Kapat" is.
        QTest::keyClick(w.Grid_Liste, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Grid_Liste->model()->data(w.Grid_Liste->model()->index(0, 0)).toString(), QStringLiteral("ACME"));
        w.Btn_Kapat->click();
    });
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();

    QStringList added = databaseFiles();
    for (const QString& f : before)
        added.removeOne(f);
    ASSERT_EQ(added.size(), 1) << added.join(u' ').toStdString();
    // Four digits for the year and three groups of two, as in 2025_10_04_00.FDB. Only the year is
    // compared with today's date.
    const QRegularExpression scheme(QStringLiteral("^(\\d{4})_\\d{2}_\\d{2}_\\d{2}\\.FDB$"));
    const auto match = scheme.match(added.first());
    ASSERT_TRUE(match.hasMatch()) << added.first().toStdString();
    EXPECT_EQ(match.captured(1).toInt(), QDate::currentDate().year());
    // The row keeps the name without its extension: 2025_10_04_00 in DATA_YOL stands for the file
    // 2025_10_04_00.FDB.
    EXPECT_EQ(committed(QStringLiteral("select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = ?"), {QStringLiteral("ACME")})
                  .toString()
                  + QStringLiteral(".FDB"),
              added.first());
}

TEST_F(CompaniesAndUsers, CompanyWithoutCodeIsRefusedBeforeAnyFileIsMade)
{
    const QStringList before = databaseFiles();
    runCompanies([&](TFrm_Firma_Tanimlari& w) {
        w.Btn_Ekle->click();
        QTest::keyClicks(w.DB_UNVANI, QStringLiteral("Kodsuz"));
        w.Btn_Kaydet->click();
        // A failed ASSERT leaves only the lambda, not the test, so the checks after runCompanies()
        // still run.
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().first(),
                  (Message{MessageKind::Info, kNoCode, QStringLiteral("Bilgi"), MessageIcon::Information}));
        // The refusal comes before the copy, and the record page stays in use so that the missing
        // code can be typed in.
        EXPECT_EQ(databaseFiles(), before);
        expectRecordPage(w, true);

        // The second try, with the code, makes the one and only file.
        QTest::keyClicks(w.DB_FIRMA_KODU, QStringLiteral("K1"));
        w.Btn_Kaydet->click();
        expectRecordPage(w, false);
        w.Btn_Kapat->click();
    });
    // Two presses of Btn_Kaydet, one refused and one accepted, add a single file and a single row
    // with a database name.
    EXPECT_EQ(databaseFiles().size(), before.size() + 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FIRMA_TANIM where DATA_YOL is not null")).toInt(), 1);
}

TEST_F(CompaniesAndUsers, VazgecRemovesTheAddedCompany)
{
    // An existing company shows that giving up removes the added row alone and not its neighbour.
    addCompany(QStringLiteral("ESKI"), QStringLiteral("ESKI"));
    runCompanies([&](TFrm_Firma_Tanimlari& w) {
        auto* ds = Frm_DataModule_Firma->Tbl_Firma_Tanim;
        EXPECT_EQ(ds->recordCount(), 1);
        w.Btn_Ekle->click();
        // The added row counts in the dataset at once, before any save: 1 becomes 2, and F3 takes
        // it back to 1 with ESKI as the current row.
        EXPECT_EQ(ds->recordCount(), 2);
        QTest::keyClicks(w.DB_FIRMA_KODU, QStringLiteral("YENI"));
        QTest::keyClick(w.DB_FIRMA_KODU, Qt::Key_F3);
        expectRecordPage(w, false);
        EXPECT_EQ(ds->recordCount(), 1);
        EXPECT_EQ(ds->fieldByName(QStringLiteral("FIRMA_KODU")).asString(), QStringLiteral("ESKI"));
        w.Btn_Kapat->click();
    });
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 1);
}

TEST_F(CompaniesAndUsers, ChangeWithoutCompanyTellsSo)
{
    runCompanies([&](TFrm_Firma_Tanimlari& w) {
        // The test adds no company, so the list is empty and there is no row to change. The window
        // has to stay on the list page.
        w.Btn_Degistir->click();
        expectRecordPage(w, false);
        w.Btn_Kapat->click();
    });
    EXPECT_EQ(dialogs.messages(), (QList<Message>{{MessageKind::Info, QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"),
                                                   QStringLiteral("Bilgi"), MessageIcon::Information}}));
}

TEST_F(CompaniesAndUsers, FailedCopyIsReportedAndTheCompanyGetsNoDatabaseName)
{
    // Without the template there is nothing to copy, which makes the save fail at the file step.
    ASSERT_TRUE(QFile::remove(databaseFolder() + QStringLiteral("/Bos_Data/DATA.FDB")));
    const QStringList before = databaseFiles();
    runCompanies([&](TFrm_Firma_Tanimlari& w) {
        w.Btn_Ekle->click();
        QTest::keyClicks(w.DB_FIRMA_KODU, QStringLiteral("ACME"));
        w.Btn_Kaydet->click();
        ASSERT_EQ(dialogs.messages().size(), 1);
        const Message& m = dialogs.messages().first();
        EXPECT_EQ(m.kind, MessageKind::Warning);
        EXPECT_EQ(m.caption, QStringLiteral("Uyarı"));
        // Only the presence of a text is checked, not its wording.
        EXPECT_FALSE(m.text.isEmpty());
        expectRecordPage(w, true);
        // A name left in the row would point to a database that was never made.
        EXPECT_TRUE(Frm_DataModule_Firma->Tbl_Firma_Tanim->fieldByName(QStringLiteral("DATA_YOL")).isNull());
        w.Btn_Vazgec->click();
        w.Btn_Kapat->click();
    });
    // Neither a partly made file nor a row may remain after the failed save and Btn_Vazgec.
    EXPECT_EQ(databaseFiles(), before);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FIRMA_TANIM")).toInt(), 0);
}

TEST_F(CompaniesAndUsers, DatabaseNameMustStayAPlainFileName)
{
    addCompany(QStringLiteral("ESKI"), QStringLiteral("ESKI"));
    // A step up to the parent folder, a subfolder, and the bare parent itself: each would lead out
    // of the database folder or name no file in it.
    for (const QString& typed : {QStringLiteral("../ESKI"), QStringLiteral("alt/ESKI"), QStringLiteral("..")}) {
        // Messages pile up across the rounds, and each round expects exactly one.
        dialogs.clear();
        runCompanies([&](TFrm_Firma_Tanimlari& w) {
            w.Btn_Degistir->click();
            EXPECT_EQ(w.Firma_Modu, 2);
            // Selecting first makes the typed text replace ESKI; otherwise it would be added to
            // the old name.
            w.DB_DATA_YOL->selectAll();
            QTest::keyClicks(w.DB_DATA_YOL, typed);
            w.Btn_Kaydet->click();
            ASSERT_EQ(dialogs.messages().size(), 1) << typed.toStdString();
            EXPECT_EQ(dialogs.messages().first().caption, QStringLiteral("Uyarı"));
            expectRecordPage(w, true);
            w.Btn_Vazgec->click();
            w.Btn_Kapat->click();
        });
        // The refused name must not have been committed, so each round starts again from ESKI.
        EXPECT_EQ(committed(QStringLiteral("select DATA_YOL from FIRMA_TANIM")).toString(), QStringLiteral("ESKI"));
    }
}

TEST_F(CompaniesAndUsers, NewUserIsStoredWithAHashAndTheListMasksIt)
{
    // Gives the list a second row, so the masking is checked on an old user as well as on the new
    // one.
    addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")), {QStringLiteral("YONETICI")});
    runUsers([&](TFrm_Kullanici& w) {
        w.Btn_Ekle->click();
        expectRecordPage(w, true);
        // A new user starts without rights, stored as the word False rather than as null.
        EXPECT_EQ(Frm_DataModule_Firma->Tbl_Kullanici->fieldByName(QStringLiteral("YONETICI")).asString(),
                  QStringLiteral("False"));
        EXPECT_FALSE(w.DB_YONETICI->isChecked());
        // One click turns the right on from its False default; the stored value is checked at the
        // end as True/False.
        w.DB_STOK->click();
        QTest::keyClicks(w.DB_KULLANICI_ADI, QStringLiteral("ayse"));
        QTest::keyClicks(w.Ed_Sifre, QStringLiteral("Gizli.123"));
        QTest::keyClick(w.Ed_Sifre, Qt::Key_F2);
        expectRecordPage(w, false);
        // The typed password must not stay in the box, where a later save could take it for a new
        // one.
        EXPECT_TRUE(w.Ed_Sifre->text().isEmpty());

        auto* model = w.Grid_Liste->model();
        // Column 1 shows the same six stars in every row, whatever the row holds.
        for (int row = 0; row < model->rowCount(); ++row)
            EXPECT_EQ(model->data(model->index(row, 1)).toString(), QStringLiteral("******"));
        w.Btn_Kapat->click();
    });
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    const QString stored =
        committed(QStringLiteral("select SIFRE from KULLANICI where KULLANICI_ADI = 'ayse'")).toString();
    // Three separate checks: the value has the form of a hash, does not contain the typed text,
    // and still verifies against it.
    EXPECT_TRUE(qv::shell::isPasswordHash(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Gizli.123")));
    EXPECT_TRUE(qv::shell::verifyPassword(stored, QStringLiteral("Gizli.123")));
    EXPECT_EQ(committed(QStringLiteral("select STOK || '/' || YONETICI from KULLANICI where KULLANICI_ADI = 'ayse'"))
                  .toString(),
              QStringLiteral("True/False"));
}

TEST_F(CompaniesAndUsers, OnlyANewPasswordReplacesTheHashAndEndsTheRememberedLogin)
{
    const QString oldHash = qv::shell::hashPassword(QStringLiteral("eski"));
    const qint64 id = addUser(QStringLiteral("ayse"), oldHash);
    {
        // Written straight to the row and committed, so that there is a token for the password
        // change to remove and for the other save to keep.
        qv::data::Transaction tr(Frm_DataModule_Firma->IBDatabase);
        qv::data::Statement st(Frm_DataModule_Firma->IBDatabase, &tr);
        st.setSql(QStringLiteral("update KULLANICI set ANIMSA_TOKEN = 'jeton' where ID = ?"));
        st.setParams({id});
        st.execute();
        tr.commit();
    }
    addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
    loginAs(QStringLiteral("DEMO"), QStringLiteral("ayse"));
    // The session's own dataset, separate from the Tbl_Kullanici that the window edits.
    auto* loggedIn = Frm_DataModule_Firma->Tbl_Kullanicilar;
    // The right must be off to begin with, as the click below toggles it and is expected to turn
    // it on.
    ASSERT_FALSE(loggedIn->fieldByName(QStringLiteral("CARI")).isTrueFlag());

    runUsers([&](TFrm_Kullanici& w) {
        // A right changed, the password left alone.
        w.Btn_Degistir->click();
        w.DB_CARI->click();
        w.Btn_Kaydet->click();
        // The save has to reach the session's dataset too, and leave it on the same user, so that
        // the changed right holds without a new login.
        EXPECT_TRUE(loggedIn->fieldByName(QStringLiteral("CARI")).isTrueFlag());
        EXPECT_EQ(loggedIn->fieldByName(QStringLiteral("KULLANICI_ADI")).asString(), QStringLiteral("ayse"));
        // An empty password box means no change: the stored hash stays the same to the letter, and
        // the token stays with it.
        EXPECT_EQ(committed(QStringLiteral("select SIFRE from KULLANICI where ID = ?"), {id}).toString(), oldHash);
        EXPECT_EQ(committed(QStringLiteral("select ANIMSA_TOKEN from KULLANICI where ID = ?"), {id}).toString(),
                  QStringLiteral("jeton"));

        w.Btn_Degistir->click();
        QTest::keyClicks(w.Ed_Sifre, QStringLiteral("yeni"));
        w.Btn_Kaydet->click();
        w.Btn_Kapat->click();
    });
    // The new password verifies, the old one no longer does, and the token is null, so a
    // remembered login made with the old password ends.
    const QString stored = committed(QStringLiteral("select SIFRE from KULLANICI where ID = ?"), {id}).toString();
    EXPECT_TRUE(qv::shell::verifyPassword(stored, QStringLiteral("yeni")));
    EXPECT_FALSE(qv::shell::verifyPassword(stored, QStringLiteral("eski")));
    EXPECT_TRUE(committed(QStringLiteral("select ANIMSA_TOKEN from KULLANICI where ID = ?"), {id}).isNull());
}

TEST_F(CompaniesAndUsers, UserWithoutNameOrPasswordIsRefused)
{
    // Gives the window a user to close with, since Btn_Kapat refuses an empty list, and makes 1
    // the expected count after every refusal.
    addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")));
    // No name, no password, and a name of spaces only, which has to count as empty.
    const struct {
        const char* name;
        const char* password;
    } cases[] = {{"", "sifre"}, {"veli", ""}, {"   ", "sifre"}};
    for (const auto& c : cases) {
        dialogs.clear();
        runUsers([&](TFrm_Kullanici& w) {
            w.Btn_Ekle->click();
            QTest::keyClicks(w.DB_KULLANICI_ADI, QString::fromUtf8(c.name));
            QTest::keyClicks(w.Ed_Sifre, QString::fromUtf8(c.password));
            w.Btn_Kaydet->click();
            // The whole list is compared, so a second message would fail the test as well.
            EXPECT_EQ(dialogs.messages(), (QList<Message>{{MessageKind::Info, kNoNameOrPassword, QStringLiteral("Bilgi"),
                                                           MessageIcon::Information}}))
                << c.name << "/" << c.password;
            expectRecordPage(w, true);
            w.Btn_Vazgec->click();
            w.Btn_Kapat->click();
        });
        EXPECT_EQ(committed(QStringLiteral("select count(*) from KULLANICI")).toInt(), 1);
    }
}

TEST_F(CompaniesAndUsers, LastUserCannotBeDeletedAndADeletionWaitsForTheNextSave)
{
    addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")));
    runUsers([&](TFrm_Kullanici& w) {
        auto* ds = Frm_DataModule_Firma->Tbl_Kullanici;
        // With one user left the refusal comes without a question, so no answer is queued for it.
        w.Btn_Sil->click();
        EXPECT_EQ(dialogs.messages().last(),
                  (Message{MessageKind::Info, QStringLiteral("Tek Kullanıcıda Silme İşlemi Yapılamaz !"),
                           QStringLiteral("Bilgi"), MessageIcon::Information}));
        EXPECT_EQ(ds->recordCount(), 1);

        w.Btn_Ekle->click();
        QTest::keyClicks(w.DB_KULLANICI_ADI, QStringLiteral("veli"));
        QTest::keyClicks(w.Ed_Sifre, QStringLiteral("v"));
        w.Btn_Kaydet->click();
        ASSERT_EQ(ds->recordCount(), 2);

        // Used in order: the first deletion is answered No and keeps 2 rows, the second Yes and
        // leaves 1.
        dialogs.queueAnswers({false, true});
        w.Btn_Sil->click();
        EXPECT_EQ(ds->recordCount(), 2);
        w.Btn_Sil->click();
        EXPECT_EQ(ds->recordCount(), 1);
        EXPECT_EQ(dialogs.messages().last(),
                  (Message{MessageKind::Question, QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"),
                           QStringLiteral("Bilgi"), MessageIcon::Warning}));
        // The dataset already shows 1 row while the database still has 2, because the deletion
        // waits uncommitted and closing the window does not save it.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from KULLANICI")).toInt(), 2);
        w.Btn_Kapat->click();
    });
    // Both answers were used, so the program asked exactly twice.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // Vazgeç of the next window brings the deleted user back.
    runUsers([&](TFrm_Kullanici& w) {
        // Btn_Vazgec is enabled only on the record page, so the change is begun just to be given
        // up. That also undoes the waiting deletion, and the count goes from 1 back to 2.
        w.Btn_Degistir->click();
        w.Btn_Vazgec->click();
        EXPECT_EQ(Frm_DataModule_Firma->Tbl_Kullanici->recordCount(), 2);
        w.Btn_Kapat->click();
    });
}

// The session reads its rights from the logged-in user's row; deleting that
// row would hand the session the rights of whichever user came next.
TEST_F(CompaniesAndUsers, TheLoggedInUserCannotBeDeleted)
{
    addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")));
    addUser(QStringLiteral("ayse"), qv::shell::hashPassword(QStringLiteral("y")), {QStringLiteral("YONETICI")});
    addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
    loginAs(QStringLiteral("DEMO"), QStringLiteral("ayse"));
    runUsers([&](TFrm_Kullanici& w) {
        auto* ds = Frm_DataModule_Firma->Tbl_Kullanici;
        // Btn_Sil works on the dataset's current row, so the row is chosen here first.
        ASSERT_TRUE(ds->locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("ayse")));
        w.Btn_Sil->click();
        // The warning is the only message: the program refuses before it asks whether to delete.
        EXPECT_EQ(dialogs.messages(), (QList<Message>{{MessageKind::Warning, QStringLiteral("Oturum açmış kullanıcı silinemez."),
                                                       QStringLiteral("Uyarı"), MessageIcon::Warning}}));
        EXPECT_EQ(ds->recordCount(), 2);

        // Another user goes as before.
        ASSERT_TRUE(ds->locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("admin")));
        dialogs.queueAnswers({true});
        w.Btn_Sil->click();
        EXPECT_EQ(ds->recordCount(), 1);
        // Begins a change only to give it up, which takes back the deletion of admin before the
        // window closes.
        w.Btn_Degistir->click();
        w.Btn_Vazgec->click();
        w.Btn_Kapat->click();
    });
    // Neither the refused deletion nor the other user's may move the session to a different row.
    EXPECT_EQ(Frm_DataModule_Firma->Tbl_Kullanicilar->fieldByName(QStringLiteral("KULLANICI_ADI")).asString(),
              QStringLiteral("ayse"));
}

TEST_F(CompaniesAndUsers, KapatRefusesAnEmptyListAndAsksAboutAPendingEdit)
{
    runUsers([&](TFrm_Kullanici& w) {
        // No user has been added yet, so the window has to stay open until there is one.
        w.Btn_Kapat->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(dialogs.messages(), (QList<Message>{{MessageKind::Info, QStringLiteral("Kullanıcı ekleyiniz"),
                                                       qv::platform::applicationTitle(), MessageIcon::None}}));
        w.Btn_Ekle->click();
        QTest::keyClicks(w.DB_KULLANICI_ADI, QStringLiteral("admin"));
        QTest::keyClicks(w.Ed_Sifre, QStringLiteral("x"));
        w.Btn_Kaydet->click();
        w.Btn_Kapat->click();
    });

    const Message ask{MessageKind::Question, QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
                      QStringLiteral("Onay"), MessageIcon::Information};
    // No comes first and Yes second, on the same user row. Either way the window closes after the
    // answer.
    for (const bool yes : {false, true}) {
        dialogs.clear();
        dialogs.queueAnswer(yes);
        // A different name for each answer, so the value of one round cannot pass for that of the
        // other.
        const QString name = yes ? QStringLiteral("Kaydedilen") : QStringLiteral("Vazgeçilen");
        runUsers([&](TFrm_Kullanici& w) {
            auto* ds = Frm_DataModule_Firma->Tbl_Kullanici;
            // Edited through the dataset and not through Btn_Degistir, because on the record page
            // Btn_Kapat is disabled and the question could not come up.
            ds->edit();
            ds->fieldByName(QStringLiteral("ADI_SOYADI")).setValue(name);
            w.Btn_Kapat->click();
        });
        EXPECT_EQ(dialogs.messages(), QList<Message>{ask});
        // The name must be stored exactly when the answer was Yes: after No the comparison gives
        // false, which equals yes being false.
        EXPECT_EQ(committed(QStringLiteral("select ADI_SOYADI from KULLANICI")).toString() == name, yes) << yes;
    }
}

} // namespace

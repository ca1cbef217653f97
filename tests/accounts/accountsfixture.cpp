/*
 * Gives the account tests a company to log in to, rows to work on and a way to drive modal
 * windows. The constructor only adds the company; loginWith adds the user, logs in and opens the
 * definitions, so it comes before any use of the account windows. Handlers queued with onModal run
 * later, when a window opens, and expectModalRunsClean then checks that each one was used.
 */
#include "tests/accounts/accountsfixture.h"

#include "accounts/cari_kart.h"
#include "accounts/cari_liste.h"
#include "accounts/ozel_fiyat.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/gridlayout.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"

#include <QDialog>
#include <QTest>

namespace qv::test {

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // QTest::keyClick takes a char, so 'a' (97) goes that way, while 'ş' (351) is sent as an
        // event without a key code that carries the letter as its text.
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

AccountsFixture::AccountsFixture()
{
    addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
}

AccountsFixture::~AccountsFixture()
{
    // These globals outlive a single test, so they are reset here or the next test in the process
    // would inherit them.
    delete Frm_Cari_Liste;
    GibSorgu_Olustur = nullptr;
    Ozel_Fiyat_Yeni_Urun = nullptr;
    Ozel_Fiyat_Urun_Incele = nullptr;
    Cari_Hareket_Goster = nullptr;
    platform::setShiftHeldSource({});
    Cari_Kart_Modu = 0;
}

void AccountsFixture::loginWith(const QStringList& rights)
{
    addUser(QStringLiteral("kisi"), QStringLiteral("x"), rights);
    loginAs(QStringLiteral("DEMO"), QStringLiteral("kisi"));
    // What the main window's start does: amounts show with the company's decimals.
    Frm_DataModule->Tbl_Tanimlar->open();
    Frm_DataModule->Para_Ondalik();
    Frm_DataModule->Miktar_Ondalik();
}

qint64 AccountsFixture::addAccount(const QString& kodu, const QString& unvani, const QString& vergiNo)
{
    const qint64 id = committed(QStringLiteral("select gen_id(GEN_CARI_ID, 1) from rdb$database")).toLongLong();
    // An empty code or tax number is stored as NULL, not as an empty string.
    exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI, VERGI_NO) values (?, ?, ?, ?)"),
         {id, kodu.isEmpty() ? QVariant() : QVariant(kodu), unvani,
          vergiNo.isEmpty() ? QVariant() : QVariant(vergiNo)});
    return id;
}

void AccountsFixture::addMovement(qint64 cariId, const QString& borc, const QString& alacak)
{
    exec(QStringLiteral("insert into CARI_HAREKET (ID, CARI_ID, TARIH, BORC, ALACAK) "
                        "values (gen_id(GEN_CARI_HAREKET_ID, 1), ?, current_date, ?, ?)"),
         {cariId, borc, alacak});
}

void AccountsFixture::onModal(const QString& objectName, std::function<void(QDialog&)> drive)
{
    modal.queue(objectName, std::move(drive));
}

void AccountsFixture::expectModalRunsClean()
{
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    EXPECT_EQ(modal.pendingHandlers(), 0);
}

} // namespace qv::test

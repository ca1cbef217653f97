/*
 * Prepares a logged-in stock user for each test and offers helpers for rows and widgets. SetUp()
 * adds the user and the company, logs in and then loads the settings that the main window would
 * have loaded. The widget helpers send the events and signals that a user's action causes, since
 * setting a value alone would not reach every handler.
 */
#include "tests/stock/stockfixture.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/datamodule.h"
#include "shell/passwords.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace qv::test {

void StockFixture::SetUp()
{
    // The login names both the company and the user, so they are added first. A derived fixture
    // changes the user's columns by overriding rights().
    addUser(QStringLiteral("stokcu"), shell::hashPassword(QStringLiteral("x")), rights());
    addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
    loginAs(QStringLiteral("DEMO"), QStringLiteral("stokcu"));
    // What the main window's start does.
    Frm_DataModule->Tbl_Tanimlar->open();
    Frm_DataModule->Para_Ondalik();
    Frm_DataModule->Miktar_Ondalik();
}

void StockFixture::TearDown()
{
    // A handler still queued here means that a window the test expected never opened.
    EXPECT_EQ(modal.pendingHandlers(), 0);
}

QStringList StockFixture::rights() const
{
    return {QStringLiteral("STOK"), QStringLiteral("EKLE"), QStringLiteral("DEGISTIR"), QStringLiteral("SIL"),
            QStringLiteral("INCELE")};
}

int StockFixture::count(const QString& table)
{
    // The table is one of the test's own names.
    return committed(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

qint64 StockFixture::addProduct(const QString& code, const QString& name, const QString& barcode)
{
    // The ID is drawn before the insert so that it can be returned and used for the product's
    // movements.
    const qint64 id = committed(QStringLiteral("select gen_id(GEN_STOK_ID, 1) from rdb$database")).toLongLong();
    // An empty barcode is stored as null, not as an empty text.
    exec(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, BARKOD) values (?, ?, ?, ?)"),
         {id, code, name, barcode.isEmpty() ? QVariant() : QVariant(barcode)});
    return id;
}

void StockFixture::typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // The letter travels in the event's text; the key code stays unknown because letters such
        // as "ş" are taken from the text alone.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void StockFixture::choose(QComboBox* box, const QString& text)
{
    // A missing item fails the test here and leaves the box as it was; the assertion returns from
    // this helper only.
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    // setCurrentIndex() does not emit activated(), which a user's choice does, so handlers bound
    // to that signal need it sent by hand.
    emit box->activated(i);
}

void StockFixture::expectQuiet()
{
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

} // namespace qv::test

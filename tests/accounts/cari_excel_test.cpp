/*
 * Drives the spreadsheet import of accounts from a generated .xls file to the rows in CARI. Each
 * run writes a sheet, queues a handler that maps the columns and picks the group, and then opens
 * the window, which blocks until the handler has closed it. The results are read back through a
 * separate transaction and compared as text, along with the message shown to the user.
 */
#include "accounts/cari_excel.h"
#include "accounts/cari_liste.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/choosers.h"
#include "platform/service.h"
#include "shell/datamodule.h"
#include "tests/accounts/accountsfixture.h"
#include "tests/support/eskixls.h"

#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

using qv::test::BiffSheet;

class CariExcel : public qv::test::AccountsFixture {
protected:
    CariExcel() : choosersGuard(qv::platform::setChoosers, choosers)
    {
        loginWith({QStringLiteral("CARI")});
        exec(QStringLiteral("insert into CARI_GRUP (PR_ID, PR_PARENT, PR_NAME) values (1, -1, 'Müşteriler')"));
        exec(QStringLiteral("insert into CARI_GRUP (PR_ID, PR_PARENT, PR_NAME) values (2, -1, 'Bayiler')"));
    }

    // Imports the cells through the account list's button: title in column 1,
    // tax number in 2, rows `ilk` to `son`, into group 2.
    void import(const QList<BiffSheet::Value>& cells, int ilk, int son, bool vergiNo = false)
    {
        // The counter gives each import its own file, so a second run in one test does not
        // overwrite the first.
        const QString file = dir.filePath(QStringLiteral("cariler%1.xls").arg(++sheets));
        qv::test::writeXls(file, cells);
        // Capturing by reference works because the handler runs inside Cari_Excel_Ac below, while
        // these locals still exist.
        onModal(QStringLiteral("Frm_Cari_Excel"), [&](QDialog& d) {
            auto& w = static_cast<TFrm_Cari_Excel&>(d);
            w.kolon(QStringLiteral("UNVANI"))->setValue(1);
            if (vergiNo)
                w.kolon(QStringLiteral("VERGI_NO"))->setValue(2);
            w.ed_baslangic->setValue(ilk);
            w.ed_bitis->setValue(son);
            // Index 1 is the second root group, which the expected rows show to be the one with
            // PR_ID 2.
            w.cxDBTreeList1->setCurrentItem(w.cxDBTreeList1->topLevelItem(1));
            // The file answer has to be queued before the click, since the chooser is asked while
            // the click is being handled.
            choosers.queueAnswer(file);
            QTest::mouseClick(w.cxButton1, Qt::LeftButton);
            // A window still open after the click would keep the modal call from returning.
            if (w.isVisible())
                w.close();
        });
        Cari_Excel_Ac();
    }

    // UNVANI|VERGI_NO|CARI_GRUP_ID of every account, in key order.
    QStringList accounts()
    {
        qv::data::Transaction tr(Frm_DataModule->IBDatabase);
        qv::data::Statement st(Frm_DataModule->IBDatabase, &tr);
        // KODU stands between title and tax number, and NULL becomes empty text, so an account
        // with only a title and group reads "Öztürk|||2".
        st.setSql(QStringLiteral("select UNVANI, KODU, VERGI_NO, CARI_GRUP_ID from CARI order by ID"));
        QStringList out;
        for (st.execute(); !st.eof(); st.next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(st.value(QStringLiteral("UNVANI")).toString(), st.value(QStringLiteral("KODU")).toString(),
                            st.value(QStringLiteral("VERGI_NO")).toString(),
                            st.value(QStringLiteral("CARI_GRUP_ID")).toString());
        return out;
    }

    QTemporaryDir dir;
    int sheets = 0;
    // Declared before choosersGuard, so it is built before the guard installs it and destroyed
    // after the guard has gone.
    qv::platform::ScriptedChoosers choosers;
    qv::platform::ScopedOverride<qv::platform::Choosers> choosersGuard;
};

// Rows 2 to 5 with only the title mapped: four accounts with their title and
// the chosen group; a numeric tax number arrives as its text.
TEST_F(CariExcel, RowsTwoToFiveBecomeFourAccountsOfTheChosenGroup)
{
    import({{1, 1, QStringLiteral("Ünvan")},
            {2, 1, QStringLiteral("Şahin Ltd.")},
            {2, 2, 1234567890.0},
            {3, 1, QStringLiteral("Çelik A.Ş.")},
            {4, 1, QStringLiteral("Öztürk")},
            {5, 1, QStringLiteral("Işık")},
            {5, 2, QStringLiteral("0012345678")},
            {6, 1, QStringLiteral("Fazla")}},
           2, 5, true);
    // Rows 1 and 6 lie outside the range 2 to 5 and are left out. The text "0012345678" keeps its
    // leading zeros.
    EXPECT_EQ(accounts(), (QStringList{QStringLiteral("Şahin Ltd.||1234567890|2"), QStringLiteral("Çelik A.Ş.|||2"),
                                       QStringLiteral("Öztürk|||2"), QStringLiteral("Işık||0012345678|2")}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("Aktarım İşlemi Tamamlandı.\nEklenen: 4, Güncellenen: 0, Atlanan: 0"));
    EXPECT_EQ(Frm_Cari_Excel, nullptr);
    expectModalRunsClean();
}

// Accounts are never matched: the same title twice is two accounts. A row
// the card cannot take (a title past its 250 characters) undoes the run.
TEST_F(CariExcel, DuplicatesAreKeptAndAFailingRowUndoesTheRun)
{
    import({{1, 1, QStringLiteral("Aynı")}, {2, 1, QStringLiteral("Aynı")}}, 1, 2);
    EXPECT_EQ(accounts(), (QStringList{QStringLiteral("Aynı|||2"), QStringLiteral("Aynı|||2")}));

    // Without this the message of the first import would still be counted below.
    dialogs.clear();
    import({{1, 1, QStringLiteral("Yeni")}, {2, 1, QString(251, u'x')}}, 1, 2);
    // Row 1, "Yeni", is valid but is undone together with row 2, whose 251 characters are one too
    // many; the two accounts are those of the first import.
    EXPECT_EQ(accounts().size(), 2);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(
        QStringLiteral("Aktarım yapılamadı; hiçbir satır kaydedilmedi.\nSatır 2: Cari Ünvanı kolon 1: en çok "
                       "250 karakter alır.")))
        << dialogs.messages()[0].text.toStdString();
    // Committing the shared edit transaction would bring out any row the failed run had left
    // pending in it.
    Frm_DataModule->Tr_Edit1->commitRetaining();
    EXPECT_EQ(accounts().size(), 2);
}

} // namespace

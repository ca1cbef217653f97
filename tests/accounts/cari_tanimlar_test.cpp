/*
 * Exercises the windows for account groups and account regions, and the way a region added from
 * the account card comes back to that card. A helper registers a handler, opens the window, which
 * blocks until the handler is done, and then checks that the modal runs ended cleanly. Changes are
 * made through the window's own actions and keys, and the outcome is read back with committed
 * queries once the window has closed. Answers to confirmation questions are queued before the
 * action that asks them.
 */
#include "accounts/accountsui.h"
#include "accounts/cari_bolge.h"
#include "accounts/cari_grup.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_liste.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/accountsfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

class GroupsAndRegions : public qv::test::AccountsFixture {
protected:
    GroupsAndRegions() { loginWith(kKullaniciYetkiColumns); }

    void groups(std::function<void(TFrm_Cari_Grup&)> drive)
    {
        onModal(QStringLiteral("Frm_Cari_Grup"), [drive](QDialog& d) { drive(static_cast<TFrm_Cari_Grup&>(d)); });
        Cari_Grup_Ac(nullptr);
        expectModalRunsClean();
    }
    void regions(std::function<void(TFrm_Cari_Bolge&)> drive)
    {
        onModal(QStringLiteral("Frm_Cari_Bolge"), [drive](QDialog& d) { drive(static_cast<TFrm_Cari_Bolge&>(d)); });
        Cari_Bolge_Ac(nullptr);
        expectModalRunsClean();
    }
    // Reads committed data, so work still pending in a window's transaction is not counted. The
    // table name is pasted into the SQL because an identifier cannot be bound as a parameter.
    int count(const char* table) { return committed(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(); }
};

TEST_F(GroupsAndRegions, NewGroupIsNamedInPlaceAndKeptOnlyBySave)
{
    // The cancelled round comes first: a group left behind by it would make the count 2 after the
    // saved round.
    for (const bool save : {false, true}) {
        groups([save](TFrm_Cari_Grup& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Cari Grup - İşlemler"));
            EXPECT_FALSE(w.mn_alt_grup_ekle->isVisible());
            w.mn_grup_ekle->trigger();
            QTreeWidgetItem* item = w.cxDBTreeList1->currentItem();
            ASSERT_NE(item, nullptr);
            item->setText(0, QStringLiteral("Toptancılar"));
            (save ? w.btn_kaydet : w.btn_iptal)->click();
        });
        EXPECT_EQ(count("CARI_GRUP"), save ? 1 : 0);
    }
    // A top-level group has a null parent. Without coalesce the null would turn the whole
    // concatenated text into null.
    EXPECT_EQ(committed(QStringLiteral("select PR_NAME || '|' || coalesce(PR_PARENT, -1) from CARI_GRUP")).toString(),
              QStringLiteral("Toptancılar|-1"));
    EXPECT_EQ(Cari_Grup_Modu, 0);
}

// Group 1 has group 2 under it and group 3 is used by an account, so both are refused at first.
// Once 2 is deleted, 1 can go as well, and only 3 is left after saving.
TEST_F(GroupsAndRegions, GroupWithASubGroupOrAnAccountIsNotDeleted)
{
    exec(QStringLiteral("insert into CARI_GRUP (PR_ID, PR_NAME) values (1, 'Üst')"));
    exec(QStringLiteral("insert into CARI_GRUP (PR_ID, PR_PARENT, PR_NAME) values (2, 1, 'Alt')"));
    exec(QStringLiteral("insert into CARI_GRUP (PR_ID, PR_NAME) values (3, 'Kullanılan')"));
    const qint64 id = addAccount(QStringLiteral("1"), QStringLiteral("Gruplu"));
    exec(QStringLiteral("update CARI set CARI_GRUP_ID = 3 where ID = ?"), {id});
    groups([this](TFrm_Cari_Grup& w) {
        ASSERT_EQ(w.itemOf(2)->parent(), w.itemOf(1));
        w.cxDBTreeList1->setCurrentItem(w.itemOf(1));
        w.mn_grup_sil->trigger();
        w.cxDBTreeList1->setCurrentItem(w.itemOf(3));
        w.mn_grup_sil->trigger();
        // The list is exact, so it also shows that neither refusal was preceded by a question, for
        // which no answer had been queued.
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{QStringLiteral("Önce Alt grup silinmeli !"), QStringLiteral("Bu cari grup silinemez !")}));
        dialogs.queueAnswer(true);
        w.cxDBTreeList1->setCurrentItem(w.itemOf(2));
        w.mn_grup_sil->trigger();
        EXPECT_EQ(w.itemOf(2), nullptr);
        // The sub-group is gone, so its parent may go now.
        dialogs.queueAnswer(true);
        w.cxDBTreeList1->setCurrentItem(w.itemOf(1));
        w.mn_grup_sil->trigger();
        w.btn_kaydet->click();
    });
    EXPECT_EQ(count("CARI_GRUP"), 1);
    EXPECT_EQ(committed(QStringLiteral("select PR_NAME from CARI_GRUP")).toString(), QStringLiteral("Kullanılan"));
}

TEST_F(GroupsAndRegions, RegionInUseIsDeletedAndItsAccountsShowNoRegion)
{
    exec(QStringLiteral("insert into CARI_BOLGE (ID, BOLGE) values (5, 'Karadeniz')"));
    const qint64 id = addAccount(QStringLiteral("1"), QStringLiteral("Trabzonlu"));
    exec(QStringLiteral("update CARI set BOLGE_ID = 5 where ID = ?"), {id});
    regions([this](TFrm_Cari_Bolge& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Cari Bölge Tanımları"));
        EXPECT_TRUE(w.cxGrid1->isColumnHidden(0));
        EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("1"));
        dialogs.queueAnswer(true);
        QTest::keyClick(w.cxGrid1, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("0"));
        // The list is empty by now, so the key brings a notice instead of a question and needs no
        // queued answer.
        QTest::keyClick(w.cxGrid1, Qt::Key_Delete, Qt::ShiftModifier);
        QTest::keyClick(w.cxGrid1, Qt::Key_F2);
    });
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                            QStringLiteral("Silinecek kayıt bulunamadı !")}));
    EXPECT_EQ(count("CARI_BOLGE"), 0);
    // The account row survives the deletion with its region set to null, rather than keeping the
    // id 5 of a region that no longer exists.
    EXPECT_TRUE(committed(QStringLiteral("select BOLGE_ID from CARI where ID = ?"), {id}).isNull());
}

TEST_F(GroupsAndRegions, RegionAddedFromTheCardIsOfferedThere)
{
    const qint64 id = addAccount(QStringLiteral("1"), QStringLiteral("Bölgesiz"), QStringLiteral("1234567890"));
    onModal(QStringLiteral("Frm_Cari_Kart"), [this](QDialog& d) {
        auto& card = static_cast<TFrm_Cari_Kart&>(d);
        EXPECT_EQ(card.DB_BOLGE_ID->count(), 0);
        // Registered before cxButton2 is clicked, because that click opens the region window on
        // top of the card and returns only after it has closed.
        onModal(QStringLiteral("Frm_Cari_Bolge"), [](QDialog& r) {
            auto& w = static_cast<TFrm_Cari_Bolge&>(r);
            QTest::keyClick(w.cxGrid1, Qt::Key_Insert);
            // The new row's name is being typed in the grid when F2 comes.
            QWidget* editor = QApplication::focusWidget();
            // Focus has to have moved from the grid to the cell's editor; otherwise the text would
            // be typed into the grid itself.
            ASSERT_NE(editor, w.cxGrid1);
            qv::test::typeText(editor, QStringLiteral("Akdeniz"));
            // F2 goes to the open editor, so the unfinished text has to reach the row before the
            // window saves and closes.
            QTest::keyClick(editor, Qt::Key_F2);
        });
        card.cxButton2->click();
        ASSERT_EQ(card.DB_BOLGE_ID->count(), 1);
        card.DB_BOLGE_ID->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
        // signal is sent by hand.
        emit card.DB_BOLGE_ID->activated(0);
        card.bt_kaydet->click();
    });
    Cari_Kart_Duzenle(nullptr, id);
    expectModalRunsClean();
    // The inner join gives a row only if the card stored the id of the region just added.
    EXPECT_EQ(committed(QStringLiteral("select b.BOLGE from CARI c join CARI_BOLGE b on b.ID = c.BOLGE_ID "
                                       "where c.ID = ?"),
                        {id})
                  .toString(),
              QStringLiteral("Akdeniz"));
}

} // namespace

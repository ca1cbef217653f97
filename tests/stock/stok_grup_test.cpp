/*
 * Drives the product group tree window from end to end. Each test writes STOK_GRUP rows, opens the
 * window with a callback that works its controls, and then compares the tree, the stored rows or
 * the recorded messages with what it expects. Rows and queued dialog answers have to be in place
 * before the window opens, and the callback has to finish by closing it.
 */
#include "shell/datamodule.h"
#include "stock/stok_grup.h"
#include "ui/tanimpenceresi.h"
#include "tests/stock/stockfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class GroupTree : public qv::test::StockFixture {
protected:
    // A null QVariant as parent stores a NULL PR_PARENT, which is a different case from the -1
    // used for top groups.
    void group(int id, QVariant parent, const QString& name)
    {
        // New groups take keys after the ones written here.
        exec(QStringLiteral("alter sequence GEN_STOK_GRUP_ID restart with 100"));
        exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_PARENT, PR_NAME) values (?, ?, ?)"), {id, parent, name});
    }

    // The callback is registered before Stok_Grup_Ac() because the window is expected to be gone,
    // with its global pointer null, once that call returns. The callback therefore ends with a
    // button click or a closing key.
    void onTree(std::function<void(TFrm_Stok_Grup&)> drive)
    {
        expectWindow<TFrm_Stok_Grup>(QStringLiteral("Frm_Stok_Grup"), drive);
        Stok_Grup_Ac();
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
        EXPECT_EQ(Frm_Stok_Grup, nullptr);
    }

    // The tree as text: each group with its children in brackets.
    static QString shape(QTreeWidgetItem* item)
    {
        // Recurses depth first and leaves a leaf without brackets, so Gıda with leaves Meyve and
        // Sebze gives "Gıda[Meyve,Sebze]".
        QString s = item->text(0);
        if (item->childCount()) {
            QStringList children;
            for (int i = 0; i < item->childCount(); ++i)
                children << shape(item->child(i));
            s += u'[' + children.join(u',') + u']';
        }
        return s;
    }
    static QString shape(QTreeWidget* tree)
    {
        QStringList top;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            top << shape(tree->topLevelItem(i));
        return top.join(u' ');
    }

    // Looks the group up by name, so names must be unique within a test. Check for NULL with
    // isNull(), since toInt() turns it into 0.
    QVariant parentOf(const QString& name)
    {
        return committed(QStringLiteral("select PR_PARENT from STOK_GRUP where PR_NAME = ?"), {name});
    }
};

TEST_F(GroupTree, GroupsSitUnderTheirParentsAndOrphansAndLoopsAtTheTop)
{
    group(1, -1, QStringLiteral("Gıda"));
    // Written before key 2 but expected after it, so the siblings' order cannot come from the
    // order of insertion.
    group(3, 1, QStringLiteral("Sebze"));
    group(2, 1, QStringLiteral("Meyve"));
    group(4, 2, QStringLiteral("Çilek"));
    // No group has key 99, so this one is expected at the top.
    group(5, 99, QStringLiteral("Öksüz"));
    // 6 and 7 name each other as parent. Both are expected at the top, while 8, which only hangs
    // from the loop, stays under 6.
    group(6, 7, QStringLiteral("Döngü A"));
    group(7, 6, QStringLiteral("Döngü B"));
    group(8, 6, QStringLiteral("Döngü Altı"));
    group(9, QVariant(), QStringLiteral("Boş Üst"));
    onTree([this](TFrm_Stok_Grup& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Ürün Grupları - İşlemler"));
        EXPECT_EQ(shape(w.cxDBTreeList1),
                  QStringLiteral("Gıda[Meyve[Çilek],Sebze] Öksüz Döngü A[Döngü Altı] Döngü B Boş Üst"));
        w.cxButton2->click();
    });
}

TEST_F(GroupTree, NewGroupsAreSiblingsOfTheFocusedOne)
{
    group(1, -1, QStringLiteral("Gıda"));
    group(2, 1, QStringLiteral("Meyve"));
    onTree([&](TFrm_Stok_Grup& w) {
        auto add = [&w](qint64 focused, const QString& name) {
            // Key 0 stands for no focused group and clears the current item.
            w.cxDBTreeList1->setCurrentItem(focused ? w.grupItem(focused) : nullptr);
            w.GrupEkle1->trigger();
            // The new group's name is typed in place at once.
            auto* editor = qobject_cast<QLineEdit*>(
                static_cast<TanimGridDelegate*>(w.cxDBTreeList1->itemDelegate())->acikEditor());
            // A failed assertion returns from this lambda only, so the later add calls still run.
            ASSERT_NE(editor, nullptr);
            typeText(editor, name);
        };
        add(1, QStringLiteral("İçecek"));
        add(2, QStringLiteral("Kuruyemiş"));
        add(0, QStringLiteral("Serbest"));
        QTest::keyClick(w.cxDBTreeList1, Qt::Key_F2);
    });
    expectQuiet();
    // Each new group takes the parent of the focused one: -1 from group 1, 1 from group 2, and
    // NULL when nothing was focused.
    EXPECT_EQ(parentOf(QStringLiteral("İçecek")).toInt(), -1);
    EXPECT_EQ(parentOf(QStringLiteral("Kuruyemiş")).toInt(), 1);
    EXPECT_TRUE(parentOf(QStringLiteral("Serbest")).isNull());
    EXPECT_EQ(count(QStringLiteral("STOK_GRUP")), 5);

    // Added and cancelled: gone.
    onTree([&](TFrm_Stok_Grup& w) {
        w.GrupEkle1->trigger();
        QTest::keyClick(w.cxDBTreeList1, Qt::Key_F3);
    });
    EXPECT_EQ(count(QStringLiteral("STOK_GRUP")), 5);
}

TEST_F(GroupTree, GroupsWithSubGroupsOrProductsAreNotDeleted)
{
    group(1, -1, QStringLiteral("Gıda"));
    group(2, 1, QStringLiteral("Meyve"));
    group(3, -1, QStringLiteral("Boş"));
    exec(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_GRUP_ID) values (1, 'E', 2)"));
    // One answer is enough: groups 1 and 2 are refused with a message, and only group 3 leads to a
    // question.
    dialogs.queueAnswer(true);
    onTree([this](TFrm_Stok_Grup& w) {
        for (qint64 id : {1, 2, 3}) {
            w.cxDBTreeList1->setCurrentItem(w.grupItem(id));
            w.GrupSil1->trigger();
        }
        EXPECT_EQ(shape(w.cxDBTreeList1), QStringLiteral("Gıda[Meyve]"));
        w.cxButton1->click();
    });
    // Stops the test here on a wrong count, so the indexing below stays in range.
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Önce Alt grup silinmeli !"));
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("Bu grup silinemez !"));
    EXPECT_EQ(dialogs.messages()[1].caption, QStringLiteral("Bilgi"));
    EXPECT_EQ(dialogs.messages()[2].text, QStringLiteral("Bu kaydı silmek istiyor musunuz?"));
    EXPECT_EQ(count(QStringLiteral("STOK_GRUP")), 2);
}

} // namespace

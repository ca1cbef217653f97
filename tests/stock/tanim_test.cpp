/*
 * Puts the seven definition windows of the stock module through the same key presses and button
 * clicks and checks what is left in their tables. A table of openers, captions and column names
 * feeds the shared tests, and run() pairs a window's opener with a driver that works on it while
 * it is open. The database is read after the window has closed, so the checks see what was saved.
 * Further tests cover rows held by foreign keys, a warehouse kind added from inside the warehouse
 * window, and a user without the rights to add or delete.
 */
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "shell/datamodule.h"
#include "stock/birim.h"
#include "stock/depo.h"
#include "stock/depo_tipi.h"
#include "stock/marka.h"
#include "stock/raf.h"
#include "stock/uretici.h"
#include "stock/urun_tipi.h"
#include "tests/stock/stockfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The table and column names are pasted into SQL text, so they must be plain identifiers. The
// caption holds Turkish letters and is therefore read as UTF-8, while the other strings are read
// as Latin-1.
struct Definition {
    const char* objectName;
    void (*opener)();
    const char* caption;
    const char* table;
    const char* column; // the name typed into a new row
};

// The tests below pick entries by position, such as [2] for the brands and [6] for the warehouses,
// so a new entry belongs at the end. The warehouse is the one whose column is not named after its
// table.
const Definition kDefinitions[] = {
    {"Frm_Uretici", Uretici_Ac, "Üretici Tanımları", "URETICI", "URETICI"},
    {"Frm_Urun_Tipi", Urun_Tipi_Ac, "Ürün Tipi Tanımları", "STOK_TIPI", "STOK_TIPI"},
    {"Frm_Marka", Marka_Ac, "Marka Tanımları", "MARKA", "MARKA"},
    {"Frm_Birim", Birim_Ac, "Birim Tanımları", "BIRIM", "BIRIM"},
    {"Frm_Raf", Raf_Ac, "Raf Tanımları", "RAF", "RAF"},
    {"Frm_Depo_Tipi", Depo_Tipi_Ac, "Depo Tipi Tanımları", "DEPO_TIPI", "DEPO_TIPI"},
    {"Frm_Depo", Depo_Ac, "Depo Tanımları", "DEPO", "DEPO_ADI"},
};

class Definitions : public qv::test::StockFixture {
protected:
    // The driver is registered before the opener is called, because the opener brings up the
    // window that the driver needs. Problems met on the way are reported here, under the trace of
    // the caller.
    void run(const Definition& d, std::function<void(TFrm_Tanim_Liste&)> drive)
    {
        expectWindow<TFrm_Tanim_Liste>(QString::fromLatin1(d.objectName), drive);
        d.opener();
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    }

    // Insert adds a row and opens its editor, which is then fetched from the delegate. The result
    // is null when no editor opened or it is not a line edit. Being static, it can also be called
    // from a driver that captures nothing.
    static QLineEdit* newRowEditor(TFrm_Tanim_Liste& w)
    {
        QTest::keyClick(w.cxGrid1, Qt::Key_Insert);
        return qobject_cast<QLineEdit*>(w.delegate()->acikEditor());
    }

    // Reads keys 1 to 3, as many as the test draws for a table. A missing key gives an invalid
    // value and is skipped, while a row with an empty name is valid and stays as an empty string:
    // keys 1 and 3 give two entries.
    QStringList names(const Definition& d)
    {
        QStringList out;
        for (int id = 1; id <= 3; ++id) {
            const QVariant v = committed(QStringLiteral("select %1 from %2 where ID = ?")
                                             .arg(QString::fromLatin1(d.column), QString::fromLatin1(d.table)),
                                         {id});
            if (v.isValid())
                out << v.toString();
        }
        return out;
    }
};

TEST_F(Definitions, RowsAddedInPlaceAreKeptBySaveOnly)
{
    for (const Definition& d : kDefinitions) {
        SCOPED_TRACE(d.objectName);
        // Carries Turkish letters to show that they survive typing, saving and reading back, and
        // the table name to tell the windows apart.
        const QString name = QStringLiteral("Şube Ğ ") + QString::fromLatin1(d.table);
        run(d, [&](TFrm_Tanim_Liste& w) {
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8(d.caption));
            EXPECT_EQ(w.lb_kayit_sayisi->text(), QStringLiteral("0"));
            EXPECT_TRUE(w.cxGrid1->isColumnHidden(0)); // the key
            QLineEdit* editor = newRowEditor(w);
            // A failed ASSERT leaves the driver, not the whole test, so the checks after run()
            // still follow.
            ASSERT_NE(editor, nullptr);
            typeText(editor, name);
            // F2 takes the cell still being typed into.
            QTest::keyClick(editor, Qt::Key_F2);
        });
        // A row added and cancelled, and one added and left empty.
        run(d, [&](TFrm_Tanim_Liste& w) {
            EXPECT_EQ(w.lb_kayit_sayisi->text(), QStringLiteral("1"));
            typeText(newRowEditor(w), QStringLiteral("vazgeçilen"));
            // F3 goes to the grid while the text is still in the editor; the row must be dropped
            // together with what was typed.
            QTest::keyClick(w.cxGrid1, Qt::Key_F3);
        });
        run(d, [&](TFrm_Tanim_Liste& w) {
            ASSERT_NE(newRowEditor(w), nullptr);
            // The label counts the new row before it is saved: one kept from the first run and the
            // one just added.
            EXPECT_EQ(w.lb_kayit_sayisi->text(), QStringLiteral("2"));
            w.cxButton1->click();
        });
        EXPECT_EQ(count(QString::fromLatin1(d.table)), 2);
        // The cancelled row took key 2 from the generator: the empty one has 3.
        EXPECT_EQ(names(d), (QStringList{name, QString()}));
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(Definitions, OnlyRowsAForeignKeyHoldsAreRefusedDeletion)
{
    struct Case {
        const Definition& d;
        const char* row;
        const char* use;
        const char* unuse; // empty: the row is deleted while in use
    };
    // Products keep the name text (the unit: its code), so those rows go
    // while in use; a warehouse kind and a warehouse are held by keys.
    const Case cases[] = {
        {kDefinitions[0], "insert into URETICI (ID, URETICI) values (1, 'Ülker')",
         "insert into STOK (ID, URETICI) values (1, 'Ülker')", ""},
        {kDefinitions[1], "insert into STOK_TIPI (ID, STOK_TIPI) values (1, 'Mamul')",
         "insert into STOK (ID, STOK_TIPI) values (1, 'Mamul')", ""},
        {kDefinitions[2], "insert into MARKA (ID, MARKA) values (1, 'Arçelik')",
         "insert into STOK (ID, MARKA) values (1, 'Arçelik')", ""},
        {kDefinitions[3], "insert into BIRIM (ID, BIRIM, EFKODU) values (1, 'Adet', 'C62')",
         "insert into STOK (ID, BIRIM) values (1, 'C62')", ""},
        {kDefinitions[4], "insert into RAF (ID, RAF) values (1, 'A-1')", "insert into STOK (ID, RAF) values (1, 'A-1')",
         ""},
        {kDefinitions[5], "insert into DEPO_TIPI (ID, DEPO_TIPI) values (1, 'Soğuk')",
         "insert into DEPO (ID, DEPO_ADI, DEPO_TIPI) values (9, 'Ana', 1)", "delete from DEPO"},
        {kDefinitions[6], "insert into DEPO (ID, DEPO_ADI) values (1, 'Ana')",
         "insert into STOK_HAREKET (DEPO_ID, GIRIS_CIKIS, MIKTAR) values (1, 1, 1)", "delete from STOK_HAREKET"},
        // An order line moves no stock, yet holds its warehouse all the same.
        {kDefinitions[6], "insert into DEPO (ID, DEPO_ADI) values (2, 'Yan')",
         "insert into SIPARIS_SATIR (ID, DEPO_ID) values (1, 2)", "delete from SIPARIS_SATIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d.objectName);
        exec(QString::fromUtf8(c.row));
        exec(QString::fromUtf8(c.use));
        // The shared warehouse dataset stays open from the case before: read the new row.
        Frm_DataModule->Tbl_Depo->close();
        // Tests the first character: an empty string starts with its terminating 0 and gives
        // false, while "delete from DEPO" gives true. Rows held by a key go through an extra
        // refused attempt first.
        const bool tutulur = *c.unuse != 0;
        if (tutulur) {
            dialogs.clear();
            run(c.d, [&](TFrm_Tanim_Liste& w) {
                QTest::keyClick(w.cxGrid1, Qt::Key_Delete, Qt::ShiftModifier);
                w.cxButton2->click();
            });
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Hareket gören kayıt silinemez !")});
            // The refusal has to come before the confirmation, so the user is not asked about a
            // row that cannot be deleted.
            EXPECT_EQ(dialogs.unscriptedQuestions(), 0);
            EXPECT_EQ(count(QString::fromLatin1(c.d.table)), 1);
            // Removes the holder, so the same row can be deleted in the second round.
            exec(QString::fromUtf8(c.unuse));
        }

        dialogs.clear();
        // One answer is enough for the two key presses below: the first asks and deletes, and the
        // second finds an empty list and shows a notice without asking.
        dialogs.queueAnswer(true);
        run(c.d, [&](TFrm_Tanim_Liste& w) {
            QTest::keyClick(w.cxGrid1, Qt::Key_Delete, Qt::ShiftModifier);
            EXPECT_EQ(w.lb_kayit_sayisi->text(), QStringLiteral("0"));
            QTest::keyClick(w.cxGrid1, Qt::Key_Delete, Qt::ShiftModifier);
            w.cxButton1->click();
        });
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                               QStringLiteral("Silinecek kayıt bulunamadı !")}));
        EXPECT_EQ(count(QString::fromLatin1(c.d.table)), 0);
        if (!tutulur) {
            // The product keeps the text it held.
            EXPECT_EQ(count(QStringLiteral("STOK")), 1);
            // The product cases all insert key 1, so it must be free again before the next one.
            exec(QStringLiteral("delete from STOK"));
        }
    }
}

TEST_F(Definitions, WarehouseKindIsChosenByNameFromKindsAddedOnTheWay)
{
    expectWindow<TFrm_Depo>(QStringLiteral("Frm_Depo"), [this](TFrm_Depo& w) {
        EXPECT_TRUE(Frm_DataModule->Tbl_Depo_Tipi->isActive());
        // Registered from inside the outer driver, as the kind window opens on top of the
        // warehouse window when the button below is clicked.
        expectWindow<TFrm_Depo_Tipi>(QStringLiteral("Frm_Depo_Tipi"), [](TFrm_Depo_Tipi& t) {
            typeText(newRowEditor(t), QStringLiteral("Soğuk Hava"));
            t.cxButton1->click();
        });
        w.cxButton5->click();
        typeText(newRowEditor(w), QStringLiteral("Merkez Depo"));
        // Writes the typed name into the row before the edit moves on to the cell of the kind.
        w.delegate()->acikEditoruYaz();
        const QModelIndex kind = w.model()->index(0, w.model()->columnOf(QStringLiteral("DEPO_TIPI")));
        w.cxGrid1->edit(kind);
        auto* box = qobject_cast<QComboBox*>(w.delegate()->acikEditor());
        ASSERT_NE(box, nullptr);
        // findText() gives -1 when the kind is missing, which would leave the box empty and fail
        // the check below. Finding it means that the box offers the kind saved a moment ago.
        box->setCurrentIndex(box->findText(QStringLiteral("Soğuk Hava")));
        w.delegate()->acikEditoruYaz();
        EXPECT_EQ(kind.data().toString(), QStringLiteral("Soğuk Hava"));
        w.cxButton1->click();
    });
    Depo_Ac();
    expectQuiet();
    EXPECT_EQ(committed(QStringLiteral("select DEPO_ADI from DEPO")).toString(), QStringLiteral("Merkez Depo"));
    // The grid shows the name but the row stores the key, so the saved value is compared with the
    // ID of the kind.
    EXPECT_EQ(committed(QStringLiteral("select DEPO_TIPI from DEPO")).toLongLong(),
              committed(QStringLiteral("select ID from DEPO_TIPI where DEPO_TIPI = 'Soğuk Hava'")).toLongLong());
    // The kinds were open while the window was in use; closing it has to close them and reset its
    // global pointer.
    EXPECT_FALSE(Frm_DataModule->Tbl_Depo_Tipi->isActive());
    EXPECT_EQ(Frm_Depo, nullptr);
}

class DefinitionsWithoutRights : public Definitions {
protected:
    // Replaces the whole list of rights. The single one left is enough to open the window, but not
    // to add or delete in it.
    QStringList rights() const override { return {QStringLiteral("STOK")}; }
};

TEST_F(DefinitionsWithoutRights, AddingAndDeletingNeedTheirRights)
{
    // A row must exist: on an empty list a delete could be answered by the notice that there is
    // nothing to delete, and the missing right would not be tested.
    exec(QStringLiteral("insert into MARKA (ID, MARKA) values (1, 'Arçelik')"));
    run(kDefinitions[2], [&](TFrm_Tanim_Liste& w) {
        QTest::keyClick(w.cxGrid1, Qt::Key_Insert);
        QTest::keyClick(w.cxGrid1, Qt::Key_Delete, Qt::ShiftModifier);
        w.cxButton1->click();
    });
    // One refusal for Insert and one for the delete, with no confirmation question among them.
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("Giriş Yetkiniz Yok !"), QStringLiteral("Giriş Yetkiniz Yok !")}));
    EXPECT_EQ(count(QStringLiteral("MARKA")), 1);
}

} // namespace

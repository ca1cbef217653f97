/*
 * Drives the recipe, production order and report windows through their own buttons and fields,
 * then compares grids, datasets and tables with figures worked out by hand. A fixture prepares two
 * warehouses and three products, and its helpers insert recipes, orders and stock directly in SQL,
 * so a test starts from known rows. Windows are opened through the registered commands; for one
 * that opens from a click, the test queues a handler with expectWindow first and clicks
 * afterwards. The windows are reached through global pointers and mode variables, which teardown
 * expects to be null and zero again. Results are mostly compared as text rows joined by a bar,
 * with numerics at four decimals.
 */
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/displayformat.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "stock/recete.h"
#include "stock/stockcommands.h"
#include "stock/stok_sec.h"
#include "stock/uretim_emri.h"
#include "stock/uretim_rapor.h"
#include "tests/stock/stockfixture.h"
#include "tests/support/aramakutusu.h"

#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

using qv::data::DataSet;

// Shared ground for the production tests. Products and warehouses are created once per test and
// referred to by key; recipes and orders are left to the test, since their quantities and statuses
// are what it examines.
class Uretim : public qv::test::StockFixture {
protected:
    void SetUp() override
    {
        // The base fixture must come first: the inserts and the command registration below rely on
        // what it sets up.
        StockFixture::SetUp();
        // run() looks its actions up in the command registry, so the stock commands have to be
        // there before a test asks for one.
        registerStockCommands();
        depo1 = addDepo(QStringLiteral("ANA DEPO"));
        depo2 = addDepo(QStringLiteral("YAN DEPO"));
        urun = addProduct(QStringLiteral("U1"), QStringLiteral("MASA"));
        a = addProduct(QStringLiteral("A1"), QStringLiteral("TAHTA"));
        b = addProduct(QStringLiteral("B1"), QStringLiteral("VİDA"));
    }

    void TearDown() override
    {
        // The list copies the pointers as they stand now, so null entries stand for windows this
        // test never opened and are skipped.
        for (QWidget* w : QList<QWidget*>{Frm_Recete_Liste, Frm_Uretim_Emri_Liste, Frm_Cikti_Raporu,
                                          Frm_Uretim_Durum, Frm_Eksik_Listesi})
            if (w)
                w->close();
        // A window's deferred deletion normally waits for the event loop, which a test does not
        // return to. Delivering those events here makes the deletion happen now, so the null
        // checks that follow see its result.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frm_Recete_Liste, nullptr);
        EXPECT_EQ(Frm_Uretim_Emri_Liste, nullptr);
        StockFixture::TearDown();
        // The two edit windows and their modes are checked after the base teardown. A mode left at
        // 3 by a view, for instance, would be carried into the next test through the global.
        EXPECT_EQ(Frm_Recete, nullptr);
        EXPECT_EQ(Frm_Uretim_Emri, nullptr);
        EXPECT_EQ(Recete_Modu, 0);
        EXPECT_EQ(Uretim_Emri_Modu, 0);
    }

    qint64 newId(const char* generator)
    {
        // The generator's name is put into the text because an identifier cannot be a statement
        // parameter. A step of 1 makes each call advance the generator, so two calls do not return
        // the same key.
        return committed(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(QLatin1String(generator)))
            .toLongLong();
    }

    qint64 addDepo(const QString& name)
    {
        const qint64 id = newId("GEN_DEPO_ID");
        exec(QStringLiteral("insert into DEPO (ID, DEPO_ADI) values (?, ?)"), {id, name});
        return id;
    }

    void stock(qint64 stok, qint64 depo, const QString& giris)
    {
        // One incoming movement and nothing going out, so the quantity adds to what the warehouse
        // holds. It is passed as text and cast in the database, which keeps decimals such as 0.5
        // exact instead of going through a double.
        exec(QStringLiteral("insert into STOK_HAREKET (STOK_ID, DEPO_ID, TARIH, GIRIS_CIKIS, GIRIS, CIKIS, "
                            "ISLEM_YERI, TIPI) values (?, ?, current_date, 1, cast(? as numeric(18,4)), 0, '1', 1)"),
             {stok, depo, giris});
    }

    // A line is type, product, quantity and waste percentage, where type 1 is an input and 2 an
    // output. The description doubles as the recipe's code. Nothing here demands an output, and
    // the report test uses that to make a recipe without one.
    qint64 addRecipe(const QString& aciklama, const QList<std::tuple<int, qint64, QString, QString>>& lines)
    {
        const qint64 id = newId("GEN_RECETE_ID");
        exec(QStringLiteral("insert into RECETE (ID, KODU, ACIKLAMA) values (?, ?, ?)"), {id, aciklama, aciklama});
        // Each line's free text is built from its product key, such as "not 12" for product 12, so
        // lines of different products carry different texts and a copy that dropped or mixed them
        // up would show.
        for (const auto& [tipi, stok, miktar, fire] : lines)
            exec(QStringLiteral("insert into RECETE_SATIR (RECETE_ID, TIPI, STOK_ID, MIKTAR, FIRE, OZEL_ALAN) values "
                                "(?, ?, ?, cast(? as numeric(18,4)), cast(? as numeric(18,4)), ?)"),
                 {id, tipi, stok, miktar, fire, QStringLiteral("not %1").arg(stok)});
        return id;
    }

    // The table: MASA made from 2 TAHTA and 0,5 VİDA with 10% waste.
    qint64 masa()
    {
        return addRecipe(QStringLiteral("MASA REÇETESİ"), {{1, a, QStringLiteral("2"), QStringLiteral("0")},
                                                          {1, b, QStringLiteral("0.5"), QStringLiteral("10")},
                                                          {2, urun, QStringLiteral("1"), QStringLiteral("0")}});
    }

    // Inserts an order without the window. Status 1 is not started, 2 started, 3 finished and 4
    // cancelled. girdiDepo is the warehouse the inputs leave and is stored as CIKIS_DEPO; the
    // products go into depo1 whatever is passed. Without a valid start date BASLAMA is NULL. Tests
    // with several orders pass their own numbers to tell the rows apart.
    qint64 addOrder(qint64 recete, const QString& miktar, QVariant durum, qint64 girdiDepo,
                    const QDate& baslama = {}, const QString& no = QStringLiteral("000001"))
    {
        const qint64 id = newId("GEN_URETIM_EMRI_ID");
        exec(QStringLiteral("insert into URETIM_EMRI (ID, PARTI_NO, TARIH, RECETE_ID, MIKTAR, DURUMU, CIKIS_DEPO, "
                            "GIRIS_DEPO, BASLAMA) values (?, ?, current_date, ?, cast(? as numeric(18,4)), ?, ?, ?, ?)"),
             {id, no, recete, miktar, durum, girdiDepo, depo1, baslama.isValid() ? QVariant(baslama) : QVariant()});
        return id;
    }

    // Rows of a statement as text, each column joined by '|'.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        // The transaction is declared before the statement that uses it, so the statement is
        // destroyed first.
        qv::data::Transaction tr(Frm_DataModule->IBDatabase);
        qv::data::Statement st(Frm_DataModule->IBDatabase, &tr);
        st.setSql(sql);
        st.setParams(params);
        st.execute();
        QStringList out;
        while (!st.eof()) {
            QStringList cells;
            for (int i = 0; i < st.fieldCount(); ++i) {
                const QVariant v = st.field(i).value();
                // Numerics are brought to four decimals, so a quantity of 2 reads 2.0000 whatever
                // scale its column or expression has. Other types use their plain text.
                cells << (v.metaType() == QMetaType::fromType<qv::data::Numeric>()
                              ? v.value<qv::data::Numeric>().rescaled(4).toString()
                              : v.toString());
            }
            out << cells.join(u'|');
            st.next();
        }
        return out;
    }

    // Same text form as rows(), but read from a window's dataset, so it shows what the window has
    // loaded, before any display formatting. Rows come in the dataset's order, columns in the
    // order of the names given.
    QStringList listRows(DataSet* ds, const QStringList& fields)
    {
        QStringList out;
        for (int row = 0; row < ds->recordCount(); ++row) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = ds->valueAt(row, ds->fieldIndex(f));
                cells << (v.metaType() == QMetaType::fromType<qv::data::Numeric>()
                              ? v.value<qv::data::Numeric>().rescaled(4).toString()
                              : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }

    // The rows a grid draws, the columns under the captions given, joined by '|'.
    static QStringList drawn(QTableView* grid, const QStringList& captions)
    {
        // Reads the model's display text, so formats count here, unlike in listRows(). Columns are
        // found by caption and therefore do not depend on their position in the grid.
        QAbstractItemModel* m = grid->model();
        QList<int> columns;
        for (const QString& c : captions)
            for (int i = 0; i < m->columnCount(); ++i)
                if (m->headerData(i, Qt::Horizontal).toString() == c)
                    columns << i;
        // A missing caption, or one that two columns share, makes the counts differ. The check
        // does not stop the helper, so the rows returned then have too few or too many cells.
        EXPECT_EQ(columns.size(), captions.size());
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row) {
            QStringList cells;
            for (int c : columns)
                cells << m->index(row, c).data().toString().trimmed();
            out << cells.join(u'|');
        }
        return out;
    }

    // Shows the order window's requirements tab as a user does, by a click on its tab.
    static void showRequirements(TFrm_Uretim_Emri& w)
    {
        // The click goes to the centre of the tab's own rectangle, so the page changes through the
        // tab bar's mouse handling and not by a direct call. A failed ASSERT leaves this helper
        // only; the calling handler continues.
        QTabBar* bar = w.sekmeler->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(w.sekmeler->indexOf(w.tab_detay)).center());
        ASSERT_EQ(w.sekmeler->currentWidget(), w.tab_detay);
    }

    void run(const QString& caption)
    {
        // The caption must match the registered action's text exactly, Turkish letters included.
        qv::shell::commands().action(QStringLiteral("Uretim"), caption)->trigger();
    }

    // Keys filled in by SetUp: urun is the product made, MASA; a is TAHTA and b is VİDA, the two
    // inputs of masa().
    qint64 depo1 = 0, depo2 = 0, urun = 0, a = 0, b = 0;
};

// ---- recipes ---------------------------------------------------------------

TEST_F(Uretim, ARecipeIsSavedOnlyWithAnInputAndAnOutputAndCancelLeavesNothing)
{
    run(QStringLiteral("Reçeteler"));
    ASSERT_NE(Frm_Recete_Liste, nullptr);
    // Queues the handler for the next product picker, so it has to be called before the click on
    // the input or output button that opens it. The texts are captured by value because the
    // handler runs after pick() has returned.
    auto pick = [this](const QString& name, const QString& miktar) {
        expectWindow<TFrm_Stok_Sec>(QStringLiteral("Frm_Stok_Sec"), [=](TFrm_Stok_Sec& w) {
            w.Sorgu_STOK_ADI->setText(name);
            QTest::mouseClick(w.cxButton2, Qt::LeftButton);
            // The name must find exactly one product; otherwise selecting row 0 could add a
            // different one and the later checks would fail for a confusing reason.
            ASSERT_EQ(w.model()->rowCount(), 1);
            w.cxGrid1->selectRow(0);
            w.edmiktar->setText(miktar);
            QTest::mouseClick(w.cxButton9, Qt::LeftButton);
            w.close();
        });
    };
    expectWindow<TFrm_Recete>(QStringLiteral("Frm_Recete"), [&](TFrm_Recete& w) {
        typeText(w.ed_kodu, QStringLiteral("R1"));
        typeText(w.ed_aciklama, QStringLiteral("MASA"));
        // Nothing yet, then two outputs and still no input.
        QTest::mouseClick(w.bt_kaydet, Qt::LeftButton);
        pick(QStringLiteral("MASA"), QStringLiteral("1"));
        QTest::mouseClick(w.bt_cikti, Qt::LeftButton);
        pick(QStringLiteral("VİDA"), QStringLiteral("0,5"));
        QTest::mouseClick(w.bt_cikti, Qt::LeftButton);
        QTest::mouseClick(w.bt_kaydet, Qt::LeftButton);
        // Both refusals name the missing input. The first save had neither kind of line, so the
        // input check comes before the output check; the second shows that outputs do not stand in
        // for an input.
        EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("En az bir girdi girişi yapmalısınız !"),
                                                QStringLiteral("En az bir girdi girişi yapmalısınız !")}));
        EXPECT_EQ(count(QStringLiteral("RECETE")), 0);
        // The window is still open: the user gives up.
        QTest::mouseClick(w.bt_iptal, Qt::LeftButton);
    });
    QTest::mouseClick(Frm_Recete_Liste->cxButton2, Qt::LeftButton);
    // By the time of the cancel two lines had been added to the recipe. Both tables are counted,
    // since a line left behind without its recipe would not show in RECETE.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RECETE")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RECETE_SATIR")).toInt(), 0);

    // Inputs alone are refused for the missing output; with both it is saved.
    dialogs.clear();
    expectWindow<TFrm_Recete>(QStringLiteral("Frm_Recete"), [&](TFrm_Recete& w) {
        typeText(w.ed_kodu, QStringLiteral("R2"));
        pick(QStringLiteral("TAHTA"), QStringLiteral("2"));
        QTest::mouseClick(w.bt_girdi, Qt::LeftButton);
        QTest::mouseClick(w.bt_kaydet, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("En az bir üretim girişi yapmalısınız !")});
        // texts() gathers messages until it is cleared, as the two equal ones in the first part
        // show. Clearing it here keeps this expected refusal apart from anything the final save
        // might bring up.
        dialogs.clear();
        pick(QStringLiteral("MASA"), QStringLiteral("1"));
        QTest::mouseClick(w.bt_cikti, Qt::LeftButton);
        QTest::mouseClick(w.bt_kaydet, Qt::LeftButton);
    });
    QTest::mouseClick(Frm_Recete_Liste->cxButton2, Qt::LeftButton);
    // The join returns a row per line, so two rows mean one recipe with its input and its output.
    // The description was left empty in this window, which shows that a save does not insist on
    // it.
    EXPECT_EQ(rows(QStringLiteral("select r.KODU, s.TIPI, s.STOK_ID, s.MIKTAR from RECETE r "
                                  "join RECETE_SATIR s on s.RECETE_ID = r.ID order by s.ID")),
              QStringList({QStringLiteral("R2|1|%1|2.0000").arg(a), QStringLiteral("R2|2|%1|1.0000").arg(urun)}));
    expectQuiet();
}

// Three uses of one recipe window: copying with a save, editing a line and cancelling, and
// viewing. The source is compared after the edit, so a cancel that kept the typed waste would also
// be noticed.
TEST_F(Uretim, ACopiedRecipeKeepsItsCodeAndEveryLineAndAViewChangesNothing)
{
    const qint64 kaynak = masa();
    run(QStringLiteral("Reçeteler"));
    TFrm_Recete_Liste& liste = *Frm_Recete_Liste;
    QTest::mouseClick(liste.cxButton1, Qt::LeftButton);
    ASSERT_EQ(liste.model()->rowCount(), 1);
    // The copy is saved just as it opens. Whatever the window filled in beforehand is therefore
    // what ends up in the tables.
    expectWindow<TFrm_Recete>(QStringLiteral("Frm_Recete"),
                              [](TFrm_Recete& w) { QTest::mouseClick(w.bt_kaydet, Qt::LeftButton); });
    QTest::mouseClick(liste.cxButton3, Qt::LeftButton);
    // The list query is not pressed again; the copy has to appear in the list by itself.
    EXPECT_EQ(liste.model()->rowCount(), 2);
    // A waste typed into the copy's grid as it shows ("12,5") is posted at once.
    liste.cxGrid1->selectRow(1);
    // Row 1 is the copy and row 0 the source. The handler works through the grid's delegate, the
    // route a typed value takes from the editor into the model.
    expectWindow<TFrm_Recete>(QStringLiteral("Frm_Recete"), [](TFrm_Recete& w) {
        auto* m = qobject_cast<qv::data::DataSetModel*>(w.cxGrid1->model());
        // Row 0 is the TAHTA line, whose waste is 0, hence "0,00 %" in the cell. The editor below
        // offers the same value without the percent sign.
        const QModelIndex cell = m->index(0, m->columnOf(QStringLiteral("FIRE")));
        EXPECT_EQ(m->data(cell).toString().trimmed(), QStringLiteral("0,00 %"));
        QAbstractItemDelegate* d = w.cxGrid1->itemDelegateForColumn(cell.column());
        // The unique_ptr deletes the editor although the grid is its parent; a child widget that
        // is deleted first takes itself out of its parent, so it is not deleted twice.
        std::unique_ptr<QWidget> editor(d->createEditor(w.cxGrid1, {}, cell));
        d->setEditorData(editor.get(), cell);
        auto* e = qobject_cast<QLineEdit*>(editor.get());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), QStringLiteral("0,00"));
        e->setText(QStringLiteral("12,5"));
        d->setModelData(editor.get(), m, cell);
        TFrm_DataModule* dm = Frm_DataModule;
        // Read through the editing transaction, because the change is not committed yet and
        // another transaction would not see it. Finding 12.5000 here proves that leaving the cell
        // was enough, with no save pressed.
        const QVariant fire = qv::data::selectValue(dm->IBDatabase, dm->Tr_Edit,
                                                    QStringLiteral("select FIRE from RECETE_SATIR where ID = ?"),
                                                    {dm->Tbl_Recete_Satir->value(QStringLiteral("ID"))});
        EXPECT_EQ(fire.value<qv::data::Numeric>().rescaled(4).toString(), QStringLiteral("12.5000"));
        QTest::mouseClick(w.bt_iptal, Qt::LeftButton);
    });
    QTest::mouseClick(liste.cxButton4, Qt::LeftButton);
    // The posted waste went with the cancelled transaction: being written at once does not mean
    // being kept.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RECETE_SATIR where FIRE = 12.5")).toInt(), 0);
    // One select serves both sides, with "<>" for the copy and "=" for the source. The keys of
    // recipe and lines are left out because they must differ; the code and every other column
    // listed must be equal.
    const QString satirlar = QStringLiteral("select r.KODU, s.TIPI, s.STOK_ID, s.MIKTAR, s.FIRE, s.OZEL_ALAN "
                                            "from RECETE r join RECETE_SATIR s on s.RECETE_ID = r.ID "
                                            "where r.ID %1 ? order by s.ID");
    const QStringList kopya = rows(satirlar.arg(QStringLiteral("<>")), {kaynak});
    // Without this count, two empty results would compare as equal and the test would pass with no
    // copied line at all.
    EXPECT_EQ(kopya.size(), 3);
    EXPECT_EQ(kopya, rows(satirlar.arg(QStringLiteral("=")), {kaynak}));

    // View: nothing to add, delete or save; the grid takes no edits.
    liste.cxGrid1->selectRow(0);
    expectWindow<TFrm_Recete>(QStringLiteral("Frm_Recete"), [](TFrm_Recete& w) {
        EXPECT_EQ(Recete_Modu, 3);
        for (QPushButton* b : {w.bt_girdi, w.bt_cikti, w.bt_satir_sil, w.bt_kaydet})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_EQ(w.cxGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
        QTest::mouseClick(w.bt_iptal, Qt::LeftButton);
    });
    QTest::mouseClick(liste.cxButton5, Qt::LeftButton);
    // The dataset belongs to the data module and outlives the window. If viewing left it
    // read-only, the next edit of a recipe would be blocked.
    EXPECT_TRUE(Frm_DataModule->Tbl_Recete->canModify());
    expectQuiet();
}

// ---- production orders ------------------------------------------------------

TEST_F(Uretim, RequirementsOfAnOrderForFiveWithWasteAndShortageInTheInputWarehouse)
{
    // Per MASA the recipe takes 2 TAHTA without waste and 0.5 VİDA with 10%. Five of them need 10
    // TAHTA, and 5 x 0.5 = 2.5 VİDA, which the waste raises to 2.75.
    const qint64 recete = masa();
    stock(a, depo1, QStringLiteral("4"));
    stock(a, depo2, QStringLiteral("100")); // another warehouse does not count
    stock(b, depo1, QStringLiteral("10"));
    const qint64 emir = addOrder(recete, QStringLiteral("5"), 1, depo1);
    // Tipi, product, quantity, with waste, on hand, shortage.
    EXPECT_EQ(rows(QStringLiteral("select OP_TIPI, OP_STOK_KODU, OP_MIKTAR, OP_FIRELI_MIKTAR, OP_MEVCUT, OP_EKSIK "
                                  "from SP_URETIM_DETAY(?)"),
                   {emir}),
              QStringList({QStringLiteral("1|A1|10.0000|10.0000|4.0000|6.0000"),
                           QStringLiteral("1|B1|2.5000|2.7500|10.0000|0.0000"),
                           QStringLiteral("2|U1|5.0000|5.0000|0.0000|0.0000")}));

    // The order window's second tab shows the same rows.
    run(QStringLiteral("Üretim Emri"));
    QTest::mouseClick(Frm_Uretim_Emri_Liste->cxButton1, Qt::LeftButton);
    expectWindow<TFrm_Uretim_Emri>(QStringLiteral("Frm_Uretim_Emri"), [&](TFrm_Uretim_Emri& w) {
        w.sekmeler->setCurrentWidget(w.tab_detay);
        EXPECT_EQ(listRows(w.Tbl_Uretim_Detay, {QStringLiteral("OP_STOK_KODU"), QStringLiteral("OP_FIRELI_MIKTAR"),
                                                QStringLiteral("OP_EKSIK")}),
                  QStringList({QStringLiteral("A1|10.0000|6.0000"), QStringLiteral("B1|2.7500|0.0000"),
                               QStringLiteral("U1|5.0000|0.0000")}));
        QTest::mouseClick(w.bt_iptal, Qt::LeftButton);
    });
    QTest::mouseClick(Frm_Uretim_Emri_Liste->cxButton4, Qt::LeftButton);

    // The shortage list agrees, and leaves out finished and cancelled orders.
    addOrder(recete, QStringLiteral("5"), 3, depo1, {}, QStringLiteral("000002"));
    // Statuses 3 and 4 with the same recipe and quantity: if either order were counted, its number
    // would appear in the rows below.
    addOrder(recete, QStringLiteral("5"), 4, depo1, {}, QStringLiteral("000003"));
    run(QStringLiteral("Genel Üretim Eksik Listesi"));
    ASSERT_NE(Frm_Eksik_Listesi, nullptr);
    QTest::mouseClick(Frm_Eksik_Listesi->cxButton1, Qt::LeftButton);
    // Inputs that are not short are listed as well, here VİDA with 0, while the output U1 is not.
    QStringList eksik = listRows(Frm_Eksik_Listesi->Tbl_Eksik, {QStringLiteral("OP_PARTI_NO"),
                                                                QStringLiteral("OP_STOK_KODU"),
                                                                QStringLiteral("OP_FIRELI_MIKTAR"),
                                                                QStringLiteral("OP_MEVCUT"), QStringLiteral("OP_EKSIK"),
                                                                QStringLiteral("OP_DEPO")});
    eksik.sort(); // one order's lines come in any order under its date
    EXPECT_EQ(eksik, QStringList({QStringLiteral("000001|A1|10.0000|4.0000|6.0000|ANA DEPO"),
                                  QStringLiteral("000001|B1|2.7500|10.0000|0.0000|ANA DEPO")}));
    // A range with only its start filled narrows nothing.
    Frm_Eksik_Listesi->Sorgu_FBASLAMA->setDate(QDate(2030, 1, 1));
    QTest::mouseClick(Frm_Eksik_Listesi->cxButton1, Qt::LeftButton);
    // Both lines of the order remain even though the start lies in 2030 and the order has no start
    // date; the filter waits for both ends of the range.
    EXPECT_EQ(Frm_Eksik_Listesi->Tbl_Eksik->recordCount(), 2);
    expectQuiet();
}

// The requirements must follow the window's fields and not the stored row. Both cases are
// cancelled, so the stored order has to stay at 5 throughout.
TEST_F(Uretim, TheRequirementsTabCountsTheQuantityAsTypedBeforeTheOrderIsSaved)
{
    const qint64 recete = masa();
    stock(a, depo1, QStringLiteral("4"));
    stock(b, depo1, QStringLiteral("10"));
    addOrder(recete, QStringLiteral("5"), 1, depo1);
    // The new order's input warehouse comes from this setting. It must be depo1, where the 4 TAHTA
    // and 10 VİDA are, or the on-hand figures expected below would not hold.
    exec(QStringLiteral("update TANIMLAR set DEPO_ID = ?"), {depo1});
    // The settings are already loaded in the data module, and an update made in SQL does not reach
    // that dataset until it is read again.
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();
    run(QStringLiteral("Üretim Emri"));
    TFrm_Uretim_Emri_Liste& liste = *Frm_Uretim_Emri_Liste;
    QTest::mouseClick(liste.cxButton1, Qt::LeftButton);
    ASSERT_EQ(liste.model()->rowCount(), 1);
    const QStringList kolonlar{QStringLiteral("Ürün Kodu"), QStringLiteral("Fireli Miktar"), QStringLiteral("Mevcut"),
                               QStringLiteral("Eksik Miktar")};
    // Formats the expected numbers with the application's own quantity format, so the comparison
    // with the drawn cells does not fix the number of decimals. The parse result is used
    // unchecked: pass valid numbers with a decimal point.
    const auto miktar = [](const char* n) {
        const auto v = *qv::data::Numeric::parse(QString::fromLatin1(n));
        return Frm_DataModule->miktar_ondalik_format->format(v.units(), v.scale()).trimmed();
    };
    const auto satir = [&](const char* kod, const char* fireli, const char* mevcut, const char* eksik) -> QString {
        return QStringList{QString::fromLatin1(kod), miktar(fireli), miktar(mevcut), miktar(eksik)}.join(u'|');
    };

    // For VİDA the table expects 10 x 0.5 = 5, with 10% waste 5.5, and for the new order 3 x 0.5 =
    // 1.5, with waste 1.65. The new order's TAHTA need is 3 x 2 = 6, of which 4 are there, leaving
    // 2.
    const struct {
        const char* durum;
        QPushButton* dugme;
        bool yeni;
        const char* miktar;
        QStringList beklenen;
    } durumlar[] = {
        // Saved for 5, typed 10: twice the inputs, the shortage of TAHTA 20 - 4.
        {"saved for 5", liste.cxButton4, false, "10",
         {satir("A1", "20", "4", "16"), satir("B1", "5.5", "10", "0"), satir("U1", "10", "0", "0")}},
        // A new order, never saved: its recipe and quantity as chosen and typed.
        {"new", liste.cxButton2, true, "3",
         {satir("A1", "6", "4", "2"), satir("B1", "1.65", "10", "0"), satir("U1", "3", "0", "0")}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.durum);
        expectWindow<TFrm_Uretim_Emri>(QStringLiteral("Frm_Uretim_Emri"), [&](TFrm_Uretim_Emri& w) {
            if (d.yeni)
                choose(w.ed_recete, QStringLiteral("MASA REÇETESİ"));
            w.ed_miktar->setFocus();
            // Selecting the text makes the typing replace it. Otherwise the 10 would be added to
            // the saved 5 and a different quantity counted.
            w.ed_miktar->selectAll();
            typeText(w.ed_miktar, QString::fromLatin1(d.miktar));
            showRequirements(w);
            EXPECT_EQ(drawn(w.grid_detay, kolonlar), d.beklenen);
            QTest::mouseClick(w.bt_iptal, Qt::LeftButton);
        });
        QTest::mouseClick(d.dugme, Qt::LeftButton);
    }
    // Neither was saved.
    EXPECT_EQ(rows(QStringLiteral("select MIKTAR from URETIM_EMRI")), QStringList{QStringLiteral("5.0000")});
    expectQuiet();
}

// The number is shown when the window opens but stored in the settings by a save. The test cancels
// one order first and then saves another, which has to be offered the same number.
TEST_F(Uretim, ANewOrderTakesTheNextNumberWhichOnlyASaveKeeps)
{
    const qint64 recete = masa();
    const qint64 cari = committed(QStringLiteral("select gen_id(GEN_CARI_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, 'Z1', 'Zümrüt Mobilya')"), {cari});
    // depo2 is used because it is not the first warehouse added; finding it in both boxes shows
    // that the setting was followed and not the first entry.
    exec(QStringLiteral("update TANIMLAR set DEPO_ID = ?"), {depo2});
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();
    run(QStringLiteral("Üretim Emri"));
    TFrm_Uretim_Emri_Liste& liste = *Frm_Uretim_Emri_Liste;

    // "İptal": no order, and the empty counter stays empty even after the
    // settings' transaction is committed by someone else.
    expectWindow<TFrm_Uretim_Emri>(QStringLiteral("Frm_Uretim_Emri"), [&](TFrm_Uretim_Emri& w) {
        EXPECT_EQ(w.ed_parti_no->text(), QStringLiteral("000001"));
        EXPECT_EQ(w.ed_cikis_depo->currentText(), QStringLiteral("YAN DEPO"));
        EXPECT_EQ(w.ed_giris_depo->currentText(), QStringLiteral("YAN DEPO"));
        QTest::mouseClick(w.bt_iptal, Qt::LeftButton);
    });
    QTest::mouseClick(liste.cxButton2, Qt::LeftButton);
    Frm_DataModule->Tr_Edit1->commitRetaining();
    EXPECT_EQ(count(QStringLiteral("URETIM_EMRI")), 0);
    // A NULL counter means no number has been used yet. The 000001 shown in the cancelled window
    // must not have been written here.
    EXPECT_TRUE(committed(QStringLiteral("select URETIM_NO from TANIMLAR")).isNull());

    // "Kaydet" needs a recipe and a quantity above 0; 0,4 is enough.
    expectWindow<TFrm_Uretim_Emri>(QStringLiteral("Frm_Uretim_Emri"), [&](TFrm_Uretim_Emri& w) {
        // The cancelled order did not use its number up, so it is offered again and no gap arises.
        EXPECT_EQ(w.ed_parti_no->text(), QStringLiteral("000001"));
        QTest::mouseClick(w.bt_kaydet, Qt::LeftButton);
        choose(w.ed_recete, QStringLiteral("MASA REÇETESİ"));
        // An empty box and a typed 0 are refused with the same message. Typing an empty text does
        // nothing by itself, so the Delete key is what empties the box in the first round.
        for (const QString& m : {QString(), QStringLiteral("0")}) {
            w.ed_miktar->setFocus();
            w.ed_miktar->selectAll();
            QTest::keyClick(w.ed_miktar, Qt::Key_Delete);
            typeText(w.ed_miktar, m);
            QTest::mouseClick(w.bt_kaydet, Qt::LeftButton);
        }
        EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("Reçete seçiniz."), QStringLiteral("Miktar girişi yapınız."),
                                                QStringLiteral("Miktar girişi yapınız.")}));
        dialogs.clear();
        w.ed_miktar->selectAll();
        // A fraction below one half: a check or a save that worked in whole numbers would turn it
        // into 0 and refuse or lose it.
        typeText(w.ed_miktar, QStringLiteral("0,4"));
        // The account box searches the accounts by part of a title.
        qv::test::aramaylaSec(w.ed_cari, QStringLiteral("ümrüt"), cari);
        QTest::mouseClick(w.bt_kaydet, Qt::LeftButton);
    });
    QTest::mouseClick(liste.cxButton2, Qt::LeftButton);
    // The setting holds the last number used, not the next one to give.
    EXPECT_EQ(committed(QStringLiteral("select URETIM_NO from TANIMLAR")).toString(), QStringLiteral("000001"));
    EXPECT_EQ(rows(QStringLiteral("select PARTI_NO, RECETE_ID, MIKTAR, CARI_ID from URETIM_EMRI")),
              QStringList{QStringLiteral("000001|%1|0.4000|%2").arg(recete).arg(cari)});
    EXPECT_EQ(liste.model()->rowCount(), 0); // the list was never queried
    expectQuiet();
}

// One order goes from started to finished in the edit window, and the same buttons are then tried
// again on the finished order.
TEST_F(Uretim, TheStatusDecidesWhatCanChangeAndAFinishedOrderIsOnlyViewed)
{
    const qint64 recete = masa();
    addOrder(recete, QStringLiteral("5"), 2, depo1);
    run(QStringLiteral("Üretim Emri"));
    TFrm_Uretim_Emri_Liste& liste = *Frm_Uretim_Emri_Liste;
    QTest::mouseClick(liste.cxButton1, Qt::LeftButton);
    ASSERT_EQ(liste.model()->rowCount(), 1);

    expectWindow<TFrm_Uretim_Emri>(QStringLiteral("Frm_Uretim_Emri"), [&](TFrm_Uretim_Emri& w) {
        // Started: only the end and delivery dates (and the status).
        EXPECT_FALSE(w.ed_recete->isEnabled());
        EXPECT_FALSE(w.ed_miktar->isEnabled());
        EXPECT_FALSE(w.ed_baslama->isEnabled());
        EXPECT_TRUE(w.ed_bitis->isEnabled());
        EXPECT_TRUE(w.ed_teslim->isEnabled());
        EXPECT_TRUE(w.ed_durumu->isEnabled());
        // Finished: nothing but the status.
        choose(w.ed_durumu, QStringLiteral("BİTTİ"));
        // The fields lock as soon as the status is chosen, before the save. The status box itself
        // stays open, so a wrong choice can still be taken back.
        EXPECT_FALSE(w.ed_bitis->isEnabled());
        EXPECT_FALSE(w.ed_teslim->isEnabled());
        EXPECT_TRUE(w.ed_durumu->isEnabled());
        QTest::mouseClick(w.bt_kaydet, Qt::LeftButton);
    });
    QTest::mouseClick(liste.cxButton4, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select DURUMU from URETIM_EMRI")).toInt(), 3);

    // "Düzenle" on a finished order does nothing; "İncele" shows it.
    QTest::mouseClick(liste.cxButton4, Qt::LeftButton);
    // The list was not queried again after the save, so the edit button must already know the new
    // status. One modal run in total, the first edit, means the second click opened nothing.
    EXPECT_EQ(modal.runs().size(), 1);
    expectWindow<TFrm_Uretim_Emri>(QStringLiteral("Frm_Uretim_Emri"), [&](TFrm_Uretim_Emri& w) {
        EXPECT_EQ(Uretim_Emri_Modu, 3);
        EXPECT_FALSE(w.bt_kaydet->isEnabled());
        QTest::mouseClick(w.bt_iptal, Qt::LeftButton);
    });
    QTest::mouseClick(liste.cxButton5, Qt::LeftButton);
    EXPECT_TRUE(Frm_DataModule->Tbl_Uretim_Emri->canModify());
    expectQuiet();
}

// The range is 1 to 31 March 2026 with status 1. Order 000001 starts on 5 March and is found;
// 000002 starts within the range too but has status 2; 000004 starts on 1 May and has no end date.
TEST_F(Uretim, TheOrderListFiltersByAStartOrEndRangeAndAStatus)
{
    const qint64 recete = masa();
    addOrder(recete, QStringLiteral("1"), 1, depo1, QDate(2026, 3, 5), QStringLiteral("000001"));
    addOrder(recete, QStringLiteral("1"), 2, depo1, QDate(2026, 3, 6), QStringLiteral("000002"));
    addOrder(recete, QStringLiteral("1"), 1, depo1, QDate(2026, 4, 6), QStringLiteral("000003"));
    // This order starts on 6 April, outside the range, so its end date of 20 March is what brings
    // it into the result. The dates are chosen for the filter alone.
    exec(QStringLiteral("update URETIM_EMRI set BITIS = '2026-03-20' where PARTI_NO = '000003'"));
    addOrder(recete, QStringLiteral("1"), 1, depo1, QDate(2026, 5, 1), QStringLiteral("000004"));
    run(QStringLiteral("Üretim Emri"));
    TFrm_Uretim_Emri_Liste& liste = *Frm_Uretim_Emri_Liste;
    liste.Sorgu_BASLANGIC->setDate(QDate(2026, 3, 1));
    liste.Sorgu_BITIS->setDate(QDate(2026, 3, 31));
    choose(liste.Sorgu_DURUMU, QStringLiteral("BAŞLAMADI"));
    QTest::mouseClick(liste.cxButton1, Qt::LeftButton);
    EXPECT_EQ(listRows(liste.Tbl_Uretim_Emri_Liste, {QStringLiteral("PARTI_NO")}),
              QStringList({QStringLiteral("000001"), QStringLiteral("000003")}));
    expectQuiet();
}

// ---- production reports ----------------------------------------------------

TEST_F(Uretim, OutputsOfAnOrderForFiveInTheOutputReportOnceFinishedAndInTheStatusListAlways)
{
    // Two outputs of 2 and 0.5 per unit, so an order for five gives 5 x 2 = 10 U1 and 5 x 0.5 =
    // 2.5 B1, each on a row of its own.
    const qint64 iki = addRecipe(QStringLiteral("İKİ ÇIKTI"), {{1, a, QStringLiteral("1"), QStringLiteral("0")},
                                                               {2, urun, QStringLiteral("2"), QStringLiteral("0")},
                                                               {2, b, QStringLiteral("0.5"), QStringLiteral("0")}});
    const qint64 yok = addRecipe(QStringLiteral("ÇIKTISIZ"), {{1, a, QStringLiteral("1"), QStringLiteral("0")}});
    const qint64 emir = addOrder(iki, QStringLiteral("5"), 2, depo1);
    // Finished, but its recipe has no output line. It must bring no row into either list, not even
    // one with empty product columns.
    addOrder(yok, QStringLiteral("5"), 3, depo1, {}, QStringLiteral("000002"));
    const QStringList cikti = {QStringLiteral("000001|U1|10.0000|ANA DEPO"),
                               QStringLiteral("000001|B1|2.5000|ANA DEPO")};
    const QStringList alanlar = {QStringLiteral("PARTI_NO"), QStringLiteral("STOK_KODU"),
                                 QStringLiteral("CIKTI_MIKTAR"), QStringLiteral("DEPO_ADI")};

    run(QStringLiteral("Çıktı Raporu"));
    run(QStringLiteral("Üretim Durum Listesi"));
    ASSERT_NE(Frm_Cikti_Raporu, nullptr);
    ASSERT_NE(Frm_Uretim_Durum, nullptr);
    // Both windows are open at the same time and offer the same columns, so they need separate
    // datasets; with a shared one, a query in one window would replace the other's rows.
    EXPECT_NE(Frm_Cikti_Raporu->liste(), Frm_Uretim_Durum->liste());
    QTest::mouseClick(Frm_Cikti_Raporu->cxButton1, Qt::LeftButton);
    QTest::mouseClick(Frm_Uretim_Durum->cxButton1, Qt::LeftButton);
    // Empty for two different reasons: the first order is still only started, and the finished one
    // has no outputs.
    EXPECT_EQ(Frm_Cikti_Raporu->liste()->recordCount(), 0);
    EXPECT_EQ(listRows(Frm_Uretim_Durum->liste(), alanlar), cikti);

    // The status is changed in SQL behind the open windows, so the report needs its query button
    // again before it can show the order.
    exec(QStringLiteral("update URETIM_EMRI set DURUMU = 3 where ID = ?"), {emir});
    QTest::mouseClick(Frm_Cikti_Raporu->cxButton1, Qt::LeftButton);
    EXPECT_EQ(listRows(Frm_Cikti_Raporu->liste(), alanlar), cikti);
    // Closing one list leaves the other's rows.
    Frm_Cikti_Raporu->close();
    EXPECT_EQ(Frm_Uretim_Durum->liste()->recordCount(), 2);
    expectQuiet();
}

} // namespace

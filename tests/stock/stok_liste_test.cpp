/*
 * Drives the product list window through its own fields and buttons against a test database and
 * checks the rows, messages, files and column layout that come out. A test puts the cards and
 * ledger rows it needs into the database, then opens the window by its registered command; the
 * list holds nothing until a query is run with cxButton2 or F5. The helpers reach the window
 * through the global Frm_Stok_Liste, which is expected to be null whenever no window is open. A
 * modal window such as the card has its handler queued before the click that opens it.
 */
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/choosers.h"
#include "platform/gridlayout.h"
#include "ui/kolon_ayarla.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "stock/stockcommands.h"
#include "stock/barkod_yazdir.h"
#include "stock/stok_kart.h"
#include "stock/stok_liste.h"
#include "tests/stock/stockfixture.h"
#include "tests/support/ekran.h"
#include "tests/support/yazitipi.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using Card = TFrm_Stok_Kart;
using List = TFrm_Stok_Liste;

class ProductList : public qv::test::StockFixture {
protected:
    // Closes a window the test left open while the base fixture's part still stands, then takes
    // back the Shift source: its lambda holds this fixture's pointer and must not be called after
    // the fixture is gone. The order matters, as the close asks the source.
    void TearDown() override
    {
        if (Frm_Stok_Liste)
            closeList();
        qv::platform::setShiftHeldSource({});
        StockFixture::TearDown();
    }

    // Goes through the command as a menu would, so a second call on an open window has to come
    // back to that same window. The reference ends with closeList(); a test that reopens must take
    // the new one. Commands are registered on each call, also when an earlier call has done so.
    List& open()
    {
        registerStockCommands();
        qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün Listesi"))->trigger();
        EXPECT_NE(Frm_Stok_Liste, nullptr);
        return *Frm_Stok_Liste;
    }

    void closeList()
    {
        Frm_Stok_Liste->close();
        // close() leaves the window's deletion as a posted event, and no event loop runs here to
        // take it up. Sending the DeferredDelete events by hand destroys the window now, which the
        // null check below and a following open() rely on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Frm_Stok_Liste, nullptr);
    }

    // What the Shift source answers; a member, as TearDown's close still asks it.
    bool shift = false;

    void onCard(std::function<void(Card&)> drive) { expectWindow<Card>(QStringLiteral("Frm_Stok_Kart"), drive); }

    // The shown column of a field, row by row.
    static QStringList column(const QString& field)
    {
        // Takes the display text, not the stored value, so a quantity of 7.5 reads 7,50. Rows come
        // in the list's own order, so comparing the result with a list checks the sort as well.
        qv::data::DataSetModel* m = Frm_Stok_Liste->model();
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->displayText(row, m->columnOf(field));
        return out;
    }

    static void moveTo(const QString& name)
    {
        ASSERT_TRUE(Frm_Stok_Liste->Tbl_Stok_Liste->locate(QStringLiteral("STOK_ADI"), name));
    }

    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        typeText(edit, text);
    }
};

TEST_F(ProductList, OpensEmptyFromTheCommandOnceAndQueriesByTurkishTextGroupAndExactBrand)
{
    exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_NAME) values (7, 'İçecek')"));
    // One brand's name begins the other's, and each product gets one of them: a search for Ak that
    // matched beginnings would bring B-2 along with A-9.
    exec(QStringLiteral("insert into MARKA (ID, MARKA) values (1, 'Ak')"));
    exec(QStringLiteral("insert into MARKA (ID, MARKA) values (2, 'Akın')"));
    const qint64 seker = addProduct(QStringLiteral("B-2"), QStringLiteral("ŞEKER KUTUSU"));
    const qint64 ikinci = addProduct(QStringLiteral("A-9"), QStringLiteral("şekerlik"));
    addProduct(QStringLiteral("C-1"), QStringLiteral("Çay"));
    exec(QStringLiteral("update STOK set STOK_GRUP_ID = 7, MARKA = 'Akın' where ID = ?"), {seker});
    exec(QStringLiteral("update STOK set MARKA = 'Ak' where ID = ?"), {ikinci});
    exec(QStringLiteral("insert into STOK_HAREKET (ID, STOK_ID, GIRIS, CIKIS) values (1, ?, 10, 2.5)"), {seker});

    List& w = open();
    open(); // already open: the same window
    EXPECT_EQ(Frm_Stok_Liste, &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ürünler"));
    EXPECT_FALSE(w.Tbl_Stok_Liste->isActive()); // nothing until "Sorgula"
    EXPECT_EQ(w.Sorgu_SIRALA->currentText(), QStringLiteral("Ürün Adına Göre"));

    // No criteria: every product, by name; the stock on hand from the ledger.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(column(QStringLiteral("STOK_ADI")),
              (QStringList{QStringLiteral("Çay"), QStringLiteral("ŞEKER KUTUSU"), QStringLiteral("şekerlik")}));
    EXPECT_EQ(column(QStringLiteral("MEVCUT"))[1].trimmed(), QStringLiteral("7,50"))
        << column(QStringLiteral("MEVCUT")).join(u'|').toStdString();

    struct Case {
        const char* what;
        std::function<void()> set;
        QStringList codes;
    };
    const Case cases[] = {
        {"name in the other case, Turkish letters",
         [&] { typeText(w.Sorgu_STOK_ADI, QStringLiteral("ŞEKER")); }, {QStringLiteral("B-2"), QStringLiteral("A-9")}},
        {"by code order",
         [&] {
             typeText(w.Sorgu_STOK_ADI, QStringLiteral("şeker"));
             w.Sorgu_SIRALA->setCurrentIndex(w.Sorgu_SIRALA->findText(QStringLiteral("Ürün Koduna Göre")));
         },
         {QStringLiteral("A-9"), QStringLiteral("B-2")}},
        {"group", [&] { choose(w.Sorgu_GRUP_ID, QStringLiteral("İçecek")); }, {QStringLiteral("B-2")}},
        {"brand is an exact match", [&] { choose(w.Sorgu_MARKA, QStringLiteral("Ak")); }, {QStringLiteral("A-9")}},
        {"a quote is only text", [&] { typeText(w.Sorgu_STOK_KODU, QStringLiteral("' or 1=1 --")); }, {}},
    };
    // cxButton10 has to clear the criteria between cases, as they would otherwise add up: the
    // group case leaves İçecek chosen, which only B-2 has, and the brand Ak after it would then
    // find nothing instead of A-9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.cxButton10->click();
        c.set();
        w.cxButton2->click();
        EXPECT_EQ(column(QStringLiteral("STOK_KODU")), c.codes);
        // Holds after the case by code too: the query uses the order chosen for it, and the box
        // then stands on the name order again.
        EXPECT_EQ(w.Sorgu_SIRALA->currentText(), QStringLiteral("Ürün Adına Göre"));
    }
    expectQuiet();
}

// The kept balances give what the ledger sums to: over both warehouses and
// movements without one, each movement's transaction a kept row of its own,
// nothing for a product that never moved; a movement after the query shows
// once the list is read again.
TEST_F(ProductList, StockOnHandIsTheLedgersSumOverEveryWarehouse)
{
    exec(QStringLiteral("insert into DEPO (ID, DEPO_ADI) values (1, 'Merkez')"));
    exec(QStringLiteral("insert into DEPO (ID, DEPO_ADI) values (2, 'Şube')"));
    const qint64 iki = addProduct(QStringLiteral("A"), QStringLiteral("İki depolu"));
    const qint64 hic = addProduct(QStringLiteral("B"), QStringLiteral("Hareketsiz"));
    const qint64 sifir = addProduct(QStringLiteral("C"), QStringLiteral("Sıfırlanan"));
    // Quantities go in as text and are cast in the statement, so no binary fraction gets between.
    // An invalid QVariant for depo binds as null, a movement without a warehouse.
    auto move = [&](qint64 stok, QVariant depo, const char* giris, const char* cikis) {
        exec(QStringLiteral("insert into STOK_HAREKET (STOK_ID, DEPO_ID, TARIH, GIRIS, CIKIS) "
                            "values (?, ?, '2026-03-01', cast(? as numeric(18,4)), cast(? as numeric(18,4)))"),
             {stok, depo, QString::fromLatin1(giris), QString::fromLatin1(cikis)});
    };
    // İki depolu ends at 10 + 4.25 - 1.5 - 0.75 = 12, with the last 0.75 outside both warehouses;
    // Sıfırlanan goes up by 3 in one warehouse and down by 3 in the other.
    move(iki, 1, "10", "0");
    move(iki, 2, "4.25", "0");
    move(iki, 2, "0", "1.5");
    move(iki, QVariant(), "0", "0.75");
    move(sifir, 1, "3", "0");
    move(sifir, 2, "0", "3");

    // Makes sure the case is worth testing: warehouse 2 holds several kept rows for one product,
    // so a list that read just one of them would give a wrong sum.
    ASSERT_GT(committed(QStringLiteral("select count(*) from STOK_BAKIYE where STOK_ID = ? and DEPO_ID = 2"), {iki})
                  .toInt(),
              1);

    List& w = open();
    w.cxButton2->click();
    qv::data::DataSet* list = w.Tbl_Stok_Liste;
    // Compares the values themselves, so a product without movements must be null on both sides,
    // as sum() over no rows is null. It moves the current record and leaves it on the last id.
    auto asTheLedger = [&] {
        for (const qint64 id : {iki, hic, sifir}) {
            ASSERT_TRUE(list->locate(QStringLiteral("ID"), id));
            const QVariant ledger =
                committed(QStringLiteral("select sum(giris)-sum(cikis) from STOK_HAREKET where stok_id = ?"), {id});
            EXPECT_EQ(list->value(QStringLiteral("MEVCUT")), ledger) << id;
        }
    };
    asTheLedger();
    // The record still stands on Sıfırlanan: 3 in and 3 out give a zero, while Hareketsiz further
    // down gives null.
    EXPECT_EQ(list->fieldByName(QStringLiteral("MEVCUT")).asNumeric(), qv::data::Numeric());
    ASSERT_TRUE(list->locate(QStringLiteral("ID"), iki));
    EXPECT_EQ(list->fieldByName(QStringLiteral("MEVCUT")).asNumeric(), qv::data::Numeric(120000, 4));
    EXPECT_EQ(column(QStringLiteral("MEVCUT"))[list->recNo()].trimmed(), QStringLiteral("12,00"));
    ASSERT_TRUE(list->locate(QStringLiteral("ID"), hic));
    EXPECT_TRUE(list->fieldByName(QStringLiteral("MEVCUT")).isNull());

    move(hic, 2, "5", "0");
    move(iki, 1, "0", "2");
    w.Listeyi_Yenile();
    asTheLedger();
    ASSERT_TRUE(list->locate(QStringLiteral("ID"), hic));
    EXPECT_EQ(list->fieldByName(QStringLiteral("MEVCUT")).asNumeric(), qv::data::Numeric(50000, 4));
    expectQuiet();
}

TEST_F(ProductList, ButtonsOpenTheCardOnTheCurrentProductAndSavedCardsShowInTheList)
{
    addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    addProduct(QStringLiteral("E-1"), QStringLiteral("Elma"));
    List& w = open();

    // With the list still empty the card buttons only tell so.
    w.cxButton36->click();
    w.cxButton25->click();
    w.cxButton3->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Kayıt bulunumadı !"),
                                            QStringLiteral("Kayıt bulunumadı !")}));
    EXPECT_EQ(modal.runs().size(), 0);
    dialogs.clear();

    w.cxButton2->click();
    moveTo(QStringLiteral("Elma"));
    // Kart_Modu tells how the card was opened: 0 from cxButton25, which may save over the product,
    // 2 from cxButton3, which shows it with the save button off.
    onCard([&](Card& c) {
        EXPECT_EQ(Kart_Modu, 0);
        EXPECT_EQ(c.DB_STOK_KODU->text(), QStringLiteral("E-1"));
        type(c.DB_STOK_ADI, QStringLiteral("Elma Yeşil"));
        c.bt_kaydet->click();
    });
    w.cxButton25->click();
    EXPECT_EQ(column(QStringLiteral("STOK_ADI")), (QStringList{QStringLiteral("Armut"), QStringLiteral("Elma Yeşil")}));
    // The list stays on the product that was edited.
    EXPECT_EQ(w.Tbl_Stok_Liste->fieldByName(QStringLiteral("STOK_KODU")).asString(), QStringLiteral("E-1"));

    moveTo(QStringLiteral("Armut"));
    onCard([&](Card& c) {
        EXPECT_EQ(Kart_Modu, 2);
        EXPECT_EQ(c.DB_STOK_KODU->text(), QStringLiteral("A-1"));
        EXPECT_FALSE(c.bt_kaydet->isEnabled());
        c.cxButton8->click();
    });
    w.cxButton3->click();

    // The copy starts from Armut, still the current product, and is saved under a new code, so A-1
    // must stay beside A-2 at the end.
    onCard([&](Card& c) {
        EXPECT_EQ(c.DB_STOK_ADI->text(), QStringLiteral("Armut"));
        type(c.DB_STOK_KODU, QStringLiteral("A-2"));
        type(c.DB_STOK_ADI, QStringLiteral("Armut Kopya"));
        c.bt_kaydet->click();
    });
    w.cxButton36->click();

    onCard([&](Card& c) {
        EXPECT_TRUE(c.DB_STOK_ADI->text().isEmpty());
        type(c.DB_STOK_KODU, QStringLiteral("Y-1"));
        type(c.DB_STOK_ADI, QStringLiteral("Yeni Ürün"));
        c.bt_kaydet->click();
    });
    w.cxButton7->click();
    expectQuiet();
    EXPECT_EQ(column(QStringLiteral("STOK_KODU")),
              (QStringList{QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("E-1"), QStringLiteral("Y-1")}));
}

TEST_F(ProductList, DeleteRefusesAProductWithMovementsAndRemovesOneWithout)
{
    // One movement is enough to refuse the delete, and no question is asked first. A product
    // without movements does ask, so its answer is queued before the click.
    const qint64 hareketli = addProduct(QStringLiteral("H-1"), QStringLiteral("Hareketli"));
    addProduct(QStringLiteral("S-1"), QStringLiteral("Silinen"));
    exec(QStringLiteral("insert into STOK_HAREKET (ID, STOK_ID, GIRIS) values (1, ?, 1)"), {hareketli});
    List& w = open();
    w.cxButton2->click();

    moveTo(QStringLiteral("Hareketli"));
    w.cxButton4->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Hareket gören kayıt silinemez !\r\nÖncelikle hareketleri siliniz.")});
    dialogs.clear();

    moveTo(QStringLiteral("Silinen"));
    dialogs.queueAnswer(true);
    w.cxButton4->click();
    EXPECT_EQ(count(QStringLiteral("STOK")), 1);
    EXPECT_EQ(column(QStringLiteral("STOK_KODU")), QStringList{QStringLiteral("H-1")});
}

TEST_F(ProductList, LayoutIsKeptUnderStokListeUnlessShiftIsHeld)
{
    qv::platform::setShiftHeldSource([this] { return shift; });
    const QString file = QDir(programFolder()).filePath(QStringLiteral("Ayarlar/StokListe"));
    auto barkodHidden = [] {
        return Frm_Stok_Liste->cxGrid1->isColumnHidden(Frm_Stok_Liste->model()->columnOf(QStringLiteral("BARKOD")));
    };

    List* w = &open();
    w->cxGrid1->setColumnHidden(w->model()->columnOf(QStringLiteral("BARKOD")), true);
    closeList();
    ASSERT_TRUE(QFile::exists(file));
    w = &open();
    EXPECT_TRUE(barkodHidden());
    // Closed with Shift: the file keeps the hidden column.
    w->cxGrid1->setColumnHidden(w->model()->columnOf(QStringLiteral("BARKOD")), false);
    // Raised only after the window is open, so this close must not write the file, and dropped
    // again before open(), which would otherwise ignore the file and prove nothing.
    shift = true;
    closeList();
    shift = false;
    open();
    EXPECT_TRUE(barkodHidden());
    closeList();
    // Opened with Shift: the grid as built.
    shift = true;
    open();
    EXPECT_FALSE(barkodHidden());
}

TEST_F(ProductList, ColumnChooserWorksOnThisGridAndExportWritesAnXlsxFile)
{
    addProduct(QStringLiteral("A-1"), QStringLiteral("Aktarılan"));
    List& w = open();
    modal.queue(QStringLiteral("Frm_Kolon_Ayarla"), [](QDialog& d) { d.reject(); });
    w.btn8->click();
    EXPECT_EQ(Kolon_Kaynak, 2);
    EXPECT_EQ(Kolon_Kaynak_Grid(2), w.cxGrid1);

    qv::platform::ScriptedChoosers choosers;
    qv::platform::Choosers* old = qv::platform::setChoosers(&choosers);
    w.cxButton2->click();
    const QString chosen = QDir(programFolder()).filePath(QStringLiteral("urunler.xls"));
    choosers.queueAnswer(chosen);
    w.cxButton26->click();
    qv::platform::setChoosers(old);
    expectQuiet();
    // The name chosen ends in .xls and the file is looked for as urunler.xlsx, so the export has
    // to change the ending; an xlsx file is a zip archive, whose first bytes are PK.
    QFile out(chosen + u'x');
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(2) == "PK");
}

class ProductListViewOnly : public ProductList {
protected:
    // Replaces the fixture's rights with two, which leave opening the list and viewing a card
    // allowed, while new, copy, edit and delete are refused.
    QStringList rights() const override { return {QStringLiteral("STOK"), QStringLiteral("INCELE")}; }
};

TEST_F(ProductListViewOnly, CardButtonsWithoutTheirRightAreRefused)
{
    addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    List& w = open();
    w.cxButton2->click();
    // Each click must give exactly one refusal, so the messages are cleared in between. cxButton3,
    // the view, is tried afterwards and does open its card.
    for (QPushButton* b : {w.cxButton7, w.cxButton36, w.cxButton25, w.cxButton4}) {
        SCOPED_TRACE(b->objectName().toStdString());
        b->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
        dialogs.clear();
    }
    EXPECT_EQ(modal.runs().size(), 0);
    EXPECT_EQ(count(QStringLiteral("STOK")), 1);
    onCard([](Card& c) { c.cxButton8->click(); });
    w.cxButton3->click();
    EXPECT_EQ(modal.runs().size(), 1);
}

} // namespace

namespace {

// A 13-digit barcode is drawn whole in the product list, and in the label
// window its "Barkod Yazdır" opens: in its product result and in the queue.
TEST_F(ProductList, AThirteenDigitBarcodeIsDrawnWholeInTheListAndTheLabelWindow)
{
    addProduct(QStringLiteral("K1"), QStringLiteral("Kalem"), QStringLiteral("8690504123459"));
    List& list = open();
    QTest::mouseClick(list.cxButton2, Qt::LeftButton);
    const auto barkod = [](QTableView* grid) {
        // A grid may show the data set through a proxy, so the field's column is looked up on the
        // model below, while the index is taken from the grid's own model, the one its view can
        // draw. This needs the proxy to keep the columns in place.
        auto* m = qobject_cast<qv::data::DataSetModel*>(grid->model());
        if (!m)
            m = static_cast<qv::data::DataSetModel*>(static_cast<QAbstractProxyModel*>(grid->model())->sourceModel());
        const QModelIndex h = grid->model()->index(0, m->columnOf(QStringLiteral("BARKOD")));
        EXPECT_EQ(h.data().toString(), QStringLiteral("8690504123459"));
        return h;
    };
    EXPECT_TRUE(qv::test::hucreSigar(*list.cxGrid1, barkod(list.cxGrid1))) << "the product list";
    expectWindow<TFrm_Barkod_Yazdir>(QStringLiteral("Frm_Barkod_Yazdir"), [&](TFrm_Barkod_Yazdir& w) {
        QTest::mouseClick(w.cxButton2, Qt::LeftButton);
        EXPECT_TRUE(qv::test::hucreSigar(*w.cxGrid1, barkod(w.cxGrid1))) << "the label window's products";
        w.cxPageControl1->setCurrentIndex(1);
        EXPECT_TRUE(qv::test::hucreSigar(*w.cxGrid2, barkod(w.cxGrid2))) << "the label queue";
        QTest::mouseClick(w.cxButton40, Qt::LeftButton);
    });
    QTest::mouseClick(list.cxButton6, Qt::LeftButton);
}

TEST_F(ProductList, FitsASmallScreenWithEveryButtonShown)
{
    qv::test::KucukEkran ekran;
    qv::test::expectFits(open(), qv::test::kKucukEkran);
}

} // namespace

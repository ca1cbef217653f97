/*
 * Drives the product picker window with simulated clicks and keys, then checks what it left in the
 * shared document datasets, the database and the selection globals. A test first registers a
 * driver through onPicker or pickByName and then calls Stok_Sec_Ac, because the driver has to act
 * while the picker is open. Picked lines are written in the Tr_Edit transaction of Frm_DataModule
 * and are not committed, so inEdit sees them while count still reports none. The pricing functions
 * are also called directly, without a window. The datasets, the transaction and globals such as
 * Fiyat_Turu are shared state that a test has to leave as it found it.
 */
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/datamodule.h"
#include "stock/stok_sec.h"
#include "tests/stock/stockfixture.h"
#include "shell/belgemodlari.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using Picker = TFrm_Stok_Sec;
using qv::data::DataSet;
using qv::data::Numeric;

class ProductPicker : public qv::test::StockFixture {
protected:
    // Runs after each test: the window pointer and the target global must be back to null and 0,
    // or the next test would start from a picker that still looks open. The rollback drops the
    // lines the test left uncommitted and keeps the transaction usable for the next one.
    void TearDown() override
    {
        StockFixture::TearDown();
        EXPECT_EQ(Frm_Stok_Sec, nullptr);
        EXPECT_EQ(Stok_Sec_Hedef, 0);
        Frm_DataModule->Tr_Edit->rollbackRetaining();
    }

    void onPicker(std::function<void(Picker&)> drive) { expectWindow<Picker>(QStringLiteral("Frm_Stok_Sec"), drive); }

    // Queries by name and picks the first row `times` times, then closes.
    void pickByName(const QString& name, int times = 1, const QString& miktar = QStringLiteral("1"))
    {
        // Captures by copy, since the driver runs after pickByName has returned and its parameters
        // are gone.
        onPicker([=](Picker& w) {
            w.Sorgu_STOK_ADI->setText(name);
            QTest::mouseClick(w.cxButton2, Qt::LeftButton);
            // A failed assertion here leaves the lambda, not the test, so callers also assert on
            // what Stok_Sec_Ac returns.
            ASSERT_GE(w.model()->rowCount(), 1);
            w.cxGrid1->selectRow(0);
            w.edmiktar->setText(miktar);
            // The button first, then Enter in the grid.
            for (int i = 0; i < times; ++i) {
                // With times = 2 the first pick goes through the button and the second through
                // Enter on the same selected row, so both ways of picking are covered and the same
                // product is added twice.
                if (i == 0)
                    QTest::mouseClick(w.cxButton9, Qt::LeftButton);
                else
                    QTest::keyClick(w.cxGrid1, Qt::Key_Return);
            }
            QTest::keyClick(w.cxGrid1, Qt::Key_Escape);
        });
    }

    qint64 addCari(const QString& unvan)
    {
        // The id comes from the database's own generator, so it does not clash with accounts that
        // were numbered the same way.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_CARI_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, ?, ?)"), {id, unvan, unvan});
        return id;
    }

    // A priced product: SATIS_FIYAT 118 with VAT included, ALIS_FIYAT 59 net,
    // KDV 18, and the till's price levels.
    qint64 addPricedProduct(const QString& code, const QString& name)
    {
        const qint64 id = addProduct(code, name);
        // The prices all differ, so a price read from the wrong column shows up in the result. The
        // VAT state columns hold 1 for a net price and 2 for one that includes VAT, and they
        // alternate over the till's levels so that a swapped state shows up too.
        exec(QStringLiteral("update STOK set KDV = 18, ALIS_FIYAT = 59, ALIS_KDV_DURUM = 1, SATIS_FIYAT = 118, "
                            "SATIS_KDV_DURUM = 2, HIZLI_SATIS_FIYAT = 11, HIZLI_SATIS_KDV_DURUM = 1, "
                            "FIYAT_1 = 21, FIYAT_1_KDV_DURUM = 2, FIYAT_2 = 31, FIYAT_2_KDV_DURUM = 1, "
                            "FIYAT_3 = 41, FIYAT_3_KDV_DURUM = 2 where ID = ?"),
             {id});
        return id;
    }

    // A posted header of a document, current in its shared dataset, with its
    // line dataset open on it.
    void openDocument(DataSet* header, DataSet* lines, const QString& table, qint64 id, QVariant cariId, int gc)
    {
        // Outgoing invoice numbers are unique: each document gets its own.
        exec(QStringLiteral("insert into %1 (ID, TIPI, GIRIS_CIKIS, TARIH, EVRAK_NO, CARI_ID) "
                            "values (?, 1, ?, '2026-03-01', ?, ?)")
                 .arg(table),
             {id, gc, QStringLiteral("E-%1").arg(++belgeSayisi), cariId});
        // The header must stand on the new record before the lines are opened, because the line
        // dataset shows the lines of the current header.
        ASSERT_TRUE(TFrm_DataModule::anahtarlaAc(header, id));
        lines->open();
    }

    // Starts at 0 for each test, as GoogleTest builds a new fixture object every time; the first
    // document of a test is therefore E-1, which the invoice test relies on.
    int belgeSayisi = 0;

    // Reads in the transaction the picker writes in, so rows that are posted but not committed are
    // visible. A read from another transaction would miss them.
    QVariant inEdit(const QString& sql, const QVariantList& params = {})
    {
        return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit, sql, params);
    }
};

TEST_F(ProductPicker, SearchMatchesTurkishLettersAndQuotesAsTyped)
{
    addProduct(QStringLiteral("ŞK-1"), QStringLiteral("Şeker 'Küp' İnce"));
    addProduct(QStringLiteral("ÇY-2"), QStringLiteral("Çay ılık"));
    addProduct(QStringLiteral("X'3"), QStringLiteral("Tuz"));
    exec(QStringLiteral("update STOK set BARKOD = '869', OZELKOD2 = 'Öğle' where STOK_KODU = 'ÇY-2'"));

    struct Case {
        const char* field;
        QString text;
        QStringList codes;
    };
    const QList<Case> cases = {
        {"Sorgu_STOK_ADI", QStringLiteral("ŞEKER 'KÜP' i"), {QStringLiteral("ŞK-1")}},
        {"Sorgu_STOK_ADI", QStringLiteral("ILIK"), {QStringLiteral("ÇY-2")}},
        {"Sorgu_STOK_ADI", QStringLiteral("'; delete from stok; --"), {}},
        {"Sorgu_STOK_KODU", QStringLiteral("x'"), {QStringLiteral("X'3")}},
        {"Sorgu_STOK_KODU", QStringLiteral("ç"), {QStringLiteral("ÇY-2")}},
        {"Sorgu_BARKOD", QStringLiteral("86"), {QStringLiteral("ÇY-2")}},
        {"Sorgu_OZELKOD2", QStringLiteral("ÖĞ"), {QStringLiteral("ÇY-2")}},
        {"Sorgu_STOK_ADI", QString(), {QStringLiteral("ÇY-2"), QStringLiteral("ŞK-1"), QStringLiteral("X'3")}},
    };
    for (const Case& c : cases) {
        onPicker([&](Picker& w) {
            // The edit is looked up by its object name, so one loop can serve all the search
            // fields.
            auto* edit = w.findChild<QLineEdit*>(QString::fromLatin1(c.field));
            ASSERT_NE(edit, nullptr);
            // Sorted by code for a fixed order.
            w.Sorgu_SIRALA->setCurrentIndex(0);
            edit->setFocus();
            typeText(edit, c.text);
            QTest::keyClick(edit, Qt::Key_F5);
            QStringList codes;
            for (int r = 0; r < w.model()->rowCount(); ++r)
                codes << w.model()->index(r, 0).data().toString();
            EXPECT_EQ(codes, c.codes) << c.field << " " << c.text.toStdString();
            // After a search the focus must be in the grid, so that the user can go on to pick
            // with the keyboard.
            EXPECT_TRUE(w.cxGrid1->hasFocus());
            w.close();
        });
        Stok_Sec_Ac(nullptr, 6);
    }
    // The delete statement typed as a name was only searched for: all three products are still
    // there.
    EXPECT_EQ(count(QStringLiteral("STOK")), 3);
    expectQuiet();
}

TEST_F(ProductPicker, InvoiceLineIsPricedPostedAndTheHeaderShowsTheDatabaseTotals)
{
    const qint64 cari = addCari(QStringLiteral("Müşteri"));
    addPricedProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
    TFrm_DataModule* dm = Frm_DataModule;
    openDocument(dm->Tbl_Fatura, dm->Tbl_Fatura_Satir, QStringLiteral("FATURA"), 501, cari, 2);

    // The quantity uses the Turkish decimal comma: 2,5 is expected as Numeric(25000, 4), that is
    // 2.5000.
    pickByName(QStringLiteral("kalem"), 2, QStringLiteral("2,5"));
    ASSERT_TRUE(Stok_Sec_Ac(nullptr, 3));

    // Two picks of the same product: two lines, the last one current and in edit.
    DataSet* lines = dm->Tbl_Fatura_Satir;
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) from FATURA_SATIR where FATURA_ID = 501")).toInt(), 2);
    EXPECT_TRUE(lines->isEditing());
    EXPECT_EQ(lines->fieldByName(QStringLiteral("FIYAT")).asNumeric(), Numeric(1180000, 4));
    EXPECT_EQ(lines->fieldByName(QStringLiteral("MIKTAR")).asNumeric(), Numeric(25000, 4));
    // The document number and the account are not typed in the picker; the line takes them from
    // the header.
    EXPECT_EQ(lines->fieldByName(QStringLiteral("EVRAK_NO")).asString(), QStringLiteral("E-1"));
    EXPECT_EQ(lines->fieldByName(QStringLiteral("CARI_ID")).asInteger(), cari);
    // The line's amounts came back from the database.
    EXPECT_EQ(lines->fieldByName(QStringLiteral("TUTAR")).asNumeric(),
              inEdit(QStringLiteral("select TUTAR from FATURA_SATIR where ID = ?"),
                     {lines->fieldByName(QStringLiteral("ID")).value()})
                  .value<Numeric>());
    // Leaves the edit state in which the picker handed over the last line, before the header is
    // checked.
    lines->cancel();

    // The header was read again: its totals are what the database computed.
    const Numeric genel = dm->Tbl_Fatura->fieldByName(QStringLiteral("GENEL_TOPLAM")).asNumeric();
    EXPECT_EQ(genel, inEdit(QStringLiteral("select GENEL_TOPLAM from FATURA where ID = 501")).value<Numeric>());
    // Without this, the comparison above would also pass if both totals were zero.
    EXPECT_NE(genel, Numeric());
    EXPECT_TRUE(dm->Tbl_Kdv_Toplam->isActive());

    // Nothing committed: the invoice's own save does that.
    EXPECT_EQ(count(QStringLiteral("FATURA_SATIR")), 0);
    expectQuiet();
}

// Rule B over the documents: the account's special price wins, otherwise the
// card price by direction as stored; waybills take no price.
// When the invoice spreads a discount amount over its lines, a picked line
// moves the others' shares: the grid shows them as the database has them.
TEST_F(ProductPicker, APickIntoASpreadingInvoiceShowsEveryLineAsTheDatabaseHasIt)
{
    const qint64 cari = addCari(QStringLiteral("Müşteri"));
    addPricedProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* header = dm->Tbl_Fatura;
    DataSet* lines = dm->Tbl_Fatura_Satir;
    openDocument(header, lines, QStringLiteral("FATURA"), 502, cari, 2);
    // The discount is posted on the header before anything is picked, so that both lines are added
    // under it.
    header->edit();
    header->fieldByName(QStringLiteral("ALT_ISK_TUTAR")).setValue(10);
    header->post();

    pickByName(QStringLiteral("kalem"), 2);
    ASSERT_TRUE(Stok_Sec_Ac(nullptr, 3));
    // The last line is still in edit; it is cancelled first so that the loop below can move
    // through the rows with no pending change.
    lines->cancel();
    // Guards the loop, which would pass without comparing anything if there were no lines.
    ASSERT_EQ(lines->recordCount(), 2);
    for (lines->first(); !lines->eof(); lines->next())
        EXPECT_EQ(lines->fieldByName(QStringLiteral("ALT_ISK_TUTAR")).asNumeric(),
                  inEdit(QStringLiteral("select ALT_ISK_TUTAR from FATURA_SATIR where ID = ?"),
                         {lines->fieldByName(QStringLiteral("ID")).value()})
                      .value<Numeric>());
    expectQuiet();
}

TEST_F(ProductPicker, DocumentLinesArePricedBySpecialPriceOrTheCard)
{
    const qint64 ozel = addCari(QStringLiteral("Özel"));
    const qint64 sade = addCari(QStringLiteral("Sade"));
    const qint64 stok = addPricedProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
    // The special prices 7 and 99 differ from the card's 59 and 118, so the result tells which
    // source was used.
    exec(QStringLiteral("insert into OZEL_FIYAT (ID, CARI_ID, STOK_ID, ALIS_FIYAT, SATIS_FIYAT) values (1, ?, ?, 7, 99)"),
         {ozel, stok});
    TFrm_DataModule* dm = Frm_DataModule;

    struct Case {
        int hedef;
        qint64 cari;
        int gc;
        QVariant fiyat; // null: no price
    };
    // Direction 1 takes the purchase price and 2 the sale price; direction 3 gives none. For
    // example, ozel with direction 1 gets 7, while sade gets 59 from the card. The waybill case,
    // target 2, stays without a price even though ozel has a special one.
    const QList<Case> cases = {
        {3, ozel, 2, QVariant::fromValue(Numeric(990000, 4))},
        {3, ozel, 1, QVariant::fromValue(Numeric(70000, 4))},
        {3, sade, 2, QVariant::fromValue(Numeric(1180000, 4))}, // no VAT conversion
        {3, sade, 1, QVariant::fromValue(Numeric(590000, 4))},
        {3, sade, 3, QVariant()},
        {4, ozel, 2, QVariant::fromValue(Numeric(990000, 4))},
        {4, sade, 1, QVariant::fromValue(Numeric(590000, 4))},
        {5, sade, 2, QVariant::fromValue(Numeric(1180000, 4))},
        {5, ozel, 1, QVariant::fromValue(Numeric(70000, 4))},
        {2, ozel, 2, QVariant()},
    };
    qint64 id = 600;
    for (const Case& c : cases) {
        // A new id per case gives each document its own lines, so an earlier case's line cannot be
        // taken for the current one.
        ++id;
        DataSet* header = nullptr;
        DataSet* lines = nullptr;
        QString table;
        switch (c.hedef) {
        case 2: header = dm->Tbl_Irsaliye, lines = dm->Tbl_Irsaliye_Satir, table = QStringLiteral("IRSALIYE"); break;
        case 3: header = dm->Tbl_Fatura, lines = dm->Tbl_Fatura_Satir, table = QStringLiteral("FATURA"); break;
        case 4: header = dm->Tbl_Siparis, lines = dm->Tbl_Siparis_Satir, table = QStringLiteral("SIPARIS"); break;
        default: header = dm->Tbl_Fis, lines = dm->Tbl_Fis_Satir, table = QStringLiteral("FIS"); break;
        }
        openDocument(header, lines, table, id, c.cari, c.gc);
        pickByName(QStringLiteral("Kalem"));
        ASSERT_TRUE(Stok_Sec_Ac(nullptr, c.hedef));
        const std::string what = "target " + std::to_string(c.hedef) + " gc " + std::to_string(c.gc);
        ASSERT_TRUE(lines->isEditing()) << what;
        EXPECT_EQ(lines->fieldByName(QStringLiteral("STOK_ID")).asInteger(), stok) << what;
        const auto fiyat = lines->fieldByName(QStringLiteral("FIYAT"));
        if (c.fiyat.isNull())
            EXPECT_TRUE(fiyat.isNull()) << what;
        else
            EXPECT_EQ(fiyat.asNumeric(), c.fiyat.value<Numeric>()) << what;
        // The datasets are shared between cases: the open edit is dropped and the lines are closed
        // before their header, so the next openDocument starts clean.
        lines->cancel();
        lines->close();
        header->close();
    }
    expectQuiet();
}

// Rules A, C and D on the card's prices: net when the price includes VAT.
TEST_F(ProductPicker, CardPriceRules)
{
    addPricedProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
    TFrm_DataModule* dm = Frm_DataModule;
    // The table holds just the one product, so the unfiltered select leaves it as the current row
    // that cardPrice reads.
    DataSet product(dm->IBDatabase, dm->Tr_List);
    product.setSelectSql(QStringLiteral("select * from stok"));
    product.open();

    struct Case {
        char rule;
        int gc;
        int fiyatTuru;
        std::optional<Numeric> fiyat;
        int kdvDurum;
    };
    // Rule A turns 118 into 118 / 1.18 = 100 for direction 2, but leaves 59 alone because it is
    // already net. Rule B returns 118 as stored, and rule C gives the purchase price even for
    // direction 2. Rule D ignores neither price nor state: level 2 gives 21 with state 2, and
    // level 6 has no price.
    const QList<Case> cases = {
        {'A', 2, 0, Numeric(1000000, 4), 0}, // 118 with 18% VAT included
        {'A', 1, 0, Numeric(590000, 4), 0},
        {'A', 0, 0, std::nullopt, 0},
        {'B', 2, 0, Numeric(1180000, 4), 0},
        {'C', 2, 0, Numeric(590000, 4), 0},
        {'D', 2, 1, Numeric(110000, 4), 1},
        {'D', 2, 2, Numeric(210000, 4), 2},
        {'D', 2, 3, Numeric(310000, 4), 1},
        {'D', 2, 4, Numeric(410000, 4), 2},
        {'D', 2, 5, Numeric(1180000, 4), 2},
        {'D', 2, 6, std::nullopt, -1},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value no price level has, so the level 6 case can tell that no VAT state
        // was reported.
        int kdvDurum = -1;
        const auto fiyat = qv::stock::cardPrice(c.rule, &product, c.gc, c.fiyatTuru, &kdvDurum);
        const std::string what = std::string(1, c.rule) + " gc " + std::to_string(c.gc) + " level " + std::to_string(c.fiyatTuru);
        EXPECT_EQ(fiyat, c.fiyat) << what;
        // The state is compared for rule D alone; the 0 in the other rows is not checked.
        if (c.rule == 'D') {
            EXPECT_EQ(kdvDurum, c.kdvDurum) << what;
        }
    }
    // A VAT-included price nets to four decimals, half away from zero.
    EXPECT_EQ(qv::stock::netPrice(Numeric(10, 0), 18), Numeric(84746, 4));
    // 10 / 1.18 is 8.47457..., which rounds to 8.4746; the negative amount must be its mirror
    // image, -8.4746.
    EXPECT_EQ(qv::stock::netPrice(Numeric(-10, 0), 18), Numeric(-84746, 4));
}

TEST_F(ProductPicker, TillLineTakesThePriceLevelAndItsVatStateAndStaysPosted)
{
    addPricedProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
    TFrm_DataModule* dm = Frm_DataModule;
    // The document has no account, which target 7 accepts, whereas target 3 refuses it.
    openDocument(dm->Tbl_Fatura, dm->Tbl_Fatura_Satir, QStringLiteral("FATURA"), 700, QVariant(), 2);
    // Level 2 selects FIYAT_1, so the line is expected to carry 21 and VAT state 2.
    Fiyat_Turu = 2;
    pickByName(QStringLiteral("Kalem"), 1, QStringLiteral("-1"));
    ASSERT_TRUE(Stok_Sec_Ac(nullptr, 7));
    // The level is a global, so it is put back to 1 before the checks and does not leak into later
    // tests.
    Fiyat_Turu = 1;
    DataSet* lines = dm->Tbl_Fatura_Satir;
    // Unlike the document targets, which leave the new line in edit, the till's line is already
    // posted.
    EXPECT_FALSE(lines->isEditing());
    EXPECT_EQ(lines->fieldByName(QStringLiteral("FIYAT")).asNumeric(), Numeric(210000, 4));
    EXPECT_EQ(lines->fieldByName(QStringLiteral("KDV_DURUM")).asInteger(), 2);
    // A negative quantity is written as typed.
    EXPECT_EQ(lines->fieldByName(QStringLiteral("MIKTAR")).asNumeric(), Numeric(-10000, 4));
    EXPECT_EQ(count(QStringLiteral("FATURA_SATIR")), 0);
    expectQuiet();
}

TEST_F(ProductPicker, PickOnlyReturnsTheProductAndEscReturnsNothing)
{
    const qint64 stok = addProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
    pickByName(QStringLiteral("Kalem"));
    ASSERT_TRUE(Stok_Sec_Ac(nullptr, 6));
    EXPECT_EQ(Secilen_Stok_Adi, QStringLiteral("Kalem"));
    EXPECT_EQ(Secilen_Stok_Kodu, QStringLiteral("P1"));
    // The id is handed over as text, so the number is converted before comparing.
    EXPECT_EQ(Secilen_Stok_Id, QString::number(stok));

    onPicker([](Picker& w) {
        // No list yet: picking does nothing and says nothing.
        QTest::mouseClick(w.cxButton9, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(w.Sorgu_STOK_KODU, Qt::Key_Escape);
    });
    EXPECT_FALSE(Stok_Sec_Ac(nullptr, 6));
    // The first pick had filled these globals, so empty values show that a cancelled picker clears
    // them and a caller cannot take up the old product.
    EXPECT_TRUE(Secilen_Stok_Id.isEmpty());
    EXPECT_TRUE(Secilen_Stok_Adi.isEmpty());
    expectQuiet();
}

TEST_F(ProductPicker, DocumentWithoutAnAccountIsRefused)
{
    TFrm_DataModule* dm = Frm_DataModule;
    openDocument(dm->Tbl_Fatura, dm->Tbl_Fatura_Satir, QStringLiteral("FATURA"), 800, QVariant(), 2);
    QLineEdit cariEditor;
    // No driver is registered, because the call has to give up with a message before the picker
    // opens.
    EXPECT_FALSE(Stok_Sec_Ac(nullptr, 3, 0, &cariEditor));
    // Asserted, not just expected, because the next line reads the first message and needs one to
    // exist.
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cari Hesap Seçiniz.")});
    EXPECT_EQ(dialogs.messages().first().caption, QStringLiteral("Bilgi"));
}

} // namespace

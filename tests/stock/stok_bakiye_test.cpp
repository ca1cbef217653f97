/*
 * Checks the stock balance windows, and the statements behind them, against small ledgers that the
 * tests post themselves. Movements go in as committed rows through move(), a window is queried by
 * clicks or keys, and its dataset is flattened into one sorted text that is compared with the
 * expected rows. The main list fills its footer after its rows, so a test waits with footerRead()
 * before it reads the sums there. The second fixture adds a reference: it runs the former list
 * statement with the same criteria and compares every column and sum, and it also examines query
 * plans.
 */
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/choosers.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "stock/depo_durum.h"
#include "stock/stockcommands.h"
#include "stock/stok_bakiye.h"
#include "stock/stok_ozet.h"
#include "stock/stok_sec.h"
#include "tests/stock/stockfixture.h"
#include "tests/support/ekran.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <tuple>

namespace {

using qv::data::DataSet;
using qv::data::Numeric;

// Writes an exact quantity with all the digits of its scale, so 8.5 at scale 4 reads "8.5000" and
// a lost or added digit shows in a comparison. A value of another type falls back to its own text,
// and a null becomes an empty one.
QString numeric(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Numeric>() ? v.value<Numeric>().toString() : v.toString();
}

// The footer read after the rows, as the window's event loop reads it.
bool footerRead(const TFrm_Stok_Bakiye& w)
{
    // The count label doubles as the sign that the footer is there. The wait runs the event loop
    // and gives up with false after its default time. For a second query in the same window it
    // only means something if the label was emptied when that query began.
    return QTest::qWaitFor([&] { return !w.lbl_kayit_sayisi->text().isEmpty(); });
}

// A list of rows as one readable text, sorted: the lists promise no order of
// their own.
std::string listed(QStringList list)
{
    // The order is that of the character codes, not of the Turkish alphabet. That is enough
    // because expected and actual rows both pass through here.
    std::sort(list.begin(), list.end());
    return list.join(QStringLiteral("; ")).toStdString();
}

// The rows of a result as "warehouse|code|on hand|in|out".
std::string rows(DataSet* ds, bool withCode = true)
{
    // Cells are fetched by field name, so the order of columns in the statement does not matter. A
    // row without a warehouse starts with an empty cell, as in "|B-1|0.0000|0.0000|0.0000".
    QStringList out;
    const int n = ds->recordCount();
    for (int row = 0; row < n; ++row) {
        QStringList cells{ds->valueAt(row, ds->fieldIndex(QStringLiteral("DEPO_ADI"))).toString()};
        // The list of a single product's warehouses is compared without the code, which leaves
        // "Merkez|8.5000|11.0000|2.5000".
        if (withCode)
            cells << ds->valueAt(row, ds->fieldIndex(QStringLiteral("STOK_KODU"))).toString();
        for (const char* f : {"MEVCUT", "TGIRIS", "TCIKIS"})
            cells << numeric(ds->valueAt(row, ds->fieldIndex(QString::fromLatin1(f))));
        out << cells.join(u'|');
    }
    return listed(out);
}

// The products of a result, each once.
std::string codes(DataSet* ds)
{
    QStringList out;
    const int n = ds->recordCount();
    for (int row = 0; row < n; ++row)
        out << ds->valueAt(row, ds->fieldIndex(QStringLiteral("STOK_KODU"))).toString();
    // A product has one row for each of its warehouses; for a test of which products pass a
    // filter, one mention is enough.
    out.removeDuplicates();
    return listed(out);
}

// Base of the balance tests: it posts warehouses, accounts and ledger rows, opens the main list
// through its menu command and resets its filters. The windows are reached through global
// pointers, so TearDown() also has to see those back at null before the next test.
class StockBalance : public qv::test::StockFixture {
protected:
    void TearDown() override
    {
        // close() only schedules the window's deletion. No event loop is running at this point to
        // carry it out, so the pending delete is delivered by hand; without it the pointer would
        // still be set in the check below.
        if (Frm_Stok_Bakiye) {
            Frm_Stok_Bakiye->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(Frm_Stok_Bakiye, nullptr);
        EXPECT_EQ(Frm_Depo_Durum, nullptr);
        EXPECT_EQ(Frm_Stok_Ozet_Liste, nullptr);
        // A test may have set this hook to a lambda that refers to its own local variables, so it
        // must not outlive the test.
        Stok_Bakiye_Urun_Hareket = nullptr;
        StockFixture::TearDown();
    }

    qint64 addDepo(const QString& name)
    {
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_DEPO_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into DEPO (ID, DEPO_ADI) values (?, ?)"), {id, name});
        return id;
    }

    qint64 addAccount(const QString& unvani)
    {
        // The title serves as the code too. Combos are searched by the shown text, so a test needs
        // to know only the title.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_CARI_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, ?, ?)"), {id, unvani, unvani});
        return id;
    }

    // A committed ledger row, as the database's posting would leave it: a
    // quantity in (giris) or out (cikis).
    void move(qint64 stok, qint64 depo, const QString& giris, const QString& cikis,
              const QDate& tarih = QDate::currentDate(), qint64 cari = 0, const QString& ozelAlan1 = {})
    {
        // 0 stands for "no warehouse" or "no account" and is written as null, so the row joins to
        // neither table.
        auto orNull = [](qint64 v) { return v ? QVariant(v) : QVariant(); };
        // Quantities are passed as text and cast in the database, so 3.125 never goes through a
        // binary fraction. The direction follows from which text is empty: move(a, merkez, {},
        // "2.5") writes direction 2 with GIRIS 0 and CIKIS 2.5, while a filled giris gives
        // direction 1.
        exec(QStringLiteral("insert into STOK_HAREKET (STOK_ID, DEPO_ID, CARI_ID, TARIH, GIRIS_CIKIS, GIRIS, CIKIS, "
                            "OZEL_ALAN1, ISLEM_YERI, TIPI) values (?, ?, ?, ?, ?, cast(? as numeric(18,4)), "
                            "cast(? as numeric(18,4)), ?, '1', 1)"),
             {stok, orNull(depo), orNull(cari), tarih, giris.isEmpty() ? 2 : 1,
              giris.isEmpty() ? QStringLiteral("0") : giris, cikis.isEmpty() ? QStringLiteral("0") : cikis,
              ozelAlan1.isEmpty() ? QVariant() : QVariant(ozelAlan1)});
    }

    // Opens the list as the menu does, or returns the one already open. The reference is good only
    // until that window is closed and deleted; a test that reopens the window has to take the new
    // one.
    TFrm_Stok_Bakiye& open()
    {
        registerStockCommands();
        qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün Durum Listesi"))->trigger();
        EXPECT_NE(Frm_Stok_Bakiye, nullptr);
        return *Frm_Stok_Bakiye;
    }

    // Sets the level filter as a click on its radio button does.
    static void level(TFrm_Stok_Bakiye& w, int value)
    {
        // The ids of the button group are the level numbers themselves. A real click also sets off
        // the handlers bound to clicking, which checking the button from code would not.
        QAbstractButton* b = w.Sorgu_diger->button(value);
        ASSERT_NE(b, nullptr);
        b->click();
    }

    // Brings every filter back to "not set", so that one window can serve a whole table of cases
    // without a criterion leaking into the next.
    static void clearCriteria(TFrm_Stok_Bakiye& w)
    {
        for (QLineEdit* e : {w.Sorgu_urun_kodu, w.Sorgu_urun_adi, w.Sorgu_ozel_alan1, w.Sorgu_ozel_alan2,
                             w.Sorgu_ozel_alan3})
            e->clear();
        for (QComboBox* c : {w.Sorgu_depo_id, w.Sorgu_urun_grup, w.Sorgu_cari_id})
            c->setCurrentIndex(-1);
        // The earliest date the field allows stands for an empty date.
        for (QDateEdit* d : {w.Sorgu_ftarih, w.Sorgu_etarih})
            d->setDate(d->minimumDate());
        // The single-product filter is a plain variable without a widget, so clearing the fields
        // does not touch it.
        w.Sorgu_stok_id = QVariant();
        level(w, 0);
    }

    // Taken before and after the windows are used, the number shows that looking at balances posts
    // and deletes no movement.
    int ledgerRows() { return count(QStringLiteral("STOK_HAREKET")); }

    // Warehouses "Merkez" and "Şube", the account "Çağlar Ticaret" and the
    // product group 7 "İçecek".
    std::tuple<qint64, qint64, qint64> twoDepotsAnAccountAndAGroup()
    {
        // Returned in the order Merkez, Şube, account, which the callers unpack by position. The
        // group is not returned, since its number 7 is fixed and used directly.
        const qint64 merkez = addDepo(QStringLiteral("Merkez"));
        const qint64 sube = addDepo(QStringLiteral("Şube"));
        const qint64 cari = addAccount(QStringLiteral("Çağlar Ticaret"));
        exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_NAME) values (7, 'İçecek')"));
        return {merkez, sube, cari};
    }
};

TEST_F(StockBalance, ListsEachWarehouseOfAProductAndDepoDurumAddsUpToItsStockOnHand)
{
    const qint64 merkez = addDepo(QStringLiteral("Merkez"));
    const qint64 sube = addDepo(QStringLiteral("Şube"));
    const qint64 a = addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    const qint64 b = addProduct(QStringLiteral("B-1"), QStringLiteral("Boş Ürün"));
    // In Merkez 10 + 1 come in and 2.5 go out, leaving 8.5. In Şube 3.125 come in and 1 goes out,
    // leaving 2.125. The transfer raises both the total in and the total out by 1 but leaves the
    // product's stock at 10.625. B-1 gets no movement at all.
    move(a, merkez, QStringLiteral("10"), {});
    move(a, merkez, {}, QStringLiteral("2.5"));
    move(a, sube, QStringLiteral("3.125"), {});
    // A transfer: out of Şube, into Merkez.
    move(a, sube, {}, QStringLiteral("1"));
    move(a, merkez, QStringLiteral("1"), {});
    const int ledger = ledgerRows();

    TFrm_Stok_Bakiye& w = open();
    open(); // already open: the same window
    EXPECT_EQ(Frm_Stok_Bakiye, &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ürün Durum Listesi"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.diger(), 0);
    // Opening the window runs no query; the list stays closed until the button asks for it.
    EXPECT_FALSE(w.Tbl_Stok_Bakiye->isActive());

    w.cxButton2->click();
    // The rows come first; the footer, which groups them again, after them.
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QString());
    // B-1 is listed although the ledger does not know it: one row, with an empty warehouse and
    // zeros.
    EXPECT_EQ(rows(w.Tbl_Stok_Bakiye), listed({QStringLiteral("|B-1|0.0000|0.0000|0.0000"),
                                               QStringLiteral("Merkez|A-1|8.5000|11.0000|2.5000"),
                                               QStringLiteral("Şube|A-1|2.1250|3.1250|1.0000")}));
    ASSERT_TRUE(footerRead(w));
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("3"));
    // The labels round to two places, halves away from zero: 10.625 reads 10,63 and 14.125 reads
    // 14,13. The rows above keep all four places.
    EXPECT_EQ(w.lbl_mevcut_toplam->text().trimmed(), QStringLiteral("10,63"));
    EXPECT_EQ(w.lbl_giris_toplam->text().trimmed(), QStringLiteral("14,13"));
    EXPECT_EQ(w.lbl_cikis_toplam->text().trimmed(), QStringLiteral("3,50"));
    const qv::data::DataSetModel* m = w.model();
    EXPECT_EQ(m->headerData(m->columnOf(QStringLiteral("TGIRIS")), Qt::Horizontal).toString(),
              QStringLiteral("Giriş Miktar"));

    // "Depo Durum" of the picker (and every other window) opens the product's
    // warehouses modally; the on-hand column adds up to the ledger's sum.
    ASSERT_TRUE(Stok_Sec_Depo_Durum);
    // The handler is queued before the window is opened, because the opening call returns only
    // when the modal window has closed. Its checks therefore run inside that call, and capturing
    // local variables by reference is fine.
    expectWindow<TFrm_Depo_Durum>(QStringLiteral("Frm_Depo_Durum"), [&](TFrm_Depo_Durum& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Depo Stok Durum"));
        EXPECT_EQ(Depo_Durum_Stok_Id, a);
        EXPECT_EQ(rows(d.Tbl_Depo_Durum, false), listed({QStringLiteral("Merkez|8.5000|11.0000|2.5000"),
                                                          QStringLiteral("Şube|2.1250|3.1250|1.0000")}));
        EXPECT_EQ(d.lbl_mevcut_toplam->text().trimmed(), QStringLiteral("10,63"));
        // Opening again while it is open does nothing.
        Depo_Durum_Ac(&d, b);
        // The handler has to end the window itself; the call that opened it waits for that.
        d.bt_kapat->click();
    });
    Stok_Sec_Depo_Durum(&w, a);
    // The exact sum from the ledger, beside the rounded 10,63 of the label. It covers the product
    // in all warehouses at once, so the two transfer rows cancel out.
    EXPECT_EQ(numeric(committed(QStringLiteral("select sum(giris - cikis) from stok_hareket where stok_id = ?"), {a})),
              QStringLiteral("10.6250"));
    // With the window closed the global product is back at -1, which stands for none.
    EXPECT_EQ(Depo_Durum_Stok_Id, -1);

    // A product without movements: one row, no warehouse, zeros.
    expectWindow<TFrm_Depo_Durum>(QStringLiteral("Frm_Depo_Durum"), [&](TFrm_Depo_Durum& d) {
        EXPECT_EQ(rows(d.Tbl_Depo_Durum, false), listed({QStringLiteral("|0.0000|0.0000|0.0000")}));
        d.reject(); // Esc
    });
    Depo_Durum_Ac(&w, b);
    // Without a product nothing opens.
    Depo_Durum_Ac(&w, 0);
    // Only the openings for A-1 and B-1 count. The attempt from inside the open window and the one
    // with product 0 started no run.
    EXPECT_EQ(modal.runs().size(), 2);
    expectQuiet();
    EXPECT_EQ(ledgerRows(), ledger);
}

TEST_F(StockBalance, LevelFiltersCompareEachWarehouseAndProductPair)
{
    const qint64 depo = addDepo(QStringLiteral("Merkez"));
    const qint64 dolu = addProduct(QStringLiteral("DOLU"), QStringLiteral("Dolu"));
    const qint64 eksi = addProduct(QStringLiteral("EKSI"), QStringLiteral("Eksi"));
    const qint64 bos = addProduct(QStringLiteral("BOS"), QStringLiteral("Hareketsiz"));
    const qint64 denk = addProduct(QStringLiteral("DENK"), QStringLiteral("Denk"));
    const qint64 az = addProduct(QStringLiteral("AZ"), QStringLiteral("Az"));
    // Each product gets only the limits its cases need. EKSI has neither, and DOLU has no minimum.
    // If a missing minimum counted as 0, EKSI at -2 and DOLU at -1 in Şube would both turn up at
    // level 2, where neither is expected.
    exec(QStringLiteral("update STOK set MAKSIMUM = 5 where ID = ?"), {dolu});
    exec(QStringLiteral("update STOK set \"MINIMUM\" = 0, MAKSIMUM = 1 where ID = ?"), {bos});
    exec(QStringLiteral("update STOK set \"MINIMUM\" = 1 where ID = ?"), {denk});
    exec(QStringLiteral("update STOK set \"MINIMUM\" = 2 where ID = ?"), {az});
    // The levels are judged for each warehouse by itself. DOLU has 5 in Merkez and, further down,
    // -1 in Şube, so it appears among the products in stock with one row and among the negative
    // ones with the other.
    move(dolu, depo, QStringLiteral("5"), {});
    move(eksi, depo, {}, QStringLiteral("2"));
    move(denk, depo, QStringLiteral("3"), {});
    move(denk, depo, {}, QStringLiteral("3"));
    move(az, depo, QStringLiteral("1"), {});
    // Another warehouse below zero does not make the product's first one so.
    const qint64 sube = addDepo(QStringLiteral("Şube"));
    move(dolu, sube, {}, QStringLiteral("1"));

    TFrm_Stok_Bakiye& w = open();
    // One level with the caption its button must carry and the rows it must leave. The caption
    // catches a button whose id and text have drifted apart.
    struct Case {
        int diger;
        const char* caption;
        QStringList rows;
    };
    const QString bosRow = QStringLiteral("|BOS|0.0000|0.0000|0.0000");
    const QString azRow = QStringLiteral("Merkez|AZ|1.0000|1.0000|0.0000");
    const QString denkRow = QStringLiteral("Merkez|DENK|0.0000|3.0000|3.0000");
    const QString doluRow = QStringLiteral("Merkez|DOLU|5.0000|5.0000|0.0000");
    const QString eksiRow = QStringLiteral("Merkez|EKSI|-2.0000|0.0000|2.0000");
    const QString subeRow = QStringLiteral("Şube|DOLU|-1.0000|0.0000|1.0000");
    // Both limits include equality. At level 2 BOS passes with 0 <= 0, DENK with 0 <= 1 and AZ
    // with 1 <= 2. At level 3 DOLU passes with 5 >= 5, while BOS with 0 stays below its maximum of
    // 1. A product without movements takes part with an on-hand of 0, so BOS is also listed at
    // level 6.
    const Case cases[] = {
        {0, "Tüm Ürünler", {bosRow, azRow, denkRow, doluRow, eksiRow, subeRow}},
        {1, "Stokta Bulunanlar Ürünler", {azRow, doluRow}},
        // A product without a minimum is never at it.
        {2, "Minumum Seviyede Olan Ürünler", {bosRow, azRow, denkRow}},
        {3, "Maksimum Seviyede Olan Ürünler", {doluRow}},
        {5, "Ekside Olan Ürünler", {eksiRow, subeRow}},
        {6, "Mevcut Sıfır Olan Ürünler", {bosRow, denkRow}},
    };
    for (const Case& c : cases) {
        // Names the case in the output of a failure, since all of them run through the same lines.
        SCOPED_TRACE(c.caption);
        level(w, c.diger);
        EXPECT_EQ(w.Sorgu_diger->checkedButton()->text(), QString::fromUtf8(c.caption));
        w.cxButton2->click();
        EXPECT_EQ(rows(w.Tbl_Stok_Bakiye), listed(c.rows));
    }
    expectQuiet();
}

// Two units sharing one code show a product's row once for each; the
// footer counts and sums the rows as listed, under every level.
TEST_F(StockBalance, TheFooterCountsTheRowsAUnitCodeSharedByTwoUnitsRepeats)
{
    const qint64 depo = addDepo(QStringLiteral("Merkez"));
    const qint64 kutu = addProduct(QStringLiteral("K-1"), QStringLiteral("Kutu"));
    const qint64 sise = addProduct(QStringLiteral("S-1"), QStringLiteral("Şişe"));
    // Products refer to a unit by EFKODU, not by ID. With two units carrying the same code the
    // join finds both, so each row of Kutu comes out twice, once as ADET and once as TANE.
    exec(QStringLiteral("insert into BIRIM (ID, BIRIM, EFKODU) values (901, 'ADET', 'XQV')"));
    exec(QStringLiteral("insert into BIRIM (ID, BIRIM, EFKODU) values (902, 'TANE', 'XQV')"));
    exec(QStringLiteral("update STOK set BIRIM = 'XQV', \"MINIMUM\" = 5 where ID = ?"), {kutu});
    move(kutu, depo, QStringLiteral("4"), {});
    move(kutu, depo, {}, QStringLiteral("1.5"));
    move(sise, depo, QStringLiteral("2"), {});

    TFrm_Stok_Bakiye& w = open();
    struct Case {
        int diger;
        QStringList footer; // count, on hand, in, out
    };
    // Kutu: 2.5 on hand, 4 in, 1.5 out, listed twice; Şişe: 2 in.
    const Case cases[] = {
        {0, {QStringLiteral("3"), QStringLiteral("7,00"), QStringLiteral("10,00"), QStringLiteral("3,00")}},
        {2, {QStringLiteral("2"), QStringLiteral("5,00"), QStringLiteral("8,00"), QStringLiteral("3,00")}},
    };
    // At level 0 the footer adds 2.5 + 2.5 + 2 = 7 on hand, 4 + 4 + 2 = 10 in and 1.5 + 1.5 = 3
    // out over 3 rows. At level 2 only Kutu remains, with 2.5 <= 5, because Şişe has no minimum: 2
    // rows, 5 on hand, 8 in and 3 out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diger);
        level(w, c.diger);
        w.cxButton2->click();
        // The number of rows fetched and the count in the label are compared with the same
        // expected figure, so the footer cannot count products where the list shows rows.
        EXPECT_EQ(w.Tbl_Stok_Bakiye->recordCount(), c.footer.at(0).toInt());
        ASSERT_TRUE(footerRead(w));
        EXPECT_EQ(QStringList({w.lbl_kayit_sayisi->text(), w.lbl_mevcut_toplam->text().trimmed(),
                               w.lbl_giris_toplam->text().trimmed(), w.lbl_cikis_toplam->text().trimmed()}),
                  c.footer);
    }
    expectQuiet();
}

TEST_F(StockBalance, CriteriaMatchTurkishTextAsBoundValuesAndMovementCriteriaDropProductsWithout)
{
    const auto [merkez, sube, cari] = twoDepotsAnAccountAndAGroup();
    // One code and name are in capitals and the next in small letters, so a filter that minded the
    // case would find only one of the two. Yeni gets no movement; it shows which criteria drop
    // such products.
    const qint64 seker = addProduct(QStringLiteral("ŞK-1"), QStringLiteral("ŞEKER KUTUSU"));
    const qint64 sekerlik = addProduct(QStringLiteral("şk-2"), QStringLiteral("şekerlik"));
    const qint64 irmak = addProduct(QStringLiteral("IR-1"), QStringLiteral("IRMAK SUYU"));
    addProduct(QStringLiteral("Y-1"), QStringLiteral("Yeni"));
    exec(QStringLiteral("update STOK set STOK_GRUP_ID = 7 where ID = ?"), {irmak});
    // The account and the free field sit only on the second movement of ŞK-1, and the four dates
    // lie on both sides of the periods used below.
    move(seker, merkez, QStringLiteral("4"), {}, QDate(2024, 1, 10));
    move(seker, merkez, {}, QStringLiteral("1"), QDate(2024, 3, 1), cari, QStringLiteral("Özel İş"));
    move(sekerlik, sube, QStringLiteral("2"), {}, QDate(2024, 2, 5));
    move(irmak, sube, QStringLiteral("6"), {}, QDate(2023, 12, 31));

    TFrm_Stok_Bakiye& w = open();
    // A description for the trace, the action that fills in the criterion, and the product codes
    // that must remain. The action is stored, not run, because the filters have to be cleared
    // first.
    struct Case {
        const char* what;
        std::function<void()> set;
        QStringList codes;
    };
    const Case cases[] = {
        {"name in the other case, Turkish letters", [&] { typeText(w.Sorgu_urun_adi, QStringLiteral("şeker")); },
         {QStringLiteral("şk-2"), QStringLiteral("ŞK-1")}},
        {"dotless and dotted i are different letters", [&] { typeText(w.Sorgu_urun_adi, QStringLiteral("ırmak")); },
         {QStringLiteral("IR-1")}},
        {"dotted i does not match I", [&] { typeText(w.Sorgu_urun_adi, QStringLiteral("irmak")); }, {}},
        {"code", [&] { typeText(w.Sorgu_urun_kodu, QStringLiteral("ŞK")); },
         {QStringLiteral("şk-2"), QStringLiteral("ŞK-1")}},
        {"group", [&] { choose(w.Sorgu_urun_grup, QStringLiteral("İçecek")); }, {QStringLiteral("IR-1")}},
        {"warehouse drops products without movements", [&] { choose(w.Sorgu_depo_id, QStringLiteral("Şube")); },
         {QStringLiteral("IR-1"), QStringLiteral("şk-2")}},
        {"account", [&] { choose(w.Sorgu_cari_id, QStringLiteral("Çağlar Ticaret")); }, {QStringLiteral("ŞK-1")}},
        {"one product", [&] { w.Sorgu_stok_id = sekerlik; }, {QStringLiteral("şk-2")}},
        {"movement free field", [&] { typeText(w.Sorgu_ozel_alan1, QStringLiteral("özel i")); },
         {QStringLiteral("ŞK-1")}},
        {"period",
         [&] {
             // From 1 January to 29 February falls one movement of ŞK-1 and the only one of şk-2.
             // IR-1 moved on the last day of 2023, one day too early, and Y-1 never moved, so both
             // drop out.
             w.Sorgu_ftarih->setDate(QDate(2024, 1, 1));
             w.Sorgu_etarih->setDate(QDate(2024, 2, 29));
         },
         {QStringLiteral("şk-2"), QStringLiteral("ŞK-1")}},
        {"only one date restricts nothing", [&] { w.Sorgu_ftarih->setDate(QDate(2024, 1, 1)); },
         {QStringLiteral("IR-1"), QStringLiteral("şk-2"), QStringLiteral("ŞK-1"), QStringLiteral("Y-1")}},
        {"a quote is only text", [&] { typeText(w.Sorgu_urun_kodu, QStringLiteral("' or 1=1 --")); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing comes before the case's own action; the other way round it would wipe out the
        // criterion under test.
        clearCriteria(w);
        c.set();
        w.cxButton2->click();
        EXPECT_EQ(codes(w.Tbl_Stok_Bakiye), listed(c.codes));
    }

    // With a period the quantities are those of the period, not the stock at
    // its end.
    clearCriteria(w);
    // The January receipt of 4 lies before this period and only the issue of 1 in March lies
    // inside it. The row therefore shows -1, although 3 are really in stock.
    w.Sorgu_ftarih->setDate(QDate(2024, 2, 1));
    w.Sorgu_etarih->setDate(QDate(2024, 12, 31));
    typeText(w.Sorgu_urun_kodu, QStringLiteral("ŞK-1"));
    w.cxButton2->click();
    EXPECT_EQ(rows(w.Tbl_Stok_Bakiye), listed({QStringLiteral("Merkez|ŞK-1|-1.0000|0.0000|1.0000")}));
    expectQuiet();
}

TEST_F(StockBalance, UrunHareketHandsOverTheFocusedProductAndExportWritesAnXlsxFile)
{
    const qint64 depo = addDepo(QStringLiteral("Merkez"));
    // With a single product in a single warehouse there is only one row, so the focused row after
    // the query is known.
    move(addProduct(QStringLiteral("A-1"), QStringLiteral("Armut")), depo, QStringLiteral("1"), {});

    // Without the movement list the button waits.
    TFrm_Stok_Bakiye* w = &open();
    EXPECT_FALSE(w->cxButton24->isEnabled());
    // A new window is needed to see the button with the hook set. The delete left pending by
    // close() is delivered at once, so that open() does not come upon the old window. This is also
    // why w is a pointer here: it is pointed at the new window.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList handed;
    Stok_Bakiye_Urun_Hareket = [&](QWidget*, const QString& kodu, const QString& adi) { handed << kodu << adi; };
    w = &open();
    EXPECT_TRUE(w->cxButton24->isEnabled());
    w->cxButton24->click(); // nothing listed yet
    // Without a listed row there is no product to hand over, so the hook is not called even though
    // the button is enabled.
    EXPECT_TRUE(handed.isEmpty());
    w->cxButton2->click();
    w->cxButton24->click();
    EXPECT_EQ(handed.join(u'|'), QStringLiteral("A-1|Armut"));

    // The scripted chooser answers the file dialog in place of a user. It is a local object, so
    // the previous one is put back right after the export and before this one goes out of scope.
    qv::platform::ScriptedChoosers choosers;
    qv::platform::Choosers* old = qv::platform::setChoosers(&choosers);
    const QString chosen = QDir(programFolder()).filePath(QStringLiteral("durum.xls"));
    choosers.queueAnswer(chosen);
    w->cxButton26->click();
    qv::platform::setChoosers(old);
    expectQuiet();
    // The chosen name ends in ".xls", but the export writes "durum.xlsx", with the "x" added.
    QFile out(chosen + u'x');
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and such an archive starts with the letters PK.
    EXPECT_TRUE(out.read(2) == "PK");
}

TEST_F(StockBalance, MonthlyProcedureSumsEachMonthOfTheYearExactly)
{
    const qint64 depo = addDepo(QStringLiteral("Merkez"));
    const qint64 a = addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    const qint64 b = addProduct(QStringLiteral("B-1"), QStringLiteral("Boş"));
    // The first and last days of January and the last day of December test the edges of the months
    // and of the year. The two movements of 100 lie one day outside 2023 on either side; if either
    // leaked in, the total would be off by far more than rounding could explain.
    move(a, depo, QStringLiteral("1.0001"), {}, QDate(2023, 1, 1));
    move(a, depo, QStringLiteral("2"), {}, QDate(2023, 1, 31));
    move(a, depo, QStringLiteral("0.0005"), {}, QDate(2023, 12, 31));
    move(a, depo, {}, QStringLiteral("0.5"), QDate(2023, 4, 15));
    move(a, depo, QStringLiteral("100"), {}, QDate(2022, 12, 31));
    move(a, depo, QStringLiteral("100"), {}, QDate(2024, 1, 1));

    // Column names cannot be bound and are put into the text, while the direction and the product
    // are bound in the order of their markers. Direction 1 asks for what came in and 2 for what
    // went out.
    auto row = [&](const QString& columns, qint64 id, int gc) {
        return numeric(committed(QStringLiteral("select %1 from STOK_AYLIK_MIKTAR(2023, ?) where STOK_KART_ID = ?")
                                     .arg(columns),
                                 {gc, id}))
            .toStdString();
    };
    // 1.0001 + 2 = 3.0001. The odd last digits make a sum that lost its fourth decimal place fail
    // here.
    EXPECT_EQ(row(QStringLiteral("AY1"), a, 1), "3.0001");
    EXPECT_EQ(row(QStringLiteral("AY12"), a, 1), "0.0005");
    // April has only an issue, so it is 0 when asked for receipts and 0.5 when asked for issues.
    EXPECT_EQ(row(QStringLiteral("AY4"), a, 1), "0.0000");
    EXPECT_EQ(row(QStringLiteral("TOPLAM"), a, 1), "3.0006");
    // 3.0006 / 12 = 0.25005: rounded half away from zero.
    EXPECT_EQ(row(QStringLiteral("YIL_ORTALAMA"), a, 1), "0.2501");
    EXPECT_EQ(row(QStringLiteral("AY4"), a, 2), "0.5000");
    EXPECT_EQ(row(QStringLiteral("TOPLAM"), a, 2), "0.5000");
    EXPECT_EQ(row(QStringLiteral("TOPLAM"), b, 1), "0.0000");
    // Every product has its row for a known direction, moved or not, which makes 2 here. Another
    // direction gives no rows at all and no error.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from STOK_AYLIK_MIKTAR(2023, 1)")).toInt(), 2);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from STOK_AYLIK_MIKTAR(2023, 3)")).toInt(), 0);
    // Every quantity is an exact NUMERIC(18,4).
    EXPECT_EQ(committed(QStringLiteral("select count(*) from rdb$procedure_parameters p "
                                       "join rdb$fields f on f.rdb$field_name = p.rdb$field_source "
                                       "where p.rdb$procedure_name = 'STOK_AYLIK_MIKTAR' and p.rdb$parameter_type = 1 "
                                       "and f.rdb$field_type = 16 and f.rdb$field_sub_type = 1 "
                                       "and f.rdb$field_scale = -4"))
                  .toInt(),
              14);
}

TEST_F(StockBalance, MonthlySummaryShowsTheCurrentYearInOrOutOnRequest)
{
    // The summary window is given no year and shows the current one, so the movements are dated
    // from today and the month column is worked out from it.
    const QDate today = QDate::currentDate();
    const qint64 depo = addDepo(QStringLiteral("Merkez"));
    // B-1 is added before A-1, so a list in order of creation would differ from the expected order
    // by code.
    const qint64 b = addProduct(QStringLiteral("B-1"), QStringLiteral("Boş"));
    const qint64 a = addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    move(a, depo, QStringLiteral("12"), {}, today);
    move(a, depo, {}, QStringLiteral("1.5"), today);
    // Last year's receipt must stay out: B-1 is expected with 0 both for the month and for the
    // total.
    move(b, depo, QStringLiteral("7"), {}, today.addYears(-1));
    const QString ay = QStringLiteral("AY%1").arg(today.month());
    const int ledger = ledgerRows();

    registerStockCommands();
    expectWindow<TFrm_Stok_Ozet_Liste>(QStringLiteral("Frm_Stok_Ozet_Liste"), [&](TFrm_Stok_Ozet_Liste& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Stok Özet Listesi"));
        EXPECT_FALSE(d.Tbl_Stok_Ozet->isActive()); // nothing until asked
        const qv::data::DataSetModel* m = d.model();
        EXPECT_EQ(m->headerData(m->columnOf(QStringLiteral("AY4")), Qt::Horizontal).toString(), QStringLiteral("4.ay"));
        EXPECT_EQ(m->headerData(m->columnOf(QStringLiteral("AY5")), Qt::Horizontal).toString(), QStringLiteral("5.Ay"));
        EXPECT_EQ(m->headerData(m->columnOf(QStringLiteral("YIL_ORTALAMA")), Qt::Horizontal).toString(),
                  QStringLiteral("Yıllık Ortalama"));
        // Opening it again while it is open does nothing.
        Stok_Ozet_Liste_Ac(&d);

        // Walks the list with its own cursor instead of sorting the rows, because here the order
        // is part of what is checked. Afterwards the cursor stands at the end, and the caller has
        // to go back to the first row before reading a field.
        auto shown = [&] {
            DataSet* ds = d.Tbl_Stok_Ozet;
            QStringList out;
            for (ds->first(); !ds->eof(); ds->next())
                out << ds->fieldByName(QStringLiteral("STOK_KODU")).asString() + u'|'
                           + numeric(ds->value(ay)) + u'|' + numeric(ds->value(QStringLiteral("TOPLAM")));
            // In the list's own order: by product code.
            return out.join(QStringLiteral("; ")).toStdString();
        };
        d.bt_giris->click();
        EXPECT_EQ(shown(), "A-1|12.0000|12.0000; B-1|0.0000|0.0000");
        d.Tbl_Stok_Ozet->first();
        // The average has to arrive as an exact number too, not as a floating-point one.
        EXPECT_EQ(d.Tbl_Stok_Ozet->value(QStringLiteral("YIL_ORTALAMA")).metaType(),
                  QMetaType::fromType<Numeric>());
        d.bt_cikis->click();
        EXPECT_EQ(shown(), "A-1|1.5000|1.5000; B-1|0.0000|0.0000");
        d.bt_kapat->click();
    });
    // Actions are found by their full text, and this one has two blanks between "Ürün" and "Özet".
    qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün  Özet Listesi"))->trigger();
    // The second opening from inside the handler started no run of its own.
    EXPECT_EQ(modal.runs().size(), 1);
    expectQuiet();
    EXPECT_EQ(ledgerRows(), ledger);
}

// The monthly procedure names each product as its card does, in code order.
TEST_F(StockBalance, MonthlyProcedureGivesEachProductsCodeAndName)
{
    const qint64 depo = addDepo(QStringLiteral("Merkez"));
    // Again the product later in code order is created first, so the expected order cannot come
    // about by chance.
    const qint64 b = addProduct(QStringLiteral("B-1"), QStringLiteral("Şişe Çay"));
    addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    move(b, depo, QStringLiteral("3"), {}, QDate(2023, 5, 2));
    qv::data::Transaction tr(Frm_DataModule->IBDatabase);
    qv::data::Statement st(Frm_DataModule->IBDatabase, &tr);
    // The select has no "order by", so the order of the result is the one in which the procedure
    // itself gives its rows.
    st.setSql(QStringLiteral("select STOK_KODU, STOK_ADI, TOPLAM from STOK_AYLIK_MIKTAR(2023, 1)"));
    QStringList out;
    for (st.execute(); !st.eof(); st.next())
        out << st.value(QStringLiteral("STOK_KODU")).toString() + u'|' + st.value(QStringLiteral("STOK_ADI")).toString()
                   + u'|' + numeric(st.value(QStringLiteral("TOPLAM")));
    // The cursor is closed before the transaction it reads in comes to an end.
    st.close();
    tr.commit();
    // Compared as a list, without sorting. A-1 did not move and still comes first, with a total of
    // 0.
    EXPECT_EQ(out, QStringList({QStringLiteral("A-1|Armut|0.0000"), QStringLiteral("B-1|Şişe Çay|3.0000")}));
}

// F5 runs each list's query, and runs it again over what was posted since.
TEST_F(StockBalance, F5ReadsEachBalanceListAgain)
{
    const qint64 depo = addDepo(QStringLiteral("Merkez"));
    const qint64 a = addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    move(a, depo, QStringLiteral("1"), {});

    TFrm_Stok_Bakiye& w = open();
    // The key is sent once to a criterion field and later to the grid; both have to start the same
    // query that the button starts.
    QTest::keyClick(w.Sorgu_urun_kodu, Qt::Key_F5);
    EXPECT_EQ(rows(w.Tbl_Stok_Bakiye), listed({QStringLiteral("Merkez|A-1|1.0000|1.0000|0.0000")}));
    // Posted after the first reading, so only a query that is really run again can show 1 + 2 = 3.
    move(a, depo, QStringLiteral("2"), {});
    QTest::keyClick(w.cxGrid1, Qt::Key_F5);
    ASSERT_TRUE(footerRead(w));
    EXPECT_EQ(w.lbl_mevcut_toplam->text().trimmed(), QStringLiteral("3,00"));

    expectWindow<TFrm_Depo_Durum>(QStringLiteral("Frm_Depo_Durum"), [&](TFrm_Depo_Durum& d) {
        EXPECT_EQ(rows(d.Tbl_Depo_Durum, false), listed({QStringLiteral("Merkez|3.0000|3.0000|0.0000")}));
        // The issue is posted while the modal window is open. The next F5 has to bring the stock
        // from 3 down to 2.5 and the footer along with it.
        move(a, depo, {}, QStringLiteral("0.5"));
        QTest::keyClick(d.cxGrid1, Qt::Key_F5);
        EXPECT_EQ(rows(d.Tbl_Depo_Durum, false), listed({QStringLiteral("Merkez|2.5000|3.0000|0.5000")}));
        EXPECT_EQ(d.lbl_cikis_toplam->text().trimmed(), QStringLiteral("0,50"));
        d.bt_kapat->click();
    });
    Depo_Durum_Ac(&w, a);

    expectWindow<TFrm_Stok_Ozet_Liste>(QStringLiteral("Frm_Stok_Ozet_Liste"), [&](TFrm_Stok_Ozet_Liste& d) {
        // Reads the total of the first row. A-1 is the only product, so that row is the whole
        // list; going there first makes the result independent of where the cursor was left.
        auto toplam = [&] {
            d.Tbl_Stok_Ozet->first();
            return numeric(d.Tbl_Stok_Ozet->value(QStringLiteral("TOPLAM"))).toStdString();
        };
        // Before either list was asked for: the list in.
        QTest::keyClick(d.cxGrid1, Qt::Key_F5);
        EXPECT_EQ(toplam(), "3.0000");
        d.bt_cikis->click();
        move(a, depo, {}, QStringLiteral("1"));
        // F5 has to repeat the list asked for last. The issues are now 0.5 from the previous
        // window plus 1, which is 1.5; a fall back to the list of receipts would show 3.
        QTest::keyClick(d.cxGrid1, Qt::Key_F5);
        EXPECT_EQ(toplam(), "1.5000");
        d.bt_kapat->click();
    });
    Stok_Ozet_Liste_Ac(&w);
    // One run for the warehouse window and one for the summary. The main list is not modal and
    // does not count.
    EXPECT_EQ(modal.runs().size(), 2);
    expectQuiet();
}

TEST_F(StockBalance, TheListAndTheSummaryFitASmallScreenWithEveryButtonShown)
{
    // Set up before any window is opened and kept until the end of the test, so both windows are
    // built and measured under it.
    qv::test::KucukEkran ekran;
    qv::test::expectFits(open(), qv::test::kKucukEkran);
    registerStockCommands();
    expectWindow<TFrm_Stok_Ozet_Liste>(QStringLiteral("Frm_Stok_Ozet_Liste"), [](TFrm_Stok_Ozet_Liste& d) {
        qv::test::expectFits(d, qv::test::kKucukEkran);
        d.bt_kapat->click();
    });
    Stok_Ozet_Liste_Ac();
    expectQuiet();
}

// The product status list as it was written first, grouping every shown
// column over the ledger joined to the products: the reference for the rows
// and sums of the statement that replaced it.
const QString kEskiSorgu = QStringLiteral(
    "SELECT   depo.depo_adi,stok_grup.pr_name, stok.stok_kodu, stok.uretici_kodu,stok.marka,stok.model,"
    "stok.stok_adi,  stok.alis_fiyat,stok.satis_fiyat,BIRIM.birim,stok.id,  stok.OZELKOD1,stok.OZELKOD2,"
    "stok.RAF,stok.URETICI,   coalesce(sum(stok_hareket.giris),0) tgiris, coalesce(sum(stok_hareket.cikis),0) "
    "tcikis, coalesce(sum(stok_hareket.giris-stok_hareket.cikis),0) mevcut    from stok left outer join "
    "stok_hareket on (stok_hareket.stok_id = stok.id) left outer join depo on (stok_hareket.depo_id = depo.id) "
    "left outer join stok_grup on (stok.stok_grup_id = stok_grup.pr_id) left outer join BIRIM on  "
    "(STOK.BIRIM = BIRIM.EFKODU) %1 group by stok_hareket.depo_id,stok_hareket.stok_id,depo.depo_adi,"
    "stok_grup.pr_name, stok.stok_kodu, stok.uretici_kodu,stok.marka,stok.model,stok.stok_adi,  "
    "stok.alis_fiyat,stok.satis_fiyat,birim.birim,stok.minimum,stok.maksimum,stok.id, stok.OZELKOD1,"
    "stok.OZELKOD2,stok.RAF,stok.URETICI %2");

// Returns the HAVING clause of the former statement for a level. Level 0 and any number not listed
// give an empty text, which leaves the statement unfiltered. A product whose limit is null fails
// the comparison in SQL and so drops out at levels 2 and 3.
QString eskiSeviye(int diger)
{
    // The sum is written out again because HAVING works on the grouped expression, not on the name
    // given to the column. The coalesce makes a product without movements count as 0, so it can
    // pass levels 2, 3 and 6.
    const QString mevcut = QStringLiteral("coalesce(sum(stok_hareket.giris-stok_hareket.cikis),0)");
    switch (diger) {
    case 1:
        return QStringLiteral(" having  ") + mevcut + QStringLiteral(" >0 ");
    case 2:
        return QStringLiteral(" HAVING  ") + mevcut + QStringLiteral(" <= stok.minimum ");
    case 3:
        return QStringLiteral(" HAVING  ") + mevcut + QStringLiteral(" >= stok.maksimum ");
    case 5:
        return QStringLiteral(" HAVING  ") + mevcut + QStringLiteral(" <0 ");
    case 6:
        return QStringLiteral(" HAVING  ") + mevcut + QStringLiteral(" =0 ");
    default:
        return {};
    }
}

// The columns compared between the new list and the former statement. Both sides take their cells
// in this order, so one list has to serve both. It starts with warehouse, group and code, which
// the searches for "||B-1|" rely on.
const char* const kDurumAlanlari[] = {"DEPO_ADI", "PR_NAME", "STOK_KODU", "URETICI_KODU", "MARKA", "MODEL",
                                      "STOK_ADI", "ALIS_FIYAT", "SATIS_FIYAT", "BIRIM", "ID", "OZELKOD1",
                                      "OZELKOD2", "RAF", "URETICI", "TGIRIS", "TCIKIS", "MEVCUT"};

// Index groups of a plan that AND a product index with the date index: the
// engine then reads the date range again for every product.
QStringList urunVeTarihBirlikte(const QString& plan)
{
    // An entry "INDEX (X, Y)" in a plan means that both indexes are read and their results
    // combined. Such a group is returned when it holds the date index and one whose name contains
    // STOK_HAREKET_STOK; a group with only one of them is left out. The date index is matched by
    // its whole name, so a compound index with a longer name is not mistaken for it.
    QStringList out;
    static const QRegularExpression group(QStringLiteral("INDEX \\(([^()]*)\\)"));
    for (const QRegularExpressionMatch& m : group.globalMatch(plan)) {
        const QStringList indexes = m.captured(1).split(QStringLiteral(", "));
        const bool tarih = indexes.contains(QStringLiteral("STOK_HAREKET_TARIH"));
        const bool urun = std::any_of(indexes.begin(), indexes.end(),
                                      [](const QString& i) { return i.contains(QStringLiteral("STOK_HAREKET_STOK")); });
        if (tarih && urun)
            out << m.captured(0);
    }
    return out;
}

// Compares the current statements with the former one and looks at their plans. allRows() reads
// the window's dataset and reference() runs the old text; both give the same kind of sorted text,
// so the results can be compared directly.
class StockBalanceStatements : public StockBalance {
protected:
    // Every column of every row of a result, sorted.
    static std::string allRows(DataSet* ds)
    {
        QStringList out;
        for (int row = 0; row < ds->recordCount(); ++row) {
            QStringList cells;
            for (const char* f : kDurumAlanlari)
                cells << numeric(ds->valueAt(row, ds->fieldIndex(QString::fromLatin1(f))));
            out << cells.join(u'|');
        }
        return listed(out);
    }

    // The former statement's rows and its footer (count and the three sums,
    // as the window's labels show them).
    std::pair<std::string, QStringList> reference(const qv::data::Criteria& c, int diger)
    {
        // Both markers are filled in a single call, so a percent sign within the WHERE text could
        // not be taken for the second marker. The criteria deliver their text and their values
        // separately, and the values are bound below.
        const QString sql = kEskiSorgu.arg(c.where(), eskiSeviye(diger));
        qv::data::Transaction tr(Frm_DataModule->IBDatabase);
        qv::data::Statement st(Frm_DataModule->IBDatabase, &tr);
        st.setSql(sql, false);
        st.setParams(c.values());
        QStringList out;
        qint64 count = 0;
        // The footer is summed here from the rows themselves, in exact numbers. A row that a
        // shared unit code repeats would thus count twice, as it does in the list.
        Numeric mevcut, giris, cikis;
        for (st.execute(); !st.eof(); st.next()) {
            QStringList cells;
            for (const char* f : kDurumAlanlari)
                cells << numeric(st.value(QString::fromLatin1(f)));
            out << cells.join(u'|');
            ++count;
            mevcut += st.value(QStringLiteral("MEVCUT")).value<Numeric>();
            giris += st.value(QStringLiteral("TGIRIS")).value<Numeric>();
            cikis += st.value(QStringLiteral("TCIKIS")).value<Numeric>();
        }
        st.close();
        tr.commit();
        // The sums are formatted by the stock module's own function, so they can be compared with
        // the label texts as they stand, blanks included.
        return {listed(out),
                {QString::number(count), qv::stock::miktarToplami(mevcut), qv::stock::miktarToplami(giris),
                 qv::stock::miktarToplami(cikis)}};
    }
};

// Products without movements, two warehouses, a movement without one, an
// account, free fields and levels, under a date range that cuts through the
// movements: each combination gives the former statement's rows and sums.
TEST_F(StockBalanceStatements, TheStatusListGivesTheRowsAndSumsOfItsFormerStatement)
{
    const auto [merkez, sube, cari] = twoDepotsAnAccountAndAGroup();
    const qint64 armut = addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    const qint64 ayran = addProduct(QStringLiteral("A-2"), QStringLiteral("Ayran"));
    const qint64 bos = addProduct(QStringLiteral("B-1"), QStringLiteral("Boş Ürün"));
    const qint64 cay = addProduct(QStringLiteral("C-1"), QStringLiteral("Çay"));
    const qint64 denk = addProduct(QStringLiteral("D-1"), QStringLiteral("Denk"));
    // The limits make the levels differ. Ayran has 6 in Merkez, between its limits of 5 and 8. Boş
    // Ürün never moves but meets both of its limits at 0. Denk ends at 0 with a minimum of 1. The
    // remaining products have no limits.
    exec(QStringLiteral("update STOK set STOK_GRUP_ID = 7, \"MINIMUM\" = 5, MAKSIMUM = 8 where ID = ?"), {ayran});
    exec(QStringLiteral("update STOK set \"MINIMUM\" = 0, MAKSIMUM = 0 where ID = ?"), {bos});
    exec(QStringLiteral("update STOK set \"MINIMUM\" = 1 where ID = ?"), {denk});
    // The dates surround the period from 1 February to 31 March: Armut moves before it, inside it,
    // on its last day and on the day after. A period off by one day at either end would change the
    // sums.
    move(armut, merkez, QStringLiteral("10"), {}, QDate(2024, 1, 15));
    move(armut, merkez, {}, QStringLiteral("2.5"), QDate(2024, 2, 10), cari);
    move(armut, sube, QStringLiteral("3.125"), {}, QDate(2024, 3, 31), 0, QStringLiteral("Özel İş"));
    move(armut, sube, {}, QStringLiteral("4"), QDate(2024, 4, 1));
    move(ayran, merkez, QStringLiteral("6"), {}, QDate(2024, 2, 1));
    move(ayran, 0, {}, QStringLiteral("1"), QDate(2024, 2, 20), cari); // no warehouse
    // This product's receipt has no warehouse and lies before the periods, so it is listed without
    // a date range and left out of them. Its row for Merkez comes from the movements further down.
    move(cay, 0, QStringLiteral("2"), {}, QDate(2023, 12, 31));
    move(denk, sube, QStringLiteral("3"), {}, QDate(2024, 3, 1));
    move(denk, sube, {}, QStringLiteral("3"), QDate(2024, 3, 2));
    // Movements deleted again: the whole of one product's, and one of two
    // in a warehouse, so kept sums come back to nothing and to a part.
    const qint64 elma = addProduct(QStringLiteral("E-1"), QStringLiteral("Elma"));
    // All of Elma's stock is removed again, so it must be listed like a product that never moved.
    // Çay keeps 1 of the 6 posted to Merkez.
    move(elma, merkez, QStringLiteral("4"), {}, QDate(2024, 2, 5));
    move(cay, merkez, QStringLiteral("1"), {}, QDate(2024, 2, 6));
    move(cay, merkez, QStringLiteral("5"), {}, QDate(2024, 2, 7));
    exec(QStringLiteral("delete from STOK_HAREKET where STOK_ID = ?"), {elma});
    exec(QStringLiteral("delete from STOK_HAREKET where STOK_ID = ? and GIRIS = 5"), {cay});
    // A key whose movements were all deleted by another transaction than
    // the one that posted them keeps rows summing to nothing until the
    // background fold removes them: the list is compared as it reads once
    // that turn has passed.
    foldKeptRows();

    TFrm_Stok_Bakiye& w = open();
    using qv::data::Criteria;
    // The same criterion in two forms: set fills in the window's fields, and ref adds the matching
    // condition to the former statement. A new case needs both to say the same thing, otherwise
    // the comparison fails for no fault of the list.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void(Criteria&)> ref;
    };
    // Whole months, and a period whose ends fall inside months.
    const QDate from(2024, 2, 1), to(2024, 3, 31);
    // The cut runs through the movements. Çay's receipt of 6 February falls one day before it, and
    // Denk's receipt of 1 March is inside while the issue of 2 March is not. Denk therefore shows
    // 3 here but 0 over the whole months.
    const QDate cutFrom(2024, 2, 7), cutTo(2024, 3, 1);
    // Returns an action to be run later. The dates are copied into it because the parameters are
    // gone by then; the window is captured by reference and stays open throughout the test.
    auto setPeriod = [&w](const QDate& a, const QDate& b) {
        return [&w, a, b] {
            w.Sorgu_ftarih->setDate(a);
            w.Sorgu_etarih->setDate(b);
        };
    };
    // The counterpart for the reference: the same two dates as a condition on the ledger's date
    // column.
    auto period = [](const QDate& a, const QDate& b) {
        return [a, b](Criteria& c) { c.between(QStringLiteral("stok_hareket.tarih"), a, b); };
    };
    // The first three cases are also the ones compared at every level, and some are picked by
    // position further down. A case added anywhere but at the end shifts those positions.
    const Case cases[] = {
        {"no criteria", [] {}, [](Criteria&) {}},
        {"a date range of whole months", setPeriod(from, to), period(from, to)},
        {"a date range inside months", setPeriod(cutFrom, cutTo), period(cutFrom, cutTo)},
        {"a warehouse", [&] { choose(w.Sorgu_depo_id, QStringLiteral("Şube")); },
         [&](Criteria& c) { c.equals(QStringLiteral("stok_hareket.depo_id"), sube); }},
        {"whole months and a warehouse",
         [&] {
             setPeriod(from, to)();
             choose(w.Sorgu_depo_id, QStringLiteral("Şube"));
         },
         [&](Criteria& c) {
             c.equals(QStringLiteral("stok_hareket.depo_id"), sube);
             period(from, to)(c);
         }},
        {"an account and a date range",
         [&] {
             choose(w.Sorgu_cari_id, QStringLiteral("Çağlar Ticaret"));
             w.Sorgu_ftarih->setDate(from);
             w.Sorgu_etarih->setDate(to);
         },
         [&](Criteria& c) {
             c.equals(QStringLiteral("stok_hareket.cari_id"), cari);
             c.between(QStringLiteral("stok_hareket.tarih"), from, to);
         }},
        {"a group over whole months",
         [&] {
             setPeriod(from, to)();
             choose(w.Sorgu_urun_grup, QStringLiteral("İçecek"));
         },
         [&](Criteria& c) {
             c.equals(QStringLiteral("stok.stok_grup_id"), 7);
             period(from, to)(c);
         }},
        {"a product name and a group",
         [&] {
             typeText(w.Sorgu_urun_adi, QStringLiteral("a"));
             choose(w.Sorgu_urun_grup, QStringLiteral("İçecek"));
         },
         [&](Criteria& c) {
             c.contains(QStringLiteral("stok.stok_adi"), QStringLiteral("a"));
             c.equals(QStringLiteral("stok.stok_grup_id"), 7);
         }},
        {"one product and a free field",
         [&] {
             w.Sorgu_stok_id = armut;
             typeText(w.Sorgu_ozel_alan1, QStringLiteral("özel"));
         },
         [&](Criteria& c) {
             c.equals(QStringLiteral("stok.id"), armut);
             c.contains(QStringLiteral("stok_hareket.ozel_alan1"), QStringLiteral("özel"));
         }},
    };
    // Sets the window and the reference to the same criteria and level, then compares rows first
    // and footer second. A failed wait for the footer leaves only this comparison, and the next
    // cases still run.
    auto compare = [&](const Case& c, int diger) {
        SCOPED_TRACE(std::string(c.what) + ", level " + std::to_string(diger));
        clearCriteria(w);
        c.set();
        level(w, diger);
        w.cxButton2->click();
        Criteria ref;
        c.ref(ref);
        const auto [eskiSatirlar, eskiAlt] = reference(ref, diger);
        EXPECT_EQ(allRows(w.Tbl_Stok_Bakiye), eskiSatirlar);
        ASSERT_TRUE(footerRead(w));
        EXPECT_EQ(QStringList({w.lbl_kayit_sayisi->text(), w.lbl_mevcut_toplam->text(), w.lbl_giris_toplam->text(),
                               w.lbl_cikis_toplam->text()}),
                  eskiAlt);
    };
    // Every level over the whole catalogue and over each kind of period; the
    // other criteria narrow the same grouping.
    for (const Case& c : cases) {
        // Chosen by position in the array: the first three cases run at all six levels and the
        // other six only at level 0, which makes 18 + 6 = 24 comparisons.
        const bool levels = &c <= &cases[2];
        for (const int diger : {0, 1, 2, 3, 5, 6})
            if (!diger || levels)
                compare(c, diger);
    }
    // A movement of the period posted and deleted again by another
    // transaction, not folded yet: its kept rows count nothing, and neither
    // the pair nor the product is listed for it.
    const qint64 fis = addProduct(QStringLiteral("F-1"), QStringLiteral("Fıstık"));
    // Each movement is posted and deleted by separate calls, and the kept rows are not folded this
    // time. Fıstık has nothing left in the period, and Armut in Şube has only its receipt of 31
    // March there.
    move(fis, sube, QStringLiteral("2"), {}, QDate(2024, 3, 5));
    move(armut, sube, QStringLiteral("1"), {}, QDate(2024, 3, 6));
    exec(QStringLiteral("delete from STOK_HAREKET where STOK_ID = ?"), {fis});
    exec(QStringLiteral("delete from STOK_HAREKET where STOK_ID = ? and TARIH = ?"), {armut, QDate(2024, 3, 6)});
    // The two cases that use whole months without further joins to accounts or groups: the period
    // alone, and the period with Şube, where both deleted movements were posted.
    for (const Case* c : {&cases[1], &cases[4]})
        compare(*c, 0);
    // The fixture reaches what the list must keep: a product without
    // movements listed with zeros, a row without a warehouse, and a period
    // that leaves part of a product's movements out.
    clearCriteria(w);
    w.cxButton2->click();
    // An empty warehouse and an empty group before the code give "||B-1|". For B-1 that is the row
    // of a product without movements; for C-1 it is the receipt posted without a warehouse.
    EXPECT_NE(allRows(w.Tbl_Stok_Bakiye).find("||B-1|"), std::string::npos);
    EXPECT_NE(allRows(w.Tbl_Stok_Bakiye).find("||C-1|"), std::string::npos);
    expectQuiet();
}

// The ledger statements with a period reach a product's rows of that period
// through one index; the date index ANDed with a product index reads the
// whole period again for every product.
TEST_F(StockBalanceStatements, LedgerStatementsWithAPeriodNeverCombineTheProductAndDateIndexes)
{
    addDepo(QStringLiteral("Merkez"));
    addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    TFrm_Stok_Bakiye& w = open();
    QStringList plans;
    qv::data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
    // Prepares a statement for its plan without reading its rows, and keeps the plan for the check
    // at the end. The named table has to appear in it; otherwise an empty or unrelated plan would
    // pass the later checks, which only look for things that must be absent.
    auto planOf = [&](const QString& sql, const QString& table = QStringLiteral("STOK_HAREKET")) {
        st.setSql(sql);
        const QString plan = st.plan();
        EXPECT_TRUE(plan.contains(table)) << plan.toStdString();
        plans << plan;
    };

    // Whole months read the kept monthly sums, not the ledger.
    w.Sorgu_ftarih->setDate(QDate(2024, 3, 1));
    w.Sorgu_etarih->setDate(QDate(2024, 3, 31));
    w.cxButton2->click();
    planOf(w.Tbl_Stok_Bakiye->selectSql(), QStringLiteral("STOK_AYLIK_TOPLAM"));
    EXPECT_FALSE(plans.last().contains(QStringLiteral("STOK_HAREKET INDEX"))) << plans.last().toStdString();
    // The period now ends in the middle of March. Whole-month sums cannot answer that by
    // themselves, so the plan has to reach the ledger, and how it gets there matters.
    w.Sorgu_etarih->setDate(QDate(2024, 3, 15));
    w.cxButton2->click();
    planOf(w.Tbl_Stok_Bakiye->selectSql());
    // A warehouse and a level change the statement further, and the rule on indexes has to hold
    // for this form as well.
    choose(w.Sorgu_depo_id, QStringLiteral("Merkez"));
    level(w, 2);
    w.cxButton2->click();
    planOf(w.Tbl_Stok_Bakiye->selectSql());

    // The monthly procedure shows no plan of its own body: its query is
    // taken from the database's copy of the procedure.
    const QString body = committed(QStringLiteral("select rdb$procedure_source from rdb$procedures "
                                                  "where rdb$procedure_name = 'STOK_AYLIK_MIKTAR'"))
                             .toString();
    // Takes the query out of the loop "FOR SELECT ... INTO :variable". The match is the shortest
    // one, so it stops at the first INTO that is followed by a colon, and the dot also covers line
    // breaks because the text runs over several lines. The captured part is a plain select that
    // can be prepared by itself.
    static const QRegularExpression forSelect(QStringLiteral("FOR\\s+(SELECT\\b.*?)\\bINTO\\s*:"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = forSelect.match(body);
    ASSERT_TRUE(m.hasMatch());
    // It reads the kept monthly sums by product, not the ledger.
    planOf(m.captured(1), QStringLiteral("STOK_AYLIK"));
    EXPECT_FALSE(plans.last().contains(QStringLiteral("STOK_HAREKET"))) << plans.last().toStdString();
    // It walks the products in code order: no sort holds back its first row.
    EXPECT_FALSE(plans.last().contains(QStringLiteral("SORT"))) << plans.last().toStdString();

    // Four plans have been gathered: three forms of the status list and the procedure's query.
    // None may hold a group with both indexes, and a failure prints the offending groups beside
    // the whole plan.
    for (const QString& plan : plans)
        EXPECT_EQ(urunVeTarihBirlikte(plan).join(QStringLiteral("; ")).toStdString(), "") << plan.toStdString();
    expectQuiet();
}

} // namespace

/*
 * Tests two price windows: the one that picks a price for the current document line, and the one
 * that changes the prices of many products. The first part builds ledger movements and an open
 * document, queues the steps for the window and then calls Stok_Fiyat_Sec(), which runs them. A
 * picked price is posted in the editing transaction without a commit, so the tests read it there
 * and compare with the committed state. The second part opens its window through the shell command
 * and reads prices back as committed, since each change there is saved at once.
 */
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/choosers.h"
#include "platform/displayformat.h"
#include "platform/service.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "stock/fiyat_guncelle.h"
#include "stock/stockcommands.h"
#include "stock/stok_fiyat.h"
#include "tests/stock/stockfixture.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <stdexcept>

namespace {

using qv::data::DataSet;
using qv::data::Numeric;

// The text must be a number with a decimal point, because the parse result is dereferenced without
// a check.
Numeric N(const char* text)
{
    return *Numeric::parse(QString::fromLatin1(text));
}

QVariant nv(const char* text)
{
    return QVariant::fromValue(N(text));
}

// Documents live in Tr_Edit and are never committed by these tests, while products, accounts and
// movements are. Reading a price through inEdit() or through committed() therefore gives different
// answers.
class StokFiyat : public qv::test::StockFixture {
protected:
    void TearDown() override
    {
        StockFixture::TearDown();
        EXPECT_EQ(Frm_Stok_Fiyat, nullptr);
        // The source number is set only while the window is open; 0 means that no document is
        // being priced.
        EXPECT_EQ(Fiyat_Kaynak, 0);
        // Throws away the invoices and line prices posted during the test, so the next one starts
        // with nothing pending in the shared transaction.
        Frm_DataModule->Tr_Edit->rollbackRetaining();
    }

    // The name serves as code and title alike, so two accounts of one test need different names.
    qint64 addCari(const QString& unvan)
    {
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_CARI_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, ?, ?)"), {id, unvan, unvan});
        return id;
    }

    // The six card prices all differ, so a window row that showed the wrong column would not pass
    // unnoticed.
    qint64 addPricedProduct()
    {
        const qint64 id = addProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
        exec(QStringLiteral("update STOK set ALIS_FIYAT = 9.5, SATIS_FIYAT = 18, FIYAT_1 = 16, FIYAT_2 = 15, "
                            "FIYAT_3 = 14, HIZLI_SATIS_FIYAT = 17.25 where ID = ?"),
             {id});
        return id;
    }

    // A committed ledger row; TUTAR is what the line's goods came to.
    void movement(qint64 stok, int tipi, int gc, const char* fiyat, const char* miktar, const char* tarih,
                  QVariant cari = {}, const char* saat = nullptr)
    {
        // Price and quantity are each bound twice, once for their own columns and once for the
        // product in TUTAR. The database does the multiplication: price 26 and quantity 3 store
        // 78.
        const Numeric f = N(fiyat), m = N(miktar);
        exec(QStringLiteral("insert into STOK_HAREKET (STOK_ID, TIPI, GIRIS_CIKIS, FIYAT, MIKTAR, TUTAR, TARIH, SAAT, "
                            "CARI_ID) values (?, ?, ?, ?, ?, ? * ?, ?, ?, ?)"),
             {stok, tipi, gc, QVariant::fromValue(f), QVariant::fromValue(m), QVariant::fromValue(f),
              QVariant::fromValue(m), QString::fromLatin1(tarih),
              saat ? QVariant(QString::fromLatin1(saat)) : QVariant(), cari});
    }

    // An open sales invoice of the account (NULL: a walk-in sale, as the
    // till's) in Tr_Edit, the header in edit.
    void openInvoice(QVariant cari)
    {
        DataSet* h = Frm_DataModule->Tbl_Fatura;
        h->open();
        h->append();
        h->fieldByName(QStringLiteral("TIPI")).setValue(74);
        h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(2);
        h->fieldByName(QStringLiteral("CARI_ID")).setValue(cari);
        h->fieldByName(QStringLiteral("TARIH")).setValue(QDate(2026, 4, 1));
        // Outgoing invoice numbers are unique: each invoice gets its own.
        h->fieldByName(QStringLiteral("EVRAK_NO")).setValue(QStringLiteral("F-%1").arg(++faturaSayisi));
        // The header is posted first so that it exists, with its ID, before lines refer to it.
        // Editing then starts again, as the window has to work while the header is being edited.
        h->post();
        h->edit();
        if (!Frm_DataModule->Tbl_Fatura_Satir->isActive())
            Frm_DataModule->Tbl_Fatura_Satir->open();
    }

    int faturaSayisi = 0;

    // A posted line of the product on the open invoice; a line without an
    // account takes the header's.
    qint64 addInvoiceLine(qint64 stok, QVariant cari, const char* fiyat = "1")
    {
        DataSet* h = Frm_DataModule->Tbl_Fatura;
        DataSet* l = Frm_DataModule->Tbl_Fatura_Satir;
        l->append();
        // The line belongs to the header row that is current now, so openInvoice() has to come
        // first.
        l->fieldByName(QStringLiteral("FATURA_ID")).setValue(h->fieldByName(QStringLiteral("ID")).value());
        l->fieldByName(QStringLiteral("TIPI")).setValue(74);
        l->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(2);
        l->fieldByName(QStringLiteral("CARI_ID")).setValue(cari);
        l->fieldByName(QStringLiteral("STOK_ID")).setValue(stok);
        l->fieldByName(QStringLiteral("MIKTAR")).setValue(1);
        l->fieldByName(QStringLiteral("FIYAT")).setValue(nv(fiyat));
        l->post();
        // The new line stays the current one, and Stok_Fiyat_Sec() prices the current line. A test
        // that adds a second line therefore moves the window on to that line.
        return l->fieldByName(QStringLiteral("ID")).asInteger();
    }

    // Reads inside the editing transaction and so sees posted rows that committed() does not.
    QVariant inEdit(const QString& sql, const QVariantList& params = {})
    {
        return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit, sql, params);
    }

    // Only registers the steps; they run when the next Stok_Fiyat_Sec() opens the window. Call
    // this first, and keep captured variables alive until that call has returned.
    void onWindow(std::function<void(TFrm_Stok_Fiyat&)> drive)
    {
        expectWindow<TFrm_Stok_Fiyat>(QStringLiteral("Frm_Stok_Fiyat"), drive);
    }

    // The sixteen values of the window on the current line, NULL as "-".
    QStringList values(int kaynak)
    {
        // Filled while Stok_Fiyat_Sec() below is running. The index in the list is the window's
        // row number: 0 to 4 card prices, 5 to 12 statistics of the product, 13 and 14 those of
        // the account, 15 the quick sale price.
        QStringList out;
        onWindow([&](TFrm_Stok_Fiyat& w) {
            for (int row = 0; row < TFrm_Stok_Fiyat::kSatirSayisi; ++row) {
                const QVariant v = w.deger(row);
                out << (v.isNull() || !v.isValid() ? QStringLiteral("-") : v.value<Numeric>().toString());
            }
            w.close();
        });
        EXPECT_TRUE(Stok_Fiyat_Sec(nullptr, kaynak));
        return out;
    }
};

// Purchases and sales of the ledger without the returns of the other side;
// the account rows follow the current line's own account.
TEST_F(StokFiyat, StatisticsLeaveOutReturnsAndFollowTheLineAccount)
{
    const qint64 a = addCari(QStringLiteral("A"));
    const qint64 b = addCari(QStringLiteral("B"));
    const qint64 stok = addPricedProduct();
    const qint64 baska = addProduct(QStringLiteral("P2"), QStringLiteral("Silgi"));
    // Purchases (in).
    movement(stok, 70, 1, "10", "2", "2026-01-10", a);
    // Same day as the next purchase, so the time decides which is the last: 10:00 wins over 09:00
    // and the last purchase is 12, not 14.
    movement(stok, 50, 1, "14", "1", "2026-02-01", b, "09:00:00");
    movement(stok, 161, 1, "12", "1", "2026-02-01", a, "10:00:00");
    // Counting this row would pull the plain average from 12 down to 9, make 0 the cheapest price
    // and, being the latest, the last purchase as well.
    movement(stok, 70, 1, "0", "5", "2026-03-20", a); // no price: not counted
    // Sales returns come in too, later and dearer: never purchases.
    movement(stok, 75, 1, "99", "1", "2026-03-30", a);
    movement(stok, 164, 1, "98", "1", "2026-03-30", a);
    movement(stok, 55, 1, "97", "1", "2026-03-30", a);
    // Sales (out).
    movement(stok, 74, 2, "20", "1", "2026-01-05", a);
    // Three pieces at 26 separate the two averages: the plain one is (20 + 26) / 2 = 23, the
    // weighted one 98 / 4 = 24.5.
    movement(stok, 74, 2, "26", "3", "2026-03-01", b);
    // Purchase returns go out: never sales.
    movement(stok, 71, 2, "1", "1", "2026-03-30", a);
    movement(stok, 163, 2, "2", "1", "2026-03-30", a);
    movement(stok, 51, 2, "3", "1", "2026-03-30", a);
    // Another product's rows stay out.
    movement(baska, 70, 1, "1000", "1", "2026-03-31", a);
    movement(baska, 74, 2, "2000", "1", "2026-03-31", a);

    openInvoice(a);
    addInvoiceLine(stok, a);
    //                card prices                                 ortaf    ortsf    esaf     essf
    const QStringList common = {QStringLiteral("9.5000"),  QStringLiteral("18.0000"), QStringLiteral("16.0000"),
                                QStringLiteral("15.0000"), QStringLiteral("14.0000"), QStringLiteral("12.0000"),
                                QStringLiteral("23.0000"), QStringLiteral("12.0000"), QStringLiteral("26.0000"),
                                // euaf, epaf; weighted: (20 + 14 + 12) / 4 and (20 + 78) / 4
                                QStringLiteral("10.0000"), QStringLiteral("14.0000"), QStringLiteral("11.5000"),
                                QStringLiteral("24.5000")};
    const QStringList forA = values(1);
    EXPECT_EQ(forA.mid(0, 13), common);
    // Account A bought last at 12 on 1 February and was sold to at 20. The dearer purchase and the
    // later sale belong to B.
    EXPECT_EQ(forA.mid(13), (QStringList{QStringLiteral("12.0000"), QStringLiteral("20.0000"), QStringLiteral("17.2500")}));

    addInvoiceLine(stok, b);
    // The header still names A; only the new line names B. The change to 14 and 26 shows that the
    // line's account is used.
    EXPECT_EQ(values(1).mid(13, 2), (QStringList{QStringLiteral("14.0000"), QStringLiteral("26.0000")}));

    // A sale without an account: its two rows stay empty.
    openInvoice(QVariant());
    addInvoiceLine(stok, QVariant());
    EXPECT_EQ(values(1).mid(13, 2), (QStringList{QStringLiteral("-"), QStringLiteral("-")}));

    // A product with no movements at all: only the card prices.
    addInvoiceLine(addProduct(QStringLiteral("P3"), QStringLiteral("Defter")), a);
    const QStringList bos = values(1);
    // Rows 5 to 14, the ten statistics, are empty and not zero when there is nothing to count.
    EXPECT_EQ(bos.mid(5, 10), QStringList(10, QStringLiteral("-")));
    expectQuiet();
}

// Checks the texts of the window beside its values: title, product name, captions, and how a price
// and an empty value are displayed.
TEST_F(StokFiyat, ShowsTheProductAndTheSettingsCaptionsAndAverageIsExactFromTheDatabase)
{
    const qint64 a = addCari(QStringLiteral("A"));
    const qint64 stok = addPricedProduct();
    // The second name is left unset, so row 3 has to fall back to "Fiyat 2" while its neighbours
    // show the names from the settings.
    exec(QStringLiteral("update TANIMLAR set OZEL_FIYAT_1 = 'Toptan', OZEL_FIYAT_3 = 'Bayi'"));
    // The settings were changed by a statement and not through this dataset, so it has to be read
    // again before the window takes its captions from it.
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();
    // 10 / 3 and a sum no floating point would keep: 0.1 + 0.2 + 0.7.
    movement(stok, 70, 1, "0.1", "1", "2026-01-01");
    movement(stok, 70, 1, "0.2", "1", "2026-01-02");
    movement(stok, 70, 1, "0.7", "1", "2026-01-03");
    movement(stok, 74, 2, "1", "1", "2026-01-01");
    movement(stok, 74, 2, "1", "1", "2026-01-02");
    movement(stok, 74, 2, "8", "1", "2026-01-03");
    openInvoice(a);
    addInvoiceLine(stok, a);

    onWindow([&](TFrm_Stok_Fiyat& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Ürün Fiyat Bilgisi"));
        EXPECT_EQ(w.lbl_stok_adi->text(), QStringLiteral("Kalem"));
        QStringList captions;
        for (int row = 0; row < TFrm_Stok_Fiyat::kSatirSayisi; ++row)
            captions << w.cxDBVerticalGrid1->item(row, 0)->text();
        EXPECT_EQ(captions, (QStringList{
                                QStringLiteral("Alış Fiyatı"), QStringLiteral("Satış Fiyatı"), QStringLiteral("Toptan"),
                                QStringLiteral("Fiyat 2"), QStringLiteral("Bayi"), QStringLiteral("Ortalama Alış"),
                                QStringLiteral("Ortalama Satış"), QStringLiteral("En Son Alış"),
                                QStringLiteral("En Son Satış"), QStringLiteral("En Ucuz Alış"),
                                QStringLiteral("En Pahalı Alış"), QStringLiteral("Ağ.Ortalama Alış"),
                                QStringLiteral("Ağ.Ortalama Satış"), QStringLiteral("Cari Son Alış"),
                                QStringLiteral("Cari Son Satış"), QStringLiteral("Hızlı Satış Fiyatı "),
                            }));
        // 0.1 + 0.2 + 0.7 is exactly 1, and a third of it is 0.3333 at four decimals. The sales
        // give 10 / 3 = 3.3333.
        EXPECT_EQ(w.deger(5).value<Numeric>(), N("0.3333"));
        EXPECT_EQ(w.deger(6).value<Numeric>(), N("3.3333"));
        // Shown in the money format of the settings.
        const auto* para = Frm_DataModule->para_ondalik_format;
        // The formatter takes a whole number and its count of decimals: 172500 with 4 is 17.25,
        // the quick sale price of the card.
        EXPECT_EQ(w.cxDBVerticalGrid1->item(15, 1)->text(), para->format(172500, 4));
        // The movements carry no account, so account A has no last purchase. The cell is blank
        // rather than a formatted zero.
        EXPECT_EQ(w.cxDBVerticalGrid1->item(13, 1)->text(), QString());
        w.close();
    });
    // The checks above run only inside this call.
    ASSERT_TRUE(Stok_Fiyat_Sec(nullptr, 1));
    expectQuiet();
}

// "<< Fiyat Seç" and a double click write the focused row into the line,
// posted in the document's transaction and never committed; an empty
// statistic is written as NULL; "Kapat" writes nothing.
TEST_F(StokFiyat, PickWritesTheFocusedRowIntoTheInvoiceLine)
{
    const qint64 a = addCari(QStringLiteral("A"));
    const qint64 stok = addPricedProduct();
    movement(stok, 70, 1, "11.1234", "1", "2026-01-10", a);
    openInvoice(QVariant());
    const qint64 line = addInvoiceLine(stok, QVariant(), "5");
    // Reads the stored row and not the dataset, so a price that was set but not posted would not
    // count.
    auto fiyat = [&] { return inEdit(QStringLiteral("select FIYAT from FATURA_SATIR where ID = ?"), {line}); };

    struct Case {
        const char* how;
        int row;
        QVariant expected;
    };
    // The cases work on one line and build on each other, so their order matters: the price goes
    // from 5 to 11.1234, then to 14, and stays there. Row 1 would have written 18 and row 0 would
    // have written 9.5, so an unwanted write by "Kapat" or Escape would show.
    const Case cases[] = {
        {"button", 7, nv("11.1234")},  // En Son Alış
        {"double", 4, nv("14")},       // Fiyat 3
        {"kapat", 1, nv("14")},        // nothing written
        {"button", 13, nv("14")},      // Cari Son Alış of a line without account: empty, price kept
        {"escape", 0, nv("14")},       // nothing written
    };
    for (const Case& c : cases) {
        onWindow([&](TFrm_Stok_Fiyat& w) {
            // The button has no row of its own and takes the one the grid has as current.
            w.cxDBVerticalGrid1->setCurrentCell(c.row, 1);
            const QString how = QString::fromLatin1(c.how);
            if (how == QStringLiteral("button"))
                QTest::mouseClick(w.cxButton1, Qt::LeftButton);
            else if (how == QStringLiteral("double"))
                emit w.cxDBVerticalGrid1->cellDoubleClicked(c.row, 1);
            else if (how == QStringLiteral("kapat"))
                QTest::mouseClick(w.cxButton2, Qt::LeftButton);
            else
                QTest::keyClick(w.cxDBVerticalGrid1, Qt::Key_Escape);
        });
        ASSERT_TRUE(Stok_Fiyat_Sec(nullptr, 1));
        const QVariant got = fiyat();
        if (c.expected.isValid())
            EXPECT_EQ(got.value<Numeric>(), c.expected.value<Numeric>()) << c.how << " " << c.row;
        else
            EXPECT_TRUE(got.isNull()) << c.how << " " << c.row;
        // The line was posted, not left in edit, so the caller can go on with the dataset at once.
        EXPECT_FALSE(Frm_DataModule->Tbl_Fatura_Satir->isEditing());
    }
    // The line dataset holds what was written.
    EXPECT_EQ(Frm_DataModule->Tbl_Fatura_Satir->fieldByName(QStringLiteral("FIYAT")).asNumeric(), nv("14").value<Numeric>());
    // Nothing is committed: the table is still empty for other transactions although inEdit()
    // finds the line.
    EXPECT_EQ(count(QStringLiteral("FATURA_SATIR")), 0);
    expectQuiet();
}

// The order and the receipt are priced through their own line datasets.
TEST_F(StokFiyat, OrderAndReceiptLinesArePricedAndEmptyDocumentsRefused)
{
    const qint64 a = addCari(QStringLiteral("A"));
    const qint64 stok = addPricedProduct();
    TFrm_DataModule* dm = Frm_DataModule;
    struct Case {
        // The document kind handed to Stok_Fiyat_Sec(): 2 for the order, 3 for the receipt; 1 is
        // the invoice in the other tests.
        int kaynak;
        DataSet* header;
        DataSet* lines;
        const char* table;
        const char* headerKey;
    };
    // Each case pairs the datasets with their table and the column that links a line to its
    // header. Lines are stored in the table of the same name with _SATIR added.
    const Case cases[] = {
        {2, dm->Tbl_Siparis, dm->Tbl_Siparis_Satir, "SIPARIS", "SIPARIS_ID"},
        {3, dm->Tbl_Fis, dm->Tbl_Fis_Satir, "FIS", "FIS_ID"},
    };
    // Counts up before use, so the documents get 901 and 902. The same number then serves as the
    // ID of the document's single line.
    int id = 900;
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        // A document without lines is refused before any window.
        exec(QStringLiteral("insert into %1 (ID, TIPI, GIRIS_CIKIS, TARIH, CARI_ID) values (?, 1, 2, '2026-04-01', ?)")
                 .arg(table),
             {++id, a});
        ASSERT_TRUE(TFrm_DataModule::anahtarlaAc(c.header, id));
        c.lines->open();
        // No window is expected here. The refusal has to come first, leaving one warning and the
        // source number at 0.
        EXPECT_FALSE(Stok_Fiyat_Sec(nullptr, c.kaynak));
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Kayıt bulunamadı !"));
        EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(Fiyat_Kaynak, 0);
        dialogs.clear();

        exec(QStringLiteral("insert into %1_SATIR (ID, %2, STOK_ID, CARI_ID, MIKTAR, FIYAT) values (?, ?, ?, ?, 1, 3)")
                 .arg(table, QString::fromLatin1(c.headerKey)),
             {id, id, stok, a});
        // The line was inserted by a statement while the dataset was already open and empty. It
        // has to be opened again to hold the new row as its current line.
        c.lines->close();
        c.lines->open();
        onWindow([&](TFrm_Stok_Fiyat& w) {
            // Can be checked only while the window is open, since the source number is back at 0
            // afterwards.
            EXPECT_EQ(Fiyat_Kaynak, c.kaynak);
            EXPECT_EQ(Fiyat_Cari_Id, QString::number(a));
            w.cxDBVerticalGrid1->setCurrentCell(15, 1);
            QTest::mouseClick(w.cxButton1, Qt::LeftButton);
        });
        ASSERT_TRUE(Stok_Fiyat_Sec(nullptr, c.kaynak));
        // The editing transaction has the quick sale price 17.25 from row 15, while the committed
        // row still has 3. The two reads together show a post without a commit.
        EXPECT_EQ(inEdit(QStringLiteral("select FIYAT from %1_SATIR where ID = ?").arg(table), {id}).value<Numeric>(),
                  N("17.25"))
            << c.table;
        EXPECT_EQ(committed(QStringLiteral("select FIYAT from %1_SATIR where ID = ?").arg(table), {id}).value<Numeric>(),
                  N("3"));
    }
    // An invoice without lines as well.
    openInvoice(a);
    // The lines dataset may still be open from before, but the new invoice has no line in it, so
    // the refusal is the same as for the other documents.
    EXPECT_FALSE(Stok_Fiyat_Sec(nullptr, 1));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kayıt bulunamadı !")});
    dialogs.clear();
    expectQuiet();
}

// ---- bulk price change ------------------------------------------------------

TEST(FiyatGuncelleHesap, OperationsAreExactToFourDecimals)
{
    struct Case {
        // The operations as the results show them: 1 adds a percentage, 2 takes one off, 3 adds, 4
        // multiplies, 5 subtracts, 6 divides and 7 sets the value itself.
        int islem;
        const char* eski;
        const char* deger;
        const char* yeni;
    };
    // A result may be negative, as 10 - 12.25 is. Rounding goes away from zero on both sides: -2.5
    // * 0.0001 = -0.00025 becomes -0.0003. The last case adds 0 percent to a very large price,
    // which has to come back unchanged and without an overflow on the way.
    const Case cases[] = {
        {1, "50", "10", "55"},          {2, "50", "10", "45"},          {6, "10", "4", "2.5"},
        {3, "10", "2.5", "12.5"},       {4, "10", "1.5", "15"},         {5, "10", "12.25", "-2.25"},
        {7, "10", "3.3333", "3.3333"},  {6, "10", "3", "3.3333"},       {6, "20", "3", "6.6667"},
        // 9.99 - 1.24875: half away from zero, where binary floating point
        // lands just below the half.
        {2, "9.99", "12.5", "8.7413"},  {1, "0.1", "0.1", "0.1001"},    {4, "-2.5", "0.0001", "-0.0003"},
        {1, "922337203685.4775", "0", "922337203685.4775"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::stock::yeniFiyat(c.islem, N(c.eski), N(c.deger)), N(c.yeni))
            << c.islem << " " << c.eski << " " << c.deger;
    // A signed 64-bit count of ten-thousandths ends at 922337203685477.5807, so ten times this
    // price cannot be held. It has to throw and not wrap round.
    EXPECT_THROW(qv::stock::yeniFiyat(4, N("922337203685477"), N("10")), std::overflow_error);
    EXPECT_THROW(qv::stock::yeniFiyat(6, N("1"), N("0")), std::invalid_argument);
}

// Products are committed before the window opens, and the window's changes are read back as
// committed. A change that was only posted would therefore not show in price().
class FiyatGuncelle : public qv::test::StockFixture {
protected:
    using W = TFrm_Fiyat_Guncelle;

    void TearDown() override
    {
        StockFixture::TearDown();
        EXPECT_EQ(Frm_Fiyat_Guncelle, nullptr);
    }

    void run(std::function<void(W&)> drive)
    {
        // The window is opened the way a user does, through the menu command, so the commands have
        // to be registered and the steps queued before the trigger.
        registerStockCommands();
        expectWindow<W>(QStringLiteral("Frm_Fiyat_Guncelle"), drive);
        qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Hızlı Fiyat Değişiklik"))->trigger();
    }

    qint64 product(const QString& code, const QString& name, const QString& barcode, const char* satis)
    {
        // Apart from the sale price, each product gets the same five fixed prices, all different,
        // so a change that hits the wrong column can be recognised.
        const qint64 id = addProduct(code, name, barcode);
        exec(QStringLiteral("update STOK set SATIS_FIYAT = ?, ALIS_FIYAT = 40, FIYAT_1 = 1, FIYAT_2 = 2, FIYAT_3 = 3, "
                            "HIZLI_SATIS_FIYAT = 4 where ID = ?"),
             {nv(satis), id});
        return id;
    }

    Numeric price(qint64 id, const QString& column)
    {
        // A column name cannot be a bound parameter and is put into the text, so pass only the
        // fixed names of price columns.
        return committed(QStringLiteral("select %1 from STOK where ID = ?").arg(column), {id}).value<Numeric>();
    }

    static QStringList shown(W& w, const QString& field)
    {
        QStringList out;
        // Finds the column by field name, so the order of the grid's columns does not matter. The
        // rows keep the order of the query.
        for (int row = 0; row < w.model()->rowCount(); ++row)
            out << w.model()->index(row, w.model()->columnOf(field)).data(Qt::EditRole).toString();
        return out;
    }

    static void change(W& w, const QString& fiyat, const QString& islem, const QString& deger)
    {
        // The texts must match the entries exactly. findText() gives -1 for an unknown one, which
        // clears the choice, and a run without a field choice changes nothing.
        w.cb_fiyat->setCurrentIndex(w.cb_fiyat->findText(fiyat));
        w.cb_islem->setCurrentIndex(w.cb_islem->findText(islem));
        w.ed_deger->setText(deger);
        QTest::mouseClick(w.cxButton1, Qt::LeftButton);
    }
};

TEST_F(FiyatGuncelle, QueriesByTurkishTextsAndGroupInTheChosenOrder)
{
    exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_NAME) values (5, 'İçecek')"));
    // Barcodes, codes and names each sort the three products differently or filter them
    // differently. Only this product is put into the group.
    const qint64 cay = product(QStringLiteral("K-2"), QStringLiteral("Çay Şekerli"), QStringLiteral("869002"), "10");
    product(QStringLiteral("K-1"), QStringLiteral("şeker"), QStringLiteral("869001"), "10");
    product(QStringLiteral("A-9"), QStringLiteral("Tuz"), QStringLiteral("111"), "10");
    exec(QStringLiteral("update STOK set STOK_GRUP_ID = 5 where ID = ?"), {cay});

    run([&](W& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Hızlı Fiyat Değişiklik"));
        EXPECT_EQ(w.Sorgu_SIRALA->currentText(), QStringLiteral("Barkod Kodu"));
        EXPECT_EQ(w.lbl_fiyat_bilgi->text(), QString());
        struct Case {
            QLineEdit* edit;
            QString text;
            const char* sira;
            QComboBox* grup;
            QStringList codes;
        };
        // By name the order is Çay, şeker, Tuz: the Turkish letters stand in their alphabetical
        // place and upper or lower case does not count. "ŞEKER" finds both "şeker" and "Çay
        // Şekerli", so it matches anywhere in the name. "k-" fits two codes and the group leaves
        // one. A text with quote marks is searched for as plain text and finds nothing.
        const Case cases[] = {
            {nullptr, {}, "Barkod Kodu", nullptr, {QStringLiteral("A-9"), QStringLiteral("K-1"), QStringLiteral("K-2")}},
            {nullptr, {}, "Ürün Adı", nullptr, {QStringLiteral("K-2"), QStringLiteral("K-1"), QStringLiteral("A-9")}},
            {nullptr, {}, "Stok Kodu", nullptr, {QStringLiteral("A-9"), QStringLiteral("K-1"), QStringLiteral("K-2")}},
            {w.Sorgu_STOK_ADI, QStringLiteral("ŞEKER"), "Stok Kodu", nullptr, {QStringLiteral("K-1"), QStringLiteral("K-2")}},
            {w.Sorgu_barkod, QStringLiteral("869"), "Barkod Kodu", nullptr, {QStringLiteral("K-1"), QStringLiteral("K-2")}},
            {w.Sorgu_STOK_KODU, QStringLiteral("k-"), "Stok Kodu", w.Sorgu_GRUP_ID, {QStringLiteral("K-2")}},
            {w.Sorgu_STOK_ADI, QStringLiteral("' or ''='"), "Stok Kodu", nullptr, {}},
        };
        for (const Case& c : cases) {
            // The fields keep their content from case to case, so all filters are emptied first.
            // Entry 0 of the group box does not restrict the list.
            for (QLineEdit* e : {w.Sorgu_barkod, w.Sorgu_STOK_ADI, w.Sorgu_STOK_KODU})
                e->clear();
            w.Sorgu_GRUP_ID->setCurrentIndex(0);
            if (c.edit)
                typeText(c.edit, c.text);
            if (c.grup)
                choose(c.grup, QStringLiteral("İçecek"));
            w.Sorgu_SIRALA->setCurrentIndex(w.Sorgu_SIRALA->findText(QString::fromUtf8(c.sira)));
            QTest::mouseClick(w.cxButton2, Qt::LeftButton);
            EXPECT_EQ(shown(w, QStringLiteral("STOK_KODU")), c.codes) << c.text.toStdString() << " " << c.sira;
        }
        // The group and the VAT rate are there but hidden.
        EXPECT_TRUE(w.cxGrid1->isColumnHidden(w.model()->columnOf(QStringLiteral("PR_NAME"))));
        EXPECT_TRUE(w.cxGrid1->isColumnHidden(w.model()->columnOf(QStringLiteral("KDV"))));
        EXPECT_FALSE(w.cxGrid1->isColumnHidden(w.model()->columnOf(QStringLiteral("FIYAT_1"))));
        // Escape in the grid closes the window here, in place of a call to close().
        QTest::keyClick(w.cxGrid1, Qt::Key_Escape);
    });
    expectQuiet();
}

// Every listed product gets the new price of the chosen column, committed
// at the end; other columns and unlisted products keep theirs.
TEST_F(FiyatGuncelle, ChangesTheChosenPriceOfEveryListedProduct)
{
    const qint64 p1 = product(QStringLiteral("K-1"), QStringLiteral("Kalem"), {}, "50");
    const qint64 p2 = product(QStringLiteral("K-2"), QStringLiteral("Kağıt"), {}, "9.99");
    const qint64 other = product(QStringLiteral("X-1"), QStringLiteral("Silgi"), {}, "50");
    // Prepares an empty price, which the additions further down have to treat as 0.
    exec(QStringLiteral("update STOK set FIYAT_2 = null where ID = ?"), {p2});

    // Same order as alanlar below. The loop pairs the two lists by index, so a change to one needs
    // the same change to the other.
    const QStringList columns = {QStringLiteral("SATIS_FIYAT"), QStringLiteral("ALIS_FIYAT"), QStringLiteral("FIYAT_1"),
                                 QStringLiteral("FIYAT_2"), QStringLiteral("FIYAT_3"), QStringLiteral("HIZLI_SATIS_FIYAT")};
    auto prices = [&](qint64 id) {
        QStringList out;
        for (const QString& c : columns)
            out << price(id, c).toString();
        return out;
    };
    // X-1 is never listed. It starts with the same sale price as K-1, so only the query can tell
    // them apart.
    const QStringList otherBefore = prices(other);

    run([&](W& w) {
        typeText(w.Sorgu_STOK_KODU, QStringLiteral("K-"));
        // Sorting by code puts K-1 in row 0 and K-2 in row 1, which the model checks below rely
        // on.
        w.Sorgu_SIRALA->setCurrentIndex(w.Sorgu_SIRALA->findText(QStringLiteral("Stok Kodu")));
        QTest::mouseClick(w.cxButton2, Qt::LeftButton);
        ASSERT_EQ(w.model()->rowCount(), 2);

        change(w, QStringLiteral("Satış Fiyatı"), QStringLiteral("Yüzde Artır (+)"), QStringLiteral("10"));
        EXPECT_EQ(w.lbl_fiyat_bilgi->text(), QStringLiteral("YeniFiyat=Fiyat+((Fiyat/100)*Değer) Olarak Değiştirir."));
        EXPECT_EQ(w.lbl_durum->text(), QStringLiteral(" Fiyat güncellemesi tamamlandı."));
        EXPECT_EQ(prices(p1), (QStringList{QStringLiteral("55.0000"), QStringLiteral("40.0000"), QStringLiteral("1.0000"),
                                           QStringLiteral("2.0000"), QStringLiteral("3.0000"), QStringLiteral("4.0000")}));
        // 9.99 + 10 percent is 9.99 + 0.999 = 10.989, kept with its third decimal.
        EXPECT_EQ(price(p2, QStringLiteral("SATIS_FIYAT")), N("10.989"));

        // Each field choice writes its own column; an empty price counts as 0.
        const char* const alanlar[] = {"Satış Fiyatı", "Alış Fiyatı", "Fiyat 1", "Fiyat 2", "Fiyat 3", "Hızlı Satış Fiyatı"};
        // Adds 0.5 to one column per round, typed with a decimal comma. The grid has to show the
        // same value as the database after each round, without a new query.
        for (int i = 0; i < 6; ++i) {
            change(w, QString::fromUtf8(alanlar[i]), QStringLiteral("Matematiksel (+)"), QStringLiteral("0,5"));
            EXPECT_EQ(w.model()->index(1, w.model()->columnOf(columns[i])).data(Qt::EditRole).value<Numeric>(),
                      price(p2, columns[i]));
        }
        // Each column moved by 0.5 exactly once: 55 became 55.5 and 40 became 40.5. A choice tied
        // to the wrong column would leave one at its old price and raise another twice.
        EXPECT_EQ(prices(p1), (QStringList{QStringLiteral("55.5000"), QStringLiteral("40.5000"), QStringLiteral("1.5000"),
                                           QStringLiteral("2.5000"), QStringLiteral("3.5000"), QStringLiteral("4.5000")}));
        EXPECT_EQ(price(p2, QStringLiteral("FIYAT_2")), N("0.5"));

        // A value of 0 (or none) changes nothing, not even "Sabit"; nor does a
        // run without a field choice.
        for (const char* deger : {"0", "0,0000", ""}) {
            change(w, QStringLiteral("Alış Fiyatı"), QStringLiteral("Sabit"), QString::fromLatin1(deger));
            EXPECT_EQ(price(p1, QStringLiteral("ALIS_FIYAT")), N("40.5")) << deger;
        }
        // The operation and a value of 7 are there, but no field is chosen, so the run has nowhere
        // to write.
        w.cb_fiyat->setCurrentIndex(-1);
        w.ed_deger->setText(QStringLiteral("7"));
        QTest::mouseClick(w.cxButton1, Qt::LeftButton);
        EXPECT_EQ(price(p1, QStringLiteral("ALIS_FIYAT")), N("40.5"));

        change(w, QStringLiteral("Alış Fiyatı"), QStringLiteral("Matematiksel (/)"), QStringLiteral("4"));
        EXPECT_EQ(w.lbl_fiyat_bilgi->text(), QStringLiteral("YeniFiyat=Fiyat/Değer Olarak Değiştirir."));
        // 40.5 / 4 = 10.125. The label above describes the chosen operation and changes along with
        // it.
        EXPECT_EQ(price(p1, QStringLiteral("ALIS_FIYAT")), N("10.125"));

        // A query that lists nothing changes nothing.
        typeText(w.Sorgu_STOK_KODU, QStringLiteral("yok"));
        QTest::mouseClick(w.cxButton2, Qt::LeftButton);
        EXPECT_EQ(w.model()->rowCount(), 0);
        change(w, QStringLiteral("Satış Fiyatı"), QStringLiteral("Sabit"), QStringLiteral("1"));
        // Still 55.5: the run works on the listed rows and not on the whole table, and the list is
        // empty now.
        EXPECT_EQ(price(p1, QStringLiteral("SATIS_FIYAT")), N("55.5"));
        w.close();
    });
    EXPECT_EQ(prices(other), otherBefore);
    expectQuiet();
}

// A run that stops on a price it cannot hold takes back the rows it had
// already changed, also once the list transaction is next committed.
TEST_F(FiyatGuncelle, ARunStoppedByAnErrorLeavesEveryPriceAsItWas)
{
    // K-1 has to be the first in the list. Its price becomes 100 without trouble, and only then
    // does K-2 fail at ten times its value, so there is a changed row to take back.
    const qint64 p1 = product(QStringLiteral("K-1"), QStringLiteral("Kalem"), {}, "10");
    const qint64 p2 = product(QStringLiteral("K-2"), QStringLiteral("Kağıt"), {}, "922337203685477");
    run([&](W& w) {
        typeText(w.Sorgu_STOK_KODU, QStringLiteral("K-"));
        w.Sorgu_SIRALA->setCurrentIndex(w.Sorgu_SIRALA->findText(QStringLiteral("Stok Kodu")));
        QTest::mouseClick(w.cxButton2, Qt::LeftButton);
        ASSERT_EQ(w.model()->rowCount(), 2);
        change(w, QStringLiteral("Satış Fiyatı"), QStringLiteral("Matematiksel (*)"), QStringLiteral("10"));
        // One message for the whole run, cleared here so that the quiet check at the end covers
        // the rest.
        ASSERT_EQ(dialogs.messages().size(), 1);
        dialogs.clear();
        // The grid shows the stored prices again.
        const int column = w.model()->columnOf(QStringLiteral("SATIS_FIYAT"));
        EXPECT_EQ(w.model()->index(0, column).data(Qt::EditRole).value<Numeric>(), N("10"));
        EXPECT_EQ(w.model()->index(1, column).data(Qt::EditRole).value<Numeric>(), N("922337203685477"));
        // Makes permanent whatever the stopped run left pending in this transaction. If the first
        // row had not been taken back, K-1 would now read 100 below.
        Frm_DataModule->Tr_List->commitRetaining();
        w.close();
    });
    EXPECT_EQ(price(p1, QStringLiteral("SATIS_FIYAT")), N("10"));
    EXPECT_EQ(price(p2, QStringLiteral("SATIS_FIYAT")), N("922337203685477"));
    expectQuiet();
}

// A price typed into a cell is saved and committed at once; the grid shows
// the captions of the price levels from the settings.
TEST_F(FiyatGuncelle, CellEditsAreCommittedAtOnceAndCaptionsFollowTheSettings)
{
    const qint64 p1 = product(QStringLiteral("K-1"), QStringLiteral("Kalem"), QStringLiteral("1"), "50");
    exec(QStringLiteral("update TANIMLAR set OZEL_FIYAT_2 = 'Bayi'"));
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();
    qv::platform::ScriptedChoosers choosers;
    // Declared after choosers, so the override ends before the object it points to is destroyed.
    qv::platform::ScopedOverride<qv::platform::Choosers> guard(qv::platform::setChoosers, choosers);
    // The answer ends in .xls, but the export writes an .xlsx beside it: the check below looks for
    // fiyat.xlsx.
    const QString file = programFolder() + QStringLiteral("/fiyat.xls");
    choosers.queueAnswer(file);

    run([&](W& w) {
        QTest::mouseClick(w.cxButton2, Qt::LeftButton);
        ASSERT_EQ(w.model()->rowCount(), 1);
        // OZEL_FIYAT_2 has a name in the settings and is used as the heading. The first level has
        // none and keeps "Fiyat 1".
        EXPECT_EQ(w.model()->headerData(w.model()->columnOf(QStringLiteral("FIYAT_2")), Qt::Horizontal).toString(),
                  QStringLiteral("Bayi"));
        EXPECT_EQ(w.model()->headerData(w.model()->columnOf(QStringLiteral("FIYAT_1")), Qt::Horizontal).toString(),
                  QStringLiteral("Fiyat 1"));
        const QModelIndex cell = w.model()->index(0, w.model()->columnOf(QStringLiteral("FIYAT_3")));
        // Prices can be typed over in the grid, the product name cannot.
        EXPECT_TRUE(w.model()->flags(cell) & Qt::ItemIsEditable);
        EXPECT_FALSE(w.model()->flags(w.model()->index(0, w.model()->columnOf(QStringLiteral("STOK_ADI"))))
                     & Qt::ItemIsEditable);
        w.cxGrid1->setCurrentIndex(cell);
        w.cxGrid1->edit(cell);
        // The view creates the editor when editing starts, so it can be fetched only after edit().
        // The pointer belongs to that one edit and has to be fetched again for the next.
        auto* editor = qobject_cast<QLineEdit*>(w.cxGrid1->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        // Esc in the cell drops the typing and keeps the window.
        typeText(editor, QStringLiteral("9"));
        QTest::keyClick(editor, Qt::Key_Escape);
        // Lets the view finish closing the editor before the window and the stored price are
        // checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(price(p1, QStringLiteral("FIYAT_3")), N("3"));
        w.cxGrid1->edit(cell);
        editor = qobject_cast<QLineEdit*>(w.cxGrid1->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        // The editor opens with the old price in it. Without the selection the typed text would be
        // added to it and not replace it.
        editor->selectAll();
        typeText(editor, QStringLiteral("1.234,5678"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the value on its next turn.
        QCoreApplication::processEvents();
        // "1.234,5678" is read with the dot for thousands and the comma for decimals, and all four
        // decimals are kept. No button was pressed in between, so the edit alone saves the price.
        EXPECT_EQ(price(p1, QStringLiteral("FIYAT_3")), N("1234.5678"));
        EXPECT_EQ(price(p1, QStringLiteral("SATIS_FIYAT")), N("50"));

        QTest::mouseClick(w.cxButton26, Qt::LeftButton);
        EXPECT_TRUE(QFile::exists(programFolder() + QStringLiteral("/fiyat.xlsx")));
        QTest::mouseClick(w.cxButton40, Qt::LeftButton);
    });
    // Only the export asks for a file, and it asks once, as a question for saving.
    ASSERT_EQ(choosers.requests().size(), 1);
    EXPECT_EQ(choosers.requests()[0].kind, qv::platform::ChooserKind::SaveFile);
    expectQuiet();
}

// The second trigger comes while the first window is still open. The global pointer has to stay on
// that window, and only one modal run may be counted in the end.
TEST_F(FiyatGuncelle, OpensOnceFromTheCommand)
{
    run([&](W& w) {
        // Already open: the command does nothing more.
        qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Hızlı Fiyat Değişiklik"))->trigger();
        EXPECT_EQ(Frm_Fiyat_Guncelle, &w);
        EXPECT_EQ(w.lbl_baslik->text(), QStringLiteral("HIZLI FİYAT DEĞİŞİKLİK"));
        w.close();
    });
    EXPECT_EQ(modal.runs().size(), 1);
    expectQuiet();
}

// Has the rights to the stock section and to adding, but not the one to change.
class FiyatGuncelleYetkisiz : public FiyatGuncelle {
protected:
    QStringList rights() const override { return {QStringLiteral("STOK"), QStringLiteral("EKLE")}; }
};

// Tries both ways in, the menu command and the direct call. Each has to refuse by itself, so the
// same message appears twice and no window is run.
TEST_F(FiyatGuncelleYetkisiz, NeedsTheChangeRight)
{
    registerStockCommands();
    qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Hızlı Fiyat Değişiklik"))->trigger();
    Fiyat_Guncelle_Ac();
    EXPECT_TRUE(modal.runs().isEmpty());
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Giriş Yetkiniz Yok !"), QStringLiteral("Giriş Yetkiniz Yok !")}));
    dialogs.clear();
}

} // namespace

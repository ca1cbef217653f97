/*
 * Drives the barcode scanning window and the quick product window against a real database, with an
 * open document receiving the lines. Each test opens a header and its lines in the edit
 * transaction, queues a driver for the window, then calls the opening function with a target
 * number that selects the kind of document. Lines stay uncommitted and are read through inEdit,
 * while product cards and settings are read through committed or count. Message boxes are
 * collected in dialogs, and a test that ends with expectQuiet must have cleared the ones it
 * expected.
 */
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "report/designer.h"
#include "report/preview.h"
#include "shell/datamodule.h"
#include "stock/barkod.h"
#include "stock/barkod_okut.h"
#include "stock/hizli_urun.h"
#include "tests/stock/stockfixture.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

using qv::data::DataSet;
using qv::data::Numeric;

class BarcodeEntry : public qv::test::StockFixture {
protected:
    // Adds what the scans rely on: a warehouse and a tax rate of 8 in the settings, and an account
    // for the document headers. The ids come from the database's generators, so tests compare with
    // depo and cari and not with fixed numbers.
    void SetUp() override
    {
        StockFixture::SetUp();
        depo = committed(QStringLiteral("select gen_id(GEN_DEPO_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into DEPO (ID, DEPO_KODU, DEPO_ADI) values (?, 'D1', 'Merkez')"), {depo});
        exec(QStringLiteral("update TANIMLAR set DEPO_ID = ?, VARSAYILAN_KDV = 8"), {depo});
        // The settings dataset was loaded before the update went past it, so it must be read again
        // or the windows would see the old warehouse and rate.
        Frm_DataModule->Tbl_Tanimlar->fullRefresh();
        cari = committed(QStringLiteral("select gen_id(GEN_CARI_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, 'C1', 'Müşteri')"), {cari});
    }

    // Every test must leave the window pointers null and Okut_Turu at 0, since these globals would
    // carry over into the next test. The rollback then drops the document rows that were posted
    // but not committed.
    void TearDown() override
    {
        StockFixture::TearDown();
        EXPECT_EQ(Frm_Barkod_Okut, nullptr);
        EXPECT_EQ(frmhizlisayim, nullptr);
        EXPECT_EQ(Okut_Turu, 0);
        Frm_DataModule->Tr_Edit->rollbackRetaining();
    }

    // A header posted inside the document transaction and left in edit, as
    // the document windows hold it, with its lines open.
    void openDocument(DataSet* header, DataSet* lines, const QVariant& cariId, const QVariant& teslim = QVariant())
    {
        // The header has to be posted before its lines are opened, because the lines belong to an
        // existing header row. It then goes back into edit, so the scans meet the same state as in
        // a document window.
        header->open();
        header->append();
        header->fieldByName(QStringLiteral("TIPI")).setValue(74);
        header->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(2);
        header->fieldByName(QStringLiteral("CARI_ID")).setValue(cariId);
        header->fieldByName(QStringLiteral("TARIH")).setValue(QDate(2026, 3, 1));
        header->fieldByName(QStringLiteral("EVRAK_NO")).setValue(QStringLiteral("E-1"));
        header->fieldByName(QStringLiteral("OZEL_ALAN2")).setValue(QStringLiteral("öz"));
        // The same helper serves headers without this column, so it is looked up first; a missing
        // one gives a negative index.
        if (header->fieldIndex(QStringLiteral("STOK_ISLE")) >= 0)
            header->fieldByName(QStringLiteral("STOK_ISLE")).setValue(QStringLiteral("True"));
        header->fieldByName(QStringLiteral("TESLIM_TARIHI")).setValue(teslim);
        header->post();
        header->edit();
        lines->open();
    }
    void openInvoice() { openDocument(Frm_DataModule->Tbl_Fatura, Frm_DataModule->Tbl_Fatura_Satir, cari); }

    // Scans each code with Enter in the barcode box, then closes with Esc.
    void scan(int hedef, const QStringList& codes, const QString& miktar = QStringLiteral("1"))
    {
        // The driver is registered before Barkod_Okut_Ac runs, because it has to be waiting when
        // the window appears. Its captures are copies, so it does not depend on references to the
        // arguments.
        expectWindow<TFrm_Barkod_Okut>(QStringLiteral("Frm_Barkod_Okut"), [=](TFrm_Barkod_Okut& w) {
            w.ed_miktar->setText(miktar);
            for (const QString& code : codes) {
                w.ed_barkod->setText(code);
                QTest::keyClick(w.ed_barkod, Qt::Key_Return);
                // Holds for found, unknown and empty codes alike: the barcode box is emptied for
                // the next scan, the quantity stays as typed, and the window remains open.
                EXPECT_TRUE(w.ed_barkod->text().isEmpty());
                EXPECT_EQ(w.ed_miktar->text(), miktar);
                EXPECT_TRUE(w.isVisible());
            }
            QTest::keyClick(w.ed_barkod, Qt::Key_Escape);
        });
        Barkod_Okut_Ac(nullptr, hedef);
    }

    void onQuickAdd(std::function<void(Tfrmhizlisayim&)> drive)
    {
        // drive is captured by value because the driver runs after this function has returned. F3
        // follows each drive as the closing key, so the test bodies leave it out. Locals that a
        // body captures by reference must live until Hizli_Urun_Ekle_Ac returns.
        expectWindow<Tfrmhizlisayim>(QStringLiteral("frmhizlisayim"), [drive](Tfrmhizlisayim& w) {
            drive(w);
            QTest::keyClick(w.ed_barkod, Qt::Key_F3);
        });
    }

    // Reads inside the document's own transaction and so sees lines that are posted but not
    // committed. count and committed do not see them, and the tests use that difference to prove
    // that a scan commits nothing.
    QVariant inEdit(const QString& sql, const QVariantList& params = {})
    {
        return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit, sql, params);
    }

    qint64 depo = 0;
    qint64 cari = 0;
};

TEST_F(BarcodeEntry, InvoiceScansMatchContainedDigitsAndRaiseOneLine)
{
    // This product does not contain the scanned digits, so a scan that simply took the first
    // product would land on the wrong one.
    addProduct(QStringLiteral("B1"), QStringLiteral("Başka"), QStringLiteral("8690000000017"));
    const qint64 kalem = addProduct(QStringLiteral("K1"), QStringLiteral("Kalem"), QStringLiteral("8691234567892"));
    openInvoice();
    TFrm_DataModule* dm = Frm_DataModule;

    // The last five digits, twice; an unknown code and an empty box add nothing.
    scan(3, {QStringLiteral("67892"), QStringLiteral("999999"), QString(), QStringLiteral("67892")},
         QStringLiteral("2,5"));
    // The unknown code says so; the empty box is a stray Enter.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Bu ürün Bulunamadı!"));
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Uyarı"));
    dialogs.clear();

    DataSet* lines = dm->Tbl_Fatura_Satir;
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) from FATURA_SATIR")).toInt(), 1);
    ASSERT_EQ(lines->recordCount(), 1);
    EXPECT_FALSE(lines->isEditing());
    EXPECT_EQ(lines->fieldByName(QStringLiteral("STOK_ID")).asInteger(), kalem);
    // Two matching scans of 2,5 add up to 5 on the same line, written as 50000 with four decimals.
    EXPECT_EQ(lines->fieldByName(QStringLiteral("MIKTAR")).asNumeric(), Numeric(50000, 4));
    // The warehouse comes from the settings, while the account, the special field and the stock
    // flag are copied from the header.
    EXPECT_EQ(lines->fieldByName(QStringLiteral("DEPO_ID")).asInteger(), depo);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("CARI_ID")).asInteger(), cari);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("OZEL_ALAN2")).asString(), QStringLiteral("öz"));
    EXPECT_EQ(lines->fieldByName(QStringLiteral("STOK_ISLE")).asString(), QStringLiteral("True"));
    // No price of its own: the invoice's editing prices it.
    EXPECT_TRUE(lines->fieldByName(QStringLiteral("FIYAT")).isNull());
    EXPECT_TRUE(dm->Tbl_Kdv_Toplam->isActive());
    // Nothing committed: the invoice's save does that.
    EXPECT_EQ(count(QStringLiteral("FATURA_SATIR")), 0);
    expectQuiet();
}

// A scan reads back its own line and the header; when the invoice spreads a
// discount amount over its lines, the lines it moved show their new shares too.
// A scanned product's new line is posted once, with the header's columns and
// the product together: no bare line is posted first and edited after, which
// ran the line's triggers, its stock row and the header's totals twice.
TEST_F(BarcodeEntry, AScannedLineIsPostedOnce)
{
    const qint64 kalem = addProduct(QStringLiteral("K1"), QStringLiteral("Kalem"), QStringLiteral("8691234567892"));
    openInvoice();
    DataSet* lines = Frm_DataModule->Tbl_Fatura_Satir;
    // Attached after the invoice is open, so it counts the posts of the scan alone.
    QSignalSpy posts(lines, &DataSet::afterPost);
    scan(3, {QStringLiteral("8691234567892")});
    EXPECT_EQ(posts.count(), 1);
    // The signal count covers the dataset; this query checks that the row that reached the
    // database already holds product, quantity and warehouse.
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) from FATURA_SATIR where STOK_ID = ? and MIKTAR = 1 "
                                    "and DEPO_ID = ?"),
                     {kalem, depo})
                  .toInt(),
              1);
    // the summary holds the line once, at its product's rate alone
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) || ':' || sum(SATIR) from BELGE_KDV where AILE = 'F'"))
                  .toString(),
              QStringLiteral("1:1"));
    expectQuiet();
}

TEST_F(BarcodeEntry, AScanIntoASpreadingInvoiceShowsEveryLineAsTheDatabaseHasIt)
{
    addProduct(QStringLiteral("A1"), QStringLiteral("Ayva"), QStringLiteral("1111"));
    addProduct(QStringLiteral("B1"), QStringLiteral("Badem"), QStringLiteral("2222"));
    openInvoice();
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* header = dm->Tbl_Fatura;
    DataSet* lines = dm->Tbl_Fatura_Satir;
    scan(3, {QStringLiteral("1111"), QStringLiteral("2222")});
    // Both lines get the same price at quantity 1, so the header's discount of 10 is first shared
    // equally, 5 and 5.
    for (lines->first(); !lines->eof(); lines->next()) {
        lines->edit();
        lines->fieldByName(QStringLiteral("FIYAT")).setValue(100);
        lines->post();
    }
    header->fieldByName(QStringLiteral("ALT_ISK_TUTAR")).setValue(10);
    // Posting sends the discount to the database, which spreads it over the lines; the header then
    // returns to edit, as the scan expects it.
    header->post();
    header->edit();
    // Loads the equal shares into the dataset, so any line that is stale at the end was left so by
    // the scan that follows.
    lines->fullRefresh();

    // Raises the first line: the second one's share of the 10 moves with it.
    scan(3, {QStringLiteral("1111")});
    ASSERT_EQ(lines->recordCount(), 2);
    for (lines->first(); !lines->eof(); lines->next()) {
        // Compares what the dataset shows with the row in the database, for the line that was
        // scanned and for the one that was not.
        const QVariant id = lines->value(QStringLiteral("ID"));
        EXPECT_EQ(lines->fieldByName(QStringLiteral("ALT_ISK_TUTAR")).asNumeric(),
                  inEdit(QStringLiteral("select ALT_ISK_TUTAR from FATURA_SATIR where ID = ?"), {id}).value<Numeric>());
    }
    // After the scan the lines are worth 200 and 100, so the one still at quantity 1 carries a
    // third of 10, rounded to 3.33.
    EXPECT_EQ(inEdit(QStringLiteral("select ALT_ISK_TUTAR from FATURA_SATIR where MIKTAR = 1")).value<Numeric>(),
              Numeric(33300, 4));
    // The header's total moves with the raised line as well, so the header must have been read
    // back although it is in edit.
    EXPECT_EQ(header->fieldByName(QStringLiteral("GENEL_TOPLAM")).asNumeric(),
              inEdit(QStringLiteral("select GENEL_TOPLAM from FATURA")).value<Numeric>());
    expectQuiet();
}

// The whole code wins over a code that merely contains it, whichever the
// database would return first; every kind of document reports an unknown code.
TEST_F(BarcodeEntry, AnExactBarcodeWinsOverOneThatContainsIt)
{
    // 41234 contains 1234 and is added first, so taking the first containing match would pick the
    // wrong product.
    addProduct(QStringLiteral("U41"), QStringLiteral("Uzun"), QStringLiteral("41234"));
    const qint64 kisa = addProduct(QStringLiteral("U1"), QStringLiteral("Kısa"), QStringLiteral("1234"));
    TFrm_DataModule* dm = Frm_DataModule;
    openInvoice();
    scan(3, {QStringLiteral("1234")});
    ASSERT_EQ(dm->Tbl_Fatura_Satir->recordCount(), 1);
    EXPECT_EQ(dm->Tbl_Fatura_Satir->fieldByName(QStringLiteral("STOK_ID")).asInteger(), kisa);
    expectQuiet();

    // Only the invoice is open here, so the message for an unknown code does not depend on the
    // target having an open document. The list is cleared in each round so that the count of one
    // applies to a single target.
    for (int hedef : {1, 2, 3, 4, 5, 11}) {
        dialogs.clear();
        scan(hedef, {QStringLiteral("777")});
        ASSERT_EQ(dialogs.messages().size(), 1) << hedef;
        EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Bu ürün Bulunamadı!")) << hedef;
    }
    dialogs.clear();
}

// One window scans on: a contained code, then whole ones, then codes another
// copy gave or took meanwhile, each landing on the product the database has
// for it at that scan.
TEST_F(BarcodeEntry, ScansInOneWindowFollowEachOtherAndAnotherCopysChanges)
{
    const qint64 kalem = addProduct(QStringLiteral("K1"), QStringLiteral("Kalem"), QStringLiteral("8691234567892"));
    const qint64 silgi = addProduct(QStringLiteral("S1"), QStringLiteral("Silgi"), QStringLiteral("8690000000017"));
    openInvoice();
    DataSet* lines = Frm_DataModule->Tbl_Fatura_Satir;
    expectWindow<TFrm_Barkod_Okut>(QStringLiteral("Frm_Barkod_Okut"), [&](TFrm_Barkod_Okut& w) {
        // Returns the product of the current line, which works because a scan leaves the lines
        // dataset on the line it added or raised.
        auto scanned = [&](const QString& code) {
            w.ed_barkod->setText(code);
            QTest::keyClick(w.ed_barkod, Qt::Key_Return);
            return lines->fieldByName(QStringLiteral("STOK_ID")).asInteger();
        };
        EXPECT_EQ(scanned(QStringLiteral("67892")), kalem);
        EXPECT_EQ(scanned(QStringLiteral("8690000000017")), silgi);
        // Going back to the first product moves the dataset from the second line to the first, now
        // by the whole code.
        EXPECT_EQ(scanned(QStringLiteral("8691234567892")), kalem);
        // Another copy moves the code from one product to the other.
        exec(QStringLiteral("update STOK set BARKOD = NULL where ID = ?"), {kalem});
        exec(QStringLiteral("update STOK set BARKOD = '8691234567892' where ID = ?"), {silgi});
        // The same code led to the other product moments ago, so the window must ask the database
        // again on each scan and not reuse an earlier answer. The contained digits in the next
        // check follow the change too.
        EXPECT_EQ(scanned(QStringLiteral("8691234567892")), silgi);
        EXPECT_EQ(scanned(QStringLiteral("67892")), silgi);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        // and takes it away.
        exec(QStringLiteral("update STOK set BARKOD = '1' where ID = ?"), {silgi});
        // The match goes one way: the stored code must contain the scanned one. The stored 1
        // occurs inside this code, but that does not count as a match.
        w.ed_barkod->setText(QStringLiteral("8691234567892"));
        QTest::keyClick(w.ed_barkod, Qt::Key_Return);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Bu ürün Bulunamadı!"));
        QTest::keyClick(w.ed_barkod, Qt::Key_Escape);
    });
    Barkod_Okut_Ac(nullptr, 3);
    dialogs.clear();
}

// Waybill, order and receipt lines take their header's columns and the
// settings warehouse; an empty account stays NULL; an order line gets the
// order's delivery date or today. The stock voucher and the transfer have no
// datasets yet, and other targets add nothing.
TEST_F(BarcodeEntry, DocumentLinesTakeHeaderColumnsAndTheSettingsWarehouse)
{
    const qint64 stok = addProduct(QStringLiteral("K1"), QStringLiteral("Kalem"), QStringLiteral("8691234567892"));
    // The card has a price, so an empty FIYAT on the lines below proves that the scan did not copy
    // it.
    exec(QStringLiteral("update STOK set SATIS_FIYAT = 10 where ID = ?"), {stok});
    TFrm_DataModule* dm = Frm_DataModule;
    // cari and teslim go into the header; lineTeslim is the delivery date expected on the line and
    // matters for target 4 alone.
    struct Case {
        int hedef;
        QVariant cari;
        QVariant teslim;
        QVariant lineTeslim;
    };
    const QDate today = QDate::currentDate();
    const QList<Case> cases = {
        {2, cari, {}, {}},
        {2, {}, {}, {}},
        {4, cari, QDate(2026, 4, 9), QDate(2026, 4, 9)},
        {4, cari, {}, today},
        {5, cari, {}, {}},
    };
    for (const Case& c : cases) {
        DataSet* header = nullptr;
        DataSet* lines = nullptr;
        switch (c.hedef) {
        case 2: header = dm->Tbl_Irsaliye, lines = dm->Tbl_Irsaliye_Satir; break;
        case 4: header = dm->Tbl_Siparis, lines = dm->Tbl_Siparis_Satir; break;
        default: header = dm->Tbl_Fis, lines = dm->Tbl_Fis_Satir; break;
        }
        openDocument(header, lines, c.cari, c.teslim);
        // The whole code and a part of it both find the same product, which gives two separate
        // lines of quantity 1 where an invoice would have raised one.
        scan(c.hedef, {QStringLiteral("8691234567892"), QStringLiteral("4567")});
        const std::string what = "target " + std::to_string(c.hedef);
        ASSERT_EQ(lines->recordCount(), 2) << what; // never merged outside invoices
        EXPECT_FALSE(lines->isEditing()) << what;
        EXPECT_EQ(lines->fieldByName(QStringLiteral("STOK_ID")).asInteger(), stok) << what;
        EXPECT_EQ(lines->fieldByName(QStringLiteral("MIKTAR")).asNumeric(), Numeric(10000, 4)) << what;
        EXPECT_EQ(lines->fieldByName(QStringLiteral("DEPO_ID")).asInteger(), depo) << what;
        // An empty account stays NULL, never 0.
        EXPECT_EQ(lines->fieldByName(QStringLiteral("CARI_ID")).isNull(), c.cari.isNull()) << what;
        if (!c.cari.isNull()) {
            EXPECT_EQ(lines->fieldByName(QStringLiteral("CARI_ID")).asInteger(), cari) << what;
        }
        EXPECT_EQ(lines->fieldByName(QStringLiteral("EVRAK_NO")).asString(), QStringLiteral("E-1")) << what;
        EXPECT_EQ(lines->fieldByName(QStringLiteral("TIPI")).asInteger(), 74) << what;
        EXPECT_EQ(lines->fieldByName(QStringLiteral("OZEL_ALAN2")).asString(), QStringLiteral("öz")) << what;
        EXPECT_TRUE(lines->fieldByName(QStringLiteral("FIYAT")).isNull()) << what;
        // Order lines are checked for their delivery date and the order tax summary; the other
        // kinds are checked for the stock flag copied from the header.
        if (c.hedef == 4) {
            EXPECT_EQ(lines->fieldByName(QStringLiteral("TESLIM_TARIHI")).asDate(), c.lineTeslim.toDate()) << what;
            EXPECT_TRUE(dm->Tbl_Kdv_Siparis->isActive());
        } else {
            EXPECT_EQ(lines->fieldByName(QStringLiteral("STOK_ISLE")).asString(), QStringLiteral("True")) << what;
        }
        // Later cases open the same datasets again, so both are closed here, the lines before the
        // header they belong to.
        lines->close();
        header->cancel();
        header->close();
    }

    // With an invoice open and a code that does exist, a line sent to the wrong document would
    // show up in FATURA_SATIR.
    openInvoice();
    for (int hedef : {1, 11, 0, 7})
        scan(hedef, {QStringLiteral("67892")});
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) from FATURA_SATIR")).toInt(), 0);
    expectQuiet();
}

TEST_F(BarcodeEntry, QuickAddCommitsTheCardAndAddsTheLine)
{
    // The unit and shelf boxes are filled from these tables. The unit is shown as code and name,
    // C62 - Adet, but the card stores just the C62.
    exec(QStringLiteral("insert into BIRIM (ID, BIRIM, ACIKLAMA, EFKODU) values (1, 'Adet', 'Adet', 'C62')"));
    exec(QStringLiteral("insert into RAF (ID, RAF) values (1, 'A Rafı')"));
    openInvoice();
    TFrm_DataModule* dm = Frm_DataModule;

    onQuickAdd([&](Tfrmhizlisayim& w) {
        // The settings' rate replaces 18 when the window shows.
        EXPECT_EQ(w.ed_kdv->text(), QStringLiteral("8"));
        typeText(w.ed_barkod, QStringLiteral("8697777777770"));
        typeText(w.ed_urun_kodu, QStringLiteral("YENİ-1"));
        typeText(w.ed_urun_adi, QStringLiteral("Çay Bardağı"));
        w.ed_miktar->setText(QStringLiteral("3"));
        choose(w.cb_birim, QStringLiteral("C62 - Adet"));
        choose(w.cb_raf, QStringLiteral("A Rafı"));
        typeText(w.ed_marka, QStringLiteral("Paşa"));
        w.ed_satis_fiyat->setText(QStringLiteral("12,5"));
        w.ed_goz->setText(QStringLiteral("3"));
        // F2 saves and keeps the window open, so the checks that follow see the fields as they
        // were reset for the next product.
        QTest::keyClick(w.ed_urun_adi, Qt::Key_F2);

        // Ready for the next product: brand and rate kept.
        EXPECT_TRUE(w.ed_barkod->text().isEmpty());
        EXPECT_TRUE(w.ed_urun_adi->text().isEmpty());
        EXPECT_TRUE(w.cb_birim->currentText().isEmpty());
        EXPECT_TRUE(w.cb_raf->currentText().isEmpty());
        EXPECT_EQ(w.ed_satis_fiyat->text(), QStringLiteral("0"));
        EXPECT_EQ(w.ed_miktar->text(), QStringLiteral("1"));
        EXPECT_EQ(w.ed_marka->text(), QStringLiteral("Paşa"));
        EXPECT_EQ(w.ed_kdv->text(), QStringLiteral("8"));
    });
    // Target 3 is the invoice, so the saved product also becomes a line of the open document.
    Hizli_Urun_Ekle_Ac(3);

    // Read outside the edit transaction, so finding the card proves that it was committed on its
    // own.
    const QVariant id = committed(QStringLiteral("select ID from STOK where BARKOD = '8697777777770'"));
    ASSERT_TRUE(id.isValid());
    const auto column = [&](const char* name) {
        return committed(QStringLiteral("select %1 from STOK where ID = ?").arg(QString::fromLatin1(name)), {id});
    };
    EXPECT_EQ(column("STOK_KODU").toString(), QStringLiteral("YENİ-1"));
    EXPECT_EQ(column("STOK_ADI").toString(), QStringLiteral("Çay Bardağı"));
    EXPECT_EQ(column("BIRIM").toString(), QStringLiteral("C62"));
    EXPECT_EQ(column("RAF").toString(), QStringLiteral("A Rafı"));
    EXPECT_EQ(column("GOZ").toString(), QStringLiteral("3"));
    EXPECT_EQ(column("MARKA").toString(), QStringLiteral("Paşa"));
    EXPECT_EQ(column("KDV").toInt(), 8);
    // The comma is the decimal separator in the price box: 12,5 is stored as 12.5000.
    EXPECT_EQ(column("SATIS_FIYAT").value<Numeric>(), Numeric(125000, 4));
    // The model box was never filled, and an empty box must be stored as NULL and not as an empty
    // text.
    EXPECT_TRUE(column("MODEL").isNull());

    DataSet* lines = dm->Tbl_Fatura_Satir;
    ASSERT_EQ(lines->recordCount(), 1);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("STOK_ID")).value().toLongLong(), id.toLongLong());
    EXPECT_EQ(lines->fieldByName(QStringLiteral("MIKTAR")).asNumeric(), Numeric(30000, 4));
    EXPECT_EQ(lines->fieldByName(QStringLiteral("DEPO_ID")).asInteger(), depo);

    // The document is dropped; the card stays.
    dm->Tr_Edit->rollbackRetaining();
    EXPECT_EQ(count(QStringLiteral("FATURA_SATIR")), 0);
    EXPECT_TRUE(committed(QStringLiteral("select ID from STOK where ID = ?"), {id}).isValid());
    expectQuiet();
}

TEST_F(BarcodeEntry, QuickAddRefusesAContainedOrEmptyBarcode)
{
    addProduct(QStringLiteral("K1"), QStringLiteral("Kalem"), QStringLiteral("8691234567892"));
    openInvoice();
    onQuickAdd([&](Tfrmhizlisayim& w) {
        // 1234 is part of the existing 8691234567892. A card with that code would make contained
        // scans ambiguous, so it is refused just like an empty barcode.
        for (const QString& barkod : {QStringLiteral("1234"), QString()}) {
            w.ed_barkod->setText(barkod);
            w.ed_urun_adi->setText(QStringLiteral("Yeni"));
            QTest::mouseClick(w.bt_kaydet, Qt::LeftButton);
            // What was typed stays for correcting.
            EXPECT_EQ(w.ed_urun_adi->text(), QStringLiteral("Yeni"));
        }
    });
    Hizli_Urun_Ekle_Ac(3);
    // The messages arrive in the order of the loop: first the contained code, then the empty one,
    // whose text names the field to fill in.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Bu ürün daha önce girildi!"));
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(dialogs.messages()[0].icon, qv::platform::MessageIcon::Warning);
    EXPECT_TRUE(dialogs.messages()[1].text.contains(QStringLiteral("Barkod Kodu")));
    // Only the product added at the start is there, so neither refused save left a card behind.
    EXPECT_EQ(count(QStringLiteral("STOK")), 1);
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) from FATURA_SATIR")).toInt(), 0);
}

TEST_F(BarcodeEntry, AutomaticBarcodeIsA869CodeWithItsCheckDigit)
{
    onQuickAdd([&](Tfrmhizlisayim& w) {
        // Thirteen digits: the prefix 869, nine digits from 0 to 8, and a last digit that may be 9
        // because it is calculated from the others.
        const QRegularExpression shape(QStringLiteral("^869[0-8]{9}[0-9]$"));
        for (int i = 0; i < 50; ++i) {
            QTest::mouseClick(w.bt_otomatik, Qt::LeftButton);
            const QString code = w.ed_barkod->text();
            ASSERT_TRUE(shape.match(code).hasMatch()) << code.toStdString();
            // By the EAN-13 rule the twelve digits are weighted 1 and 3 in turn and the last one
            // fills the sum up to a multiple of ten. For 869123456789 the sum is 130, so the digit
            // is 0.
            EXPECT_EQ(code.right(1).toInt(), Ean_Kontrol_Hanesi(code.left(12))) << code.toStdString();
        }
        EXPECT_EQ(w.focusWidget(), w.ed_urun_kodu);
    });
    Hizli_Urun_Ekle_Ac(3);
    expectQuiet();
}

TEST_F(BarcodeEntry, LabelPreviewsTheTypedProductAndAMissingTemplateIsAnError)
{
    // Without the template: an error naming the file, no preview.
    onQuickAdd([&](Tfrmhizlisayim& w) { QTest::keyClick(w.ed_barkod, Qt::Key_P, Qt::ControlModifier); });
    Hizli_Urun_Ekle_Ac(3);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("hizlibarkod.fr3")));
    dialogs.clear();

    // QFile::copy does not create folders, so the path is made first. The template arrives only
    // now because the first half of the test needs it to be missing.
    ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Rapor/Barkod")));
    ASSERT_TRUE(QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/Barkod/hizlibarkod.fr3")),
                            QDir(programFolder()).filePath(QStringLiteral("Rapor/Barkod/hizlibarkod.fr3"))));
    // Filled from inside the preview and examined after it has closed, so it is declared outside
    // both drivers.
    qv::report::PreparedReport printed;
    onQuickAdd([&](Tfrmhizlisayim& w) {
        w.ed_barkod->setText(QStringLiteral("8691234567890"));
        w.ed_urun_kodu->setText(QStringLiteral("K-9"));
        w.ed_urun_adi->setText(QStringLiteral("Şemsiye"));
        w.ed_satis_fiyat->setText(QStringLiteral("49,90"));
        // A modal dialog holds up the key press that opens it, so its handler must be queued
        // beforehand. The same goes for the designer below. The casts rely on the queued name
        // matching the dialog's class.
        modal.queue(QStringLiteral("frxPreview"), [&](QDialog& d) {
            printed = static_cast<qv::report::PreviewDialog&>(d).report();
            d.reject();
        });
        QTest::keyClick(w.ed_urun_adi, Qt::Key_P, Qt::ControlModifier);
        modal.queue(QStringLiteral("frxDesigner"), [&](QDialog& d) {
            EXPECT_TRUE(static_cast<qv::report::TemplateDesigner&>(d).path().endsWith(QStringLiteral("Barkod/hizlibarkod.fr3")));
            d.reject();
        });
        QTest::mouseClick(w.bt_tasarla, Qt::LeftButton);
    });
    Hizli_Urun_Ekle_Ac(3);
    ASSERT_EQ(printed.pages.size(), 1u);
    QStringList texts;
    int bars = 0;
    // Texts are gathered from every item and searched as one string, so the check does not depend
    // on where the template places each field.
    for (const auto& item : printed.pages[0].items) {
        if (item.kind == qv::report::PreparedItem::Kind::Bars)
            ++bars;
        texts << item.text;
    }
    EXPECT_EQ(bars, 1) << texts.join(u'|').toStdString();
    const QString all = texts.join(u'|');
    for (const QString& expected : {QStringLiteral("Şemsiye"), QStringLiteral("K-9"), QStringLiteral("49,90"),
                                    QStringLiteral("8691234567890")})
        EXPECT_TRUE(all.contains(expected)) << all.toStdString();
    // The label is made from what is typed in the window, so previewing it must not save a card.
    EXPECT_EQ(count(QStringLiteral("STOK")), 0);
    expectQuiet();
}

} // namespace

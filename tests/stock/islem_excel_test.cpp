/*
 * Checks the import of spreadsheet rows as lines of an open document, with products matched by
 * code or by barcode. The import tests add a customer and products, open a document in Tr_Edit,
 * write a workbook and drive the import window with a scripted file choice. The new lines stay
 * uncommitted, so they are read back through that same transaction. The customer has to be added
 * before the document is opened, because the header takes its ID from the fixture. Teardown checks
 * that the windows and their target codes are reset, then rolls the document back.
 */
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/choosers.h"
#include "platform/service.h"
#include "platform/xlsxexport.h"
#include "shell/datamodule.h"
#include "stock/islem_excel.h"
#include "tests/stock/stockfixture.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

using qv::data::DataSet;
using qv::data::Numeric;
using qv::stock::ExcelKey;
using Window = TFrm_Islem_Excel;

// Also shown when a run added no line. If rows were skipped for unreadable numbers, their count
// follows on a second line.
const QString kDone = QStringLiteral("Aktarım İşlemi Tamamlandı.");

// A cell that is not listed stays empty in the workbook; the tests leave out quantities and prices
// this way.
struct SheetCell {
    int row; // the sheet's row; row 1 holds the captions
    int column;
    QVariant value; // a string is a text cell, a number a number cell
};

// One document line as read back. The fields are QVariant so that a missing price is an empty
// value, distinct from a price of 0.
struct Line {
    QVariant stok;
    QVariant miktar;
    QVariant fiyat;
    friend bool operator==(const Line&, const Line&) = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Line. Without it a failed comparison would print the bytes of the object.
void PrintTo(const Line& l, std::ostream* os)
{
    auto text = [](const QVariant& v) {
        if (v.isNull())
            return std::string("NULL");
        if (v.metaType() == QMetaType::fromType<Numeric>())
            return v.value<Numeric>().toString().toStdString();
        return v.toString().toStdString();
    };
    *os << '{' << text(l.stok) << ", " << text(l.miktar) << ", " << text(l.fiyat) << '}';
}

// Builds a quantity or price from units of 1/10000: n(5000) is 0.5 and n(12345000) is 1234.5.
QVariant n(qint64 units) { return QVariant::fromValue(Numeric(units, 4)); }

class ExcelImport : public qv::test::StockFixture {
protected:
    ExcelImport() : choosersGuard(qv::platform::setChoosers, choosers) {}

    void TearDown() override
    {
        // The base teardown runs first, and Frm_DataModule is still needed after it for the
        // rollback. The pointers and target codes are globals, so a value left behind would reach
        // the next test.
        StockFixture::TearDown();
        EXPECT_EQ(Frm_Islem_Excel, nullptr);
        EXPECT_EQ(Frm_BarkodIslem_Excel, nullptr);
        EXPECT_EQ(Islem_Aktar_Turu, 0);
        EXPECT_EQ(BarkodIslem_Aktar_Turu, 0);
        Frm_DataModule->Tr_Edit->rollbackRetaining();
    }

    // An .xlsx as the program's own list export writes it: the captions in
    // row 1, then the cells.
    QString sheet(const QStringList& captions, const QList<SheetCell>& cells)
    {
        // The captions take sheet row 1, so model row 0 is sheet row 2. A last cell in row 101
        // needs 100 model rows and lands at index 99; hence the -1 here and the -2 below.
        int rows = 0;
        for (const SheetCell& c : cells)
            rows = std::max(rows, c.row - 1);
        QStandardItemModel model(rows, int(captions.size()));
        model.setHorizontalHeaderLabels(captions);
        for (const SheetCell& c : cells) {
            auto* item = new QStandardItem;
            item->setData(c.value, Qt::EditRole);
            model.setItem(c.row - 2, c.column - 1, item);
        }
        // Exports every column in model order, so a SheetCell's column number is also the number
        // the window's column settings refer to.
        QList<int> columns;
        for (int i = 0; i < captions.size(); ++i)
            columns << i;
        // The counter gives each workbook of a test its own name in the temporary folder.
        const QString file = dir.filePath(QStringLiteral("sayfa%1.xlsx").arg(++sheets));
        qv::platform::exportToXlsx(model, columns, file);
        return file;
    }

    qint64 addCari(const QString& unvan)
    {
        // The ID is drawn from the generator first so that it can be both inserted and returned.
        // rdb$database holds a single row, so gen_id advances once.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_CARI_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, ?, ?)"), {id, unvan, unvan});
        return id;
    }

    // A document as its window keeps it open: the header posted in the
    // document's transaction and back in edit, its lines open.
    qint64 openDocument(DataSet* header, DataSet* lines, int tipi)
    {
        header->open();
        header->append();
        header->fieldByName(QStringLiteral("TIPI")).setValue(tipi);
        header->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(2);
        // Comes from the fixture's member, which is 0 until the test assigns the result of addCari
        // to it.
        header->fieldByName(QStringLiteral("CARI_ID")).setValue(cari);
        header->fieldByName(QStringLiteral("TARIH")).setValue(QDate(2026, 3, 1));
        header->fieldByName(QStringLiteral("EVRAK_NO")).setValue(QStringLiteral("E-7"));
        // The header is posted before the lines are opened, so its row already exists in the
        // transaction when lines refer to its ID.
        header->post();
        header->edit();
        lines->open();
        return header->fieldByName(QStringLiteral("ID")).asInteger();
    }

    // The document's lines as its transaction sees them, in order.
    QList<Line> lines(const QString& table, const QString& link, qint64 id)
    {
        // Uses Tr_Edit because the imported lines are uncommitted and another transaction would
        // not see them. Ordering by ID lets the tests compare the lines with the order of the
        // sheet's rows.
        qv::data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit);
        // Table and column are the test's own names.
        st.setSql(QStringLiteral("select STOK_ID, MIKTAR, FIYAT from %1 where %2 = ? order by ID").arg(table, link));
        st.setParams({id});
        QList<Line> out;
        for (st.execute(); !st.eof(); st.next())
            out << Line{st.value(QStringLiteral("STOK_ID")), st.value(QStringLiteral("MIKTAR")),
                        st.value(QStringLiteral("FIYAT"))};
        return out;
    }

    // Reads a single value through Tr_Edit, for checks on rows that are not committed yet.
    QVariant inEdit(const QString& sql, const QVariantList& params = {})
    {
        return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit, sql, params);
    }

    // Opens the window, lets `setup` change its settings, and imports `file`.
    void import(ExcelKey key, int tur, const QString& file, const std::function<void(Window&)>& setup = {})
    {
        // Both windows share one class, so the object name is what tells them apart.
        const QString name = key == ExcelKey::Barkod ? QStringLiteral("Frm_BarkodIslem_Excel")
                                                     : QStringLiteral("Frm_Islem_Excel");
        // The driver is registered before the window is opened below, since it has to act while
        // the window is up. It first checks that the target code went into the variable belonging
        // to this window.
        expectWindow<Window>(name, [&](Window& w) {
            EXPECT_EQ(key == ExcelKey::Barkod ? BarkodIslem_Aktar_Turu : Islem_Aktar_Turu, tur);
            if (setup)
                setup(w);
            // The answer must be queued before the click, because the click is what asks for the
            // file.
            choosers.queueAnswer(file);
            QTest::mouseClick(w.bt_aktar, Qt::LeftButton);
        });
        if (key == ExcelKey::Barkod)
            BarkodIslem_Excel_Ac(tur);
        else
            Islem_Excel_Ac(tur);
    }

    QTemporaryDir dir;
    int sheets = 0;
    qint64 cari = 0;
    // Declared before the guard on purpose: members are built in this order and destroyed in
    // reverse, so the guard does not outlive the choosers it was given.
    qv::platform::ScriptedChoosers choosers;
    qv::platform::ScopedOverride<qv::platform::Choosers> choosersGuard;
};

TEST_F(ExcelImport, EachWindowShowsItsSettingsAndEscCloses)
{
    struct Case {
        ExcelKey key;
        QString name;
        QString keyCaption;
        int kod, miktar;
    };
    const QList<Case> cases = {
        {ExcelKey::StokKodu, QStringLiteral("Frm_Islem_Excel"), QStringLiteral("Stok Kodu Kolon No"), 1, 2},
        {ExcelKey::Barkod, QStringLiteral("Frm_BarkodIslem_Excel"), QStringLiteral("Barkod Kodu Kolon No"), 2, 4},
    };
    for (const Case& c : cases) {
        expectWindow<Window>(c.name, [&](Window& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Excel'den Veri Aktar"));
            EXPECT_EQ(w.ed_kod_kolon->value(), c.kod);
            EXPECT_EQ(w.ed_miktar_kolon->value(), c.miktar);
            // -1 means that there is no price column. It is also the minimum, so the user can
            // return to it after choosing a column.
            EXPECT_EQ(w.ed_fiyat_kolon->value(), -1);
            EXPECT_EQ(w.ed_fiyat_kolon->minimum(), -1);
            EXPECT_EQ(w.ed_baslangic->value(), 1);
            EXPECT_EQ(w.ed_kayit_sayisi->value(), 100);
            // Gathers the text of every label, so the check depends on the wording and not on the
            // order or position of the labels.
            QStringList captions;
            for (const QLabel* l : w.findChildren<QLabel*>())
                captions << l->text();
            for (const QString& caption :
                 {c.keyCaption, QStringLiteral("Miktar Kolon No"), QStringLiteral("Birim Fiyat Kolon No"),
                  QStringLiteral("Aktarıma Başlanacak \nSatır No"), QStringLiteral("Aktarım Yapılacak\nKayıt Sayısı :")})
                EXPECT_TRUE(captions.contains(caption)) << caption.toStdString();
            EXPECT_EQ(w.bt_aktar->text(), QStringLiteral("Excel'den Aktar"));
            EXPECT_EQ(w.bt_kapat->text(), QStringLiteral("Kapat"));
            // Esc goes to a spin box and not to the window itself: the key has to work while an
            // input has the focus.
            QTest::keyClick(w.ed_miktar_kolon, Qt::Key_Escape);
            EXPECT_FALSE(w.isVisible());
        });
        if (c.key == ExcelKey::Barkod)
            BarkodIslem_Excel_Ac(1);
        else
            Islem_Excel_Ac(1);
    }
    EXPECT_TRUE(choosers.requests().isEmpty());
    expectQuiet();
}

// With the defaults: rows 1 to 100, code in A, quantity in B, no price.
TEST_F(ExcelImport, InvoiceLinesByProductCodeStayInTheDocumentsTransaction)
{
    cari = addCari(QStringLiteral("Müşteri"));
    const qint64 p1 = addProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
    const qint64 p2 = addProduct(QStringLiteral("P2"), QStringLiteral("Silgi"));
    const qint64 p3 = addProduct(QStringLiteral("Ş-3"), QStringLiteral("Şişe"));
    TFrm_DataModule* dm = Frm_DataModule;
    const qint64 fatura = openDocument(dm->Tbl_Fatura, dm->Tbl_Fatura_Satir, 74);

    // Row 1 is inside the range, but its caption matches no product, so it is passed over without
    // counting as unreadable. A quantity of 0 adds nothing, as text or as number. "0,5" is read as
    // 0.5, the spaces around Ş-3 are ignored, and in "1.234,5" the dot groups thousands, which
    // gives 1234.5.
    const QString file = sheet({QStringLiteral("Stok Kodu"), QStringLiteral("Miktar")},
                               {
                                   {2, 1, QStringLiteral("P1")}, {2, 2, 3},
                                   {3, 1, QStringLiteral("p1")}, {3, 2, 5},         // case differs: no product
                                   {4, 1, QStringLiteral("P2")}, {4, 2, QStringLiteral("0")},
                                   {5, 1, QStringLiteral("P2")}, {5, 2, 0},
                                   {6, 1, QStringLiteral("P2")}, {6, 2, QStringLiteral("0,5")},
                                   {7, 1, QStringLiteral(" Ş-3 ")}, {7, 2, 0.25},
                                   {8, 1, QStringLiteral("P9")}, {8, 2, 4},         // no such product
                                   {9, 1, QStringLiteral("P1")},                     // no quantity
                                   {100, 1, QStringLiteral("Ş-3")}, {100, 2, QStringLiteral("1.234,5")},
                                   {101, 1, QStringLiteral("P1")}, {101, 2, 7},      // past the last row
                               });
    import(ExcelKey::StokKodu, 1, file);

    // Rows 2, 6, 7 and 100 become lines. Ş-3 appears twice and keeps two lines; quantities of the
    // same product are not added up.
    EXPECT_EQ(lines(QStringLiteral("FATURA_SATIR"), QStringLiteral("FATURA_ID"), fatura),
              (QList<Line>{{p1, n(30000), {}}, {p2, n(5000), {}}, {p3, n(2500), {}}, {p3, n(12345000), {}}}));
    // The header's columns on every line; no warehouse.
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) from FATURA_SATIR where FATURA_ID = ? and CARI_ID = ? "
                                    "and TIPI = 74 and GIRIS_CIKIS = 2 and TARIH = '2026-03-01' "
                                    "and EVRAK_NO = 'E-7' and DEPO_ID is null"),
                     {fatura, cari})
                  .toInt(),
              4);
    EXPECT_EQ(dialogs.messages(), (QList<qv::platform::Message>{{qv::platform::MessageKind::Info, kDone,
                                                                 QStringLiteral("Bilgi"),
                                                                 qv::platform::MessageIcon::Information}}));
    ASSERT_EQ(choosers.requests().size(), 1);
    EXPECT_EQ(qv::platform::qtFileFilter(choosers.requests()[0].filter),
              QStringLiteral("Excel Dosyaları (*.xlsx *.xls)"));
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();

    // Nothing committed: the document's cancel takes the lines away.
    EXPECT_EQ(count(QStringLiteral("FATURA_SATIR")), 0);
    // Rolls back the changes but keeps the transaction active, so the next query can still run in
    // it.
    dm->Tr_Edit->rollbackRetaining();
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) from FATURA_SATIR")).toInt(), 0);
}

// The barcode window into a receipt: first row 5 to row 100, with a price
// column; cells that are not numbers skip their rows and are counted.
TEST_F(ExcelImport, ReceiptLinesByBarcodeWithPricesFromRowFive)
{
    cari = addCari(QStringLiteral("Müşteri"));
    const qint64 a = addProduct(QStringLiteral("A"), QStringLiteral("Ayran"), QStringLiteral("8690000000001"));
    const qint64 b = addProduct(QStringLiteral("B"), QStringLiteral("Börek"), QStringLiteral("8690000000002"));
    TFrm_DataModule* dm = Frm_DataModule;
    const qint64 fis = openDocument(dm->Tbl_Fis, dm->Tbl_Fis_Satir, 1);

    // A number cell, as spreadsheets often hold barcodes. Its 13 digits fit a double exactly, and
    // it must match the stored text without an exponent or decimals.
    const double barkodA = 8690000000001.0;
    const QString barkodB = QStringLiteral("8690000000002");
    // The empty third caption keeps the quantity in column 4 and the price in column 5. Row 8 is
    // skipped for its price although its quantity is good. In row 10 the single dot of "4.5" is a
    // decimal point, unlike the grouping dot of "1.234,5".
    const QString file = sheet(
        {QStringLiteral("Ad"), QStringLiteral("Barkod"), QString(), QStringLiteral("Miktar"), QStringLiteral("Fiyat")},
        {
            {4, 2, barkodA}, {4, 4, 9},                                                        // before the first row
            {5, 2, barkodA}, {5, 4, 2}, {5, 5, QStringLiteral("12,50")},
            {6, 2, barkodB}, {6, 4, 1}, {6, 5, 1234.5},
            {7, 2, barkodA}, {7, 4, QStringLiteral("iki")},                                   // unreadable
            {8, 2, barkodB}, {8, 4, 3}, {8, 5, QStringLiteral("abc")},                        // unreadable
            {9, 2, QStringLiteral("8690000000009")}, {9, 4, QStringLiteral("x")},            // no product
            {10, 2, barkodB}, {10, 4, QStringLiteral("4.5")},                                 // no price
            {100, 1, QStringLiteral("son")}, {100, 2, barkodA}, {100, 4, 1}, {100, 5, 1},
            {101, 2, barkodA}, {101, 4, 1},
        });
    import(ExcelKey::Barkod, 2, file, [](Window& w) {
        w.ed_fiyat_kolon->setValue(5);
        // The last row stays at its default of 100. Row 100 is imported and row 101 is not, so
        // ed_kayit_sayisi is the number of the last row; as a count from row 5 it would reach row
        // 104.
        w.ed_baslangic->setValue(5);
    });

    // "12,50" becomes n(125000), and the row without a price keeps an empty one, not 0.
    EXPECT_EQ(lines(QStringLiteral("FIS_SATIR"), QStringLiteral("FIS_ID"), fis),
              (QList<Line>{{a, n(20000), n(125000)},
                           {b, n(10000), n(12345000)},
                           {b, n(45000), {}},
                           {a, n(10000), n(10000)}}));
    // Rows 7 and 8 are counted. Row 9 also has an unreadable quantity, but its barcode matches no
    // product, so it is left out of the count.
    EXPECT_EQ(dialogs.texts(), QStringList{kDone + QStringLiteral("\n2 satır sayı okunamadığı için aktarılmadı.")});
    EXPECT_EQ(count(QStringLiteral("FIS_SATIR")), 0);
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
}

// Orders take lines; a stock voucher that is not open takes none, and an
// unknown target adds nothing.
TEST_F(ExcelImport, TargetsByCode)
{
    cari = addCari(QStringLiteral("Müşteri"));
    const qint64 p1 = addProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
    TFrm_DataModule* dm = Frm_DataModule;
    const qint64 siparis = openDocument(dm->Tbl_Siparis, dm->Tbl_Siparis_Satir, 1);
    ASSERT_FALSE(dm->Tbl_Stok_Fis->isActive());
    const QString file = sheet({QStringLiteral("Kod"), QStringLiteral("Miktar")},
                               {{2, 1, QStringLiteral("P1")}, {2, 2, 2}});

    // The three runs import the same one-line sheet and end with the same message, whether or not
    // a line was added. The dialogs are cleared each time so that only the current run's text is
    // compared.
    for (const int tur : {4, 3, 0}) {
        dialogs.clear();
        import(ExcelKey::StokKodu, tur, file);
        EXPECT_EQ(dialogs.texts(), QStringList{kDone}) << tur;
    }
    // One line after three runs: only one of the codes leads to the open order.
    EXPECT_EQ(lines(QStringLiteral("SIPARIS_SATIR"), QStringLiteral("SIPARIS_ID"), siparis),
              (QList<Line>{{p1, n(20000), {}}}));
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) from SIPARIS_SATIR where SIPARIS_ID = ? and CARI_ID = ? "
                                    "and EVRAK_NO = 'E-7' and TARIH = '2026-03-01'"),
                     {siparis, cari})
                  .toInt(),
              1);
    // Counts cannot be negative, so a sum of 0 proves that both tables are empty.
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) from FATURA_SATIR")).toInt()
                  + inEdit(QStringLiteral("select count(*) from FIS_SATIR")).toInt(),
              0);
}

// A last row below 1 is refused before any file is asked for; a cancelled
// file choice does nothing; a file that is not a workbook says so and leaves
// the window open.
TEST_F(ExcelImport, RefusalsAndUnreadableFiles)
{
    cari = addCari(QStringLiteral("Müşteri"));
    addProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
    TFrm_DataModule* dm = Frm_DataModule;
    openDocument(dm->Tbl_Fatura, dm->Tbl_Fatura_Satir, 74);
    // The name has a workbook's extension but the content is plain text, so the error has to come
    // from reading the file.
    const QString bozuk = dir.filePath(QStringLiteral("bozuk.xlsx"));
    {
        // The inner block closes the file, and so flushes it, before the import reads it.
        QFile f(bozuk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("P1;2\n");
    }

    expectWindow<Window>(QStringLiteral("Frm_Islem_Excel"), [&](Window& w) {
        w.ed_kayit_sayisi->setValue(0);
        QTest::mouseClick(w.bt_aktar, Qt::LeftButton);
        EXPECT_EQ(dialogs.messages(),
                  (QList<qv::platform::Message>{{qv::platform::MessageKind::Warning,
                                                 QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !"),
                                                 QString(), qv::platform::MessageIcon::Warning}}));
        EXPECT_TRUE(choosers.requests().isEmpty());
        dialogs.clear();

        w.ed_kayit_sayisi->setValue(100);
        QTest::mouseClick(w.bt_aktar, Qt::LeftButton); // the chooser is cancelled
        // One request in total: the refused click above asked for nothing, and this one asked
        // once.
        EXPECT_EQ(choosers.requests().size(), 1);
        EXPECT_TRUE(dialogs.messages().isEmpty());

        choosers.queueAnswer(bozuk);
        QTest::mouseClick(w.bt_aktar, Qt::LeftButton);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].kind, qv::platform::MessageKind::Error);
        // Only the start is compared; whatever follows the file name is left open.
        EXPECT_TRUE(dialogs.messages()[0].text.startsWith(QStringLiteral("Excel dosyası okunamadı: bozuk.xlsx")))
            << dialogs.messages()[0].text.toStdString();
        EXPECT_TRUE(w.isVisible());
        // The target code stays set while the window is open, so another attempt would go to the
        // same document. TearDown expects it to be 0 again.
        EXPECT_EQ(Islem_Aktar_Turu, 1);
        // Neither the refusal, the cancelled choice nor the failed read closes the window, so the
        // test has to.
        w.bt_kapat->click();
    });
    Islem_Excel_Ac(1);
    EXPECT_EQ(inEdit(QStringLiteral("select count(*) from FATURA_SATIR")).toInt(), 0);
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
}

} // namespace

/*
 * Drives the product import window and compares the rows it leaves in the database. Each test
 * writes a small list to a temporary file, queues the steps a user would take, and opens the
 * window, which runs those steps while it is open. Scripted choosers answer the question for the
 * file. The products are then read back in a separate transaction, and the last message is checked
 * for the counts or for the reason of a refusal. The steps must be queued before the window is
 * opened, because the opening call returns only after they have run.
 */
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/choosers.h"
#include "platform/service.h"
#include "platform/xlsxexport.h"
#include "shell/datamodule.h"
#include "stock/stok_excel.h"
#include "tests/stock/stockfixture.h"
#include "tests/support/eskixls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

using Window = TFrm_Stok_Excel;
using qv::test::BiffSheet;

// Rows and columns count from 1, as in the import window. A cell that is not listed stays empty in
// the sheet.
struct Cell {
    int row;
    int column;
    QVariant value; // a string is a text cell, a number a number cell
};

// A product as the database keeps it.
struct Urun {
    QString kod;
    QString ad;
    QString barkod;
    QString satis; // SATIS_FIYAT as text, "" for NULL
    QString kdv;
    // A NULL group reads as 0, as toLongLong() turns a null value into 0.
    qint64 grup;
    friend bool operator==(const Urun&, const Urun&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Urun.
// Without it a failed list comparison could not show the codes and prices in readable form.
void PrintTo(const Urun& u, std::ostream* os)
{
    *os << '{' << u.kod.toStdString() << ", " << u.ad.toStdString() << ", " << u.barkod.toStdString() << ", "
        << u.satis.toStdString() << ", " << u.kdv.toStdString() << ", " << u.grup << '}';
}

class StokExcel : public qv::test::StockFixture {
protected:
    StokExcel() : choosersGuard(qv::platform::setChoosers, choosers) {}

    void SetUp() override
    {
        StockFixture::SetUp();
        // The groups form a tree: 1 hangs under -1 and 2 under 1. Group 2 is therefore not at the
        // top level, and grup() has to search the tree recursively.
        exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_PARENT, PR_NAME) values (1, -1, 'Genel')"));
        exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_PARENT, PR_NAME) values (2, 1, 'Tedarikçi')"));
    }

    void TearDown() override
    {
        StockFixture::TearDown();
        // Checked after the base class has finished, so a run that leaves the global window
        // pointer set fails its own test and not a later one.
        EXPECT_EQ(Frm_Stok_Excel, nullptr);
    }

    // The cells as an .xlsx (the program's own export: row 1 its captions)
    // or as a legacy .xls.
    QString sheet(bool xls, const QList<Cell>& cells)
    {
        // The counter gives each sheet of a test its own name, so a loop that writes several never
        // imports an earlier one.
        const QString file = dir.filePath(QStringLiteral("liste%1.%2").arg(++sheets).arg(xls ? "xls" : "xlsx"));
        // The size comes from the highest row and column used, not from the number of cells, so a
        // gap such as a missing row 5 stays in the sheet as an empty row.
        int rows = 1;
        int columns = 1;
        for (const Cell& c : cells) {
            rows = std::max(rows, c.row);
            columns = std::max(columns, c.column);
        }
        if (xls) {
            QList<BiffSheet::Value> values;
            for (const Cell& c : cells)
                values << BiffSheet::Value{c.row, c.column, c.value};
            qv::test::writeXls(file, values);
            return file;
        }
        // The export writes the header labels as row 1, so the model holds one row less than the
        // sheet.
        QStandardItemModel model(rows - 1, columns);
        QStringList captions;
        QList<int> all;
        for (int i = 0; i < columns; ++i) {
            captions << QStringLiteral("K%1").arg(i + 1);
            all << i;
        }
        model.setHorizontalHeaderLabels(captions);
        for (const Cell& c : cells) {
            auto* item = new QStandardItem;
            // The value goes in with its own type, so a number reaches the export as a number and
            // a string as text.
            item->setData(c.value, Qt::EditRole);
            // Sheet row 2 is model row 0: a cell {4, 3} goes to (2, 2). A cell in row 1 would give
            // row -1, so lists for an .xlsx have to start at row 2. The model takes ownership of
            // the item.
            model.setItem(c.row - 2, c.column - 1, item);
        }
        qv::platform::exportToXlsx(model, all, file);
        return file;
    }

    // Opens the window, lets `setup` set it, and imports `file`; true when
    // the window closed (a committed run).
    bool import(const QString& file, const std::function<void(Window&)>& setup, bool fileAsked = true)
    {
        // Set from inside the window's run through the reference capture, so it has its value only
        // after Stok_Excel_Ac() has returned.
        bool closed = false;
        expectWindow<Window>(QStringLiteral("Frm_Stok_Excel"), [&](Window& w) {
            setup(w);
            // A run that is refused before the file question must not queue an answer, or the
            // answer would be left over for the next run.
            if (fileAsked)
                choosers.queueAnswer(file);
            QTest::mouseClick(w.cxButton1, Qt::LeftButton);
            // A committed run closes the window itself. After a refusal or an error it is still
            // visible and is closed here so that the opening call can return.
            closed = !w.isVisible();
            if (!closed)
                w.close();
        });
        Stok_Excel_Ac();
        return closed;
    }

    // Pairs a field name with the sheet column it is filled from, counted from 1. Fields not named
    // keep the window's own setting.
    static void kolonlar(Window& w, const QList<QPair<const char*, int>>& map)
    {
        for (const auto& [alan, kolon] : map)
            w.kolon(QString::fromLatin1(alan))->setValue(kolon);
    }

    // Both ends belong to the range: 2 to 5 reads four rows.
    static void satirlar(Window& w, int ilk, int son)
    {
        w.ed_baslangic->setValue(ilk);
        w.ed_bitis->setValue(son);
    }

    // Each tree item carries its PR_ID under Qt::UserRole. If no item has the wanted id, the
    // current selection stays as it was.
    static void grup(Window& w, qint64 prId)
    {
        for (QTreeWidgetItem* item : w.cxDBTreeList1->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
            if (item->data(0, Qt::UserRole).toLongLong() == prId)
                w.cxDBTreeList1->setCurrentItem(item);
    }

    QList<Urun> urunler()
    {
        // A transaction of its own sees only committed rows, so products the import merely posted
        // would be missing from the result. Ordering by ID gives the order of insertion.
        qv::data::Transaction tr(Frm_DataModule->IBDatabase);
        qv::data::Statement st(Frm_DataModule->IBDatabase, &tr);
        st.setSql(QStringLiteral("select STOK_KODU, STOK_ADI, BARKOD, SATIS_FIYAT, KDV, STOK_GRUP_ID from STOK order by ID"));
        QList<Urun> out;
        for (st.execute(); !st.eof(); st.next()) {
            const QVariant satis = st.value(QStringLiteral("SATIS_FIYAT"));
            out << Urun{st.value(QStringLiteral("STOK_KODU")).toString(), st.value(QStringLiteral("STOK_ADI")).toString(),
                        st.value(QStringLiteral("BARKOD")).toString(),
                        satis.isNull() ? QString() : satis.value<qv::data::Numeric>().toString(),
                        st.value(QStringLiteral("KDV")).toString(), st.value(QStringLiteral("STOK_GRUP_ID")).toLongLong()};
        }
        return out;
    }

    QString lastMessage() const { return dialogs.messages().isEmpty() ? QString() : dialogs.messages().last().text; }

    QTemporaryDir dir;
    int sheets = 0;
    qv::platform::ScriptedChoosers choosers;
    // Declared after choosers, so it is built later and destroyed first; the override never
    // outlives the object it points to.
    qv::platform::ScopedOverride<qv::platform::Choosers> choosersGuard;
};

const QString kBitti = QStringLiteral("Aktarım İşlemi Tamamlandı.");

// A supplier's list: captions in row 1, rows 2 to 5 the products, row 6 past
// the last row asked for. Prices typed with a decimal comma, a 13-digit
// barcode and a 15-digit code (as many digits as a number cell holds) kept
// as number cells all come in whole, from either file kind.
TEST_F(StokExcel, RowsTwoToFiveBecomeFourProductsOfTheChosenGroupFromXlsxAndXls)
{
    for (const bool xls : {false, true}) {
        SCOPED_TRACE(xls ? "xls" : "xlsx");
        // Both rounds use the same codes, so the products and messages of the .xlsx round have to
        // go before the .xls round.
        exec(QStringLiteral("delete from STOK"));
        dialogs.clear();
        QList<Cell> cells;
        if (xls)
            cells << Cell{1, 1, QStringLiteral("Kod")} << Cell{1, 2, QStringLiteral("Ad")};
        // The two price texts show the separators: "12,5" becomes 12.5000, and in "1.234,5" the
        // dot groups thousands, giving 1234.5000. The number cell 0.25 needs no such reading.
        cells << Cell{2, 1, QStringLiteral("T-1")} << Cell{2, 2, QStringLiteral("Çay Bardağı")}
              << Cell{2, 3, 8690000000017.0} << Cell{2, 4, QStringLiteral("12,5")} << Cell{2, 5, 18}
              << Cell{3, 1, QStringLiteral("T-2")} << Cell{3, 2, QStringLiteral("Şeker")} << Cell{3, 4, 0.25}
              << Cell{4, 1, 100200300400500.0} << Cell{4, 2, QStringLiteral("Uzun kodlu")}
              << Cell{4, 4, QStringLiteral("1.234,5")} << Cell{5, 1, QStringLiteral("T-4")}
              << Cell{5, 2, QStringLiteral("Tuz")} << Cell{6, 1, QStringLiteral("T-5")};
        const QString file = sheet(xls, cells);
        ASSERT_TRUE(import(file, [](Window& w) {
            kolonlar(w, {{"STOK_KODU", 1}, {"STOK_ADI", 2}, {"BARKOD", 3}, {"SATIS_FIYAT", 4}, {"KDV", 5}});
            satirlar(w, 2, 5);
            grup(w, 2);
        }));
        // The long numbers come back digit for digit, without an exponent or a decimal part. Empty
        // cells leave the price NULL, and T-5 in row 6 is absent.
        EXPECT_EQ(urunler(), (QList<Urun>{
                                 {QStringLiteral("T-1"), QStringLiteral("Çay Bardağı"), QStringLiteral("8690000000017"),
                                  QStringLiteral("12.5000"), QStringLiteral("18"), 2},
                                 {QStringLiteral("T-2"), QStringLiteral("Şeker"), {}, QStringLiteral("0.2500"), {}, 2},
                                 {QStringLiteral("100200300400500"), QStringLiteral("Uzun kodlu"), {},
                                  QStringLiteral("1234.5000"), {}, 2},
                                 {QStringLiteral("T-4"), QStringLiteral("Tuz"), {}, {}, {}, 2},
                             }));
        EXPECT_EQ(lastMessage(), kBitti + QStringLiteral("\nEklenen: 4, Güncellenen: 0, Atlanan: 0"));
    }
    dialogs.clear();
    expectQuiet();
}

// Matching is exact and case-sensitive; a matched product keeps its group;
// a new code seen twice inserts, then updates; a row whose filled columns are
// all empty is skipped, not made an empty product.
TEST_F(StokExcel, CodeMatchUpdatesInsertsOnceAndSkipsEmptyRows)
{
    exec(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, SATIS_FIYAT, STOK_GRUP_ID) "
                        "values (gen_id(GEN_STOK_ID, 1), 'AB1', 'Eski', 5, 1)"));
    // Row 5 is left out of the list and so is empty in the sheet. It is the one row counted as
    // skipped.
    const QString file = sheet(false, {
                                          {2, 1, QStringLiteral("AB1")}, {2, 2, QStringLiteral("Yeni ad")}, {2, 3, 20},
                                          {3, 1, QStringLiteral("ab1")}, {3, 2, QStringLiteral("Küçük")},
                                          {4, 1, QStringLiteral("N1")}, {4, 2, QStringLiteral("İlk")}, {4, 3, 7},
                                          {6, 1, QStringLiteral("N1")}, {6, 3, 8},
                                      });
    ASSERT_TRUE(import(file, [](Window& w) {
        kolonlar(w, {{"STOK_KODU", 1}, {"STOK_ADI", 2}, {"SATIS_FIYAT", 3}});
        satirlar(w, 2, 6);
        grup(w, 2);
        // Turns on matching by product code, which needs STOK_KODU to be mapped.
        w.cxCheckBox1->setChecked(true);
        w.cxCheckBox2->setChecked(true); // the code decides
    }));
    // AB1 stays in group 1 although group 2 is selected; only the inserted ab1 and N1 take group
    // 2. N1 ends at 8, the price of its second row.
    EXPECT_EQ(urunler(), (QList<Urun>{
                             {QStringLiteral("AB1"), QStringLiteral("Yeni ad"), {}, QStringLiteral("20.0000"), {}, 1},
                             {QStringLiteral("ab1"), QStringLiteral("Küçük"), {}, {}, {}, 2},
                             // The second N1 row's empty name empties it.
                             {QStringLiteral("N1"), {}, {}, QStringLiteral("8.0000"), {}, 2},
                         }));
    EXPECT_EQ(lastMessage(), kBitti + QStringLiteral("\nEklenen: 2, Güncellenen: 2, Atlanan: 1"));
}

// Refusals come before the file question and leave the table empty. An inverted range is no
// refusal: it asks for the file, finds no rows and reports three zeros.
TEST_F(StokExcel, RowRangesAndRefusals)
{
    struct Case {
        const char* name;
        int ilk, son;
        // Whether STOK_ADI is mapped to column 1. With no column mapped, a row counts as an empty
        // product and not as a skipped one.
        bool kolonlu;
        bool kodKontrol;
        int urun;
        QString mesaj;
        bool dosyaSorulur;
    };
    const QList<Case> cases = {
        // Defaults: nothing mapped, rows 1 to 1: one empty product.
        {"defaults", 1, 1, false, false, 1, kBitti + QStringLiteral("\nEklenen: 1, Güncellenen: 0, Atlanan: 0"), true},
        {"last before first", 5, 3, true, false, 0, kBitti + QStringLiteral("\nEklenen: 0, Güncellenen: 0, Atlanan: 0"),
         true},
        {"first row 0", 0, 3, true, false, 0, QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !"), false},
        {"match without its column", 1, 3, false, true, 0,
         QStringLiteral("Stok kodu kontrolü için Ürün Kodu kolon numarasını giriniz."), false},
    };
    const QString file = sheet(false, {{2, 1, QStringLiteral("X")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from STOK"));
        dialogs.clear();
        // The requests add up over the loop, so each case compares with the count taken before its
        // own run.
        const int asked = int(choosers.requests().size());
        import(file, [&](Window& w) {
            if (c.kolonlu)
                kolonlar(w, {{"STOK_ADI", 1}});
            satirlar(w, c.ilk, c.son);
            w.cxCheckBox1->setChecked(c.kodKontrol);
        }, c.dosyaSorulur);
        EXPECT_EQ(int(urunler().size()), c.urun);
        EXPECT_EQ(lastMessage(), c.mesaj);
        EXPECT_EQ(int(choosers.requests().size()) > asked, c.dosyaSorulur);
    }
}

// A row that cannot go in undoes every row of its run, says which row and
// why, and leaves nothing behind for a later save of the cards to commit.
TEST_F(StokExcel, AFailingRowRollsBackTheWholeRun)
{
    exec(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, SATIS_FIYAT, STOK_GRUP_ID) "
                        "values (gen_id(GEN_STOK_ID, 1), 'AB1', 'Eski', 5, 1)"));
    // Taken before the loop and valid for each case, since every failed run has to bring the table
    // back to exactly this state.
    const QList<Urun> before = urunler();
    struct Case {
        const char* name;
        QList<Cell> row4;
        QString why;
    };
    const QList<Case> cases = {
        {"letters in a price", {{4, 1, QStringLiteral("C3")}, {4, 3, QStringLiteral("on iki")}},
         QStringLiteral("Satır 4: Satış Fiyatı kolon 3: \"on iki\" bir sayı değil.")},
        {"a name longer than the card takes", {{4, 1, QStringLiteral("C3")}, {4, 2, QString(300, u'x')}},
         QStringLiteral("Satır 4: Ürün Adı kolon 2: en çok 250 karakter alır.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // Row 2 would update AB1 to 99 and row 3 would insert C2, so both an update and an insert
        // are already done when row 4 fails.
        QList<Cell> cells = {{2, 1, QStringLiteral("AB1")}, {2, 3, 99}, {3, 1, QStringLiteral("C2")},
                             {3, 2, QStringLiteral("İkinci")}};
        cells += c.row4;
        const QString file = sheet(false, cells);
        EXPECT_FALSE(import(file, [](Window& w) {
            kolonlar(w, {{"STOK_KODU", 1}, {"STOK_ADI", 2}, {"SATIS_FIYAT", 3}});
            satirlar(w, 2, 4);
            w.cxCheckBox1->setChecked(true);
        }));
        // One message for the whole run, with no completion message after it.
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].kind, qv::platform::MessageKind::Error);
        EXPECT_TRUE(dialogs.messages()[0].text.startsWith(
            QStringLiteral("Aktarım yapılamadı; hiçbir satır kaydedilmedi.\n") + c.why))
            << dialogs.messages()[0].text.toStdString();
        // Commits whatever the failed run might have left in this transaction. Without this step
        // leftover rows would stay invisible to urunler() and the comparison would pass wrongly.
        Frm_DataModule->Tr_Edit1->commitRetaining();
        EXPECT_EQ(urunler(), before);
    }
}

} // namespace

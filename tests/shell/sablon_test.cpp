/*
 * Drives the print chooser, its template editor, the report data module's variables and the column
 * chooser against a real company database, and checks windows, messages, exported PDF text and
 * committed rows. Documents are posted through the data module's shared data sets but mostly left
 * uncommitted, so a separate transaction can tell what was really saved. The windows are modal: a
 * test queues handlers by window name first, sets the global that selects the kind or the grid,
 * and then opens the window, which returns only once the handlers have closed it. The printed
 * totals are compared with amounts the database computed from the posted lines.
 */
#include "shell/sablon.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/choosers.h"
#include "platform/gridlayout.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/service.h"
#include "report/datasource.h"
#include "report/designer.h"
#include "report/preview.h"
#include "report/report.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/datamodule_rapor.h"
#include "ui/kolon_ayarla.h"
#include "shell/tutaryazi.h"
#include "tests/report/pdftext.h"
#include "tests/shell/shellfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using qv::data::DataSet;
using qv::data::Numeric;

namespace {

// The text must be a valid decimal with a point, such as "117.25", because the parse result is
// dereferenced unchecked.
Numeric num(const char* text)
{
    return *Numeric::parse(QString::fromLatin1(text));
}

// Logs in as a user who may change templates, opens the company's settings and puts the shipped
// templates into the program folder, so every test starts from a company that can print. The
// helpers below build documents and run the chooser on them.
class Chooser : public qv::test::ShellFixture {
protected:
    // The guard is given the scripted choosers, so that member has to stay declared before it:
    // members are built in declaration order and destroyed in reverse.
    Chooser() : choosersGuard(qv::platform::setChoosers, choosers)
    {
        addUser(QStringLiteral("admin"), QStringLiteral("x"), {QStringLiteral("DEGISTIR"), QStringLiteral("FATURA")});
        // This user differs from admin only in lacking DEGISTIR, which is what the deletion test
        // uses to provoke the refusals.
        addUser(QStringLiteral("misafir"), QStringLiteral("x"), {QStringLiteral("FATURA")});
        addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
        loginAs(QStringLiteral("DEMO"), QStringLiteral("admin"));
        Frm_DataModule->Tbl_Tanimlar->open();
        Frm_DataModule->Para_Ondalik();
        Frm_DataModule->Miktar_Ondalik();
        // The program's templates, beside the program.
        QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
        // One template for each kind that the tests print: 1, 2, 4 and 9.
        for (const char* f : {"Fatura.fr3", "Irsaliye.fr3", "Siparis.fr3", "Fis.fr3"})
            QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/") + QString::fromLatin1(f)),
                        QDir(programFolder()).filePath(QStringLiteral("Rapor/") + QString::fromLatin1(f)));
        // The source reads the member on each call, so a test can change the key's state while the
        // chooser is already open.
        qv::platform::setShiftHeldSource([this] { return shift; });
    }
    ~Chooser() override
    {
        // The source holds this fixture's pointer and is installed globally, so it must go before
        // the fixture does.
        qv::platform::setShiftHeldSource({});
        Sablon_Turu = 0;
    }

    qv::data::Database* db() { return Frm_DataModule->IBDatabase; }

    // Inserts one row in a transaction of its own, commits it and returns the key the database
    // gave it. The row therefore stays even when the document that uses it is never committed.
    int insertCard(const QString& table, const QVariantMap& values)
    {
        qv::data::Transaction tr(db());
        qv::data::Statement st(db(), &tr);
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        // keys() and values() of a map come in the same sorted order, so columns and parameters
        // match. A customer with UNVANI and KODU becomes "insert into CARI (KODU,UNVANI) values
        // (?,?) returning ID". Only the values are bound; table and column names go in as text.
        st.setSql(QStringLiteral("insert into %1 (%2) values (%3) returning ID")
                      .arg(table, values.keys().join(u','), marks.join(u',')));
        st.setParams(values.values());
        st.execute();
        const int id = st.field(0).asInt();
        tr.commit();
        return id;
    }

    // Runs one statement and commits it at once, apart from whatever the data module has pending.
    void exec(const QString& sql, const QVariantList& params = {})
    {
        qv::data::Transaction tr(db());
        qv::data::Statement st(db(), &tr);
        st.setSql(sql);
        st.setParams(params);
        st.execute();
        tr.commit();
    }

    // Reads in a new transaction, so rows the data module has posted but not committed do not
    // count. This is how the tests tell a posted document from a saved one.
    QVariant committed(const QString& sql, const QVariantList& params = {})
    {
        qv::data::Transaction tr(db());
        const QVariant v = qv::data::selectValue(db(), &tr, sql, params);
        tr.commit();
        return v;
    }

    // A sales invoice as the invoice window leaves it: header posted, lines
    // posted one by one (the database computes them), nothing committed.
    void newInvoice(const QVariant& printed = QStringLiteral("False"))
    {
        // The keys are kept in the fixture because addLine and the order test use them, so
        // newInvoice has to run before either.
        account = insertCard(QStringLiteral("CARI"), {{QStringLiteral("UNVANI"), QStringLiteral("Kırtasiye Dünyası A.Ş.")},
                                                      {QStringLiteral("KODU"), QStringLiteral("C001")}});
        depo = insertCard(QStringLiteral("DEPO"), {{QStringLiteral("DEPO_ADI"), QStringLiteral("MERKEZ")}});
        kalem = insertCard(QStringLiteral("STOK"), {{QStringLiteral("STOK_KODU"), QStringLiteral("KLM-01")},
                                                    {QStringLiteral("STOK_ADI"), QStringLiteral("Tükenmez Kalem")},
                                                    {QStringLiteral("KDV"), 20}});
        defter = insertCard(QStringLiteral("STOK"), {{QStringLiteral("STOK_KODU"), QStringLiteral("DFT-02")},
                                                     {QStringLiteral("STOK_ADI"), QStringLiteral("Çizgili Defter")},
                                                     {QStringLiteral("KDV"), 10}});
        DataSet* h = Frm_DataModule->Tbl_Fatura;
        TFrm_DataModule::ensureOpen(h);
        h->append();
        const QVariantMap values = {{QStringLiteral("TIPI"), 74},
                                    {QStringLiteral("GIRIS_CIKIS"), 2},
                                    {QStringLiteral("TARIH"), QDate(2025, 3, 14)},
                                    {QStringLiteral("SAAT"), QTime(9, 30)},
                                    {QStringLiteral("CARI_ID"), account},
                                    {QStringLiteral("EVRAK_NO"), QStringLiteral("A000123")},
                                    {QStringLiteral("STOK_ISLE"), QStringLiteral("True")},
                                    {QStringLiteral("CARI_ISLE"), QStringLiteral("True")},
                                    {QStringLiteral("YAZDIRILDI"), printed}};
        // The map hands out its fields sorted by name, CARI_ID first, not in the order written
        // above, so no value here may depend on another having been set earlier.
        for (auto it = values.begin(); it != values.end(); ++it)
            h->fieldByName(it.key()).setValue(it.value());
        // The header is posted before any line is added, since each line copies the header's ID.
        h->post();
        TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Fatura_Satir);
    }

    // Quantity and price are decimal texts with a point. With vatState 1 the VAT comes on top of
    // the price, with 2 the price includes it: 55 at 10 % is 50 plus 5. Discount is a percentage
    // of the line, and withholding a percentage of its VAT. A null product makes a line without
    // one.
    void addLine(const QVariant& product, const char* qty, const char* price, int vat, int vatState = 1,
                 const QVariant& discount = {}, const QVariant& withholding = {})
    {
        DataSet* l = Frm_DataModule->Tbl_Fatura_Satir;
        DataSet* h = Frm_DataModule->Tbl_Fatura;
        l->append();
        l->fieldByName(QStringLiteral("FATURA_ID")).setValue(h->value(QStringLiteral("ID")));
        // The line repeats these header columns, so it agrees with the invoice it belongs to.
        for (const char* c : {"TIPI", "GIRIS_CIKIS", "TARIH", "CARI_ID", "EVRAK_NO"})
            l->fieldByName(QLatin1String(c)).setValue(h->value(QLatin1String(c)));
        l->fieldByName(QStringLiteral("STOK_ID")).setValue(product);
        l->fieldByName(QStringLiteral("DEPO_ID")).setValue(depo);
        // Passed as text so that amounts such as 45.5 reach the field without a detour through
        // binary floating point.
        l->fieldByName(QStringLiteral("MIKTAR")).setValue(QString::fromLatin1(qty));
        l->fieldByName(QStringLiteral("FIYAT")).setValue(QString::fromLatin1(price));
        l->fieldByName(QStringLiteral("KDV_ORANI")).setValue(vat);
        l->fieldByName(QStringLiteral("KDV_DURUM")).setValue(vatState);
        // A discount or withholding that is not given leaves its field untouched, rather than
        // writing a zero into it.
        if (!discount.isNull())
            l->fieldByName(QStringLiteral("ISKONTO_ORANI")).setValue(discount);
        if (!withholding.isNull())
            l->fieldByName(QStringLiteral("TEVKIFAT_ORAN")).setValue(withholding);
        l->fieldByName(QStringLiteral("STOK_ISLE")).setValue(QStringLiteral("True"));
        // The post sends the line to the database, which works out its amounts and the header's
        // totals.
        l->post();
    }

    // Opens the chooser for a kind and runs `drive` on it while it is open;
    // the windows it opens in turn are handled by `then`, in order.
    void runChooser(int kind, const std::function<void(TFrm_Sablon&)>& drive,
                    const QList<QPair<QString, qv::platform::ScriptedModalRunner::Handler>>& then = {})
    {
        // Queued before the chooser opens, because Sablon_Ac does not return until the window is
        // closed. The handler keeps its own copy of the drive function.
        modal.queue(QStringLiteral("Frm_Sablon"), [drive](QDialog& d) {
            drive(static_cast<TFrm_Sablon&>(d));
            // A drive may have closed the window already; otherwise the close button is pressed,
            // so the modal loop ends in either case.
            if (d.isVisible())
                static_cast<TFrm_Sablon&>(d).cxButton1->click();
        });
        for (const auto& [name, handler] : then)
            modal.queue(name, handler);
        // The kind reaches the chooser through this global, not as an argument.
        Sablon_Turu = kind;
        Sablon_Ac();
        // Closing must clear both globals. No handler may be left over either, so a preview or
        // editor that was queued but never opened fails the test here.
        EXPECT_EQ(Frm_Sablon, nullptr);
        EXPECT_EQ(Sablon_Turu, 0);
        EXPECT_EQ(modal.pendingHandlers(), 0);
    }

    // The kind's first template, previewed and exported as the user would.
    QString printToPdf(int kind = 1)
    {
        // The file lies in the fixture's program folder. The path is returned whether or not
        // printing worked, so callers check the problems and messages before reading it.
        const QString pdf = QDir(programFolder()).filePath(QStringLiteral("belge.pdf"));
        // Return on the grid prints the selected row, which is the first one when the chooser has
        // just opened.
        runChooser(kind, [](TFrm_Sablon& w) { QTest::keyClick(w.cxGrid1DBTableView1, Qt::Key_Return); },
                   {{QStringLiteral("frxPreview"), [pdf](QDialog& d) {
                         EXPECT_TRUE(
                             static_cast<qv::report::PreviewDialog&>(d).exportTo(qv::report::ExportFormat::Pdf, pdf));
                         // The preview is modal on top of the chooser and has to be closed for the
                         // chooser to go on.
                         d.reject();
                     }}});
        return pdf;
    }

    qv::platform::ScriptedChoosers choosers;
    qv::platform::ScopedOverride<qv::platform::Choosers> choosersGuard;
    bool shift = false;
    int account = 0;
    int depo = 0;
    int kalem = 0;
    int defter = 0;
};

// Gives the data set behind a report slot, or null when the slot is empty or holds another kind of
// source, such as a memory table.
qv::data::DataSet* boundDataSet(const QString& slot)
{
    auto* s = dynamic_cast<qv::report::DataSetSource*>(Frm_DataModule_Rapor->frxReport1->slot(slot));
    return s ? s->dataSet() : nullptr;
}

TEST_F(Chooser, ANewCompanyListsTheShippedTemplatesByKind)
{
    // Kind 2 is the delivery note: exactly one shipped template, and no merge box, which belongs
    // to the invoice.
    runChooser(2, [](TFrm_Sablon& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Yazdır"));
        EXPECT_FALSE(w.cxCheckBox1->isVisible());
        EXPECT_EQ(w.cxGrid1DBTableView1->model()->rowCount(), 1);
        EXPECT_EQ(w.cxGrid1DBTableView1->model()->index(0, 0).data().toString(), QStringLiteral("İrsaliye"));
        // The path is stored with a backslash and relative to the program folder, and the label
        // shows it just so.
        EXPECT_EQ(w.cxDBLabel1->text(), QStringLiteral("Rapor\\Irsaliye.fr3"));
        EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("1"));
    });
    // Only the invoice chooser keeps the merge box's state.
    EXPECT_FALSE(QFile::exists(qv::platform::resolvePath(QStringLiteral("Ayarlar\\FaturaStok.ini"))));

    // Stores a ticked state beforehand, so the test sees the box both read when the chooser opens
    // and written back when it closes.
    qv::platform::IniFile(qv::platform::resolvePath(QStringLiteral("Ayarlar\\FaturaStok.ini")))
        .writeString(QStringLiteral("UYARI"), QStringLiteral("DURUM"), QStringLiteral("True"));
    runChooser(1, [](TFrm_Sablon& w) {
        EXPECT_TRUE(w.cxCheckBox1->isVisible());
        EXPECT_TRUE(w.cxCheckBox1->isChecked());
        EXPECT_EQ(w.cxGrid1DBTableView1->model()->index(0, 0).data().toString(), QStringLiteral("Fatura"));
        w.cxCheckBox1->setChecked(false);
    });
    // A new object is used for reading, so the value comes from the file and not from the earlier
    // writer.
    EXPECT_EQ(qv::platform::IniFile(qv::platform::resolvePath(QStringLiteral("Ayarlar\\FaturaStok.ini")))
                  .readString(QStringLiteral("UYARI"), QStringLiteral("DURUM")),
              QStringLiteral("False"));
    // The grid's layout is saved on an ordinary close; the Shift test further down is the
    // counterpart.
    EXPECT_TRUE(QFile::exists(qv::platform::gridLayoutPath(QStringLiteral("Yazdir"))));
}

TEST_F(Chooser, YazdirPreviewsTheInvoiceWithCompanyLinesVatAndWords)
{
    newInvoice();
    addLine(kalem, "2", "10", 20);
    addLine(kalem, "3", "12", 20);
    addLine(defter, "1", "45.5", 10);
    DataSet* h = Frm_DataModule->Tbl_Fatura;
    // 2 × 10 + 3 × 12 + 45.50 is 101.50 net. VAT is 20 % of 56, or 11.20, plus 10 % of 45.50, or
    // 4.55, together 15.75, which makes 117.25.
    ASSERT_EQ(h->fieldByName(QStringLiteral("GENEL_TOPLAM")).asNumeric(), num("117.25"));

    const QString pdf = printToPdf();
    ASSERT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();

    // The slots of an invoice.
    EXPECT_EQ(boundDataSet(QStringLiteral("F1")), Frm_DataModule_Firma->Tbl_Firmalar);
    EXPECT_EQ(boundDataSet(QStringLiteral("R1")), Frm_DataModule->Tbl_Fatura);
    EXPECT_EQ(boundDataSet(QStringLiteral("R2")), Frm_DataModule->Tbl_Fatura_Satir);
    EXPECT_EQ(boundDataSet(QStringLiteral("R3")), Frm_DataModule->Tbl_Kdv_Toplam);
    EXPECT_EQ(boundDataSet(QStringLiteral("R4")), Frm_DataModule->Tbl_Bagli_Irsaliyeler);
    EXPECT_EQ(boundDataSet(QStringLiteral("R5")), Frm_DataModule->Tbl_Fatura_Bakiye);
    // R6 carries the merged lines and stays empty while the merge box is not ticked.
    EXPECT_EQ(Frm_DataModule_Rapor->frxReport1->slot(QStringLiteral("R6")), nullptr);

    const QStringList pages = qv::test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString text = qv::test::squeezed(pages[0]);
    // "20 56,00 11,20" is the VAT summary by rate: 56 is both pen lines together. In the list
    // above it they remain two lines, because merging is off.
    for (const char* expected : {"DEMO Ltd. Şti.", "FATURA", ": A000123", ": 14.03.2025 09:30", "Kırtasiye Dünyası A.Ş.",
                                 "1 KLM-01 Tükenmez Kalem 2,00 10,00 20 20,00", "2 KLM-01 Tükenmez Kalem 3,00 12,00 20 36,00",
                                 "3 DFT-02 Çizgili Defter 1,00 45,50 10 45,50", "20 56,00 11,20", "10 45,50 4,55",
                                 "Toplam : 101,50", "Kdv Toplam : 15,75", "Genel Toplam : 117,25",
                                 "Yalnız : YÜZONYEDİ.TL / YİRMİBEŞ.Kr", "Sayfa 1 / 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tevkifat"))) << "no withholding, no row";

    // Printed: the flag is set and the header is left in edit, nothing committed.
    EXPECT_EQ(h->state(), DataSet::State::Edit);
    // The header was posted with "False", the one value that printing changes.
    EXPECT_EQ(h->fieldByName(QStringLiteral("YAZDIRILDI")).asString(), QStringLiteral("True"));
    // The customer and product cards were committed, but the invoice itself still exists only in
    // the data module's open transaction.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
}

TEST_F(Chooser, ThePrintedInvoiceAddsUpWithVatIncludedPricesDiscountAndWithholding)
{
    newInvoice();
    addLine(kalem, "2", "10", 20, 1, 10, 50);   // 20 less 10 %, VAT 3,60 of which 1,80 withheld
    addLine(defter, "1", "55", 10, 2);           // 55 with VAT: 50 + 5
    addLine(kalem, "3", "12", 20, 1, {}, 50);   // 36, VAT 7,20 of which 3,60 withheld
    DataSet* h = Frm_DataModule->Tbl_Fatura;
    // The included VAT is taken out first, so the lines count 20, 50 and 36. The discount is not
    // yet deducted here.
    ASSERT_EQ(h->fieldByName(QStringLiteral("TOPLAM")).asNumeric(), num("106"));
    // Half of the VAT on both pen lines: 1.80 plus 3.60.
    ASSERT_EQ(h->fieldByName(QStringLiteral("TEVKIFAT")).asNumeric(), num("5.40"));
    // 106 less 2 discount, plus VAT of 3.60 + 5 + 7.20 = 15.80, less 5.40 withheld, gives 114.40.
    ASSERT_EQ(h->fieldByName(QStringLiteral("GENEL_TOPLAM")).asNumeric(), num("114.40"));

    const QString pdf = printToPdf();
    ASSERT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();

    const QStringList pages = qv::test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString text = qv::test::squeezed(pages[0]);
    // Every line without VAT and before discounts: 20 + 50 + 36 is the printed
    // "Toplam"; less the discount, plus VAT, less the withholding is the total.
    for (const char* expected : {"1 KLM-01 Tükenmez Kalem 2,00 10,00 10 20 20,00",
                                 "2 DFT-02 Çizgili Defter 1,00 50,00 10 50,00",
                                 "3 KLM-01 Tükenmez Kalem 3,00 12,00 20 36,00", "Toplam : 106,00",
                                 "İskonto Toplam : 2,00", "Kdv Toplam : 15,80", "Tevkifat : 5,40",
                                 "Genel Toplam : 114,40"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(Chooser, ThePrintedOrderAddsUpWithVatIncludedPricesAndDiscount)
{
    // Called for the customer and product cards it creates; the invoice header it posts plays no
    // part in the order.
    newInvoice();
    DataSet* h = Frm_DataModule->Tbl_Siparis;
    TFrm_DataModule::ensureOpen(h);
    h->append();
    const QVariantMap head = {{QStringLiteral("TIPI"), 100},          {QStringLiteral("GIRIS_CIKIS"), 2},
                              {QStringLiteral("TARIH"), QDate(2025, 3, 14)}, {QStringLiteral("CARI_ID"), account},
                              {QStringLiteral("EVRAK_NO"), QStringLiteral("S-1")}};
    // The same five values go into the header here and into each line below, so the two cannot
    // disagree.
    for (auto it = head.begin(); it != head.end(); ++it)
        h->fieldByName(it.key()).setValue(it.value());
    h->post();
    DataSet* l = Frm_DataModule->Tbl_Siparis_Satir;
    TFrm_DataModule::ensureOpen(l);
    struct Line {
        int product;
        const char* qty;
        const char* price;
        int vat;
        int vatState;
        QVariant discount;
    };
    // The same two products as in the invoice test, without withholding: a discounted line with
    // VAT on top, and one whose price of 55 includes it. The empty braces give a null discount.
    for (const Line& line : {Line{kalem, "2", "10", 20, 1, 10}, Line{defter, "1", "55", 10, 2, {}}}) {
        l->append();
        l->fieldByName(QStringLiteral("SIPARIS_ID")).setValue(h->value(QStringLiteral("ID")));
        for (auto it = head.begin(); it != head.end(); ++it)
            l->fieldByName(it.key()).setValue(it.value());
        l->fieldByName(QStringLiteral("STOK_ID")).setValue(line.product);
        l->fieldByName(QStringLiteral("MIKTAR")).setValue(QString::fromLatin1(line.qty));
        l->fieldByName(QStringLiteral("FIYAT")).setValue(QString::fromLatin1(line.price));
        l->fieldByName(QStringLiteral("KDV_ORANI")).setValue(line.vat);
        l->fieldByName(QStringLiteral("KDV_DURUM")).setValue(line.vatState);
        l->fieldByName(QStringLiteral("ISKONTO_ORANI")).setValue(line.discount);
        l->post();
    }
    // The totals change in the database as lines are posted, so the header is read again before
    // they are compared.
    h->refresh();
    // 20 plus 50, with the included VAT taken out of the 55. After 2 discount, the VAT is 3.60 on
    // 18 plus 5 on 50, so the order prints 8.60 VAT and a total of 76.60.
    ASSERT_EQ(h->fieldByName(QStringLiteral("TOPLAM")).asNumeric(), num("70"));

    const QString pdf = printToPdf(4);
    ASSERT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    const QStringList pages = qv::test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString text = qv::test::squeezed(pages[0]);
    for (const char* expected : {"1 KLM-01 Tükenmez Kalem 2,00 10,00 10 20 20,00", "2 DFT-02 Çizgili Defter 1,00 50,00 10 50,00",
                                 "Toplam : 70,00", "İskonto Toplam : 2,00", "Kdv Toplam : 8,60", "Genel Toplam : 76,60"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// Five lines are posted: pen, none, notebook, pen, none. Merging must give four rows, because the
// two pens become one and the two lines without a product do not.
TEST_F(Chooser, MergingSumsTheLinesOfAProductAndKeepsLinesWithoutOne)
{
    newInvoice();
    addLine(kalem, "2", "10", 20);
    addLine(QVariant(), "1", "5", 20);
    addLine(defter, "1", "45.5", 10);
    addLine(kalem, "3", "12", 20);
    addLine(QVariant(), "4", "2", 20);
    DataSet* l = Frm_DataModule->Tbl_Fatura_Satir;
    ASSERT_EQ(l->recordCount(), 5);
    // Reads a posted line by row number without moving the data set's current record.
    auto line = [&](int row, const char* f) { return l->valueAt(row, l->fieldIndex(QLatin1String(f))).value<Numeric>(); };
    // Adds at the finer of the two scales, since units can only be summed when both count the same
    // fraction: 20.00 and 36.0 become 2000 and 3600 hundredths.
    auto plus = [](const Numeric& a, const Numeric& b) {
        const int s = std::max(a.scale(), b.scale());
        return Numeric(a.rescaled(s).units() + b.rescaled(s).units(), s);
    };

    runChooser(
        1,
        [](TFrm_Sablon& w) {
            // With the box ticked, the print button fills the merged table and binds it to R6.
            w.cxCheckBox1->setChecked(true);
            w.cxButton51->click();
            // Bound while the chooser is open; it empties the table when it closes.
            EXPECT_NE(Frm_DataModule_Rapor->frxReport1->slot(QStringLiteral("R6")), nullptr);
            EXPECT_EQ(Frm_DataModule_Rapor->Tbl_FaturaStok->rowCount(), 4);
        },
        {{QStringLiteral("frxPreview"), qv::platform::ScriptedModalRunner::rejecting()}});
    // The chooser has emptied its own table by now, so the merge function is called directly for a
    // closer look at the rows.
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    // The same lines merged again, to look at the rows.
    qv::report::MemoryTable t;
    // Only the field names are taken over, so the second table has the same columns as the one the
    // report uses.
    for (const QString& f : Frm_DataModule_Rapor->Tbl_FaturaStok->fieldNames())
        t.addField(f);
    Fatura_Stok_Birlestir(*l, t);
    ASSERT_EQ(t.rowCount(), 4);
    auto cell = [&](int row, const char* f) { return t.value(row, t.fieldIndex(QLatin1String(f))); };
    // Products in the order they first occur; the product-less lines stay apart.
    EXPECT_EQ(cell(0, "STOK_ID").toInt(), kalem);
    // Passes for an invalid value as well as for a null one; either means that the row has no
    // product.
    EXPECT_FALSE(cell(1, "STOK_ID").isValid() && !cell(1, "STOK_ID").isNull());
    EXPECT_EQ(cell(2, "STOK_ID").toInt(), defter);
    // The second line without a product keeps its own quantity of 4 and is not added to the
    // earlier one of 1.
    EXPECT_EQ(cell(3, "MIKTAR").value<Numeric>(), num("4"));
    // Quantity and amounts add up; the price is the first line's.
    EXPECT_EQ(cell(0, "MIKTAR").value<Numeric>(), num("5"));
    EXPECT_EQ(cell(0, "SATIR_TUTAR").value<Numeric>(), plus(line(0, "SATIR_TUTAR"), line(3, "SATIR_TUTAR")));
    // 2 × 10 plus 3 × 12. The merged row shows quantity 5 and price 10, so its amount is
    // deliberately not their product.
    EXPECT_EQ(cell(0, "SATIR_TUTAR").value<Numeric>(), num("56"));
    EXPECT_EQ(cell(0, "KDV_TUTARI").value<Numeric>(), plus(line(0, "KDV_TUTARI"), line(3, "KDV_TUTARI")));
    EXPECT_EQ(cell(0, "FIYAT").value<Numeric>(), num("10"));
    EXPECT_EQ(cell(0, "STOK_ADI").toString(), QStringLiteral("Tükenmez Kalem"));
    EXPECT_EQ(cell(0, "STOK_KODU").toString(), QStringLiteral("KLM-01"));
    // The module's table is closed again with the chooser, and the direct merge above did not
    // touch it.
    EXPECT_FALSE(Frm_DataModule_Rapor->Tbl_FaturaStok->isOpen());
}

TEST_F(Chooser, AMissingTemplateIsAnErrorAndThePrintedFlagStays)
{
    newInvoice();
    // Committed before the chooser opens, so the invoice's template row now names a file that does
    // not exist.
    exec(QStringLiteral("update SABLON set DOSYA_YOLU = ? where ISLEM_YERI = 1"), {QStringLiteral("Rapor\\Yok.fr3")});
    runChooser(1, [](TFrm_Sablon& w) { w.cxButton51->click(); });
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(QStringLiteral("Şablon dosyası bulunamadı:\n")))
        << dialogs.messages()[0].text.toStdString();
    // The stored backslash has become a slash: the message shows the resolved path, not the text
    // from the table.
    EXPECT_TRUE(dialogs.messages()[0].text.endsWith(QStringLiteral("Rapor/Yok.fr3")));
    EXPECT_EQ(dialogs.messages()[0].kind, qv::platform::MessageKind::Error);
    // No preview, and the invoice is not marked printed.
    for (const auto& run : modal.runs())
        EXPECT_NE(run.objectName, QStringLiteral("frxPreview"));
    EXPECT_EQ(Frm_DataModule->Tbl_Fatura->fieldByName(QStringLiteral("YAZDIRILDI")).asString(), QStringLiteral("False"));
    // No template may stay loaded after the failure, or a later print could run on it.
    EXPECT_FALSE(Frm_DataModule_Rapor->frxReport1->isLoaded());
}

TEST_F(Chooser, OnlyAnExplicitFalseBecomesTrue)
{
    // A new header reads "False" (the database fills it); "" is the empty flag.
    for (const QString& before : {QStringLiteral("False"), QStringLiteral(""), QStringLiteral("True")}) {
        // Each round appends another receipt to the same data set; the chooser prints the current
        // record, which is the one just posted.
        DataSet* h = Frm_DataModule->Tbl_Fis;
        TFrm_DataModule::ensureOpen(h);
        h->append();
        h->fieldByName(QStringLiteral("TIPI")).setValue(162);
        h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(2);
        h->fieldByName(QStringLiteral("TARIH")).setValue(QDate(2025, 3, 14));
        h->fieldByName(QStringLiteral("EVRAK_NO")).setValue(QStringLiteral("F1"));
        h->fieldByName(QStringLiteral("YAZDIRILDI")).setValue(before);
        h->post();
        runChooser(9, [](TFrm_Sablon& w) { w.cxButton51->click(); },
                   {{QStringLiteral("frxPreview"), qv::platform::ScriptedModalRunner::rejecting()}});
        ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        EXPECT_EQ(boundDataSet(QStringLiteral("R1")), h);
        EXPECT_EQ(boundDataSet(QStringLiteral("R5")), Frm_DataModule->Tbl_Fis_Bakiye);
        const QString after = h->fieldByName(QStringLiteral("YAZDIRILDI")).asString();
        // "False" turns into "True", while "" and "True" come back as they were.
        EXPECT_EQ(after, before == QStringLiteral("False") ? QStringLiteral("True") : before) << before.toStdString();
        // An empty receipt gets no made-up line.
        EXPECT_EQ(Frm_DataModule->Tbl_Fis_Satir->recordCount(), 0);
    }
}

// A document opened for viewing ("İncele", or read-only from inside another
// document) cannot be posted: it prints as it was saved, and stays unmarked.
TEST_F(Chooser, AViewedDocumentPrintsAsSavedWithoutPostingOrMarking)
{
    // The same check for the four printable kinds, each with its own header and line tables. TIPI
    // only has to be a value the table accepts together with the direction set below.
    TFrm_DataModule* dm = Frm_DataModule;
    const struct {
        int kind;
        DataSet* header;
        DataSet* lines;
        const char* table;
        int tipi;
    } kinds[] = {
        {1, dm->Tbl_Fatura, dm->Tbl_Fatura_Satir, "FATURA", 74},
        {2, dm->Tbl_Irsaliye, dm->Tbl_Irsaliye_Satir, "IRSALIYE", 54},
        {4, dm->Tbl_Siparis, dm->Tbl_Siparis_Satir, "SIPARIS", 100},
        {9, dm->Tbl_Fis, dm->Tbl_Fis_Satir, "FIS", 162},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        DataSet* h = k.header;
        TFrm_DataModule::ensureOpen(h);
        TFrm_DataModule::ensureOpen(k.lines);
        h->append();
        h->fieldByName(QStringLiteral("TIPI")).setValue(k.tipi);
        h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(2);
        h->fieldByName(QStringLiteral("TARIH")).setValue(QDate(2025, 3, 14));
        // The kind is part of the number, G-1 or G-9 for example, so the query at the end finds
        // exactly this document.
        h->fieldByName(QStringLiteral("EVRAK_NO")).setValue(QStringLiteral("G-%1").arg(k.kind));
        h->fieldByName(QStringLiteral("YAZDIRILDI")).setValue(QStringLiteral("False"));
        h->post();
        // The document has to be saved for this test. A retaining commit saves it and keeps the
        // transaction going, so the header stays on its record.
        dm->Tr_Edit->commitRetaining();
        // What the view's opener does.
        h->setCanModify(false);
        k.lines->setCanModify(false);
        runChooser(k.kind, [](TFrm_Sablon& w) { w.cxButton51->click(); },
                   {{QStringLiteral("frxPreview"), qv::platform::ScriptedModalRunner::rejecting()}});
        // The data sets belong to the shared data module, so the lock is lifted as soon as the
        // chooser is done.
        h->setCanModify(true);
        k.lines->setCanModify(true);
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        EXPECT_EQ(boundDataSet(QStringLiteral("R1")), h);
        // Printing an editable document leaves its header in edit; a viewed one must not even
        // enter that state.
        EXPECT_FALSE(h->isEditing());
        EXPECT_EQ(h->fieldByName(QStringLiteral("YAZDIRILDI")).asString(), QStringLiteral("False"));
        // Checks the stored row as well, since the field alone shows only what the data module
        // holds.
        EXPECT_EQ(committed(QStringLiteral("select YAZDIRILDI from %1 where EVRAK_NO = ?").arg(QLatin1String(k.table)),
                            {QStringLiteral("G-%1").arg(k.kind)})
                      .toString(),
                  QStringLiteral("False"));
    }
}

TEST_F(Chooser, EachKindBindsItsOwnSlots)
{
    TFrm_DataModule* dm = Frm_DataModule;
    const struct {
        int kind;
        DataSet* header;
        QList<QPair<const char*, DataSet*>> bound;
    } kinds[] = {
        {2, dm->Tbl_Irsaliye, {{"R1", dm->Tbl_Irsaliye}, {"R2", dm->Tbl_Irsaliye_Satir}}},
        {4, dm->Tbl_Siparis,
         {{"R1", dm->Tbl_Siparis}, {"R2", dm->Tbl_Siparis_Satir_Baski}, {"R3", dm->Tbl_Kdv_Siparis}, {"R5", dm->Tbl_Siparis_Bakiye}}},
    };
    for (const auto& k : kinds) {
        // An empty document: the template still prints its frame.
        TFrm_DataModule::ensureOpen(k.header);
        runChooser(k.kind, [](TFrm_Sablon& w) { w.cxButton51->click(); },
                   {{QStringLiteral("frxPreview"), qv::platform::ScriptedModalRunner::rejecting()}});
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        EXPECT_EQ(boundDataSet(QStringLiteral("F1")), Frm_DataModule_Firma->Tbl_Firmalar);
        // Slots are compared by data set identity, so a different data set with equal rows would
        // not pass.
        for (const auto& [slot, ds] : k.bound)
            EXPECT_EQ(boundDataSet(QString::fromLatin1(slot)), ds) << k.kind << slot;
    }
    // An order prints its products' pictures; the lines a window posts (and
    // reads back at every post) never carry them.
    EXPECT_GE(dm->Tbl_Siparis_Satir_Baski->fieldIndex(QStringLiteral("URUN_RESMI")), 0);
    for (DataSet* lines : {dm->Tbl_Fatura_Satir, dm->Tbl_Irsaliye_Satir, dm->Tbl_Siparis_Satir, dm->Tbl_Fis_Satir}) {
        // The lines depend on their master, so the header table is opened first. fieldIndex is
        // negative for a column the data set does not have.
        TFrm_DataModule::ensureOpen(lines->master());
        TFrm_DataModule::ensureOpen(lines);
        EXPECT_LT(lines->fieldIndex(QStringLiteral("URUN_RESMI")), 0) << lines->objectName().toStdString();
    }
}

TEST_F(Chooser, CiktiTasarlaPreparesLikeYazdirAndOpensTheDesignerOnTheLiveDocument)
{
    newInvoice();
    // This button opens the designer instead of the preview, but binds the slots and sets the
    // printed flag in the same way.
    runChooser(1, [](TFrm_Sablon& w) { w.cxButton2->click(); },
               {{QStringLiteral("frxDesigner"), [](QDialog& d) {
                     auto& designer = static_cast<qv::report::TemplateDesigner&>(d);
                     EXPECT_TRUE(designer.templateText().contains(QStringLiteral("<report name=\"Fatura\"")));
                     // The data tree shows the live invoice the chooser posted.
                     const auto ids = designer.tv_veri->findItems(QStringLiteral("ID"), Qt::MatchExactly | Qt::MatchRecursive);
                     QString headerId;
                     // Several slots have an ID field, so the search returns more than one node.
                     // Only the one below R1 is the header's; its second column holds the value.
                     for (QTreeWidgetItem* i : ids)
                         if (i->parent()->text(0) == QStringLiteral("R1"))
                             headerId = i->text(1);
                     EXPECT_EQ(headerId, Frm_DataModule->Tbl_Fatura->fieldByName(QStringLiteral("ID")).asString());
                     designer.btn_kapat->click();
                 }}});
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    // Opening the designer marks the invoice too, just as a preview does.
    EXPECT_EQ(Frm_DataModule->Tbl_Fatura->fieldByName(QStringLiteral("YAZDIRILDI")).asString(), QStringLiteral("True"));
    EXPECT_EQ(boundDataSet(QStringLiteral("R2")), Frm_DataModule->Tbl_Fatura_Satir);
}

TEST_F(Chooser, TemplateRowsAreAddedCheckedAndTakenBack)
{
    const int before = committed(QStringLiteral("select count(*) from SABLON")).toInt();
    // "Vazgeç" takes back the row the add button posted.
    runChooser(
        4,
        [](TFrm_Sablon& w) {
            // The add button posts a new row straight away and then opens the editor on it, so
            // cancelling has to delete that row again.
            w.btn26->click();
            EXPECT_EQ(w.cxGrid1DBTableView1->model()->rowCount(), 1);
        },
        {{QStringLiteral("Frm_Sablon_Kayit"), [](QDialog& d) { static_cast<TFrm_Sablon_Kayit&>(d).btn_vazgec->click(); }}});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SABLON")).toInt(), before);

    // Only one answer is queued, although the file button is pressed twice below.
    choosers.queueAnswer(QStringLiteral("/opt/sablonlar/Siparis2.fr3"));
    const auto fill = [this](QDialog& d) {
        auto& k = static_cast<TFrm_Sablon_Kayit&>(d);
        EXPECT_EQ(k.windowTitle(), QStringLiteral("Şablon Kayıt"));
        // F2 saves like the save button. The name is still empty, so the editor must object and
        // stay open.
        QTest::keyClick(k.cxDBTextEdit1, Qt::Key_F2);
        // Inside a lambda this returns from the lambda only, which works because it returns void;
        // the rest of the test goes on.
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0],
                  (qv::platform::Message{qv::platform::MessageKind::Info, QStringLiteral("Şablon adı girişi boş bırakılamaz !"),
                                         QStringLiteral("Bilgi"), qv::platform::MessageIcon::Information}));
        k.cxDBTextEdit1->setFocus();
        k.cxDBTextEdit1->insert(QStringLiteral("Sipariş (Fiyatsız)"));
        k.btn_kaydet->click();
        // The name is checked before the path, so this second message appears only once a name has
        // been entered.
        EXPECT_EQ(dialogs.messages().last().text, QStringLiteral("Dosya yolu boş bırakılamaz !"));
        // A cancelled chooser changes nothing; a chosen file fills the path.
        k.btn_dosya_sec->click();
        EXPECT_EQ(k.cxDBButtonEdit1->text(), QStringLiteral("/opt/sablonlar/Siparis2.fr3"));
        // The first press used up the queued answer, so this one returns no file and the path must
        // stay as it is.
        k.btn_dosya_sec->click();
        EXPECT_EQ(k.cxDBButtonEdit1->text(), QStringLiteral("/opt/sablonlar/Siparis2.fr3"));
        // Name and path are both filled now, so this time F2 saves and closes the editor.
        QTest::keyClick(k.cxDBTextEdit1, Qt::Key_F2);
    };
    runChooser(
        4,
        [](TFrm_Sablon& w) {
            w.btn26->click();
            // The shipped order template and the new one. The row taken back earlier is not among
            // them.
            EXPECT_EQ(w.cxGrid1DBTableView1->model()->rowCount(), 2);
            EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("2"));
        },
        {{QStringLiteral("Frm_Sablon_Kayit"), fill}});
    EXPECT_EQ(choosers.requests().first().caption, QStringLiteral("Eklemek istediğiniz dosyayı seçiniz: "));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SABLON where ISLEM_YERI = 4 and ACIKLAMA = ? and DOSYA_YOLU = ?"),
                        {QStringLiteral("Sipariş (Fiyatsız)"), QStringLiteral("/opt/sablonlar/Siparis2.fr3")})
                  .toInt(),
              1);

    // A copy keeps everything but the key.
    runChooser(4, [](TFrm_Sablon& w) { w.cxButton4->click(); },
               {{QStringLiteral("Frm_Sablon_Kayit"), [](QDialog& d) {
                     auto& k = static_cast<TFrm_Sablon_Kayit&>(d);
                     // The copy opens in the editor already filled from the selected row, so it
                     // can be saved without typing anything.
                     EXPECT_EQ(k.cxDBButtonEdit1->text(), QStringLiteral("Rapor\\Siparis.fr3"));
                     k.btn_kaydet->click();
                 }}});
    // The original and its copy share one path; the new row from the step before has a different
    // one.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SABLON where DOSYA_YOLU = ?"), {QStringLiteral("Rapor\\Siparis.fr3")})
                  .toInt(),
              2);
}

TEST_F(Chooser, DeletingAsksAndNeedsTheRight)
{
    // Kind 6 has no rows.
    runChooser(6, [](TFrm_Sablon& w) { w.btn28->click(); });
    // With nothing to delete there is a warning only, and no question is asked.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0], (qv::platform::Message{qv::platform::MessageKind::Warning,
                                                            QStringLiteral("Silinecek kayıt bulunamadı !"), QStringLiteral("Uyarı"),
                                                            qv::platform::MessageIcon::Warning}));
    dialogs.clear();

    // The answers are used in order: the first press is declined and keeps the row, the second is
    // accepted and removes it.
    dialogs.queueAnswers({false, true});
    runChooser(9, [](TFrm_Sablon& w) {
        w.btn28->click();
        EXPECT_EQ(w.cxGrid1DBTableView1->model()->rowCount(), 1);
        w.btn28->click();
        EXPECT_EQ(w.cxGrid1DBTableView1->model()->rowCount(), 0);
    });
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0], (qv::platform::Message{qv::platform::MessageKind::Question,
                                                            QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                                            QStringLiteral("Dikkat"), qv::platform::MessageIcon::Warning}));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SABLON where ISLEM_YERI = 9")).toInt(), 0);

    dialogs.clear();
    // Same company, but a user without the right to change templates.
    loginAs(QStringLiteral("DEMO"), QStringLiteral("misafir"));
    runChooser(1, [](TFrm_Sablon& w) {
        for (QPushButton* b : {w.btn26, w.btn27, w.cxButton4, w.btn28})
            b->click();
    });
    // One refusal for each of the four buttons. No editor was queued for this run, so none may
    // open.
    EXPECT_EQ(dialogs.texts(), QStringList(4, QStringLiteral("Giriş Yetkiniz Yok !")));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SABLON where ISLEM_YERI = 1")).toInt(), 1);
}

TEST_F(Chooser, ShiftHeldOnCloseKeepsTheGridLayoutButNotTheMergeBox)
{
    // The key goes down inside the drive, so the chooser opens normally and only its closing sees
    // Shift held.
    runChooser(1, [this](TFrm_Sablon& w) {
        w.cxCheckBox1->setChecked(true);
        shift = true;
    });
    EXPECT_FALSE(QFile::exists(qv::platform::gridLayoutPath(QStringLiteral("Yazdir"))));
    // The merge box is written in spite of Shift, which holds back only the layout.
    EXPECT_EQ(qv::platform::IniFile(qv::platform::resolvePath(QStringLiteral("Ayarlar\\FaturaStok.ini")))
                  .readString(QStringLiteral("UYARI"), QStringLiteral("DURUM")),
              QStringLiteral("True"));
}

// --- the report data module's variables ---------------------------------------

TEST_F(Chooser, AmountVariablesSpellTheCurrentDocumentsTotal)
{
    TFrm_DataModule_Rapor* rm = Frm_DataModule_Rapor;
    // Nothing open: a total of 0.
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("Fatura_Yazi")), QStringLiteral(".TL / .Kr "));
    newInvoice();
    // 2 × 617.50 without VAT gives the even total of 1235, so the part for the small coin stays
    // empty in the words below.
    addLine(defter, "2", "617.5", 0);
    ASSERT_EQ(Frm_DataModule->Tbl_Fatura->fieldByName(QStringLiteral("GENEL_TOPLAM")).asNumeric(), num("1235"));
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("Fatura_Yazi")), QStringLiteral("BİNİKİYÜZOTUZBEŞ.TL / .Kr "));
    // Names match without regard to case, and the suffix selects the currency form of the text.
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("FATURA_YAZI_dvz")), QStringLiteral("BİNİKİYÜZOTUZBEŞ  "));
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("fatura_yazi_doviz")), QStringLiteral("one thousand two hundred thirty five %00"));
    // The order's total is not the invoice's.
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("Siparis_Yazi")), QStringLiteral(".TL / .Kr "));
    // A known beginning is not enough: a name with an unknown suffix has no value, which differs
    // from an empty text.
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("Fatura_Yazi_X")), std::nullopt);
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("Bilinmeyen")), std::nullopt);
}

TEST_F(Chooser, DateVariablesComeFromTheLastOpenReportWindow)
{
    TFrm_DataModule_Rapor* rm = Frm_DataModule_Rapor;
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("Baslangic_Tarihi")), std::nullopt);
    // Each entry holds functions for the start date, the end date and the page break, called when
    // a report asks for the variable. An entry may leave one out.
    Rapor_Kriterleri[Cari_Rapor] = {[] { return QStringLiteral("01.01.2025"); }, [] { return QStringLiteral("31.01.2025"); },
                                    [] { return QStringLiteral("True"); }};
    Rapor_Kriterleri[Fatura_Rapor] = {[] { return QStringLiteral("01.02.2025"); }, [] { return QStringLiteral("28.02.2025"); }, {}};
    Rapor_Kriterleri[BaBs_Liste] = {[] { return QStringLiteral("01.03.2025"); }, [] { return QStringLiteral("31.03.2025"); }, {}};
    // Both the account and the invoice entries offer a start date, and the invoice's is taken. The
    // BaBs dates do not interfere, as they answer only to the names beginning with D.
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("BASLANGIC_TARIHI")), QStringLiteral("01.02.2025"));
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("Bitis_Tarihi")), QStringLiteral("28.02.2025"));
    // The invoice entry has no function for this one, so the value comes from the account entry.
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("Sayfa_Atla")), QStringLiteral("True"));
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("DBaslangic_Tarihi")), QStringLiteral("01.03.2025"));
    // The table is global, so it is emptied here and does not reach the tests that follow.
    Rapor_Kriterleri = {};
    EXPECT_EQ(rm->frxReport1GetValue(QStringLiteral("DBitis_Tarihi")), std::nullopt);
}

// --- the column chooser -----------------------------------------------------------

class ColumnChooser : public qv::test::ShellFixture {
protected:
    // Three grids with identical captions are registered under different codes, so a mix-up
    // between them shows in which grid changes, not in the texts. The view owns its model, and no
    // rows are needed because only columns are listed.
    ColumnChooser()
    {
        for (auto* v : {&payrolls, &bankVouchers, &orderLines}) {
            auto* m = new QStandardItemModel(0, 3, v);
            m->setHorizontalHeaderLabels({QStringLiteral("Bordro No"), QString(), QStringLiteral("Tutar")});
            v->setModel(m);
        }
        Kolon_Kaynak_Kaydet(204, &payrolls);
        Kolon_Kaynak_Kaydet(203, &bankVouchers);
        Kolon_Kaynak_Kaydet(100, &orderLines);
    }

    // Opens the column chooser for a code, runs drive on it and then presses its button every
    // time, so drive must not close the window itself.
    void run(int code, const std::function<void(TFrm_Kolon_Ayarla&)>& drive)
    {
        modal.queue(QStringLiteral("Frm_Kolon_Ayarla"), [drive](QDialog& d) {
            drive(static_cast<TFrm_Kolon_Ayarla&>(d));
            static_cast<TFrm_Kolon_Ayarla&>(d).cxButton1->click();
        });
        // Like the print chooser's kind, the code is passed through a global that has to be set
        // before the window opens.
        Kolon_Kaynak = code;
        Kolon_Ayarla_Ac();
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
        EXPECT_EQ(Frm_Kolon_Ayarla, nullptr);
    }

    QTableView payrolls;
    QTableView bankVouchers;
    QTableView orderLines;
};

TEST_F(ColumnChooser, TicksShowAndHideTheColumnsOfTheCallersGrid)
{
    // Hidden before the window opens, so its entry must start without a tick.
    payrolls.setColumnHidden(2, true);
    run(204, [](TFrm_Kolon_Ayarla& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Kolon Gizle/Göster"));
        EXPECT_EQ(w.Label1->text(), QStringLiteral("Göstermek istediğiniz kolonu seçiniz.\nGizlemek için seçimi kaldırınız."));
        ASSERT_EQ(w.CheckListBox1->count(), 3);
        EXPECT_EQ(w.CheckListBox1->item(0)->text(), QStringLiteral("Bordro No"));
        // A column without a caption still has its entry.
        EXPECT_EQ(w.CheckListBox1->item(1)->text(), QString());
        EXPECT_EQ(w.CheckListBox1->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(w.CheckListBox1->item(2)->checkState(), Qt::Unchecked);
        // Changes all three entries, so the test covers hiding as well as showing. The grid is
        // checked after the window has closed.
        w.CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
        w.CheckListBox1->item(2)->setCheckState(Qt::Checked);
        w.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    });
    EXPECT_TRUE(payrolls.isColumnHidden(0));
    EXPECT_TRUE(payrolls.isColumnHidden(1));
    EXPECT_FALSE(payrolls.isColumnHidden(2));
    // The bank voucher list next to it is untouched.
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(bankVouchers.isColumnHidden(c));
}

TEST_F(ColumnChooser, EveryCodeAddressesItsOwnGrid)
{
    // Removing every tick is allowed and hides the whole grid.
    run(100, [](TFrm_Kolon_Ayarla& w) {
        for (int i = 0; i < w.CheckListBox1->count(); ++i)
            w.CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    });
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(orderLines.isColumnHidden(c));
    // Its captions equal those of the order grid, so only the code can have kept it out.
    EXPECT_FALSE(payrolls.isColumnHidden(0));
    // A code no list has gives an empty list.
    run(999, [](TFrm_Kolon_Ayarla& w) { EXPECT_EQ(w.CheckListBox1->count(), 0); });
}

} // namespace

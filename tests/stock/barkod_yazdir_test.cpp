#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "report/preview.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/sablon.h"
#include "shell/tanimlirapor.h"
#include "stock/barkod_yazdir.h"
#include "tests/report/pdftext.h"
#include "tests/stock/stockfixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

namespace {

using Window = TFrm_Barkod_Yazdir;

class BarkodYazdir : public qv::test::StockFixture {
protected:
    void TearDown() override
    {
        StockFixture::TearDown();
        EXPECT_EQ(Frm_Barkod_Yazdir, nullptr);
        EXPECT_EQ(Sablon_Turu, 0);
    }

    // Runs the label window with `drive`, then closes it.
    void run(const std::function<void(Window&)>& drive)
    {
        expectWindow<Window>(QStringLiteral("Frm_Barkod_Yazdir"), [&](Window& w) {
            drive(w);
            QTest::mouseClick(w.cxButton40, Qt::LeftButton);
        });
        Barkod_Yazdir_Ac();
    }

    // Queue rows as saved: product, copies, first free text.
    QStringList queue()
    {
        QStringList out;
        const QVariant n = committed(QStringLiteral("select count(*) from BARKOD"));
        for (int i = 0; i < n.toInt(); ++i)
            out << committed(QStringLiteral("select STOK_KART_ID || '/' || BASIM_ADEDI || '/' || coalesce(OZELALAN1, '') "
                                            "from BARKOD order by ID rows ? to ?"),
                             {i + 1, i + 1})
                       .toString();
        return out;
    }

    static void setCell(Window& w, int row, const QString& field, const QVariant& value)
    {
        auto* proxy = qobject_cast<QSortFilterProxyModel*>(w.cxGrid2->model());
        ASSERT_NE(proxy, nullptr);
        auto* model = static_cast<qv::data::DataSetModel*>(proxy->sourceModel());
        ASSERT_TRUE(proxy->setData(proxy->mapFromSource(model->index(row, model->columnOf(field))), value));
    }
};

// The query's typed texts are bound (a quote is just a letter); "Aktar >>"
// queues every product of the result with one copy, "Aktar >" the current
// one; deletes from the queue are saved at once.
TEST_F(BarkodYazdir, QueueFilledFromTheQueryAndEmptiedAgain)
{
    const qint64 a = addProduct(QStringLiteral("K1"), QStringLiteral("Kalem Mavi"), QStringLiteral("8690000000012"));
    const qint64 b = addProduct(QStringLiteral("K2"), QStringLiteral("kalem kırmızı"), QStringLiteral("8691234567890"));
    addProduct(QStringLiteral("S1"), QStringLiteral("Silgi"), QStringLiteral("8690000000029"));

    run([&](Window& w) {
        typeText(w.Sorgu_STOK_ADI, QStringLiteral("O'Kalem"));
        QTest::mouseClick(w.cxButton2, Qt::LeftButton);
        EXPECT_FALSE(w.hasRows());
        QTest::mouseClick(w.cxButton4, Qt::LeftButton); // nothing to queue
        EXPECT_TRUE(queue().isEmpty());

        w.Sorgu_STOK_ADI->clear();
        typeText(w.Sorgu_STOK_ADI, QStringLiteral("KALEM"));
        QTest::mouseClick(w.cxButton2, Qt::LeftButton);
        QTest::mouseClick(w.cxButton4, Qt::LeftButton);
        // By barcode: the red pen's 869123... comes after 869000...
        EXPECT_EQ(queue(), (QStringList{QStringLiteral("%1/1/").arg(a), QStringLiteral("%1/1/").arg(b)}));
        QTest::mouseClick(w.cxButton3, Qt::LeftButton);
        EXPECT_EQ(queue().size(), 3);
        EXPECT_EQ(Frm_DataModule->Tbl_Barkod->recordCount(), 3);

        QTest::mouseClick(w.cxButton9, Qt::LeftButton);
        EXPECT_EQ(queue().size(), 2);
        QTest::mouseClick(w.cxButton10, Qt::LeftButton);
        EXPECT_TRUE(queue().isEmpty());
    });
    expectQuiet();
}

// "&Sil" takes the product out of the result at once; a product deleted
// elsewhere since the result was read is never queued, and leaves it too.
TEST_F(BarkodYazdir, ADeletedProductLeavesTheResultAndIsNeverQueued)
{
    const qint64 kalem = addProduct(QStringLiteral("K1"), QStringLiteral("Kalem"), QStringLiteral("8690000000012"));
    const qint64 silgi = addProduct(QStringLiteral("S1"), QStringLiteral("Silgi"), QStringLiteral("8690000000029"));
    const qint64 defter = addProduct(QStringLiteral("D1"), QStringLiteral("Defter"), QStringLiteral("8690000000036"));

    run([&](Window& w) {
        const auto sonuc = [&] {
            QStringList out;
            for (int i = 0; i < w.Tbl_Urun->recordCount(); ++i)
                out << w.Tbl_Urun->valueAt(i, w.Tbl_Urun->fieldIndex(QStringLiteral("STOK_ADI"))).toString();
            return out;
        };
        QTest::mouseClick(w.cxButton2, Qt::LeftButton);
        ASSERT_TRUE(w.Tbl_Urun->locate(QStringLiteral("ID"), silgi));
        dialogs.queueAnswer(true);
        QTest::mouseClick(w.cxButton14, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?")});
        dialogs.clear();
        EXPECT_EQ(sonuc(), (QStringList{QStringLiteral("Kalem"), QStringLiteral("Defter")}));
        ASSERT_TRUE(w.Tbl_Urun->locate(QStringLiteral("ID"), kalem));
        QTest::mouseClick(w.cxButton3, Qt::LeftButton);
        EXPECT_EQ(queue(), QStringList{QStringLiteral("%1/1/").arg(kalem)});

        // Another user deletes the notebook while it is shown here.
        exec(QStringLiteral("delete from STOK where ID = ?"), {defter});
        ASSERT_TRUE(w.Tbl_Urun->locate(QStringLiteral("ID"), defter));
        QTest::mouseClick(w.cxButton3, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seçili ürün bulunamadı; silinmiş olabilir.")});
        dialogs.clear();
        EXPECT_EQ(queue(), QStringList{QStringLiteral("%1/1/").arg(kalem)});
        EXPECT_EQ(sonuc(), QStringList{QStringLiteral("Kalem")});
    });
    expectQuiet();
}

// The queue's own filter: "Kayıt Ara" looks in the barcode alone,
// "Filtreleme İptal" shows every row again, "Sıralama İptal" goes back to
// the queue's order after a click on a column.
TEST_F(BarkodYazdir, TheQueueFiltersOnTheBarcodeAndDropsItsFilterAndSort)
{
    addProduct(QStringLiteral("K1"), QStringLiteral("Kalem 869"), QStringLiteral("8690000000012"));
    addProduct(QStringLiteral("K2"), QStringLiteral("Defter"), QStringLiteral("8691234567890"));
    addProduct(QStringLiteral("S1"), QStringLiteral("Silgi"), QStringLiteral("4000000000009"));

    run([&](Window& w) {
        QTest::mouseClick(w.cxButton2, Qt::LeftButton);
        QTest::mouseClick(w.cxButton4, Qt::LeftButton);
        ASSERT_EQ(queue().size(), 3);
        QAbstractItemModel* grid = w.cxGrid2->model();
        while (grid->canFetchMore({}))
            grid->fetchMore({});
        ASSERT_EQ(grid->rowCount(), 3);
        const auto barkodlar = [&] {
            QStringList out;
            for (int r = 0; r < grid->rowCount(); ++r)
                out << grid->index(r, 0).data().toString();
            return out;
        };

        typeText(w.ed_filtre2, QStringLiteral("869"));
        EXPECT_EQ(grid->rowCount(), 2); // two barcodes, and a name with "869"
        QTest::mouseClick(w.bt_kayit_ara, Qt::LeftButton);
        EXPECT_TRUE(w.ed_filtre2->text().isEmpty());
        EXPECT_EQ(grid->rowCount(), 3);
        typeText(w.ed_filtre2, QStringLiteral("kalem"));
        EXPECT_EQ(grid->rowCount(), 0); // the name is not looked in
        w.ed_filtre2->clear();
        typeText(w.ed_filtre2, QStringLiteral("8691"));
        EXPECT_EQ(barkodlar(), QStringList{QStringLiteral("8691234567890")});

        QTest::mouseClick(w.bt_filtre_iptal, Qt::LeftButton);
        EXPECT_EQ(grid->rowCount(), 3);
        typeText(w.ed_filtre2, QStringLiteral("kalem"));
        EXPECT_EQ(grid->rowCount(), 1);
        QTest::mouseClick(w.bt_filtre_iptal, Qt::LeftButton);

        const QStringList sirasiyla = barkodlar();
        w.cxGrid2->sortByColumn(0, Qt::DescendingOrder);
        EXPECT_EQ(barkodlar().first(), QStringLiteral("8691234567890"));
        EXPECT_NE(barkodlar(), sirasiyla);
        QTest::mouseClick(w.bt_siralama_iptal, Qt::LeftButton);
        EXPECT_EQ(barkodlar(), sirasiyla);
    });
    expectQuiet();
}

// Three copies of a row print three labels, with the row's free text; the
// edits are saved as they are made, before anything else saves Tr_Edit1.
TEST_F(BarkodYazdir, CopiesAndFreeTextsReachThePrintedLabels)
{
    const qint64 a = addProduct(QStringLiteral("K1"), QStringLiteral("Kalem"), QStringLiteral("8690000000012"));
    addProduct(QStringLiteral("S1"), QStringLiteral("Silgi"), QStringLiteral("8691234567890"));
    ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Rapor/Barkod")));
    ASSERT_TRUE(QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/Barkod/etiket.fr3")),
                            QDir(programFolder()).filePath(QStringLiteral("Rapor/Barkod/etiket.fr3"))));
    const QString pdf = QDir(programFolder()).filePath(QStringLiteral("etiket.pdf"));

    run([&](Window& w) {
        QTest::mouseClick(w.cxButton2, Qt::LeftButton);
        QTest::mouseClick(w.cxButton4, Qt::LeftButton);
        setCell(w, 0, QStringLiteral("BASIM_ADEDI"), 3);
        setCell(w, 0, QStringLiteral("OZELALAN1"), QStringLiteral("Raf A-3"));
        EXPECT_EQ(queue().value(0), QStringLiteral("%1/3/Raf A-3").arg(a));

        expectWindow<QDialog>(QStringLiteral("Frm_Sablon"), [](QDialog& d) {
            QTest::mouseClick(static_cast<TFrm_Sablon&>(d).cxButton51, Qt::LeftButton);
            d.close();
        });
        expectWindow<QDialog>(QStringLiteral("frxPreview"), [&](QDialog& d) {
            EXPECT_TRUE(static_cast<qv::report::PreviewDialog&>(d).exportTo(qv::report::ExportFormat::Pdf, pdf));
            d.reject();
        });
        QTest::keyClick(w.cxGrid2, Qt::Key_P, Qt::ControlModifier);
    });

    const QStringList pages = qv::test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 4);
    // Queue order: the pen's three labels, then the eraser's one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Raf A-3"))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Kalem"))) << pages[i].toStdString();
    }
    EXPECT_TRUE(pages[3].contains(QStringLiteral("Silgi")));
    EXPECT_FALSE(pages[3].contains(QStringLiteral("Raf A-3")));

    // The free chooser's label folder prints the same queue.
    const QString pdf2 = QDir(programFolder()).filePath(QStringLiteral("etiket2.pdf"));
    expectWindow<QDialog>(QStringLiteral("FRMTANIMLIRAPOR"), [](QDialog& d) {
        auto& secici = static_cast<TFRMTANIMLIRAPOR&>(d);
        EXPECT_TRUE(secici.seciliDosya().endsWith(QStringLiteral("Rapor/Barkod/etiket.fr3")));
        QTest::mouseClick(secici.bt_yazdir, Qt::LeftButton);
        QTest::mouseClick(secici.bt_kapat, Qt::LeftButton);
    });
    expectWindow<QDialog>(QStringLiteral("frxPreview"), [&](QDialog& d) {
        EXPECT_TRUE(static_cast<qv::report::PreviewDialog&>(d).exportTo(qv::report::ExportFormat::Pdf, pdf2));
        d.reject();
    });
    // What the last print left bound is no help: the chooser binds the queue.
    Frm_DataModule_Rapor->bindSlot(QStringLiteral("Fr_FU"), Frm_DataModule->Tbl_Tanimlar);
    Tasarim_Turu = 1;
    TanimliRapor_Ac();
    EXPECT_EQ(Tasarim_Turu, 0);
    EXPECT_EQ(qv::test::pdfPages(pdf2), pages);
    expectQuiet();
}

} // namespace

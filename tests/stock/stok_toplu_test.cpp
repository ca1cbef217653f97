// The product list's tools: the picture viewer, the bulk VAT and group
// replaces, the quick-update grid and the filter boxes of the list and the
// picker.

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "stock/coklu_guncelleme.h"
#include "stock/stockcommands.h"
#include "stock/stok_liste.h"
#include "stock/stok_sec.h"
#include "stock/stok_toplu.h"
#include "tests/stock/stockfixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Drives the product windows through their menu commands. StockFixture::SetUp runs first and the
// stock commands are registered after it, because liste() and the quick update tests look their
// actions up by menu and caption.
class StokToplu : public qv::test::StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        registerStockCommands();
    }
    void TearDown() override
    {
        // Either pointer is null when the test never opened that window. The element type is
        // spelled out because the two pointers have different classes and a bare braced list would
        // not deduce.
        for (QWidget* w : std::initializer_list<QWidget*>{Frm_Stok_Liste, Frm_Coklu_Gunceleme})
            if (w)
                w->close();
        // No event loop runs between the tests, so a deletion posted with deleteLater would stay
        // pending. Sending it here destroys such windows before the base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StockFixture::TearDown();
    }

    TFrm_Stok_Liste& liste()
    {
        qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün Listesi"))->trigger();
        EXPECT_NE(Frm_Stok_Liste, nullptr);
        return *Frm_Stok_Liste;
    }
    // Adds the product first and then sets its VAT rate and group by key. With no group given the
    // QVariant is invalid and STOK_GRUP_ID is written as null, which is how the tests get a
    // product without a group.
    qint64 urun(const QString& kod, const QString& ad, const QVariant& kdv, const QVariant& grup = {})
    {
        const qint64 id = addProduct(kod, ad);
        exec(QStringLiteral("update STOK set KDV = ?, STOK_GRUP_ID = ? where ID = ?"), {kdv, grup, id});
        return id;
    }
    // The key is drawn from the generator before the insert, so it can be returned and passed on
    // as the parent of another group. Without a parent PR_PARENT is null.
    qint64 grup(const QString& ad, const QVariant& ust = {})
    {
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_STOK_GRUP_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_NAME, PR_PARENT) values (?, ?, ?)"), {id, ad, ust});
        return id;
    }
    // A column of the products, by key order.
    QStringList kolon(const char* alan)
    {
        // The column name goes into the text because SQL cannot bind an identifier. Firebird's
        // list() skips nulls, so coalesce turns them into '-' and the positions still match the
        // products: groups 3, 2 and null give "3", "2", "-".
        return committed(QStringLiteral("select list(coalesce(cast(%1 as varchar(20)), '-'), ',') from "
                                        "(select %1 from STOK order by ID)")
                             .arg(QLatin1String(alan)))
            .toString()
            .split(u',');
    }
};

TEST_F(StokToplu, VatReplaceChangesOnlyTheOldRate)
{
    urun(QStringLiteral("A"), QStringLiteral("A"), 18);
    urun(QStringLiteral("B"), QStringLiteral("B"), 8);
    urun(QStringLiteral("C"), QStringLiteral("C"), 1);
    urun(QStringLiteral("D"), QStringLiteral("D"), 0);
    TFrm_Stok_Liste& w = liste();
    // The steps share one set of products, so each starts from the result of the one before. From
    // 18, 8, 1, 0 the first gives 20, 8, 1, 0 and the second turns the last 0 into 10. The third
    // replaces 8 by itself: nothing changes, yet the message is still expected.
    const struct {
        const char* eski;
        const char* yeni;
        QStringList sonra;
    } adimlar[] = {
        {"18", "20", {"20", "8", "1", "0"}},
        // An empty editor is 0: the products saved at 0 move.
        {"", "10", {"20", "8", "1", "10"}},
        {"8", "8", {"20", "8", "1", "10"}},
    };
    for (const auto& a : adimlar) {
        SCOPED_TRACE(a.eski);
        // The driver has to be in place before the button below opens the window. It fills and
        // leaves the window within that click, so the database can be checked right after it.
        expectWindow<TFrm_Kdv_Guncelle>(QStringLiteral("Frm_Kdv_Guncelle"), [&](TFrm_Kdv_Guncelle& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Kdv Güncelleme"));
            d.ed_eski_kdv->setText(QString::fromLatin1(a.eski));
            d.ed_yeni_kdv->setText(QString::fromLatin1(a.yeni));
            d.cxButton1->click();
            d.cxButton2->click();
        });
        w.cxButton8->click();
        EXPECT_EQ(kolon("KDV"), a.sonra);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("KDV güncelleme tamamlandı.")});
        // The messages are compared as a whole list, so one left over from this step would fail
        // the next.
        dialogs.clear();
    }
    expectQuiet();
}

TEST_F(StokToplu, GroupReplaceMovesTheSourceGroupsProductsOnly)
{
    const qint64 kirtasiye = grup(QStringLiteral("Kırtasiye"));
    // A child of the source group. Its product has to stay where it is, which shows that the
    // replace does not go down into subgroups.
    const qint64 kalemler = grup(QStringLiteral("Kalemler"), kirtasiye);
    const qint64 ofis = grup(QStringLiteral("Ofis"));
    urun(QStringLiteral("A"), QStringLiteral("A"), 20, kirtasiye);
    urun(QStringLiteral("B"), QStringLiteral("B"), 20, kalemler);
    urun(QStringLiteral("C"), QStringLiteral("C"), 20);
    TFrm_Stok_Liste& w = liste();
    w.cxButton2->click();
    expectWindow<TFrm_StokGrup_Guncelle>(QStringLiteral("Frm_StokGrup_Guncelle"), [&](TFrm_StokGrup_Guncelle& d) {
        choose(d.ed_grup, QStringLiteral("Kırtasiye"));
        choose(d.ed_yeni_grup, QStringLiteral("Ofis"));
        d.cxButton1->click();
        d.cxButton2->click();
    });
    w.cxButton9->click();
    // By key order: A moved to Ofis, B kept the child group, and '-' shows that C is still without
    // a group.
    EXPECT_EQ(kolon("STOK_GRUP_ID"), (QStringList{QString::number(ofis), QString::number(kalemler), QStringLiteral("-")}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Stok grup güncelleme tamamlandı.")});
    // The list read itself again.
    EXPECT_TRUE(w.liste()->locate(QStringLiteral("STOK_KODU"), QStringLiteral("A")));
    // PR_NAME comes from the group table, not from the product, so the new name shows that the row
    // was read with its new group.
    EXPECT_EQ(w.liste()->value(QStringLiteral("PR_NAME")).toString(), QStringLiteral("Ofis"));

    // No source group: no product moves, not even those without a group,
    // and the replace still says it is done.
    dialogs.clear();
    expectWindow<TFrm_StokGrup_Guncelle>(QStringLiteral("Frm_StokGrup_Guncelle"), [&](TFrm_StokGrup_Guncelle& d) {
        // The window starts with no source group; the choice made in the first run is not carried
        // over.
        EXPECT_TRUE(d.ed_grup->currentText().isEmpty());
        choose(d.ed_yeni_grup, QStringLiteral("Kırtasiye"));
        d.cxButton1->click();
        d.cxButton2->click();
    });
    w.cxButton9->click();
    EXPECT_EQ(kolon("STOK_GRUP_ID"), (QStringList{QString::number(ofis), QString::number(kalemler), QStringLiteral("-")}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Stok grup güncelleme tamamlandı.")});
}

TEST_F(StokToplu, PictureFollowsTheCurrentProductReadByItsKey)
{
    const qint64 resimli = urun(QStringLiteral("A"), QStringLiteral("A"), 20);
    urun(QStringLiteral("B"), QStringLiteral("B"), 20);
    // Width and height differ, so the size check below would notice swapped sides as well as a
    // wrong picture.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes and must be open before save() can encode the PNG into
    // it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    exec(QStringLiteral("update STOK set URUN_RESMI = ? where ID = ?"), {bytes, resimli});

    TFrm_Stok_Liste& w = liste();
    // The sort order is set before the list is loaded, because the test later steps from A to B
    // with next().
    w.Sorgu_SIRALA->setCurrentIndex(0);
    w.cxButton2->click();
    ASSERT_TRUE(w.liste()->locate(QStringLiteral("ID"), resimli));
    expectWindow<TFrm_Resim_Goster>(QStringLiteral("Frm_Resim_Goster"), [&](TFrm_Resim_Goster& d) {
        EXPECT_EQ(d.resim().size(), QSize(40, 20));
        d.cxButton2->click();
        EXPECT_TRUE(d.sigdir());
        // The list's cursor moves while the viewer is still open. B has no picture, so a null
        // image shows that the viewer followed the cursor and dropped the picture of A.
        w.liste()->next();
        EXPECT_TRUE(d.resim().isNull());
        d.cxButton3->click();
    });
    w.cxButton1->click();
    EXPECT_EQ(Resim_Kaynak, 1);
    expectQuiet();
}

TEST_F(StokToplu, QuickUpdateMatchesTurkishLettersAndCommitsEachCell)
{
    const qint64 id = urun(QStringLiteral("ŞKR-1"), QStringLiteral("Şeker"), 20);
    urun(QStringLiteral("TUZ-1"), QStringLiteral("Tuz"), 20);
    qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün Hızlı Güncelleme"))->trigger();
    ASSERT_NE(Frm_Coklu_Gunceleme, nullptr);
    TFrm_Coklu_Gunceleme& w = *Frm_Coklu_Gunceleme;
    // The lower case "şek" has to find "Şeker", so Ş and ş must compare as the same letter. One
    // record also means that "Tuz" was filtered out.
    w.Sorgu_STOK_ADI->setText(QStringLiteral("şek"));
    w.cxButton2->click();
    ASSERT_EQ(w.Tbl_Stok_Liste->recordCount(), 1);
    EXPECT_EQ(w.Tbl_Stok_Liste->value(QStringLiteral("ID")).toLongLong(), id);

    QAbstractItemModel* m = w.cxGrid1->model();
    // Finds the cell by its column heading, so the test does not depend on the column order. Row 0
    // is enough because the filter left one record. An unknown heading is reported as a failure
    // and gives an invalid index.
    auto hucre = [&](const QString& baslik) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == baslik)
                return m->index(0, c);
        ADD_FAILURE() << baslik.toStdString();
        return QModelIndex();
    };
    ASSERT_TRUE(m->setData(hucre(QStringLiteral("Satış Fiyatı")), QStringLiteral("12.5"), Qt::EditRole));
    // Qt::Checked is 2, but the column stores 1, as the query below shows; reading the cell back
    // has to give Qt::Checked again.
    ASSERT_TRUE(m->setData(hucre(QStringLiteral("Kısayol")), Qt::Checked, Qt::CheckStateRole));
    // Seen by a transaction of its own: each change is committed.
    EXPECT_EQ(committed(QStringLiteral("select SATIS_FIYAT || '|' || KISAYOL from STOK where ID = ?"), {id}).toString(),
              QStringLiteral("12.5000|1"));
    EXPECT_EQ(hucre(QStringLiteral("Kısayol")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    expectQuiet();
}

TEST_F(StokToplu, ListAndPickerOfferTheFilterBox)
{
    addProduct(QStringLiteral("A-1"), QStringLiteral("Kalem"));
    addProduct(QStringLiteral("B-2"), QStringLiteral("Silgi"));
    TFrm_Stok_Liste& w = liste();
    EXPECT_EQ(w.ed_filtre->placeholderText(), QStringLiteral("Arama ve filtre tanımlamak için buraya tıklayın."));
    w.cxButton2->click();
    w.ed_filtre->setText(QStringLiteral("silg"));
    int gorunen = 0;
    // The filter hides rows in the grid and leaves them in the model, so rowCount() alone would
    // not show its effect. Of the two products "silg" leaves Silgi visible.
    for (int r = 0; r < w.cxGrid1->model()->rowCount(); ++r)
        gorunen += w.cxGrid1->isRowHidden(r) ? 0 : 1;
    EXPECT_EQ(gorunen, 1);

    expectWindow<TFrm_Stok_Sec>(QStringLiteral("Frm_Stok_Sec"), [](TFrm_Stok_Sec& p) {
        EXPECT_EQ(p.ed_filtre->placeholderText(), QStringLiteral("Arama ve filtre tanımlamak için buraya tıklayın."));
        p.cxButton8->click();
    });
    Stok_Sec_Ac(nullptr, 6);
    expectQuiet();
}

} // namespace

namespace {

// A user who may view and add products but not change them.
class StokTopluDegistiremez : public StokToplu {
protected:
    // Starts from the base fixture's rights and takes one away, so the list itself can still be
    // opened while the tools that change products are refused.
    QStringList rights() const override
    {
        QStringList r = StokToplu::rights();
        r.removeAll(QStringLiteral("DEGISTIR"));
        return r;
    }
};

TEST_F(StokTopluDegistiremez, BulkToolsNeedTheRightToChange)
{
    qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün Hızlı Güncelleme"))->trigger();
    EXPECT_EQ(Frm_Coklu_Gunceleme, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Yetkiniz Yok !")});
    dialogs.clear();
    TFrm_Stok_Liste& w = liste();
    // Opening the list may already have been counted, so the number of runs is kept here and
    // compared after the clicks: an equal number means that neither replace window came up.
    const auto acilan = modal.runs().size();
    w.cxButton8->click();
    w.cxButton9->click();
    EXPECT_EQ(modal.runs().size(), acilan);
    // Two copies of the text, one for each refused button. The menu command above answers with a
    // different wording.
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("Giriş Yetkiniz Yok !")));
}

} // namespace

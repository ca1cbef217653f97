/*
 * Drives the lines of an invoice through the real window, its line panel and the database, and
 * checks what the clerk sees against what is stored. A test prepares products, waybills or orders,
 * then opens the window with a function that runs while it is open. The window, its grid and the
 * helpers share the line and header datasets of the data module, so moving the dataset's cursor
 * changes the line that buttons and cells act on. Figures still pending are read through the
 * document's transaction with inside(), and what outlives "İptal" with committed(). Answers and
 * handlers for dialogs have to be queued before the click that raises them.
 */
#include "documents/fatura_detay.h"
#include "documents/fatura_satir.h"
#include "stock/depo_durum.h"
#include "stock/stok_fiyat.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "documents/fatura.h"
#include "platform/displayformat.h"
#include "shell/datamodule.h"
#include "stock/stok_kart.h"
#include "stock/stok_sec.h"
#include "tests/documents/faturafixture.h"
#include "tests/support/ekran.h"
#include "tests/support/yazitipi.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using qv::data::DataSet;

// Exact decimals read back as the database gives them ("7.5000").
QString metin(const QVariant& v)
{
    // The type is unpacked before the general conversion because QVariant does not know how to
    // write a custom type as text by itself. The fixed scale stays visible, so comparisons expect
    // "25.0000" and not "25".
    if (v.metaType() == QMetaType::fromType<qv::data::Numeric>())
        return v.value<qv::data::Numeric>().toString();
    // A null value ends up here as an empty string, which is how the tests recognise an emptied
    // warehouse or a missing description.
    return v.toString();
}

// An amount as the footer shows it with the company's money decimals.
QString para(double tutar)
{
    // Uses the same format object as the application, so the expected text follows the configured
    // decimals instead of a fixed pattern. Blanks at either end are cut off before the comparison.
    return Frm_DataModule->para_ondalik_format->format(tutar).trimmed();
}

// An invoice with lines of every origin, saved and opened again as the
// user finds it later: own lines, lines of a transferred waybill and of an
// order.
class FaturaSatir : public qv::test::FaturaFixture {
protected:
    // The worked figures in the tests rest on these two products: K1 has 20 % VAT, sells at 10 and
    // is bought at 8; D1 has 10 % VAT, sells at 25 and is bought at 20. Changing a number here
    // changes the expected totals further down.
    FaturaSatir()
    {
        cari = addAccount(QStringLiteral("Alıcı A.Ş."));
        kalem = addProduct(QStringLiteral("K1"), QStringLiteral("Kalem"), 20, QStringLiteral("10"),
                           QStringLiteral("8"));
        defter = addProduct(QStringLiteral("D1"), QStringLiteral("Defter"), 10, QStringLiteral("25"),
                            QStringLiteral("20"));
    }

    // This is the dataset the window itself works on, not a copy: locating or stepping here also
    // moves the grid's current line.
    static DataSet* satirlar() { return Frm_DataModule->Tbl_Fatura_Satir; }
    static DataSet* baslik() { return Frm_DataModule->Tbl_Fatura; }

    // A committed sale waybill (54) of the account waiting for an invoice,
    // one line per product; returns its ID.
    qint64 irsaliye(const QList<qint64>& urunler)
    {
        // The ID is drawn before the insert because the lines below need it as their parent key
        // and the tests need it to find the waybill again.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_IRSALIYE_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into IRSALIYE (ID, TIPI, GIRIS_CIKIS, CARI_ID, TARIH, FATURA_IRSALIYE, STOK_ISLE) "
                            "values (?, 54, 2, ?, current_date, 'I', 'True')"),
             {id, cari});
        // Each line carries quantity 3 and price 0. The price of 10 comes only with the transfer,
        // so one transferred line is worth 3 x 10 = 30.
        for (qint64 urun : urunler)
            exec(QStringLiteral("insert into IRSALIYE_SATIR (ID, IRSALIYE_ID, TIPI, GIRIS_CIKIS, CARI_ID, STOK_ID, "
                                "MIKTAR, FIYAT, STOK_ISLE) "
                                "values (gen_id(GEN_IRSALIYE_SATIR_ID, 1), ?, 54, 2, ?, ?, 3, 0, 'True')"),
                 {id, cari, urun});
        return id;
    }

    // A committed sale order line (pending) of the account; returns its ID.
    qint64 siparisSatiri(qint64 urun)
    {
        // Two IDs are drawn here: this one ties the line to its order, the second names the line.
        // The line's ID is the one returned, because an invoice line refers to the order line and
        // not to the order.
        const qint64 sid = committed(QStringLiteral("select gen_id(GEN_SIPARIS_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into SIPARIS (ID, TIPI, GIRIS_CIKIS, CARI_ID, TARIH) "
                            "values (?, 101, 2, ?, current_date)"),
             {sid, cari});
        const qint64 id =
            committed(QStringLiteral("select gen_id(GEN_SIPARIS_SATIR_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into SIPARIS_SATIR (ID, SIPARIS_ID, TIPI, GIRIS_CIKIS, CARI_ID, STOK_ID, MIKTAR, "
                            "FIYAT, STATU, STATU_SIPARIS) values (?, ?, 101, 2, ?, ?, 5, 10, 1, 1)"),
             {id, sid, cari, urun});
        return id;
    }

    // The waybill's lines become invoice lines as the transfer makes them,
    // and the waybill is marked invoiced (inside the document transaction).
    static void irsaliyeyiAktar(qint64 irsaliyeId)
    {
        // Runs in the editing transaction, the one the window's "İptal" rolls back. In a
        // transaction of its own, the waybill would stay marked as invoiced after a cancel.
        qv::data::Statement s(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit);
        s.setSql(QStringLiteral("select id, stok_id, miktar from irsaliye_satir where irsaliye_id = :p1 order by id"));
        s.setParam(QStringLiteral("p1"), irsaliyeId);
        s.execute();
        // The rows are gathered and the cursor closed before the first line is appended, so
        // reading the waybill does not overlap with the inserts. The same statement object then
        // serves the update at the end.
        QList<QVariantList> satirlarIrs;
        for (; !s.eof(); s.next())
            satirlarIrs << QVariantList{s.value(QStringLiteral("ID")), s.value(QStringLiteral("STOK_ID")),
                                        s.value(QStringLiteral("MIKTAR"))};
        s.close();
        for (const QVariantList& r : satirlarIrs) {
            DataSet* l = satirlar();
            l->append();
            l->fieldByName(QStringLiteral("FATURA_ID")).setValue(baslik()->value(QStringLiteral("ID")));
            l->fieldByName(QStringLiteral("STOK_ID")).setValue(r[1]);
            l->fieldByName(QStringLiteral("MIKTAR")).setValue(r[2]);
            // These two links are what makes it a waybill line: the tests locate it by
            // IRSALIYE_ID, and the lock, the red name and the fixed quantity are checked on lines
            // that carry it.
            l->fieldByName(QStringLiteral("IRSALIYE_ID")).setValue(irsaliyeId);
            l->fieldByName(QStringLiteral("IRSALIYE_SATIR_ID")).setValue(r[0]);
            l->fieldByName(QStringLiteral("TIPI")).setValue(54);
            l->fieldByName(QStringLiteral("STOK_ISLE")).setValue(QStringLiteral("True"));
            l->post();
            // The price goes in with a second post, so it reaches the database as a change to a
            // row that already exists rather than as part of the insert.
            l->edit();
            l->fieldByName(QStringLiteral("FIYAT")).setValue(QStringLiteral("10"));
            l->post();
        }
        // Sets both marks that deleting a waybill line has to take back: the invoice's ID, which
        // returns to null, and 'F', which returns to 'I'.
        s.setSql(QStringLiteral("update irsaliye set fatura_id = :p1, fatura_irsaliye = 'F' where id = :p2"));
        s.setParam(QStringLiteral("p1"), baslik()->value(QStringLiteral("ID")));
        s.setParam(QStringLiteral("p2"), irsaliyeId);
        s.execute();
    }

    // Makes an invoice line that refers to an order line but to no waybill. This difference lets
    // the tests tell apart what locks the account (either link) from what drives the e-waybill
    // flag (waybill lines alone). Quantity 5 and price 10 match the order line made by
    // siparisSatiri.
    static void siparisiAktar(qint64 siparisSatirId, qint64 urun)
    {
        DataSet* l = satirlar();
        l->append();
        l->fieldByName(QStringLiteral("FATURA_ID")).setValue(baslik()->value(QStringLiteral("ID")));
        l->fieldByName(QStringLiteral("STOK_ID")).setValue(urun);
        l->fieldByName(QStringLiteral("SIPARIS_SATIR_ID")).setValue(siparisSatirId);
        l->fieldByName(QStringLiteral("MIKTAR")).setValue(5);
        l->post();
        l->edit();
        l->fieldByName(QStringLiteral("FIYAT")).setValue(10);
        l->post();
    }

    // Builds a sale invoice through `doldur`, saves it and returns its ID.
    qint64 kayitliFatura(std::function<void(TFrm_Fatura&)> doldur)
    {
        // Declared outside the window's function because the ID is needed after the window has
        // closed. It is read from the header just before saving, while the new invoice is still
        // the current record.
        qint64 id = 0;
        yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
            cariSec(w, cari);
            doldur(w);
            id = baslik()->value(QStringLiteral("ID")).toLongLong();
            w.bt_kaydet->click();
        });
        // Messages raised while the invoice was being prepared are dropped, so a test that counts
        // or compares texts afterwards sees just its own.
        dialogs.clear();
        return id;
    }

    // The lock is read from the window, as the clerk meets it: a disabled account field means the
    // account is fixed.
    static bool kilitli(TFrm_Fatura& w) { return !w.ed_cari->isEnabled(); }

    // Moves the shared cursor to a line where the column holds the value. When several lines
    // match, as with a waybill of two lines, the caller must not depend on which one is reached. A
    // failed ASSERT here leaves only this helper; the calling test runs on.
    static void satiraGit(const char* kolon, qint64 deger)
    {
        ASSERT_TRUE(satirlar()->locate(QString::fromLatin1(kolon), deger)) << kolon;
    }

    // The row comes from the dataset's current record, so the index belongs to the line the cursor
    // stands on at the time of the call. After moving to another line a new index has to be
    // fetched. Columns are looked up by database name, which keeps the tests independent of their
    // order in the grid.
    static QModelIndex hucre(TFrm_Fatura& w, const char* kolon)
    {
        const int col = w.satirPaneli->model()->columnOf(QString::fromLatin1(kolon));
        return w.satirPaneli->cxGrid1->model()->index(satirlar()->recNo(), col);
    }

    // Types a value into a cell of the current line, as the grid's editor
    // hands it over.
    static void yaz(TFrm_Fatura& w, const char* kolon, const QString& deger)
    {
        // setData answers false for a cell that may not be edited, so this helper is for cells
        // that must accept the value. A refusal is tested by calling setData directly.
        ASSERT_TRUE(w.satirPaneli->cxGrid1->model()->setData(hucre(w, kolon), deger, Qt::EditRole)) << kolon;
    }

    // Reads the line from the database and not from the dataset, so an edit that has not been
    // posted does not show. The column name is put into the SQL text because a parameter can stand
    // for a value but not for a name; callers pass literals.
    QString satirDegeri(qint64 satirId, const char* kolon)
    {
        return metin(
            inside(QStringLiteral("select %1 from fatura_satir where id = ?").arg(QString::fromLatin1(kolon)), {satirId}));
    }

    // Keys of the account and the two products, filled by the constructor before a test body runs.
    qint64 cari = 0;
    qint64 kalem = 0;
    qint64 defter = 0;
};

// The three entry buttons stay enabled without an account and refuse with a message, while the two
// Excel imports open their windows anyway. The names gathered in acilan prove at the end which
// windows opened and in what order.
TEST_F(FaturaSatir, LineEntryWithoutAccountIsRefusedButTheExcelImportRuns)
{
    QStringList acilan;
    // Notes the window's name and closes it at once. A modal window left open would keep the click
    // or trigger that opened it from returning.
    auto kapat = [&acilan](QDialog& d) {
        acilan << d.objectName();
        d.reject();
    };
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        TFaturaSatirlari* p = w.satirPaneli;
        for (QPushButton* b : {p->bt_ekle, p->bt_barkod, p->bt_hizli}) {
            dialogs.clear();
            ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
            b->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cari Hesap Seçiniz.")}) << b->text().toStdString();
            EXPECT_EQ(dialogs.messages().value(0).caption, QStringLiteral("Bilgi"));
        }
        onModal(QStringLiteral("Frm_BarkodIslem_Excel"), kapat);
        onModal(QStringLiteral("Frm_Islem_Excel"), kapat);
        p->mi_excel_barkod->trigger();
        p->mi_excel_kod->trigger();
        // With an account the entry windows open.
        cariSec(w, cari);
        // Drops the refusal left by the last button of the loop, so the check for no messages
        // speaks for the entry windows alone.
        dialogs.clear();
        onModal(QStringLiteral("Frm_Barkod_Okut"), kapat);
        onModal(QStringLiteral("frmhizlisayim"), kapat);
        p->bt_barkod->click();
        p->bt_hizli->click();
        EXPECT_TRUE(dialogs.messages().isEmpty());
        w.bt_iptal->click();
    });
    EXPECT_EQ(acilan, (QStringList{QStringLiteral("Frm_BarkodIslem_Excel"), QStringLiteral("Frm_Islem_Excel"),
                                   QStringLiteral("Frm_Barkod_Okut"), QStringLiteral("frmhizlisayim")}));
}

// The line buttons are enabled from the start, even on an empty invoice, and the stock window must
// be opened for the product of the current line. No handler is set for the first click because no
// window is expected from it.
TEST_F(FaturaSatir, TheWarehouseStockOfTheLinesProductOpens)
{
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        TFaturaSatirlari* p = w.satirPaneli;
        for (QPushButton* b : {p->bt_ekle, p->bt_sil, p->bt_toplu_fiyat, p->bt_kdv_dahil, p->bt_kdv_haric,
                               p->bt_stok_karti, p->bt_depo_durum, p->bt_duzenle, p->bt_fiyat_sec})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        // Without a line there is no product to show.
        p->bt_depo_durum->click();
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("K1"));
        qint64 gosterilen = 0;
        onModal(QStringLiteral("Frm_Depo_Durum"), [&gosterilen](QDialog& d) {
            // The global names the product the window was opened for. It is copied while the
            // window is open, and the copy is compared after the click has returned.
            gosterilen = Depo_Durum_Stok_Id;
            d.reject();
        });
        p->bt_depo_durum->click();
        EXPECT_EQ(gosterilen, kalem);
        w.bt_iptal->click();
    });
    expectQuiet();
}

TEST_F(FaturaSatir, PickedProductsAreVatFilledAndPricedFromTheSpecialPriceBeforeTheCard)
{
    // The agreement of this account for K1 is 5 when buying and 7.5 when selling. The sale invoice
    // must take 7.5 rather than the card's 10; D1 has no agreement and falls back to its card.
    exec(QStringLiteral("insert into OZEL_FIYAT (ID, CARI_ID, STOK_ID, ALIS_FIYAT, SATIS_FIYAT) "
                        "values (gen_id(GEN_OZEL_FIYAT_ID, 1), ?, ?, 5, 7.5)"),
         {cari, kalem});
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("K1"), QStringLiteral("2"));
        urunEkle(w, QStringLiteral("D1"), QStringLiteral("1"));
        const QVariant id = baslik()->value(QStringLiteral("ID"));
        // Product and invoice are enough to name a line here because each product is entered once.
        auto fiyat = [&](qint64 urun) {
            return metin(inside(QStringLiteral("select fiyat from fatura_satir where fatura_id = ? and stok_id = ?"),
                                {id, urun}));
        };
        EXPECT_EQ(fiyat(kalem), QStringLiteral("7.5000"));  // special price
        EXPECT_EQ(fiyat(defter), QStringLiteral("25.0000")); // card
        EXPECT_EQ(metin(inside(QStringLiteral("select kdv_orani from fatura_satir where fatura_id = ? and stok_id = ?"),
                               {id, defter})),
                  QStringLiteral("10.0000"));
        // 2 x 7.5 + 25, as the database adds it up.
        TFaturaSatirlari* p = w.satirPaneli;
        EXPECT_EQ(p->lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 2"));
        EXPECT_EQ(p->lbl_toplam_tutar->text(), para(40));
        EXPECT_TRUE(p->ed_satir_aciklama->isEnabled());
        w.bt_iptal->click();
    });
}

// A waybill is invoiced whole or not at all: deleting one of its lines removes the others too and
// sets the waybill free again. The checks first read the pending state in the window's
// transaction, then the committed state after "İptal".
TEST_F(FaturaSatir, DeletingAWaybillLineGivesTheWholeWaybillBackUntilCancel)
{
    const qint64 irs = irsaliye({kalem, defter});
    const qint64 fatura = kayitliFatura([&](TFrm_Fatura& w) {
        urunEkle(w, QStringLiteral("D1"));
        irsaliyeyiAktar(irs);
    });
    // One own line and two waybill lines. The drop from 3 to 1 further down shows that the sibling
    // line went although only one was selected.
    ASSERT_EQ(committed(QStringLiteral("select count(*) from fatura_satir where fatura_id = ?"), {fatura}).toInt(), 3);

    faturaAc(fatura, false, [&](TFrm_Fatura& w) {
        EXPECT_TRUE(kilitli(w)) << "waybill lines fix the account";
        EXPECT_FALSE(w.bt_cari_sec->isEnabled());
        // Either of the two waybill lines will do, since the outcome must be the same.
        satiraGit("IRSALIYE_ID", irs);

        dialogs.queueAnswer(true);
        w.satirPaneli->bt_sil->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                                QStringLiteral("Bağlı İrsaliye İptal Edildi.")}));
        EXPECT_EQ(dialogs.messages().value(0).caption, QStringLiteral("Dikkat"));
        EXPECT_EQ(dialogs.messages().value(0).icon, qv::platform::MessageIcon::Warning);
        EXPECT_EQ(dialogs.messages().value(1).caption, QStringLiteral("Bilgi"));

        // Both waybill lines went, the own line stayed.
        EXPECT_EQ(inside(QStringLiteral("select count(*) from fatura_satir where fatura_id = ?"), {fatura}).toInt(), 1);
        // Dataset, footer label and database are checked separately: the delete is done in the
        // database, so the open dataset and the footer have to be refreshed to agree with it.
        EXPECT_EQ(satirlar()->recordCount(), 1);
        EXPECT_EQ(w.satirPaneli->lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 1"));
        EXPECT_EQ(inside(QStringLiteral("select fatura_irsaliye from irsaliye where id = ?"), {irs}).toString(),
                  QStringLiteral("I"));
        EXPECT_EQ(inside(QStringLiteral("select count(*) from irsaliye where id = ? and fatura_id is null"), {irs})
                      .toInt(),
                  1);
        // The header follows: only the own line's amount is left.
        EXPECT_EQ(baslik()->fieldByName(QStringLiteral("TOPLAM")).asNumeric().toString(), QStringLiteral("25.0000"));
        // With the last waybill line gone and no order line present, nothing fixes the account any
        // more, and both the field and its button open up.
        EXPECT_FALSE(kilitli(w));
        EXPECT_TRUE(w.bt_cari_sec->isEnabled());
        // Left pending for the next post of the header.
        EXPECT_EQ(baslik()->value(QStringLiteral("EF_IRSALIYE_YGECER")).toString(), QStringLiteral("True"));
        // The flag has been set on the header but not posted, so the header must still be in edit
        // mode. It would be lost if the delete cancelled the edit.
        EXPECT_TRUE(baslik()->isEditing());
        w.bt_iptal->click();
    });
    // "İptal" undid both statements.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura_satir where fatura_id = ?"), {fatura}).toInt(), 3);
    EXPECT_EQ(committed(QStringLiteral("select fatura_irsaliye from irsaliye where id = ?"), {irs}).toString(),
              QStringLiteral("F"));
}

// Starts from one line of each origin and removes them one after another, checking the account
// lock after each step. The order matters: waybill first, then the own line, so that the order
// line alone has to hold the lock.
TEST_F(FaturaSatir, TheLockIsReevaluatedWhateverTheAnswerAndOrderLinesKeepIt)
{
    const qint64 irs = irsaliye({kalem});
    const qint64 siparis = siparisSatiri(defter);
    const qint64 fatura = kayitliFatura([&](TFrm_Fatura& w) {
        urunEkle(w, QStringLiteral("D1"));
        irsaliyeyiAktar(irs);
        siparisiAktar(siparis, defter);
    });
    faturaAc(fatura, false, [&](TFrm_Fatura& w) {
        ASSERT_TRUE(kilitli(w));
        // No: nothing is deleted, but the lock is looked at again.
        w.cariKilitle(false);
        // The lock was opened by hand one line earlier. If it is closed again after a "no", the
        // delete handler must have worked it out anew and not just left it as it was.
        dialogs.queueAnswer(false);
        w.satirPaneli->bt_sil->click();
        EXPECT_EQ(satirlar()->recordCount(), 3);
        EXPECT_TRUE(kilitli(w));
        EXPECT_EQ(baslik()->value(QStringLiteral("EF_IRSALIYE_YGECER")).toString(), QStringLiteral("False"));

        // The waybill goes; the order line still fixes the account, while
        // the e-waybill flag follows the waybill lines alone.
        satiraGit("IRSALIYE_ID", irs);
        // After this delete the two rules part: the flag turns to "True" because no waybill line
        // is left, while the lock stays because of the order line.
        dialogs.queueAnswer(true);
        w.satirPaneli->bt_sil->click();
        EXPECT_EQ(satirlar()->recordCount(), 2);
        EXPECT_TRUE(kilitli(w));
        EXPECT_EQ(baslik()->value(QStringLiteral("EF_IRSALIYE_YGECER")).toString(), QStringLiteral("True"));

        // An own line deleted: still locked by the order line.
        for (satirlar()->first(); !satirlar()->eof(); satirlar()->next())
            if (satirlar()->fieldByName(QStringLiteral("SIPARIS_SATIR_ID")).isNull())
                break;
        // The walk can also end without a hit, at the end of the data. This makes sure the cursor
        // really stands on the own line before it is deleted.
        ASSERT_TRUE(satirlar()->fieldByName(QStringLiteral("SIPARIS_SATIR_ID")).isNull());
        dialogs.queueAnswer(true);
        w.satirPaneli->bt_sil->click();
        EXPECT_EQ(satirlar()->recordCount(), 1);
        EXPECT_TRUE(kilitli(w));

        // The order line itself: now the account is free.
        dialogs.queueAnswer(true);
        // No search is needed: the order line is the one record left, so it is the current one.
        w.satirPaneli->bt_sil->click();
        EXPECT_EQ(satirlar()->recordCount(), 0);
        EXPECT_FALSE(kilitli(w));

        dialogs.clear();
        // No answer is queued because an empty invoice must not ask for confirmation; it just
        // reports that there is nothing to delete.
        w.satirPaneli->bt_sil->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Silinecek kayıt bulunamadı !")});
        w.bt_iptal->click();
    });
}

// The counterpart to the locked cases: being saved does not fix the account, only the origin of
// the lines does.
TEST_F(FaturaSatir, AnInvoiceWithOnlyOwnLinesOpensUnlocked)
{
    const qint64 fatura = kayitliFatura([&](TFrm_Fatura& w) { urunEkle(w, QStringLiteral("K1")); });
    faturaAc(fatura, false, [&](TFrm_Fatura& w) {
        EXPECT_FALSE(kilitli(w));
        w.bt_iptal->click();
    });
}

// One case of the price offer: what is typed where, under which setting, what must be asked, and
// which two prices the product card must hold afterwards.
struct KartFiyatiDurumu {
    const char* fatura;
    // Compared exactly: "True" switches the offer on, "true" does not, and one of the cases relies
    // on that.
    const char* ayar;
    const char* kolon;
    // Text as the clerk types it, with a decimal comma: "12,5" stands for 12.5.
    const char* deger;
    const char* soru; // nullptr: nothing asked
    // The answer given to the question. It has no effect where soru is null, because then nothing
    // is queued.
    bool evet;
    // Expected committed prices of K1, which start at 8 and 10. Both are checked in each case, so
    // a change to the wrong one is noticed as well.
    const char* kartAlis;
    const char* kartSatis;
};

class FaturaSatirKartFiyati : public FaturaSatir, public ::testing::WithParamInterface<KartFiyatiDurumu> {};

// Changing a price or discount works out a net price, and if it differs from the card's the user
// may carry it over to the product card. A sale invoice offers it as the sale price, a purchase
// invoice as the purchase price. The card is written outside the invoice's transaction, so
// cancelling the invoice does not take it back.
TEST_P(FaturaSatirKartFiyati, APriceCellOffersTheNetPriceToTheCardCommittedAtOnce)
{
    const KartFiyatiDurumu& d = GetParam();
    exec(QStringLiteral("update tanimlar set fiyat_guncel = ?"), {QString::fromLatin1(d.ayar)});
    // The data module holds the settings in an open dataset. Without closing and opening it, the
    // window would still work with the value from before the update.
    Frm_DataModule->Tbl_Tanimlar->close();
    Frm_DataModule->Tbl_Tanimlar->open();
    yeniFatura(d.fatura, [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("K1"), QStringLiteral("2"));
        dialogs.clear();
        if (d.soru)
            dialogs.queueAnswer(d.evet);
        const qint64 satir = satirlar()->value(QStringLiteral("ID")).toLongLong();
        yaz(w, d.kolon, QString::fromLatin1(d.deger));
        EXPECT_EQ(dialogs.texts(), d.soru ? QStringList{QString::fromUtf8(d.soru)} : QStringList{});
        // An answer left in the queue would mean that the question was never asked.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        if (d.soru) {
            EXPECT_EQ(dialogs.messages().value(0).caption, QStringLiteral("Bilgi"));
        }
        // The line was posted and re-read with the database's figures.
        EXPECT_EQ(satirlar()->fieldByName(QStringLiteral("NET_FIYAT")).asNumeric().toString(),
                  satirDegeri(satir, "NET_FIYAT"));
        w.bt_iptal->click();
    });
    // The card keeps its answer although the invoice was cancelled.
    EXPECT_EQ(metin(committed(QStringLiteral("select alis_fiyat from stok where id = ?"), {kalem})),
              QString::fromLatin1(d.kartAlis));
    EXPECT_EQ(metin(committed(QStringLiteral("select satis_fiyat from stok where id = ?"), {kalem})),
              QString::fromLatin1(d.kartSatis));
}

// In the first case 12.5 without a discount gives a net price of 12.5, so "yes" moves the card's
// sale price from 10 to 12.5 and leaves the purchase price at 8; the second case answers "no" and
// both stay. The question texts end in a blank, which is part of the comparison.
INSTANTIATE_TEST_SUITE_P(
    FaturaSatirDurumlari, FaturaSatirKartFiyati,
    ::testing::Values(
        KartFiyatiDurumu{"Satış Faturası", "True", "FIYAT", "12,5", "Ürün kartı satış fiyatı güncellensin ", true,
                         "8.0000", "12.5000"},
        KartFiyatiDurumu{"Satış Faturası", "True", "FIYAT", "12,5", "Ürün kartı satış fiyatı güncellensin ", false,
                         "8.0000", "10.0000"},
        // A discount of 0 leaves the net price equal to the card's price.
        KartFiyatiDurumu{"Satış Faturası", "True", "ISKONTO_ORANI", "0", nullptr, false, "8.0000", "10.0000"},
        // Purchase: 10 % off 8 is 7.2, offered as the purchase price.
        KartFiyatiDurumu{"Alış Faturası", "True", "ISKONTO_ORANI", "10", "Ürün kartı alış fiyatı güncellensin ",
                         true, "7.2000", "10.0000"},
        KartFiyatiDurumu{"Satış Faturası", "true", "FIYAT", "12,5", nullptr, false, "8.0000", "10.0000"},
        // Not a price cell: no offer.
        KartFiyatiDurumu{"Satış Faturası", "True", "MIKTAR", "3", nullptr, false, "8.0000", "10.0000"}));

TEST_F(FaturaSatir, BulkPriceRepricesEveryLineWithTheSettingsNamesAndKeepsTheVatState)
{
    // Gives K1 and D1 different values in the first extra price, 6 and 22.5, so that each line can
    // be seen to take the price of its own product.
    exec(QStringLiteral("update stok set fiyat_1 = 6, fiyat_2 = 5 where id = ?"), {kalem});
    exec(QStringLiteral("update stok set fiyat_1 = 22.5 where id = ?"), {defter});
    // A name that is set replaces the menu text and a null one falls back to the numbered default:
    // the first extra price is called "Bayi", the second stays "Fiyat2".
    exec(QStringLiteral("update tanimlar set ozel_fiyat_1 = 'Bayi', ozel_fiyat_2 = null"));
    Frm_DataModule->Tbl_Tanimlar->close();
    Frm_DataModule->Tbl_Tanimlar->open();
    const qint64 irs = irsaliye({kalem});
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("D1"));
        // Adds K1 with quantity 3, the line the worked amounts below refer to. K1 occurs on the
        // waybill line alone and D1 on the own line alone, which lets the product name the line.
        irsaliyeyiAktar(irs);
        // State 2 means VAT included. It is set before repricing because the point is that a new
        // price must not put the lines back to VAT excluded.
        w.satirPaneli->kdvDurumuAyarla(2);

        TFaturaSatirlari* p = w.satirPaneli;
        // Fills in the texts of the menu actions from the settings, so it has to run before the
        // names are read.
        p->topluFiyatMenusu();
        QStringList adlar;
        for (QAction* a : p->mi_toplu_fiyat)
            adlar << a->text();
        EXPECT_EQ(adlar, (QStringList{QStringLiteral("Alış Fiyat"), QStringLiteral("Satış Fiyat"),
                                      QStringLiteral("Bayi"), QStringLiteral("Fiyat2"), QStringLiteral("Fiyat3")}));

        // The position decides the price, not the text: index 2 is the first extra price, shown as
        // "Bayi".
        p->mi_toplu_fiyat[2]->trigger();
        const QVariant id = baslik()->value(QStringLiteral("ID"));
        auto satir = [&](qint64 urun, const char* kolon) {
            return metin(inside(QStringLiteral("select %1 from fatura_satir where fatura_id = ? and stok_id = ?")
                                    .arg(QString::fromLatin1(kolon)),
                                {id, urun}));
        };
        EXPECT_EQ(satir(defter, "FIYAT"), QStringLiteral("22.5000"));
        EXPECT_EQ(satir(kalem, "FIYAT"), QStringLiteral("6.0000")) << "the waybill line is repriced too";
        EXPECT_EQ(satir(kalem, "KDV_DURUM"), QStringLiteral("2"));
        // 6 includes 20 % VAT: the database worked the line out again.
        EXPECT_EQ(satir(kalem, "TUTAR"), QStringLiteral("18.0000"));
        // 3 x 6 = 18 with VAT, and 18 / 1.20 = 15 without it. A base of 18 would mean that the VAT
        // state was lost.
        EXPECT_EQ(satir(kalem, "MATRAH"), QStringLiteral("15.0000"));

        // Index 1 is the sale price of the card, so both lines go back to 10 and 25, which also
        // shows that repricing can be repeated.
        p->mi_toplu_fiyat[1]->trigger();
        EXPECT_EQ(satir(kalem, "FIYAT"), QStringLiteral("10.0000"));
        EXPECT_EQ(satir(defter, "FIYAT"), QStringLiteral("25.0000"));
        w.bt_iptal->click();
    });
}

// The two buttons act on the whole invoice and not on the current line. Prices keep their figures;
// what changes is whether VAT is contained in them, and the totals must follow.
TEST_F(FaturaSatir, VatStateButtonsChangeEveryLineAndNothingWithoutLines)
{
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        TFaturaSatirlari* p = w.satirPaneli;
        dialogs.clear();
        p->bt_kdv_dahil->click();
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(satirlar()->recordCount(), 0);
        EXPECT_FALSE(p->ed_satir_aciklama->isEnabled()) << "no line to describe";

        urunEkle(w, QStringLiteral("K1"), QStringLiteral("1"));
        urunEkle(w, QStringLiteral("D1"), QStringLiteral("1"));
        const QVariant id = baslik()->value(QStringLiteral("ID"));
        // Counts the invoice's lines in a given VAT state, 1 for excluded and 2 for included. A
        // count of 2 means that both lines were changed.
        auto say = [&](int durum) {
            return inside(QStringLiteral("select count(*) from fatura_satir where fatura_id = ? and kdv_durum = ?"),
                          {id, durum})
                .toInt();
        };
        p->bt_kdv_dahil->click();
        EXPECT_EQ(say(2), 2);
        // 10 incl. 20 % and 25 incl. 10 %.
        EXPECT_EQ(baslik()->fieldByName(QStringLiteral("GENEL_TOPLAM")).asNumeric().toString(),
                  QStringLiteral("35.0000"));
        // The footer adds the lines up without VAT, as "Toplam :" does: 8.33 + 22.73.
        EXPECT_EQ(baslik()->fieldByName(QStringLiteral("TOPLAM")).asNumeric().toString(), QStringLiteral("31.0600"));
        EXPECT_EQ(p->lbl_toplam_tutar->text(), para(31.06));
        p->bt_kdv_haric->click();
        EXPECT_EQ(say(1), 2);
        // Now VAT comes on top: 10 x 1.20 = 12 and 25 x 1.10 = 27.5, together 39.5.
        EXPECT_EQ(baslik()->fieldByName(QStringLiteral("GENEL_TOPLAM")).asNumeric().toString(),
                  QStringLiteral("39.5000"));
        // The VAT summary has one row for each rate in use, here 20 % and 10 %.
        EXPECT_EQ(Frm_DataModule->Tbl_Kdv_Toplam->recordCount(), 2);
        w.bt_iptal->click();
    });
}

// Sets an own line beside a waybill line and compares what each may do in the grid. On the waybill
// line quantity and warehouse are fixed by the waybill, while the price stays open.
TEST_F(FaturaSatir, GridShowsNamesFixesWaybillQuantityAndWarehouseAndDeleteEmptiesTheWarehouse)
{
    const qint64 depo = addWarehouse(QStringLiteral("Merkez"));
    // The warehouse from the settings is the default for new lines, which is why the own line
    // shows "Merkez" without anyone choosing it.
    exec(QStringLiteral("update tanimlar set depo_id = ?"), {depo});
    Frm_DataModule->Tbl_Tanimlar->close();
    Frm_DataModule->Tbl_Tanimlar->open();
    const qint64 irs = irsaliye({kalem});
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("D1"));
        // Kept before the transfer, because appending the waybill line moves the cursor away from
        // the own line.
        const qint64 own = satirlar()->value(QStringLiteral("ID")).toLongLong();
        irsaliyeyiAktar(irs);
        QAbstractItemModel* m = w.satirPaneli->cxGrid1->model();

        satiraGit("ID", own);
        // The cells show the warehouse's name and the word for the VAT state, not the ID and the
        // number that are stored.
        EXPECT_EQ(hucre(w, "DEPO_ID").data().toString(), QStringLiteral("Merkez"));
        EXPECT_EQ(hucre(w, "KDV_DURUM").data().toString(), QStringLiteral("Hariç"));
        EXPECT_EQ(hucre(w, "STOK_ADI").data().toString(), QStringLiteral("Defter"));
        EXPECT_FALSE(hucre(w, "STOK_ADI").data(Qt::ForegroundRole).isValid());
        for (const char* k : {"DEPO_ID", "MIKTAR", "FIYAT", "KDV_DURUM", "KDV_ORANI", "ISKONTO_ORANI"})
            EXPECT_TRUE(m->flags(hucre(w, k)) & Qt::ItemIsEditable) << k;
        for (const char* k : {"STOK_KODU", "STOK_ADI", "BIRIM", "TUTAR"})
            EXPECT_FALSE(m->flags(hucre(w, k)) & Qt::ItemIsEditable) << k;

        // Delete on "Depo" empties the warehouse and posts it.
        w.satirPaneli->cxGrid1->setCurrentIndex(hucre(w, "DEPO_ID"));
        QTest::keyClick(w.satirPaneli->cxGrid1, Qt::Key_Delete);
        EXPECT_TRUE(satirDegeri(own, "DEPO_ID").isEmpty());
        EXPECT_TRUE(hucre(w, "DEPO_ID").data().toString().isEmpty());

        // A typed quantity reaches the database and the footer at once.
        yaz(w, "MIKTAR", QStringLiteral("4"));
        EXPECT_EQ(satirDegeri(own, "TUTAR"), QStringLiteral("100.0000"));
        // 4 x 25 = 100 from the own line plus 3 x 10 = 30 from the waybill line.
        EXPECT_EQ(w.satirPaneli->lbl_toplam_tutar->text(), para(130));

        satiraGit("IRSALIYE_ID", irs);
        EXPECT_EQ(hucre(w, "STOK_ADI").data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        EXPECT_FALSE(m->flags(hucre(w, "MIKTAR")) & Qt::ItemIsEditable);
        EXPECT_FALSE(m->flags(hucre(w, "DEPO_ID")) & Qt::ItemIsEditable);
        EXPECT_TRUE(m->flags(hucre(w, "FIYAT")) & Qt::ItemIsEditable) << "a waybill line is repriced";
        // The model itself turns the value down, so the rule holds even for a caller that ignores
        // the cell's flags.
        EXPECT_FALSE(m->setData(hucre(w, "MIKTAR"), QStringLiteral("9"), Qt::EditRole));
        // Tab from the price goes back over nothing it may not enter.
        w.satirPaneli->cxGrid1->setCurrentIndex(hucre(w, "KDV_DURUM"));
        QTest::keyClick(w.satirPaneli->cxGrid1, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(w.satirPaneli->cxGrid1->currentIndex().column(), w.satirPaneli->model()->columnOf(QStringLiteral("FIYAT")));
        QTest::keyClick(w.satirPaneli->cxGrid1, Qt::Key_Backtab, Qt::ShiftModifier);
        // Past "Birim", "Miktar", "Depo" and the product of the waybill line,
        // onto the own line's last cell.
        EXPECT_EQ(w.satirPaneli->cxGrid1->currentIndex().column(),
                  w.satirPaneli->model()->columnOf(QStringLiteral("TUTAR")));
        w.bt_iptal->click();
    });
}

// On a 1024×768 screen the clerk reads which product a line is: the name
// and its caption are drawn whole, beside the figures of the other columns,
// which take what their captions and figures need and leave the name the
// rest of the grid.
TEST_F(FaturaSatir, TheProductNameIsReadWholeOnASmallScreen)
{
    // Created before the window is opened and kept until the test ends, so the window is laid out
    // and measured under the small screen's conditions.
    const qv::test::KucukEkran ekran;
    // Picked to be wide in several columns at once: a long name, a price of 12345.67 and, with
    // quantity 250, an amount of 3086417.50.
    addProduct(QStringLiteral("G1"), QStringLiteral("Çikolatalı Gofret Fındık Kremalı 36 gr"), 20,
               QStringLiteral("12345.67"));
    exec(QStringLiteral("update tanimlar set depo_id = ?"), {addWarehouse(QStringLiteral("Merkez Ana Depo"))});
    Frm_DataModule->Tbl_Tanimlar->close();
    Frm_DataModule->Tbl_Tanimlar->open();
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("G1"), QStringLiteral("250"));
        QTableView* grid = w.satirPaneli->cxGrid1;
        for (const char* k : {"STOK_KODU", "STOK_ADI", "DEPO_ID", "MIKTAR", "FIYAT", "KDV_DURUM", "KDV_ORANI", "TUTAR"}) {
            // The checks run in a loop, so the column's name is added to a failure message to tell
            // which one did not fit.
            SCOPED_TRACE(k);
            const QModelIndex h = hucre(w, k);
            EXPECT_TRUE(qv::test::hucreSigar(*grid, h));
            EXPECT_TRUE(qv::test::basligiSigar(*grid->horizontalHeader(), h.column()));
        }
        qv::test::expectFits(w, qv::test::kKucukEkran);
        w.bt_iptal->click();
    });
}

// The text typed below the grid belongs to the current line. It waits in the dataset's edit and is
// posted when the cursor leaves the line.
TEST_F(FaturaSatir, LineDescriptionIsPostedWithTheLinesNextPost)
{
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("K1"));
        urunEkle(w, QStringLiteral("D1"));
        QLineEdit* ed = w.satirPaneli->ed_satir_aciklama;
        ASSERT_TRUE(ed->isEnabled());
        satiraGit("STOK_ID", kalem);
        // Kept because the line is read again after the cursor has moved on to the other product.
        const qint64 satir = satirlar()->value(QStringLiteral("ID")).toLongLong();
        typeText(ed, QStringLiteral("Mavi"));
        EXPECT_TRUE(satirDegeri(satir, "ACIKLAMA").isEmpty()) << "not posted while typing";
        // Moving to the other line is the step that posts the pending edit; no save button is
        // involved.
        satiraGit("STOK_ID", defter);
        EXPECT_EQ(satirDegeri(satir, "ACIKLAMA"), QStringLiteral("Mavi"));
        EXPECT_TRUE(ed->text().isEmpty()) << "the editor follows the current line";
        w.bt_iptal->click();
    });
}

// The mode in which the product card opens depends on the user's rights: 0 with the right to
// change, 2 with the right to look only. Both cases use the same saved invoice.
TEST_F(FaturaSatir, StockCardOpensForEditingOnlyWithTheRightToChange)
{
    const qint64 fatura = kayitliFatura([&](TFrm_Fatura& w) { urunEkle(w, QStringLiteral("K1")); });
    struct Durum {
        QStringList haklar;
        int kartModu;
    };
    for (const Durum& d : {Durum{{QStringLiteral("FATURA"), QStringLiteral("DEGISTIR"), QStringLiteral("STOK")}, 0},
                           Durum{{QStringLiteral("FATURA"), QStringLiteral("INCELE"), QStringLiteral("STOK")}, 2}}) {
        // The rights are set before the window opens, and the window's own mode is chosen to
        // match: without DEGISTIR the invoice is opened for viewing.
        loginWith(d.haklar);
        // A value no card mode uses in this test, so a card that never opened fails the comparison
        // instead of passing as mode 0.
        int mod = -1;
        faturaAc(fatura, !d.haklar.contains(QStringLiteral("DEGISTIR")), [&](TFrm_Fatura& w) {
            onModal(QStringLiteral("Frm_Stok_Kart"), [&](QDialog& kart) {
                mod = Kart_Modu;
                // The card is closed with its own button, found by object name, so that the
                // handler returns and the lines are read again.
                kart.findChild<QPushButton*>(QStringLiteral("cxButton8"))->click();
            });
            // A view disables the card button with the other line buttons;
            // the card is reached here through the handler.
            w.satirPaneli->bt_stok_kartiClick();
            EXPECT_EQ(satirlar()->recordCount(), 1) << "lines re-read";
            w.bt_iptal->click();
        });
        EXPECT_EQ(mod, d.kartModu);
    }
}

// Viewing closes off each way to change a line: the buttons, the editable cells and the keyboard
// shortcut.
TEST_F(FaturaSatir, ViewModeDisablesEveryLineButton)
{
    const qint64 fatura = kayitliFatura([&](TFrm_Fatura& w) { urunEkle(w, QStringLiteral("K1")); });
    faturaAc(fatura, true, [&](TFrm_Fatura& w) {
        TFaturaSatirlari* p = w.satirPaneli;
        for (QPushButton* b : {p->bt_ekle, p->bt_sil, p->bt_barkod, p->bt_hizli, p->bt_excel, p->bt_duzenle,
                               p->bt_fiyat_sec, p->bt_toplu_fiyat, p->bt_kdv_dahil, p->bt_kdv_haric, p->bt_stok_karti,
                               p->bt_depo_durum})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        // Uses the price cell of an own line, which can be edited in the normal mode, so the
        // refusal comes from the view mode.
        EXPECT_FALSE(w.satirPaneli->cxGrid1->model()->flags(hucre(w, "FIYAT")) & Qt::ItemIsEditable);
        // Shift+Delete reaches nothing.
        QTest::keyClick(w.satirPaneli->cxGrid1, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        w.bt_iptal->click();
    });
}

// First tries the buttons on an empty invoice, where they must answer with a message, then on an
// invoice with one line, where the windows must open.
TEST_F(FaturaSatir, EditAndPriceChoiceNeedALine)
{
    int detay = 0, fiyat = 0;
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        TFaturaSatirlari* p = w.satirPaneli;
        p->bt_duzenle->click();
        p->bt_fiyat_sec->click();
        // Both messages must be there before they are read by position; a missing one ends the
        // function here instead of reading past the list.
        ASSERT_EQ(dialogs.messages().size(), 2);
        EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Kayıt bulunamadı !"));
        EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Bilgi"));
        // The two buttons warn differently: the edit button under "Bilgi", the price choice under
        // "Uyarı" and as a warning.
        EXPECT_EQ(dialogs.messages()[1].caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(dialogs.messages()[1].kind, qv::platform::MessageKind::Warning);
        dialogs.clear();
        p->bt_stok_karti->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kayıt bulunamadı !")});
        urunEkle(w, QStringLiteral("K1"));
        onModal(QStringLiteral("FaturaSatir_Detay"), [&detay](QDialog& d) {
            ++detay;
            // The cast relies on the object name the handler was registered for, which picks out
            // this type of window. Its own close button is clicked, so the regular way out is
            // covered too.
            static_cast<TFaturaSatir_Detay&>(d).bt_kapat->click();
        });
        onModal(QStringLiteral("Frm_Stok_Fiyat"), [&fiyat](QDialog& d) {
            ++fiyat;
            static_cast<TFrm_Stok_Fiyat&>(d).cxButton2->click();
        });
        p->bt_duzenle->click();
        p->bt_fiyat_sec->click();
        w.bt_iptal->click();
    });
    // Counted outside the window's function: exactly one opening each shows that the earlier
    // clicks without a line opened nothing and the later ones did.
    EXPECT_EQ(detay, 1);
    EXPECT_EQ(fiyat, 1);
}

} // namespace

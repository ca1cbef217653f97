/*
 * Checks how an invoice takes over waybills and order lines of its account, from the pending lists
 * to the saved stock and order figures. The fixture commits source documents first; a test then
 * opens the invoice window, picks an account, transfers from a tab and compares the rows inside
 * the open transaction with the committed ones after saving or cancelling. A transferred waybill
 * changes from 'I' to 'F' and carries the invoice's id, while an order line has its pending
 * quantity reduced. Goods must leave the stock once, whichever document moved them.
 */
#include "tests/documents/faturafixture.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "shell/belgemodlari.h"
#include "documents/fatura.h"
#include "documents/fatura_aktar.h"
#include "platform/modal.h"
#include "shell/datamodule.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTime>

namespace {

using qv::data::DataSet;

// One waybill line. Quantity and price are text, so decimals such as 9.5 reach the database
// without passing through a double. siparisSatiri stays null unless the line delivers an order
// line.
struct Kalem {
    qint64 stok;
    QString miktar;
    QString fiyat;
    QVariant siparisSatiri = {};
};

// Committed waybills and orders of the accounts, and an invoice that takes
// them over.
class FaturaAktar : public qv::test::FaturaFixture {
protected:
    // The product cards hold list prices of 10 and 22 and VAT rates of 20 and 10. Tests choose
    // other values in orders and special prices, so the source of a transferred value can be
    // recognised.
    FaturaAktar()
    {
        musteri = addAccount(QStringLiteral("Çağlar Kırtasiye Ltd."), QStringLiteral("1234567890"));
        baska = addAccount(QStringLiteral("Öztürk Gıda"));
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"), 20, QStringLiteral("10"));
        defter = addProduct(QStringLiteral("DFT-02"), QStringLiteral("Çizgili Defter"), 10, QStringLiteral("22"));
    }
    // These hooks are globals, and a test may have set them to lambdas that refer to its local
    // variables, so they must not outlive the test.
    ~FaturaAktar() override
    {
        Irsaliye_Incele_Ac = nullptr;
        Siparis_Incele_Ac = nullptr;
    }

    // Takes the key from the database generator, as the rows need their ids before they are
    // inserted. Generator values are not undone by a rollback, so a number is not handed out
    // twice.
    qint64 yeniId(const char* generator)
    {
        return committed(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(QString::fromLatin1(generator)))
            .toLongLong();
    }

    // A waybill that posted its stock, waiting to be invoiced ('I') unless
    // told otherwise.
    qint64 irsaliye(qint64 cari, int tipi, const QString& no, const QList<Kalem>& kalemler,
                    const QString& durum = QStringLiteral("I"))
    {
        const qint64 id = yeniId("GEN_IRSALIYE_ID");
        // Kinds 50, 53 and 55 bring goods in (1), anything else sends them out (2); a sale waybill
        // of kind 54 therefore gets 2.
        const int yon = (tipi == 50 || tipi == 53 || tipi == 55) ? 1 : 2;
        exec(QStringLiteral("insert into IRSALIYE (ID, TIPI, GIRIS_CIKIS, CARI_ID, TARIH, SAAT, EVRAK_NO, STOK_ISLE, "
                            "FATURA_IRSALIYE) values (?, ?, ?, ?, ?, ?, ?, 'True', ?)"),
             {id, tipi, yon, cari, QDate::currentDate(), QTime(9, 30), no, durum});
        // The waybill number goes into each line's description, so a line found later in an
        // invoice can be traced to the document it came from.
        for (const Kalem& k : kalemler)
            exec(QStringLiteral("insert into IRSALIYE_SATIR (ID, IRSALIYE_ID, STOK_ID, MIKTAR, FIYAT, STOK_ISLE, "
                                "SIPARIS_SATIR_ID, ACIKLAMA) values (?, ?, ?, ?, ?, 'True', ?, ?)"),
                 {yeniId("GEN_IRSALIYE_SATIR_ID"), id, k.stok, k.miktar, k.fiyat, k.siparisSatiri,
                  QStringLiteral("irsaliye %1").arg(no)});
        return id;
    }

    qint64 siparis(qint64 cari, int tipi, const QString& no)
    {
        const qint64 id = yeniId("GEN_SIPARIS_ID");
        // Kind 100 is stored as outgoing (2), any other kind as incoming (1); the tests use 101
        // for a purchase order.
        exec(QStringLiteral("insert into SIPARIS (ID, TIPI, GIRIS_CIKIS, CARI_ID, TARIH, SAAT, EVRAK_NO) "
                            "values (?, ?, ?, ?, ?, ?, ?)"),
             {id, tipi, tipi == 100 ? 2 : 1, cari, QDate::currentDate(), QTime(8, 0), no});
        return id;
    }
    qint64 siparisSatiri(qint64 siparisId, qint64 stok, const QString& miktar, const QString& fiyat,
                         const QString& iskonto, int kdvDurum, int kdvOrani)
    {
        const qint64 id = yeniId("GEN_SIPARIS_SATIR_ID");
        // Price, discount and VAT are stored on the order line itself, so a test can make them
        // differ from the product card and see which of the two the invoice takes.
        exec(QStringLiteral("insert into SIPARIS_SATIR (ID, SIPARIS_ID, STOK_ID, MIKTAR, FIYAT, ISKONTO_ORANI, "
                            "KDV_DURUM, KDV_ORANI, ACIKLAMA) values (?, ?, ?, ?, ?, ?, ?, ?, 'sipariş kalemi')"),
             {id, siparisId, stok, miktar, fiyat, iskonto, kdvDurum, kdvOrani});
        return id;
    }

    void ozelFiyat(qint64 cari, qint64 stok, const QString& satis)
    {
        exec(QStringLiteral("insert into OZEL_FIYAT (CARI_ID, STOK_ID, SATIS_FIYAT) values (?, ?, ?)"),
             {cari, stok, satis});
    }

    static void sekme(TFrm_Fatura& w, QWidget* sayfa) { w.sekmeler->setCurrentWidget(sayfa); }
    static int satirSayisi(QTableView* grid) { return grid->model()->rowCount(); }
    // Finds the column by its caption, so the tests do not depend on the column order. A missing
    // caption fails the test but returns an empty string, letting the remaining checks run.
    static QString hucre(QTableView* grid, int row, const QString& baslik)
    {
        auto* m = grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == baslik)
                return m->index(row, c).data().toString();
        ADD_FAILURE() << "no column " << baslik.toStdString();
        return {};
    }
    // Returns the first matching row or -1; callers must assert the result before they use it as a
    // row index.
    static int satirBul(QTableView* grid, const QString& baslik, const QString& deger)
    {
        for (int r = 0; r < satirSayisi(grid); ++r)
            if (hucre(grid, r, baslik) == deger)
                return r;
        return -1;
    }
    static qint64 faturaId(TFrm_Fatura& w) { return w.baslik()->value(QStringLiteral("ID")).toLongLong(); }
    // The account counts as locked once the field and both buttons beside it are disabled; a
    // single enabled one would still let the user change the account under transferred lines.
    static bool hesapKilitli(TFrm_Fatura& w)
    {
        return !w.ed_cari->isEnabled() && !w.bt_cari_sec->isEnabled() && !w.bt_yeni_cari->isEnabled();
    }

    qint64 musteri = 0;
    qint64 baska = 0;
    qint64 kalem = 0;
    qint64 defter = 0;
};

// The pending list is filtered by account, by state and by the waybill kind that belongs to the
// invoice kind. Of the five waybills each invoice kind may show just one: 54 for a sale, 50 for a
// purchase, 55 for a sale return.
TEST_F(FaturaAktar, PendingWaybillsAreTheAccountsOwnOfTheKindTheInvoiceKindInvoices)
{
    irsaliye(musteri, 54, QStringLiteral("S-1"), {{kalem, QStringLiteral("1"), QStringLiteral("0")}});
    irsaliye(musteri, 50, QStringLiteral("A-1"), {{kalem, QStringLiteral("1"), QStringLiteral("0")}});
    irsaliye(musteri, 55, QStringLiteral("SI-1"), {{kalem, QStringLiteral("1"), QStringLiteral("0")}});
    // Already invoiced, so it must stay out of the sale invoice's list although its account and
    // kind match.
    irsaliye(musteri, 54, QStringLiteral("S-F"), {{kalem, QStringLiteral("1"), QStringLiteral("0")}},
             QStringLiteral("F"));
    irsaliye(baska, 54, QStringLiteral("S-B"), {{kalem, QStringLiteral("1"), QStringLiteral("0")}});

    const struct {
        const char* menu;
        QString no;
    } durumlar[] = {{"Satış Faturası", QStringLiteral("S-1")},
                    {"Alış Faturası", QStringLiteral("A-1")},
                    {"Satış İade Faturası", QStringLiteral("SI-1")}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.menu);
        yeniFatura(d.menu, [&](TFrm_Fatura& w) {
            // Without an account there is nobody's waybill to list.
            sekme(w, w.aktarim->tab_irsaliyeler);
            EXPECT_EQ(satirSayisi(w.aktarim->grid_irsaliyeler), 0);
            sekme(w, w.tab_genel);

            cariSec(w, musteri);
            // The transfer button does not transfer anything by itself; it brings the waybill tab
            // to the front, where the list is now filled for the chosen account.
            w.bt_irsaliye_aktar->click();
            EXPECT_EQ(w.sekmeler->currentWidget(), w.aktarim->tab_irsaliyeler);
            ASSERT_EQ(satirSayisi(w.aktarim->grid_irsaliyeler), 1);
            EXPECT_EQ(hucre(w.aktarim->grid_irsaliyeler, 0, QStringLiteral("İrsaliye No")), d.no);
            EXPECT_EQ(hucre(w.aktarim->grid_irsaliyeler, 0, QStringLiteral("İ/F")), QStringLiteral("I"));
            EXPECT_EQ(hucre(w.aktarim->grid_irsaliyeler, 0, QStringLiteral("Cari Adı/Ünvanı")),
                      QStringLiteral("Çağlar Kırtasiye Ltd."));
            w.bt_iptal->click();
        });
    }
    expectQuiet();
}

// Follows two waybills through the transfer of the whole list, first inside the open invoice and
// then after saving. It covers the price choice, the links back to the source rows, the account
// lock and the stock, which must not move a second time.
TEST_F(FaturaAktar, AllWaybillsBecomeThisInvoicesLinesPricedAndTheStockMovesOnce)
{
    // Waybill price 0 keeps the special price; a positive one overrides it.
    ozelFiyat(musteri, kalem, QStringLiteral("8"));
    ozelFiyat(musteri, defter, QStringLiteral("20"));
    const qint64 i1 = irsaliye(musteri, 54, QStringLiteral("S-1"),
                               {{kalem, QStringLiteral("3"), QStringLiteral("0")},
                                {defter, QStringLiteral("2"), QStringLiteral("15")}});
    const qint64 i2 = irsaliye(musteri, 54, QStringLiteral("S-2"), {{kalem, QStringLiteral("1"), QStringLiteral("12")}});
    // Gives movement count and total outgoing quantity as one text. The pens left on two waybills,
    // 3 and 1, hence "2/4" before the invoice exists.
    const QString stokSql = QStringLiteral("select count(*) || '/' || cast(sum(cikis) as integer) from stok_hareket "
                                           "where stok_id = ?");
    ASSERT_EQ(committed(stokSql, {kalem}).toString(), QStringLiteral("2/4"));

    qint64 id = 0;
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        // The id is kept outside the lambda because the committed checks run after the window has
        // closed.
        id = faturaId(w);
        cariSec(w, musteri);
        sekme(w, w.aktarim->tab_irsaliyeler);
        ASSERT_EQ(satirSayisi(w.aktarim->grid_irsaliyeler), 2);
        w.aktarim->bt_irsaliye_tumu->click();

        // One "state:invoice id" entry per waybill, in key order; a waybill without an invoice
        // would show 0 instead of making the whole text null.
        const QString ozet = QStringLiteral(
            "select list(fatura_irsaliye || ':' || coalesce(fatura_id, 0), ',') from "
            "(select fatura_irsaliye, fatura_id from irsaliye where id in (?, ?) order by id)");
        EXPECT_EQ(inside(ozet, {i1, i2}).toString(), QStringLiteral("F:%1,F:%1").arg(id));
        // Packs one line into a text: product, quantity, price, kind, stock flag, waybill, the
        // waybill found through the source line, and description. Comparing the two waybill ids
        // shows that header link and line link agree.
        const QString satirlar = QStringLiteral(
            "select list(s.stok_id || '|' || cast(s.miktar as integer) || '|' || s.fiyat || '|' || s.tipi || '|' "
            "|| s.stok_isle || '|' || s.irsaliye_id || '|' || (select irsaliye_id from irsaliye_satir "
            "where id = s.irsaliye_satir_id) || '|' || s.aciklama, ',') from "
            "(select * from fatura_satir where fatura_id = ? order by id) s");
        // The pen of S-1 had price 0 and gets the special price 8; the notebook keeps 15 over its
        // special 20, and the pen of S-2 keeps 12 over 8. The lines retain the waybill kind 54,
        // not the invoice's 74.
        EXPECT_EQ(inside(satirlar, {id}).toString(),
                  QStringLiteral("%1|3|8.0000|54|True|%3|%3|irsaliye S-1,%2|2|15.0000|54|True|%3|%3|irsaliye S-1,"
                                 "%1|1|12.0000|54|True|%4|%4|irsaliye S-2")
                      .arg(kalem)
                      .arg(defter)
                      .arg(i1)
                      .arg(i2));

        EXPECT_TRUE(hesapKilitli(w));
        EXPECT_EQ(w.sekmeler->currentWidget(), w.tab_genel);
        EXPECT_EQ(w.baslik()->value(QStringLiteral("EF_IRSALIYE_YGECER")).toString(), QStringLiteral("False"));
        // The database totalled the lines: 24 + 30 + 12 before VAT.
        EXPECT_EQ(text(w.baslik()->value(QStringLiteral("MATRAH"))), QStringLiteral("66.0000"));

        // The tab is entered again to see the current state: what was transferred has left the
        // pending list and must now appear among the linked waybills.
        sekme(w, w.aktarim->tab_irsaliyeler);
        EXPECT_EQ(satirSayisi(w.aktarim->grid_irsaliyeler), 0);
        sekme(w, w.aktarim->tab_bagli);
        ASSERT_EQ(satirSayisi(w.aktarim->grid_bagli), 2);
        EXPECT_EQ(hucre(w.aktarim->grid_bagli, 1, QStringLiteral("İrsaliye No")), QStringLiteral("S-2"));
        EXPECT_EQ(hucre(w.aktarim->grid_bagli, 1, QStringLiteral("İ/F")), QStringLiteral("F"));
        w.bt_kaydet->click();
    });
    expectQuiet();

    // The same links are now read from outside the invoice's transaction, which proves that saving
    // committed the waybill side together with the invoice.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from irsaliye where fatura_id = ? and fatura_irsaliye = 'F'"),
                        {id})
                  .toInt(),
              2);
    EXPECT_EQ(committed(QStringLiteral("select ef_irsaliye_ygecer from fatura where id = ?"), {id}).toString(),
              QStringLiteral("False"));
    // The waybills moved the goods; the invoice that took them over did not.
    EXPECT_EQ(committed(stokSql, {kalem}).toString(), QStringLiteral("2/4"));
    EXPECT_EQ(committed(stokSql, {defter}).toString(), QStringLiteral("1/2"));
    // A movement caused by an invoice line would carry fatura_satir_id, so none may exist here
    // even though the lines have their stock flag set to 'True'.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from stok_hareket where fatura_satir_id is not null")).toInt(), 0);
}

// Transfers one waybill and then an order, and cancels. The transfers change rows of other
// documents while the invoice is still open, so cancelling has to restore those as well as drop
// the invoice.
TEST_F(FaturaAktar, TheSelectedWaybillAloneAndCancelGivesEverythingBack)
{
    const qint64 i1 = irsaliye(musteri, 54, QStringLiteral("S-1"), {{kalem, QStringLiteral("3"), QStringLiteral("5")}});
    const qint64 i2 = irsaliye(musteri, 54, QStringLiteral("S-2"), {{defter, QStringLiteral("1"), QStringLiteral("7")}});
    const qint64 sip = siparis(musteri, 100, QStringLiteral("SP-1"));
    const qint64 ss = siparisSatiri(sip, kalem, QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("0"), 1, 20);

    qint64 id = 0;
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        id = faturaId(w);
        cariSec(w, musteri);
        sekme(w, w.aktarim->tab_irsaliyeler);
        ASSERT_EQ(satirSayisi(w.aktarim->grid_irsaliyeler), 2);
        // The second row is S-2, the waybill with the higher id; S-1 must remain untouched by the
        // transfer that follows.
        w.aktarim->grid_irsaliyeler->selectRow(1);
        w.aktarim->bt_irsaliye_secili->click();
        EXPECT_EQ(inside(QStringLiteral("select fatura_irsaliye from irsaliye where id = ?"), {i1}).toString(),
                  QStringLiteral("I"));
        EXPECT_EQ(inside(QStringLiteral("select fatura_id from irsaliye where id = ?"), {i2}).toLongLong(), id);
        EXPECT_EQ(inside(QStringLiteral("select list(irsaliye_id) from fatura_satir where fatura_id = ?"), {id})
                      .toString(),
                  QString::number(i2));
        sekme(w, w.aktarim->tab_irsaliyeler);
        // The row that was not selected is still offered, so a second transfer into the same
        // invoice stays possible.
        ASSERT_EQ(satirSayisi(w.aktarim->grid_irsaliyeler), 1);
        EXPECT_EQ(hucre(w.aktarim->grid_irsaliyeler, 0, QStringLiteral("İrsaliye No")), QStringLiteral("S-1"));

        sekme(w, w.aktarim->tab_siparisler);
        w.aktarim->bt_siparis_tumu->click();
        // The pending quantity falls from 4 to 0 as soon as the order line is transferred, without
        // waiting for the invoice to be saved.
        EXPECT_EQ(text(inside(QStringLiteral("select bekleyen_miktar from siparis_satir where id = ?"), {ss})),
                  QStringLiteral("0.0000"));
        w.bt_iptal->click();
    });
    expectQuiet();

    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 0);
    // Both conditions matter: a waybill back at 'I' that still carried the id of the discarded
    // invoice would not count as returned.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from irsaliye where fatura_irsaliye = 'I' "
                                       "and fatura_id is null")).toInt(),
              2);
    // The order line is back at status 1 with its full quantity of 4 pending.
    EXPECT_EQ(committed(QStringLiteral("select statu || '/' || bekleyen_miktar from siparis_satir where id = ?"), {ss})
                  .toString(),
              QStringLiteral("1/4.0000"));
    // The window's own datasets give nothing away after it closed.
    EXPECT_FALSE(Frm_DataModule->Tbl_Irsaliye_Aktar->isActive());
    EXPECT_FALSE(Frm_DataModule->Tbl_Siparis_Aktar->isActive());
}

// An order line partly delivered by a waybill is invoiced for the rest. The test traces the
// quantity through list, invoice line, order status and stock, and checks that the commercial
// terms come from the order.
TEST_F(FaturaAktar, AnOrderLineComesWithWhatIsStillPendingAndIsDeliveredBySaving)
{
    const qint64 sip = siparis(musteri, 100, QStringLiteral("SP-7"));
    // The terms differ on purpose from the product card: price 9.5 instead of 10, VAT 8 instead of
    // 20, and a discount of 10 percent.
    const qint64 ss1 = siparisSatiri(sip, kalem, QStringLiteral("5"), QStringLiteral("9.5"), QStringLiteral("10"), 1, 8);
    const qint64 ss2 = siparisSatiri(sip, defter, QStringLiteral("2"), QStringLiteral("30"), QStringLiteral("0"), 2, 10);
    // Two of the five pens went out on a waybill already.
    irsaliye(musteri, 54, QStringLiteral("S-9"), {{kalem, QStringLiteral("2"), QStringLiteral("9.5"), ss1}});
    // Neither a purchase order nor another account's order is offered.
    siparisSatiri(siparis(musteri, 101, QStringLiteral("AL-1")), kalem, QStringLiteral("1"), QStringLiteral("1"),
                  QStringLiteral("0"), 1, 20);
    // Same kind and product as the offered line but another account, so just the account filter
    // can keep it out.
    siparisSatiri(siparis(baska, 100, QStringLiteral("SP-B")), kalem, QStringLiteral("1"), QStringLiteral("1"),
                  QStringLiteral("0"), 1, 20);

    qint64 id = 0;
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        id = faturaId(w);
        cariSec(w, musteri);
        QTableView* g = w.aktarim->grid_siparisler;
        sekme(w, w.aktarim->tab_siparisler);
        // Exactly two rows are required, because the check below reaches the other row as 1 - r.
        ASSERT_EQ(satirSayisi(g), 2);
        // The row is looked up by product code, so the test does not rely on the order in which
        // the order lines are listed.
        const int r = satirBul(g, QStringLiteral("Ürün Kodu"), QStringLiteral("KLM-01"));
        ASSERT_GE(r, 0);
        EXPECT_EQ(hucre(g, r, QStringLiteral("Sipariş No")), QStringLiteral("SP-7"));
        EXPECT_EQ(hucre(g, r, QStringLiteral("Statü")), QStringLiteral("Bekliyor"));
        EXPECT_EQ(hucre(g, r, QStringLiteral("Kdv Durumu")), QStringLiteral("Hariç"));
        EXPECT_EQ(hucre(g, 1 - r, QStringLiteral("Kdv Durumu")), QStringLiteral("Dahil"));
        // Of the 5 ordered pens 2 went out on S-9, leaving 3. Comparing just the first character
        // keeps the check independent of how decimals are displayed.
        EXPECT_EQ(hucre(g, r, QStringLiteral("Bekleyen Miktar")).toStdString().substr(0, 1), "3");
        // An invalid foreground value means the view uses its default text colour, so this pending
        // line is not highlighted.
        EXPECT_FALSE(g->model()->index(r, 0).data(Qt::ForegroundRole).isValid());

        g->selectRow(r);
        w.aktarim->bt_siparis_secili->click();
        // Nullable ids are shown as '-', because in SQL a single null would turn the whole
        // concatenated text into null.
        const QString satir = QStringLiteral(
            "select stok_id || '|' || miktar || '|' || fiyat || '|' || iskonto_orani || '|' || kdv_durum || '|' "
            "|| kdv_orani || '|' || siparis_satir_id || '|' || coalesce(cast(depo_id as varchar(10)), '-') || '|' || tipi || '|' "
            "|| giris_cikis || '|' || stok_isle || '|' || coalesce(cast(irsaliye_id as varchar(10)), '-') || '|' || aciklama "
            "from fatura_satir where fatura_id = ?");
        // The line takes the remaining 3, not the ordered 5, with the order's price, discount and
        // VAT. It has no waybill, so it gets the invoice kind 74 and keeps its stock flag, in
        // contrast to the lines taken from waybills.
        EXPECT_EQ(inside(satir, {id}).toString(),
                  QStringLiteral("%1|3.0000|9.5000|10.0000|1|8.0000|%2|-|74|2|True|-|sipariş kalemi").arg(kalem).arg(ss1));
        EXPECT_TRUE(hesapKilitli(w));
        EXPECT_EQ(w.sekmeler->currentWidget(), w.tab_genel);
        EXPECT_EQ(w.satirlar()->recordCount(), 1);
        w.bt_kaydet->click();
    });
    expectQuiet();

    const QString durum = QStringLiteral(
        "select statu || '/' || teslim_miktari || '/' || bekleyen_miktar from siparis_satir where id = ?");
    // Delivered is 5, made up of 2 by the waybill and 3 by this invoice; with nothing left pending
    // the status goes from 1 to 2.
    EXPECT_EQ(committed(durum, {ss1}).toString(), QStringLiteral("2/5.0000/0.0000"));
    // The notebook line was offered in the same list but not selected, so its figures must be
    // unchanged.
    EXPECT_EQ(committed(durum, {ss2}).toString(), QStringLiteral("1/0.0000/2.0000"));
    // An order line invoiced without a waybill moves the stock itself.
    EXPECT_EQ(committed(QStringLiteral("select cast(sum(cikis) as integer) from stok_hareket where stok_id = ?"), {kalem})
                  .toInt(),
              5);
    // The total of 5 above includes the waybill's 2; the invoice itself contributes a single
    // movement, for the remaining 3.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from stok_hareket where fatura_ref = ?"), {id}).toInt(), 1);
}

// Enters the window by the other route: the caller prepares the invoice header and leaves the
// waybill's id in globals, and the window makes the transfer itself while opening. The result must
// match a transfer by button.
TEST_F(FaturaAktar, AnInvoiceOpenedFromAWaybillTakesItOver)
{
    ozelFiyat(musteri, kalem, QStringLiteral("8"));
    irsaliye(musteri, 54, QStringLiteral("S-0"), {{defter, QStringLiteral("1"), QStringLiteral("1")}});
    // The price of 0 lets the special price of 8 apply, which shows that this route prices the
    // lines in the same way.
    const qint64 irs = irsaliye(musteri, 54, QStringLiteral("S-1"), {{kalem, QStringLiteral("2"), QStringLiteral("0")}});

    // What the waybill list's "Faturalandır" leaves for the window.
    DataSet* h = Frm_DataModule->Tbl_Fatura;
    TFrm_DataModule::ensureOpen(h);
    // The line dataset has to be open too, since the window starts from datasets that the caller
    // has prepared.
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Fatura_Satir);
    h->append();
    h->fieldByName(QStringLiteral("TIPI")).setValue(74);
    h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(2);
    h->fieldByName(QStringLiteral("TARIH")).setValue(QDate::currentDate());
    h->fieldByName(QStringLiteral("SAAT")).setValue(QTime::currentTime());
    h->fieldByName(QStringLiteral("CARI_ID")).setValue(musteri);
    // Posting writes the header row, so that transferred lines can refer to its id; the edit that
    // follows returns the dataset to the state in which the window takes it over.
    h->post();
    h->edit();
    const qint64 id = h->value(QStringLiteral("ID")).toLongLong();
    // These three globals form the request to the window. The waybill id is narrowed to int, so it
    // has to fit into one.
    Fatura_Modu = 1;
    Irsaliyeden_Ac = 1;
    Aktarilacak_Irsaliye = int(irs);

    // Without this flag the test would pass if the window failed to open, because the checks
    // inside the callback would simply not run.
    bool gosterildi = false;
    onModal(QStringLiteral("Frm_Fatura"), [&](QDialog& d) {
        gosterildi = true;
        auto& w = static_cast<TFrm_Fatura&>(d);
        // The transfer is already complete when the callback starts: no button has been clicked at
        // this point.
        EXPECT_EQ(inside(QStringLiteral("select fatura_irsaliye || ':' || fatura_id from irsaliye where id = ?"), {irs})
                      .toString(),
                  QStringLiteral("F:%1").arg(id));
        EXPECT_EQ(inside(QStringLiteral("select list(stok_id || '|' || fiyat || '|' || irsaliye_id) "
                                        "from fatura_satir where fatura_id = ?"),
                         {id})
                      .toString(),
                  QStringLiteral("%1|8.0000|%2").arg(kalem).arg(irs));
        EXPECT_EQ(w.satirlar()->recordCount(), 1);
        EXPECT_TRUE(hesapKilitli(w));
        EXPECT_EQ(w.baslik()->value(QStringLiteral("EF_IRSALIYE_YGECER")).toString(), QStringLiteral("False"));
        // Only the other waybill is still waiting.
        sekme(w, w.aktarim->tab_irsaliyeler);
        ASSERT_EQ(satirSayisi(w.aktarim->grid_irsaliyeler), 1);
        EXPECT_EQ(hucre(w.aktarim->grid_irsaliyeler, 0, QStringLiteral("İrsaliye No")), QStringLiteral("S-0"));
        w.bt_kaydet->click();
    });
    {
        // The inner block destroys the window before the globals and the committed rows are
        // checked.
        TFrm_Fatura w;
        qv::platform::runModal(w);
    }
    EXPECT_TRUE(gosterildi);
    expectQuiet();
    // The request must be used up: if it stayed set, the next invoice window opened would try to
    // take over the same waybill.
    EXPECT_EQ(Irsaliyeden_Ac, 0);
    EXPECT_EQ(Aktarilacak_Irsaliye, -1);
    EXPECT_EQ(committed(QStringLiteral("select fatura_id from irsaliye where id = ?"), {irs}).toLongLong(), id);
    EXPECT_EQ(committed(QStringLiteral("select ef_irsaliye_ygecer from fatura where id = ?"), {id}).toString(),
              QStringLiteral("False"));
}

// The buttons that open a source document depend on two global hooks. The first invoice runs
// without them, the second with recording hooks, and the third is a view, in which even set hooks
// must not enable anything.
TEST_F(FaturaAktar, InceleShowsTheSelectedDocumentReadOnlyAndAViewTransfersNothing)
{
    const qint64 i1 = irsaliye(musteri, 54, QStringLiteral("S-1"), {{kalem, QStringLiteral("1"), QStringLiteral("3")}});
    const qint64 i2 = irsaliye(musteri, 54, QStringLiteral("S-2"), {{defter, QStringLiteral("1"), QStringLiteral("3")}});
    const qint64 sip = siparis(musteri, 100, QStringLiteral("SP-1"));
    siparisSatiri(sip, kalem, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), 1, 20);

    // Without the waybill and order windows the buttons stay disabled.
    Irsaliye_Incele_Ac = nullptr;
    Siparis_Incele_Ac = nullptr;
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        EXPECT_FALSE(w.aktarim->bt_irsaliye_incele->isEnabled());
        EXPECT_FALSE(w.aktarim->bt_bagli_incele->isEnabled());
        EXPECT_FALSE(w.aktarim->bt_siparis_incele->isEnabled());
        // Transferring does not need the hooks, so this button stays usable while the three
        // viewing buttons are disabled.
        EXPECT_TRUE(w.aktarim->bt_irsaliye_tumu->isEnabled());
        w.bt_iptal->click();
    });

    QStringList gorulen;
    // Records what the other window would find when it opens: the selected document, mode 4, its
    // line count and whether either dataset accepts changes. The state has to be read inside the
    // hook, since it is put back afterwards.
    Irsaliye_Incele_Ac = [&](QWidget*) {
        DataSet* b = Frm_DataModule->Tbl_Irsaliye;
        gorulen << QStringLiteral("irsaliye %1 mod %2 %3 satir %4")
                       .arg(b->value(QStringLiteral("ID")).toString())
                       .arg(Irsaliye_Modu)
                       .arg(b->canModify() || Frm_DataModule->Tbl_Irsaliye_Satir->canModify() ? u"yazılır" : u"salt")
                       .arg(Frm_DataModule->Tbl_Irsaliye_Satir->recordCount());
    };
    Siparis_Incele_Ac = [&](QWidget*) {
        DataSet* b = Frm_DataModule->Tbl_Siparis;
        gorulen << QStringLiteral("siparis %1 mod %2 %3")
                       .arg(b->value(QStringLiteral("ID")).toString())
                       .arg(Siparis_Modu)
                       .arg(b->canModify() || Frm_DataModule->Tbl_Siparis_Satir->canModify() ? u"yazılır" : u"salt");
    };

    qint64 id = 0;
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        id = faturaId(w);
        cariSec(w, musteri);
        sekme(w, w.aktarim->tab_irsaliyeler);
        // The second row is S-2. It is viewed while pending, then transferred and viewed again
        // from the linked list, which is why its id is expected twice.
        w.aktarim->grid_irsaliyeler->selectRow(1);
        w.aktarim->bt_irsaliye_incele->click();
        w.aktarim->bt_irsaliye_secili->click();
        sekme(w, w.aktarim->tab_bagli);
        w.aktarim->bt_bagli_incele->click();
        sekme(w, w.aktarim->tab_siparisler);
        w.aktarim->bt_siparis_incele->click();
        w.bt_kaydet->click();
    });
    expectQuiet();
    // The calls must arrive in the order of the clicks, with both datasets of each document
    // read-only.
    EXPECT_EQ(gorulen, (QStringList{QStringLiteral("irsaliye %1 mod 4 salt satir 1").arg(i2),
                                    QStringLiteral("irsaliye %1 mod 4 salt satir 1").arg(i2),
                                    QStringLiteral("siparis %1 mod 4 salt").arg(sip)}));
    // The read-only state was set just for the viewing. If it remained, the waybill and order
    // datasets, which are shared through the data module, would refuse later edits.
    EXPECT_TRUE(Frm_DataModule->Tbl_Irsaliye->canModify());
    EXPECT_TRUE(Frm_DataModule->Tbl_Siparis_Satir->canModify());
    EXPECT_EQ(Irsaliye_Modu, 0);
    EXPECT_EQ(Siparis_Modu, 0);

    faturaAc(id, true, [&](TFrm_Fatura& w) {
        // The list includes the viewing buttons although both hooks are set, so here it is the
        // view mode that disables them.
        for (QPushButton* b : {w.aktarim->bt_irsaliye_secili, w.aktarim->bt_irsaliye_tumu,
                               w.aktarim->bt_irsaliye_incele, w.aktarim->bt_bagli_incele, w.aktarim->bt_siparis_secili,
                               w.aktarim->bt_siparis_tumu, w.aktarim->bt_siparis_incele})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        sekme(w, w.aktarim->tab_bagli);
        // The linked waybill is still listed in a view, which shows that the tab is filled even
        // with its buttons disabled.
        EXPECT_EQ(satirSayisi(w.aktarim->grid_bagli), 1);
        w.bt_iptal->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select fatura_irsaliye from irsaliye where id = ?"), {i1}).toString(),
              QStringLiteral("I"));
    // The hooks refer to the local list of records, so they are released before that list goes out
    // of scope.
    Irsaliye_Incele_Ac = nullptr;
    Siparis_Incele_Ac = nullptr;
}

} // namespace

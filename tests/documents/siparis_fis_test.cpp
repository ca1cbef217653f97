/*
 * Works through the order and receipt windows: entering, numbering, saving, cancelling, printing,
 * importing and read-only viewing. yeni runs a command of the main window and passes the window
 * that opens to a lambda, which fills it with hesap and urun and ends it with F2 to save or F3 to
 * leave without saving. While it is open, the document lives in the datasets of Frm_DataModule and
 * in a transaction that inside reads; committed sees it only once it is saved. A lambda has to end
 * its window, because the test goes on only then and the destructor expects none to be left.
 */
#include "tests/documents/faturafixture.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "documents/fatura.h"
#include "documents/fatura_aktar.h"
#include "documents/fatura_satir.h"
#include "documents/fis.h"
#include "documents/siparis.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/yenibelge.h"
#include "stock/stok_sec.h"
#include "platform/choosers.h"
#include "platform/service.h"
#include "platform/xlsxexport.h"
#include "stock/islem_excel.h"
#include "tests/report/pdftext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

using qv::data::DataSet;

class SiparisFis : public qv::test::FaturaFixture {
protected:
    SiparisFis()
    {
        loginWith({QStringLiteral("SIPARIS"), QStringLiteral("FIS"), QStringLiteral("STOK"), QStringLiteral("CARI"),
                   QStringLiteral("EKLE"), QStringLiteral("DEGISTIR"), QStringLiteral("SIL"),
                   QStringLiteral("INCELE")});
        registerOrderWindow();
        registerReceiptWindow();
        // Program-wide variables that would otherwise keep the value an earlier test left.
        Siparis_Modu = 0;
        Fis_Modu = 0;
        musteri = addAccount(QStringLiteral("Çağlar Kırtasiye Ltd."), QStringLiteral("1234567890"));
        // Tax 20 percent, sale price 10, purchase price 6. The expected totals below rest on
        // these.
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"), 20, QStringLiteral("10"),
                           QStringLiteral("6"));
        // The printing test needs the report templates below the program folder. QFile::copy makes
        // no folders, so mkpath has to come first.
        QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
        for (const char* ad : {"Rapor/Siparis.fr3", "Rapor/Fis.fr3"})
            QFile::copy(QFINDTESTDATA(QStringLiteral("../../") + QString::fromLatin1(ad)),
                        QDir(programFolder()).filePath(QString::fromLatin1(ad)));
    }
    ~SiparisFis() override
    {
        // Empties the shell's entries, which outlive the fixture, so that the next test does not
        // meet this one's windows.
        qv::shell::setDocumentWindow(QStringLiteral("Siparis"), {});
        qv::shell::setDocumentWindow(QStringLiteral("Fis"), {});
        Siparis_Incele_Ac = nullptr;
        // Both are null again only when the test has closed the windows it opened.
        EXPECT_EQ(Frm_Siparis, nullptr);
        EXPECT_EQ(Frm_Fis, nullptr);
    }

    // A new document of the main window's command.
    template <class W> void yeni(const char* area, const QString& caption, std::function<void(W&)> drive)
    {
        SCOPED_TRACE(caption.toStdString());
        ac<W>(
            [&] {
                // Commands are found by area and caption, so a caption must match to the letter,
                // down to the double blank in that of the sales receipt.
                auto& komutlar = qv::shell::commands();
                komutlar.run(komutlar.command(QString::fromLatin1(area), caption));
                return true;
            },
            std::move(drive));
    }

    // setCurrentIndex alone sends no activated signal, which Qt keeps for a choice made by the
    // user; it is sent by hand so that the window reacts as to a real choice. The index is the one
    // whose data is id, and a missing account ends the function.
    static void hesap(QComboBox* kutu, qint64 id)
    {
        const int i = kutu->findData(id);
        ASSERT_GE(i, 0);
        kutu->setCurrentIndex(i);
        emit kutu->activated(i);
    }
    // Two steps in this order: urunSec sets up the product and quantity, and the panel's button
    // turns them into a line.
    void urun(TFaturaSatirlari* panel, const QString& miktar)
    {
        urunSec(QStringLiteral("KLM-01"), miktar);
        panel->bt_ekle->click();
    }
    // A committed order of the customer with one line of `miktar` pens.
    qint64 siparisVar(const QString& miktar, qint64* satir)
    {
        // The keys are drawn first, because the line needs the header's and the caller gets the
        // line's through satir, to book deliveries against it.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_SIPARIS_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into SIPARIS (ID, TIPI, GIRIS_CIKIS, TARIH, EVRAK_NO, CARI_ID) "
                            "values (?, 100, 2, current_date, 'S-1', ?)"),
             {id, musteri});
        *satir = committed(QStringLiteral("select gen_id(GEN_SIPARIS_SATIR_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into SIPARIS_SATIR (ID, SIPARIS_ID, TIPI, GIRIS_CIKIS, TARIH, CARI_ID, STOK_ID, "
                            "MIKTAR, FIYAT) values (?, ?, 100, 2, current_date, ?, ?, ?, 10)"),
             {*satir, id, musteri, kalem, miktar});
        return id;
    }

    qint64 musteri = 0;
    qint64 kalem = 0;
};

// Each order kind: a line added, saved; only the received order is numbered
// and moves the counter, and only once it is saved.
TEST_F(SiparisFis, EachOrderKindIsSavedWithItsNumber)
{
    // An empty no stands for an order that is given no number. The received order comes first, so
    // the placed one afterwards also shows that it leaves the counter at 000001.
    const struct {
        const char* caption;
        int tipi;
        const char* no;
    } kinds[] = {{"Alınan Sipariş (Satış)", 100, "000001"}, {"Verilen Sipariş (Satınalma)", 101, ""}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.caption);
        qint64 id = 0;
        yeni<TFrm_Siparis>("Siparis", QString::fromUtf8(k.caption), [&](TFrm_Siparis& w) {
            DataSet* h = Frm_DataModule->Tbl_Siparis;
            id = h->value(QStringLiteral("ID")).toLongLong();
            EXPECT_EQ(w.ed_evrakno->text(), QString::fromLatin1(k.no));
            // Nothing is written to the counter before the order is saved.
            if (k.tipi == 100) {
                EXPECT_TRUE(
                    committed(QStringLiteral("select coalesce(siparis_no, '') from tanimlar")).toString().isEmpty());
            }
            hesap(w.ed_cari, musteri);
            urun(w.satirPaneli, QStringLiteral("4"));
            EXPECT_EQ(Frm_DataModule->Tbl_Siparis_Satir->recordCount(), 1);
            if (k.tipi == 100) {
                // An overtyped number goes into the line; the counter still
                // takes the number handed out.
                w.ed_evrakno->setFocus();
                w.ed_evrakno->selectAll();
                typeText(w.ed_evrakno, QStringLiteral("X-9"));
                // The field sends editingFinished on Enter or on losing the focus, and typing
                // alone does neither.
                emit w.ed_evrakno->editingFinished();
                EXPECT_EQ(Frm_DataModule->Tbl_Siparis_Satir->value(QStringLiteral("EVRAK_NO")).toString(),
                          QStringLiteral("X-9"));
            }
            // 4 pens with 20 percent tax: 4 x 10 = 40 gives 48,00 at the sale price, 4 x 6 = 24
            // gives 28,80 at the purchase price.
            EXPECT_EQ(w.ed_genel_toplam->text(), k.tipi == 100 ? QStringLiteral("48,00") : QStringLiteral("28,80"));
            QTest::keyClick(&w, Qt::Key_F2);
        });
        EXPECT_EQ(committed(QStringLiteral("select tipi from siparis where id = ?"), {id}).toInt(), k.tipi);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from siparis_satir where siparis_id = ?"), {id}).toInt(), 1);
    }
    // The received order was overtyped with X-9, yet the counter holds the number it was offered.
    EXPECT_EQ(committed(QStringLiteral("select siparis_no from tanimlar")).toString(), QStringLiteral("000001"));
    // An order moves no stock and no account.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from stok_hareket")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from cari_hareket")).toInt(), 0);
    expectQuiet();
}

TEST_F(SiparisFis, CancellingANewOrderRemovesItAndLeavesTheCounter)
{
    qint64 id = 0;
    yeni<TFrm_Siparis>("Siparis", QStringLiteral("Alınan Sipariş (Satış)"), [&](TFrm_Siparis& w) {
        // The ID exists as soon as the window is open, so even an order that is never saved has
        // one to look for.
        id = Frm_DataModule->Tbl_Siparis->value(QStringLiteral("ID")).toLongLong();
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("1"));
        QTest::keyClick(&w, Qt::Key_F3);
    });
    EXPECT_EQ(committed(QStringLiteral("select count(*) from siparis where id = ?"), {id}).toInt(), 0);
    // The number was only shown, so it is still free for the next order.
    EXPECT_TRUE(committed(QStringLiteral("select coalesce(siparis_no, '') from tanimlar")).toString().isEmpty());
    expectQuiet();
}

// A waybill delivered part of an order: the delivery tab shows what is still
// pending, the account is fixed, and a closed line cannot be deleted.
TEST_F(SiparisFis, AnOrderPartlyDeliveredShowsThePendingQuantityAndKeepsItsAccount)
{
    qint64 satir = 0;
    const qint64 siparis = siparisVar(QStringLiteral("5"), &satir);
    // A second line of one piece, which the waybill will deliver whole.
    const qint64 ikinci = committed(QStringLiteral("select gen_id(GEN_SIPARIS_SATIR_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into SIPARIS_SATIR (ID, SIPARIS_ID, TIPI, GIRIS_CIKIS, TARIH, CARI_ID, STOK_ID, "
                        "MIKTAR, FIYAT) values (?, ?, 100, 2, current_date, ?, ?, 1, 10)"),
         {ikinci, siparis, musteri, kalem});
    const qint64 irsaliye = committed(QStringLiteral("select gen_id(GEN_IRSALIYE_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into IRSALIYE (ID, TIPI, GIRIS_CIKIS, TARIH, CARI_ID, STOK_ISLE) "
                        "values (?, 54, 2, current_date, ?, 'True')"),
         {irsaliye, musteri});
    // Two of the five pens, and the single notebook line whole.
    exec(QStringLiteral("insert into IRSALIYE_SATIR (ID, IRSALIYE_ID, TIPI, GIRIS_CIKIS, TARIH, CARI_ID, STOK_ID, "
                        "MIKTAR, SIPARIS_SATIR_ID) values (gen_id(GEN_IRSALIYE_SATIR_ID, 1), ?, 54, 2, current_date, "
                        "?, ?, ?, ?)"),
         {irsaliye, musteri, kalem, QStringLiteral("2"), satir});
    exec(QStringLiteral("insert into IRSALIYE_SATIR (ID, IRSALIYE_ID, TIPI, GIRIS_CIKIS, TARIH, CARI_ID, STOK_ID, "
                        "MIKTAR, SIPARIS_SATIR_ID) values (gen_id(GEN_IRSALIYE_SATIR_ID, 1), ?, 54, 2, current_date, "
                        "?, ?, 1, ?)"),
         {irsaliye, musteri, kalem, ikinci});

    ac<TFrm_Siparis>([&] { return Siparis_Duzenle(nullptr, siparis); }, [&](TFrm_Siparis& w) {
        w.sekmeler->setCurrentWidget(w.tab_teslimat);
        auto* m = w.grid_teslimat->model();
        // rowCount() covers only the rows fetched so far, so the rest is fetched before counting.
        while (m->canFetchMore({}))
            m->fetchMore({});
        auto hucre = [m](int row, int col) { return m->index(row, col).data().toString().trimmed(); };
        ASSERT_EQ(m->rowCount(), 2);
        // Column 3 is the state, 5 the delivered and 6 the pending quantity: 5 - 2 = 3 keeps the
        // first line waiting, 1 - 1 = 0 closes the second.
        EXPECT_EQ(hucre(0, 3), QStringLiteral("Bekliyor"));
        EXPECT_EQ(hucre(0, 5), QStringLiteral("2,00"));
        EXPECT_EQ(hucre(0, 6), QStringLiteral("3,00"));
        EXPECT_EQ(hucre(1, 3), QStringLiteral("Kapandı"));
        EXPECT_EQ(hucre(1, 6), QStringLiteral("0,00"));
        // Deliveries fix the account.
        EXPECT_FALSE(w.ed_cari->isEnabled());
        EXPECT_FALSE(w.bt_yeni_cari->isEnabled());

        // The closed line stays.
        Frm_DataModule->Tbl_Siparis_Satir->locate(QStringLiteral("ID"), ikinci);
        dialogs.queueAnswer(true);
        w.satirPaneli->bt_sil->click();
        // Text 0 is the question answered with yes, text 1 the refusal. value(1) gives an empty
        // string when there is no second message, so the check fails without reading past the end.
        EXPECT_EQ(dialogs.texts().value(1), QStringLiteral("İşlem gören kayıt silinemez !")) << dialogs.texts().join(u'|').toStdString();
        EXPECT_EQ(inside(QStringLiteral("select count(*) from siparis_satir where siparis_id = ?"), {siparis}).toInt(), 2);
        dialogs.clear();
        QTest::keyClick(&w, Qt::Key_F3);
    });
    expectQuiet();
}

// Each receipt kind: saved with a line; 162 and 163 are numbered and move the
// counter, 161 and 164 are not; the stock moves by the kind's direction.
TEST_F(SiparisFis, EachReceiptKindIsSavedAndNumberedByItsKind)
{
    const struct {
        const char* caption;
        int tipi;
        bool numarali;
    } kinds[] = {{"Alış Fişi", 161, false},
                 {"Satış  Fişi", 162, true},
                 {"Alış İade Fişi", 163, true},
                 {"Satış İade Fişi", 164, false}};
    // How many numbered receipts have been saved; the counter in TANIMLAR has to follow it.
    int sayac = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.caption);
        qint64 id = 0;
        yeni<TFrm_Fis>("Fis", QString::fromUtf8(k.caption), [&](TFrm_Fis& w) {
            id = Frm_DataModule->Tbl_Fis->value(QStringLiteral("ID")).toLongLong();
            EXPECT_EQ(w.ed_evrakno->text().isEmpty(), !k.numarali);
            EXPECT_FALSE(w.ed_kasa->isVisible());
            hesap(w.ed_cari, musteri);
            // Whatever the defaults of the kind, both flags end up ticked; the two ledger counts
            // below need them.
            for (QCheckBox* b : {w.cb_stok_isle, w.cb_cari_isle})
                if (!b->isChecked())
                    b->click();
            urun(w.satirPaneli, QStringLiteral("2"));
            QTest::keyClick(&w, Qt::Key_F2);
        });
        if (k.numarali)
            ++sayac;
        EXPECT_EQ(committed(QStringLiteral("select tipi from fis where id = ?"), {id}).toInt(), k.tipi);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from stok_hareket where fis_ref = ?"), {id}).toInt(), 1);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from cari_hareket where fis_id = ?"), {id}).toInt(), 1);
        // Empty after 161, 000001 after 162, 000002 after 163, and still 000002 after 164.
        EXPECT_EQ(committed(QStringLiteral("select coalesce(fis_no, '') from tanimlar")).toString(),
                  sayac ? QStringLiteral("00000%1").arg(sayac) : QString());
    }
    // In 161 and 164, out 162 and 163.
    EXPECT_EQ(text(committed(QStringLiteral("select sum(giris) - sum(cikis) from stok_hareket where stok_id = ?"),
                             {kalem})),
              QStringLiteral("0.0000"));
    expectQuiet();
}

// A sale receipt paid into a cash box posts the cash movement; unticking
// "Kapalı Fiş" empties the box.
TEST_F(SiparisFis, AClosedSaleReceiptPostsItsCashMovement)
{
    // Inserted before the window opens, so that the window's list can offer it.
    exec(QStringLiteral("insert into kasa (id, kasa) values (gen_id(gen_kasa_id, 1), 'Merkez Kasa')"));
    const qint64 kasa = committed(QStringLiteral("select max(id) from kasa")).toLongLong();
    qint64 id = 0;
    yeni<TFrm_Fis>("Fis", QStringLiteral("Satış  Fişi"), [&](TFrm_Fis& w) {
        DataSet* h = Frm_DataModule->Tbl_Fis;
        id = h->value(QStringLiteral("ID")).toLongLong();
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("3"));
        w.cb_kapali->click();
        // isHidden() asks for the field's own state and does not depend on whether its parents are
        // on screen.
        EXPECT_FALSE(w.ed_kasa->isHidden());
        choose(w.ed_kasa, QStringLiteral("Merkez Kasa"));
        EXPECT_EQ(h->value(QStringLiteral("KASA_ID")).toLongLong(), kasa);
        // Unticking has to clear KASA_ID as well as hide the field; otherwise an open receipt
        // would still name a cash box.
        w.cb_kapali->click();
        EXPECT_TRUE(w.ed_kasa->isHidden());
        EXPECT_TRUE(h->value(QStringLiteral("KASA_ID")).isNull());
        w.cb_kapali->click();
        // Ticked again, the field starts without a choice and does not bring the old one back.
        EXPECT_EQ(w.ed_kasa->currentIndex(), -1);
        choose(w.ed_kasa, QStringLiteral("Merkez Kasa"));
        QTest::keyClick(&w, Qt::Key_F2);
    });
    // 3 pieces at 10, without the tax.
    EXPECT_EQ(text(committed(QStringLiteral("select sum(tutar) from kasa_hareket where fis_id = ? and kasa_id = ?"),
                             {id, kasa})),
              QStringLiteral("30.0000"));
    expectQuiet();
}

// Pending order lines of the account come into a receipt; they fix the
// account, also when the receipt is opened again, and deliver the order.
TEST_F(SiparisFis, AReceiptTakesPendingOrderLinesAndDeliversThem)
{
    qint64 satir = 0;
    siparisVar(QStringLiteral("5"), &satir);
    qint64 id = 0;
    yeni<TFrm_Fis>("Fis", QStringLiteral("Satış  Fişi"), [&](TFrm_Fis& w) {
        id = Frm_DataModule->Tbl_Fis->value(QStringLiteral("ID")).toLongLong();
        hesap(w.ed_cari, musteri);
        // The tab offers the pending order lines of the chosen account, so hesap has to come
        // first.
        w.sekmeler->setCurrentWidget(w.aktarim->tab_siparisler);
        EXPECT_EQ(Frm_DataModule->Tbl_Siparis_Aktar->recordCount(), 1);
        w.aktarim->bt_siparis_tumu->click();
        EXPECT_EQ(w.sekmeler->currentWidget(), w.tab_genel);
        DataSet* l = Frm_DataModule->Tbl_Fis_Satir;
        ASSERT_EQ(l->recordCount(), 1);
        // The link to the order line; on saving it lets the 5 delivered close the 5 ordered, so
        // STATU becomes 2.
        EXPECT_EQ(l->value(QStringLiteral("SIPARIS_SATIR_ID")).toLongLong(), satir);
        EXPECT_EQ(text(l->value(QStringLiteral("MIKTAR"))), QStringLiteral("5.0000"));
        EXPECT_FALSE(w.ed_cari->isEnabled());
        QTest::keyClick(&w, Qt::Key_F2);
    });
    EXPECT_EQ(committed(QStringLiteral("select statu from siparis_satir where id = ?"), {satir}).toInt(), 2);

    ac<TFrm_Fis>([&] { return Fis_Duzenle(nullptr, id); }, [&](TFrm_Fis& w) {
        EXPECT_FALSE(w.ed_cari->isEnabled());
        // The last order line gone, the account is free again.
        dialogs.queueAnswer(true);
        w.satirPaneli->bt_sil->click();
        EXPECT_TRUE(w.ed_cari->isEnabled());
        dialogs.clear();
        // Left without saving, so the deleted line stays in the stored receipt.
        QTest::keyClick(&w, Qt::Key_F3);
    });
    expectQuiet();
}

// The shipped templates print an order and a receipt.
TEST_F(SiparisFis, OrderAndReceiptPrintToPdf)
{
    const QString siparisPdf = QDir(programFolder()).filePath(QStringLiteral("siparis.pdf"));
    const QString fisPdf = QDir(programFolder()).filePath(QStringLiteral("fis.pdf"));
    yeni<TFrm_Siparis>("Siparis", QStringLiteral("Alınan Sipariş (Satış)"), [&](TFrm_Siparis& w) {
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("4"));
        // The target is set before Ctrl+P, because the key starts the printing.
        sablonaPdf(siparisPdf);
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_F2);
    });
    yeni<TFrm_Fis>("Fis", QStringLiteral("Satış  Fişi"), [&](TFrm_Fis& w) {
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("2"));
        sablonaPdf(fisPdf);
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(w.cb_yazdirildi->isChecked());
        QTest::keyClick(&w, Qt::Key_F2);
    });
    for (const QString& pdf : {siparisPdf, fisPdf}) {
        const QString t = qv::test::squeezed(qv::test::pdfPages(pdf).join(u' '));
        // Orders and receipts have counters of their own, so the first of each is 000001.
        EXPECT_TRUE(t.contains(QStringLiteral("000001"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Çağlar Kırtasiye Ltd."))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Tükenmez Kalem"))) << t.toStdString();
    }
    expectQuiet();
}

// Without the right to add, the main window's command opens nothing.
TEST_F(SiparisFis, NewDocumentsNeedTheRightToAdd)
{
    // Replaces the rights from the constructor with a set that lacks EKLE.
    loginWith({QStringLiteral("SIPARIS"), QStringLiteral("FIS"), QStringLiteral("INCELE")});
    auto& komutlar = qv::shell::commands();
    komutlar.run(komutlar.command(QStringLiteral("Siparis"), QStringLiteral("Alınan Sipariş (Satış)")));
    komutlar.run(komutlar.command(QStringLiteral("Fis"), QStringLiteral("Satış  Fişi")));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Giriş Yetkiniz Yok !"), QStringLiteral("Giriş Yetkiniz Yok !")}));
    // Read in the open transaction, this shows that the refused command left no header behind, not
    // even an unsaved one.
    EXPECT_EQ(inside(QStringLiteral("select count(*) from siparis")).toInt(), 0);
    EXPECT_EQ(inside(QStringLiteral("select count(*) from fis")).toInt(), 0);
    dialogs.clear();
}

// Header dates go into the order's lines; the delivery tab edits a line's
// state and delivery date, which are posted at once.
TEST_F(SiparisFis, TheDeliveryDateReachesTheLinesAndTheDeliveryTabPostsItsCells)
{
    yeni<TFrm_Siparis>("Siparis", QStringLiteral("Verilen Sipariş (Satınalma)"), [&](TFrm_Siparis& w) {
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("2"));
        DataSet* l = Frm_DataModule->Tbl_Siparis_Satir;
        const QVariant id = l->value(QStringLiteral("ID"));
        const QDate teslim = QDate::currentDate().addDays(10);
        w.ed_teslim_tarihi->setDate(teslim);
        // Nothing has been saved yet: the header date is written to the lines while the window is
        // open.
        EXPECT_EQ(inside(QStringLiteral("select teslim_tarihi from siparis_satir where id = ?"), {id}).toDate(), teslim);

        w.sekmeler->setCurrentWidget(w.tab_teslimat);
        auto* m = w.grid_teslimat->model();
        // The cell is set with the stored code 2 and shows the word for it, Kapandı.
        EXPECT_TRUE(m->setData(m->index(0, 3), 2, Qt::EditRole));
        EXPECT_EQ(inside(QStringLiteral("select statu from siparis_satir where id = ?"), {id}).toInt(), 2);
        EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("Kapandı"));
        QTest::keyClick(&w, Qt::Key_F3);
    });
    expectQuiet();
}

// The invoice's "Sipariş İncele" shows the order read-only inside the
// invoice's transaction: nothing can be changed, and leaving it keeps the
// invoice's unsaved work.
TEST_F(SiparisFis, AnOrderViewedFromAnInvoiceChangesNothing)
{
    qint64 satir = 0;
    const qint64 siparis = siparisVar(QStringLiteral("5"), &satir);
    // The constructor registers only the order and receipt windows and gives no right to FATURA;
    // both are made up for here.
    registerInvoiceWindow();
    loginWith({QStringLiteral("FATURA"), QStringLiteral("SIPARIS"), QStringLiteral("STOK"), QStringLiteral("CARI"),
               QStringLiteral("EKLE"), QStringLiteral("DEGISTIR"), QStringLiteral("INCELE")});
    // Proves that the order window really opened; if it did not, the checks in its lambda would be
    // skipped in silence.
    bool goruldu = false;
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& f) {
        const QVariant fatura = Frm_DataModule->Tbl_Fatura->value(QStringLiteral("ID"));
        cariSec(f, musteri);
        // The tab lists the orders of the invoice's account, which is why cariSec comes first.
        f.sekmeler->setCurrentWidget(f.aktarim->tab_siparisler);
        ASSERT_TRUE(f.aktarim->bt_siparis_incele->isEnabled());
        // Set up before the button is clicked, because the click runs the order window to its end.
        onModal(QStringLiteral("Frm_Siparis"), [&](QDialog& d) {
            auto& w = static_cast<TFrm_Siparis&>(d);
            goruldu = true;
            // Mode 4 is the read-only view.
            EXPECT_EQ(Siparis_Modu, 4);
            EXPECT_EQ(Frm_DataModule->Tbl_Siparis->value(QStringLiteral("ID")).toLongLong(), siparis);
            // The buttons and the combo box have different types, so the list names QWidget*
            // explicitly.
            for (QWidget* b : std::initializer_list<QWidget*>{w.bt_kaydet, w.bt_yazdir, w.satirPaneli->bt_ekle,
                                                              w.satirPaneli->bt_sil, w.ed_cari})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            // Keys do not pass through the disabled buttons, so saving, deleting and printing are
            // tried by key as well. F2 would close the window if it saved, hence the check that it
            // is still visible.
            QTest::keyClick(&w, Qt::Key_F2);
            QTest::keyClick(&w, Qt::Key_Delete, Qt::ShiftModifier);
            QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_TRUE(w.isVisible());
            QTest::keyClick(&w, Qt::Key_F3);
        });
        f.aktarim->bt_siparis_incele->click();
        EXPECT_TRUE(goruldu);
        // The invoice behind it is still there, with its account.
        EXPECT_EQ(inside(QStringLiteral("select cari_id from fatura where id = ?"), {fatura}).toLongLong(), musteri);
        // Shift+Delete in the order window removed no line.
        EXPECT_EQ(inside(QStringLiteral("select count(*) from siparis_satir where id = ?"), {satir}).toInt(), 1);
        QTest::keyClick(&f, Qt::Key_F3);
    });
    expectQuiet();
}

// A receipt's changed price is offered to the product card when the
// settings ask for it; an order's never is.
// Order and receipt lines show their prices with four decimals whatever the
// settings' money decimals; the invoice keeps the settings' two.
TEST_F(SiparisFis, OrderAndReceiptLinePricesShowFourDecimals)
{
    // Writes a price with four decimals into the first line and returns it as the grid shows it.
    // The column is looked up by field, so it does not depend on the order of columns.
    auto fiyat = [](TFaturaSatirlari* p) {
        auto* m = p->cxGrid1->model();
        const QModelIndex i = m->index(0, p->model()->columnOf(QStringLiteral("FIYAT")));
        EXPECT_TRUE(m->setData(i, QStringLiteral("12.3456"), Qt::EditRole));
        return i.data().toString().trimmed();
    };
    yeni<TFrm_Siparis>("Siparis", QStringLiteral("Verilen Sipariş (Satınalma)"), [&](TFrm_Siparis& w) {
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("1"));
        EXPECT_EQ(fiyat(w.satirPaneli), QStringLiteral("12,3456"));
        QTest::keyClick(&w, Qt::Key_F3);
    });
    yeni<TFrm_Fis>("Fis", QStringLiteral("Alış Fişi"), [&](TFrm_Fis& w) {
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("1"));
        EXPECT_EQ(fiyat(w.satirPaneli), QStringLiteral("12,3456"));
        QTest::keyClick(&w, Qt::Key_F3);
    });
    yeniFatura("Alış Faturası", [&](TFrm_Fatura& w) {
        hesap(w.ed_cari, musteri);
        urunEkle(w, QStringLiteral("KLM-01"));
        // The invoice shows 12.3456 rounded to two decimals.
        EXPECT_EQ(fiyat(w.satirPaneli), QStringLiteral("12,35"));
        QTest::keyClick(&w, Qt::Key_F3);
    });
    expectQuiet();
}

TEST_F(SiparisFis, APriceChangedInAReceiptIsOfferedToTheCard)
{
    exec(QStringLiteral("update tanimlar set fiyat_guncel = 'True'"));
    // The open dataset still holds the settings from before the update; it is opened again so that
    // the windows see the new value.
    Frm_DataModule->Tbl_Tanimlar->close();
    Frm_DataModule->Tbl_Tanimlar->open();
    auto fiyatYaz = [](TFaturaSatirlari* p, const char* fiyat) {
        auto* m = p->cxGrid1->model();
        const int kolon = p->model()->columnOf(QStringLiteral("FIYAT"));
        EXPECT_TRUE(m->setData(m->index(0, kolon), QString::fromLatin1(fiyat), Qt::EditRole));
    };
    // An order comes first, with the setting already on: its changed price must raise no question.
    yeni<TFrm_Siparis>("Siparis", QStringLiteral("Verilen Sipariş (Satınalma)"), [&](TFrm_Siparis& w) {
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("1"));
        fiyatYaz(w.satirPaneli, "5");
        EXPECT_TRUE(dialogs.messages().isEmpty());
        QTest::keyClick(&w, Qt::Key_F3);
    });
    yeni<TFrm_Fis>("Fis", QStringLiteral("Alış Fişi"), [&](TFrm_Fis& w) {
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("1"));
        // The yes must be waiting before the price is written, because the question comes during
        // setData.
        dialogs.queueAnswer(true);
        // From 6 to 7, and it is the purchase price that is offered, as this is a purchase
        // receipt.
        fiyatYaz(w.satirPaneli, "7");
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Ürün kartı alış fiyatı güncellensin ")});
        dialogs.clear();
        QTest::keyClick(&w, Qt::Key_F3);
    });
    // Committed at once: the cancelled receipt leaves the card's new price.
    EXPECT_EQ(text(committed(QStringLiteral("select alis_fiyat from stok where id = ?"), {kalem})),
              QStringLiteral("7.0000"));
    expectQuiet();
}

// "Excel'den Aktar" of a receipt adds a line per row of the sheet to the
// open receipt, matched by product code.
TEST_F(SiparisFis, AReceiptImportsItsLinesFromASheet)
{
    // Deletes the folder with the sheet when it goes out of scope, so it has to outlive the
    // import.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fis.xlsx"));
    QStandardItemModel sayfa(1, 2);
    sayfa.setHorizontalHeaderLabels({QStringLiteral("Kod"), QStringLiteral("Miktar")});
    sayfa.setItem(0, 0, new QStandardItem(QStringLiteral("KLM-01")));
    auto* miktar = new QStandardItem;
    // Set as a number and not as text, so that the sheet gets a numeric quantity.
    miktar->setData(6, Qt::EditRole);
    sayfa.setItem(0, 1, miktar);
    qv::platform::exportToXlsx(sayfa, {0, 1}, file);
    qv::platform::ScriptedChoosers choosers;
    // Puts the scripted choosers in place of the real file dialog and takes them out again at the
    // end of the scope. Declared after choosers, it is destroyed first, so the scripted object is
    // still alive when it is replaced.
    qv::platform::ScopedOverride<qv::platform::Choosers> guard(qv::platform::setChoosers, choosers);

    yeni<TFrm_Fis>("Fis", QStringLiteral("Satış İade Fişi"), [&](TFrm_Fis& w) {
        hesap(w.ed_cari, musteri);
        // Has to be ready before the menu entry is triggered, which runs the import window to its
        // end; the file is queued in turn before the button asks for it.
        onModal(QStringLiteral("Frm_Islem_Excel"), [&](QDialog& d) {
            EXPECT_EQ(Islem_Aktar_Turu, 2);
            choosers.queueAnswer(file);
            static_cast<TFrm_Islem_Excel&>(d).bt_aktar->click();
        });
        w.satirPaneli->mi_excel_kod->trigger();
        DataSet* l = Frm_DataModule->Tbl_Fis_Satir;
        ASSERT_EQ(l->recordCount(), 1);
        // The code KLM-01 from the sheet has been turned into the product's ID.
        EXPECT_EQ(l->value(QStringLiteral("STOK_ID")).toLongLong(), kalem);
        EXPECT_EQ(text(l->value(QStringLiteral("MIKTAR"))), QStringLiteral("6.0000"));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Aktarım İşlemi Tamamlandı.")});
        dialogs.clear();
        QTest::keyClick(&w, Qt::Key_F3);
    });
    expectQuiet();
}

// Unticked flags keep a receipt out of the stock and account ledgers; the
// stock flag reaches the lines already entered.
TEST_F(SiparisFis, AReceiptWithoutItsFlagsPostsNothing)
{
    qint64 id = 0;
    yeni<TFrm_Fis>("Fis", QStringLiteral("Alış Fişi"), [&](TFrm_Fis& w) {
        id = Frm_DataModule->Tbl_Fis->value(QStringLiteral("ID")).toLongLong();
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("2"));
        // click() toggles, so both flags must start ticked; otherwise the clicks would switch them
        // on.
        ASSERT_TRUE(w.cb_stok_isle->isChecked());
        ASSERT_TRUE(w.cb_cari_isle->isChecked());
        w.cb_stok_isle->click();
        w.cb_cari_isle->click();
        // The line was entered before the flag was cleared and has to follow it.
        EXPECT_EQ(Frm_DataModule->Tbl_Fis_Satir->value(QStringLiteral("STOK_ISLE")).toString(), QStringLiteral("False"));
        QTest::keyClick(&w, Qt::Key_F2);
    });
    // The receipt itself is saved with its line; only the two ledgers stay empty.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fis_satir where fis_id = ?"), {id}).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from stok_hareket where fis_ref = ?"), {id}).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from cari_hareket where fis_id = ?"), {id}).toInt(), 0);
    expectQuiet();
}

} // namespace

#include "tests/documents/faturafixture.h"

#include "data/dataset.h"
#include "documents/fatura_aktar.h"
#include "documents/fatura_satir.h"
#include "documents/fis.h"
#include "documents/siparis.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"
#include "shell/yenibelge.h"
#include "stock/stok_sec.h"
#include "tests/report/pdftext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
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
        Siparis_Modu = 0;
        Fis_Modu = 0;
        musteri = addAccount(QStringLiteral("Çağlar Kırtasiye Ltd."), QStringLiteral("1234567890"));
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"), 20, QStringLiteral("10"),
                           QStringLiteral("6"));
        QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
        for (const char* ad : {"Rapor/Siparis.fr3", "Rapor/Fis.fr3"})
            QFile::copy(QFINDTESTDATA(QStringLiteral("../../") + QString::fromLatin1(ad)),
                        QDir(programFolder()).filePath(QString::fromLatin1(ad)));
    }
    ~SiparisFis() override
    {
        qv::shell::setDocumentWindow(QStringLiteral("Siparis"), {});
        qv::shell::setDocumentWindow(QStringLiteral("Fis"), {});
        Siparis_Incele_Ac = nullptr;
        EXPECT_EQ(Frm_Siparis, nullptr);
        EXPECT_EQ(Frm_Fis, nullptr);
    }

    // Drives the window that `opener` shows; fails when none shows.
    template <class W> void ac(const std::function<bool()>& opener, std::function<void(W&)> drive)
    {
        bool shown = false;
        modal.queue(QString::fromLatin1(W::staticMetaObject.className()).mid(1), [&shown, drive](QDialog& d) {
            shown = true;
            drive(static_cast<W&>(d));
        });
        EXPECT_TRUE(opener());
        EXPECT_TRUE(shown);
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    }
    // A new document of the main window's command.
    template <class W> void yeni(const char* area, const QString& caption, std::function<void(W&)> drive)
    {
        SCOPED_TRACE(caption.toStdString());
        ac<W>([&] { return qv::shell::Yeni_Belge(QString::fromLatin1(area), caption); }, std::move(drive));
    }

    static void hesap(QComboBox* kutu, qint64 id)
    {
        const int i = kutu->findData(id);
        ASSERT_GE(i, 0);
        kutu->setCurrentIndex(i);
        emit kutu->activated(i);
    }
    void urun(TFaturaSatirlari* panel, const QString& miktar)
    {
        modal.queue(QStringLiteral("Frm_Stok_Sec"), [miktar](QDialog& d) {
            auto& p = static_cast<TFrm_Stok_Sec&>(d);
            p.Sorgu_STOK_KODU->setText(QStringLiteral("KLM-01"));
            p.cxButton2->click();
            p.edmiktar->setText(miktar);
            p.cxButton9->click();
            p.cxButton8->click();
        });
        panel->bt_ekle->click();
    }
    // A committed order of the customer with one line of `miktar` pens.
    qint64 siparisVar(const QString& miktar, qint64* satir)
    {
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
            EXPECT_EQ(w.ed_genel_toplam->text(), k.tipi == 100 ? QStringLiteral("48,00") : QStringLiteral("28,80"));
            QTest::keyClick(&w, Qt::Key_F2);
        });
        EXPECT_EQ(committed(QStringLiteral("select tipi from siparis where id = ?"), {id}).toInt(), k.tipi);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from siparis_satir where siparis_id = ?"), {id}).toInt(), 1);
    }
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
        id = Frm_DataModule->Tbl_Siparis->value(QStringLiteral("ID")).toLongLong();
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("1"));
        QTest::keyClick(&w, Qt::Key_F3);
    });
    EXPECT_EQ(committed(QStringLiteral("select count(*) from siparis where id = ?"), {id}).toInt(), 0);
    EXPECT_TRUE(committed(QStringLiteral("select coalesce(siparis_no, '') from tanimlar")).toString().isEmpty());
    expectQuiet();
}

// A waybill delivered part of an order: the delivery tab shows what is still
// pending, the account is fixed, and a closed line cannot be deleted.
TEST_F(SiparisFis, AnOrderPartlyDeliveredShowsThePendingQuantityAndKeepsItsAccount)
{
    qint64 satir = 0;
    const qint64 siparis = siparisVar(QStringLiteral("5"), &satir);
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
        while (m->canFetchMore({}))
            m->fetchMore({});
        auto hucre = [m](int row, int col) { return m->index(row, col).data().toString().trimmed(); };
        ASSERT_EQ(m->rowCount(), 2);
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
    int sayac = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.caption);
        qint64 id = 0;
        yeni<TFrm_Fis>("Fis", QString::fromUtf8(k.caption), [&](TFrm_Fis& w) {
            id = Frm_DataModule->Tbl_Fis->value(QStringLiteral("ID")).toLongLong();
            EXPECT_EQ(w.ed_evrakno->text().isEmpty(), !k.numarali);
            EXPECT_FALSE(w.ed_kasa->isVisible());
            hesap(w.ed_cari, musteri);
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
    exec(QStringLiteral("insert into kasa (id, kasa) values (gen_id(gen_kasa_id, 1), 'Merkez Kasa')"));
    const qint64 kasa = committed(QStringLiteral("select max(id) from kasa")).toLongLong();
    qint64 id = 0;
    yeni<TFrm_Fis>("Fis", QStringLiteral("Satış  Fişi"), [&](TFrm_Fis& w) {
        DataSet* h = Frm_DataModule->Tbl_Fis;
        id = h->value(QStringLiteral("ID")).toLongLong();
        hesap(w.ed_cari, musteri);
        urun(w.satirPaneli, QStringLiteral("3"));
        w.cb_kapali->click();
        EXPECT_FALSE(w.ed_kasa->isHidden());
        choose(w.ed_kasa, QStringLiteral("Merkez Kasa"));
        EXPECT_EQ(h->value(QStringLiteral("KASA_ID")).toLongLong(), kasa);
        w.cb_kapali->click();
        EXPECT_TRUE(w.ed_kasa->isHidden());
        EXPECT_TRUE(h->value(QStringLiteral("KASA_ID")).isNull());
        w.cb_kapali->click();
        EXPECT_EQ(w.ed_kasa->currentIndex(), -1);
        choose(w.ed_kasa, QStringLiteral("Merkez Kasa"));
        QTest::keyClick(&w, Qt::Key_F2);
    });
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
        w.sekmeler->setCurrentWidget(w.aktarim->tab_siparisler);
        EXPECT_EQ(Frm_DataModule->Tbl_Siparis_Aktar->recordCount(), 1);
        w.aktarim->bt_siparis_tumu->click();
        EXPECT_EQ(w.sekmeler->currentWidget(), w.tab_genel);
        DataSet* l = Frm_DataModule->Tbl_Fis_Satir;
        ASSERT_EQ(l->recordCount(), 1);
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
        EXPECT_TRUE(t.contains(QStringLiteral("000001"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Çağlar Kırtasiye Ltd."))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Tükenmez Kalem"))) << t.toStdString();
    }
    expectQuiet();
}

} // namespace

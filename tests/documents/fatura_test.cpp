#include "tests/documents/faturafixture.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/belgemodlari.h"
#include "documents/fatura.h"
#include "accounts/cari_sec.h"
#include "documents/fatura_aktar.h"
#include "documents/fatura_ebelge.h"
#include "documents/fatura_satir.h"
#include "edocs/evrakno_sec.h"
#include "report/preview.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/sablon.h"
#include "tests/report/pdftext.h"
#include "tests/support/ekran.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

namespace {

using qv::data::DataSet;

class Fatura : public qv::test::FaturaFixture {
protected:
    Fatura()
    {
        musteri = addAccount(QStringLiteral("Çağlar Kırtasiye Ltd."), QStringLiteral("1234567890"));
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"), 20, QStringLiteral("10"));
        defter = addProduct(QStringLiteral("DFT-02"), QStringLiteral("Çizgili Defter"), 10, QStringLiteral("22"));
        // The notebook's sales price includes VAT.
        exec(QStringLiteral("update stok set satis_kdv_durum = 2 where id = ?"), {defter});
        QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
        QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/Fatura.fr3")),
                    QDir(programFolder()).filePath(QStringLiteral("Rapor/Fatura.fr3")));
    }

    static QString sayi(DataSet* ds, const char* kolon)
    {
        return ds->fieldByName(QString::fromLatin1(kolon)).asNumeric().toString();
    }
    static void yaz(QLineEdit* e, const QString& metin)
    {
        e->setFocus();
        e->selectAll();
        typeText(e, metin);
        emit e->editingFinished();
    }
    void sablonuKapat()
    {
        onModal(QStringLiteral("Frm_Sablon"), [](QDialog& d) { static_cast<TFrm_Sablon&>(d).cxButton1->click(); });
    }

    qint64 musteri = 0;
    qint64 kalem = 0;
    qint64 defter = 0;
};

TEST_F(Fatura, ASaleIsPickedPricedNumberedPrintedAndSavedWithItsMovements)
{
    const QString pdf = QDir(programFolder()).filePath(QStringLiteral("satis.pdf"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        DataSet* h = w.baslik();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Fatura İşlemler"));
        EXPECT_EQ(w.lbl_tipi->text(), QStringLiteral("SATIŞ FATURASI"));
        EXPECT_EQ(w.ed_evrakno->placeholderText(), QStringLiteral("eFatura için boş bırakınız..."));
        EXPECT_FALSE(w.eBelge->isEnabled());

        cariSec(w, musteri);
        EXPECT_TRUE(w.eBelge->isEnabled());
        // The database copied the buyer into the header.
        EXPECT_EQ(h->value(QStringLiteral("VERGI_NO")).toString(), QStringLiteral("1234567890"));

        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("3"));
        urunEkle(w, QStringLiteral("DFT-02"), QStringLiteral("2"));
        EXPECT_EQ(w.satirlar()->recordCount(), 2);
        // 3 x 10 + 20% and 2 x 22 with 10% inside.
        EXPECT_EQ(sayi(h, "GENEL_TOPLAM"), QStringLiteral("80.0000"));

        // A document discount of 10% reaches every line.
        w.sekmeler->setCurrentWidget(w.tab_detay);
        yaz(w.ed_alt_isk_oran, QStringLiteral("10"));
        EXPECT_EQ(sayi(h, "KDV_TOPLAM"), QStringLiteral("9.0000"));
        EXPECT_EQ(sayi(h, "GENEL_TOPLAM"), QStringLiteral("72.0000"));
        EXPECT_EQ(w.ed_genel_toplam->text(), QStringLiteral("72,00"));
        EXPECT_EQ(Frm_DataModule->Tbl_Kdv_Toplam->recordCount(), 2);

        // Printing a sale without number offers the next paper number.
        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) {
            auto& n = static_cast<TFrm_EvrakNo_Sec&>(d);
            EXPECT_EQ(n.ed_evrakno->text(), QStringLiteral("000001"));
            n.bt_ver->click();
        });
        // The chooser stands over the invoice, not over the main window.
        onModal(QStringLiteral("Frm_Sablon"), [&w](QDialog& d) {
            EXPECT_EQ(d.parentWidget(), &w);
            static_cast<TFrm_Sablon&>(d).cxButton1->click();
        });
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        sablonaPdf(pdf);
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(h->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("000001"));
        EXPECT_EQ(w.ed_evrakno->text(), QStringLiteral("000001"));
        EXPECT_EQ(h->value(QStringLiteral("YAZDIRILDI")).toString(), QStringLiteral("True"));
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_FALSE(w.isVisible());
    });
    expectQuiet();
    const QString pdfText = qv::test::squeezed(qv::test::pdfPages(pdf).join(u' '));
    EXPECT_TRUE(pdfText.contains(QStringLiteral("000001"))) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Çağlar Kırtasiye Ltd."))) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Tükenmez Kalem"))) << pdfText.toStdString();

    EXPECT_EQ(committed(QStringLiteral("select fatura_no from tanimlar")).toString(), QStringLiteral("000001"));
    EXPECT_EQ(Fatura_Kaydedildi, 1);
    // Stock and account moved once.
    EXPECT_EQ(text(committed(QStringLiteral("select sum(cikis) from stok_hareket where stok_id = ?"), {kalem})),
              QStringLiteral("3.0000"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from stok_hareket")).toInt(), 2);
    EXPECT_EQ(text(committed(QStringLiteral("select bakiye from sp_cari_bakiye where cari_kart_id = ?"), {musteri})),
              QStringLiteral("72.0000"));
}

TEST_F(Fatura, CancelLeavesNothingAndTheNumberDialogsCloseAdvancesNothing)
{
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("KLM-01"));
        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) { static_cast<TFrm_EvrakNo_Sec&>(d).bt_kapat->click(); });
        sablonuKapat();
        w.bt_yazdir->click();
        EXPECT_EQ(EvrakNo_Verildi, 0);
        EXPECT_TRUE(w.baslik()->value(QStringLiteral("EVRAK_NO")).toString().isEmpty());
        EXPECT_EQ(inside(QStringLiteral("select count(*) from fatura_satir")).toInt(), 1);
        QTest::keyClick(&w, Qt::Key_F3);
    });
    expectQuiet();
    EXPECT_EQ(inside(QStringLiteral("select count(*) from fatura")).toInt(), 0);
    EXPECT_EQ(inside(QStringLiteral("select count(*) from fatura_satir")).toInt(), 0);

    // Numbered by the dialog, then cancelled: the counter stays.
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, musteri);
        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) { static_cast<TFrm_EvrakNo_Sec&>(d).bt_ver->click(); });
        sablonuKapat();
        w.bt_yazdir->click();
        EXPECT_EQ(EvrakNo_Verildi, 1);
        EXPECT_EQ(Verilen_EvrakNo_Turu, 4);
        w.bt_iptal->click();
    });
    expectQuiet();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 0);
    EXPECT_TRUE(committed(QStringLiteral("select coalesce(fatura_no, '') from tanimlar")).toString().isEmpty());
}

// On a 1024×768 screen the invoice lies on the screen with every button in
// reach: the line buttons wrap, so the general page needs no sideways scroll,
// and "Kaydet", "İptal" and "Yazdır" stay below the scrolling tabs. A view
// is left with Esc, as with its "İptal".
TEST_F(Fatura, FitsASmallScreenAndAViewClosesOnEsc)
{
    qv::test::KucukEkran ekran;
    yeniFatura("Alış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, musteri);
        qv::test::expectFits(w, qv::test::kKucukEkran);
        auto* alan = qobject_cast<QScrollArea*>(w.sekmeler->parentWidget()->parentWidget());
        ASSERT_NE(alan, nullptr);
        EXPECT_LE(w.tab_genel->minimumSizeHint().width(), alan->viewport()->width());
        for (QPushButton* b : {w.bt_kaydet, w.bt_iptal, w.bt_yazdir})
            EXPECT_FALSE(alan->isAncestorOf(b)) << b->objectName().toStdString();
        yaz(w.ed_evrakno, QStringLiteral("000001"));
        w.bt_kaydet->click();
    });
    const qint64 id = committed(QStringLiteral("select id from fatura")).toLongLong();
    faturaAc(id, true, [](TFrm_Fatura& w) {
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 1);
    expectQuiet();
}

TEST_F(Fatura, ADuplicateNumberIsRefusedWithNothingSavedOrCounted)
{
    yeniFatura("Alış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, musteri);
        yaz(w.ed_evrakno, QStringLiteral("000001"));
        w.bt_kaydet->click();
    });
    expectQuiet();

    // The wholesale invoice's preset number is checked like a typed one,
    // and a refused save advances no counter.
    yeniFatura("Toptan Satış Faturası", [&](TFrm_Fatura& w) {
        EXPECT_EQ(w.ed_evrakno->text(), QStringLiteral("000001"));
        cariSec(w, musteri);
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Fatura No Mevcut !")});
        EXPECT_EQ(w.sekmeler->currentWidget(), w.tab_genel);
        EXPECT_TRUE(committed(QStringLiteral("select coalesce(fatura_no, '') from tanimlar")).toString().isEmpty());
        EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 1);
        yaz(w.ed_evrakno, QStringLiteral("000002"));
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 2);
    // The counter follows the number the invoice went out with.
    EXPECT_EQ(committed(QStringLiteral("select fatura_no from tanimlar")).toString(), QStringLiteral("000002"));

    // Saved again under its own number: no duplicate query stops it.
    const qint64 id = committed(QStringLiteral("select id from fatura where evrak_no = '000002'")).toLongLong();
    dialogs.clear();
    faturaAc(id, false, [](TFrm_Fatura& w) {
        EXPECT_EQ(Eski_Fatura_No, QStringLiteral("000002"));
        w.bt_kaydet->click();
        EXPECT_FALSE(w.isVisible());
    });
    expectQuiet();
}

TEST_F(Fatura, TwoCopiesSavingOneOutgoingNumberAtOnceTheDatabaseRefusesTheSecond)
{
    // The other copy has posted its sale under 000007 and not committed yet:
    // the duplicate query, which sees committed invoices only, lets ours pass.
    qv::data::Transaction diger(Frm_DataModule->IBDatabase);
    qv::data::Statement st(Frm_DataModule->IBDatabase, &diger);
    st.setSql(QStringLiteral("insert into fatura (id, tipi, giris_cikis, evrak_no, cari_id, tarih) "
                             "values (gen_id(gen_fatura_id, 1), 74, 2, '000007', ?, current_date)"));
    st.setParams({musteri});
    st.execute();

    // What the number dialog gave an earlier invoice is forgotten.
    Verilen_EvrakNo_Turu = 4;
    EvrakNo_Verildi = 1;
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        EXPECT_EQ(Verilen_EvrakNo_Turu, 0);
        EXPECT_EQ(EvrakNo_Verildi, 0);
        cariSec(w, musteri);
        yaz(w.ed_evrakno, QStringLiteral("000007"));
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Fatura No Mevcut !")});
        EXPECT_EQ(w.baslik()->state(), DataSet::State::Edit);
        EXPECT_EQ(w.baslik()->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("000007"));
        EXPECT_EQ(w.baslik()->value(QStringLiteral("CARI_ID")).toLongLong(), musteri);
        diger.commit();
        dialogs.clear();

        yaz(w.ed_evrakno, QStringLiteral("000008"));
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("2"));
        // With a line, a typed number is posted at once and refused there.
        yaz(w.ed_evrakno, QStringLiteral("000007"));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Fatura No Mevcut !")});
        EXPECT_EQ(w.baslik()->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("000007"));
        dialogs.clear();
        yaz(w.ed_evrakno, QStringLiteral("000008"));
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_FALSE(w.isVisible());
    });
    expectQuiet();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura_satir")).toInt(), 1);
    // A typed number moves the counter too: "Yazdır" never offers a used one.
    EXPECT_EQ(committed(QStringLiteral("select fatura_no from tanimlar")).toString(), QStringLiteral("000008"));

    // Incoming invoices carry their suppliers' numbers, and any number of
    // invoices may still be without a number.
    exec(QStringLiteral("insert into fatura (id, tipi, giris_cikis, evrak_no) values (gen_id(gen_fatura_id, 1), 70, 1, '000008')"));
    exec(QStringLiteral("insert into fatura (id, tipi, giris_cikis, evrak_no) values (gen_id(gen_fatura_id, 1), 70, 1, '000008')"));
    for (const char* no : {"null", "''", "''"})
        exec(QStringLiteral("insert into fatura (id, tipi, giris_cikis, evrak_no) values (gen_id(gen_fatura_id, 1), 74, 2, %1)")
                 .arg(QLatin1String(no)));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 7);
}

TEST_F(Fatura, TheAccountPickerPostingFlagsAndAClosedInvoicePaidIntoACashBox)
{
    exec(QStringLiteral("insert into kasa (id, kasa) values (gen_id(gen_kasa_id, 1), 'Merkez Kasa')"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        DataSet* h = w.baslik();
        // Waybills need an account first; the picker gives one.
        w.bt_irsaliye_aktar->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cari Hesap Seçiniz.")});
        EXPECT_EQ(w.sekmeler->currentWidget(), w.tab_genel);
        dialogs.clear();
        onModal(QStringLiteral("Frm_Cari_Sec"), [](QDialog& d) {
            auto& p = static_cast<TFrm_Cari_Sec&>(d);
            p.Sorgu_ADI->setText(QStringLiteral("çağlar"));
            p.cxButton2->click();
            p.cxButton9->click();
        });
        w.bt_cari_sec->click();
        EXPECT_EQ(inside(QStringLiteral("select cari_id from fatura")).toLongLong(), musteri);
        EXPECT_EQ(w.ed_cari->currentText(), QStringLiteral("Çağlar Kırtasiye Ltd."));
        w.bt_irsaliye_aktar->click();
        EXPECT_EQ(w.sekmeler->currentWidget(), w.aktarim->tab_irsaliyeler);
        w.ilkSekmeyiGoster();

        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("2"));
        EXPECT_FALSE(w.ed_kasa->isVisibleTo(&w));
        w.cb_stok_isle->click();
        EXPECT_EQ(inside(QStringLiteral("select stok_isle from fatura_satir")).toString(), QStringLiteral("False"));

        w.cb_kapali->click();
        EXPECT_TRUE(w.ed_kasa->isVisibleTo(&w));
        choose(w.ed_kasa, QStringLiteral("Merkez Kasa"));
        EXPECT_FALSE(h->fieldByName(QStringLiteral("KASA_ID")).isNull());
        // Unticked, the box loses its cash box; ticked again, it is chosen anew.
        w.cb_kapali->click();
        EXPECT_TRUE(inside(QStringLiteral("select kasa_id from fatura")).isNull());
        w.cb_kapali->click();
        choose(w.ed_kasa, QStringLiteral("Merkez Kasa"));
        w.bt_kaydet->click();
    });
    expectQuiet();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from stok_hareket")).toInt(), 0);
    EXPECT_EQ(text(committed(QStringLiteral("select tutar from kasa_fis where fatura_id is not null"))),
              QStringLiteral("24.0000"));
    EXPECT_EQ(text(committed(QStringLiteral("select bakiye from sp_cari_bakiye where cari_kart_id = ?"), {musteri})),
              QStringLiteral("0.0000"));
}

TEST_F(Fatura, ADateSetInItsEditorReachesTheHeaderAndEveryLine)
{
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("KLM-01"));
        urunEkle(w, QStringLiteral("DFT-02"));
        const QDate dun = QDate::currentDate().addDays(-1);
        w.ed_tarih->setDate(dun);
        EXPECT_EQ(inside(QStringLiteral("select count(*) from fatura_satir where tarih = ?"), {dun}).toInt(), 2);
        EXPECT_EQ(inside(QStringLiteral("select tarih from fatura")).toDate(), dun);
        // A due date set without leaving its editor is posted when it is left.
        const QDate vade = QDate::currentDate().addDays(30);
        w.ed_vade_tarihi->setDate(vade);
        QFocusEvent cikis(QEvent::FocusOut);
        QApplication::sendEvent(w.ed_vade_tarihi, &cikis);
        EXPECT_EQ(inside(QStringLiteral("select vade_tarihi from fatura")).toDate(), vade);
        w.bt_iptal->click();
    });
    expectQuiet();
}

TEST_F(Fatura, TheTimeIsEditedAsHoursAndMinutes)
{
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        EXPECT_EQ(w.ed_saat->displayFormat(), QStringLiteral("HH:mm"));
        w.ed_saat->setTime(QTime(14, 35));
        emit w.ed_saat->editingFinished();
        EXPECT_EQ(inside(QStringLiteral("select saat from fatura")).toTime(), QTime(14, 35));
        w.bt_iptal->click();
    });
    expectQuiet();
}

TEST_F(Fatura, TheAccountCardUpdateStaysWhenTheInvoiceIsCancelled)
{
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        DataSet* h = w.baslik();
        cariSec(w, musteri);
        h->edit();
        h->fieldByName(QStringLiteral("ADRES")).setValue(QStringLiteral("Gül Sokak 5"));
        h->fieldByName(QStringLiteral("IL")).setValue(QStringLiteral("İzmir"));
        w.cariKartiGuncelle();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cari Kart Bilgileri Güncellendi.")});
        w.bt_iptal->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select adres || '/' || sehir from cari where id = ?"), {musteri}).toString(),
              QStringLiteral("Gül Sokak 5/İzmir"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 0);
}

TEST_F(Fatura, AViewShowsTheInvoiceAndChangesNothing)
{
    yeniFatura("Alış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("DFT-02"));
        w.bt_kaydet->click();
    });
    const qint64 id = committed(QStringLiteral("select id from fatura")).toLongLong();
    faturaAc(id, true, [&](TFrm_Fatura& w) {
        EXPECT_EQ(Fatura_Modu, 3);
        EXPECT_EQ(w.ed_cari->currentText(), QStringLiteral("Çağlar Kırtasiye Ltd."));
        for (QWidget* c : std::initializer_list<QWidget*>{w.bt_kaydet, w.bt_yazdir, w.ed_cari, w.bt_cari_sec,
                                                          w.bt_irsaliye_aktar, w.ed_evrakno, w.cb_stok_isle,
                                                          w.ed_alt_isk_oran, w.bt_cari_kart})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        QTest::keyClick(&w, Qt::Key_F3);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(Fatura_Modu, 0);
    EXPECT_TRUE(Frm_DataModule->Tbl_Fatura->canModify());
}

// An invoice opens by its key among others: the window reads that one header
// alone and shows its account although the account box never offered it;
// its save changes that invoice only, and one deleted meanwhile is not found.
TEST_F(Fatura, AnInvoiceOpensByItsKeyAmongOthersAndSavesThatOne)
{
    for (int i = 0; i < 55; ++i)
        addAccount(QStringLiteral("Ara Hesap %1").arg(i, 2, 10, QChar(u'0')));
    const qint64 son = addAccount(QStringLiteral("Zümrüt Gıda"));
    QList<qint64> ids;
    for (const char* no : {"A-1", "A-2", "A-3"}) {
        exec(QStringLiteral("insert into FATURA (TIPI, GIRIS_CIKIS, EVRAK_NO, CARI_ID, TARIH) "
                            "values (70, 1, ?, ?, current_date)"),
             {QString::fromLatin1(no), son});
        ids << committed(QStringLiteral("select max(ID) from FATURA")).toLongLong();
    }
    faturaAc(ids[1], false, [&](TFrm_Fatura& w) {
        DataSet* h = w.baslik();
        EXPECT_EQ(h->value(QStringLiteral("ID")).toLongLong(), ids[1]);
        EXPECT_EQ(h->recordCount(), 1);
        EXPECT_EQ(w.ed_evrakno->text(), QStringLiteral("A-2"));
        EXPECT_EQ(w.ed_cari->currentData().toLongLong(), son);
        EXPECT_EQ(w.ed_cari->currentText(), QStringLiteral("Zümrüt Gıda"));
        w.ed_evrakno->setFocus();
        w.ed_evrakno->end(false);
        typeText(w.ed_evrakno, QStringLiteral("B"));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select list(EVRAK_NO, ' ') from (select EVRAK_NO from FATURA order by ID)"))
                  .toString(),
              QStringLiteral("A-1 A-2B A-3"));

    exec(QStringLiteral("delete from FATURA where ID = ?"), {ids[2]});
    const int onceki = int(dialogs.texts().size());
    EXPECT_FALSE(Fatura_Duzenle(nullptr, ids[2]));
    EXPECT_EQ(dialogs.texts().mid(onceki), QStringList{QStringLiteral("Kayıt bulunamadı !")});
    EXPECT_EQ(Frm_Fatura, nullptr);
}

TEST_F(Fatura, OpeningNeedsTheRightOfItsUse)
{
    yeniFatura("Alış Faturası", [](TFrm_Fatura& w) { w.bt_kaydet->click(); });
    loginWith({QStringLiteral("FATURA"), QStringLiteral("INCELE")});
    const qint64 id = committed(QStringLiteral("select id from fatura")).toLongLong();
    EXPECT_FALSE(Fatura_Duzenle(nullptr, id));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    faturaAc(id, true, [](TFrm_Fatura& w) { w.bt_iptal->click(); });
}

TEST_F(Fatura, TheMainWindowsInvoiceCommandsOpenTheWindowUnderTheirRights)
{
    auto& table = qv::shell::commands();
    for (const char* c : {"Alış Faturası", "Alış İade Faturası", "Toptan Satış Faturası", "Toptan Satış İade Faturası",
                          "Satış Faturası", "Satış İade Faturası"})
        EXPECT_TRUE(table.action(QStringLiteral("Fatura"), QString::fromUtf8(c))->isEnabled()) << c;

    loginWith({QStringLiteral("FATURA"), QStringLiteral("INCELE")});
    table.run(table.command(QStringLiteral("Fatura"), QStringLiteral("Satış İade Faturası")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 0);

    dialogs.clear();
    loginWith({QStringLiteral("FATURA"), QStringLiteral("EKLE")});
    onModal(QStringLiteral("Frm_Fatura"), [](QDialog& d) {
        auto& w = static_cast<TFrm_Fatura&>(d);
        EXPECT_EQ(w.tipi(), 75);
        EXPECT_EQ(w.lbl_tipi->text(), QStringLiteral("SATIŞ İADE FATURASI"));
        EXPECT_EQ(w.baslik()->value(QStringLiteral("EF_FATURA_TURU")).toString(), QStringLiteral("IADE"));
        w.bt_iptal->click();
    });
    table.run(table.command(QStringLiteral("Fatura"), QStringLiteral("Satış İade Faturası")));
    expectQuiet();
}

} // namespace

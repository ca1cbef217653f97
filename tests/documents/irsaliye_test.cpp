/*
 * Runs the waybill window from its menu commands through typing, saving, cancelling, viewing and
 * printing, and compares what it shows with what the database holds. Each test works in a handler
 * that drives the open window: inside() reads the window's uncommitted rows, committed() reads
 * what is left afterwards. Keys of rows are captured in the handler because the window is gone
 * when the checks after it run. Several tests go on to an invoice that takes over or views the
 * waybill, where both windows share one transaction. The last test checks a plain text helper.
 */
#include "tests/documents/irsaliyefixture.h"

#include "data/dataset.h"
#include "documents/fatura.h"
#include "documents/fatura_aktar.h"
#include "documents/irsaliye.h"
#include "platform/displayformat.h"
#include "report/preview.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/sablon.h"
#include "tests/report/pdftext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

namespace {

using qv::data::DataSet;

// Gives every test one customer with a ten-digit tax number and two products. Both products have a
// sales price on their card, yet a waybill line starts without a price, which several expected
// texts below show as an empty field.
class Irsaliye : public qv::test::IrsaliyeFixture {
protected:
    Irsaliye()
    {
        musteri = addAccount(QStringLiteral("Şahin Ambalaj A.Ş."), QStringLiteral("1234567890"));
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Koli Bandı"), 20, QStringLiteral("10"));
        defter = addProduct(QStringLiteral("DFT-02"), QStringLiteral("Streç Film"), 10, QStringLiteral("22"));
    }

    static QString satirlar(qint64 irsaliye)
    {
        // Builds one text for all lines, such as "3|12.5000|37.5000,2||0.0000" for quantity, price
        // and amount. Without coalesce a null price would make the whole text of its line null,
        // and that line would drop out of the list. The inner query puts the lines in the order
        // they were added.
        return QStringLiteral("select list(cast(miktar as integer) || '|' || coalesce(fiyat, '') || '|' || tutar, ',') "
                              "from (select * from irsaliye_satir where irsaliye_id = %1 order by id)")
            .arg(irsaliye);
    }

    qint64 musteri = 0;
    qint64 kalem = 0;
    qint64 defter = 0;
};

// One row of expectations for a menu command: the kind it stores, its direction (1 in, 2 out) and
// the text shown in the kind box.
struct Tur {
    const char* caption;
    int tipi;
    int yon;
    const char* ad;
    bool cikis; // outgoing: mode 1, e-waybill presets, placeholder
};

// Takes each of the four kinds through the same steps, from the presets of an empty window to the
// saved rows. The account is chosen before the lines because a line needs one, and the lines then
// lock it.
TEST_F(Irsaliye, EveryKindOpensWithItsPresetsTakesLinesAndSaves)
{
    // A return moves against its own kind: a purchase return (51) goes out and a sales return (55)
    // comes in, so the outgoing presets follow the direction and not the words purchase or sale.
    const Tur turler[] = {{"Alış İrsaliyesi", 50, 1, "ALIŞ İRSALİYESİ", false},
                          {"Alış İade İrsaliyesi", 51, 2, "ALIŞ İADE İRSALİYESİ", true},
                          {"Satış İrsaliyesi", 54, 2, "SATIŞ İRSALİYESİ", true},
                          {"Satış İade İrsaliyesi", 55, 1, "SATIŞ İADE İRSALİYESİ", false}};
    for (const Tur& t : turler) {
        SCOPED_TRACE(t.caption);
        qint64 id = 0;
        yeniIrsaliye(QString::fromUtf8(t.caption), [&](TFrm_Irsaliye& w) {
            DataSet* h = w.baslik();
            id = irsaliyeId(w);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("İrsaliye İşlemler"));
            EXPECT_EQ(w.cb_tipi->currentText(), QString::fromUtf8(t.ad));
            EXPECT_FALSE(w.cb_tipi->isEnabled());
            EXPECT_EQ(Irsaliye_Modu, t.cikis ? 1 : 0);
            EXPECT_EQ(h->value(QStringLiteral("GIRIS_CIKIS")).toInt(), t.yon);
            EXPECT_EQ(h->value(QStringLiteral("EVRAK_NO")).toString(), QString());
            EXPECT_EQ(w.ed_evrakno->placeholderText(),
                      t.cikis ? QStringLiteral("eİrsaliye için boş bırakınız...") : QString());
            if (t.cikis) {
                EXPECT_EQ(h->value(QStringLiteral("EIRS_FATURA_TIPI")).toInt(), 5);
                EXPECT_EQ(w.ed_sevk_tarih->date(), QDate::currentDate());
                // The shipping time was taken when the window opened, so up to two minutes of
                // difference from the present time is allowed.
                EXPECT_LE(qAbs(w.ed_sevk_saat->time().secsTo(QTime::currentTime())), 120);
            }
            // No account yet: the e-waybill tab waits for one.
            EXPECT_FALSE(w.cxTab_Eirsaliye->isEnabled());
            cariSec(w, musteri);
            EXPECT_TRUE(w.cxTab_Eirsaliye->isEnabled());
            EXPECT_EQ(h->value(QStringLiteral("UNVANI")).toString(), QStringLiteral("Şahin Ambalaj A.Ş."));

            urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("3"));
            urunEkle(w, QStringLiteral("DFT-02"), QStringLiteral("2"));
            // The price is typed with a decimal comma. 3 pieces at 12,5 give 37.5000; the second
            // line has no price and adds nothing to the total.
            hucreyeYaz(w, 0, QStringLiteral("Birim Fiyat"), QStringLiteral("12,5"));
            EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 2"));
            // The database's totals, read back.
            EXPECT_EQ(text(w.satirlar()->value(QStringLiteral("TUTAR"))), QStringLiteral("37.5000"));
            EXPECT_EQ(text(h->value(QStringLiteral("TOPLAM_TUTAR"))), QStringLiteral("37.5000"));
            // A waybill with lines keeps its account.
            EXPECT_FALSE(w.ed_cari->isEnabled());
            EXPECT_FALSE(w.bt_cari_sec->isEnabled());
            EXPECT_FALSE(w.bt_yeni_cari->isEnabled());
            yaz(w.ed_evrakno, QStringLiteral("IRS-%1").arg(t.tipi));
            // F2 saves and closes the window, like its save button.
            QTest::keyClick(&w, Qt::Key_F2);
            EXPECT_FALSE(w.isVisible());
        });
        expectQuiet();
        // For a sales waybill the text is "54/2/IRS-54/37.5000"; the marker %1 stands twice in the
        // pattern and one arg() call fills both places.
        EXPECT_EQ(committed(QStringLiteral("select tipi || '/' || giris_cikis || '/' || evrak_no || '/' || toplam_tutar "
                                           "from irsaliye where id = ?"),
                            {id})
                      .toString(),
                  QStringLiteral("%1/%2/IRS-%1/37.5000").arg(t.tipi).arg(t.yon));
        EXPECT_EQ(committed(satirlar(id)).toString(), QStringLiteral("3|12.5000|37.5000,2||0.0000"));
    }
    // The waybill hands out no paper numbers and writes no counter.
    EXPECT_TRUE(committed(QStringLiteral("select irsaliye_no from tanimlar")).isNull());
}

// Each of the two right sets lacks one half of what is needed: the first has EKLE without
// IRSALIYE, the second IRSALIYE without EKLE. Both have to be refused, and the two rights together
// are enough.
TEST_F(Irsaliye, TheMainWindowsWaybillCommandsNeedTheWaybillAndAddRights)
{
    auto& table = qv::shell::commands();
    const QString komut = QStringLiteral("Satış İade İrsaliyesi");
    for (const QStringList& haklar : {QStringList{QStringLiteral("EKLE"), QStringLiteral("STOK")},
                                      QStringList{QStringLiteral("IRSALIYE"), QStringLiteral("INCELE")}}) {
        loginWith(haklar);
        table.run(table.command(QStringLiteral("Irsaliye"), komut));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")}) << haklar.join(u',').toStdString();
        dialogs.clear();
    }
    // The refusals come before a header row is written, so the table is still empty.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from irsaliye")).toInt(), 0);

    loginWith({QStringLiteral("IRSALIYE"), QStringLiteral("EKLE")});
    for (const char* c : {"Alış İrsaliyesi", "Alış İade İrsaliyesi", "Satış İrsaliyesi", "Satış İade İrsaliyesi"})
        EXPECT_TRUE(table.action(QStringLiteral("Irsaliye"), QString::fromUtf8(c))->isEnabled()) << c;
    onModal(QStringLiteral("Frm_Irsaliye"), [](QDialog& d) {
        auto& w = static_cast<TFrm_Irsaliye&>(d);
        EXPECT_EQ(w.tipi(), 55);
        w.bt_iptal->click();
    });
    table.run(table.command(QStringLiteral("Irsaliye"), komut));
    expectQuiet();
    // Editing a saved one needs DEGISTIR.
    const qint64 id = committed(QStringLiteral("select gen_id(GEN_IRSALIYE_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into IRSALIYE (ID, TIPI, GIRIS_CIKIS, TARIH) values (?, 50, 1, current_date)"), {id});
    // The user still has IRSALIYE and EKLE, enough for a new waybill but not for changing a saved
    // one. The call returns false and no window opens.
    EXPECT_FALSE(Irsaliye_Duzenle(nullptr, id));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    dialogs.clear();
}

// The window writes header, lines and driver links to the database while it is open, in a
// transaction of its own. Cancelling has to take all of them back together, along with any stock
// movement the lines caused.
TEST_F(Irsaliye, CancelTakesBackTheHeaderLinesDriversAndPlates)
{
    const qint64 sofor = committed(QStringLiteral("select gen_id(GEN_SOFOR_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into SOFOR (ID, TC, ADI, SOYADI) values (?, '12345678901', 'Ali', 'Kaya')"), {sofor});
    qint64 id = 0;
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        id = irsaliyeId(w);
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("4"));
        // The driver link is added through the shared table of the data module instead of the
        // driver window. inside() finds it, which shows that it belongs to the waybill's
        // transaction.
        DataSet* s = Frm_DataModule->Tbl_Irsaliye_Sofor;
        s->append();
        s->fieldByName(QStringLiteral("IRSALIYE_ID")).setValue(id);
        s->fieldByName(QStringLiteral("SOFOR_ID")).setValue(sofor);
        s->post();
        EXPECT_EQ(inside(QStringLiteral("select count(*) from irsaliye_sofor where irsaliye_id = ?"), {id}).toInt(), 1);
        QTest::keyClick(&w, Qt::Key_F3);
        EXPECT_FALSE(w.isVisible());
    });
    expectQuiet();
    // Each text carries a table and its key column, so the first one becomes "select count(*) from
    // irsaliye where id = ?".
    for (const char* t : {"irsaliye where id", "irsaliye_satir where irsaliye_id", "irsaliye_sofor where irsaliye_id"})
        EXPECT_EQ(committed(QStringLiteral("select count(*) from %1 = ?").arg(QString::fromLatin1(t)), {id}).toInt(), 0)
            << t;
    EXPECT_EQ(committed(QStringLiteral("select count(*) from stok_hareket")).toInt(), 0);
}

// Clearing the account has to store null in the header, not 0, and the box has to fall back to no
// selection.
TEST_F(Irsaliye, DeleteInTheAccountBoxEmptiesTheHeadersAccount)
{
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        cariSec(w, musteri);
        ASSERT_FALSE(w.baslik()->fieldByName(QStringLiteral("CARI_ID")).isNull());
        QTest::keyClick(w.ed_cari, Qt::Key_Delete);
        EXPECT_EQ(w.ed_cari->currentIndex(), -1);
        // No key is needed in this query, because the open waybill is the only one in the
        // database.
        EXPECT_TRUE(inside(QStringLiteral("select cari_id from irsaliye")).isNull());
        w.bt_iptal->click();
    });
    expectQuiet();
}

// Covers input that is missing: buttons without an account or a line to work on, and a line whose
// warehouse is unknown or taken away again.
TEST_F(Irsaliye, ALineNeedsAnAccountAndEmptyWarehousesStayEmpty)
{
    qint64 id = 0;
    yeniIrsaliye(QStringLiteral("Alış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        id = irsaliyeId(w);
        // Neither an account card nor a product card to show yet.
        w.bt_cari_kart->click();
        w.cxButton4->click();
        // The account card and the product card give the same message, so it is expected twice.
        EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("Kayıt bulunumadı !")));
        dialogs.clear();
        w.bt_ekle->click();
        ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cari Hesap Seçiniz.")});
        EXPECT_EQ(modal.pendingHandlers(), 0);
        dialogs.clear();

        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("1"));
        // No warehouse in the settings: the line has none, not a made-up 0.
        EXPECT_TRUE(w.satirlar()->fieldByName(QStringLiteral("DEPO_ID")).isNull());
        // The warehouse is committed while the window is already open; the lines view is refreshed
        // before the cell is written, so that the column can know the new entry.
        const qint64 depo = addWarehouse(QStringLiteral("Ana Depo"));
        w.satirlarYenilendi();
        // The cell takes the warehouse key, not its name, and an empty value further down turns it
        // back into null.
        hucreyeYaz(w, 0, QStringLiteral("Depo"), depo);
        EXPECT_EQ(inside(QStringLiteral("select depo_id from irsaliye_satir where irsaliye_id = ?"), {id}).toLongLong(),
                  depo);
        hucreyeYaz(w, 0, QStringLiteral("Depo"), QVariant());
        w.bt_kaydet->click();
    });
    expectQuiet();
    EXPECT_TRUE(committed(QStringLiteral("select depo_id from irsaliye_satir where irsaliye_id = ?"), {id}).isNull());
}

// A date or a free field changed in the header stays in the header, while the stock flag is copied
// to all lines. The lines are added first so that a wrong copy would show on them.
TEST_F(Irsaliye, HeaderEditsLeaveTheLinesButTheStockFlagReachesEveryLine)
{
    qint64 id = 0;
    yeniIrsaliye(QStringLiteral("Alış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        id = irsaliyeId(w);
        cariSec(w, musteri);
        // The first product is added twice on purpose: it makes a second line and is not merged
        // into the first.
        for (const char* kod : {"KLM-01", "DFT-02", "KLM-01"})
            urunEkle(w, QString::fromLatin1(kod), QStringLiteral("1"));
        const QDate once = w.ed_tarih->date();
        w.ed_tarih->setDate(once.addDays(-3));
        // Setting the date from code does not emit editingFinished in Qt, so the signal is sent by
        // hand, as when a user leaves the field.
        emit w.ed_tarih->editingFinished();
        yaz(w.ed_ozelalan1, QStringLiteral("özel"));
        EXPECT_EQ(inside(QStringLiteral("select tarih from irsaliye where id = ?"), {id}).toDate(), once.addDays(-3));
        // The count reaches 3 only if each line still has the old date and an empty free field.
        const QString satirlar = QStringLiteral(
            "select count(*) from irsaliye_satir where irsaliye_id = ? and tarih = ? and ozel_alan1 is null");
        EXPECT_EQ(inside(satirlar, {id, once}).toInt(), 3);

        w.cb_stok_isle->click();
        // The distinct list gives a single word when all lines agree; one line left behind would
        // make it two words.
        const QString bayrak =
            QStringLiteral("select list(distinct stok_isle) from irsaliye_satir where irsaliye_id = ?");
        EXPECT_EQ(inside(bayrak, {id}).toString(), QStringLiteral("False"));
        EXPECT_EQ(inside(QStringLiteral("select stok_isle from irsaliye where id = ?"), {id}).toString(),
                  QStringLiteral("False"));
        w.cb_stok_isle->click();
        EXPECT_EQ(inside(bayrak, {id}).toString(), QStringLiteral("True"));
        w.bt_kaydet->click();
    });
    expectQuiet();
    // The flag is on again at the time of saving, so each of the three lines leaves one movement.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from stok_hareket")).toInt(), 3);
}

// The length of the number decides who is meant: 11 characters stand for a person with first and
// last name, 10 for a company with a title. The fields that do not apply are disabled and set to
// null, so that a value from before the change is not saved. The carrier's number works the same
// way.
TEST_F(Irsaliye, ReceiverAndCarrierNumbersDecideWhichNamesApply)
{
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        DataSet* h = w.baslik();
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("1"));
        w.sekmeler->setCurrentWidget(w.cxTab_Eirsaliye);
        // Until the e-waybill sender exists, sending and preview stay off.
        EXPECT_FALSE(w.cxButton12->isEnabled());
        EXPECT_FALSE(w.cxButton14->isEnabled());

        // A person's number: the title goes, the names apply.
        yaz(w.ed_vergi_no, QStringLiteral("12345678901"));
        EXPECT_EQ(w.lbl_vergi_no_uzunluk->text(), QStringLiteral("11"));
        EXPECT_FALSE(w.ed_unvani->isEnabled());
        EXPECT_TRUE(w.ed_adi->isEnabled());
        EXPECT_TRUE(h->fieldByName(QStringLiteral("UNVANI")).isNull());
        yaz(w.ed_adi, QStringLiteral("Ayşe"));
        yaz(w.ed_soyadi, QStringLiteral("Yılmaz"));
        // The name is already in the database before the waybill is saved, because leaving a field
        // writes it.
        EXPECT_EQ(inside(QStringLiteral("select adi from irsaliye where id = ?"), {h->value(QStringLiteral("ID"))})
                      .toString(),
                  QStringLiteral("Ayşe"));
        // Nine digits change nothing.
        yaz(w.ed_vergi_no, QStringLiteral("123456789"));
        // A length that is neither 10 nor 11 updates the counter but leaves the names alone, so a
        // half-typed number does not wipe them.
        EXPECT_EQ(w.lbl_vergi_no_uzunluk->text(), QStringLiteral("9"));
        EXPECT_EQ(h->value(QStringLiteral("ADI")).toString(), QStringLiteral("Ayşe"));
        EXPECT_FALSE(w.cxButton11->isEnabled());
        // A company's number: the names go.
        yaz(w.ed_vergi_no, QStringLiteral("9876543210"));
        EXPECT_TRUE(w.ed_unvani->isEnabled());
        EXPECT_FALSE(w.ed_adi->isEnabled());
        EXPECT_TRUE(h->fieldByName(QStringLiteral("ADI")).isNull());
        EXPECT_TRUE(h->fieldByName(QStringLiteral("SOYADI")).isNull());
        // More than 11 characters cannot be typed.
        yaz(w.ed_vergi_no, QStringLiteral("123456789012345"));
        // Of the 15 characters typed the first 11 are kept, which makes it a person's number
        // again.
        EXPECT_EQ(h->value(QStringLiteral("VERGI_NO")).toString(), QStringLiteral("12345678901"));

        EXPECT_FALSE(w.ed_tasiyici_unvan->isEnabled());
        // The carrier's name is filled in first, so that the null after the ten-digit number shows
        // it was really removed.
        yaz(w.ed_tasiyici_adi, QStringLiteral("Veli"));
        yaz(w.ed_tasiyici_vkn, QStringLiteral("1111111111"));
        EXPECT_EQ(w.lbl_tasiyici_uzunluk->text(), QStringLiteral("10"));
        EXPECT_TRUE(w.ed_tasiyici_unvan->isEnabled());
        EXPECT_TRUE(h->fieldByName(QStringLiteral("TASIYICI_ADI")).isNull());
        yaz(w.ed_tasiyici_unvan, QStringLiteral("Hızlı Kargo A.Ş."));
        yaz(w.ed_tasiyici_vkn, QStringLiteral("22222222222"));
        EXPECT_FALSE(w.ed_tasiyici_unvan->isEnabled());
        EXPECT_TRUE(h->fieldByName(QStringLiteral("TASIYICI_UNVAN")).isNull());
        w.bt_kaydet->click();
    });
    expectQuiet();
}

// Three buttons of the e-waybill tab: one copies the receiver's address into the delivery fields,
// one writes the receiver's data back to the account card, one turns the receiver into the
// collective buyer.
TEST_F(Irsaliye, MiscellaneousBuyersTheAddressCopyAndTheAccountUpdate)
{
    // The address is set before the window opens, because choosing the account copies the card's
    // values into the header.
    exec(QStringLiteral("update cari set sehir = 'İzmir', ilce = 'Bornova', adres = 'Kazım Dirik Mah.', "
                        "adres_devami = '372. Sk. No:4', posta_kodu = '35100' where id = ?"),
         {musteri});
    qint64 id = 0;
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        id = irsaliyeId(w);
        cariSec(w, musteri);
        w.sekmeler->setCurrentWidget(w.cxTab_Eirsaliye);
        EXPECT_EQ(w.ed_il->text(), QStringLiteral("İzmir"));
        w.cxButton15->click();
        // Both address lines of the card end up in one delivery field, joined by a space.
        EXPECT_EQ(w.ed_teslimat_blv->text(), QStringLiteral("Kazım Dirik Mah. 372. Sk. No:4"));
        EXPECT_EQ(w.ed_teslimat_il->text(), QStringLiteral("İzmir"));
        EXPECT_EQ(w.ed_teslimat_posta_kodu->text(), QStringLiteral("35100"));

        yaz(w.ed_telefon, QStringLiteral("02321234567"));
        // The card is updated outside the waybill's transaction, so the new phone number survives
        // the cancel at the end.
        w.cxButton16->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cari Kart Bilgileri Güncellendi.")});
        dialogs.clear();

        w.cxButton2->click();
        EXPECT_EQ(w.ed_vergi_no->text(), QStringLiteral("5555555555"));
        EXPECT_EQ(w.ed_unvani->text(), QStringLiteral("MUHTELİF MÜŞTERİLER"));
        EXPECT_FALSE(w.cb_eirs_kullanicisi->isChecked());
        QTest::keyClick(&w, Qt::Key_F3);
    });
    expectQuiet();
    // The card keeps its update; the cancelled waybill is gone.
    EXPECT_EQ(committed(QStringLiteral("select telefon_1 from cari where id = ?"), {musteri}).toString(),
              QStringLiteral("02321234567"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from irsaliye where id = ?"), {id}).toInt(), 0);
}

// An account marked as e-waybill user brings its mailbox, and the layout name comes from the
// settings row. Changing to the collective buyer removes the mailbox and the mark, but the layout
// name stays.
TEST_F(Irsaliye, AnEWaybillUserTakesTheLayoutAndKeepsItsMailboxOnlyWhileItIsOne)
{
    // The settings row and the account's mark have to be there before the window opens and the
    // account is chosen, because that is when both are read into the header.
    exec(QStringLiteral("insert into EFATURA_TANIM (ID, EIRS_XSLT) values (gen_id(GEN_EFATURA_TANIM_ID, 1), "
                        "'irsaliye.xslt')"));
    exec(QStringLiteral("update cari set eirs_kullanicisi = 'True', eirs_etiket = 'urn:mail:irsaliyepk@sahin' "
                        "where id = ?"),
         {musteri});
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        DataSet* h = w.baslik();
        cariSec(w, musteri);
        EXPECT_TRUE(w.cb_eirs_kullanicisi->isChecked());
        EXPECT_EQ(h->value(QStringLiteral("EIRS_XSLT_ADI")).toString(), QStringLiteral("irsaliye.xslt"));
        w.sekmeler->setCurrentWidget(w.cxTab_Eirsaliye);
        EXPECT_TRUE(w.ed_etiket->isEnabled());
        EXPECT_FALSE(w.img_eirs->isHidden());

        // Miscellaneous buyers use no mailbox.
        w.cxButton2->click();
        EXPECT_FALSE(w.cb_eirs_kullanicisi->isChecked());
        EXPECT_TRUE(h->fieldByName(QStringLiteral("EIRS_ETIKET")).isNull());
        EXPECT_EQ(h->value(QStringLiteral("EIRS_XSLT_ADI")).toString(), QStringLiteral("irsaliye.xslt"));
        EXPECT_FALSE(w.ed_etiket->isEnabled());
        EXPECT_TRUE(w.img_eirs->isHidden());
        w.bt_kaydet->click();
    });
    expectQuiet();
    // The mailbox is expected to be null, and without coalesce that null would make the whole
    // joined text null; '-' stands in for it.
    EXPECT_EQ(committed(QStringLiteral("select vergi_no || '/' || eirs_kullanicisi || '/' || coalesce(eirs_etiket, '-') "
                                       "from irsaliye"))
                  .toString(),
              QStringLiteral("5555555555/False/-"));
}

// Takes over two pending order lines, saves, and opens the waybill again. As long as lines exist
// the account is locked, also after reopening, since the lines belong to orders of that account;
// once the last line is deleted it is free again.
TEST_F(Irsaliye, PendingOrderLinesComeInAndLockTheAccountForGood)
{
    auto yeni = [this](const char* gen) {
        // A generator name is part of the SQL and cannot be bound as a parameter, so it is put
        // into the text; the names passed in are fixed ones.
        return committed(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(QString::fromLatin1(gen)))
            .toLongLong();
    };
    const qint64 siparis = yeni("GEN_SIPARIS_ID");
    exec(QStringLiteral("insert into SIPARIS (ID, TIPI, GIRIS_CIKIS, CARI_ID, TARIH, EVRAK_NO) "
                        "values (?, 100, 2, ?, current_date, 'SP-1')"),
         {siparis, musteri});
    const qint64 s1 = yeni("GEN_SIPARIS_SATIR_ID");
    const qint64 s2 = yeni("GEN_SIPARIS_SATIR_ID");
    exec(QStringLiteral("insert into SIPARIS_SATIR (ID, SIPARIS_ID, STOK_ID, MIKTAR, FIYAT) values (?, ?, ?, 10, 4)"),
         {s1, siparis, kalem});
    // This line has the price 0, meant to show that a missing price arrives as null on the waybill
    // and not as 0.
    exec(QStringLiteral("insert into SIPARIS_SATIR (ID, SIPARIS_ID, STOK_ID, MIKTAR, FIYAT) values (?, ?, ?, 6, 0)"),
         {s2, siparis, defter});

    qint64 id = 0;
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        id = irsaliyeId(w);
        cariSec(w, musteri);
        w.sekmeler->setCurrentWidget(w.tab_siparis);
        ASSERT_EQ(w.grid_siparis->model()->rowCount(), 2);
        EXPECT_FALSE(w.cxButton5->isEnabled());
        // Takes over all pending lines at once and goes back to the tab with the lines.
        w.btn_siparis2->click();
        EXPECT_EQ(w.sekmeler->currentWidget(), w.tab_genel);
        // The pending quantities; a price only where the order has one.
        EXPECT_EQ(inside(QStringLiteral("select list(cast(miktar as integer) || '|' || coalesce(fiyat, '') || '|' || "
                                        "stok_isle, ',') from (select * from irsaliye_satir where irsaliye_id = ? "
                                        "order by miktar desc)"),
                         {id})
                      .toString(),
                  QStringLiteral("10|4.0000|True,6||True"));
        EXPECT_FALSE(w.ed_cari->isEnabled());
        w.bt_kaydet->click();
    });
    expectQuiet();
    // Each new line has to keep the key of its order line, because that link is what counts the
    // order as delivered.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from irsaliye_satir where irsaliye_id = ? and "
                                       "siparis_satir_id in (?, ?)"),
                        {id, s1, s2})
                  .toInt(),
              2);
    // Delivered in full: the order lines are no longer pending.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from siparis_satir where siparis_id = ? and statu = 1"),
                        {siparis})
                  .toInt(),
              0);

    irsaliyeAc(id, false, [&](TFrm_Irsaliye& w) {
        EXPECT_FALSE(w.ed_cari->isEnabled());
        EXPECT_FALSE(w.bt_cari_sec->isEnabled());
        w.sekmeler->setCurrentWidget(w.tab_siparis);
        EXPECT_EQ(w.grid_siparis->model()->rowCount(), 0);
        // Removing the lines frees the account again.
        for (int i = 0; i < 2; ++i) {
            // Each deletion asks once, so one answer is queued in each round before the click.
            dialogs.queueAnswer(true);
            w.bt_sil->click();
        }
        EXPECT_TRUE(w.ed_cari->isEnabled());
        w.bt_sil->click();
        // The two questions of the loop are recorded as well, so only the last text is compared.
        EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Silinecek kayıt bulunamadı !"));
        dialogs.clear();
        QTest::keyClick(&w, Qt::Key_F3);
    });
    expectQuiet();
}

// The stock leaves with the waybill. The invoice that takes it over must not post the same goods
// again, so the movements read "1/5" before and after; a second posting would give "2/10".
TEST_F(Irsaliye, AWaybillThenInvoicedMovesItsStockOnceAndTheInvoiceViewsIt)
{
    qint64 irsaliye = 0;
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        irsaliye = irsaliyeId(w);
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("5"));
        hucreyeYaz(w, 0, QStringLiteral("Birim Fiyat"), QStringLiteral("10"));
        w.bt_kaydet->click();
    });
    const QString stok = QStringLiteral("select count(*) || '/' || cast(sum(cikis) as integer) from stok_hareket "
                                        "where stok_id = ?");
    ASSERT_EQ(committed(stok, {kalem}).toString(), QStringLiteral("1/5"));

    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        qv::test::FaturaFixture::cariSec(w, musteri);
        w.sekmeler->setCurrentWidget(w.aktarim->tab_irsaliyeler);
        ASSERT_EQ(w.aktarim->grid_irsaliyeler->model()->rowCount(), 1);
        // The waybill read-only, inside the invoice's own transaction.
        ASSERT_TRUE(w.aktarim->bt_irsaliye_incele->isEnabled());
        // The view opens during the click on bt_irsaliye_incele, so its handler is queued first.
        // Mode 4 marks a waybill viewed from inside an invoice.
        onModal(QStringLiteral("Frm_Irsaliye"), [&](QDialog& d) {
            auto& v = static_cast<TFrm_Irsaliye&>(d);
            EXPECT_EQ(Irsaliye_Modu, 4);
            EXPECT_EQ(irsaliyeId(v), irsaliye);
            for (QWidget* b : std::initializer_list<QWidget*>{v.bt_kaydet, v.bt_ekle, v.bt_sil, v.bt_cari_sec, v.cxButton6})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            EXPECT_TRUE(v.bt_iptal->isEnabled());
            EXPECT_TRUE(v.bt_yazdir->isEnabled());
            // In a waybill being edited F3 takes back the transaction. Here that transaction
            // belongs to the invoice, so the key may close the view and nothing more.
            QTest::keyClick(&v, Qt::Key_F3);
        });
        w.aktarim->bt_irsaliye_incele->click();
        // The invoice's account survived the view's "İptal".
        EXPECT_EQ(inside(QStringLiteral("select cari_id from fatura where id = ?"),
                         {w.baslik()->value(QStringLiteral("ID"))})
                      .toLongLong(),
                  musteri);
        w.aktarim->bt_irsaliye_tumu->click();
        w.bt_kaydet->click();
    });
    expectQuiet();
    EXPECT_EQ(committed(stok, {kalem}).toString(), QStringLiteral("1/5"));
    EXPECT_EQ(committed(QStringLiteral("select fatura_irsaliye from irsaliye where id = ?"), {irsaliye}).toString(),
              QStringLiteral("F"));
}

// Prints from the open window into a PDF file and reads its text back. Printing ticks the printed
// box, and the tick reaches the database with the following save.
TEST_F(Irsaliye, PrintingRendersTheWaybillAndMarksItPrinted)
{
    QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
    // The folder is made first because QFile::copy does not create one. It also does not
    // overwrite, so a template already there stays as it is.
    QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/Irsaliye.fr3")),
                QDir(programFolder()).filePath(QStringLiteral("Rapor/Irsaliye.fr3")));
    const QString pdf = QDir(programFolder()).filePath(QStringLiteral("irsaliye.pdf"));
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("DFT-02"), QStringLiteral("7"));
        yaz(w.ed_evrakno, QStringLiteral("IRS-0042"));
        // Ctrl+P opens the template chooser, so its handler has to be waiting before the key is
        // sent.
        sablonaPdf(pdf);
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(w.cb_yazdirildi->isChecked());
        w.bt_kaydet->click();
    });
    expectQuiet();
    // The texts of all pages are joined, so it does not matter on which page a piece is printed.
    const QString metin = qv::test::squeezed(qv::test::pdfPages(pdf).join(u' '));
    for (const char* parca : {"SEVK İRSALİYESİ", "IRS-0042", "Şahin Ambalaj A.Ş.", "Streç Film"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(parca))) << parca << "\n" << metin.toStdString();
    EXPECT_EQ(committed(QStringLiteral("select yazdirildi from irsaliye where evrak_no = 'IRS-0042'")).toString(),
              QStringLiteral("True"));
}

// A waybill viewed from the list (mode 3) or from inside an invoice (mode 4)
// prints as it was saved: nothing of it is posted or marked printed, and the
// invoice's own unsaved work stays.
TEST_F(Irsaliye, AViewPrintsTheSavedWaybillAndChangesNothing)
{
    QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
    QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/Irsaliye.fr3")),
                QDir(programFolder()).filePath(QStringLiteral("Rapor/Irsaliye.fr3")));
    qint64 id = 0;
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        id = irsaliyeId(w);
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("DFT-02"), QStringLiteral("7"));
        yaz(w.ed_evrakno, QStringLiteral("IRS-0077"));
        w.bt_kaydet->click();
    });
    // Both views print the same saved waybill, so one check of number, title, account and product
    // serves both files.
    auto basildi = [](const QString& pdf) {
        const QString metin = qv::test::squeezed(qv::test::pdfPages(pdf).join(u' '));
        for (const char* parca : {"SEVK İRSALİYESİ", "IRS-0077", "Şahin Ambalaj A.Ş.", "Streç Film"})
            EXPECT_TRUE(metin.contains(QString::fromUtf8(parca))) << parca << "\n" << metin.toStdString();
    };

    const QString liste = QDir(programFolder()).filePath(QStringLiteral("liste.pdf"));
    irsaliyeAc(id, true, [&](TFrm_Irsaliye& w) {
        sablonaPdf(liste);
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        // Printing from an editing window ticks this box; a view has to leave it alone.
        EXPECT_FALSE(w.cb_yazdirildi->isChecked());
        w.bt_iptal->click();
    });
    expectQuiet();
    basildi(liste);

    const QString fatura = QDir(programFolder()).filePath(QStringLiteral("fatura.pdf"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& f) {
        qv::test::FaturaFixture::cariSec(f, musteri);
        f.sekmeler->setCurrentWidget(f.aktarim->tab_irsaliyeler);
        onModal(QStringLiteral("Frm_Irsaliye"), [&](QDialog& d) {
            auto& v = static_cast<TFrm_Irsaliye&>(d);
            EXPECT_EQ(Irsaliye_Modu, 4);
            // Queued from within the view's handler, so that the template chooser is answered
            // while the view is open above the invoice.
            sablonaPdf(fatura);
            v.bt_yazdir->click();
            v.bt_iptal->click();
        });
        f.aktarim->bt_irsaliye_incele->click();
        // The invoice's account has not been committed yet. Finding it here shows that neither
        // printing nor closing the view ended the shared transaction.
        EXPECT_EQ(inside(QStringLiteral("select cari_id from fatura where id = ?"), {f.baslik()->value(QStringLiteral("ID"))})
                      .toLongLong(),
                  musteri);
        f.bt_iptal->click();
    });
    expectQuiet();
    basildi(fatura);
    EXPECT_EQ(committed(QStringLiteral("select yazdirildi from irsaliye where id = ?"), {id}).toString(),
              QStringLiteral("False"));
    // The table belongs to the data module and outlasts the window, so a view must not leave it
    // closed to changes for the next waybill.
    EXPECT_TRUE(Frm_DataModule->Tbl_Irsaliye->canModify());
}

// Opens a saved waybill in mode 3. Whatever would change it is disabled, while cancel, print and
// the two buttons that merely show something stay usable.
TEST_F(Irsaliye, AViewChangesNothingAndItsCancelKeepsWhatWasSaved)
{
    qint64 id = 0;
    yeniIrsaliye(QStringLiteral("Alış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        id = irsaliyeId(w);
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("2"));
        w.bt_kaydet->click();
    });
    irsaliyeAc(id, true, [&](TFrm_Irsaliye& w) {
        EXPECT_EQ(Irsaliye_Modu, 3);
        for (QWidget* b : std::initializer_list<QWidget*>{w.bt_kaydet, w.bt_ekle, w.bt_sil, w.bt_barkod, w.cxButton2,
                                                          w.cxButton16, w.cxButton6, w.cxButton7, w.btn_siparis2})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        for (QWidget* b : std::initializer_list<QWidget*>{w.bt_iptal, w.bt_yazdir, w.cxButton4, w.cxButton10})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        // The grid's model itself has to refuse editing, since disabled buttons alone would still
        // let a user type into a cell.
        EXPECT_EQ(w.cxGrid1->model()->flags(w.cxGrid1->model()->index(0, 3)) & Qt::ItemIsEditable, Qt::NoItemFlags);
        // Keys of disabled buttons do nothing; F3 closes.
        QTest::keyClick(&w, Qt::Key_Insert);
        // F2 would save and close an editing window, so the window still being visible shows that
        // the key did nothing.
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(&w, Qt::Key_F3);
        EXPECT_FALSE(w.isVisible());
    });
    expectQuiet();
    // The line is as it was saved: quantity 2, no price, amount 0.
    EXPECT_EQ(committed(satirlar(id)).toString(), QStringLiteral("2||0.0000"));
    EXPECT_TRUE(Frm_DataModule->Tbl_Irsaliye->canModify());
}

// A waybill that already has a number is held back from sending unless cb_hatali is ticked. The
// sender is replaced by a function that records the value it is called with, so nothing is sent.
TEST_F(Irsaliye, ANumberedWaybillIsNotSentWithoutTheResendTick)
{
    QList<int> gonderilen;
    // The sender has to be in place before the window is opened; without one, the two buttons stay
    // disabled, as the receiver test above expects.
    Irsaliye_EIrsaliye_Gonder = [&gonderilen](TFrm_Irsaliye*, int deger) { gonderilen << deger; };
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("1"));
        yaz(w.ed_evrakno, QStringLiteral("EIR2026000000001"));
        w.sekmeler->setCurrentWidget(w.cxTab_Eirsaliye);
        ASSERT_TRUE(w.cxButton12->isEnabled());
        w.cxButton12->click();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral(
                      "\"Evrak No\" mevcut !\r\neİRSALİYE gönderim için \"Evrak No\" boş olması gerekli.")});
        // The refusal leads the user to the tab with the number field, so the test has to go back
        // before the next click.
        EXPECT_EQ(w.sekmeler->currentWidget(), w.tab_genel);
        dialogs.clear();
        w.sekmeler->setCurrentWidget(w.cxTab_Eirsaliye);
        w.cb_hatali->setChecked(true);
        w.cxButton12->click();
        w.cxButton14->click();
        QTest::keyClick(&w, Qt::Key_F3);
    });
    // The function refers to a list local to this test, so it is removed before that list goes
    // away. Later tests then find the buttons disabled again.
    Irsaliye_EIrsaliye_Gonder = nullptr;
    expectQuiet();
    // The first click was refused and left no entry. After the tick, cxButton12 passes 0 and
    // cxButton14 passes 1.
    EXPECT_EQ(gonderilen, (QList<int>{0, 1}));
}

// The waybill's lines sit on the document windows' shared line panel under
// the waybill's own button names and captions: only its six buttons show,
// its grid has no VAT columns, the footer adds no sum beside the header's
// total, a view keeps the card and warehouse buttons, and the line
// description is written as soon as it is left.
TEST_F(Irsaliye, TheSharedLinePanelKeepsTheWaybillsButtonsColumnsAndDescription)
{
    // Each row holds a button's object name, its caption and whether it stays enabled in a view.
    const struct {
        const char* ad;
        const char* baslik;
        bool incelemede;
    } dugmeler[] = {{"bt_ekle", "Ürün Ekle", false},        {"bt_sil", "Ürün Sil", false},
                    {"bt_barkod", "Barkod Okut", false},    {"cxButton9", "Hızlı Ürün Ekle", false},
                    {"cxButton4", "Stok Kartı", true},      {"cxButton8", "Depo Durum", true}};
    QStringList beklenen;
    for (const auto& d : dugmeler)
        beklenen << QString::fromLatin1(d.ad) + u'=' + QString::fromUtf8(d.baslik);

    qint64 id = 0;
    yeniIrsaliye(QStringLiteral("Alış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        id = irsaliyeId(w);
        QWidget* panel = w.bt_ekle->parentWidget();
        QStringList gorunen;
        // isHidden() asks whether a button itself was hidden. isVisible() would also depend on the
        // windows around it. The names are compared in the order findChildren returns them, so the
        // table above has to follow the panel's own order.
        for (QPushButton* b : panel->findChildren<QPushButton*>())
            if (!b->isHidden())
                gorunen << b->objectName() + u'=' + b->text();
        EXPECT_EQ(gorunen, beklenen);
        QStringList basliklar;
        for (int c = 0; c < w.cxGrid1->model()->columnCount(); ++c)
            if (!w.cxGrid1->isColumnHidden(c))
                basliklar << w.cxGrid1->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(basliklar, (QStringList{QStringLiteral("Ürün kodu"), QStringLiteral("Ürün Adı"), QStringLiteral("Depo"),
                                          QStringLiteral("Miktar"), QStringLiteral("Birim"),
                                          QStringLiteral("Birim Fiyat"), QStringLiteral("Tutar")}));

        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("2"));
        hucreyeYaz(w, 0, QStringLiteral("Birim Fiyat"), QStringLiteral("5"));
        EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 1"));
        EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lbl_toplam_tutar"))->text(), QString());
        // 2 pieces at 5 give 10, formatted with the same format the window uses, so the check does
        // not depend on the number of decimals set there.
        EXPECT_EQ(w.ed_toplam_tutar->text().trimmed(), Frm_DataModule->para_ondalik_format->format(10.0).trimmed());
        QTest::keyClicks(w.ed_satir_aciklama, QStringLiteral("Mavi koli"));
        emit w.ed_satir_aciklama->editingFinished();
        // The description is read before the save button is clicked, so it was written when the
        // field was left.
        EXPECT_EQ(inside(QStringLiteral("select aciklama from irsaliye_satir where irsaliye_id = ?"), {id}).toString(),
                  QStringLiteral("Mavi koli"));
        w.bt_kaydet->click();
    });
    irsaliyeAc(id, true, [&](TFrm_Irsaliye& w) {
        for (const auto& d : dugmeler)
            EXPECT_EQ(w.findChild<QPushButton*>(QString::fromLatin1(d.ad))->isEnabled(), d.incelemede) << d.ad;
        QTest::keyClick(&w, Qt::Key_F3);
    });
    expectQuiet();
}

// The text runs from the first opening marker to the closing one after it, so "x[a]y[b]" gives "a"
// and not "b". If either marker is missing the result is empty, not the rest of the text.
TEST(IrsaliyeMetin, MetinArasiTakesTheTextBetweenTheMarkers)
{
    EXPECT_EQ(Metin_Arasi(QStringLiteral("{AB-12}"), QStringLiteral("{"), QStringLiteral("}")), QStringLiteral("AB-12"));
    EXPECT_EQ(Metin_Arasi(QStringLiteral("x[a]y[b]"), QStringLiteral("["), QStringLiteral("]")), QStringLiteral("a"));
    EXPECT_EQ(Metin_Arasi(QStringLiteral("AB-12}"), QStringLiteral("{"), QStringLiteral("}")), QString());
    EXPECT_EQ(Metin_Arasi(QStringLiteral("{AB-12"), QStringLiteral("{"), QStringLiteral("}")), QString());
}

} // namespace

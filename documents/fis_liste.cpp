/*
 * Gives the shared document list what is particular to receipts: its table, columns, type choices,
 * totals and two actions on the current row. fisTanimi() describes the list to the base class, and
 * the constructor then adds the criteria, buttons, grid columns and footer. Kopyala() and
 * Faturaya_Aktar() both read the current row of Tbl_Rapor1, describe the new document through
 * small callbacks and column lists, let a shared routine write it, and then open the matching
 * window modally. The mode globals are set before that window is built.
 */
#include "documents/fis_liste.h"

#include "data/dataset.h"
#include "documents/fatura.h"
#include "documents/fis.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// A free function because its result goes to the base constructor, when no member of the list
// window exists yet.
BelgeListeTanimi fisTanimi()
{
    BelgeListeTanimi t;
    t.tablo = QStringLiteral("fis");
    t.pencereBasligi = QStringLiteral("Fiş Listesi");
    t.baslik = QStringLiteral("FİŞ LİSTESİ");
    t.duzen = QStringLiteral("FisListe");
    t.kolonKaynak = 5;
    t.aile = qv::ui::Aile::Fis;
    // TIPI and GIRIS_CIKIS must stay in this list: Kopyala() reads the first from the current row
    // and Faturaya_Aktar() the second. GIRIS_CIKIS has no grid column, so its use is easy to
    // overlook.
    t.kolonlar = QStringLiteral(
        "fis.ID, fis.EVRAK_NO, fis.TARIH, fis.TIPI, fis.GIRIS_CIKIS, fis.CARI_ID, fis.GENEL_TOPLAM, fis.TOPLAM, "
        "fis.ISKONTO_TOPLAM, fis.OZEL_ALAN1, fis.OZEL_ALAN2, fis.OZEL_ALAN3, fis.KAPALI_FIS");
    // The footer in the constructor names the same three columns; a renamed total has to change in
    // both places.
    t.hesaplanan = {QStringLiteral("TOPLAM"), QStringLiteral("ISKONTO_TOPLAM"), QStringLiteral("GENEL_TOPLAM")};
    t.excelBasligi = QStringLiteral("Excel'e &Aktar >>");
    t.pencereAcik = [] { return Frm_Fis != nullptr; };
    t.duzenle = Fis_Duzenle;
    t.incele = Fis_Incele;
    return t;
}

} // namespace

TFrm_Fis_Liste::TFrm_Fis_Liste(QWidget* parent)
    : TBelgeListesi(parent, fisTanimi())
    , m_tek(Frm_Fis_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Fis_Liste"));

    teslimKriterleri();
    // The numbers are the stored TIPI values. The grid's code table below repeats them, so a
    // further type needs an entry in each.
    cb_tipi->addTip(QStringLiteral("Alış Fişi"), 161);
    cb_tipi->addTip(QStringLiteral("Satış Fişi"), 162);
    cb_tipi->addTip(QStringLiteral("Alış İade Fişi"), 163);
    cb_tipi->addTip(QStringLiteral("Satış İade Fişi"), 164);

    bt_yeni = yeniDugmesi(QStringLiteral("Fis"), {{QStringLiteral("Alış Fişi"), QStringLiteral("Alış Fişi")},
                                                  {QStringLiteral("Satış Fişi"), QStringLiteral("Satış  Fişi")},
                                                  {QStringLiteral("Alış İade Fişi"), QStringLiteral("Alış İade Fişi")},
                                                  {QStringLiteral("Satış İade Fişi"), QStringLiteral("Satış İade Fişi")}});
    bt_aktar = qv::platform::namedButton(this, "bt_aktar", QStringLiteral("Aktar (&Fatura)"));
    connect(bt_aktar, &QPushButton::clicked, this, &TFrm_Fis_Liste::Faturaya_Aktar);

    // TIPI is stored as a number and shown through its pairs, so a row with 163 reads "Alış İade".
    kolonlar({
        {"EVRAK_NO", "Evrak No"},
        {"TARIH", "Evrak Tarihi"},
        {"TIPI", "İşlem Tipi", false, BelgeGorunum::Kod,
         {{161, QStringLiteral("Alış")},
          {163, QStringLiteral("Alış İade")},
          {162, QStringLiteral("Satış")},
          {164, QStringLiteral("Satış İade")}}},
        {"CARI_UNVANI", "Cari Hesap"},
        {"GENEL_TOPLAM", "Genel Toplam", true},
        {"TOPLAM", "Toplam", true},
        {"ISKONTO_TOPLAM", "İskonto Toplam", true},
        {"OZEL_ALAN1", "Özel Alan 1"},
        {"OZEL_ALAN2", "Özel Alan 2"},
        {"OZEL_ALAN3", "Özel Alan 3"},
        {"KAPALI_FIS", "Kapalı Fiş", false, BelgeGorunum::Onay},
    });
    // The label members are passed by address because the footer creates them; they hold no valid
    // pointer before this call.
    QLayout* footer = altSatir(&lbl_kayit_sayisi, QStringLiteral("İşlem Tipi:"),
                               {{&lbl_genel_toplam, "lbl_genel_toplam", "GENEL_TOPLAM", "Genel Toplam"},
                                {&lbl_toplam, "lbl_toplam", "TOPLAM", "Toplam"},
                                {&lbl_iskonto_toplam, "lbl_iskonto_toplam", "ISKONTO_TOPLAM", "İskonto Toplam"}});

    yerlesim(bt_yeni, {bt_aktar}, footer);
}

TFrm_Fis_Liste::~TFrm_Fis_Liste() = default;

// The flag is a ban, so it is inverted for the button. bt_aktar is not touched here:
// Faturaya_Aktar() asks for "EKLE" itself when it is clicked.
void TFrm_Fis_Liste::ekleDurumu(bool yasak)
{
    bt_yeni->setEnabled(!yasak);
}

// Copies the current receipt and opens the copy. The window pointer serves as a yes or no: the
// second argument is true while a receipt window is open.
void TFrm_Fis_Liste::Kopyala()
{
    if (!satirIslemi("EKLE", Frm_Fis))
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    const int tipi = Tbl_Rapor1->fieldByName(QStringLiteral("TIPI")).asInt();
    // Sales and purchase returns are ours to number; the others are the
    // supplier's or the customer's.
    const bool numarali = tipi == 162 || tipi == 163;
    // Drawn once, outside the callbacks, so that the header and its lines carry the same number.
    // For 162 and 163 both callbacks write it; for 161 and 164 the string stays empty and both
    // write a null EVRAK_NO.
    const QString numara = numarali ? Yeni_Numara(6) : QString();
    BelgeKopyasi k;
    k.aile = qv::shell::BelgeAilesiTuru::Fis;
    // The copy keeps the source's date and time.
    k.basligaYaz = [numara](DataSet* h) {
        h->fieldByName(QStringLiteral("EVRAK_NO")).setValue(numara.isEmpty() ? QVariant() : QVariant(numara));
    };
    // A copy delivers no order.
    k.satiraYaz = [numara](DataSet* l) {
        l->fieldByName(QStringLiteral("SIPARIS_SATIR_ID")).clear();
        l->fieldByName(QStringLiteral("EVRAK_NO")).setValue(numara.isEmpty() ? QVariant() : QVariant(numara));
    };
    // On failure the user is told and the method ends before any edit state, mode or window is
    // touched.
    if (!Belge_Kopyala(currentId(), k)) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Bilgi"));
        return;
    }
    dm->Tbl_Fis->edit();
    if (numarali)
        Fis_Modu = 1;
    // The window is a stack object: runModal() returns once it is done, and the window is
    // destroyed at the end of this method, well before its parent list could delete it.
    TFrm_Fis w(this);
    qv::platform::runModal(w);
}

// Makes an invoice from the current receipt and opens it. An open receipt window does not matter
// here, hence the false; an open invoice window does, and is tested next.
void TFrm_Fis_Liste::Faturaya_Aktar()
{
    if (!satirIslemi("EKLE", false))
        return;
    if (Frm_Fatura) {
        qv::platform::dialogs().info(QStringLiteral("Fatura Ekranı Açık !"), QStringLiteral("Uyarı"));
        return;
    }
    // The direction picks the invoice type: GIRIS_CIKIS 2 becomes an invoice with direction 2 and
    // TIPI 74, while any other value becomes direction 1 with TIPI 70.
    const bool giden = Tbl_Rapor1->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInt() == 2;
    BelgeDonusumu d;
    d.kaynakTablo = QStringLiteral("FIS");
    d.kaynakSatirTablosu = QStringLiteral("FIS_SATIR");
    d.kaynakBaglanti = QStringLiteral("FIS_ID");
    d.hedef = qv::shell::BelgeAilesiTuru::Fatura;
    // The receipt posted its account and stock movements already: the
    // invoice posts neither.
    d.basligaYaz = [giden](DataSet* h, DataSet*) {
        h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(giden ? 2 : 1);
        h->fieldByName(QStringLiteral("TIPI")).setValue(giden ? 74 : 70);
        if (!giden)
            h->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).setValue(4);
        h->fieldByName(QStringLiteral("CARI_ISLE")).setValue(QStringLiteral("False"));
        h->fieldByName(QStringLiteral("STOK_ISLE")).setValue(QStringLiteral("False"));
    };
    // Copied from header to header under the same names. TIPI, GIRIS_CIKIS and the two posting
    // flags are left out on purpose, as basligaYaz sets them; listing them here would bring in the
    // receipt's values.
    d.baslikKopyalanan = {QStringLiteral("CARI_ID"),      QStringLiteral("OZEL_ALAN_1"), QStringLiteral("OZEL_ALAN_2"),
                          QStringLiteral("OZEL_ALAN1"),   QStringLiteral("OZEL_ALAN2"),  QStringLiteral("OZEL_ALAN3"),
                          QStringLiteral("NOTLAR"),       QStringLiteral("TESLIM_YERI"), QStringLiteral("TESLIM_SEKLI"),
                          QStringLiteral("TESLIM_TARIHI")};
    // Lines have a stock flag of their own, so the header's "False" is repeated on them.
    d.satiraYaz = {{QStringLiteral("STOK_ISLE"), QStringLiteral("False")}};
    // The receipt's prices and discounts, so the invoice shows what was sold.
    d.sonraKopyalanan = {QStringLiteral("FIYAT"), QStringLiteral("ISKONTO_ORANI"), QStringLiteral("ALT_ISK")};
    Belge_Donustur(currentId(), d);
    // Set before the window is constructed, like the conversion itself, so the window finds both
    // in place.
    Fatura_Modu = 1;
    TFrm_Fatura w(this);
    qv::platform::runModal(w);
}

void Fis_Liste_Ac()
{
    Liste_Ac(Frm_Fis_Liste);
}

// Ties the list's menu command to Fis_Liste_Ac(), under the same "Fis" key that the new-receipt
// button uses.
void registerReceiptList()
{
    Liste_Komutu(QStringLiteral("Fis"), QStringLiteral("Fiş Listesi"), Fis_Liste_Ac);
}

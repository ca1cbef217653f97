/*
 * Lists orders, changes their approval, copies them and turns them into delivery notes, invoices
 * or receipts. siparisTanimi gives the base list its table, columns and openers, and the
 * constructor adds the order's own criteria, buttons and grid columns. Kopyala and aktar describe
 * the new document with field lists and callbacks, and Belge_Kopyala or Belge_Donustur carries
 * them out. The result waits in the data module's shared tables for the modal window that opens
 * next, so the checks for rights and open windows come before any writing.
 */
#include "documents/siparis_liste.h"

#include "data/dataset.h"
#include "data/transaction.h"
#include "documents/fatura.h"
#include "documents/fis.h"
#include "documents/irsaliye.h"
#include "documents/siparis.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/rights.h"

#include <QComboBox>
#include <QDate>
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
using qv::shell::BelgeAilesiTuru;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");

BelgeListeTanimi siparisTanimi()
{
    BelgeListeTanimi t;
    t.tablo = QStringLiteral("siparis");
    t.pencereBasligi = QStringLiteral("Sipariş Listesi");
    t.baslik = QStringLiteral("SİPARİŞ LİSTESİ");
    t.aile = qv::ui::Aile::Siparis;
    t.excelBasligi = QStringLiteral("Excel'e Aktar");
    // Asked at each call through a lambda, because the pointer changes as order windows open and
    // close.
    t.pencereAcik = [] { return Frm_Siparis != nullptr; };
    t.duzenle = Siparis_Duzenle;
    t.incele = Siparis_Incele;
    // Some of these columns never appear in the grid but are still needed: aktar reads GIRIS_CIKIS
    // from the current row to choose the direction of the new document.
    t.kolonlar = QStringLiteral(
        "siparis.ID, siparis.EVRAK_NO, siparis.TARIH, siparis.TIPI, siparis.GIRIS_CIKIS, siparis.CARI_ID, "
        "siparis.GENEL_TOPLAM, siparis.TOPLAM, siparis.ISKONTO_TOPLAM, siparis.KDV_TOPLAM, siparis.STATU, "
        "siparis.KAPANDI, siparis.VADE_TARIHI");
    t.hesaplanan = {QStringLiteral("TOPLAM"), QStringLiteral("ISKONTO_TOPLAM"), QStringLiteral("MATRAH"),
                    QStringLiteral("KDV_TOPLAM"), QStringLiteral("GENEL_TOPLAM")};
    return t;
}

// What every conversion copies from the order's header.
const QStringList kBaslikKopyalanan = {
    QStringLiteral("CARI_ID"),    QStringLiteral("UNVANI"),      QStringLiteral("ADRES"),
    QStringLiteral("ADRES_DEVAMI"), QStringLiteral("VERGI_DAIRESI"), QStringLiteral("VERGI_NO"),
    QStringLiteral("OZEL_ALAN_1"), QStringLiteral("OZEL_ALAN_2"), QStringLiteral("OZEL_ALAN1"),
    QStringLiteral("OZEL_ALAN2"), QStringLiteral("OZEL_ALAN3"),  QStringLiteral("NOTLAR"),
    QStringLiteral("TESLIM_YERI"), QStringLiteral("TESLIM_SEKLI"), QStringLiteral("TESLIM_TARIHI")};

} // namespace

TFrm_Siparis_Liste::TFrm_Siparis_Liste(QWidget* parent)
    : TBelgeListesi(parent, siparisTanimi())
    , m_tek(Frm_Siparis_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Siparis_Liste"));

    cb_tipi->addTip(QStringLiteral("Alınan Sipariş"), 100);
    cb_tipi->addTip(QStringLiteral("Verilen Sipariş"), 101);
    // The codes here must match those of the STATU column further down, of the pm_durum menu and
    // of the boxes in the order window, which number the same names from 1.
    cb_durumu = kodKriteri("cb_durumu", "STATU", &Secilen_Durumlar,
                           {{QStringLiteral("Bekliyor"), 1}, {QStringLiteral("Onaylandı"), 2}, {QStringLiteral("İptal"), 3}});
    cb_teslimat = kodKriteri(
        "cb_teslimat", "KAPANDI", &Secilen_Teslimatlar,
        {{QStringLiteral("Bekliyor"), 1}, {QStringLiteral("Teslim Edildi"), 2}, {QStringLiteral("İade Edildi"), 3}});

    QGridLayout* criteria = kriterIzgarasi();
    kriterEkle(criteria, 0, 1, QStringLiteral("Durumu"), cb_durumu);
    kriterEkle(criteria, 1, 1, QStringLiteral("Teslimat"), cb_teslimat);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    // The order windows' commands, with the list's own "pending" presets.
    bt_yeni = yeniDugmesi(
        QStringLiteral("Siparis"),
        {{QStringLiteral("Alınan Sipariş (Satış)"), QStringLiteral("Alınan Sipariş (Satış)")},
         {QStringLiteral("Verilen Sipariş (Satın Alma)"), QStringLiteral("Verilen Sipariş (Satınalma)")}},
        {{QStringLiteral("STATU"), 1}, {QStringLiteral("KAPANDI"), 1}});
    bt_durum = button("bt_durum", QStringLiteral("Sipariş &Durumu"));
    pm_durum = new QMenu(this);
    pm_durum->setObjectName(QStringLiteral("pm_durum"));
    int statu = 0;
    for (const char* c : {"Bekliyor", "Onaylandı", "İptal"}) {
        // Each action needs its own copy of the number. The counter goes on changing and is gone
        // once the constructor ends, so it cannot be captured by reference. "Onaylandı" thus calls
        // Durum(2).
        const int deger = ++statu;
        connect(pm_durum->addAction(QString::fromUtf8(c)), &QAction::triggered, this, [this, deger] { Durum(deger); });
    }
    bt_durum->setMenu(pm_durum);
    cxButton6 = button("cxButton6", QStringLiteral("Aktar (İ&rsaliye)"));
    cxButton7 = button("cxButton7", QStringLiteral("Aktar (&Fatura)"));
    cxButton9 = button("cxButton9", QStringLiteral("Aktar (Fiş)"));

    connect(cxButton6, &QPushButton::clicked, this, &TFrm_Siparis_Liste::cxButton6Click);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Siparis_Liste::cxButton7Click);
    connect(cxButton9, &QPushButton::clicked, this, &TFrm_Siparis_Liste::cxButton9Click);

    kolonlar({
        {"EVRAK_NO", "Evrak No"},
        {"TARIH", "Evrak Tarihi"},
        {"TIPI", "Sipariş Türü", false, BelgeGorunum::Kod,
         {{100, QStringLiteral("Alınan Sipariş")}, {101, QStringLiteral("Verilen Sipariş")}}},
        {"CARI_UNVANI", "Cari Hesap"},
        {"GENEL_TOPLAM", "Genel Toplam", true},
        {"TOPLAM", "Ara Toplam", true},
        {"ISKONTO_TOPLAM", "İskonto Toplam", true},
        {"KDV_TOPLAM", "Kdv Toplam", true},
        {"STATU", "Durumu", false, BelgeGorunum::Kod,
         {{1, QStringLiteral("Bekliyor")}, {2, QStringLiteral("Onaylandı")}, {3, QStringLiteral("İptal")}}},
        {"VADE_TARIHI", "Vade Tarihi"},
    });

    yerlesim(bt_yeni, {bt_durum, cxButton6, cxButton7, cxButton9});
}

TFrm_Siparis_Liste::~TFrm_Siparis_Liste() = default;

void TFrm_Siparis_Liste::ekleDurumu(bool yasak)
{
    bt_yeni->setEnabled(!yasak);
}

void TFrm_Siparis_Liste::FormShow()
{
    // Changing the approval needs DEGISTIR; an explicit "False" disables it.
    bt_durum->setEnabled(!Hak_Yasak(QStringLiteral("DEGISTIR")));
    // The ticks and the two selection strings are separate state, so both are reset, and this
    // happens before the base FormShow so that it starts without a state criterion. A single blank
    // is the same empty value that the strings start from.
    for (TTipKutusu* k : {cb_durumu, cb_teslimat})
        for (int tag : k->tickedTags())
            k->setTicked(tag, false);
    Secilen_Durumlar = QStringLiteral(" ");
    Secilen_Teslimatlar = QStringLiteral(" ");
    TBelgeListesi::FormShow();
}

void TFrm_Siparis_Liste::Durum(int statu)
{
    // The right is checked again here although FormShow may already have disabled the button, and
    // an empty list has no row to write to.
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !hasRows())
        return;
    satiraYaz(QStringLiteral("STATU"), statu);
}

void TFrm_Siparis_Liste::Kopyala()
{
    // The open order window is part of this check because the copy is made in the tables that
    // window would be using.
    if (!satirIslemi("EKLE", Frm_Siparis))
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    const bool alinan = Tbl_Rapor1->fieldByName(QStringLiteral("TIPI")).asInt() == 100;
    // Only a received order draws from number series 3. The number is taken before the copy starts
    // and captured by value, so the callback can run later inside Belge_Kopyala.
    const QString numara = alinan ? Yeni_Numara(3) : QString();
    BelgeKopyasi k;
    k.aile = qv::shell::BelgeAilesiTuru::Siparis;
    // A pending order of today; a received one gets the next number, a
    // placed one keeps its supplier's.
    k.basligaYaz = [alinan, numara](DataSet* h) {
        // The copy must not inherit progress: an approved, fully delivered order comes out with
        // all three states at 1, and its delivery details are cleared below.
        for (const char* bir : {"STATU", "STATU_SATIR", "KAPANDI"})
            h->fieldByName(QString::fromLatin1(bir)).setValue(1);
        bugunSaat(h);
        for (const char* bos : {"GONDERIM_TARIHI", "TESLIM_TARIHI", "TESLIM_YERI", "TESLIM_SEKLI"})
            h->fieldByName(QString::fromLatin1(bos)).clear();
        if (alinan)
            h->fieldByName(QStringLiteral("EVRAK_NO")).setValue(numara);
    };
    // Every line pending in full again; its date stays the source's.
    k.satiraSonraYaz = [](DataSet* l, DataSet* kaynak) {
        l->fieldByName(QStringLiteral("FIYAT")).setValue(kaynak->value(QStringLiteral("FIYAT")));
        l->fieldByName(QStringLiteral("STATU_SIPARIS")).setValue(1);
        l->fieldByName(QStringLiteral("STATU")).setValue(1);
        l->fieldByName(QStringLiteral("TESLIM_MIKTARI")).setValue(0);
        // The pending quantity restarts from the ordered one. A source line of 10 with 7 delivered
        // becomes a line with 0 delivered and 10 pending.
        l->fieldByName(QStringLiteral("BEKLEYEN_MIKTAR")).setValue(kaynak->value(QStringLiteral("MIKTAR")));
        l->fieldByName(QStringLiteral("TESLIM_TARIHI")).clear();
        // Taken from the new header and not from the source line, so a received order's lines
        // carry the new number.
        l->fieldByName(QStringLiteral("EVRAK_NO")).setValue(Frm_DataModule->Tbl_Siparis->value(QStringLiteral("EVRAK_NO")));
    };
    if (!Belge_Kopyala(currentId(), k)) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), kBilgi);
        return;
    }
    // The header is put into edit state before the window is built over it.
    dm->Tbl_Siparis->edit();
    if (alinan)
        Siparis_Modu = 1;
    TFrm_Siparis w(this);
    qv::platform::runModal(w);
}

bool TFrm_Siparis_Liste::aktar(BelgeAilesiTuru hedef)
{
    TFrm_DataModule* dm = Frm_DataModule;
    // Direction 2 is outgoing and anything else counts as incoming. This one flag selects the kind
    // of the target document, the extra header fields and the mode set at the end.
    const bool giden = Tbl_Rapor1->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInt() == 2;
    BelgeDonusumu d;
    d.kaynakTablo = QStringLiteral("SIPARIS");
    d.kaynakSatirTablosu = QStringLiteral("SIPARIS_SATIR");
    d.kaynakBaglanti = QStringLiteral("SIPARIS_ID");
    d.hedef = hedef;
    d.baslikKopyalanan = kBaslikKopyalanan;
    // Pending lines only, each for what is still to deliver.
    d.satirAlinir = [](DataSet* s) { return s->fieldByName(QStringLiteral("STATU")).asInt() == 1; };
    // The new line's quantity comes from the pending amount, not from MIKTAR: an order line of 10
    // with 6 pending goes over as 6.
    d.miktarKolonu = QStringLiteral("BEKLEYEN_MIKTAR");
    // Each new line keeps the ID of the order line it came from, which ties the delivery to that
    // line.
    d.ilkKopyalanan = {QStringLiteral("SIPARIS_SATIR_ID=ID")};
    d.basligaYaz = [hedef, giden](DataSet* h, DataSet* siparis) {
        // Direction and kind have to agree. An outgoing order gives an invoice with direction 2
        // and kind 74, an incoming one direction 1 and kind 70.
        h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(giden ? 2 : 1);
        switch (hedef) {
        case BelgeAilesiTuru::Irsaliye:
            h->fieldByName(QStringLiteral("TIPI")).setValue(giden ? 54 : 50);
            if (giden) {
                h->fieldByName(QStringLiteral("EIRS_FATURA_TIPI")).setValue(QStringLiteral("5"));
                bugunSaat(h, true);
                h->fieldByName(QStringLiteral("EIRS_SIPARIS_NO")).setValue(siparis->value(QStringLiteral("EVRAK_NO")));
                h->fieldByName(QStringLiteral("EIRS_SIPARIS_TARIHI")).setValue(siparis->value(QStringLiteral("TARIH")));
            }
            break;
        case BelgeAilesiTuru::Fatura:
            h->fieldByName(QStringLiteral("TIPI")).setValue(giden ? 74 : 70);
            if (giden) {
                h->fieldByName(QStringLiteral("EF_SIPARIS_NO")).setValue(siparis->value(QStringLiteral("EVRAK_NO")));
                h->fieldByName(QStringLiteral("EF_SIPARIS_TARIHI")).setValue(siparis->value(QStringLiteral("TARIH")));
            }
            break;
        default:
            h->fieldByName(QStringLiteral("TIPI")).setValue(giden ? 162 : 161);
            if (giden) {
                // Of the three targets only an outgoing receipt is given its number in this
                // callback, from series 6.
                h->fieldByName(QStringLiteral("EVRAK_NO")).setValue(Yeni_Numara(6));
            }
            break;
        }
    };
    // Prices and discounts go to invoices and receipts, and the VAT fields to invoices alone. A
    // delivery note gets no such list.
    if (hedef == BelgeAilesiTuru::Fatura)
        d.sonraKopyalanan = {QStringLiteral("KDV_DURUM"), QStringLiteral("KDV_ORANI"), QStringLiteral("ISKONTO_ORANI"),
                             QStringLiteral("ALT_ISK"), QStringLiteral("FIYAT")};
    else if (hedef == BelgeAilesiTuru::Fis)
        d.sonraKopyalanan = {QStringLiteral("FIYAT"), QStringLiteral("ISKONTO_ORANI"), QStringLiteral("ALT_ISK")};

    if (Belge_Donustur(currentId(), d) > 0) {
        // The mode pointer may be null, so it is tested before use. Only outgoing invoices and
        // receipts set it; a delivery note leaves its mode alone.
        if (int* mod = qv::shell::belgeAilesi(hedef).mod; mod && giden && hedef != BelgeAilesiTuru::Irsaliye)
            *mod = 1;
        return true;
    }
    // Nothing pending: the new header goes again.
    const qv::shell::BelgeAilesi& aile = qv::shell::belgeAilesi(hedef);
    // An unfinished header edit is dropped first, then the rollback removes what was already
    // written. The tables close last, so they do not go on showing rows that no longer exist.
    // Tr_Edit itself stays open for further work.
    if (aile.baslik()->isEditing())
        aile.baslik()->cancel();
    dm->Tr_Edit->rollbackRetaining();
    aile.satirlar()->close();
    aile.baslik()->close();
    qv::platform::dialogs().info(QStringLiteral("Bekleyen Sipariş Bulunamadı."), kBilgi);
    return false;
}

// W is deduced from the global window pointer passed in, so the same argument decides which window
// is tested and which one is built.
template <class W> void TFrm_Siparis_Liste::aktarVeAc(W* const& acik, const QString& acikMesaji, BelgeAilesiTuru hedef)
{
    // False is passed for the open-window part because the target window is tested just below,
    // with a message of its own.
    if (!satirIslemi("EKLE", false))
        return;
    if (acik) {
        qv::platform::dialogs().info(acikMesaji, QStringLiteral("Uyarı"));
        return;
    }
    // When nothing was pending, aktar has already undone its work and told the user, so no window
    // opens.
    if (!aktar(hedef))
        return;
    W w(this);
    // A purchase invoice is the supplier's, never sent from here.
    if (hedef == BelgeAilesiTuru::Fatura && Frm_DataModule->Tbl_Fatura->value(QStringLiteral("GIRIS_CIKIS")).toInt() == 2)
        EFatura_Turunu_Yaz(Frm_DataModule->Tbl_Fatura);
    qv::platform::runModal(w);
}

void TFrm_Siparis_Liste::cxButton6Click()
{
    aktarVeAc(Frm_Irsaliye, QStringLiteral("İrsaliye Ekranı Açık !"), BelgeAilesiTuru::Irsaliye);
}

void TFrm_Siparis_Liste::cxButton7Click()
{
    aktarVeAc(Frm_Fatura, QStringLiteral("Fatura Ekranı Açık !"), BelgeAilesiTuru::Fatura);
}

void TFrm_Siparis_Liste::cxButton9Click()
{
    aktarVeAc(Frm_Fis, QStringLiteral("Fiş Ekranı Açık !"), BelgeAilesiTuru::Fis);
}

void Siparis_Liste_Ac()
{
    // The global pointer is handed over so that Liste_Ac can work with the one list window there
    // is.
    Liste_Ac(Frm_Siparis_Liste);
}

void registerOrderList()
{
    Liste_Komutu(QStringLiteral("Siparis"), QStringLiteral("Sipariş Listesi"), Siparis_Liste_Ac);
}

/*
 * Lists invoices with filters and totals, and starts creating, copying, deleting and e-document
 * work on them. A table description goes to the shared TBelgeListesi base, and the constructor
 * then adds the invoice criteria, menu, columns and footer. Row changes and changes of the add
 * permission both end in updateButtons, which sets the buttons' enabled state. New invoices go
 * through the main window's commands, while a copy is written first and then opened in TFrm_Fatura
 * from the data module's Tbl_Fatura. E-document work leaves through the Fatura_Liste_ hooks, which
 * may be empty.
 */
#include "documents/fatura_liste.h"

#include "accounts/accountsui.h"
#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/belgemodlari.h"
#include "documents/fatura.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/formats.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/rights.h"
#include "shell/yenibelge.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>


using qv::data::DataSet;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");

// The columns the grid, its footer and the row actions read, not the whole
// invoice.
const QString kKolonlar =
    QStringLiteral("fatura.ID, fatura.EVRAK_NO, fatura.TARIH, fatura.SAAT, fatura.TIPI, fatura.GIRIS_CIKIS, "
                   "fatura.CARI_ID, fatura.GENEL_TOPLAM, fatura.TOPLAM, fatura.ISKONTO_TOPLAM, fatura.KDV_TOPLAM, "
                   "fatura.TEVKIFAT, fatura.OZEL_ALAN1, fatura.OZEL_ALAN2, fatura.OZEL_ALAN3, fatura.KAPALI_FATURA, "
                   "fatura.EF_GONDERIM_DURUM, fatura.EF_STATUS, fatura.IPTAL_DURUMU, fatura.IPTAL_SEBEBI, "
                   "fatura.EF_FATURA_TURU, fatura.EF_FATURA_TIPI, fatura.EF_SENARYO, fatura.EF_UUID, "
                   "fatura.VERGI_NO, fatura.EPOSTA, fatura.VADE_TARIHI, fatura.NOTLAR, fatura.FIS_NO");


// Builds the description by value in a free function because the base class constructor needs it
// before any member of the list exists.
BelgeListeTanimi faturaTanimi()
{
    BelgeListeTanimi t;
    t.tablo = QStringLiteral("fatura");
    t.pencereBasligi = QStringLiteral("Fatura Listesi");
    t.baslik = QStringLiteral("FATURA LİSTESİ");
    t.duzen = QStringLiteral("FaturaListe");
    t.kolonKaynak = 3;
    t.aile = qv::ui::Aile::Fatura;
    t.kolonlar = kKolonlar;
    // A lambda, so that Frm_Fatura is read at each call; a value taken here would freeze the state
    // the invoice window had when the list was built.
    t.pencereAcik = [] { return Frm_Fatura != nullptr; };
    t.duzenle = Fatura_Duzenle;
    t.incele = Fatura_Incele;
    t.hesaplanan = {QStringLiteral("TOPLAM"), QStringLiteral("ISKONTO_TOPLAM"), QStringLiteral("MATRAH"),
                    QStringLiteral("KDV_TOPLAM"), QStringLiteral("TEVKIFAT"), QStringLiteral("GENEL_TOPLAM")};
    return t;
}

} // namespace

// The order matters: a button has to exist before it is handed to ebelgeDugmeleri or yerlesim, and
// updateButtons comes last because it uses bt_ubl_aktar and the e-document buttons.
TFrm_Fatura_Liste::TFrm_Fatura_Liste(QWidget* parent)
    : TBelgeListesi(parent, faturaTanimi())
    , m_tek(Frm_Fatura_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Fatura_Liste"));

    teslimKriterleri();
    Sorgu_taslak = new QCheckBox(QStringLiteral("GİB'e Gönderilecek Faturalar (Taslaklar)"), this);
    Sorgu_taslak->setObjectName(QStringLiteral("Sorgu_taslak"));
    // Unchecked, the box adds no condition and invoices of every sending state stay in the result.
    // Checked, it keeps state 0, the state Kopyala gives to a new copy.
    kriter([this](qv::data::Criteria& c) {
        if (Sorgu_taslak->isChecked())
            c.add(QStringLiteral("fatura.EF_GONDERIM_DURUM = 0"));
    });
    kriterIzgarasi()->addWidget(Sorgu_taslak, 3, 5);
    // The kind codes appear again in the `tipler` map that names them in the grid, so a kind added
    // here needs its name there too. For example, 71 is "Alış İade Faturası" in the criterion and
    // "Alış İade" in the grid.
    cb_tipi->addTip(QStringLiteral("Alış Faturası"), 70);
    cb_tipi->addTip(QStringLiteral("Satış Faturası"), 74);
    cb_tipi->addTip(QStringLiteral("Alış İade Faturası"), 71);
    cb_tipi->addTip(QStringLiteral("Satış İade Faturası"), 75);
    cb_tipi->addTip(QStringLiteral("Hızlı Satış"), 80);
    cb_tipi->addTip(QStringLiteral("Hızlı Satış İade"), 81);

    bt_yeni = qv::platform::namedButton(this, "bt_yeni", QStringLiteral("&Yeni Fatura Ekle"));
    pm_yeni = new QMenu(this);
    pm_yeni->setObjectName(QStringLiteral("pm_yeni"));
    act_alis = pm_yeni->addAction(QStringLiteral("Alış (Fatura)"));
    act_satis = pm_yeni->addAction(QStringLiteral("Satış (Fatura)"));
    act_alis_iade = pm_yeni->addAction(QStringLiteral("Alış İade (Fatura)"));
    act_satis_iade = pm_yeni->addAction(QStringLiteral("Satış İade (Fatura)"));
    bt_yeni->setMenu(pm_yeni);
    // Each action passes its own text to Yeni, which looks it up as a key. Changing a menu text
    // without changing the key in Yeni leaves that entry doing nothing.
    for (QAction* a : {act_alis, act_satis, act_alis_iade, act_satis_iade})
        connect(a, &QAction::triggered, this, [this, a] { Yeni(a->text()); });
    bt_ubl_aktar = qv::platform::namedButton(this, "bt_ubl_aktar", QStringLiteral("Ubl-Xml Fatura Aktar"));
    connect(bt_ubl_aktar, &QPushButton::clicked, this, &TFrm_Fatura_Liste::Ubl_Aktar);
    // Of the kinds offered in the criteria, 70 and 75 are left out of the kinds passed here. The
    // hooks follow in the order status update, show, download, e-mail.
    QLayout* ebelge = ebelgeDugmeleri(
        {QStringLiteral("EF_GONDERIM_DURUM"), QStringLiteral("EF_FATURA_TIPI"), {71, 74, 80, 81}, {1, 14000, 1300},
         listeKancasi(this, Fatura_Liste_Durum_Guncelle), listeKancasi(this, Fatura_Liste_Dosya_Goster),
         listeKancasi(this, Fatura_Liste_Dosya_Indir), listeKancasi(this, Fatura_Liste_Eposta)},
        {bt_ubl_aktar});

    // The grid.
    const QHash<int, QString> tipler = {{70, QStringLiteral("Alış")},        {71, QStringLiteral("Alış İade")},
                                        {74, QStringLiteral("Satış")},       {75, QStringLiteral("Satış İade")},
                                        {80, QStringLiteral("Hızlı Satış")}, {81, QStringLiteral("Hızlı Satış İade")}};
    // EF_GONDERIM_DURUM is listed twice on purpose: once shown as a readable state under "Fatura
    // Durumu", once as the bare number under "Gönderim Kodu".
    kolonlar({
        {"EVRAK_NO", "Evrak No"},
        {"TARIH", "Evrak Tarihi"},
        {"TIPI", "İşlem Tipi", false, BelgeGorunum::Kod, tipler},
        {"CARI_UNVANI", "Cari Hesap"},
        {"GENEL_TOPLAM", "Genel Toplam", true},
        {"TOPLAM", "Ara Toplam", true},
        {"ISKONTO_TOPLAM", "İskonto Toplam", true},
        {"KDV_TOPLAM", "Kdv Toplam", true},
        {"TEVKIFAT", "Tevkifat Toplam", true},
        {"OZEL_ALAN1", "Özel Alan 1"},
        {"OZEL_ALAN2", "Özel Alan 2"},
        {"OZEL_ALAN3", "Özel Alan 3"},
        {"KAPALI_FATURA", "Kapalı Fatura", false, BelgeGorunum::Onay},
        {"EF_GONDERIM_DURUM", "Fatura Durumu", false, BelgeGorunum::GonderimDurumu},
        {"IPTAL_DURUMU", "Fatura İptal", false, BelgeGorunum::Iptal},
        {"EF_FATURA_TURU", "Fatura Türü"},
        {"EF_FATURA_TIPI", "Fatura Tipi", false, BelgeGorunum::FaturaTipi},
        {"EF_SENARYO", "Senaryo"},
        {"EF_UUID", "ETTN"},
        {"IPTAL_SEBEBI", "İptal Sebebi"},
        {"VERGI_NO", "VKN/TCKN"},
        {"VADE_TARIHI", "Vade Tarihi"},
        {"NOTLAR", "Notlar"},
        {"SAAT", "Saat"},
        {"FIS_NO", "Hızlı Satış Fiş No"},
        {"EF_GONDERIM_DURUM", "Gönderim Kodu"},
        {"EF_STATUS", "Durum", false, BelgeGorunum::BelgeDurumu},
    });

    // The label members are passed by address because nothing else in the constructor assigns
    // them. Each total is tied to its column by name, so the name must be one the query delivers.
    QLayout* footer = altSatir(&lbl_kayit_sayisi, QStringLiteral("İşlem Tipi:"),
                               {{&lbl_genel_toplam, "lbl_genel_toplam", "GENEL_TOPLAM", "Genel Toplam"},
                                {&lbl_ara_toplam, "lbl_ara_toplam", "TOPLAM", "Ara Toplam"},
                                {&lbl_iskonto_toplam, "lbl_iskonto_toplam", "ISKONTO_TOPLAM", "İskonto Toplam"},
                                {&lbl_kdv_toplam, "lbl_kdv_toplam", "KDV_TOPLAM", "Kdv Toplam"},
                                {&lbl_tevkifat_toplam, "lbl_tevkifat_toplam", "TEVKIFAT", "Tevkifat Toplam"}});
    yerlesim(bt_yeni, {}, footer, ebelge);

    updateButtons();
}

TFrm_Fatura_Liste::~TFrm_Fatura_Liste() = default;

// Expects the constructor to have created bt_yeni and bt_ubl_aktar. The import button follows
// ekleYasak() through updateButtons, not the argument.
void TFrm_Fatura_Liste::ekleDurumu(bool yasak)
{
    bt_yeni->setEnabled(!yasak);
    updateButtons();
}

// The import hook is tested at each call, so one assigned while the list is open enables its
// button at the next row or permission change.
void TFrm_Fatura_Liste::updateButtons()
{
    ebelgeDugmeleriniGuncelle();
    bt_ubl_aktar->setEnabled(!ekleYasak() && bool(Fatura_Liste_Ubl_Aktar));
}

void TFrm_Fatura_Liste::Yeni(const QString& menuCaption)
{
    // The main window's commands of the kind, with their rights checks;
    // they return at once while an invoice window is open. A purchase return
    // made here is a basic e-invoice from the start.
    static const QHash<QString, std::pair<QString, QVariantMap>> komutlar = {
        {QStringLiteral("Alış (Fatura)"), {QStringLiteral("Alış Faturası"), {}}},
        {QStringLiteral("Satış (Fatura)"), {QStringLiteral("Satış Faturası"), {}}},
        {QStringLiteral("Alış İade (Fatura)"),
         {QStringLiteral("Alış İade Faturası"), {{QStringLiteral("EF_SENARYO"), QStringLiteral("TEMELFATURA")}}}},
        {QStringLiteral("Satış İade (Fatura)"), {QStringLiteral("Satış İade Faturası"), {}}},
    };
    // An unknown text ends here; looking it up in the const hash would give an empty caption, and
    // yeniBelge would be called with it. A known one such as "Alış İade (Fatura)" becomes the
    // command "Alış İade Faturası" with EF_SENARYO preset to TEMELFATURA.
    if (!komutlar.contains(menuCaption))
        return;
    const auto& [caption, ekler] = komutlar[menuCaption];
    yeniBelge(QStringLiteral("Fatura"), caption, ekler);
}

// The check passed to belgeSil returns true to refuse the deletion, after telling the user why,
// and false to let it go on. State 3 passes silently; state 1 brings up the message and is
// refused.
void TFrm_Fatura_Liste::Sil()
{
    // Sent to GİB: the invoice exists there and stays here too. Incoming
    // invoices (imported 3, paper 4) and unsent ones may go.
    belgeSil([this] {
        const int durum = Tbl_Rapor1->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).asInt();
        if (durum == 0 || durum == 3 || durum == 4)
            return false;
        qv::platform::dialogs().info(QStringLiteral("GİB gönderimi yapılan fatura silinemez !"), kBilgi);
        return true;
    });
}

// Works in two steps: Belge_Kopyala creates the copy of the current row with the two callbacks
// below adjusting header and lines, then the invoice window opens on it. If no copy could be made,
// the user is told and no window opens.
void TFrm_Fatura_Liste::Kopyala()
{
    if (!satirIslemi("EKLE", Frm_Fatura))
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    const QDate bugun = QDate::currentDate();
    BelgeKopyasi k;
    k.aile = qv::shell::BelgeAilesiTuru::Fatura;
    // An unnumbered, unsent invoice of today.
    k.basligaYaz = [](DataSet* h) {
        bugunSaat(h);
        for (const char* bos : {"EVRAK_NO", "EF_UUID", "IPTAL_TARIHI", "IPTAL_SEBEBI"})
            h->fieldByName(QString::fromLatin1(bos)).clear();
        // Goes with the cleared cancellation date and reason above, so that the copy of a
        // cancelled invoice starts as a valid one.
        h->fieldByName(QStringLiteral("IPTAL_DURUMU")).setValue(0);
        // State 0 makes the copy match the draft criterion and lets Sil delete it, whatever state
        // the source invoice had reached.
        h->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).setValue(0);
    };
    // The copy delivers no order and invoices no waybill; its lines carry
    // the new header's date and number as every line does.
    k.satiraYaz = [bugun](DataSet* l) {
        // The date is captured by value, so each copied line gets the same day even though the
        // callback runs later, inside Belge_Kopyala.
        l->fieldByName(QStringLiteral("TARIH")).setValue(bugun);
        for (const char* bos : {"EVRAK_NO", "SIPARIS_SATIR_ID", "IRSALIYE_ID", "IRSALIYE_SATIR_ID"})
            l->fieldByName(QString::fromLatin1(bos)).clear();
    };
    if (!Belge_Kopyala(currentId(), k)) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), kBilgi);
        return;
    }
    dm->Tbl_Fatura->edit();
    // Edited like an existing invoice: no counter is written back.
    Fatura_Modu = 0;
    // Created after the row is in edit and Fatura_Modu is set, so the window finds both ready. It
    // lives on the stack and is destroyed when the modal run returns.
    TFrm_Fatura w(this);
    qv::platform::runModal(w);
}

// Repeats the button's two conditions because the method is public and can be called without the
// button. Calling an empty std::function would throw std::bad_function_call.
void TFrm_Fatura_Liste::Ubl_Aktar()
{
    if (Fatura_Liste_Ubl_Aktar && !ekleYasak())
        Fatura_Liste_Ubl_Aktar(*this);
}

void Fatura_Liste_Ac()
{
    Liste_Ac(Frm_Fatura_Liste);
}

// The handler is a free function, so the command can be registered before any list window exists.
void registerInvoiceList()
{
    Liste_Komutu(QStringLiteral("Fatura"), QStringLiteral("Fatura Listesi"), Fatura_Liste_Ac);
}

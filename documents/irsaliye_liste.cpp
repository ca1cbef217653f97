/*
 * Lists waybills under the chosen criteria and starts the work done on them: creating, editing,
 * deleting, copying and invoicing. A table definition goes to the base list first, and the
 * constructor then adds the criteria, buttons and columns particular to waybills. Actions take
 * their values from the selected row, but whether it has been invoiced is asked of the database
 * each time. Copying and invoicing prepare a record in data sets shared through the data module,
 * set global mode variables, and only then construct the modal window that works on it.
 */
#include "documents/irsaliye_liste.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "documents/fatura.h"
#include "documents/irsaliye.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/rights.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");

BelgeListeTanimi irsaliyeTanimi()
{
    BelgeListeTanimi t;
    t.tablo = QStringLiteral("irsaliye");
    t.pencereBasligi = QStringLiteral("İrsaliye Listesi");
    t.baslik = QStringLiteral("İRSALİYE LİSTESİ");
    t.duzen = QStringLiteral("IrsaliyeListe");
    t.kolonKaynak = 4;
    t.aile = qv::ui::Aile::Irsaliye;
    // More is selected than the grid shows: GIRIS_CIKIS and CARI_ID have no visible column, yet
    // Kopyala() and Faturalandir() read them from the current row. Dropping a name here because it
    // is not displayed breaks those reads.
    t.kolonlar = QStringLiteral(
        "irsaliye.ID, irsaliye.EVRAK_NO, irsaliye.TARIH, irsaliye.SAAT, irsaliye.TIPI, irsaliye.GIRIS_CIKIS, "
        "irsaliye.CARI_ID, irsaliye.TESLIM_EDEN, irsaliye.TESLIM_ALAN, irsaliye.FATURA_IRSALIYE, "
        "irsaliye.FATURA_ID, irsaliye.VERGI_NO, irsaliye.EPOSTA, irsaliye.TOPLAM_TUTAR, irsaliye.EIRS_UUID, "
        "irsaliye.EI_GONDERIM_DURUM, irsaliye.EIRS_TIPI, irsaliye.EIRS_SEVK_TARIH, irsaliye.EIRS_STATUS, "
        "irsaliye.OZEL_ALAN1, irsaliye.OZEL_ALAN2, irsaliye.OZEL_ALAN3");
    t.hesaplanan = {QStringLiteral("TOPLAM_TUTAR")};
    t.duzenleBasligi = QStringLiteral("Düzenle");
    t.inceleBasligi = QStringLiteral("İncele");
    t.silBasligi = QStringLiteral("Sil");
    t.kopyalaBasligi = QStringLiteral("Kopyala");
    t.excelBasligi = QStringLiteral("Excel'e Aktar >>");
    t.kolonBasligi = QStringLiteral("Kolon Gizle/Göster");
    // A function rather than a plain bool, so that the answer reflects Frm_Irsaliye at the time of
    // asking and not when the list was built.
    t.pencereAcik = [] { return Frm_Irsaliye != nullptr; };
    t.duzenle = Irsaliye_Duzenle;
    t.incele = Irsaliye_Incele;
    return t;
}

} // namespace

// The invoice kind is the waybill kind plus 20, but the direction follows no such arithmetic, so
// each pair is spelled out. An unlisted kind yields tipi 0, which Irsaliye_Faturalandir() takes as
// a refusal.
FaturaTuru Irsaliye_Fatura_Turu(int irsaliyeTipi)
{
    switch (irsaliyeTipi) {
    case 51: return {71, 2};
    case 52: return {72, 2};
    case 54: return {74, 2};
    case 50: return {70, 1};
    case 53: return {73, 1};
    case 55: return {75, 1};
    default: return {};
    }
}

TFrm_Irsaliye_Liste::TFrm_Irsaliye_Liste(QWidget* parent)
    : TBelgeListesi(parent, irsaliyeTanimi())
    , m_tek(Frm_Irsaliye_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Irsaliye_Liste"));

    teslimKriterleri();
    Sorgu_taslak = new QCheckBox(QStringLiteral("GİB'e Gönderilecek İrsaliyeler (Taslaklar)"), this);
    Sorgu_taslak->setObjectName(QStringLiteral("Sorgu_taslak"));
    rb_tumu = new QRadioButton(QStringLiteral("Tüm İrsaliyeler"), this);
    rb_tumu->setObjectName(QStringLiteral("rb_tumu"));
    rb_faturalasacak = new QRadioButton(QStringLiteral("Faturalaştırılacak İrsaliyeler "), this);
    rb_faturalasacak->setObjectName(QStringLiteral("rb_faturalasacak"));
    rb_faturalanan = new QRadioButton(QStringLiteral("Faturalandırılan İrsaliyeler"), this);
    rb_faturalanan->setObjectName(QStringLiteral("rb_faturalanan"));
    // An explicit group keeps these three exclusive among themselves, whatever other radio buttons
    // share their parent.
    auto* faturaliGrup = new QButtonGroup(this);
    for (QRadioButton* r : {rb_tumu, rb_faturalasacak, rb_faturalanan})
        faturaliGrup->addButton(r);
    // Starts with faturali() answering "0", which adds no invoicing condition.
    rb_tumu->setChecked(true);
    // The lambda reads the widgets when it runs, so it picks up the choices of that moment. The
    // two conditions are independent: with rb_faturalanan checked and Sorgu_taslak ticked,
    // FATURA_IRSALIYE = F and EI_GONDERIM_DURUM = 0 are both added.
    kriter([this](qv::data::Criteria& c) {
        const QString f = faturali();
        if (f != QStringLiteral("0"))
            c.equals(QStringLiteral("irsaliye.FATURA_IRSALIYE"), f);
        if (Sorgu_taslak->isChecked())
            c.add(QStringLiteral("irsaliye.EI_GONDERIM_DURUM = 0"));
    });
    // These codes have to agree with the names given to the TIPI column below and with the cases
    // in Irsaliye_Fatura_Turu(), since all three interpret the same stored number.
    cb_tipi->addTip(QStringLiteral("Alış İrsaliyesi"), 50);
    cb_tipi->addTip(QStringLiteral("Satış İrsaliyesi"), 54);
    cb_tipi->addTip(QStringLiteral("Alış İade İrsaliyesi"), 51);
    cb_tipi->addTip(QStringLiteral("Satış İade İrsaliyesi"), 55);

    QGridLayout* criteria = kriterIzgarasi();
    criteria->addWidget(Sorgu_taslak, 3, 5);
    auto* faturaliKutu = new QVBoxLayout;
    for (QRadioButton* r : {rb_tumu, rb_faturalasacak, rb_faturalanan})
        faturaliKutu->addWidget(r);
    // In the free cells above the region and group: a column of its own
    // would make the list wider than a small screen.
    criteria->addLayout(faturaliKutu, 0, 2, 2, 2);

    bt_yeni = qv::platform::namedButton(this, "bt_yeni", QStringLiteral("&Yeni İrsaliye Ekle"));
    pm_yeni = new QMenu(this);
    pm_yeni->setObjectName(QStringLiteral("pm_yeni"));
    // The caption doubles as the argument of Yeni(), so rewording an entry changes the command it
    // asks for. It is captured by value because the loop variable is gone by the time the action
    // fires.
    for (const char* c : {"Alış  İrsaliyesi", "Satış İrsaliyesi", "Alış İade İrsaliyesi", "Satış İade İrsaliyesi"}) {
        const QString caption = QString::fromUtf8(c);
        connect(pm_yeni->addAction(caption), &QAction::triggered, this, [this, caption] { Yeni(caption); });
    }
    // Kept hidden, as they do nothing.
    for (const char* c : {"Toptan Satış", "Toptan Satış İade"})
        pm_yeni->addAction(QString::fromUtf8(c))->setVisible(false);
    // With a menu attached, pressing the button opens the menu, which is why bt_yeni has no
    // clicked handler of its own.
    bt_yeni->setMenu(pm_yeni);
    bt_faturalandir = qv::platform::namedButton(this, "bt_faturalandir", QStringLiteral("Faturalandır"));
    connect(bt_faturalandir, &QPushButton::clicked, this, &TFrm_Irsaliye_Liste::Faturalandir);
    QLayout* ebelge = ebelgeDugmeleri(
        {QStringLiteral("EI_GONDERIM_DURUM"), QStringLiteral("EIRS_TIPI"), {51, 54}, {1, 1300},
         listeKancasi(this, Irsaliye_Liste_Durum_Guncelle), listeKancasi(this, Irsaliye_Liste_Dosya_Goster),
         listeKancasi(this, Irsaliye_Liste_Dosya_Indir), listeKancasi(this, Irsaliye_Liste_Eposta)},
        {bt_faturalandir});

    const QHash<int, QString> tipler = {{50, QStringLiteral("ALIŞ")},
                                        {51, QStringLiteral("ALIŞ İADE")},
                                        {54, QStringLiteral("SATIŞ")},
                                        {55, QStringLiteral("SATIŞ İADE")}};
    // No 14000 colour: a waybill is never signed alone.
    kolonlar(
        {
            {"EVRAK_NO", "Evrak No"},
            {"TARIH", "Evrak Tarihi"},
            {"TIPI", "İrsaliye Tipi", false, BelgeGorunum::Kod, tipler},
            {"CARI_UNVANI", "Cari Hesap"},
            {"TESLIM_EDEN", "Teslim Eden"},
            {"TESLIM_ALAN", "Teslim Alan"},
            {"FATURA_IRSALIYE", ""},
            {"VERGI_NO", "VKN/TCKN"},
            {"TOPLAM_TUTAR", "Toplam Tutar", true},
            {"EIRS_UUID", "ETTN"},
            {"EI_GONDERIM_DURUM", "İrsaliye Durumu", false, BelgeGorunum::GonderimDurumu},
            {"EIRS_TIPI", "Tipi"},
            {"EIRS_SEVK_TARIH", "Sevk Tarihi"},
            {"EIRS_STATUS", "Durum", false, BelgeGorunum::BelgeDurumu},
        },
        false);

    yerlesim(bt_yeni, {}, nullptr, ebelge);

    // Comes last because it updates the e-document buttons, which have to exist by then.
    updateButtons();
}

TFrm_Irsaliye_Liste::~TFrm_Irsaliye_Liste() = default;

// "I" and "F" are compared with the FATURA_IRSALIYE column as they are; "0" only tells the
// criterion to leave that column out.
QString TFrm_Irsaliye_Liste::faturali() const
{
    if (rb_faturalasacak->isChecked())
        return QStringLiteral("I");
    if (rb_faturalanan->isChecked())
        return QStringLiteral("F");
    return QStringLiteral("0");
}

// Only the new button follows this flag. Faturalandir() also creates a record, but checks the EKLE
// right itself when clicked.
void TFrm_Irsaliye_Liste::ekleDurumu(bool yasak)
{
    bt_yeni->setEnabled(!yasak);
}

void TFrm_Irsaliye_Liste::updateButtons()
{
    ebelgeDugmeleriniGuncelle();
}

bool TFrm_Irsaliye_Liste::faturalandi(const QString& mesaj)
{
    // Read from the database, not from the row shown: another window may
    // have invoiced it since the list was read.
    TFrm_DataModule* dm = Frm_DataModule;
    const QVariant fatura = qv::data::selectValue(
        dm->IBDatabase, dm->Tr_List, QStringLiteral("select FATURA_ID from IRSALIYE where ID = ?"), {currentId()});
    // An invalid result and a null FATURA_ID are treated alike: the row counts as not invoiced and
    // no message appears.
    if (!fatura.isValid() || fatura.isNull())
        return false;
    qv::platform::dialogs().info(mesaj, kBilgi);
    return true;
}

// The first menu entry has two spaces in "Alış  İrsaliyesi"; simplified() reduces them to one, so
// the lookup gets "Alış İrsaliyesi".
void TFrm_Irsaliye_Liste::Yeni(const QString& menuCaption)
{
    // The main window's commands carry the kind's presets and modes.
    yeniBelge(QStringLiteral("Irsaliye"), menuCaption.simplified());
}

// Asking has a visible effect: a refusal shows a message box. It therefore suits the moment of
// editing, not the refreshing of button states.
bool TFrm_Irsaliye_Liste::duzenlenebilir()
{
    return !faturalandi(QStringLiteral("Faturalandırılan irsaliyede düzenleme yapılamaz !"));
}

void TFrm_Irsaliye_Liste::Sil()
{
    // The callback answers true when deletion is barred, after telling the user why. The sending
    // state comes from the row on screen and is tested first; the invoice check costs a query and
    // runs only if that passes.
    belgeSil([this] {
        if (Tbl_Rapor1->fieldByName(QStringLiteral("EI_GONDERIM_DURUM")).asInt() != 0) {
            qv::platform::dialogs().info(QStringLiteral("GİB gönderimi yapılan irsaliye silinemez !"), kBilgi);
            return true;
        }
        return faturalandi(QStringLiteral("Faturalandırılan irsaliye silinemez !"));
    });
}

void TFrm_Irsaliye_Liste::Kopyala()
{
    // A copy is a new record, so the right asked for is EKLE. All the refusals come before
    // Belge_Kopyala(), so no copy is made that could not then be opened.
    if (!satirIslemi("EKLE", false))
        return;
    if (faturalandi(QStringLiteral("Faturalandırılan irsaliye kopyalanamaz !")) || Frm_Irsaliye)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    // Taken from the list row before copying, as it decides both how the header is rewritten and
    // which mode the window gets.
    const bool giden = Tbl_Rapor1->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInt() == 2;
    BelgeKopyasi k;
    k.aile = qv::shell::BelgeAilesiTuru::Irsaliye;
    // An outgoing copy is a new unsent e-waybill of today; an incoming one
    // keeps the supplier's number and dates.
    k.basligaYaz = [giden](DataSet* h) {
        if (!giden)
            return;
        // These identify the original document, so an outgoing copy must not carry them.
        for (const char* bos : {"EVRAK_NO", "EIRS_UUID"})
            h->fieldByName(QString::fromLatin1(bos)).clear();
        // Zero makes the copy match the Sorgu_taslak criterion and lets Sil() accept it.
        h->fieldByName(QStringLiteral("EI_GONDERIM_DURUM")).setValue(0);
        h->fieldByName(QStringLiteral("EIRS_FATURA_TIPI")).setValue(QStringLiteral("5"));
        bugunSaat(h, true);
    };
    // The copy delivers no order line.
    k.satiraYaz = [](DataSet* l) { l->fieldByName(QStringLiteral("SIPARIS_SATIR_ID")).clear(); };
    if (!Belge_Kopyala(currentId(), k)) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), kBilgi);
        return;
    }
    // The window works on this shared data set, so the record is put into edit state and the mode
    // is set before the window is constructed.
    dm->Tbl_Irsaliye->edit();
    Irsaliye_Modu = giden ? 1 : 0;
    TFrm_Irsaliye w(this);
    qv::platform::runModal(w);
}

bool Irsaliye_Faturalandir(QWidget* parent, qint64 irsaliyeId, int irsaliyeTipi, const QVariant& cariId)
{
    if (Frm_Fatura)
        return false;
    // Traced for kind 54: the result is {74, 2}, so the invoice is outgoing and Fatura_Modu
    // becomes 1. Kind 50 gives {70, 1}: EF_GONDERIM_DURUM is set to 4 and Fatura_Modu to 0. The
    // kind is checked before append(), so a refusal leaves no half-made invoice.
    const FaturaTuru tur = Irsaliye_Fatura_Turu(irsaliyeTipi);
    if (!tur.tipi)
        return false;
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* h = dm->Tbl_Fatura;
    TFrm_DataModule::ensureOpen(h);
    TFrm_DataModule::ensureOpen(dm->Tbl_Fatura_Satir);
    h->append();
    h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(tur.girisCikis);
    h->fieldByName(QStringLiteral("TIPI")).setValue(tur.tipi);
    h->fieldByName(QStringLiteral("CARI_ID")).setValue(cariId);
    bugunSaat(h);
    const bool giden = tur.girisCikis == 2;
    // An incoming invoice is a paper one the supplier numbered.
    if (!giden)
        h->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).setValue(4);
    Aktarilacak_Irsaliye = int(irsaliyeId);
    Irsaliyeden_Ac = 1;
    Fatura_Modu = giden ? 1 : 0;
    // The database copies the account's details into the header.
    h->post();
    // Posting ended the edit state; the invoice type and the window's changes need it again.
    h->edit();
    TFrm_Fatura w(parent);
    if (giden)
        EFatura_Turunu_Yaz(h);
    qv::platform::runModal(w);
    // True means the window was opened, not that the invoice was saved.
    return true;
}

void TFrm_Irsaliye_Liste::Faturalandir()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    if (!hasRows()) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), kBilgi);
        return;
    }
    // Also checked inside Irsaliye_Faturalandir(), which can be called without the list; here it
    // spares the database query.
    if (Frm_Fatura)
        return;
    // Invoiced once only: the invoice window would take it over again.
    if (faturalandi(QStringLiteral("İrsaliye faturalandırılmış !")))
        return;
    Irsaliye_Faturalandir(this, currentId(), Tbl_Rapor1->fieldByName(QStringLiteral("TIPI")).asInt(),
                          Tbl_Rapor1->value(QStringLiteral("CARI_ID")));
    // The saved invoice marked the waybill.
    Listeyi_Yenile();
}

void Irsaliye_Liste_Ac()
{
    Liste_Ac(Frm_Irsaliye_Liste);
}

void registerWaybillList()
{
    // The function is passed uncalled, so registering the command opens no list.
    Liste_Komutu(QStringLiteral("Irsaliye"), QStringLiteral("İrsaliye Listesi"), Irsaliye_Liste_Ac);
}

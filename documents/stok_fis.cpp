/*
 * Builds the two windows that edit stock vouchers and warehouse transfers, and opens saved ones in
 * whichever window fits their kind. A shared base lays out the header boxes, line grid and
 * buttons. Each derived window then adds its own controls, so the base constructor always runs
 * first. User edits go through the binder into the header dataset, and values repeated on the
 * lines are copied down from there. Both windows work on one header, so the opener refuses while
 * either is open. Printing first posts what is typed, then binds the header and lines to the
 * report slots.
 */
#include "documents/stok_fis.h"

#include "accounts/accountsui.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "documents/fatura_satir.h"
#include "documents/stok_fis_liste.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/yenibelge.h"
#include "stock/depo.h"
#include "stock/hizli_urun.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::namedButton;
using qv::platform::namedLineEdit;
using qv::shell::BelgeAilesiTuru;

namespace {

// The texts are UTF-8 literals, so they must be read with fromUtf8, as the two name functions do;
// a Latin-1 conversion would garble the Turkish letters.
struct Tur {
    int tipi;
    const char* ad;
    const char* menu;
};

// The kinds run from 1 to 10 without a gap, and the list window loops over that same range to
// build its menu and its kind filter. A new kind therefore needs a row here, a wider loop there
// and a place in the list's direction filters. Kind 10 is also tested by number wherever a window
// is chosen.
const Tur kTurler[] = {
    {1, "STOK GİRİŞ FİŞİ", "Stok Giriş Fişi"},   {2, "STOK ÇIKIŞ FİŞİ", "Stok Çıkış Fişi"},
    {3, "SAYIM FAZLASI", "Sayım Fazlası"},       {4, "SAYIM EKSİĞİ", "Sayım Eksiği"},
    {5, "FİRE FİŞİ", "Fire Fişi"},               {6, "SARF FİŞİ", "Sarf Fişi"},
    {7, "ÜRETİMDEN GİRİŞ", "Üretimden Giriş"},   {8, "STOK AÇILIŞ FİŞİ", "Stok Açılış Fişi"},
    {9, "STOK DEVİR FİŞİ", "Stok Devir Fişi"},   {10, "DEPO TRANSFER FİŞİ", "Depo Transfer Fişi"},
};

// Searches by the stored number rather than by position, so the rows may be reordered freely. The
// result points into the static table and is null for an unknown kind, which callers must check.
const Tur* tur(int tipi)
{
    for (const Tur& t : kTurler)
        if (t.tipi == tipi)
            return &t;
    return nullptr;
}

const QString kBilgi = QStringLiteral("Bilgi");

// An invalid variant and a typed null both count as empty. The number 0 does not, so test with
// this before converting, because toLongLong would turn an empty value into 0 as well.
bool bos(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Delete or Backspace in a box runs the window's emptying.
class SilinceBosalt : public QObject {
public:
    // The parent passed in is the box being watched, so the filter lives exactly as long as the
    // box and needs no separate clean-up.
    SilinceBosalt(QObject* parent, std::function<void()> bosalt) : QObject(parent), m_bosalt(std::move(bosalt)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
                m_bosalt();
                // The key is consumed here, so the box does not handle it a second time. This
                // holds even when the callback decides to change nothing, as it does in a view.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_bosalt;
};

} // namespace

// An unknown kind gives an empty string instead of failing, so a window title or grid cell simply
// stays blank. For example, 5 gives "FİRE FİŞİ" and 11 gives "".
QString Stok_Fis_Tip_Adi(int tipi)
{
    const Tur* t = tur(tipi);
    return t ? QString::fromUtf8(t->ad) : QString();
}

// This caption also serves as the command name when the list starts a new voucher, so changing a
// text in the table means changing the registered command too.
QString Stok_Fis_Menu_Adi(int tipi)
{
    const Tur* t = tur(tipi);
    return t ? QString::fromUtf8(t->menu) : QString();
}

// ---------------------------------------------------------------------------

TStokFisPenceresi::TStokFisPenceresi(BelgeAilesiTuru tur, const QString& sablon, QWidget* parent)
    : TBelgePenceresi(qv::shell::belgeAilesi(tur), parent)
    , m_sablon(sablon)
{
    // No due date and no balance: a voucher is never paid.
    cerceveyiKur(false);
    QWidget* t = tab_genel;
    ed_depo = depoKutusu("ed_depo", QStringLiteral("DEPO_ID"));
    bt_depo = namedButton(t, "bt_depo", QStringLiteral("..."));
    bt_depo->setToolTip(QStringLiteral("Depo Tanımla"));
    connect(bt_depo, &QPushButton::clicked, this, [this] {
        if (saltOkunur())
            return;
        Depo_Ac();
        // The definitions window may have added or renamed warehouses, so the boxes are refilled
        // first. The binder then loads the header's values again, since the refill can disturb
        // what each box had selected.
        depolariDoldur();
        m_binder->load();
    });

    // Delivery and description on the first tab, so the detail tab keeps
    // only its dates, notes and free fields.
    ed_teslim_eden = namedLineEdit(t, "ed_teslim_eden");
    ed_teslim_alan = namedLineEdit(t, "ed_teslim_alan");
    ed_aciklama = namedLineEdit(t, "ed_aciklama");
    m_binder->bind(ed_teslim_eden, QStringLiteral("TESLIM_EDEN"));
    m_binder->bind(ed_teslim_alan, QStringLiteral("TESLIM_ALAN"));
    m_binder->bind(ed_aciklama, QStringLiteral("ACIKLAMA"));
    m_ust->addWidget(new QLabel(QStringLiteral("Teslim Eden :"), t), 3, 0);
    m_ust->addWidget(ed_teslim_eden, 3, 1);
    m_ust->addWidget(new QLabel(QStringLiteral("Teslim Alan :"), t), 3, 2);
    m_ust->addWidget(ed_teslim_alan, 3, 3);
    m_ust->addWidget(new QLabel(QStringLiteral("Açıklama :"), t), 4, 0);
    m_ust->addWidget(ed_aciklama, 4, 1, 1, 3);

    Satirlar = new TFaturaSatirlari(this);
    // What prices, discounts and VAT states are to an invoice, a voucher has not.
    for (QPushButton* b : {Satirlar->bt_duzenle, Satirlar->bt_fiyat_sec, Satirlar->bt_toplu_fiyat,
                           Satirlar->bt_kdv_dahil, Satirlar->bt_kdv_haric})
        b->hide();
    m_genel->addWidget(Satirlar, 1);

    detaySekmesiniKur(false, false, false);
    // The document's two code fields are the invoice's; a voucher has none.
    ed_ozel_alan_1->setEnabled(false);
    ed_ozel_alan_2->setEnabled(false);
    // Hides the form row of the two code fields, which are also disabled just above, so they
    // neither show nor take input.
    m_detaySol->setRowVisible(0, false);
    sekmeler->addTab(tab_genel, QStringLiteral("&Genel Bilgiler"));
    sekmeler->addTab(tab_detay, QStringLiteral("&Detay Bilgiler"));

    bt_tasarla = namedButton(this, "bt_tasarla", QStringLiteral("Çıktı Tasarla"));
    // The button row is taken to be the last item of the window's layout. If that item is not a
    // horizontal layout the cast yields null and the button is created but not placed, so nothing
    // may be appended to the layout before this point.
    if (auto* dugmeler = qobject_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout()))
        dugmeler->insertWidget(dugmeler->indexOf(bt_yazdir) + 1, bt_tasarla);
    tuslariBagla(Satirlar->bt_ekle, Satirlar->bt_sil, bt_yazdir);

    // Each repeated header value goes into every line at once; the rest of
    // the header is posted when its editor is left changed.
    auto kolon = [this](const char* ad) { return [this, ad] { baslikKolonuDegisti(QString::fromLatin1(ad)); }; };
    // Posts the header alone. Use it for columns the lines do not repeat, such as the delivery
    // names, and use the column variant above for those they do, such as TARIH.
    auto kaydet = [this] { basligiKaydet(); };
    // The voucher number has a handler of its own instead of the plain column copy used for the
    // free fields below.
    metinDegisince(ed_evrakno, [this] { numaraDegisti(); });
    metinDegisince(ed_ozelalan1, kolon("OZEL_ALAN1"));
    metinDegisince(ed_ozelalan2, kolon("OZEL_ALAN2"));
    metinDegisince(ed_ozelalan3, kolon("OZEL_ALAN3"));
    for (QLineEdit* e : {ed_teslim_eden, ed_teslim_alan, ed_aciklama, ed_teslim_sekli})
        metinDegisince(e, kaydet);
    ayrilincaKaydet(ed_teslim_yeri);
    ayrilincaKaydet(ed_notlar);
    tarihDegisince(ed_tarih, QStringLiteral("TARIH"), kolon("TARIH"));
    tarihDegisince(ed_teslim_tarihi, QStringLiteral("TESLIM_TARIHI"), kaydet);
    tarihDegisince(ed_gonderim_tarihi, QStringLiteral("GONDERIM_TARIHI"), kaydet);
    connect(ed_saat, &QTimeEdit::editingFinished, this, kaydet);
    connect(bt_yazdir, &QPushButton::clicked, this, [this] { bt_yazdirClick(); });
    connect(bt_tasarla, &QPushButton::clicked, this, &TStokFisPenceresi::bt_tasarlaClick);
    resize(960, 640);
}

TStokFisPenceresi::~TStokFisPenceresi() = default;

// Creates the box, binds it, makes it clearable with Delete and records it in the list of
// warehouse boxes. That list is what gets filled on show and disabled in a view, so a warehouse
// box made any other way would stay empty and editable.
QComboBox* TStokFisPenceresi::depoKutusu(const char* name, const QString& kolon)
{
    auto* kutu = qv::platform::namedComboBox(tab_genel, name);
    kutu->setMinimumContentsLength(20);
    m_binder->bind(kutu, kolon);
    // The activated signal comes only from a user's choice, not from setting the index in code.
    // The loading flag additionally keeps anything that happens while the window is being shown
    // from reaching the lines.
    connect(kutu, &QComboBox::activated, this, [this, kolon] {
        if (!m_yukleniyor)
            baslikKolonuDegisti(kolon);
    });
    bosaltilabilir(kutu, kolon);
    m_depolar << kutu;
    return kutu;
}

// Each half of the row takes two grid columns, the label and then the box with its button. So
// `kolon` 0 fills columns 0 and 1, and `kolon` 1 fills columns 2 and 3. Grid row 2 lies just above
// the delivery fields in rows 3 and 4.
void TStokFisPenceresi::depoSatiri(int kolon, const QString& baslik, QComboBox* kutu, QPushButton* dugme)
{
    auto* satir = new QHBoxLayout;
    satir->addWidget(kutu, 1);
    satir->addWidget(dugme);
    m_ust->addWidget(new QLabel(baslik, tab_genel), 2, kolon * 2);
    m_ust->addLayout(satir, 2, kolon * 2 + 1);
}

void TStokFisPenceresi::bosaltilabilir(QComboBox* kutu, const QString& kolon)
{
    // Delete empties the box: the voucher and its lines are left without it.
    kutu->installEventFilter(new SilinceBosalt(kutu, [this, kutu, kolon] {
        DataSet* h = baslik();
        // Without an open header that has a current row there is nothing to clear, and a view must
        // stay unchanged; in these cases the box keeps its selection too.
        if (saltOkunur() || !h->isActive() || h->recNo() < 0)
            return;
        // Setting the index in code does not emit activated, so the column has to be nulled by
        // hand below and then passed on to the lines.
        kutu->setCurrentIndex(-1);
        // The header may already be in edit mode from an earlier change, in which case that edit
        // is continued rather than started again.
        if (!h->isEditing())
            h->edit();
        h->fieldByName(kolon).setValue(QVariant());
        baslikKolonuDegisti(kolon);
    }));
}

// An open lookup is read again so that warehouses defined since the last time appear. All boxes
// are filled from this one dataset, so in a transfer both sides offer the same choices.
void TStokFisPenceresi::depolariDoldur()
{
    DataSet* d = Frm_DataModule->Tbl_Depo_Lkp;
    if (d->isActive())
        d->fullRefresh();
    else
        d->open();
    for (QComboBox* kutu : m_depolar)
        qv::accounts::fillLookup(kutu, d, QStringLiteral("DEPO_ADI"));
}

void TStokFisPenceresi::FormShow()
{
    // Held from before the boxes are filled until the whole window is set up, so that loading
    // values is not taken for a user's change. Any new set-up step that touches a warehouse box
    // belongs between the two assignments.
    m_yukleniyor = true;
    depolariDoldur();
    cerceveyiGoster(Stok_Fis_Tip_Adi(tipi()));
    Satirlar->FormShow();
    // A view changes nothing of the voucher, its lines or its warehouses;
    // the product's card and stock stay at hand.
    const bool goruntu = saltOkunur();
    Satirlar->bt_stok_karti->setEnabled(true);
    Satirlar->bt_depo_durum->setEnabled(true);
    for (QComboBox* kutu : m_depolar)
        kutu->setEnabled(!goruntu);
    incelemedeKapat({bt_depo, bt_tasarla, Satirlar->bt_barkod, Satirlar->bt_hizli, Satirlar->bt_excel,
                     Satirlar->ed_satir_aciklama});
    m_yukleniyor = false;
    ed_tarih->setFocus();
}

void TStokFisPenceresi::FormClose()
{
    // The line panel is closed before the frame, the reverse of the order in which they were
    // shown.
    Satirlar->FormClose();
    TBelgePenceresi::FormClose();
}

void TStokFisPenceresi::satirlarYenilendi()
{
    Satirlar->satirlariYenile();
}

// The order matters: the binder's pending text goes into the header, the header is posted, the
// current line is posted, and only then are the lines read again and bound. Binding earlier could
// print values from before the last edit. It returns false in a view, and both print handlers then
// stop without a message.
bool TStokFisPenceresi::yazdirmayaHazirla()
{
    if (saltOkunur())
        return false;
    m_binder->flush();
    basligiKaydet();
    DataSet* l = satirlar();
    // An empty voucher has no current line to edit, so the step is skipped and the header can
    // still be printed.
    if (l->isActive() && !l->isEmpty()) {
        l->edit();
        l->post();
    }
    l->fullRefresh();
    TFrm_DataModule_Rapor* r = Frm_DataModule_Rapor;
    r->bindCompany();
    r->bindSlot(QStringLiteral("R1"), baslik());
    r->bindSlot(QStringLiteral("R2"), l);
    return true;
}

void TStokFisPenceresi::bt_yazdirClick()
{
    // A disabled button emits no click, but this method can also be called directly, so the state
    // is tested again. It is tested first, so a refused call posts nothing.
    if (!bt_yazdir->isEnabled() || !yazdirmayaHazirla())
        return;
    // The report is shown only if its template loaded. The template path comes from the derived
    // window's constructor.
    if (Frm_DataModule_Rapor->loadReport(qv::platform::resolvePath(m_sablon)))
        Frm_DataModule_Rapor->showReport(this);
}

void TStokFisPenceresi::bt_tasarlaClick()
{
    if (!bt_tasarla->isEnabled() || !yazdirmayaHazirla())
        return;
    Frm_DataModule_Rapor->designReport(qv::platform::resolvePath(m_sablon), this);
}

// ---------------------------------------------------------------------------

TFrm_Stok_Fis::TFrm_Stok_Fis(QWidget* parent)
    : TStokFisPenceresi(BelgeAilesiTuru::StokFis, QStringLiteral("Rapor\\RpF1.fr3"), parent)
{
    setObjectName(QStringLiteral("Frm_Stok_Fis"));
    setWindowTitle(QStringLiteral("Stok Fişi"));
    bt_cari_sec->setText(QStringLiteral("Cari Seç"));
    bt_cari_kart->setText(QStringLiteral("Kart"));
    Satirlar->bt_stok_karti->setText(QStringLiteral("&Stok Kartı"));
    // The account box gets the same Delete handling as the warehouses, so clearing it nulls
    // CARI_ID in the header and passes that on to the lines.
    bosaltilabilir(ed_cari, QStringLiteral("CARI_ID"));
    depoSatiri(0, QStringLiteral("Depo :"), ed_depo, bt_depo);

    bt_barkod_yazdir = namedButton(this, "bt_barkod_yazdir", QStringLiteral("Barkod Yazdır"));
    bt_barkod_tasarla = namedButton(this, "bt_barkod_tasarla", QStringLiteral("Barkod Tasarla"));
    if (auto* dugmeler = qobject_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout())) {
        // Both buttons are inserted at position 1, so the second insertion pushes the first to the
        // right: "Barkod Yazdır" ends at 1 and "Barkod Tasarla" at 2.
        dugmeler->insertWidget(1, bt_barkod_tasarla);
        dugmeler->insertWidget(1, bt_barkod_yazdir);
    }
    connect(bt_barkod_yazdir, &QPushButton::clicked, this, &TFrm_Stok_Fis::bt_barkod_yazdirClick);
    connect(bt_barkod_tasarla, &QPushButton::clicked, this, &TFrm_Stok_Fis::bt_barkod_tasarlaClick);
    // The account as the frame keeps it: copied into the lines.
    connect(ed_cari, &QComboBox::activated, this, [this] { cariDegisti(); });
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Stok_Fis::bt_cari_secClick);
    connect(bt_yeni_cari, &QPushButton::clicked, this, [this] { yeniCariEkle(ed_cari); });
    connect(bt_cari_kart, &QPushButton::clicked, this, [this] { cariKartiniGoster(); });
}

TFrm_Stok_Fis::~TFrm_Stok_Fis()
{
    // Called while the object is still of this class. From the base destructor a virtual call
    // would no longer reach the overrides defined here.
    kapanisiBitir();
}

void TFrm_Stok_Fis::bt_barkod_yazdirClick()
{
    // The labels of the lines as they are: nothing is posted first.
    Frm_DataModule_Rapor->bindSlot(QStringLiteral("R2"), satirlar());
    if (Frm_DataModule_Rapor->loadReport(qv::platform::resolvePath(QStringLiteral("Rapor\\Barkod\\barkod1.fr3"))))
        Frm_DataModule_Rapor->showReport(this);
}

void TFrm_Stok_Fis::bt_barkod_tasarlaClick()
{
    Frm_DataModule_Rapor->bindSlot(QStringLiteral("R2"), satirlar());
    Frm_DataModule_Rapor->designReport(qv::platform::resolvePath(QStringLiteral("Rapor\\Barkod\\barkod1.fr3")), this);
}

// ---------------------------------------------------------------------------

TFrm_Depo_Transfer::TFrm_Depo_Transfer(QWidget* parent)
    : TStokFisPenceresi(BelgeAilesiTuru::DepoTransfer, QStringLiteral("Rapor\\RpDepo.fr3"), parent)
{
    setObjectName(QStringLiteral("Frm_Depo_Transfer"));
    setWindowTitle(QStringLiteral("Depo Transfer Fişi"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // A transfer names no account.
    if (QLayoutItem* etiket = m_ust->itemAtPosition(1, 0))
        etiket->widget()->hide();
    // The account controls are hidden rather than removed, because the shared frame owns them and
    // its code may still refer to them.
    for (QWidget* w : std::initializer_list<QWidget*>{ed_cari, bt_yeni_cari, bt_cari_sec, bt_cari_kart})
        w->hide();

    ed_transfer_depo = depoKutusu("ed_transfer_depo", QStringLiteral("TRANSFER_DEPO_ID"));
    bt_transfer_depo = namedButton(tab_genel, "bt_transfer_depo", QStringLiteral("..."));
    bt_transfer_depo->setToolTip(bt_depo->toolTip());
    // Forwards to the other warehouse button, whose handler refills every warehouse box.
    // QPushButton::click does nothing on a disabled button, so disabling bt_depo silences this one
    // as well.
    connect(bt_transfer_depo, &QPushButton::clicked, bt_depo, &QPushButton::click);
    depoSatiri(0, QStringLiteral("Çıkış Depo :"), ed_depo, bt_depo);
    depoSatiri(1, QStringLiteral("Giriş Depo :"), ed_transfer_depo, bt_transfer_depo);

    // Lines come from the picker, the barcode entry and the quick add only.
    Satirlar->bt_excel->hide();
    // The quick add asks for no warehouse.
    disconnect(Satirlar->bt_hizli, &QPushButton::clicked, Satirlar, nullptr);
    // Replaces the line panel's own handler, disconnected just above; with both connected one
    // click would run two quick adds.
    connect(Satirlar->bt_hizli, &QPushButton::clicked, this, [this] {
        if (!saltOkunur())
            Hizli_Urun_Ekle_Ac(aile().satirHedefi);
    });
}

TFrm_Depo_Transfer::~TFrm_Depo_Transfer()
{
    kapanisiBitir();
}

void TFrm_Depo_Transfer::FormShow()
{
    TStokFisPenceresi::FormShow();
    // The base class knows nothing of this second button, so its view handling has to be completed
    // here.
    incelemedeKapat({bt_transfer_depo});
}

// The name speaks of an account, but here the condition for adding lines is a warehouse. Either
// side is enough: with DEPO_ID empty and TRANSFER_DEPO_ID 3, lines may be added. The stricter test
// for both waits until saving.
bool TFrm_Depo_Transfer::cariVar()
{
    DataSet* h = baslik();
    if (!h->fieldByName(QStringLiteral("DEPO_ID")).isNull()
        || !h->fieldByName(QStringLiteral("TRANSFER_DEPO_ID")).isNull())
        return true;
    qv::platform::dialogs().info(QStringLiteral("Depo Seçiniz."), kBilgi);
    ed_depo->setFocus();
    return false;
}

// Stops at the first problem found. Out 3 and in empty gives the message about missing warehouses,
// 3 and 3 gives the one about equal warehouses, and 3 and 5 passes. Emptiness is tested first
// because two empty values would otherwise compare equal as 0.
bool TFrm_Depo_Transfer::kaydetmeyeUygun()
{
    DataSet* h = baslik();
    const QVariant cikis = h->value(QStringLiteral("DEPO_ID"));
    const QVariant giris = h->value(QStringLiteral("TRANSFER_DEPO_ID"));
    QString hata;
    if (bos(cikis) || bos(giris))
        hata = QStringLiteral("Çıkış Depo ve Giriş Depo seçilmeden transfer kaydedilemez.");
    else if (cikis.toLongLong() == giris.toLongLong())
        hata = QStringLiteral("Çıkış Depo ile Giriş Depo aynı olamaz.");
    if (hata.isEmpty())
        return true;
    // After the warning the focus goes to the box to correct: the outgoing warehouse if it is
    // empty, otherwise the incoming one, which also covers two equal choices.
    qv::platform::dialogs().warning(hata, QStringLiteral("Uyarı"));
    (bos(cikis) ? ed_depo : ed_transfer_depo)->setFocus();
    return false;
}

// ---------------------------------------------------------------------------

namespace {

// Reads the kind from the database before choosing a window, so callers need only the ID. Kind 10
// goes to the transfer window and everything else, including an ID that finds no row, takes the
// stock voucher path. The window is shown from the callback handed to Belge_Ac.
bool stokFisiAc(QWidget* parent, qint64 id, bool incele)
{
    const bool acik = Frm_Stok_Fis || Frm_Depo_Transfer;
    if (acik)
        return false;
    TFrm_DataModule* dm = Frm_DataModule;
    const QVariant tipi = qv::data::selectValue(dm->IBDatabase, dm->Tr_Edit,
                                                QStringLiteral("select TIPI from STOK_FIS where ID = ?"), {id});
    if (!bos(tipi) && tipi.toInt() == 10)
        return Belge_Ac(qv::shell::belgeAilesi(BelgeAilesiTuru::DepoTransfer), id, incele, acik,
                        [parent] { belgePenceresiniGoster(Frm_Depo_Transfer, parent); });
    return Belge_Ac(qv::shell::belgeAilesi(BelgeAilesiTuru::StokFis), id, incele, acik,
                    [parent] { belgePenceresiniGoster(Frm_Stok_Fis, parent); });
}

} // namespace

bool Stok_Fis_Duzenle(QWidget* parent, qint64 id)
{
    return stokFisiAc(parent, id, false);
}

bool Stok_Fis_Incele(QWidget* parent, qint64 id)
{
    return stokFisiAc(parent, id, true);
}

void registerStockVoucherWindows()
{
    // Both registrations share this test, so an open transfer also counts as open for a new stock
    // voucher, and the reverse.
    auto acik = [] { return Frm_Stok_Fis != nullptr || Frm_Depo_Transfer != nullptr; };
    qv::shell::setDocumentWindow(
        QStringLiteral("StokFis"),
        {acik, [] { belgePenceresiniGoster(Frm_Stok_Fis, QApplication::activeWindow()); }});
    qv::shell::setDocumentWindow(
        QStringLiteral("DepoTransfer"),
        {acik, [] { belgePenceresiniGoster(Frm_Depo_Transfer, QApplication::activeWindow()); }});
    qv::shell::commands().setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Fiş Listesi"),
                                     [] { Stok_Fis_Liste_Ac(); });
}

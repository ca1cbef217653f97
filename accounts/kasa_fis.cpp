/*
 * Builds the cash voucher window in two layers: TParaFisi creates and binds the fields common to
 * money vouchers, then TFrm_Kasa_Fis adds the due date, boxes, operation kind and balance panel,
 * and only then lays everything out. The kind code decides which page shows, which checks run and
 * whether a balance is loaded. A change of account or amount saves the header row before the
 * balance is reloaded, since the balance is read in the voucher's own transaction. The free
 * functions at the end share one opener object, which also holds the test for a window already
 * open.
 */
#include "accounts/kasa_fis.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_sec.h"
#include "accounts/kasa_islem_turu.h"
#include "accounts/kasa_kart.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/yenibelge.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// These column names serve both to bind the boxes and to compare keys, as in anahtarDegisti, so
// one spelling must hold for both uses.
const QString kCariId = QStringLiteral("CARI_ID");
const QString kKasaId = QStringLiteral("KASA_ID");
const QString kVirmanKasaId = QStringLiteral("VIRMAN_KASA_ID");
const QString kUyari = QStringLiteral("Uyarı");

const qv::shell::BelgeAilesi& aile()
{
    return qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::KasaFis);
}

// The single opener behind the new, edit, view and copy functions and the registration. Being a
// function-local static, it is built on the first call and not during program start.
FisAcici& acici()
{
    // The first lambda reads Frm_Kasa_Fis each time it is called, so it answers for that moment
    // and not for when the opener was built.
    static FisAcici a(aile(), [] { return Frm_Kasa_Fis != nullptr; },
                                    [](QWidget* ust) { return new TFrm_Kasa_Fis(ust); });
    return a;
}

// Only collections from and payments to an account, 90 and 91, carry an account page and a
// balance; 92, for example, gives false.
bool cariTuru(int tipi)
{
    return tipi == 90 || tipi == 91;
}

} // namespace

// The code is what TIPI stores and what sayfa() and the checks test, so it must not be renumbered.
// Only 90 and 91 name a report file. The trailing true stands on 91, 93, 95 and 97, the payments
// and expenses; the transfer, 98, goes without it. The list is static because callers keep a
// reference to it.
const QList<FisTuru>& kasaFisTurleri()
{
    static const QList<FisTuru> turler = {
        {90, QStringLiteral("CARİDEN TAHSİLAT"), QStringLiteral("Cariden Tahsilat"), QStringLiteral("kasa_tahsilat.fr3")},
        {91, QStringLiteral("CARİYE ÖDEME"), QStringLiteral("Cariye Ödeme"), QStringLiteral("kasa_tediye.fr3"), true},
        {92, QStringLiteral("DİĞER TAHSİLAT"), QStringLiteral("Diğer Tahsilat"), {}},
        {93, QStringLiteral("DİĞER ÖDEME"), QStringLiteral("Diğer Ödeme"), {}, true},
        {94, QStringLiteral("DEVİR GELİR"), QStringLiteral("Devir Gelir"), {}},
        {95, QStringLiteral("DEVİR GİDER"), QStringLiteral("Devir Gider"), {}, true},
        {96, QStringLiteral("AÇILIŞ GELİR"), QStringLiteral("Açılış Gelir"), {}},
        {97, QStringLiteral("AÇILIŞ GİDER"), QStringLiteral("Açılış Gider"), {}, true},
        {98, QStringLiteral("KASA VİRMAN"), QStringLiteral("Kasa Virman"), {}},
    };
    return turler;
}

QString kasaFisTurAdi(int tipi)
{
    return fisTurAdi(kasaFisTurleri(), tipi);
}

TParaFisi::TParaFisi(const qv::shell::BelgeAilesi& aile, QString alan, QList<FisTuru> turler, QWidget* parent)
    : TFisPenceresi(aile, std::move(alan), std::move(turler), parent)
{
    ed_tipi = qv::platform::namedComboBox(this, "ed_tipi");
    // this->turler() reads the list held by the base: the parameter of the same name hides it and
    // was already moved from in the initialiser list. Each kind's code goes in as item data beside
    // its heading.
    for (const FisTuru& t : this->turler())
        ed_tipi->addItem(t.baslik, t.tipi);
    ed_tipi->setEnabled(false);
    ed_tarih = qv::platform::optionalDateEdit(this, "ed_tarih");
    ed_saat = new QTimeEdit(this);
    ed_saat->setObjectName(QStringLiteral("ed_saat"));
    ed_evrakno = qv::platform::namedLineEdit(this, "ed_evrakno");
    ed_tutar = qv::platform::namedLineEdit(this, "ed_tutar");
    ed_tutar->setAlignment(Qt::AlignRight);
    ed_aciklama = qv::platform::namedLineEdit(this, "ed_aciklama");
    bt_mahsuben = qv::platform::namedButton(this, "bt_mahsuben", QStringLiteral("Açıklama : CARİ HESABA MAHSUBEN Ekle"));
    ed_ozel_alan1 = qv::platform::namedLineEdit(this, "ed_ozel_alan1");
    ed_ozel_alan2 = qv::platform::namedLineEdit(this, "ed_ozel_alan2");
    ed_ozel_alan3 = qv::platform::namedLineEdit(this, "ed_ozel_alan3");
    ed_cari = qv::accounts::cariKutusu(this, "ed_cari");
    ed_cari->setMinimumWidth(260);
    bt_cari_yeni = qv::platform::namedButton(this, "bt_cari_yeni", QStringLiteral("+"));
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));

    m_binder->bind(ed_tipi, QStringLiteral("TIPI"));
    m_binder->bind(ed_tarih, QStringLiteral("TARIH"));
    m_binder->bind(ed_saat, QStringLiteral("SAAT"), QStringLiteral("HH:mm"));
    m_binder->bind(ed_evrakno, QStringLiteral("EVRAK_NO"));
    m_binder->bind(ed_tutar, QStringLiteral("TUTAR"), Frm_DataModule->para_ondalik_format);
    m_binder->bind(ed_aciklama, QStringLiteral("ACIKLAMA"));
    m_binder->bind(ed_ozel_alan1, QStringLiteral("OZEL_ALAN1"));
    m_binder->bind(ed_ozel_alan2, QStringLiteral("OZEL_ALAN2"));
    m_binder->bind(ed_ozel_alan3, QStringLiteral("OZEL_ALAN3"));
    // The account is registered by its key column and not through m_binder like the plain fields
    // above.
    anahtarKutusu(ed_cari, kCariId);

    connect(bt_mahsuben, &QPushButton::clicked, this,
            [this] { kolonaYaz(QStringLiteral("ACIKLAMA"), QStringLiteral("CARİ HESABA MAHSUBEN")); });
    connect(bt_cari_sec, &QPushButton::clicked, this, &TParaFisi::bt_cari_secClick);
    connect(bt_cari_yeni, &QPushButton::clicked, this, &TParaFisi::bt_cari_yeniClick);
    incelemedeKapat(ortakAlanlar());
}

// ed_tipi is left out because the constructor disables it for every mode. A shared editor added
// later must be listed here too, or the constructor will not pass it to incelemedeKapat.
QList<QWidget*> TParaFisi::ortakAlanlar() const
{
    return {ed_tarih, ed_saat, ed_evrakno, ed_tutar, ed_aciklama, bt_mahsuben, ed_ozel_alan1,
            ed_ozel_alan2, ed_ozel_alan3, ed_cari, bt_cari_yeni, bt_cari_sec};
}

// Must be called at the end of a derived constructor, not from this class's own: lookuplariDoldur
// is pure virtual here, and its override fills boxes that the derived class has to create first.
// The stretch of 1 gives spare height to the body, so the kind and the buttons keep theirs.
void TParaFisi::duzeniKur(QWidget* govde)
{
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(ed_tipi);
    duzen->addWidget(govde, 1);
    duzen->addLayout(dugmeler());
    lookuplariDoldur();
}

void TParaFisi::FormShow()
{
    TFisPenceresi::FormShow();
    ed_tarih->setFocus();
}

// The tests run left to right: a voucher in view mode or a picker already open stops before
// Cari_Sec_Ac is called, and Secilen_Cari_Id is read only after the picker reports a choice.
void TParaFisi::bt_cari_secClick()
{
    if (saltOkunur() || Frm_Cari_Sec || !Cari_Sec_Ac(this) || Secilen_Cari_Id.isEmpty())
        return;
    anahtarAta(kCariId, Secilen_Cari_Id.toLongLong());
    basligiKaydet();
}

void TParaFisi::bt_cari_yeniClick()
{
    if (saltOkunur())
        return;
    // The card keeps to a transaction of its own: the voucher stays pending.
    if (Cari_Kart_Yeni(this))
        qv::accounts::yeniCariyiSun(ed_cari);
    // Focus returns to the account box whether or not a card was added.
    ed_cari->setFocus();
}

// True means the two keys are equal and the user has been warned, so callers must treat true as a
// refusal. With KASA_ID 3 and VIRMAN_KASA_ID 3 it warns; with 3 and 5, or with either one empty,
// it returns false silently. Missing boxes are the concern of kaydetmeyeUygun.
bool TParaFisi::ayniHesap(const QString& kolon, const QString& karsiKolon, const QString& mesaj)
{
    DataSet* h = baslik();
    if (bos(h->value(kolon)) || bos(h->value(karsiKolon))
        || h->fieldByName(kolon).asInteger() != h->fieldByName(karsiKolon).asInteger())
        return false;
    qv::platform::dialogs().warning(mesaj, kUyari);
    return true;
}

TFrm_Kasa_Fis::TFrm_Kasa_Fis(QWidget* parent)
    : TParaFisi(aile(), QStringLiteral("Kasa"), kasaFisTurleri(), parent)
    , m_tek(Frm_Kasa_Fis, this)
{
    setObjectName(QStringLiteral("Frm_Kasa_Fis"));
    setWindowTitle(QStringLiteral("Kasa İşlemler"));

    ed_vade_tarihi = qv::platform::optionalDateEdit(this, "ed_vade_tarihi");
    ed_kasa = qv::platform::namedComboBox(this, "ed_kasa");
    bt_kasa = qv::platform::namedButton(this, "bt_kasa", QStringLiteral("..."));
    ed_virman_kasa = qv::platform::namedComboBox(this, "ed_virman_kasa");
    bt_virman_kasa = qv::platform::namedButton(this, "bt_virman_kasa", QStringLiteral("..."));
    ed_islem_turu = qv::platform::namedComboBox(this, "ed_islem_turu");
    bt_islem_turu = qv::platform::namedButton(this, "bt_islem_turu", QStringLiteral("..."));
    ed_islem_sekli = qv::platform::namedComboBox(this, "ed_islem_sekli");
    ed_islem_sekli->addItems({QStringLiteral("NAKİT"), QStringLiteral("ÇEK"), QStringLiteral("SENET"),
                              QStringLiteral("BANKA"), QStringLiteral("DİĞER")});
    for (QComboBox* kutu : {ed_kasa, ed_virman_kasa})
        kutu->setMinimumWidth(260);

    auto* govde = new QWidget(this);
    auto* form = new QGridLayout(govde);
    form->setContentsMargins(0, 0, 0, 0);
    int satir = 0;
    // Adds one row: label, editor and up to two widgets beside it, in columns 0 to 3. Since satir
    // advances with each call, the order of the calls is the order on screen. The label is
    // returned so that a row can be hidden whole or, like lbl_kasa, renamed.
    auto alan = [&](const QString& baslik, QWidget* editor, QWidget* yan = nullptr, QWidget* yan2 = nullptr) {
        auto* etiket = new QLabel(baslik, this);
        form->addWidget(etiket, satir, 0);
        form->addWidget(editor, satir, 1);
        if (yan)
            form->addWidget(yan, satir, 2);
        if (yan2)
            form->addWidget(yan2, satir, 3);
        ++satir;
        return etiket;
    };
    alan(QStringLiteral("Tarih/Saat :"), ed_tarih, ed_saat);
    alan(QStringLiteral("Evrak No :"), ed_evrakno);
    alan(QStringLiteral("Vade Tarihi :"), ed_vade_tarihi);
    // The label is kept with its editors, so Sayfa_Ayarla hides the complete row and leaves no
    // orphaned caption.
    m_cariAlanlari = {alan(QStringLiteral("Cari Hesap :"), ed_cari, bt_cari_yeni, bt_cari_sec), ed_cari, bt_cari_yeni,
                      bt_cari_sec};
    lbl_kasa = alan(QStringLiteral("Kasa Seçiniz :"), ed_kasa, bt_kasa);
    m_virmanAlanlari = {alan(QStringLiteral("Alacaklı Kasa :"), ed_virman_kasa, bt_virman_kasa), ed_virman_kasa,
                        bt_virman_kasa};
    alan(QStringLiteral("İşlem Türü :"), ed_islem_turu, bt_islem_turu);
    alan(QStringLiteral("İşlem Şekli :"), ed_islem_sekli);
    alan(QStringLiteral("İşlem Tutarı :"), ed_tutar);
    alan(QStringLiteral("Açıklama :"), ed_aciklama, bt_mahsuben);
    alan(QStringLiteral("Özel Alan 1 :"), ed_ozel_alan1);
    alan(QStringLiteral("Özel Alan 2 :"), ed_ozel_alan2);
    alan(QStringLiteral("Özel Alan 3 :"), ed_ozel_alan3);

    pnl_bakiye = new QWidget(this);
    pnl_bakiye->setObjectName(QStringLiteral("pnl_bakiye"));
    auto* bakiye = new QGridLayout(pnl_bakiye);
    bakiye->setContentsMargins(0, 0, 0, 0);
    // The voucher is in Tr_Edit1: its balance is read there.
    bakiyePaneli(bakiye, 0, 0, Frm_DataModule->Tbl_Bakiye2);
    // After thirteen rows from alan, satir is 13: the panel spans the four columns of row 13, and
    // the empty row 14 takes the stretch, which keeps the fields together at the top.
    form->addWidget(pnl_bakiye, satir++, 0, 1, 4);
    form->setRowStretch(satir, 1);

    m_binder->bind(ed_vade_tarihi, QStringLiteral("VADE_TARIHI"));
    m_binder->bind(ed_islem_sekli, QStringLiteral("ISLEM_SEKLI"));
    anahtarKutusu(ed_kasa, kKasaId);
    anahtarKutusu(ed_virman_kasa, kVirmanKasaId);
    anahtarKutusu(ed_islem_turu, QStringLiteral("ISLEM_TURU"));

    // editingFinished comes on Enter or on leaving the field, so the row is not saved for each
    // digit typed.
    connect(ed_tutar, &QLineEdit::editingFinished, this, &TFrm_Kasa_Fis::ed_tutarChanged);
    connect(bt_kasa, &QPushButton::clicked, this, &TFrm_Kasa_Fis::bt_kasaClick);
    // Both "..." buttons share one slot because both boxes are filled from Tbl_Kasa_Lkp, so one
    // refill serves them together.
    connect(bt_virman_kasa, &QPushButton::clicked, this, &TFrm_Kasa_Fis::bt_kasaClick);
    connect(bt_islem_turu, &QPushButton::clicked, this, &TFrm_Kasa_Fis::bt_islem_turuClick);

    incelemedeKapat({ed_vade_tarihi, ed_kasa, bt_kasa, ed_virman_kasa, bt_virman_kasa, ed_islem_turu, bt_islem_turu,
                     ed_islem_sekli});

    duzeniKur(govde);
}

TFrm_Kasa_Fis::~TFrm_Kasa_Fis()
{
    // Called in this destructor and not left to the base: here the members and overrides of this
    // class still exist, while a virtual call made from the base destructor would no longer reach
    // them.
    kapanisiBitir();
}

// Runs at construction and again after the box or operation-kind window has been called. The
// tables are opened first because FormClose closes them, so a new window may find them closed.
void TFrm_Kasa_Fis::lookuplariDoldur()
{
    TFrm_DataModule* dm = Frm_DataModule;
    for (DataSet* ds : {dm->Tbl_Kasa_Lkp, dm->Tbl_Kasa_Islem_Turu})
        TFrm_DataModule::ensureOpen(ds);
    qv::accounts::fillLookup(ed_kasa, dm->Tbl_Kasa_Lkp, QStringLiteral("KASA"));
    qv::accounts::fillLookup(ed_virman_kasa, dm->Tbl_Kasa_Lkp, QStringLiteral("KASA"));
    qv::accounts::fillLookup(ed_islem_turu, dm->Tbl_Kasa_Islem_Turu, QStringLiteral("ISLEM_TURU"));
}

// 90 and 91 give the account page and 98 the transfer page; any other code, not just 92 to 97,
// falls to the general page.
TFrm_Kasa_Fis::Sayfa TFrm_Kasa_Fis::sayfa() const
{
    const int t = tipi();
    return cariTuru(t) ? CariSayfasi : t == 98 ? VirmanSayfasi : DigerSayfasi;
}

// Visibility is set both ways on each call, so a switch from kind 90 to 98 hides the account row
// as well as showing the second box. ed_kasa stays in place on all pages; only its caption
// changes, as it holds the debtor box of a transfer.
void TFrm_Kasa_Fis::Sayfa_Ayarla()
{
    const Sayfa s = sayfa();
    for (QWidget* w : m_cariAlanlari)
        w->setVisible(s == CariSayfasi);
    pnl_bakiye->setVisible(s == CariSayfasi);
    for (QWidget* w : m_virmanAlanlari)
        w->setVisible(s == VirmanSayfasi);
    lbl_kasa->setText(s == VirmanSayfasi ? QStringLiteral("Borçlu Kasa :") : QStringLiteral("Kasa Seçiniz :"));
    ed_tarih->setFocus();
}

// The order matters: the base shows the voucher first, then the page follows its kind, and the
// balance depends on the page.
void TFrm_Kasa_Fis::goster()
{
    TFisPenceresi::goster();
    Sayfa_Ayarla();
    bakiyeyiYukle();
}

void TFrm_Kasa_Fis::bakiyeyiYukle()
{
    const QVariant cari = sayfa() == CariSayfasi ? baslik()->value(kCariId) : QVariant();
    // A page without an account and an account column that is NULL both arrive as an invalid
    // QVariant, so bakiyeyiAc gets either a key or nothing.
    bakiyeyiAc(bos(cari) ? QVariant() : cari);
}

// Changes of box or operation kind are ignored, since the balance belongs to the account alone.
// Saving comes first: reloading before it would show figures without the new choice.
void TFrm_Kasa_Fis::anahtarDegisti(const QString& kolon)
{
    if (kolon != kCariId)
        return;
    basligiKaydet();
    bakiyeyiYukle();
}

void TFrm_Kasa_Fis::ed_tutarChanged()
{
    DataSet* h = baslik();
    // Leaves quietly when there is nothing to save or no balance to show: view mode, a closed or
    // empty header, or a kind without an account.
    if (saltOkunur() || !h->isActive() || h->recNo() < 0 || sayfa() != CariSayfasi)
        return;
    basligiKaydet();
    // The amount alters a balance already on screen but never opens one; opening is left to goster
    // and anahtarDegisti.
    if (bakiyeTablosu()->isActive())
        bakiyeyiYukle();
}

void TFrm_Kasa_Fis::bt_kasaClick()
{
    Kasa_Kart_Ac(this);
    lookuplariDoldur();
}

void TFrm_Kasa_Fis::bt_islem_turuClick()
{
    Kasa_Islem_Turu_Ac(this);
    lookuplariDoldur();
}

bool TFrm_Kasa_Fis::gonderilebilir()
{
    // Kinds other than 98 pass without comparing the boxes, as only a transfer uses the second
    // one.
    return tipi() != 98 || !ayniHesap(kKasaId, kVirmanKasaId, QStringLiteral("Borçlu ve Alacaklı Kasa Aynı Olamaz !"));
}

// Only the first empty box is reported and focused. For a transfer the creditor box is tested
// first, so with both empty the focus goes to ed_virman_kasa, and ed_kasa is reported on the next
// attempt. Other kinds need KASA_ID alone.
bool TFrm_Kasa_Fis::kaydetmeyeUygun()
{
    DataSet* h = baslik();
    QComboBox* bosKutu = nullptr;
    if (tipi() == 98 && bos(h->value(kVirmanKasaId)))
        bosKutu = ed_virman_kasa;
    else if (bos(h->value(kKasaId)))
        bosKutu = ed_kasa;
    if (!bosKutu)
        return true;
    qv::platform::dialogs().warning(QStringLiteral("Kasa Seçiniz !"), kUyari);
    bosKutu->setFocus();
    return false;
}

void TFrm_Kasa_Fis::raporSlotlari()
{
    Frm_DataModule_Rapor->bindSlot(QStringLiteral("R5"), bakiyeTablosu());
}

void TFrm_Kasa_Fis::FormClose()
{
    TFisPenceresi::FormClose();
    // The data module may already be gone when the window closes, and its tables with it.
    if (!Frm_DataModule)
        return;
    for (DataSet* ds : {Frm_DataModule->Tbl_Kasa_Lkp, Frm_DataModule->Tbl_Kasa_Islem_Turu})
        ds->close();
}

// The kind travels as its mixed-case caption, not its code: 92 is passed on as "Diğer Tahsilat".
// Changing a caption in kasaFisTurleri therefore changes what the opener receives.
bool Kasa_Fis_Yeni(QWidget* parent, int tipi)
{
    return acici().yeni(parent, QStringLiteral("Kasa"), kasaFisTurAdi(tipi));
}

// Editing, viewing and copying differ only in the mode constant handed to the opener.
bool Kasa_Fis_Duzenle(QWidget* parent, qint64 id)
{
    return acici().ac(parent, id, Fisi_Duzenle);
}

bool Kasa_Fis_Incele(QWidget* parent, qint64 id)
{
    return acici().ac(parent, id, Fisi_Incele);
}

bool Kasa_Fis_Kopyala(QWidget* parent, qint64 id)
{
    return acici().ac(parent, id, Fisi_Kopyala);
}

void registerKasaFisWindow()
{
    acici().kaydet(QStringLiteral("KasaFis"));
}

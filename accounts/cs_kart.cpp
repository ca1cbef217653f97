/*
 * Implements the card windows for a single cheque or note, along with the kind and state names
 * they show. TCs_Kart_Penceresi builds the form, binds it to the shared Tbl_Cs_Kart and holds the
 * common steps: kartiGoster fills the window, karti_Gonder flushes and posts, kartDenetle checks
 * the fields. TFrm_Cs_Kart handles ordinary cards and TFrm_Devir_Cs_Kart opening cards, which also
 * carry a state and related parties. Both are steered by global mode variables that must be set
 * before the window is shown and that FormClose resets. Saving flushes and posts before it checks,
 * since the checks read the record and not the controls.
 */
#include "accounts/cs_kart.h"

#include "accounts/accountsui.h"
#include "accounts/banka_kart.h"
#include "accounts/cari_kart.h"
#include "accounts/cs_seri.h"
#include "accounts/cs_tarihce.h"
#include "accounts/senet_ayar.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/numbering.h"
#include "ui/bildirimler.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QRadioButton>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace qv::accounts {

// Upper-case heading for the card window. An unknown kind gives an empty string, which
// devirBasligi tests for before adding its prefix.
QString csTipBasligi(int tip)
{
    switch (tip) {
    case 1: return QStringLiteral("MÜŞTERİ ÇEKİ");
    case 2: return QStringLiteral("MÜŞTERİ SENEDİ");
    case 3: return QStringLiteral("KENDİ ÇEKİMİZ");
    case 4: return QStringLiteral("BORÇ SENEDİMİZ");
    default: return {};
    }
}

// The codes are those held in the card's TIP field: 1 and 3 are cheques, 2 and 4 are notes. The
// window's rules on bank, guarantor and due date depend on that split.
const QList<TipTanimi>& csTipleri()
{
    static const QList<TipTanimi> tipler = {
        {1, "Müşteri Çeki", ""}, {2, "Müşteri Senedi", ""}, {3, "Kendi Çekimiz", ""}, {4, "Borç Senedimiz", ""}};
    return tipler;
}

// Names for the codes in the DURUM field. The codes are not consecutive (7 and 8 are absent), so
// look entries up by code and never by position. Codes 20 and 22 share one text, so a name cannot
// be turned back into its code.
const QList<TipTanimi>& csDurumlari()
{
    static const QList<TipTanimi> durumlar = {
        {1, "Portföyde", ""},
        {2, "Ciro Edildi", ""},
        {3, "Kendi Çekimiz", ""},
        {4, "Borç Senedimiz", ""},
        {5, "Tahsile Verildi", ""},
        {6, "Teminata Verildi", ""},
        {9, "İade Edildi", ""},
        {10, "Portföyden Tahsil Edildi", ""},
        {11, "Bankadan Tahsil Edildi", ""},
        {12, "Portföyde Karşılıksız", ""},
        {13, "Bankada Karşılıksız", ""},
        {14, "Satıcıdan Portföye İade", ""},
        {15, "Bankadan Portföye İade", ""},
        {16, "Satıcıdan Karşılıksız İade", ""},
        {17, "Tahsil Edilemiyor", ""},
        {18, "Portföyde Portestolu", ""},
        {19, "Bankada Protestolu", ""},
        {20, "Satıcıda Protestolu", ""},
        {21, "Elden Ödeme", ""},
        {22, "Satıcıda Protestolu", ""},
        {23, "Ödenmiyor", ""},
        {24, "Bankadan Ödeme", ""},
    };
    return durumlar;
}

namespace {

// Linear search by code, where the first match wins. An unknown code yields an empty string, so
// callers need no separate check before showing the result.
QString adi(const QList<TipTanimi>& tipler, int kod)
{
    for (const TipTanimi& t : tipler)
        if (t.kod == kod)
            return QString::fromUtf8(t.secim);
    return {};
}

} // namespace

QString csTipAdi(int tip)
{
    return adi(csTipleri(), tip);
}

QString csDurumAdi(int durum)
{
    return adi(csDurumlari(), durum);
}

} // namespace qv::accounts

// Builds the form shared by both card windows. The window deletes itself on close, so it has to be
// created with new and must not be touched afterwards. Most controls are tied to record columns
// through m_binder; DB_BANKA_ID is the exception and is filled and written by hand.
TCs_Kart_Penceresi::TCs_Kart_Penceresi(QWidget* parent, const char* ad)
    : ButonlaKapanan(parent)
{
    setObjectName(QString::fromLatin1(ad));
    setWindowTitle(QStringLiteral("Çek Senet Bilgileri"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_ds = Frm_DataModule->Tbl_Cs_Kart;
    m_binder = new qv::data::Binder(m_ds, this);
    using qv::platform::namedLineEdit;

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(cxPageControl1);
        w->setObjectName(QString::fromLatin1(name));
        cxPageControl1->addTab(w, caption);
        return w;
    };
    QWidget* genel = page("tab_genel", QStringLiteral("&Genel Bilgiler"));
    QWidget* notlar = page("tab_notlar", QStringLiteral("&Notlar"));
    QWidget* detay = page("tab_detay", QStringLiteral("&Detay Bilgiler"));

    // One column name serves for both the control's object name and its binding: "PORTFOYNO" makes
    // a box named DB_PORTFOYNO bound to PORTFOYNO. A misspelt column therefore breaks both.
    auto metin = [this](QWidget* ust, const char* kolon) {
        QLineEdit* e = namedLineEdit(ust, (QByteArray("DB_") + kolon).constData());
        m_binder->bind(e, QString::fromLatin1(kolon));
        return e;
    };
    // Same naming scheme as the text boxes, but with a date box that can stay empty, since a
    // missing date is a legal value for some cards.
    auto tarih = [this](QWidget* ust, const char* kolon) {
        auto* e = qv::platform::optionalDateEdit(ust, (QByteArray("DB_") + kolon).constData());
        m_binder->bind(e, QString::fromLatin1(kolon));
        return e;
    };
    auto grup = [](QWidget* ust, const char* ad, const QString& baslik) {
        auto* g = new QGroupBox(baslik, ust);
        g->setObjectName(QString::fromLatin1(ad));
        return g;
    };

    lbl_tip = new QLabel(genel);
    lbl_tip->setObjectName(QStringLiteral("lbl_tip"));
    auto* form = new QFormLayout;
    form->addRow(lbl_tip);
    form->addRow(QStringLiteral("Portföy No"), DB_PORTFOYNO = metin(genel, "PORTFOYNO"));
    form->addRow(QStringLiteral("Tanzim Tarihi"), DB_TANZIMTARIHI = tarih(genel, "TANZIMTARIHI"));
    form->addRow(QStringLiteral("Vade Tarihi"), DB_VADE = tarih(genel, "VADE"));
    form->addRow(QStringLiteral("Erteleme Tarihi"), DB_ERTELEMETARIHI = tarih(genel, "ERTELEMETARIHI"));
    form->addRow(QStringLiteral("Seri No"), DB_SERINO = metin(genel, "SERINO"));
    form->addRow(QStringLiteral("Ödeme Yeri"), DB_ODEMEYERI = metin(genel, "ODEMEYERI"));
    form->addRow(QStringLiteral("Muhabir Şube"), DB_MUHABIRSUBE = metin(genel, "MUHABIRSUBE"));
    form->addRow(QStringLiteral("Özel Kod 1"), DB_OZELKOD1 = metin(genel, "OZELKOD1"));
    form->addRow(QStringLiteral("Özel Kod 2"), DB_OZELKOD2 = metin(genel, "OZELKOD2"));
    form->addRow(QStringLiteral("Borçlu"), DB_BORCLU = metin(genel, "BORCLU"));
    form->addRow(QStringLiteral("Borçlu Adres"), DB_BORCLUADRES = metin(genel, "BORCLUADRES"));

    grp_banka = grup(genel, "grp_banka", {});
    auto* banka = new QFormLayout(grp_banka);
    // Not bound to the binder: kartiGoster fills and selects it, and the activated handler below
    // writes the chosen key to the record.
    DB_BANKA_ID = qv::platform::namedComboBox(grp_banka, "DB_BANKA_ID");
    qv::accounts::clearWithDelete(DB_BANKA_ID);
    banka->addRow(QStringLiteral("Banka :"), DB_BANKA_ID);
    banka->addRow(QStringLiteral("Banka :"), DB_BANKAADI = metin(grp_banka, "BANKAADI"));
    auto* sube = new QHBoxLayout;
    sube->addWidget(DB_BANKASUBE = metin(grp_banka, "BANKASUBE"));
    sube->addWidget(DB_BANKAHESAPNO = metin(grp_banka, "BANKAHESAPNO"));
    banka->addRow(QStringLiteral("Şube/Hesap :"), sube);
    // An own cheque's bank account is posted at once.
    connect(DB_BANKA_ID, &QComboBox::activated, this, [this] {
        // The signal comes from a user's choice, so the selection made in code by kartiGoster does
        // not post anything. Flushing before the post takes along what was typed in the other
        // boxes, and the closing edit leaves the record open for further typing.
        if (!m_ds->isEditing())
            m_ds->edit();
        m_ds->fieldByName(QStringLiteral("BANKA_ID")).setValue(qv::accounts::lookupKey(DB_BANKA_ID));
        m_binder->flush();
        m_ds->post();
        m_ds->edit();
    });

    grp_kefil = grup(genel, "grp_kefil", {});
    auto* kefil = new QFormLayout(grp_kefil);
    kefil->addRow(QStringLiteral("Kefil Adı"), DB_KEFIL = metin(grp_kefil, "KEFIL"));
    kefil->addRow(QStringLiteral("Kefil Adres"), DB_KEFILADRES = metin(grp_kefil, "KEFILADRES"));

    grp_tutar = grup(genel, "grp_tutar", {});
    auto* tutar = new QFormLayout(grp_tutar);
    DB_TUTAR = qv::platform::namedLineEdit(grp_tutar, "DB_TUTAR");
    // The amount is bound directly instead of through the metin helper because it needs the money
    // format as well.
    m_binder->bind(DB_TUTAR, QStringLiteral("TUTAR"), Frm_DataModule->para_ondalik_format);
    tutar->addRow(QStringLiteral("Tutar"), DB_TUTAR);
    lbl_durum = new QLabel(grp_tutar);
    lbl_durum->setObjectName(QStringLiteral("lbl_durum"));
    tutar->addRow(QStringLiteral("Durumu"), lbl_durum);

    m_genel = new QVBoxLayout(genel);
    m_genel->addLayout(form);
    m_genel->addWidget(grp_banka);
    m_genel->addWidget(grp_kefil);
    m_genel->addWidget(grp_tutar);

    DB_NOTLAR = new QPlainTextEdit(notlar);
    DB_NOTLAR->setObjectName(QStringLiteral("DB_NOTLAR"));
    m_binder->bind(DB_NOTLAR, QStringLiteral("NOTLAR"));
    (new QVBoxLayout(notlar))->addWidget(DB_NOTLAR);

    auto* detayDuzen = new QHBoxLayout(detay);
    // Debtor and guarantor get the same four boxes, with columns formed from the group name:
    // BORCLU gives BORCLU_TCNO, KEFIL gives KEFIL_TCNO. No members point at these boxes; they are
    // reached through the binder or by object name.
    for (const char* kim : {"BORCLU", "KEFIL"}) {
        QGroupBox* g = grup(detay, kim, QString::fromLatin1(kim) == QStringLiteral("BORCLU") ? QStringLiteral("Borçlu")
                                                                                             : QStringLiteral("Kefil"));
        auto* f = new QFormLayout(g);
        const QByteArray k(kim);
        f->addRow(QStringLiteral("TC No"), metin(g, (k + "_TCNO").constData()));
        f->addRow(QStringLiteral("Telefon"), metin(g, (k + "_TEL").constData()));
        f->addRow(QStringLiteral("Vergi Dairesi"), metin(g, (k + "_VD").constData()));
        f->addRow(QStringLiteral("Vergi No"), metin(g, (k + "_VN").constData()));
        detayDuzen->addWidget(g);
    }

    bt_tarihce = qv::platform::namedButton(this, "bt_tarihce", QStringLiteral("&Tarihçe"));
    bt_senet_ayar = qv::platform::namedButton(this, "bt_senet_ayar", QStringLiteral("Senet &Ayarları"));
    bt_kaydet = qv::platform::namedButton(this, "bt_kaydet", QStringLiteral("Kaydet"));
    bt_iptal = qv::platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));
    connect(bt_tarihce, &QPushButton::clicked, this, [this] {
        // With no open data set or no row there is no id to read, so 0 is passed instead.
        Cs_Tarihce_Ac(this, m_ds->isActive() && !m_ds->isEmpty() ? m_ds->value(QStringLiteral("ID")).toLongLong() : 0);
    });
    // Reached from a card, the settings ask for no right.
    connect(bt_senet_ayar, &QPushButton::clicked, this, [this] { Senet_Ayar_Ac(this); });
    connect(bt_kaydet, &QPushButton::clicked, this, [this] { bt_kaydetClick(); });
    connect(bt_iptal, &QPushButton::clicked, this, [this] { bt_iptalClick(); });
    auto* buttons = new QHBoxLayout;
    m_dugmeler = buttons;
    buttons->addWidget(bt_tarihce);
    buttons->addWidget(bt_senet_ayar);
    buttons->addStretch();
    buttons->addWidget(bt_kaydet);
    buttons->addWidget(bt_iptal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPageControl1);
    layout->addLayout(buttons);
    resize(520, 620);

    auto* keys = new qv::platform::WindowKeys(this);
    keys->setEnterMovesFocus(true);
    keys->bind(Qt::Key_F2, bt_kaydet);
    keys->bind(Qt::Key_F3, bt_iptal);
}

TCs_Kart_Penceresi::~TCs_Kart_Penceresi() = default;

// Loads the current record into the controls and adapts the form to its kind, which it returns so
// the opening card can choose its state group. The data set must already stand on the card to
// show.
int TCs_Kart_Penceresi::kartiGoster(const QString& baslik)
{
    TFrm_DataModule* dm = Frm_DataModule;
    cxPageControl1->setCurrentIndex(0);
    TFrm_DataModule::ensureOpen(dm->Tbl_Banka_Lkp);
    // The bank list has to be filled before a key is looked up in it. A null bank leaves nothing
    // selected, and so does a key that is not in the list, because findData returns -1 for it.
    qv::accounts::fillLookup(DB_BANKA_ID, dm->Tbl_Banka_Lkp, QStringLiteral("BANKA_ADI"));
    m_binder->load();
    const QVariant banka = m_ds->fieldByName(QStringLiteral("BANKA_ID")).value();
    DB_BANKA_ID->setCurrentIndex(banka.isNull() ? -1 : DB_BANKA_ID->findData(banka));

    const int tip = m_ds->fieldByName(QStringLiteral("TIP")).asInt();
    lbl_tip->setText(baslik);
    lbl_durum->setText(qv::accounts::csDurumAdi(m_ds->fieldByName(QStringLiteral("DURUM")).asInt()));
    // Cheques show the bank group and notes the guarantor group. The account box can be chosen
    // from only for kind 3, an own cheque; on a customer cheque, kind 1, it is visible but
    // disabled while the typed bank name stays in use.
    grp_banka->setVisible(tip == 1 || tip == 3);
    grp_kefil->setVisible(tip == 2 || tip == 4);
    DB_BANKA_ID->setEnabled(tip == 3);
    // A cheque's due date may not be emptied; a note's may.
    DB_VADE->setZorunlu(tip == 1 || tip == 3 ? QStringLiteral("Vade Tarihi Girişi Yapınız !") : QString(),
                        QStringLiteral("Bilgi"));
    return tip;
}

// Writes the controls to the record and posts it. On false a message has been shown, the focus is
// on the number box and nothing was posted here, so callers must stop. On true the record is no
// longer in edit, and callers that go on changing it call edit again.
bool TCs_Kart_Penceresi::karti_Gonder()
{
    m_binder->flush();
    // A number typed over the proposed one may be another paper's: said
    // before the unique key refuses the post.
    const QString portfoy = m_ds->fieldByName(QStringLiteral("PORTFOYNO")).asString();
    // The card's own id is left out, or saving a card with its number unchanged would find itself.
    // An empty number skips the query, so several cards may lack one.
    if (!portfoy.isEmpty()
        && qv::data::selectValue(m_ds->database(), m_ds->transaction(),
                                 QStringLiteral("select first 1 1 from CEKSENET where PORTFOYNO = ? and ID <> ?"),
                                 {portfoy, m_ds->value(QStringLiteral("ID"))})
               .isValid()) {
        qv::platform::dialogs().info(QStringLiteral("Portföy No Mevcut !"), QStringLiteral("Bilgi"));
        cxPageControl1->setCurrentIndex(0);
        DB_PORTFOYNO->setFocus();
        return false;
    }
    // When nothing was changed the record may not be in edit, yet the post below expects an open
    // edit.
    if (!m_ds->isEditing())
        m_ds->edit();
    m_ds->post();
    return true;
}

// Adds the series button to the common form. It starts hidden because FormShow decides from the
// global flags whether this opening may offer a series.
TFrm_Cs_Kart::TFrm_Cs_Kart(QWidget* parent)
    : TCs_Kart_Penceresi(parent, "Frm_Cs_Kart")
{
    bt_seri = qv::platform::namedButton(this, "bt_seri", QStringLiteral("&Seri Çek/Senet Oluştur"));
    bt_seri->hide();
    dugmeSatiri()->insertWidget(0, bt_seri);
    connect(bt_seri, &QPushButton::clicked, this, &TFrm_Cs_Kart::bt_seriClick);
    m_tek.tut(this);
}

TFrm_Cs_Kart::~TFrm_Cs_Kart() = default;

// A free portfolio number is worked out on opening and kept in Cs_Kart_Portfoy_No; saving a new
// card stores that value in the counter. Mode 3 is viewing: the save and series buttons are
// switched off and the method ends before any field is given the focus.
void TFrm_Cs_Kart::FormShow()
{
    Cs_Kart_Portfoy_No = Cs_Portfoy_No(m_ds->value(QStringLiteral("ID")));
    kartiGoster(qv::accounts::csTipBasligi(m_ds->fieldByName(QStringLiteral("TIP")).asInt()));
    bt_seri->setVisible(Cs_Kart_Seri_Goster == 1 && Cs_Kart_Modu != 3);
    if (Cs_Kart_Modu == 3) {
        bt_kaydet->setEnabled(false);
        bt_seri->setEnabled(false);
        return;
    }
    // In mode 4 the due date and amount can be changed only while the card is in state 1, in the
    // portfolio. A card that was endorsed, state 2 for example, has both boxes locked.
    if (Cs_Kart_Modu == 4 && m_ds->fieldByName(QStringLiteral("DURUM")).asInt() != 1) {
        DB_VADE->setEnabled(false);
        DB_TUTAR->setEnabled(false);
    }
    DB_PORTFOYNO->setFocus();
}

// Checks the fields in turn and stops at the first that fails, with the focus on its box. It reads
// the record, so karti_Gonder must have flushed the controls beforehand. Cheques need due date,
// place of payment, debtor, bank, branch and amount; a note needs debtor and amount, and only has
// its missing due date queried.
bool TCs_Kart_Penceresi::kartDenetle()
{
    auto& d = qv::platform::dialogs();
    const QString bilgi = QStringLiteral("Bilgi");
    const int tip = m_ds->fieldByName(QStringLiteral("TIP")).asInt();
    const bool cek = tip == 1 || tip == 3;
    auto bos = [this](const char* kolon) { return m_ds->fieldByName(QString::fromLatin1(kolon)).asString().trimmed().isEmpty(); };
    // Always returns false, so a check can report and leave in one statement. The first tab is
    // brought forward before focusing because the box cannot take the focus while its page is
    // hidden.
    auto dur = [&](const QString& mesaj, QWidget* alan) {
        d.info(mesaj, bilgi);
        cxPageControl1->setCurrentIndex(0);
        alan->setFocus();
        return false;
    };
    const bool vadeYok = m_ds->fieldByName(QStringLiteral("VADE")).isNull();
    if (cek && vadeYok)
        return dur(QStringLiteral("Vade Tarihi Girişi Yapınız !"), DB_VADE);
    // A note without a due date is allowed if the user agrees, and the remaining checks still run.
    // Answering no returns to the date box.
    if (!cek && vadeYok
        && !d.question(QStringLiteral("Vade Tarihi Girişi Yapılmadı ! Devam Etmek İstiyormusunuz ?"), bilgi)) {
        DB_VADE->setFocus();
        return false;
    }
    if (cek && bos("ODEMEYERI"))
        return dur(QStringLiteral("Ödeme Yeri Girişi Yapınız !"), DB_ODEMEYERI);
    if (bos("BORCLU"))
        return dur(QStringLiteral("Borçlu Girişi Yapınız !"), DB_BORCLU);
    if (cek && bos("BANKAADI"))
        return dur(QStringLiteral("Banka Girişi Yapınız !"), DB_BANKAADI);
    if (cek && bos("BANKASUBE"))
        return dur(QStringLiteral("Banka Şube Girişi Yapınız !"), DB_BANKASUBE);
    const qv::data::Field tutar = m_ds->fieldByName(QStringLiteral("TUTAR"));
    // A missing amount and an amount of zero are refused alike. Testing the units compares a whole
    // number, so no rounding can enter.
    if (tutar.isNull() || tutar.asNumeric().units() == 0)
        return dur(QStringLiteral("Tutar Girişi Yapınız !"), DB_TUTAR);
    return true;
}

// Saves in one of two ways. A card opened from the list is committed here and announced to other
// windows. Otherwise the record is posted, checked, posted again and, if asked for, added to the
// open payroll; this path does not commit, so the changes stay in the running transaction.
void TFrm_Cs_Kart::bt_kaydetClick()
{
    if (Cs_Kart_Modu == 3 || !bt_kaydet->isEnabled())
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    if (!karti_Gonder())
        return;
    if (Cs_Kart_Listeden == 1) {
        // The commit comes before the announcement so that a window reading through another
        // transaction can find the new data. The retaining form keeps the transaction usable for
        // the refresh that follows.
        m_ds->transaction()->commitRetaining();
        m_ds->refresh();
        qv::ui::bildir(qv::ui::Aile::CekSenet, m_ds->value(QStringLiteral("ID")).toLongLong());
        kapat();
        return;
    }
    // karti_Gonder has ended the edit; it is reopened so that the user can correct the record if a
    // check fails and the window stays open.
    m_ds->edit();
    if (!kartDenetle())
        return;
    // Only a new card takes a number from the counter: an edited one keeps
    // its own and leaves the counter alone.
    if (Cs_Kart_Modu == 0) {
        TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
        dm->Tbl_Tanimlar->edit();
        // The counter receives the number proposed on opening, even if the user typed a different
        // one in the card.
        dm->Tbl_Tanimlar->fieldByName(QStringLiteral("PORTFOYNO")).setValue(Cs_Kart_Portfoy_No);
        dm->Tbl_Tanimlar->post();
    }
    m_ds->post();
    m_ds->refresh();
    // Runs after the post because the payroll row refers to the card by its ID.
    if (Cs_Kart_Satir_Ekle == 1)
        Cs_Bordro_Satiri_Ekle(m_ds->value(QStringLiteral("ID")).toLongLong());
    kapat();
}

// Makes a series with this card as the model. The first karti_Gonder brings the typed values into
// the record for checking; the second posts the edit reopened for the checks, so the series window
// starts from a posted card. A false result from that window reopens the edit and keeps this one
// open.
void TFrm_Cs_Kart::bt_seriClick()
{
    // A card opened for viewing is never checked, posted or copied.
    if (Cs_Kart_Modu == 3 || Cs_Kart_Seri_Goster != 1 || !bt_seri->isEnabled())
        return;
    if (!karti_Gonder())
        return;
    m_ds->edit();
    if (!kartDenetle())
        return;
    // The series counts its due dates from the model's: a note the user let
    // through without one has nothing to count from.
    if (m_ds->fieldByName(QStringLiteral("VADE")).isNull()) {
        qv::platform::dialogs().info(QStringLiteral("Vade tarihi olmayan karttan seri oluşturulamaz."),
                                     QStringLiteral("Bilgi"));
        DB_VADE->setFocus();
        return;
    }
    if (!karti_Gonder())
        return;
    if (!Cs_Seri_Ac(this)) {
        m_ds->edit();
        return;
    }
    qv::ui::bildir(qv::ui::Aile::CekSenet, m_ds->value(QStringLiteral("ID")).toLongLong());
    kapat();
}

// Enters the user's own company as debtor. The two address lines are joined by a space and
// trimmed, so "A" and an empty second line give "A" and not "A ". Without the company module both
// fields become empty. Opening the edit and posting are left to the caller.
void Cs_Kart_Firma_Borclu(DataSet* kart)
{
    QString borclu;
    QString adres;
    if (Frm_DataModule_Firma) {
        DataSet* firma = Frm_DataModule_Firma->Tbl_Firmalar;
        borclu = firma->value(QStringLiteral("UNVANI")).toString();
        adres = firma->value(QStringLiteral("ADRES_1")).toString() + u' ' + firma->value(QStringLiteral("ADRES_2")).toString();
    }
    kart->fieldByName(QStringLiteral("BORCLU")).setValue(borclu);
    kart->fieldByName(QStringLiteral("BORCLUADRES")).setValue(adres.trimmed());
}

// Adds the card as a row of the payroll now open, and does nothing if none is. The row is posted
// but not committed, so it shares the fate of the payroll's transaction.
void Cs_Bordro_Satiri_Ekle(qint64 kartId)
{
    TFrm_DataModule* dm = Frm_DataModule;
    if (!dm->Tbl_Cs_Bordro->isActive())
        return;
    DataSet* satir = dm->Tbl_Cs_Bordro_Satir;
    TFrm_DataModule::ensureOpen(satir);
    satir->append();
    satir->fieldByName(QStringLiteral("BORDRO_ID")).setValue(dm->Tbl_Cs_Bordro->value(QStringLiteral("ID")));
    satir->fieldByName(QStringLiteral("CEKSENET_ID")).setValue(kartId);
    satir->post();
}

// Finds a portfolio number that no other card uses. It starts from the number Fis_No proposes for
// type 4 and moves on with Sonraki_No while a card holds the candidate: if the first two are
// taken, the third is returned. An empty number ends the search at once.
QString Cs_Portfoy_No(const QVariant& kart)
{
    TFrm_DataModule* dm = Frm_DataModule;
    // Fis_No is called without arguments, so the type must be set in this global first. The result
    // is stored under the same index, 4, in Yeni_No.
    No_Turu = 4;
    const QString ilk = dm->Fis_No();
    QString no = ilk;
    // "is distinct from" also works for a null id. With a plain "<>" the condition would be
    // unknown for every row and a taken number would look free.
    const QString sql = QStringLiteral("select first 1 1 from CEKSENET where PORTFOYNO = ? and ID is distinct from ?");
    // Wrapped round to where it started: every number of that length is in use.
    while (!no.isEmpty() && qv::data::selectValue(dm->IBDatabase, dm->Tr_Edit, sql, {no, kart}).isValid()) {
        no = Sonraki_No(no);
        // Without this stop the loop would never end once all numbers are used. The starting
        // number is then returned although it is taken, and karti_Gonder refuses it if it is still
        // in the card.
        if (no == ilk)
            break;
    }
    Yeni_No[4] = no;
    return no;
}

// Deletes an abandoned card, but only one that is not an opening card and that no payroll row
// names. A null DEVIR counts as 0. The conditions sit in the statement itself, so the result tells
// whether a row really went; a null id returns false without a query.
bool Cs_Kart_Artigi_Sil(const QVariant& kart)
{
    if (!kart.isValid() || kart.isNull())
        return false;
    TFrm_DataModule* dm = Frm_DataModule;
    qv::data::Statement st(dm->IBDatabase, dm->Tr_Edit);
    st.setSql(QStringLiteral("delete from CEKSENET where ID = ? and coalesce(DEVIR, 0) = 0 "
                             "and not exists (select 1 from CSBORDRODETAY where CEKSENET_ID = ?)"));
    st.setParams({kart, kart});
    st.execute();
    return st.rowsAffected() > 0;
}

// Drops the unposted edit, and for a card from the list also rolls back its transaction, unless it
// was only viewed. Inside a payroll no rollback is done, since that would undo the payroll's other
// changes too; a new card is deleted on its own instead.
void TFrm_Cs_Kart::bt_iptalClick()
{
    // A new card given up inside a payroll goes with what was typed: nothing
    // of it is left for the payroll's "Kaydet" to keep.
    const bool yeni = Cs_Kart_Modu == 0 && Cs_Kart_Satir_Ekle == 1 && Cs_Kart_Listeden != 1;
    // The id is read before cancel, because cancelling a freshly appended record can take the
    // current row away.
    const QVariant id = m_ds->isActive() && m_ds->recNo() >= 0 ? m_ds->value(QStringLiteral("ID")) : QVariant();
    m_ds->cancel();
    if (Cs_Kart_Listeden == 1 && Cs_Kart_Modu != 3)
        m_ds->transaction()->rollbackRetaining();
    // The data set is closed only if a row was deleted, as it would otherwise still show a card
    // that is gone.
    if (yeni && Cs_Kart_Artigi_Sil(id))
        m_ds->close();
    kapat();
}

// These flags are global and outlive the window. A mode 3 left behind, for instance, would open
// the next card with saving switched off.
void TFrm_Cs_Kart::FormClose()
{
    Cs_Kart_Modu = 0;
    Cs_Kart_Satir_Ekle = 0;
    Cs_Kart_Listeden = 0;
    Cs_Kart_Seri_Goster = 0;
    Cs_Kart_Portfoy_No.clear();
}

// The global pointer keeps a second card from opening over the first. The window is made with new
// because it deletes itself on closing.
void Cs_Kart_Goster(QWidget* parent)
{
    if (Frm_Cs_Kart)
        return;
    qv::platform::runModal(*new TFrm_Cs_Kart(parent));
}

/* ------------------------------------------------------------ opening card */

namespace {

// The states each kind's group offers, in order.
const QList<int>& devirDurumlari(int tip)
{
    // The empty list answers for kinds outside 1 to 4, so callers can loop over the result
    // unchecked. Slot 0 of the table is a filler that lets the kind serve as index: kind 4 gives
    // states 4, 22 and 23.
    static const QList<int> yok;
    static const QList<int> durumlar[5] = {
        {}, {1, 2, 5, 6, 12, 13, 17}, {1, 2, 5, 6, 18, 19, 17}, {3}, {4, 22, 23}};
    return tip >= 1 && tip <= 4 ? durumlar[tip] : yok;
}

// Three states are worded differently on opening cards; the others share the common names. State
// 18, for example, has its own text here, while 5 comes from csDurumAdi.
QString devirDurumAdi(int durum)
{
    switch (durum) {
    case 18: return QStringLiteral("Portföyde Protestolu");
    case 22: return QStringLiteral("Satıcıda Protesto Edildi");
    case 23: return QStringLiteral("Ödenemiyor");
    default: return qv::accounts::csDurumAdi(durum);
    }
}

// Kind 1 becomes "DEVİR-MÜŞTERİ ÇEKİ". An unknown kind stays empty instead of showing a bare
// prefix.
QString devirBasligi(int tip)
{
    const QString b = qv::accounts::csTipBasligi(tip);
    return b.isEmpty() ? b : QStringLiteral("DEVİR-") + b;
}

// 0 no related party, 1 a related account, 2 a related bank account.
int ilgiliTuru(int durum)
{
    // The answer decides which lookup the related box uses, which column it writes and which check
    // applies on saving. State 2 asks for an account, state 5 for a bank, and state 1 for neither.
    switch (durum) {
    case 2: case 3: case 4: case 22: case 23: return 1;
    case 5: case 6: case 13: case 19: return 2;
    default: return 0;
    }
}

// The four excluded states are exactly those offered for kinds 3 and 4, the company's own papers,
// where no customer is the debtor.
bool borcluCariIster(int durum)
{
    return durum != 3 && durum != 4 && durum != 22 && durum != 23;
}

} // namespace

// Builds a state group for each of the four kinds and hides them all, because the kind is not
// looked at until FormShow. It also adds the debtor and related party boxes, whose choices are
// written to the record by hand.
TFrm_Devir_Cs_Kart::TFrm_Devir_Cs_Kart(QWidget* parent)
    : TCs_Kart_Penceresi(parent, "Frm_Devir_Cs_Kart")
{
    for (int tip = 1; tip <= 4; ++tip) {
        auto* g = new QGroupBox(QStringLiteral("Durumu"), this);
        g->setObjectName(QStringLiteral("rg_durum%1").arg(tip));
        auto* duzen = new QVBoxLayout(g);
        auto* bg = new QButtonGroup(g);
        for (int d : devirDurumlari(tip)) {
            auto* r = new QRadioButton(devirDurumAdi(d), g);
            r->setObjectName(QStringLiteral("rb_durum%1_%2").arg(tip).arg(d));
            // The filter keeps Devir_Cs_Odak up to date, which the click handler below consults
            // before it changes the record.
            r->installEventFilter(this);
            bg->addButton(r, d);
            duzen->addWidget(r);
        }
        // idClicked answers a click and not setChecked, so preselecting the stored state in
        // FormShow leaves the record alone.
        connect(bg, &QButtonGroup::idClicked, this, [this](int d) {
            if (Devir_Cs_Odak == 1)
                cs_durum(d);
        });
        // Indexed by kind from 1 to 4, matching the TIP field.
        rg_durum[tip] = g;
        bg_durum[tip] = bg;
        genelSayfa()->addWidget(g);
        g->hide();
    }
    grp_taraf = new QGroupBox(this);
    grp_taraf->setObjectName(QStringLiteral("grp_taraf"));
    auto* taraf = new QFormLayout(grp_taraf);
    DB_DEVIR_B_CARI_ID = qv::accounts::cariKutusu(grp_taraf, "DB_DEVIR_B_CARI_ID");
    DB_DEVIR_ILGILI = qv::accounts::cariKutusu(grp_taraf, "DB_DEVIR_ILGILI");
    lbl_ilgili = new QLabel(grp_taraf);
    lbl_ilgili->setObjectName(QStringLiteral("lbl_ilgili"));
    bt_yeni_cari = qv::platform::namedButton(grp_taraf, "bt_yeni_cari", QStringLiteral("..."));
    bt_yeni_ilgili = qv::platform::namedButton(grp_taraf, "bt_yeni_ilgili", QStringLiteral("..."));
    auto satir = [](QWidget* kutu, QWidget* dugme) {
        auto* h = new QHBoxLayout;
        h->addWidget(kutu, 1);
        h->addWidget(dugme);
        return h;
    };
    taraf->addRow(QStringLiteral("Borçlu Cari"), satir(DB_DEVIR_B_CARI_ID, bt_yeni_cari));
    taraf->addRow(lbl_ilgili, satir(DB_DEVIR_ILGILI, bt_yeni_ilgili));
    // An empty new card, then the lists read again; a new account is
    // offered in the box, not chosen.
    connect(bt_yeni_cari, &QPushButton::clicked, this, [this] {
        const bool yeni = Cari_Kart_Yeni(this);
        cs_durum_acilis();
        if (yeni)
            qv::accounts::yeniCariyiSun(DB_DEVIR_B_CARI_ID);
    });
    connect(bt_yeni_ilgili, &QPushButton::clicked, this, [this] {
        // The related button opens a new bank or a new account card depending on the current
        // state. A new bank needs the lookup read again to appear. For an account, cs_durum_acilis
        // has to run before the offer, because it sets the box back to the stored value.
        if (ilgiliTuru(durum()) == 2) {
            Banka_Kart_Yeni(this);
            TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Banka_Lkp);
            Frm_DataModule->Tbl_Banka_Lkp->fullRefresh();
        } else if (ilgiliTuru(durum()) == 1) {
            const bool yeni = Cari_Kart_Yeni(this);
            cs_durum_acilis();
            if (yeni)
                qv::accounts::yeniCariyiSun(DB_DEVIR_ILGILI);
            return;
        }
        cs_durum_acilis();
    });
    genelSayfa()->addWidget(grp_taraf);
    for (QComboBox* c : {DB_DEVIR_B_CARI_ID, DB_DEVIR_ILGILI})
        qv::accounts::clearWithDelete(c);
    connect(DB_DEVIR_B_CARI_ID, &QComboBox::activated, this, [this] {
        if (!m_ds->isEditing())
            m_ds->edit();
        m_ds->fieldByName(QStringLiteral("DEVIR_B_CARI_ID")).setValue(qv::accounts::lookupKey(DB_DEVIR_B_CARI_ID));
    });
    connect(DB_DEVIR_ILGILI, &QComboBox::activated, this, [this] {
        // The column is worked out at the moment of choice, since the same box stands for an
        // account or a bank. A state without a related party has no column and nothing is written.
        const QString kolon = ilgiliKolon();
        if (kolon.isEmpty())
            return;
        if (!m_ds->isEditing())
            m_ds->edit();
        m_ds->fieldByName(kolon).setValue(qv::accounts::lookupKey(DB_DEVIR_ILGILI));
    });
    m_tek.tut(this);
}

TFrm_Devir_Cs_Kart::~TFrm_Devir_Cs_Kart() = default;

// Reads the opening state, DEVIRDURUM, and not DURUM, which payrolls may have moved on since.
int TFrm_Devir_Cs_Kart::durum() const
{
    return m_ds->fieldByName(QStringLiteral("DEVIRDURUM")).asInt();
}

QString TFrm_Devir_Cs_Kart::ilgiliKolon() const
{
    switch (ilgiliTuru(durum())) {
    case 1: return QStringLiteral("DEVIR_I_CARI_ID");
    case 2: return QStringLiteral("DEVIR_I_BANKA_ID");
    default: return {};
    }
}

// Only observes: events are passed on to the base. Moving between two buttons of a group sends a
// focus-out and then a focus-in, so the flag ends at 1 as it should.
bool TFrm_Devir_Cs_Kart::eventFilter(QObject* watched, QEvent* event)
{
    // The user is in a state group while one of its buttons has the focus.
    if (event->type() == QEvent::FocusIn)
        Devir_Cs_Odak = 1;
    else if (event->type() == QEvent::FocusOut)
        Devir_Cs_Odak = 0;
    return TCs_Kart_Penceresi::eventFilter(watched, event);
}

// Shows the group of the card's kind, ticks the stored state and fills the party boxes before any
// locking. Mode 3 turns off saving; mode 2 locks the number, due date, amount, bank and state but
// leaves saving possible for the remaining fields.
void TFrm_Devir_Cs_Kart::FormShow()
{
    Devir_Portfoy_No = Cs_Portfoy_No(m_ds->value(QStringLiteral("ID")));
    const int tip = kartiGoster(devirBasligi(m_ds->fieldByName(QStringLiteral("TIP")).asInt()));
    if (tip >= 1 && tip <= 4) {
        rg_durum[tip]->show();
        // The lookup gives null when the stored state is not among those offered for this kind;
        // the group then opens with nothing ticked.
        if (QAbstractButton* b = bg_durum[tip]->button(durum()))
            b->setChecked(true);
    }
    cs_durum_acilis();
    if (Devir_Cs_Modu == 3) {
        bt_kaydet->setEnabled(false);
        return;
    }
    if (Devir_Cs_Modu == 2) {
        // Named by a payroll: what the payrolls work from stays as it is.
        for (QWidget* w : std::initializer_list<QWidget*>{DB_PORTFOYNO, DB_VADE, DB_TUTAR, grp_banka})
            w->setEnabled(false);
        for (int t = 1; t <= 4; ++t)
            rg_durum[t]->setEnabled(false);
        return;
    }
    DB_PORTFOYNO->setFocus();
}

// Brings the party boxes and their buttons in line with the state and links in the record. It
// overwrites what the boxes show, so a choice not yet written to the record is lost. The related
// box gets its search source before its value, as the key means something different for accounts
// and banks.
void TFrm_Devir_Cs_Kart::cs_durum_acilis()
{
    TFrm_DataModule* dm = Frm_DataModule;
    const int d = durum();
    auto sec = [this](qv::ui::AramaKutusu* c, const QString& kolon) { c->sec(m_ds->fieldByName(kolon).value()); };
    sec(DB_DEVIR_B_CARI_ID, QStringLiteral("DEVIR_B_CARI_ID"));
    DB_DEVIR_B_CARI_ID->setEnabled(borcluCariIster(d));
    bt_yeni_cari->setEnabled(borcluCariIster(d));
    bt_yeni_ilgili->setEnabled(ilgiliTuru(d) != 0);
    switch (ilgiliTuru(d)) {
    case 1:
        qv::shell::cariAramasi(DB_DEVIR_ILGILI);
        lbl_ilgili->setText(QStringLiteral("İlgili Cari"));
        sec(DB_DEVIR_ILGILI, QStringLiteral("DEVIR_I_CARI_ID"));
        DB_DEVIR_ILGILI->setEnabled(true);
        break;
    case 2:
        TFrm_DataModule::ensureOpen(dm->Tbl_Banka_Lkp);
        qv::accounts::lookupAramasi(DB_DEVIR_ILGILI, dm->Tbl_Banka_Lkp, QStringLiteral("BANKA_ADI"));
        lbl_ilgili->setText(QStringLiteral("İlgili Banka"));
        sec(DB_DEVIR_ILGILI, QStringLiteral("DEVIR_I_BANKA_ID"));
        DB_DEVIR_ILGILI->setEnabled(true);
        break;
    default:
        DB_DEVIR_ILGILI->clear();
        DB_DEVIR_ILGILI->setEnabled(false);
        break;
    }
}

// Applies a newly clicked state. The state is posted first; then the three links are emptied,
// because parties chosen for the old state need not fit the new one. Going from 2 to 5, for
// instance, changes the related party from an account to a bank. The emptied links remain in an
// open edit until the next post.
void TFrm_Devir_Cs_Kart::cs_durum(int d)
{
    if (!m_ds->isEditing())
        m_ds->edit();
    m_ds->fieldByName(QStringLiteral("DEVIRDURUM")).setValue(d);
    if (!karti_Gonder())
        return;
    m_ds->edit();
    for (const char* kolon : {"DEVIR_I_CARI_ID", "DEVIR_B_CARI_ID", "DEVIR_I_BANKA_ID"})
        m_ds->fieldByName(QString::fromLatin1(kolon)).setValue(QVariant());
    cs_durum_acilis();
}

// Checks the common fields and then the parties the state calls for. State 5 needs a debtor
// account and a bank, state 3 only a related account. A failed check returns with the window open
// and the record still in edit.
void TFrm_Devir_Cs_Kart::bt_kaydetClick()
{
    if (Devir_Cs_Modu == 3 || !bt_kaydet->isEnabled())
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    Devir_Cs_Odak = 0;
    if (!karti_Gonder())
        return;
    m_ds->edit();
    if (!kartDenetle())
        return;
    const int d = durum();
    auto bos = [this](const char* kolon) { return m_ds->fieldByName(QString::fromLatin1(kolon)).isNull(); };
    auto dur = [this](const QString& mesaj, QWidget* alan) {
        qv::platform::dialogs().info(mesaj, QStringLiteral("Bilgi"));
        alan->setFocus();
    };
    if (borcluCariIster(d) && bos("DEVIR_B_CARI_ID"))
        return dur(QStringLiteral("Borçlu Cari Girişi Yapınız !"), DB_DEVIR_B_CARI_ID);
    if (ilgiliTuru(d) == 1 && bos("DEVIR_I_CARI_ID"))
        return dur(QStringLiteral("İlgili Cari Girişi Yapınız !"), DB_DEVIR_ILGILI);
    if (ilgiliTuru(d) == 2 && bos("DEVIR_I_BANKA_ID"))
        return dur(QStringLiteral("İlgili Banka Girişi Yapınız !"), DB_DEVIR_ILGILI);
    // A card a payroll names keeps the state and links its payrolls gave it.
    if (Devir_Cs_Modu != 2) {
        // The opening values become the card's current ones: DEVIRDURUM goes to DURUM, and
        // DEVIR_B_CARI_ID to B_CARI_ID, with the other two links treated likewise.
        m_ds->fieldByName(QStringLiteral("DURUM")).setValue(d);
        for (const char* kolon : {"B_CARI_ID", "I_BANKA_ID", "I_CARI_ID"})
            m_ds->fieldByName(QString::fromLatin1(kolon))
                .setValue(m_ds->fieldByName(QStringLiteral("DEVIR_") + QString::fromLatin1(kolon)).value());
    }
    m_ds->post();
    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    // Only a new card moves the counter on, to the number proposed in FormShow. The settings row
    // is saved in either case.
    if (Devir_Cs_Yeni == 1) {
        dm->Tbl_Tanimlar->edit();
        dm->Tbl_Tanimlar->fieldByName(QStringLiteral("PORTFOYNO")).setValue(Devir_Portfoy_No);
    }
    dm->ayarSatiriniKaydet(dm->Tbl_Tanimlar);
    // Commits after the card and settings have been handled, and before the announcement, so that
    // windows told of the change can read it.
    dm->Tr_Edit->commitRetaining();
    qv::ui::bildir(qv::ui::Aile::CekSenet, m_ds->value(QStringLiteral("ID")).toLongLong());
    kapat();
}

// Cancelling the edit is not enough, because choosing a state or a failed save may already have
// posted the card; the rollback takes those posts back. The settings row is reset too. The
// announcement carries 0 in place of a card id, and a viewed card skips all of this.
void TFrm_Devir_Cs_Kart::bt_iptalClick()
{
    TFrm_DataModule* dm = Frm_DataModule;
    Devir_Cs_Odak = 0;
    if (Devir_Cs_Modu != 3) {
        m_ds->cancel();
        dm->Tr_Edit->rollbackRetaining();
        TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
        dm->ayarSatiriniIptal(dm->Tbl_Tanimlar);
        qv::ui::bildir(qv::ui::Aile::CekSenet, 0);
    }
    kapat();
}

// Closes the shared card table and makes it modifiable again, so a read-only opening does not
// carry over to the next user of the table. The test covers a window closing after the data module
// has gone. The global flags are cleared for the next opening.
void TFrm_Devir_Cs_Kart::FormClose()
{
    if (Frm_DataModule) {
        m_ds->close();
        m_ds->setCanModify(true);
    }
    Devir_Cs_Modu = 0;
    Devir_Cs_Odak = 0;
    Devir_Cs_Yeni = 0;
    Devir_Portfoy_No.clear();
}

// Takes the same path as Cs_Kart_Goster with its own global pointer, so the two kinds of card
// window are guarded separately. The mode flags and the card record must be ready before the call.
void Devir_Cs_Kart_Goster(QWidget* parent)
{
    if (Frm_Devir_Cs_Kart)
        return;
    qv::platform::runModal(*new TFrm_Devir_Cs_Kart(parent));
}

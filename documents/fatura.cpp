/*
 * Builds and runs the invoice window on top of the common document window TBelgePenceresi, adding
 * posting flags, closed invoices, withholding, the e-document page and the transfer of waybills
 * and orders. The constructor creates the widgets, then connects them; FormShow fills them for one
 * invoice and FormClose gives back the shared tables and globals. Editors and the header dataset
 * exchange values through m_binder, so code that reads the header after typing flushes it first.
 * Around a save, kaydetmeyeUygun refuses a number already taken and kaydedildi moves the number
 * counter. The functions at the end open an invoice by id and register the window with the shell.
 */
#include "documents/fatura.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_sec.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/belgeaileleri.h"
#include "shell/belgemodlari.h"
#include "documents/fatura_aktar.h"
#include "documents/fatura_detay.h"
#include "documents/fatura_ebelge.h"
#include "documents/fatura_liste.h"
#include "documents/fatura_satir.h"
#include "edocs/ef_tanim.h"
#include "edocs/evrakno_sec.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/numbering.h"
#include "shell/rights.h"
#include "shell/sablon.h"
#include "shell/yenibelge.h"
#include "ui/bildirimler.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::namedButton;
using qv::platform::namedComboBox;
using qv::platform::namedLineEdit;

namespace {


// An unknown kind gives an empty title. FormShow and bt_yazdirClick test the same codes directly,
// so a new kind has to be considered there too.
QString tipAdi(int tipi)
{
    switch (tipi) {
    case 70: return QStringLiteral("ALIŞ FATURASI");
    case 71: return QStringLiteral("ALIŞ İADE FATURASI");
    case 74: return QStringLiteral("SATIŞ FATURASI");
    case 75: return QStringLiteral("SATIŞ İADE FATURASI");
    case 80: return QStringLiteral("HIZLI SATIŞ");
    case 81: return QStringLiteral("HIZLI SATIŞ İADE");
    default: return QString();
    }
}

// For amounts that are shown but not typed: Tab and the mouse pass the field by. It returns the
// same pointer so that it can wrap the call that creates the editor.
QLineEdit* salt(QLineEdit* e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Returns the widget's own type, so a new QCheckBox can be named and stored in its member in one
// expression.
template <class W> W* adli(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TFrm_Fatura::TFrm_Fatura(QWidget* parent)
    : TBelgePenceresi(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Fatura), parent)
{
    setObjectName(QStringLiteral("Frm_Fatura"));
    setWindowTitle(QStringLiteral("Fatura İşlemler"));
    // The order matters: bagla connects widgets that kur creates, and tuslariBagla is handed
    // buttons of the line panel, which also comes from kur.
    kur();
    bagla();
    tuslariBagla(satirPaneli->bt_ekle, satirPaneli->bt_sil, bt_yazdir);
}

// The clean-up has to start here: once the base destructor runs, virtual calls no longer reach
// this class and its members are gone.
TFrm_Fatura::~TFrm_Fatura()
{
    // Destroyed without "Kaydet" or "İptal" (an error on the way): give back
    // what the opener changed while this window's parts still exist.
    kapanisiBitir();
    // The balance table belongs to the data module and outlives the window. Qt would drop the
    // connection only in QObject's destructor, too late for a signal arriving while the window is
    // being taken apart.
    disconnect(Frm_DataModule->Tbl_Bakiye, nullptr, this, nullptr);
}

// Starts from the common frame, whose page and layouts the invoice's own widgets are added to, and
// binds the editors to their header columns last, once they all exist.
void TFrm_Fatura::kur()
{
    cerceveyiKur();
    QWidget* t = tab_genel;
    ed_irsaliye_no = namedLineEdit(t, "ed_irsaliye_no");
    ed_irsaliye_tarihi = qv::platform::optionalDateEdit(t, "ed_irsaliye_tarihi");
    cb_cari_isle = adli(new QCheckBox(QStringLiteral("Carilere İşle"), t), "cb_cari_isle");
    cb_stok_isle = adli(new QCheckBox(QStringLiteral("Stoklara İşle"), t), "cb_stok_isle");
    auto* isle = new QHBoxLayout;
    isle->addWidget(cb_cari_isle);
    isle->addWidget(cb_stok_isle);
    m_ust->addLayout(isle, 2, 2, 1, 2);
    m_ust->addWidget(new QLabel(QStringLiteral("İrsaliye No :"), t), 4, 0);
    m_ust->addWidget(ed_irsaliye_no, 4, 1);
    m_ust->addWidget(new QLabel(QStringLiteral("İrsaliye Tarihi :"), t), 4, 2);
    m_ust->addWidget(ed_irsaliye_tarihi, 4, 3);

    satirPaneli = new TFaturaSatirlari(this);
    m_genel->addWidget(satirPaneli, 1);

    cb_kapali = adli(new QCheckBox(QStringLiteral("Kapalı Fatura"), t), "cb_kapali");
    ed_kasa = namedComboBox(t, "ed_kasa");
    bt_kapali_fatura = namedButton(t, "bt_kapali_fatura", QStringLiteral("Kapalı Fatura"));
    // Stays hidden for ordinary invoices; FormShow shows it in place of cb_kapali and ed_kasa for
    // kinds 80 and 81.
    bt_kapali_fatura->hide();
    cb_yazdirildi = adli(new QCheckBox(QStringLiteral("Fatura Yazdırıldı mı ?"), t), "cb_yazdirildi");
    bt_irsaliye_aktar = namedButton(t, "bt_irsaliye_aktar", QStringLiteral("İrsaliye &Aktar"));

    auto* alt = new QHBoxLayout;
    auto* sol = new QVBoxLayout;
    auto* kapali = new QHBoxLayout;
    kapali->addWidget(cb_kapali);
    kapali->addWidget(ed_kasa);
    kapali->addWidget(bt_kapali_fatura);
    kapali->addStretch(1);
    sol->addLayout(kapali);
    sol->addWidget(cb_yazdirildi);
    sol->addWidget(bt_irsaliye_aktar, 0, Qt::AlignLeft);
    sol->addStretch(1);
    alt->addLayout(sol, 1);
    auto* toplamlar = new QFormLayout;
    toplamlariEkle(toplamlar, t, QString(), true);
    alt->addLayout(toplamlar);
    m_genel->addLayout(alt);

    eBelge = new TFaturaEBelge(this);
    eBelge->setObjectName(QStringLiteral("tab_ebelge"));
    detaySekmesiniKur(false, true);
    // The withholding under the document discount; its ratio is posted
    // through hidden editors only.
    ed_tevkifat = salt(namedLineEdit(tab_detay, "ed_tevkifat"));
    ed_tevkifat_pay = namedLineEdit(tab_detay, "ed_tevkifat_pay");
    ed_tevkifat_payda = namedLineEdit(tab_detay, "ed_tevkifat_payda");
    ed_tevkifat_pay->hide();
    ed_tevkifat_payda->hide();
    auto* tevkifat = new QHBoxLayout;
    tevkifat->addWidget(ed_tevkifat);
    tevkifat->addWidget(ed_tevkifat_pay);
    tevkifat->addWidget(ed_tevkifat_payda);
    m_detayToplamlar->insertRow(1, QStringLiteral("Tevkifat :"), tevkifat);
    aktarim = new TFaturaAktarim(this);

    // The page handler in bagla compares page pointers, not positions, so it does not depend on
    // the order of these calls.
    sekmeler->addTab(tab_genel, QStringLiteral("&Genel Bilgiler"));
    sekmeler->addTab(eBelge, QStringLiteral("eFatura-eArşiv"));
    sekmeler->addTab(tab_detay, QStringLiteral("&Detay Bilgiler"));
    sekmeler->addTab(aktarim->tab_irsaliyeler, QStringLiteral("&Faturalandırılacak İrsaliyeler"));
    sekmeler->addTab(aktarim->tab_bagli, QStringLiteral("Bağlı İ&rsaliyeler"));
    sekmeler->addTab(aktarim->tab_siparisler, QStringLiteral("Faturalandırılacak &Siparişler"));

    m_binder->bind(ed_irsaliye_no, QStringLiteral("IRSALIYE_NO"));
    m_binder->bind(ed_irsaliye_tarihi, QStringLiteral("IRSALIYE_TARIHI"));
    m_binder->bind(cb_cari_isle, QStringLiteral("CARI_ISLE"));
    m_binder->bind(cb_stok_isle, QStringLiteral("STOK_ISLE"));
    m_binder->bind(cb_kapali, QStringLiteral("KAPALI_FATURA"));
    m_binder->bind(ed_kasa, QStringLiteral("KASA_ID"));
    m_binder->bind(cb_yazdirildi, QStringLiteral("YAZDIRILDI"));
    m_binder->bind(ed_tevkifat, QStringLiteral("TEVKIFAT"), Frm_DataModule->para_ondalik_format);
    m_binder->bind(ed_tevkifat_pay, QStringLiteral("TEVKIFAT_PAY"));
    m_binder->bind(ed_tevkifat_payda, QStringLiteral("TEVKIFAT_PAYDA"));
    // Tells the base class which column and which box hold the closed-invoice choice; FormShow
    // takes the box away again for till sales.
    m_kapaliKolonu = QStringLiteral("KAPALI_FATURA");
    m_kasaKutusu = ed_kasa;
}

void TFrm_Fatura::bagla()
{
    cerceveyiBagla();
    // Numerator and denominator share one handler, since a change in either changes the
    // withholding.
    metinDegisince(ed_tevkifat_pay, [this] { tevkifatDegisti(); });
    metinDegisince(ed_tevkifat_payda, [this] { tevkifatDegisti(); });
    metinDegisince(ed_irsaliye_no, [this] { basligiKaydet(); });
    tarihDegisince(ed_irsaliye_tarihi, QStringLiteral("IRSALIYE_TARIHI"), [this] { basligiKaydet(); });

    // clicked and not toggled: Qt emits clicked for the user's action but not for setChecked, so
    // filling the boxes from the header does not run these handlers.
    connect(cb_cari_isle, &QCheckBox::clicked, this, [this] { isleDegisti(true); });
    connect(cb_stok_isle, &QCheckBox::clicked, this, [this] { isleDegisti(false); });
    connect(cb_kapali, &QCheckBox::clicked, this, [this] { kapaliDegisti(); });
    connect(cb_yazdirildi, &QCheckBox::clicked, this, [this] { kapaliDegisti(); });
    connect(bt_irsaliye_aktar, &QPushButton::clicked, this, &TFrm_Fatura::bt_irsaliye_aktarClick);
    connect(bt_kapali_fatura, &QPushButton::clicked, this, [this] { Kapali_Fatura_Goster(this); });

    // Connected after kur has added the pages, so the signal Qt sends for the first added tab does
    // not get here. The transfer part is told of every page and sorts out for itself which ones
    // concern it.
    connect(sekmeler, &QTabWidget::currentChanged, this, [this](int i) {
        QWidget* sayfa = sekmeler->widget(i);
        if (sayfa == eBelge)
            eBelge->sekmeGosterildi();
        aktarim->sekmeGosterildi(sayfa);
    });
}

// Only a clash of invoice numbers is turned into a message here; any other database error goes on
// to the caller.
void TFrm_Fatura::numaraDegisti()
{
    try {
        baslikKolonuDegisti(QStringLiteral("EVRAK_NO"));
    } catch (const qv::data::DbError& e) {
        // The header stays in edit with the number; "Kaydet" refuses it again.
        if (!faturaNoCakisti(e))
            throw;
        faturaNoMevcut();
    }
}

void TFrm_Fatura::satirlarYenilendi()
{
    satirPaneli->satirlariYenile();
}

// aktarim is created late in kur, so the check covers a call that comes before it exists.
void TFrm_Fatura::bekleyenlerDegisti()
{
    if (aktarim)
        aktarim->listeleriYenile();
}

void TFrm_Fatura::FormShow()
{
    DataSet* h = baslik();
    // Stays set while the parts are filled and is cleared before the last dates and the balance
    // are fetched at the end.
    m_yukleniyor = true;
    // A number the dialog gave an earlier invoice says nothing about this one.
    Verilen_EvrakNo_Turu = 0;
    EvrakNo_Verildi = 0;
    // The withholding and exemption codes are opened before the line panel and the other parts are
    // shown; FormClose closes them again.
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tevkifat_Kodu);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Istisna);
    const int tip = tipi();
    cerceveyiGoster(tipAdi(tip));

    // A new document's number has never been saved: a preset number is
    // checked for duplicates like a typed one.
    const QString no = h->value(QStringLiteral("EVRAK_NO")).toString();
    // Opening A5 for editing stores "A5" here, and kaydetmeyeUygun then skips its query while the
    // number stays A5. A new document preset to A5 leaves this empty, so the number is looked up.
    if (!no.isEmpty() && mod() != 1)
        Eski_Fatura_No = no;

    qv::edocs::efTanimOku();

    if (saltOkunur()) {
        for (QWidget* w : std::initializer_list<QWidget*>{bt_irsaliye_aktar, ed_irsaliye_no, ed_irsaliye_tarihi,
                                                          cb_cari_isle, cb_stok_isle, cb_kapali, ed_kasa,
                                                          cb_yazdirildi})
            w->setEnabled(false);
    }
    satirPaneli->FormShow();
    // The e-document page needs a customer; cariDegisti repeats this test when the customer
    // changes.
    eBelge->setEnabled(!h->fieldByName(QStringLiteral("CARI_ID")).isNull());
    eBelge->FormShow();
    aktarim->FormShow();

    if (tip == 80 || tip == 81) {
        // The till's sales are paid through their own rows.
        m_kasaKutusu = nullptr;
        cb_kapali->hide();
        ed_kasa->hide();
        bt_kapali_fatura->show();
        // Enabled even in view-only mode, which is why the button is not in the list of disabled
        // widgets above.
        bt_kapali_fatura->setEnabled(true);
    }
    // Kinds 71 and 74 may stay without a number for now; bt_yazdirClick offers one for the same
    // two kinds when printing.
    if ((tip == 71 || tip == 74) && no.isEmpty())
        ed_evrakno->setPlaceholderText(QStringLiteral("eFatura için boş bırakınız..."));
    m_yukleniyor = false;
    sonTarihleriAl();
    bakiyeyiGoster();
}

// The window's own parts close before the tables they may use, and the base class after both. The
// waybill hand-over globals are reset last, so that the next invoice does not take over the same
// waybill.
void TFrm_Fatura::FormClose()
{
    Eski_Fatura_No.clear();
    satirPaneli->FormClose();
    eBelge->FormClose();
    aktarim->FormClose();
    if (Frm_DataModule->Tbl_KapaliFatura && Frm_DataModule->Tbl_KapaliFatura->isActive())
        Frm_DataModule->Tbl_KapaliFatura->close();
    if (Frm_DataModule->Tbl_Fatura_iade && Frm_DataModule->Tbl_Fatura_iade->isActive())
        Frm_DataModule->Tbl_Fatura_iade->close();
    // A code table with an unfinished edit is left open, since closing it would drop the edit.
    for (DataSet* ds : {Frm_DataModule->Tbl_Tevkifat_Kodu, Frm_DataModule->Tbl_Istisna})
        if (ds->isActive() && !ds->isEditing())
            ds->close();
    TBelgePenceresi::FormClose();
    Irsaliyeden_Ac = 0;
    Aktarilacak_Irsaliye = -1;
}

void TFrm_Fatura::cariDegisti()
{
    if (saltOkunur())
        return;
    baslikKolonuDegisti(QStringLiteral("CARI_ID"));
    eBelge->setEnabled(!baslik()->fieldByName(QStringLiteral("CARI_ID")).isNull());
}

// Checks the number in two steps, first with a query and then by posting the header so that the
// database applies its own rule. On a clash it reports, puts the cursor in the number field and
// returns false; other database errors are thrown.
bool TFrm_Fatura::kaydetmeyeUygun()
{
    // Brings text still sitting in an editor into the header, so the number checked is the one on
    // screen.
    m_binder->flush();
    DataSet* h = baslik();
    const QString no = h->value(QStringLiteral("EVRAK_NO")).toString();
    bool mevcut = false;
    // An empty or unchanged number needs no query: with "A5" stored at opening, only a number
    // other than A5 is looked up.
    if (!no.isEmpty() && no != Eski_Fatura_No) {
        // Committed invoices only: the one being edited is never among them.
        mevcut = qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit1,
                                       QStringLiteral(" select EVRAK_NO from fatura where 1=1 and EVRAK_NO=? "), {no})
                     .isValid();
    }
    // Another copy saving the same outgoing number at the same moment passes
    // that query too; the database's unique rule refuses the header instead,
    // and the header stays in edit with the number as typed.
    if (!mevcut && h->isEditing()) {
        try {
            // The post is what makes the database test the number; edit then puts the header back
            // into the state it was found in, for the rest of the save.
            h->post();
            h->edit();
        } catch (const qv::data::DbError& e) {
            if (!faturaNoCakisti(e))
                throw;
            mevcut = true;
        }
    }
    if (!mevcut)
        return true;
    faturaNoMevcut();
    return false;
}

// Recognises the clash by the rule's name inside the message text. If the rule were renamed in the
// database, both callers would throw the error on instead of showing the message.
bool TFrm_Fatura::faturaNoCakisti(const qv::data::DbError& e)
{
    // The unique rule over outgoing invoice numbers (db/data).
    return e.isConstraintViolation() && e.message().contains(QStringLiteral("FATURA_GIDEN_EVRAK_NO"));
}

void TFrm_Fatura::faturaNoMevcut()
{
    qv::platform::dialogs().info(QStringLiteral("Fatura No Mevcut !"), QStringLiteral("Bilgi"));
    // The page must come to the front first, because an editor on a hidden page cannot take the
    // focus.
    ilkSekmeyiGoster();
    ed_evrakno->setFocus();
}

bool TFrm_Fatura::sayacYazilabilir()
{
    // The invoice moves its counter by the number it was saved with
    // (kaydedildi), not by the number last handed out.
    return false;
}

// Flushed first so that typed values are part of what is posted. A table may be null or not in
// edit, and is then passed over.
void TFrm_Fatura::yanTablolariKaydet()
{
    m_binder->flush();
    for (DataSet* ds : {Frm_DataModule->Tbl_Irsaliye_Aktar, Frm_DataModule->Tbl_Fatura_iade})
        if (ds && ds->isEditing())
            ds->post();
}

// No flush here, unlike when saving: what is still in the editors is being given up.
void TFrm_Fatura::yanTablolariIptal()
{
    for (DataSet* ds : {Frm_DataModule->Tbl_Irsaliye_Aktar, Frm_DataModule->Tbl_Fatura_iade})
        if (ds && ds->isEditing())
            ds->cancel();
}

void TFrm_Fatura::kaydedildi()
{
    Fatura_Kaydedildi = 1;
    // In any mode, typed or given: "Yazdır" must never propose a number an
    // outgoing invoice already carries.
    DataSet* h = baslik();
    const QString no = h->value(QStringLiteral("EVRAK_NO")).toString().trimmed();
    // Tested from left to right, so the counter is touched only for an outgoing invoice with a
    // number, and the commit follows only if Sayac_Ilerlet returns true. commitRetaining makes the
    // new counter permanent while the transaction stays open for the datasets that use it.
    if (h->value(QStringLiteral("GIRIS_CIKIS")).toInt() == 2 && !no.isEmpty()
        && Sayac_Ilerlet(Frm_DataModule->Tbl_Tanimlar, QStringLiteral("FATURA_NO"), no))
        Frm_DataModule->Tr_Edit1->commitRetaining();
}

void TFrm_Fatura::bt_yazdirClick()
{
    // A disabled button sends no click, so the second test matters for calls that come another
    // way, such as a shortcut.
    if (saltOkunur() || !bt_yazdir->isEnabled())
        return;
    m_binder->flush();
    const int tip = tipi();
    if ((tip == 71 || tip == 74) && baslik()->value(QStringLiteral("EVRAK_NO")).toString().isEmpty()) {
        // The kind is passed through a global and must be set before the number dialog opens;
        // Sablon_Turu below works the same way.
        EvrakNo_Turu = 4;
        EvrakNo_Ver_Goster(this);
    }
    Sablon_Turu = 1;
    Sablon_Ac();
    // Shows the header again, since the number may have been given on the way.
    basligiGoster();
}

// Only changes the page: the currentChanged handler in bagla then tells aktarim that its page is
// shown. Without a customer nothing happens.
void TFrm_Fatura::bt_irsaliye_aktarClick()
{
    if (!cariVar())
        return;
    sekmeler->setCurrentWidget(aktarim->tab_irsaliyeler);
}

// The first list names the ten columns that are called the same on the invoice and on the customer
// card; the pairs are those whose names differ, such as IL and SEHIR.
void TFrm_Fatura::cariKartiGuncelle()
{
    cariKartinaYaz({QStringLiteral("VERGI_NO"), QStringLiteral("ADI"), QStringLiteral("SOYADI"),
                    QStringLiteral("UNVANI"), QStringLiteral("VERGI_DAIRESI"), QStringLiteral("ILCE"),
                    QStringLiteral("ADRES"), QStringLiteral("ADRES_DEVAMI"), QStringLiteral("EF_ETIKET"),
                    QStringLiteral("EF_KULLANICISI")},
                   {{QStringLiteral("IL"), QStringLiteral("SEHIR")},
                    {QStringLiteral("TELEFON"), QStringLiteral("TELEFON_1")},
                    {QStringLiteral("EPOSTA"), QStringLiteral("I_EPOSTA")},
                    {QStringLiteral("WEB"), QStringLiteral("I_WEB")}});
}

// Shares belgeyiAc with Fatura_Incele; the last argument is all that separates editing from
// viewing.
bool Fatura_Duzenle(QWidget* parent, qint64 id)
{
    return belgeyiAc(qv::shell::BelgeAilesiTuru::Fatura, Frm_Fatura, parent, id, false);
}

bool Fatura_Incele(QWidget* parent, qint64 id)
{
    return belgeyiAc(qv::shell::BelgeAilesiTuru::Fatura, Frm_Fatura, parent, id, true);
}

// Both lambdas read Frm_Fatura when they are called, so the window can be registered before it
// exists, and the parent is whichever window is active at that moment.
void registerInvoiceWindow()
{
    registerInvoiceList();
    qv::shell::setDocumentWindow(QStringLiteral("Fatura"),
                                 {[] { return Frm_Fatura != nullptr; },
                                  [] { belgePenceresiniGoster(Frm_Fatura, QApplication::activeWindow()); }});
}

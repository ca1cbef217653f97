/*
 * Builds the waybill window, ties its editors to the header columns and runs it from opening to
 * closing. kur() lays out the tabs and bagla() connects the editors; after that a finished edit
 * goes through baslikDegisti(), which moves the editors' values into the header dataset and saves
 * it. FormShow() reads the settings, stamps the dispatch moment in mode 1 and fills the editors
 * while m_yukleniyor holds such saves back. Datasets and several settings are shared with the
 * program through Frm_DataModule and globals, so the order of flushing, saving and loading
 * matters.
 */
#include "documents/irsaliye.h"

#include "accounts/accountsui.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "documents/fatura_aktar.h"
#include "documents/fatura_satir.h"
#include "edocs/ef_tanim.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"
#include "shell/sablon.h"
#include "shell/yenibelge.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::namedButton;
using qv::platform::namedLineEdit;

namespace {

// Text for the entries of the type box. The codes are not consecutive (50, 51, 54, 55), and one
// that is not listed gives an empty text.
QString tipAdi(int tipi)
{
    switch (tipi) {
    case 50: return QStringLiteral("ALIŞ İRSALİYESİ");
    case 51: return QStringLiteral("ALIŞ İADE İRSALİYESİ");
    case 54: return QStringLiteral("SATIŞ İRSALİYESİ");
    case 55: return QStringLiteral("SATIŞ İADE İRSALİYESİ");
    default: return QString();
    }
}

// Being a template, it returns the widget under its own type, so the result fits a typed member
// without a cast.
template <class W> W* adli(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// Returns the text between the first bas and the next son. The search for son starts behind bas,
// so both marks may be the same: in "a|b|c" with "|" twice, b is 1, from is 2 and e is 3, which
// gives "b". If either mark is missing the result is empty, and so it is when the two stand side
// by side; a caller cannot tell these cases apart by isEmpty().
QString Metin_Arasi(const QString& metin, const QString& bas, const QString& son)
{
    const qsizetype b = metin.indexOf(bas);
    if (b < 0)
        return QString();
    const qsizetype from = b + bas.size();
    const qsizetype e = metin.indexOf(son, from);
    return e < 0 ? QString() : metin.mid(from, e - from);
}

// kur() has to come before bagla(): the connections need the widgets it creates.
TFrm_Irsaliye::TFrm_Irsaliye(QWidget* parent)
    : TBelgePenceresi(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Irsaliye), parent)
{
    setObjectName(QStringLiteral("Frm_Irsaliye"));
    setWindowTitle(QStringLiteral("İrsaliye İşlemler"));
    kur();
    bagla();
    eIrsaliyeBagla();
    tuslariBagla(bt_ekle, bt_sil, bt_yazdir);
}

// Runs while the window's own members and overrides are still alive, which is no longer so in the
// base destructor.
TFrm_Irsaliye::~TFrm_Irsaliye()
{
    kapanisiBitir();
}

void TFrm_Irsaliye::kur()
{
    // A waybill is never paid: no due date and no balance.
    cerceveyiKur(false);
    // The kind is shown in a disabled box in place of the frame's label.
    cb_tipi = adli(new QComboBox(this), "cb_tipi");
    // Each entry carries its type code as item data. FormShow() selects by that code, so the order
    // of the family's types is free.
    for (int t : aile().turler)
        cb_tipi->addItem(tipAdi(t), t);
    cb_tipi->setEnabled(false);
    // replaceWidget() hands back the layout item that held the label, and the caller owns it; the
    // label itself is not deleted by the call. Both are therefore deleted here, and the pointer is
    // cleared so that a null test on lbl_tipi works.
    delete layout()->replaceWidget(lbl_tipi, cb_tipi);
    layout()->setAlignment(cb_tipi, Qt::AlignLeft);
    delete lbl_tipi;
    lbl_tipi = nullptr;

    genelSekmesiniKur();
    eIrsaliyeSekmesiniKur();
    // Without the account copy, the discount and the totals; "Açıklama :"
    // is on the first tab.
    detaySekmesiniKur(false, true, false);
    siparisSekmesiniKur();
    sekmeler->addTab(tab_genel, QStringLiteral("Genel Bilgiler"));
    sekmeler->addTab(cxTab_Eirsaliye, QStringLiteral("eİRSALİYE Gönder"));
    sekmeler->addTab(tab_detay, QStringLiteral("Detay Bilgiler"));
    sekmeler->addTab(tab_siparis, QStringLiteral("İrsaliyelendirilecek Siparişler"));
    resize(1000, 680);
}

// Fills the first tab from top to bottom: rows 2 to 5 of the frame's grid, then the line panel
// with all spare height, then the printed flag and the total. Binding an editor here only pairs it
// with a column; what saves it is the connection in bagla(), so a new header editor needs an entry
// in both.
void TFrm_Irsaliye::genelSekmesiniKur()
{
    QWidget* sayfa = tab_genel;
    QGridLayout* ust = m_ust;
    QVBoxLayout* lay = m_genel;
    cb_stok_isle = adli(new QCheckBox(QStringLiteral("Stoklara İşle"), sayfa), "cb_stok_isle");
    qv::accounts::clearWithDelete(ed_cari);
    ed_aciklama = namedLineEdit(sayfa, "ed_aciklama");
    ed_siparis_no = namedLineEdit(sayfa, "ed_siparis_no");
    ed_siparis_tarihi = qv::platform::optionalDateEdit(sayfa, "ed_siparis_tarihi");
    ed_sevk_tarih = qv::platform::optionalDateEdit(sayfa, "ed_sevk_tarih");
    ed_sevk_saat = adli(new QTimeEdit(sayfa), "ed_sevk_saat");
    ed_eirs_tipi = qv::platform::namedComboBox(sayfa, "ed_eirs_tipi");
    ed_eirs_tipi->addItems({QStringLiteral("SEVK"), QStringLiteral("MATBUDAN")});

    auto etiket = [sayfa](const QString& metin, bool kirmizi = false) {
        auto* l = new QLabel(metin, sayfa);
        if (kirmizi)
            l->setStyleSheet(QStringLiteral("color: red"));
        return l;
    };
    ust->addWidget(etiket(QStringLiteral("Açıklama :")), 2, 0);
    ust->addWidget(ed_aciklama, 2, 1);
    ust->addWidget(cb_stok_isle, 2, 2, 1, 2);
    ust->addWidget(etiket(QStringLiteral("Sipariş No :")), 3, 0);
    ust->addWidget(ed_siparis_no, 3, 1);
    ust->addWidget(etiket(QStringLiteral("Sipariş Tarihi :")), 3, 2);
    ust->addWidget(ed_siparis_tarihi, 3, 3);
    ust->addWidget(etiket(QStringLiteral("Sevk Tarihi :"), true), 4, 0);
    ust->addWidget(ed_sevk_tarih, 4, 1);
    ust->addWidget(etiket(QStringLiteral("Sevk Zamanı :"), true), 4, 2);
    ust->addWidget(ed_sevk_saat, 4, 3);
    ust->addWidget(etiket(QStringLiteral("Irsaliye Tipi *:"), true), 5, 0);
    ust->addWidget(ed_eirs_tipi, 5, 1);

    lay->addWidget(satirPaneliniKur(), 1);

    // The figure is read from TOPLAM_TUTAR and not typed, so the box is read-only and also skipped
    // by the Tab key.
    ed_toplam_tutar = namedLineEdit(sayfa, "ed_toplam_tutar");
    ed_toplam_tutar->setReadOnly(true);
    ed_toplam_tutar->setFocusPolicy(Qt::NoFocus);
    ed_toplam_tutar->setAlignment(Qt::AlignRight);
    cb_yazdirildi = adli(new QCheckBox(QStringLiteral("İrsaliye Yazdırıldı mı ?"), sayfa), "cb_yazdirildi");
    auto* alt = new QHBoxLayout;
    alt->addWidget(cb_yazdirildi);
    alt->addStretch(1);
    alt->addWidget(etiket(QStringLiteral("Toplam Tutar:")));
    alt->addWidget(ed_toplam_tutar);
    lay->addLayout(alt);

    m_binder->bind(cb_stok_isle, QStringLiteral("STOK_ISLE"));
    m_binder->bind(ed_aciklama, QStringLiteral("ACIKLAMA"));
    m_binder->bind(ed_siparis_no, QStringLiteral("EIRS_SIPARIS_NO"));
    m_binder->bind(ed_siparis_tarihi, QStringLiteral("EIRS_SIPARIS_TARIHI"));
    m_binder->bind(ed_sevk_tarih, QStringLiteral("EIRS_SEVK_TARIH"));
    m_binder->bind(ed_sevk_saat, QStringLiteral("EIRS_SEVK_SAAT"), qv::platform::kShortTimeFormat);
    m_binder->bind(ed_eirs_tipi, QStringLiteral("EIRS_TIPI"));
    m_binder->bind(ed_toplam_tutar, QStringLiteral("TOPLAM_TUTAR"), Frm_DataModule->para_ondalik_format);
    m_binder->bind(cb_yazdirildi, QStringLiteral("YAZDIRILDI"));
}

void TFrm_Irsaliye::bagla()
{
    // Every header editor posts the header when it is left with a change;
    // the lines keep what the header had when each was created.
    for (QLineEdit* e : {ed_ozel_alan_1, ed_ozel_alan_2, ed_teslim_sekli, ed_ozelalan1, ed_ozelalan2, ed_ozelalan3,
                         ed_teslim_eden, ed_teslim_alan, ed_evrakno, ed_aciklama, ed_siparis_no})
        metinDegisince(e, [this] { baslikDegisti(); });
    // editingFinished comes on Enter or when the editor loses focus, so a date is not saved digit
    // by digit. It can come without a change too.
    for (QDateEdit* e : {ed_tarih, ed_siparis_tarihi, ed_sevk_tarih, ed_gonderim_tarihi, ed_teslim_tarihi})
        connect(e, &QDateEdit::editingFinished, this, &TFrm_Irsaliye::baslikDegisti);
    for (QTimeEdit* e : {ed_saat, ed_sevk_saat})
        connect(e, &QTimeEdit::editingFinished, this, &TFrm_Irsaliye::baslikDegisti);
    for (QPlainTextEdit* e : {ed_teslim_yeri, ed_notlar})
        ayrilincaKaydet(e);
    // activated and clicked answer to the user only. Values set by the program, as when a record
    // is loaded, do not pass through these connections.
    connect(ed_eirs_tipi, &QComboBox::activated, this, &TFrm_Irsaliye::baslikDegisti);
    connect(cb_yazdirildi, &QCheckBox::clicked, this, &TFrm_Irsaliye::baslikDegisti);
    connect(ed_cari, &QComboBox::activated, this, &TFrm_Irsaliye::cariDegisti);
    connect(cb_stok_isle, &QCheckBox::clicked, this, [this] { isleDegisti(false); });

    connect(bt_yazdir, &QPushButton::clicked, this, [this] { bt_yazdirClick(); });
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Irsaliye::bt_cari_secClick);
    connect(bt_yeni_cari, &QPushButton::clicked, this, [this] { yeniCariEkle(ed_cari); });
    connect(bt_cari_kart, &QPushButton::clicked, this,
            [this] { cariKartiniGoster(QStringLiteral("Kayıt bulunumadı !")); });
    // Work for these two pages is done when they are picked, not when the window opens. Pages are
    // compared by widget, so their order on the tab bar does not matter.
    connect(sekmeler, &QTabWidget::currentChanged, this, [this](int i) {
        if (sekmeler->widget(i) == cxTab_Eirsaliye)
            cxTab_EirsaliyeShow();
        else if (sekmeler->widget(i) == tab_siparis)
            bekleyenSiparisleriAc();
    });
}

// The way a header edit is saved. flush() must precede basligiKaydet(), or the value just typed
// would miss the save. In a view, and while FormShow() fills the editors, it returns without doing
// anything.
void TFrm_Irsaliye::baslikDegisti()
{
    if (saltOkunur() || m_yukleniyor)
        return;
    m_binder->flush();
    basligiKaydet();
    // The e-waybill page is usable only with an account in the header. FormShow() applies the same
    // rule at opening; this keeps it true after each edit.
    cxTab_Eirsaliye->setEnabled(!baslik()->fieldByName(QStringLiteral("CARI_ID")).isNull());
}

// Saves the chosen account first and loads the editors afterwards, so they show the header as it
// stands after the save. Loading first would put the old account back over the choice.
void TFrm_Irsaliye::cariDegisti()
{
    if (saltOkunur())
        return;
    baslikDegisti();
    m_binder->load();
}

// A null or closed line dataset counts as having no lines, so callers need no test of their own.
bool TFrm_Irsaliye::satirVar() const
{
    DataSet* l = satirlar();
    return l && l->isActive() && !l->isEmpty();
}

bool TFrm_Irsaliye::cariKilitli()
{
    // Lines keep the account they were created with and order lines are
    // delivered to it: while any line remains, the account stays.
    if (!satirVar())
        return false;
    // The loaded lines only give a quick no. The deciding answer is counted in the database within
    // Tr_Edit, so a row that lingers in the grid does not hold the account: a count of 0 frees it,
    // 1 or more locks it.
    return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit,
                                 QStringLiteral("select count(*) from irsaliye_satir where irsaliye_ID=?"),
                                 {baslik()->value(QStringLiteral("ID"))})
               .toLongLong()
           > 0;
}

void TFrm_Irsaliye::FormShow()
{
    DataSet* h = baslik();
    // Raised before any editor is filled and lowered at the very end; a signal in between reaches
    // baslikDegisti() but saves nothing.
    m_yukleniyor = true;
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Irsaliye_Plaka);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Irsaliye_Sofor);

    // Read again at each opening, so a changed file takes effect the next time the window shows.
    // The values land in globals and outlive the window.
    const qv::platform::IniFile ini(qv::platform::resolvePath(QStringLiteral("Ayarlar\\EFTanim.ini")));
    auto anahtar = [&ini](const char* ad) { return ini.readString(QStringLiteral("TANIM"), QString::fromLatin1(ad)); };
    Eirs_Stok_Gosterme = anahtar("ISTOK");
    Eirs_Marka_Gosterme = anahtar("IMARKA");
    Eirs_Model_Gosterme = anahtar("IMODEL");
    Eirs_Aciklama_Gosterme = anahtar("IACIKLAMA");
    Eirs_Fiyat_Gosterme = anahtar("IFIYAT");

    ilkSekmeyiGoster();
    const int tip = tipi();
    // A type without an entry makes findData() return -1, which leaves the box blank.
    cb_tipi->setCurrentIndex(cb_tipi->findData(tip));
    if (mod() == 1) {
        // The dispatch moment is when the document is opened.
        h->edit();
        h->fieldByName(QStringLiteral("EIRS_SEVK_TARIH")).setValue(QDate::currentDate());
        h->fieldByName(QStringLiteral("EIRS_SEVK_SAAT")).setValue(QTime::currentTime());
        // The stamp is stored at once and the header put back into edit state for the editors.
        // Both happen before load(), so the dispatch date and time appear on the screen.
        h->post();
        h->edit();
    }
    m_binder->load();
    TBelgePenceresi::FormShow();
    cxTab_Eirsaliye->setEnabled(!h->fieldByName(QStringLiteral("CARI_ID")).isNull());

    const bool goruntu = saltOkunur();
    // The controls that a view must close, the whole detail page among them. A new control that
    // changes the waybill belongs in this list; bt_yazdir is absent because printing stays
    // possible.
    incelemedeKapat({bt_ekle, bt_sil, bt_barkod, bt_kaydet, bt_yeni_cari, btn_siparis1, btn_siparis2, cxButton9,
                     cxButton5, bt_cari_kart, bt_cari_sec, cxButton12, cxButton14, cxButton2, cxButton16, cxButton11,
                     cxButton15, cxButton6, cxButton7, ed_tarih, ed_saat, ed_evrakno, cb_stok_isle, ed_cari,
                     ed_aciklama, ed_siparis_no, ed_siparis_tarihi, ed_sevk_tarih, ed_sevk_saat, ed_eirs_tipi,
                     cb_yazdirildi, ed_satir_aciklama, tab_detay});
    satirlarinHepsiniOku();
    satirPaneli->FormShow();
    // The windows behind these buttons may not be in the program yet.
    cxButton5->setEnabled(!goruntu && bool(Siparis_Incele_Ac));
    cxButton17->setEnabled(bool(Irsaliye_Tasiyici_Sec));
    // Only a hint in the empty box: placeholder text is not part of text(), so it is not saved as
    // a number. The test reads the editor and so has to come after load().
    if ((tip == 51 || tip == 54) && ed_evrakno->text().isEmpty())
        ed_evrakno->setPlaceholderText(QStringLiteral("eİrsaliye için boş bırakınız..."));
    m_yukleniyor = false;
}

void TFrm_Irsaliye::FormClose()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // A view from inside another document leaves the shared datasets to it.
    if (mod() != 4) {
        for (DataSet* ds : {dm->Tbl_Siparis_Aktar, dm->Tbl_Irsaliye_Plaka, dm->Tbl_Irsaliye_Sofor}) {
            // Unposted changes are dropped before the dataset closes. Whatever is to be kept must
            // have gone through yanTablolariKaydet() earlier.
            if (ds->isEditing())
                ds->cancel();
            ds->close();
        }
    }
    TBelgePenceresi::FormClose();
}

// Typed text is moved out of the editors first, by the binder and by the line panel, and only then
// are the two side tables posted. A table that is not being edited is skipped, as there is nothing
// to post.
void TFrm_Irsaliye::yanTablolariKaydet()
{
    m_binder->flush();
    satirPaneli->aciklamayiYaz();
    for (DataSet* ds : {Frm_DataModule->Tbl_Irsaliye_Sofor, Frm_DataModule->Tbl_Irsaliye_Plaka})
        if (ds->isEditing())
            ds->post();
}

// Counterpart of yanTablolariKaydet(): pending edits are dropped without flushing the editors. The
// tables stay open; FormClose() closes them.
void TFrm_Irsaliye::yanTablolariIptal()
{
    for (DataSet* ds : {Frm_DataModule->Tbl_Irsaliye_Sofor, Frm_DataModule->Tbl_Irsaliye_Plaka})
        if (ds->isEditing())
            ds->cancel();
}

// A disabled button sends no click, so the test below matters for calls that arrive another way.
void TFrm_Irsaliye::bt_yazdirClick()
{
    // A waybill prints in a view too.
    if (!bt_yazdir->isEnabled())
        return;
    m_binder->flush();
    // Sablon_Ac() takes no argument and gets the kind of template through this global, so it must
    // be set first. The flush above brings the latest typing into the header beforehand, and the
    // header is shown afresh afterwards.
    Sablon_Turu = aile().sablonTuru;
    Sablon_Ac();
    basligiGoster();
}

// Differs from Irsaliye_Incele() only in the last argument, false for editing and true for
// viewing.
bool Irsaliye_Duzenle(QWidget* parent, qint64 id)
{
    return belgeyiAc(qv::shell::BelgeAilesiTuru::Irsaliye, Frm_Irsaliye, parent, id, false);
}

bool Irsaliye_Incele(QWidget* parent, qint64 id)
{
    return belgeyiAc(qv::shell::BelgeAilesiTuru::Irsaliye, Frm_Irsaliye, parent, id, true);
}

void registerWaybillWindow()
{
    // The callbacks read the global pointer when they are called, so registering before any
    // waybill window exists is fine.
    qv::shell::setDocumentWindow(QStringLiteral("Irsaliye"),
                                 {[] { return Frm_Irsaliye != nullptr; },
                                  [] { belgePenceresiniGoster(Frm_Irsaliye, QApplication::activeWindow()); }});
    // The invoice shows its waybills read-only in this window (mode 4).
    Irsaliye_Incele_Ac = [](QWidget* parent) { belgePenceresiniGoster(Frm_Irsaliye, parent); };
}

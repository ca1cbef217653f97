/*
 * Runs the shared part of a document window over three datasets it takes from the family: header,
 * lines and VAT summary. A derived window builds its editors with cerceveyiKur and
 * detaySekmesiniKur, then calls cerceveyiBagla to connect them and cerceveyiGoster to show them,
 * in that order, as each step uses what the one before created. A changed editor posts the header,
 * and columns repeated in the lines are copied down to them; posts stay uncommitted until "Kaydet"
 * commits Tr_Edit or "İptal" rolls it back. The family's mode decides whether the window is
 * read-only, and closing resets it to 0.
 */
#include "documents/belgepenceresi.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_sec.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/formats.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "shell/bakiyeokuma.h"
#include "shell/belgeaileleri.h"
#include "stock/belgesatiri.h"
#include "shell/datamodule.h"
#include "shell/numbering.h"
#include "shell/rights.h"
#include "shell/sablon.h"
#include "ui/kaydirma.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// Returns the widget it was given, with its own type, so that creating, naming and storing it fit
// in one expression.
template <class W> W* adli(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Accepts a null or closed dataset and answers false, so callers can go straight on to walk or
// edit the lines when it is true.
bool satirVar(DataSet* ds)
{
    return ds && ds->isActive() && !ds->isEmpty();
}

// Does nothing unless a row is being edited, which lets the closing paths call it without asking
// for the dataset's state first.
void iptalEt(DataSet* ds)
{
    if (ds && ds->isEditing())
        ds->cancel();
}

// The posting twin of iptalEt: a dataset that is null or not in edit is left alone, so a pending
// row is stored and an untouched one is not written.
void kaydet(DataSet* ds)
{
    if (ds && ds->isEditing())
        ds->post();
}

} // namespace

// The two window hints leave a title bar without a close button, so the window is left through its
// own buttons. The datasets are fetched from the family once and kept as plain pointers; the
// window closes them but does not own them. The buttons are made here, before cerceveyiKur puts
// them in a layout, because the F2 and F3 keys need them.
TBelgePenceresi::TBelgePenceresi(const qv::shell::BelgeAilesi& aile, QWidget* parent)
    : qv::ui::Pencere<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_aile(aile)
    , m_baslik(aile.baslik())
    , m_satirlar(aile.satirlar())
    , m_kdvOzet(aile.kdvOzet())
{
    bt_kaydet = qv::platform::namedButton(this, "bt_kaydet", QStringLiteral("Kaydet"));
    bt_iptal = qv::platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));
    connect(bt_kaydet, &QPushButton::clicked, this, &TBelgePenceresi::bt_kaydetClick);
    connect(bt_iptal, &QPushButton::clicked, this, &TBelgePenceresi::bt_iptalClick);

    m_tuslar = new qv::platform::WindowKeys(this);
    m_tuslar->bind(QKeyCombination(Qt::Key_F2), bt_kaydet);
    m_tuslar->bind(QKeyCombination(Qt::Key_F3), bt_iptal);
    m_tuslar->setEnterMovesFocus(true);

    // Connected before the editors' binder: the dates a re-read shows are
    // known before the editors show them, so showing them is no change.
    if (m_baslik) {
        for (auto sinyal : {&DataSet::currentChanged, &DataSet::resetDone, &DataSet::afterCancel})
            connect(m_baslik, sinyal, this, &TBelgePenceresi::sonTarihleriAl);
        // A row re-read after a post; a value an editor is writing is the
        // change itself and must not count as already shown.
        connect(m_baslik, &DataSet::rowChanged, this, [this] {
            if (!m_baslik->isEditing())
                sonTarihleriAl();
        });
    }
    m_binder = new qv::data::Binder(m_baslik, this);
}

TBelgePenceresi::~TBelgePenceresi()
{
    // A window destroyed without passing through "Kaydet" or "İptal" still
    // gives back what its opener changed.
    kapanisiBitir();
    // The dataset outlives the window. QObject would drop these connections too, but only after
    // this class's members are gone, and a signal in between would reach a destroyed m_son.
    if (m_baslik)
        disconnect(m_baslik, nullptr, this, nullptr);
    if (Frm_DataModule && Frm_DataModule->Tbl_Bakiye)
        disconnect(Frm_DataModule->Tbl_Bakiye, nullptr, this, nullptr);
}

// Takes the header's present values of the watched date columns as "already shown", the state
// tarihDegisince compares with. Without a current row the values are emptied but the keys stay,
// since the keys are the list of watched columns.
void TBelgePenceresi::sonTarihleriAl()
{
    DataSet* h = m_baslik;
    if (!h->isActive() || h->recNo() < 0) {
        for (QVariant& v : m_son)
            v = QVariant();
        return;
    }
    for (auto it = m_son.begin(); it != m_son.end(); ++it)
        it.value() = h->value(it.key());
}

// Runs f once for a text the user really changed. textEdited is not sent for a text set by the
// program, and editingFinished comes on Enter and again on leaving the field, even without a
// change; the shared flag joins the two. Typing "12", Enter, then Tab runs f at Enter and not at
// Tab.
void TBelgePenceresi::metinDegisince(QLineEdit* e, std::function<void()> f)
{
    // The binder, connected first, has stored the text by the time the
    // editor is left.
    auto degisti = std::make_shared<bool>(false);
    connect(e, &QLineEdit::textEdited, this, [degisti] { *degisti = true; });
    connect(e, &QLineEdit::editingFinished, this, [this, degisti, f = std::move(f)] {
        if (!*degisti || m_yukleniyor)
            return;
        *degisti = false;
        // The flag is cleared before this call, because f may open a message box, and the lost
        // focus would send editingFinished again.
        f();
    });
}

// Runs f when the header's date differs from the last one known. dateChanged also comes when the
// binder shows a row, so the signal alone proves nothing: with 1 May remembered, showing 1 May
// again does nothing, while a stored 2 May is remembered and runs f once. The value is read from
// the header and not from the editor, so the editor must be bound before this is connected.
void TBelgePenceresi::tarihDegisince(QDateEdit* e, const QString& kolon, std::function<void()> f)
{
    m_son.insert(kolon, QVariant());
    connect(e, &QDateEdit::dateChanged, this, [this, kolon, f = std::move(f)] {
        if (m_yukleniyor)
            return;
        const QVariant v = m_baslik->value(kolon);
        QVariant& son = m_son[kolon];
        if (v == son)
            return;
        // Remembered before f runs, since f posts the header and the signals that follow must find
        // the new date already known.
        son = v;
        f();
    });
}

// A plain text editor has no editingFinished signal, so the change is only marked here and
// eventFilter posts it when the focus leaves. The focus test keeps texts loaded by the program
// into an unfocused editor from counting as changes.
void TBelgePenceresi::ayrilincaKaydet(QPlainTextEdit* e)
{
    connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
        if (!m_yukleniyor && e->hasFocus())
            m_degisenler.insert(e);
    });
    e->installEventFilter(this);
}

// Unlike ayrilincaKaydet this needs no change: the header is posted both when the editor gets the
// focus and when it loses it.
void TBelgePenceresi::odaktaKaydet(QWidget* e)
{
    m_odakKaydi.insert(e);
    e->installEventFilter(this);
}

// Flushes the binder before each post, so that the text still standing in the editor is part of
// it. remove() is true only for an editor that was marked as changed, and it clears the mark in
// the same step, so leaving an unchanged memo writes nothing. The event then goes on to the base
// class and the editor handles its focus as usual.
bool TBelgePenceresi::eventFilter(QObject* watched, QEvent* event)
{
    const bool giris = event->type() == QEvent::FocusIn;
    const bool cikis = event->type() == QEvent::FocusOut;
    if (m_odakKaydi.contains(watched) && (giris || cikis)) {
        m_binder->flush();
        basligiKaydet();
    } else if (cikis && m_degisenler.remove(watched)) {
        m_binder->flush();
        basligiKaydet();
    }
    return qv::ui::Pencere<QDialog>::eventFilter(watched, event);
}

// The picker hands its choice over in the global Secilen_Cari_Id; a cancelled picker, an empty
// choice or a picker already open gives false. On true the header is left in edit with the new
// CARI_ID but not posted: the caller must go on to cariDegisti, which posts it and carries it to
// the lines.
bool TBelgePenceresi::cariyiSec(QComboBox* kutu)
{
    if (saltOkunur() || Frm_Cari_Sec)
        return false;
    if (!Cari_Sec_Ac(this) || Secilen_Cari_Id.isEmpty())
        return false;
    Q_UNUSED(kutu);
    const qint64 id = Secilen_Cari_Id.toLongLong();
    // The box reads the account when the header shows it.
    m_baslik->edit();
    m_baslik->fieldByName(QStringLiteral("CARI_ID")).setValue(id);
    return true;
}

void TBelgePenceresi::yeniCariEkle(QComboBox* kutu)
{
    if (saltOkunur())
        return;
    // The new account is not put into the document, only offered in the box.
    if (Cari_Kart_Yeni(this)) {
        qv::accounts::yeniCariyiSun(kutu);
        // The header's account has not changed, so the editors are loaded again to show that one
        // and not the account just added.
        m_binder->load();
    }
}

void TBelgePenceresi::cariKartiniGoster(const QString& yokMesaji)
{
    const QVariant cari = m_baslik->value(QStringLiteral("CARI_ID"));
    if (cari.isNull() || !cari.isValid()) {
        qv::platform::dialogs().info(yokMesaji, QStringLiteral("Bilgi"));
        return;
    }
    Cari_Kart_Incele(this, cari.toLongLong());
}

QWidget* TBelgePenceresi::cariEditoru()
{
    return ed_cari;
}

// Unlocking does not open the controls in a view: cariKilitle(false) in mode 3 still leaves them
// disabled.
void TBelgePenceresi::cariKilitle(bool kilitli)
{
    for (QWidget* w : std::initializer_list<QWidget*>{bt_yeni_cari, ed_cari, bt_cari_sec})
        if (w)
            w->setEnabled(!kilitli && !saltOkunur());
}

void TBelgePenceresi::basligiGoster()
{
    m_binder->load();
}

void TBelgePenceresi::ilkSekmeyiGoster()
{
    if (sekmeler)
        sekmeler->setCurrentWidget(tab_genel);
}

// Builds the heading, the scrolling tabs and the first tab's grid: number and date in row 0, the
// account in row 1 and, with `vade`, the due date in row 2 and the balance in row 3. Without
// `vade` those editors and labels are not created, so code using them has to allow for that.
// tab_genel is filled but not added to sekmeler here; ilkSekmeyiGoster can select it only once it
// has been added.
void TBelgePenceresi::cerceveyiKur(bool vade)
{
    using qv::platform::namedButton;
    using qv::platform::namedComboBox;
    using qv::platform::namedLineEdit;
    auto* kok = new QVBoxLayout(this);
    lbl_tipi = adli(new QLabel(this), "lbl_tipi");
    QFont kalin = lbl_tipi->font();
    kalin.setBold(true);
    lbl_tipi->setFont(kalin);
    kok->addWidget(lbl_tipi);
    sekmeler = adli(new QTabWidget(this), "sekmeler");
    // On a small screen the tabs scroll; "Kaydet" and "İptal" stay in sight.
    kok->addWidget(new qv::ui::KaydirmaAlani(sekmeler, this), 1);

    tab_genel = adli(new QWidget(this), "tab_genel");
    m_genel = new QVBoxLayout(tab_genel);
    m_ust = new QGridLayout;
    m_genel->addLayout(m_ust);
    QWidget* t = tab_genel;
    ed_evrakno = namedLineEdit(t, "ed_evrakno");
    ed_tarih = qv::platform::optionalDateEdit(t, "ed_tarih");
    ed_saat = adli(new QTimeEdit(t), "ed_saat");
    ed_cari = qv::accounts::cariKutusu(t, "ed_cari");
    bt_yeni_cari = namedButton(t, "bt_yeni_cari", QStringLiteral("+"));
    bt_yeni_cari->setToolTip(QStringLiteral("Yeni Cari Hesap"));
    bt_cari_sec = namedButton(t, "bt_cari_sec", QStringLiteral("Seç"));
    bt_cari_kart = namedButton(t, "bt_cari_kart", QStringLiteral("Cari Kart"));

    m_ust->addWidget(new QLabel(QStringLiteral("Evrak No :"), t), 0, 0);
    m_ust->addWidget(ed_evrakno, 0, 1);
    m_ust->addWidget(new QLabel(QStringLiteral("Evrak Tarihi :"), t), 0, 2);
    auto* tarihSatiri = new QHBoxLayout;
    tarihSatiri->addWidget(ed_tarih);
    tarihSatiri->addWidget(ed_saat);
    m_ust->addLayout(tarihSatiri, 0, 3);
    m_ust->addWidget(new QLabel(QStringLiteral("Cari Hesap :"), t), 1, 0);
    auto* cariSatiri = new QHBoxLayout;
    cariSatiri->addWidget(ed_cari, 1);
    cariSatiri->addWidget(bt_yeni_cari);
    cariSatiri->addWidget(bt_cari_sec);
    cariSatiri->addWidget(bt_cari_kart);
    m_ust->addLayout(cariSatiri, 1, 1, 1, 3);
    if (vade) {
        ed_vade = namedLineEdit(t, "ed_vade");
        ed_vade_tarihi = qv::platform::optionalDateEdit(t, "ed_vade_tarihi");
        lbl_borc = adli(new QLabel(t), "lbl_borc");
        lbl_alacak = adli(new QLabel(t), "lbl_alacak");
        lbl_bakiye = adli(new QLabel(t), "lbl_bakiye");
        lbl_bakiye_txt = adli(new QLabel(t), "lbl_bakiye_txt");
        m_ust->addWidget(new QLabel(QStringLiteral("Vade Tarihi :"), t), 2, 0);
        auto* vadeSatiri = new QHBoxLayout;
        vadeSatiri->addWidget(ed_vade);
        vadeSatiri->addWidget(ed_vade_tarihi);
        m_ust->addLayout(vadeSatiri, 2, 1);
        auto* bakiye = new QHBoxLayout;
        for (auto [baslik, etiket] : {std::pair{"Borç :", lbl_borc}, std::pair{"Alacak :", lbl_alacak},
                                      std::pair{"Bakiye :", lbl_bakiye}}) {
            bakiye->addWidget(new QLabel(QString::fromUtf8(baslik), t));
            bakiye->addWidget(etiket);
        }
        bakiye->addWidget(lbl_bakiye_txt);
        bakiye->addStretch(1);
        m_ust->addLayout(bakiye, 3, 0, 1, 4);
    }

    bt_yazdir = namedButton(this, "bt_yazdir", QStringLiteral("Yazdır"));
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(bt_yazdir);
    dugmeler->addWidget(bt_kaydet);
    dugmeler->addWidget(bt_iptal);
    kok->addLayout(dugmeler);

    m_binder->bind(ed_evrakno, QStringLiteral("EVRAK_NO"));
    if (vade)
        m_binder->bind(ed_vade, QStringLiteral("VADE"));
    m_binder->bind(ed_tarih, QStringLiteral("TARIH"));
    m_binder->bind(ed_saat, QStringLiteral("SAAT"), qv::platform::kShortTimeFormat);
    // The account box is bound by key: the callback has it offer the account with the header's id.
    // The cast holds as long as cariKutusu builds an AramaKutusu.
    m_binder->bindKey(ed_cari, QStringLiteral("CARI_ID"),
                      [kutu = static_cast<qv::ui::AramaKutusu*>(ed_cari)](const QVariant& id) { kutu->sun(id); });
    if (vade)
        m_binder->bind(ed_vade_tarihi, QStringLiteral("VADE_TARIHI"));
}

void TBelgePenceresi::toplamlariEkle(QFormLayout* form, QWidget* parent, const QString& sonek, bool kdv)
{
    const char* kolonlar[] = {"TOPLAM", "ISKONTO_TOPLAM", "KDV_TOPLAM", "GENEL_TOPLAM"};
    const char* basliklar[] = {"Toplam :", "İskonto Toplam :", "Kdv Toplam :", "Genel Toplam :"};
    for (int i = 0; i < 4; ++i) {
        if (i == 2 && !kdv)
            continue;
        const QString kolon = QString::fromLatin1(kolonlar[i]);
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("ed_") + kolon.toLower() + sonek);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        m_binder->bind(e, kolon, Frm_DataModule->para_ondalik_format);
        form->addRow(QString::fromUtf8(basliklar[i]), e);
        QLineEdit** ilkSekme[] = {&ed_toplam, &ed_iskonto_toplam, &ed_kdv_toplam, &ed_genel_toplam};
        // Only the set without a suffix is kept in the members; the copies on the detail tab must
        // not replace it.
        if (sonek.isEmpty())
            *ilkSekme[i] = e;
    }
}

// Fills the detail tab: editors at the left, and with `toplamlar` the VAT summary, document
// discount, rounding and a second set of totals at the right. The tab itself is not added to
// sekmeler here.
void TBelgePenceresi::detaySekmesiniKur(bool cariKopyasi, bool teslimKisileri, bool toplamlar)
{
    using qv::platform::namedLineEdit;
    tab_detay = adli(new QWidget(this), "tab_detay");
    QWidget* t = tab_detay;
    auto* lay = new QHBoxLayout(t);
    m_detaySol = new QFormLayout;
    lay->addLayout(m_detaySol, 1);

    QList<std::pair<QLineEdit*, const char*>> metinler;
    // Creates an editor, stores it in the member passed by reference and notes its column for the
    // binding loop below. A null caption adds no form row, because the caller places the editor
    // itself, as with the two special codes; an empty caption adds a row with a blank label, as
    // for the second address line.
    auto metin = [&](QLineEdit*& e, const char* ad, const char* kolon, const char* baslik) {
        e = namedLineEdit(t, ad);
        metinler.append({e, kolon});
        if (baslik)
            m_detaySol->addRow(QString::fromUtf8(baslik), e);
    };
    if (cariKopyasi) {
        metin(ed_unvani, "ed_unvani", "UNVANI", "Ünvanı :");
        metin(ed_adres, "ed_adres", "ADRES", "Adres :");
        metin(ed_adres_devami, "ed_adres_devami", "ADRES_DEVAMI", "");
        metin(ed_vergi_dairesi, "ed_vergi_dairesi", "VERGI_DAIRESI", "Vergi Dairesi :");
        metin(ed_vergi_no, "ed_vergi_no", "VERGI_NO", "Vergi No :");
    }
    metin(ed_ozel_alan_1, "ed_ozel_alan_1", "OZEL_ALAN_1", nullptr);
    metin(ed_ozel_alan_2, "ed_ozel_alan_2", "OZEL_ALAN_2", nullptr);
    auto* kodlar = new QHBoxLayout;
    kodlar->addWidget(ed_ozel_alan_1);
    kodlar->addWidget(ed_ozel_alan_2);
    m_detaySol->addRow(QStringLiteral("Özel Kodlar :"), kodlar);
    ed_gonderim_tarihi = qv::platform::optionalDateEdit(t, "ed_gonderim_tarihi");
    ed_teslim_tarihi = qv::platform::optionalDateEdit(t, "ed_teslim_tarihi");
    m_detaySol->addRow(QStringLiteral("Gönderim Tarihi :"), ed_gonderim_tarihi);
    m_detaySol->addRow(QStringLiteral("Teslim Tarihi :"), ed_teslim_tarihi);
    metin(ed_teslim_sekli, "ed_teslim_sekli", "TESLIM_SEKLI", "Teslim Şekli :");
    ed_teslim_yeri = adli(new QPlainTextEdit(t), "ed_teslim_yeri");
    ed_notlar = adli(new QPlainTextEdit(t), "ed_notlar");
    for (QPlainTextEdit* e : {ed_teslim_yeri, ed_notlar})
        e->setMaximumHeight(60);
    m_detaySol->addRow(QStringLiteral("Teslim Yeri :"), ed_teslim_yeri);
    m_detaySol->addRow(QStringLiteral("Notlar :"), ed_notlar);
    // A window that has already made its own description editor keeps it, and that one is not
    // bound here.
    if (!ed_aciklama)
        metin(ed_aciklama, "ed_aciklama", "ACIKLAMA", "Açıklama :");
    metin(ed_ozelalan1, "ed_ozelalan1", "OZEL_ALAN1", "Özel Alan 1:");
    metin(ed_ozelalan2, "ed_ozelalan2", "OZEL_ALAN2", "Özel Alan 2:");
    metin(ed_ozelalan3, "ed_ozelalan3", "OZEL_ALAN3", "Özel Alan 3:");
    if (teslimKisileri) {
        metin(ed_teslim_eden, "ed_teslim_eden", "TESLIM_EDEN", "Teslim Eden :");
        metin(ed_teslim_alan, "ed_teslim_alan", "TESLIM_ALAN", "Teslim Alan :");
    }

    for (const auto& [e, kolon] : metinler)
        m_binder->bind(e, QString::fromLatin1(kolon));
    m_binder->bind(ed_gonderim_tarihi, QStringLiteral("GONDERIM_TARIHI"));
    m_binder->bind(ed_teslim_tarihi, QStringLiteral("TESLIM_TARIHI"));
    m_binder->bind(ed_teslim_yeri, QStringLiteral("TESLIM_YERI"));
    m_binder->bind(ed_notlar, QStringLiteral("NOTLAR"));
    if (!toplamlar)
        return;

    auto* sag = new QVBoxLayout;
    lay->addLayout(sag, 1);
    if (m_kdvOzet) {
        grid_kdv = adli(new QTableView(t), "grid_kdv");
        auto* model = new qv::data::DataSetModel(m_kdvOzet, grid_kdv);
        // Static because the model's columns are given its address, which must stay valid after
        // this method returns.
        static qv::platform::DisplayFormat oranlar;
        oranlar.setFormats(2, QStringLiteral("0.##"), QStringLiteral("0.##"));
        const auto* para = Frm_DataModule->para_ondalik_format;
        model->setColumns({{QStringLiteral("KDV_ORANI"), QStringLiteral("Kdv"), &oranlar},
                           {QStringLiteral("MATRAH"), QStringLiteral("Matrah"), para},
                           {QStringLiteral("KDVTUTAR"), QStringLiteral("Kdv Tutarı"), para}});
        grid_kdv->setModel(model);
        grid_kdv->verticalHeader()->hide();
        grid_kdv->setEditTriggers(QAbstractItemView::NoEditTriggers);
        sag->addWidget(grid_kdv, 1);
    }
    ed_alt_isk_oran = namedLineEdit(t, "ed_alt_isk_oran");
    ed_alt_isk_tutar = namedLineEdit(t, "ed_alt_isk_tutar");
    ed_yuvarla = namedLineEdit(t, "ed_yuvarla");
    m_detayToplamlar = new QFormLayout;
    auto* altIsk = new QHBoxLayout;
    altIsk->addWidget(ed_alt_isk_oran);
    altIsk->addWidget(ed_alt_isk_tutar);
    m_detayToplamlar->addRow(QStringLiteral("Alt İskonto :"), altIsk);
    m_detayToplamlar->addRow(QStringLiteral("Toplam Yuvarla :"), ed_yuvarla);
    // The suffix keeps these object names apart from the first tab's totals, and the VAT total
    // appears only where the family has a VAT summary.
    toplamlariEkle(m_detayToplamlar, t, QStringLiteral("2"), m_kdvOzet != nullptr);
    sag->addLayout(m_detayToplamlar);

    // The document discount rate shows two decimals.
    static qv::platform::DisplayFormat oran;
    oran.setFormats(2, QStringLiteral("0.00"), QStringLiteral("0.00"));
    m_binder->bind(ed_alt_isk_oran, QStringLiteral("ALT_ISK_ORAN"), &oran);
    m_binder->bind(ed_alt_isk_tutar, QStringLiteral("ALT_ISK_TUTAR"), Frm_DataModule->para_ondalik_format);
    m_binder->bind(ed_yuvarla, QStringLiteral("YUVARLA"), Frm_DataModule->para_ondalik_format);
}

// Connects the editors to one of two reactions: a column that belongs to the header alone just
// posts the header, while one repeated in the lines goes through baslikKolonuDegisti. Call it
// after the editors are built and bound: the detail fields are skipped when tab_detay does not
// exist yet, and so is the cash box when it is not set.
void TBelgePenceresi::cerceveyiBagla()
{
    // The inner lambda keeps the pointer and not a copy of the text, so it may be given string
    // literals only.
    auto kolon = [this](const char* ad) { return [this, ad] { baslikKolonuDegisti(QString::fromLatin1(ad)); }; };
    auto kaydet = [this] { basligiKaydet(); };
    metinDegisince(ed_evrakno, [this] { numaraDegisti(); });
    if (tab_detay) {
        metinDegisince(ed_ozelalan1, kolon("OZEL_ALAN1"));
        metinDegisince(ed_ozelalan2, kolon("OZEL_ALAN2"));
        metinDegisince(ed_ozelalan3, kolon("OZEL_ALAN3"));
        metinDegisince(ed_alt_isk_oran, [this] { ed38PropertiesEditValueChanged(); });
        metinDegisince(ed_alt_isk_tutar, [this] { ed38PropertiesEditValueChanged(); });
        metinDegisince(ed_yuvarla, [this] { ed40PropertiesEditValueChanged(); });
        for (QLineEdit* e : {ed_unvani, ed_adres, ed_adres_devami, ed_vergi_dairesi, ed_vergi_no, ed_ozel_alan_1,
                             ed_ozel_alan_2, ed_teslim_sekli, ed_aciklama, ed_teslim_eden, ed_teslim_alan})
            if (e)
                metinDegisince(e, kaydet);
        ayrilincaKaydet(ed_teslim_yeri);
        ayrilincaKaydet(ed_notlar);
        // An order's lines carry the delivery date too.
        tarihDegisince(ed_teslim_tarihi, QStringLiteral("TESLIM_TARIHI"), [this] {
            if (m_satirlar && m_satirlar->fieldIndex(QStringLiteral("TESLIM_TARIHI")) >= 0)
                baslikKolonuDegisti(QStringLiteral("TESLIM_TARIHI"));
            else
                basligiKaydet();
        });
        tarihDegisince(ed_gonderim_tarihi, QStringLiteral("GONDERIM_TARIHI"), kaydet);
    }
    metinDegisince(ed_vade, kaydet);
    tarihDegisince(ed_tarih, QStringLiteral("TARIH"), kolon("TARIH"));
    connect(ed_saat, &QTimeEdit::editingFinished, this, kaydet);
    // The due date posts when it is entered or left.
    odaktaKaydet(ed_vade_tarihi);
    odaktaKaydet(ed_vade);
    // activated is sent for a choice made by the user and not when the program changes the index,
    // so loading the header does not count as a new account.
    connect(ed_cari, &QComboBox::activated, this, [this] { cariDegisti(); });
    connect(bt_cari_sec, &QPushButton::clicked, this, &TBelgePenceresi::bt_cari_secClick);
    connect(bt_yeni_cari, &QPushButton::clicked, this, [this] { yeniCariEkle(ed_cari); });
    connect(bt_cari_kart, &QPushButton::clicked, this, [this] { cariKartiniGoster(); });
    connect(bt_yazdir, &QPushButton::clicked, this, [this] { bt_yazdirClick(); });
    if (m_kasaKutusu)
        connect(m_kasaKutusu, &QComboBox::activated, this, [this] { kasaDegisti(); });
    // What the database computed and the balance follow every re-read.
    connect(Frm_DataModule->Tbl_Bakiye, &DataSet::resetDone, this, &TBelgePenceresi::bakiyeyiGoster);
}

void TBelgePenceresi::cariDegisti()
{
    baslikKolonuDegisti(QStringLiteral("CARI_ID"));
}

void TBelgePenceresi::numaraDegisti()
{
    baslikKolonuDegisti(QStringLiteral("EVRAK_NO"));
}

void TBelgePenceresi::bt_cari_secClick()
{
    if (bt_cari_sec->isEnabled() && cariyiSec(ed_cari))
        cariDegisti();
}

// The template window is told what to print through the global Sablon_Turu, so that is set before
// it opens. The flush brings texts still being typed into the header first, and the editors are
// loaded again afterwards.
void TBelgePenceresi::bt_yazdirClick()
{
    if (saltOkunur() || !bt_yazdir->isEnabled())
        return;
    m_binder->flush();
    Sablon_Turu = m_aile.sablonTuru;
    Sablon_Ac();
    basligiGoster();
}

// Opens the lookup tables and fills the cash box before the editors are loaded, so that their
// items exist by then. In a view it finally disables the frame's editors; the list is tested for
// null because a window may lack the due date, the cash box or the detail tab.
void TBelgePenceresi::cerceveyiGoster(const QString& tipAdi)
{
    if (m_kasaKutusu) {
        TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Kasa);
        qv::accounts::fillLookup(m_kasaKutusu, Frm_DataModule->Tbl_Kasa, QStringLiteral("KASA"));
    }
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Depo_Lkp);
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tanimlar);
    m_binder->load();
    lbl_tipi->setText(tipAdi);
    ilkSekmeyiGoster();
    kasaGorunumu();
    // The qualified name runs this class's own FormShow even when a derived window overrides it,
    // so an override can call cerceveyiGoster without being entered again.
    TBelgePenceresi::FormShow();
    if (!saltOkunur())
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{
             bt_yazdir, bt_yeni_cari, bt_cari_kart, bt_cari_sec, ed_evrakno, ed_tarih, ed_saat, ed_cari, ed_vade,
             ed_vade_tarihi, m_kasaKutusu, ed_unvani, ed_adres, ed_adres_devami, ed_vergi_dairesi, ed_vergi_no,
             ed_ozel_alan_1, ed_ozel_alan_2, ed_gonderim_tarihi, ed_teslim_tarihi, ed_teslim_sekli, ed_teslim_yeri,
             ed_notlar, ed_aciklama, ed_ozelalan1, ed_ozelalan2, ed_ozelalan3, ed_teslim_eden, ed_teslim_alan,
             ed_alt_isk_oran, ed_alt_isk_tutar, ed_yuvarla})
        if (w)
            w->setEnabled(false);
}

// Leaves at once in a window built without the balance labels. With no balance row the labels are
// blanked instead of showing a zero.
void TBelgePenceresi::bakiyeyiGoster()
{
    if (!lbl_borc)
        return;
    DataSet* b = Frm_DataModule->Tbl_Bakiye;
    const bool var = b->isActive() && !b->isEmpty();
    const auto* para = Frm_DataModule->para_ondalik_format;
    auto yaz = [&](QLabel* l, const char* kolon) {
        const auto n = b->fieldByName(QString::fromLatin1(kolon)).asNumeric();
        l->setText(var ? para->format(n.units(), n.scale()) : QString());
    };
    yaz(lbl_borc, "BORC");
    yaz(lbl_alacak, "ALACAK");
    yaz(lbl_bakiye, "BAKIYE");
    lbl_bakiye_txt->setText(var ? b->value(QStringLiteral("BAKIYE_TXT")).toString() : QString());
}

// Handles the two posting flags. For the account flag the header is posted and the balance read
// again. For the stock flag the header's STOK_ISLE is copied to the lines, one post each; without
// lines the method returns before posting, and the flag waits in the header for its next post.
void TBelgePenceresi::isleDegisti(bool cari)
{
    if (saltOkunur())
        return;
    DataSet* h = m_baslik;
    if (cari) {
        basligiKaydet();
        bakiyeyiAc();
        return;
    }
    DataSet* l = m_satirlar;
    if (!satirVar(l))
        return;
    basligiKaydet();
    // Lines from waybills keep theirs: the waybill moved the stock.
    const QString irsaliye = QStringLiteral("IRSALIYE_ID");
    // Where IRSALIYE_ID is the family's own link from line to header, it is filled on the
    // document's own lines and says nothing about their origin, so it must not exclude them.
    const bool irsaliyeli = l->fieldIndex(irsaliye) >= 0 && m_aile.baslikAnahtari != irsaliye;
    const QVariant deger = h->value(QStringLiteral("STOK_ISLE"));
    kaydet(l);
    for (l->first(); !l->eof(); l->next()) {
        if (irsaliyeli && !l->fieldByName(irsaliye).isNull())
            continue;
        l->edit();
        l->fieldByName(QStringLiteral("STOK_ISLE")).setValue(deger);
        l->post();
    }
}

void TBelgePenceresi::kasaGorunumu()
{
    if (m_kasaKutusu)
        m_kasaKutusu->setVisible(m_baslik->value(m_kapaliKolonu).toString() == QStringLiteral("True"));
}

// Posts the flag, reads back the row and brings the cash box in line with it: with KASA_ID 3 and
// the flag no longer "True", KASA_ID becomes null in a second post. The header is put back into
// edit before the editors are loaded, so typing can go on.
void TBelgePenceresi::kapaliDegisti()
{
    if (saltOkunur())
        return;
    DataSet* h = m_baslik;
    basligiKaydet();
    h->refresh();
    // Left empty, never 0: a cash box that is no row.
    if (h->value(m_kapaliKolonu).toString() != QStringLiteral("True")
        && !h->fieldByName(QStringLiteral("KASA_ID")).isNull()) {
        h->edit();
        h->fieldByName(QStringLiteral("KASA_ID")).setValue(QVariant());
        h->post();
    }
    h->edit();
    m_binder->load();
    kasaGorunumu();
}

// The header has to be posted before the balance is read, otherwise the query would not see the
// new cash box.
void TBelgePenceresi::kasaDegisti()
{
    if (saltOkunur())
        return;
    DataSet* h = m_baslik;
    basligiKaydet();
    h->refresh();
    h->edit();
    bakiyeyiAc();
}

// Mode 3 is the view Belge_Ac opens, mode 4 a view standing over another document. The methods
// that change data ask this first and return without a message.
bool TBelgePenceresi::saltOkunur() const
{
    return mod() == 3 || mod() == 4;
}

// Read through the family's pointer at each call, so the answer changes as soon as the mode does,
// for instance when FormClose sets it to 0. A family without a mode counts as 0, which is
// editable.
int TBelgePenceresi::mod() const
{
    return m_aile.mod ? *m_aile.mod : 0;
}

int TBelgePenceresi::tipi() const
{
    return int(m_baslik->fieldByName(QStringLiteral("TIPI")).asInteger());
}

int TBelgePenceresi::girisCikis() const
{
    return int(m_baslik->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInteger());
}

// Gives false after the message and puts the focus on the account editor, so a caller can simply
// stop.
bool TBelgePenceresi::cariVar()
{
    if (!m_baslik->fieldByName(QStringLiteral("CARI_ID")).isNull())
        return true;
    qv::platform::dialogs().info(QStringLiteral("Cari Hesap Seçiniz."), QStringLiteral("Bilgi"));
    if (QWidget* w = cariEditoru())
        w->setFocus();
    return false;
}

bool TBelgePenceresi::sayacYazilabilir()
{
    return m_aile.sayacYazilir;
}

void TBelgePenceresi::tuslariBagla(QPushButton* ekle, QPushButton* sil, QPushButton* yazdir)
{
    if (ekle)
        m_tuslar->bind(QKeyCombination(Qt::Key_Insert), ekle);
    if (sil)
        m_tuslar->bind(QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), sil);
    if (yazdir)
        m_tuslar->bind(QKeyCombination(Qt::ControlModifier, Qt::Key_P), yazdir);
}

void TBelgePenceresi::incelemedeKapat(const QList<QWidget*>& kontroller)
{
    if (!saltOkunur())
        return;
    for (QWidget* w : kontroller)
        if (w)
            w->setEnabled(false);
}

void TBelgePenceresi::FormShow()
{
    if (saltOkunur())
        bt_kaydet->setEnabled(false);
    if (m_aile.bakiye)
        bakiyeyiAc();
    kdvOzetiniAc();
}

// The query text is set anew each time, because Tbl_Bakiye belongs to the data module and may hold
// something else. The labels are not written here: bakiyeyiGoster is connected to the dataset's
// reset and fills them.
void TBelgePenceresi::bakiyeyiAc()
{
    DataSet* b = Frm_DataModule->Tbl_Bakiye;
    if (!m_aile.bakiye || !b || !m_baslik)
        return;
    b->close();
    b->setSelectSql(qv::shell::cariBakiyeSorgusu());
    b->setParam(QStringLiteral("p1"), m_baslik->value(QStringLiteral("CARI_ID")));
    b->open();
}

// Closing and opening runs the summary's query again, which is how it picks up lines posted since.
void TBelgePenceresi::kdvOzetiniAc()
{
    if (!m_kdvOzet)
        return;
    m_kdvOzet->close();
    m_kdvOzet->open();
}

// The first edit makes sure there is an open row to post, even when no editor has touched it; the
// last one leaves the header ready for the editors. Nothing is committed, so "İptal" can still
// undo it.
void TBelgePenceresi::basligiKaydet()
{
    DataSet* h = m_baslik;
    if (saltOkunur() || !h || !h->isActive())
        return;
    h->edit();
    h->post();
    h->edit();
}

// Posts the header and then writes the column's value to each line, one post per line: a new TARIH
// on a document with three lines makes one header post and three line posts. The column must exist
// in both tables. Families without satirlariYenile stop after the header, and a new account also
// reads the balance again, whether there are lines or not.
void TBelgePenceresi::baslikKolonuDegisti(const QString& kolon)
{
    DataSet* h = m_baslik;
    DataSet* l = m_satirlar;
    if (saltOkunur() || !h || !h->isActive())
        return;
    const bool numara = kolon.compare(QStringLiteral("EVRAK_NO"), Qt::CaseInsensitive) == 0;
    // A number typed into a document without lines waits for the next post.
    if (numara && !satirVar(l))
        return;
    basligiKaydet();
    if (!m_aile.satirlariYenile)
        return;
    if (kolon.compare(QStringLiteral("CARI_ID"), Qt::CaseInsensitive) == 0 && m_aile.bakiye)
        bakiyeyiAc();
    if (!satirVar(l))
        return;
    // Read after the header's post, so the lines get the value as the header now holds it.
    const QVariant deger = h->value(kolon);
    // A line still in edit is posted before the walk moves away from it. The walk ends behind the
    // last line, so the line that was current before is not current afterwards.
    kaydet(l);
    for (l->first(); !l->eof(); l->next()) {
        l->edit();
        l->fieldByName(kolon).setValue(deger);
        l->post();
    }
}

// Serves both the discount rate and the discount amount. The discount is spread over the lines
// first; the VAT summary and the balance are read after that, since they depend on the result.
void TBelgePenceresi::ed38PropertiesEditValueChanged()
{
    DataSet* h = m_baslik;
    DataSet* l = m_satirlar;
    if (saltOkunur() || !h || !l || !h->isActive() || !l->isActive())
        return;
    qv::stock::spreadHeaderDiscount(h, l);
    kdvOzetiniAc();
    if (m_aile.bakiye)
        bakiyeyiAc();
}

// Rounding needs at least one line; on an empty document the value just stays in the header.
void TBelgePenceresi::ed40PropertiesEditValueChanged()
{
    DataSet* h = m_baslik;
    if (saltOkunur() || !h || !h->isActive() || !satirVar(m_satirlar))
        return;
    qv::stock::applyHeaderRounding(h);
    if (m_aile.bakiye)
        bakiyeyiAc();
}

// The line is edited and posted with no new value of its own: the post itself is wanted, made
// after the header has been stored and both rows read again. The balance comes last so that it
// sees the result.
void TBelgePenceresi::tevkifatDegisti()
{
    DataSet* h = m_baslik;
    DataSet* l = m_satirlar;
    if (saltOkunur() || !h || !h->isActive() || !satirVar(l))
        return;
    basligiKaydet();
    h->refresh();
    l->refresh();
    l->edit();
    l->post();
    if (m_aile.bakiye)
        bakiyeyiAc();
}

// Posts the current line twice, the second time on top of what the first post left in the row, and
// leaves it in edit for further typing. The summary and the balance follow the posts, as they are
// read from the database.
void TBelgePenceresi::satirDegisti()
{
    DataSet* l = m_satirlar;
    if (saltOkunur() || !satirVar(l))
        return;
    l->edit();
    l->post();
    l->edit();
    l->post();
    l->edit();
    kdvOzetiniAc();
    if (m_aile.bakiye)
        bakiyeyiAc();
}

// Saves in a fixed order: flush the editors, let kaydetmeyeUygun refuse, post the side tables, the
// lines and the header, commit, then move the counter, notify the lists and close. A refusal
// leaves the window open with nothing committed.
void TBelgePenceresi::bt_kaydetClick()
{
    if (saltOkunur() || !bt_kaydet->isEnabled())
        return;
    DataSet* h = m_baslik;
    // What is still typed into an editor belongs to the saved document.
    m_binder->flush();
    if (!kaydetmeyeUygun())
        return;

    // What decides the counter, read before the rows are posted and committed.
    const bool sayac = m_aile.sayacTuru > 0 && mod() == 1 && h
                       && h->value(QStringLiteral("GIRIS_CIKIS")).toInt() == 2
                       && !h->value(QStringLiteral("EVRAK_NO")).toString().trimmed().isEmpty()
                       && !Yeni_No.at(size_t(m_aile.sayacTuru)).isEmpty() && sayacYazilabilir();

    yanTablolariKaydet();
    kaydet(m_satirlar);
    kaydet(h);
    Frm_DataModule->Tr_Edit->commitRetaining();

    // The counter moves only once the document itself is saved.
    if (sayac) {
        DataSet* t = Frm_DataModule->Tbl_Tanimlar;
        // The counter is written under Tr_Edit1, a transaction of its own, so a failure here
        // leaves the committed document as it is.
        Sayac_Yaz(t, m_aile.sayacKolonu, Yeni_No.at(size_t(m_aile.sayacTuru)));
        Frm_DataModule->Tr_Edit1->commitRetaining();
        t->refresh();
    }

    // The key is read before bitir, because closing the window closes the header dataset.
    const qint64 id = m_baslik->fieldByName(QStringLiteral("ID")).asInteger();
    for (qv::ui::Aile a : m_aile.bildirilenler)
        qv::ui::bildir(a, id);
    kaydedildi();
    bitir(QDialog::Accepted);
}

void TBelgePenceresi::bt_iptalClick()
{
    // A view opened from inside another document (or a view the family
    // treats so) shares Tr_Edit with the document behind it.
    if (mod() != m_aile.incelemeModu) {
        // Pending rows are cancelled before the rollback, the lines ahead of their header, so that
        // no dataset is left in edit on a row the rollback takes away. The settings table gets the
        // same treatment under Tr_Edit1 and is then read again.
        yanTablolariIptal();
        iptalEt(m_satirlar);
        iptalEt(m_baslik);
        if (Frm_DataModule->Tr_Edit->isActive())
            Frm_DataModule->Tr_Edit->rollbackRetaining();
        DataSet* t = Frm_DataModule->Tbl_Tanimlar;
        iptalEt(t);
        if (Frm_DataModule->Tr_Edit1->isActive())
            Frm_DataModule->Tr_Edit1->rollbackRetaining();
        if (t && t->isActive())
            t->refresh();
    }
    bitir(QDialog::Rejected);
}

// Copies header values to the account's card: `ayni` names columns spelled alike in both, `farkli`
// holds pairs of header column and card column. The flush brings in texts still being typed. The
// card is committed at once, so a later "İptal" of the document does not take it back.
void TBelgePenceresi::cariKartinaYaz(const QStringList& ayni, const QList<std::pair<QString, QString>>& farkli)
{
    const QVariant cari = m_baslik->value(QStringLiteral("CARI_ID"));
    if (saltOkunur() || cari.isNull() || !cari.isValid())
        return;
    m_binder->flush();
    DataSet* c = Frm_DataModule->Tbl_CariGuncel;
    if (!TFrm_DataModule::anahtarlaAc(c, cari)) {
        c->close();
        return;
    }
    c->edit();
    for (const QString& kolon : ayni)
        c->fieldByName(kolon).setValue(m_baslik->value(kolon));
    for (const auto& [baslikKolonu, kartKolonu] : farkli)
        c->fieldByName(kartKolonu).setValue(m_baslik->value(baslikKolonu));
    c->post();
    c->transaction()->commitRetaining();
    c->close();
    qv::platform::dialogs().info(QStringLiteral("Cari Kart Bilgileri Güncellendi."), QStringLiteral("Bilgi"));
}

// Gives the family's datasets back in the state the next opening expects: closed, with no pending
// row, and writable again after a view, since Belge_Ac had switched that off. Whether this was a
// view is noted first and the mode is reset last, because both saltOkunur and the balance test
// depend on it.
void TBelgePenceresi::FormClose()
{
    const bool goruntu = saltOkunur();
    if (m_kdvOzet)
        m_kdvOzet->close();
    // The document behind a mode 4 view still shows its balance.
    if (m_aile.bakiye && mod() != 4 && Frm_DataModule && Frm_DataModule->Tbl_Bakiye)
        Frm_DataModule->Tbl_Bakiye->close();
    for (DataSet* ds : {m_satirlar, m_baslik}) {
        if (!ds)
            continue;
        iptalEt(ds);
        ds->close();
        if (goruntu)
            ds->setCanModify(true);
    }
    if (m_aile.mod)
        *m_aile.mod = 0;
}

// The flag is set first, as reject() does nothing until then. The closing work runs before done()
// ends the dialog with its result.
void TBelgePenceresi::bitir(int sonuc)
{
    m_kapaniyor = true;
    kapanisiYap();
    done(sonuc);
}

void TBelgePenceresi::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // A view is left by Esc as by its "İptal"; a document being edited
        // only through its buttons.
        if (saltOkunur() && bt_iptal->isEnabled())
            bt_iptal->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TBelgePenceresi::setVisible(bool visible)
{
    // Shown as large as its content where the screen has the room (Qt would
    // stop at two thirds of the screen); the application shrinks it to the
    // screen and the tabs scroll.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Resized)) {
        // The layout is worked out now, so that sizeHint already counts all the widgets.
        if (layout())
            layout()->activate();
        // resize() sets WA_Resized itself, so a later show keeps the size the window has by then.
        resize(sizeHint());
    }
    QDialog::setVisible(visible);
}

// QDialog routes Esc and a window close request through here. Ignoring them until bitir has
// started makes sure the datasets are cancelled and closed on the way out.
void TBelgePenceresi::reject()
{
    if (m_kapaniyor)
        QDialog::reject();
}

// Opens a saved document in the family's datasets and shows its window, with true only when it was
// shown. `acik` stops a second window, which would take over the same datasets. A missing right or
// a deleted record also gives false.
bool Belge_Ac(const qv::shell::BelgeAilesi& aile, qint64 id, bool incele, bool acik,
              const std::function<void()>& goster)
{
    if (acik || !qv::shell::checkRight(incele ? QStringLiteral("INCELE") : QStringLiteral("DEGISTIR")))
        return false;
    DataSet* h = aile.baslik();
    DataSet* l = aile.satirlar();
    if (!TFrm_DataModule::anahtarlaAc(h, id)) {
        // Deleted by another copy since the list was read.
        h->close();
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Bilgi"));
        return false;
    }
    TFrm_DataModule::ensureOpen(l);
    if (incele) {
        // Both datasets refuse changes from here until FormClose allows them again.
        h->setCanModify(false);
        l->setCanModify(false);
    } else {
        h->edit();
    }
    // Set before goster, since the window reads the mode while it is being shown: 3 makes it a
    // view, 0 leaves it editable.
    if (aile.mod)
        *aile.mod = incele ? 3 : 0;
    goster();
    return true;
}

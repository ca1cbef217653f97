/*
 * Enters, edits, views and copies current-account vouchers of nine kinds, from debit notes to
 * transfers between two accounts. The functions at the end share one FisAcici, which creates the
 * window, while the base supplies the header record that the constructor's editors are bound to
 * through m_binder. Accounts chosen in a box, in the picker or cleared with Delete pass through
 * hesabiAta, which writes the key, saves the header and redraws the box. Code that changes the
 * record directly flushes the binder first, so that text still in an editor is not lost.
 * kaydetmeyeUygun decides whether the accounts suffice for saving.
 */
#include "accounts/cari_fis.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_sec.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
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

namespace {

// In a transfer CARI_ID is the debited account and VIRMAN_CARI_ID the credited one; the other
// kinds use CARI_ID alone. hesabiAta tells the two apart by these strings.
const QString kCariId = QStringLiteral("CARI_ID");
const QString kVirmanCariId = QStringLiteral("VIRMAN_CARI_ID");
const QString kUyari = QStringLiteral("Uyarı");

const qv::shell::BelgeAilesi& aile()
{
    return qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::CariFis);
}

FisAcici& acici()
{
    // Created on first use and shared by the open functions below. The first lambda reads the
    // global pointer each time it is called, so it reports whether a window is open at that
    // moment.
    static FisAcici a(aile(), [] { return Frm_Cari_Fis != nullptr; },
                      [](QWidget* ust) { return new TFrm_Cari_Fis(ust); });
    return a;
}

bool bos(const QVariant& v)
{
    // A null value and a QVariant that was never set both count as no account.
    return v.isNull() || !v.isValid();
}

} // namespace

const QList<FisTuru>& cariFisTurleri()
{
    // The number is what TIPI stores, so existing ones must keep their meaning; 9 is also tested
    // directly in VirmanAlanDuzenle and kaydetmeyeUygun. Kinds 5 to 8, the opening and
    // carried-over balances, have no report layout. The closing flag is set for kinds 2, 4, 6 and
    // 8.
    static const QList<FisTuru> turler = {
        {1, QStringLiteral("BORÇ DEKONTU"), QStringLiteral("Borç Dekontu"), QStringLiteral("borc_dekont.fr3")},
        {2, QStringLiteral("ALACAK DEKONTU"), QStringLiteral("Alacak Dekontu"), QStringLiteral("alacak_dekont.fr3"), true},
        {3, QStringLiteral("TAHSİLAT"), QStringLiteral("Tahsilat"), QStringLiteral("tahsilat.fr3")},
        {4, QStringLiteral("ÖDEME"), QStringLiteral("Ödeme"), QStringLiteral("tediye.fr3"), true},
        {5, QStringLiteral("AÇILIŞ BORÇ"), QStringLiteral("Açılış Borç"), {}},
        {6, QStringLiteral("AÇILIŞ ALACAK"), QStringLiteral("Açılış Alacak"), {}, true},
        {7, QStringLiteral("DEVİR BORÇ"), QStringLiteral("Devir Borç"), {}},
        {8, QStringLiteral("DEVİR ALACAK"), QStringLiteral("Devir Alacak"), {}, true},
        {9, QStringLiteral("CARİ VİRMAN"), QStringLiteral("Cari Virman"), QStringLiteral("cari_virman.fr3")},
    };
    return turler;
}

QString cariFisTurAdi(int tipi)
{
    // A number outside the table gives an empty string.
    for (const FisTuru& t : cariFisTurleri())
        if (t.tipi == tipi)
            return t.menu;
    return {};
}

TFrm_Cari_Fis::TFrm_Cari_Fis(QWidget* parent)
    : TFisPenceresi(aile(), QStringLiteral("Cari"), cariFisTurleri(), parent)
    , m_tek(Frm_Cari_Fis, this)
{
    setObjectName(QStringLiteral("Frm_Cari_Fis"));
    setWindowTitle(QStringLiteral("Cari İşlemler"));
    // The base has already made these buttons; the members only point to the same objects under
    // this window's names.
    btn_kaydet = bt_kaydet;
    btn_kaydet->setObjectName(QStringLiteral("btn_kaydet"));
    cxButton2 = bt_iptal;
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton5 = bt_tasarla;
    cxButton5->setObjectName(QStringLiteral("cxButton5"));

    ed_tipi = qv::platform::namedComboBox(this, "ed_tipi");
    for (const FisTuru& t : turler())
        ed_tipi->addItem(t.baslik, t.tipi);
    // Shows the kind without letting the user change it, since the visible fields and the checks
    // depend on it.
    ed_tipi->setEnabled(false);

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    auto* bilgi = new QWidget(cxPageControl1);
    bilgi->setObjectName(QStringLiteral("cxTabSheet1"));
    cxPageControl1->addTab(bilgi, QStringLiteral("&Cari İşlem Bilgisi"));
    ed_notlar = new QPlainTextEdit(cxPageControl1);
    ed_notlar->setObjectName(QStringLiteral("ed_notlar"));
    cxPageControl1->addTab(ed_notlar, QStringLiteral("&Notlar"));

    auto tarih = [this](const char* ad) {
        QDateEdit* e = qv::platform::optionalDateEdit(this, ad);
        // Lets eventFilter see the Delete key before the date editor does.
        e->installEventFilter(this);
        return e;
    };
    ed_tarih = tarih("ed_tarih");
    ed_saat = new QTimeEdit(this);
    ed_saat->setObjectName(QStringLiteral("ed_saat"));
    ed_evrakno = qv::platform::namedLineEdit(this, "ed_evrakno");
    ed_vade_tarihi = tarih("ed_vade_tarihi");
    ed5 = qv::platform::namedLineEdit(this, "ed5");
    ed5->setAlignment(Qt::AlignRight);
    cxButton6 = qv::platform::namedButton(this, "cxButton6", QStringLiteral("Açıklama : CARİ HESABA MAHSUBEN Ekle"));
    ed_aciklama = qv::platform::namedLineEdit(this, "ed_aciklama");
    ed_ozel_alan1 = qv::platform::namedLineEdit(this, "ed_ozel_alan1");
    ed_ozel_alan2 = qv::platform::namedLineEdit(this, "ed_ozel_alan2");
    ed_ozel_alan3 = qv::platform::namedLineEdit(this, "ed_ozel_alan3");
    lbl_cari = new QLabel(QStringLiteral("Cari Hesap"), this);
    lbl_cari->setObjectName(QStringLiteral("lbl_cari"));
    ed4 = qv::accounts::cariKutusu(this, "ed4");
    cxButton3 = qv::platform::namedButton(this, "cxButton3", QStringLiteral("+"));
    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("Seç"));
    lbl_virman = new QLabel(QStringLiteral("Alacaklı Hesap :"), this);
    lbl_virman->setObjectName(QStringLiteral("lbl_virman"));
    ed_virman = qv::accounts::cariKutusu(this, "ed_virman");
    bt_virman_yeni = qv::platform::namedButton(this, "bt_virman_yeni", QStringLiteral("+"));
    cxButton4 = qv::platform::namedButton(this, "cxButton4", QStringLiteral("Seç"));
    for (QComboBox* kutu : {ed4, ed_virman}) {
        kutu->setMinimumWidth(260);
        kutu->installEventFilter(this);
        // In an editable box the keys go to its line edit, so the filter is needed on both.
        // lineEdit() is null for a box that is not editable, so cariKutusu has to return editable
        // ones.
        kutu->lineEdit()->installEventFilter(this);
    }

    auto* form = new QGridLayout(bilgi);
    int satir = 0;
    // Adds one labelled row and moves satir on. It captures satir by reference, so its calls can
    // mix with the rows placed by hand, which must advance the counter themselves.
    auto alan = [&](const QString& baslik, QWidget* editor, QWidget* yan = nullptr, QWidget* yan2 = nullptr) {
        form->addWidget(new QLabel(baslik, bilgi), satir, 0);
        form->addWidget(editor, satir, 1);
        if (yan)
            form->addWidget(yan, satir, 2);
        if (yan2)
            form->addWidget(yan2, satir, 3);
        ++satir;
    };
    alan(QStringLiteral("Tarih/Saat :"), ed_tarih, ed_saat);
    alan(QStringLiteral("Evrak No :"), ed_evrakno);
    alan(QStringLiteral("Vade Tarihi :"), ed_vade_tarihi);
    alan(QStringLiteral("İşlem Tutarı :"), ed5);
    form->addWidget(cxButton6, satir++, 1);
    alan(QStringLiteral("Açıklama :"), ed_aciklama);
    alan(QStringLiteral("Özel Alan 1 :"), ed_ozel_alan1);
    alan(QStringLiteral("Özel Alan 2 :"), ed_ozel_alan2);
    alan(QStringLiteral("Özel Alan 3 :"), ed_ozel_alan3);
    // The account rows are placed by hand because their labels are members: VirmanAlanDuzenle
    // rewords one and hides the other.
    form->addWidget(lbl_cari, satir, 0);
    form->addWidget(ed4, satir, 1);
    form->addWidget(cxButton3, satir, 2);
    form->addWidget(cxButton1, satir++, 3);
    form->addWidget(lbl_virman, satir, 0);
    form->addWidget(ed_virman, satir, 1);
    form->addWidget(bt_virman_yeni, satir, 2);
    form->addWidget(cxButton4, satir++, 3);
    bakiyePaneli(form, satir);
    // An empty row further down takes the spare height, which keeps the fields together at the
    // top.
    form->setRowStretch(satir + 3, 1);

    // The two account boxes are missing here on purpose: hesabiAta writes their keys and goster
    // fills them from the record.
    m_binder->bind(ed_tipi, QStringLiteral("TIPI"));
    m_binder->bind(ed_tarih, QStringLiteral("TARIH"));
    m_binder->bind(ed_saat, QStringLiteral("SAAT"));
    m_binder->bind(ed_evrakno, QStringLiteral("EVRAK_NO"));
    m_binder->bind(ed_vade_tarihi, QStringLiteral("VADE_TARIHI"));
    m_binder->bind(ed5, QStringLiteral("TUTAR"), Frm_DataModule->para_ondalik_format);
    m_binder->bind(ed_aciklama, QStringLiteral("ACIKLAMA"));
    m_binder->bind(ed_ozel_alan1, QStringLiteral("OZEL_ALAN1"));
    m_binder->bind(ed_ozel_alan2, QStringLiteral("OZEL_ALAN2"));
    m_binder->bind(ed_ozel_alan3, QStringLiteral("OZEL_ALAN3"));
    m_binder->bind(ed_notlar, QStringLiteral("NOTLAR"));

    // activated fires only when the user picks an entry, not when code changes the box, so
    // redrawing it from the record does not lead back into hesabiAta.
    connect(ed4, &QComboBox::activated, this, [this] { hesabiAta(kCariId, qv::accounts::lookupKey(ed4)); });
    connect(ed_virman, &QComboBox::activated, this,
            [this] { hesabiAta(kVirmanCariId, qv::accounts::lookupKey(ed_virman)); });
    // editingFinished comes on Enter or when the focus leaves, so the header is not saved at each
    // keystroke.
    connect(ed5, &QLineEdit::editingFinished, this, &TFrm_Cari_Fis::ed5PropertiesEditValueChanged);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Cari_Fis::cxButton1Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Cari_Fis::cxButton4Click);
    connect(cxButton3, &QPushButton::clicked, this, [this] { cxButton3Click(ed4); });
    connect(bt_virman_yeni, &QPushButton::clicked, this, [this] { cxButton3Click(ed_virman); });
    connect(cxButton6, &QPushButton::clicked, this, &TFrm_Cari_Fis::cxButton6Click);

    // The inputs to close when a voucher is only viewed; a new editor has to be added here as
    // well. ed_tipi is absent because it is disabled in any case.
    incelemedeKapat({ed_tarih, ed_saat, ed_evrakno, ed_vade_tarihi, ed5, cxButton6, ed_aciklama, ed_ozel_alan1,
                     ed_ozel_alan2, ed_ozel_alan3, ed4, cxButton3, cxButton1, ed_virman, bt_virman_yeni, cxButton4,
                     ed_notlar});

    auto* ust = new QHBoxLayout;
    ust->addWidget(ed_tipi, 1);
    auto* duzen = new QVBoxLayout(this);
    duzen->addLayout(ust);
    duzen->addWidget(cxPageControl1, 1);
    duzen->addLayout(dugmeler());
}

TFrm_Cari_Fis::~TFrm_Cari_Fis()
{
    // Done here while this class still exists in full: once the base destructor runs, virtual
    // calls no longer reach the overrides of this class.
    kapanisiBitir();
}

void TFrm_Cari_Fis::FormShow()
{
    TFisPenceresi::FormShow();
    ed_tarih->setFocus();
}

void TFrm_Cari_Fis::goster()
{
    TFisPenceresi::goster();
    DataSet* h = baslik();
    // Without a current row the boxes and the balance get an invalid value instead of a key left
    // from an earlier voucher.
    const bool var = h->isActive() && h->recNo() >= 0;
    kutuyuGoster(ed4, var ? h->value(kCariId) : QVariant());
    kutuyuGoster(ed_virman, var ? h->value(kVirmanCariId) : QVariant());
    VirmanAlanDuzenle();
    bakiyeyiAc(var ? h->value(kCariId) : QVariant());
}

void TFrm_Cari_Fis::VirmanAlanDuzenle()
{
    // Kind 9 is the transfer, the only one with a second account. For the others its label, box
    // and buttons are hidden.
    const bool virman = tipi() == 9;
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_virman, ed_virman, bt_virman_yeni, cxButton4})
        w->setVisible(virman);
    lbl_cari->setText(virman ? QStringLiteral("Borçlu Hesap") : QStringLiteral("Cari Hesap"));
}

// The one place where an account key is written. It does nothing for a voucher that is read-only
// or has no current row.
void TFrm_Cari_Fis::hesabiAta(const QString& kolon, const QVariant& id)
{
    DataSet* h = baslik();
    if (saltOkunur() || !h->isActive() || h->recNo() < 0)
        return;
    // Moves pending editor text into the record first; the save below would otherwise miss it.
    m_binder->flush();
    h->edit();
    h->fieldByName(kolon).setValue(bos(id) ? QVariant() : id);
    // The balance shown belongs to CARI_ID, so only that column goes through the handler that
    // reloads it. The credited account is just saved and redrawn.
    if (kolon == kCariId) {
        ed4PropertiesEditValueChanged();
    } else {
        basligiKaydet();
        kutuyuGoster(ed_virman, h->value(kVirmanCariId));
    }
}

void TFrm_Cari_Fis::ed4PropertiesEditValueChanged()
{
    // Saves before the key is read back, so the box and the balance show what the record now
    // holds.
    basligiKaydet();
    DataSet* h = baslik();
    kutuyuGoster(ed4, h->value(kCariId));
    const QVariant cari = h->value(kCariId);
    if (!bos(cari))
        bakiyeyiAc(cari);
}

void TFrm_Cari_Fis::ed5PropertiesEditValueChanged()
{
    DataSet* h = baslik();
    if (saltOkunur() || !h->isActive() || h->recNo() < 0)
        return;
    // Must come before the null test, which looks at the record and not at the editor. After 250
    // is typed, the flush puts it into TUTAR, the header is saved and an open balance is reloaded;
    // with the amount left empty nothing is saved.
    m_binder->flush();
    if (h->fieldByName(QStringLiteral("TUTAR")).isNull())
        return;
    basligiKaydet();
    if (Frm_DataModule->Tbl_Bakiye->isActive())
        bakiyeyiAc(h->value(kCariId));
}

void TFrm_Cari_Fis::cxButton1Click()
{
    // The order of the tests matters: a picker that is already open is not opened again, and
    // Secilen_Cari_Id is read only after the picker has reported a choice.
    if (saltOkunur() || Frm_Cari_Sec || !Cari_Sec_Ac(this) || Secilen_Cari_Id.isEmpty())
        return;
    // By the key the picker answered, never by the title: titles repeat.
    hesabiAta(kCariId, Secilen_Cari_Id.toLongLong());
}

void TFrm_Cari_Fis::cxButton4Click()
{
    if (saltOkunur() || Frm_Cari_Sec || !Cari_Sec_Ac(this) || Secilen_Cari_Id.isEmpty())
        return;
    hesabiAta(kVirmanCariId, Secilen_Cari_Id.toLongLong());
}

void TFrm_Cari_Fis::cxButton3Click(QComboBox* kutu)
{
    if (saltOkunur())
        return;
    // The card works in its own transaction: the voucher's posted row stays
    // pending whatever the card does. A new account is only offered.
    if (Cari_Kart_Yeni(this)) {
        qv::accounts::yeniCariyiSun(kutu);
        // Redraws the voucher's fields after the new account was put on offer; the record itself
        // still names the account it had before.
        goster();
    }
    kutu->setFocus();
}

void TFrm_Cari_Fis::cxButton6Click()
{
    DataSet* h = baslik();
    if (saltOkunur() || !h->isActive() || h->recNo() < 0)
        return;
    // The flush keeps what was typed in the other fields, because load() then refills the editors
    // from the record. The fixed text replaces any earlier description, and the header is not
    // saved at this point.
    m_binder->flush();
    h->edit();
    h->fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("CARİ HESABA MAHSUBEN"));
    m_binder->load();
}

bool TFrm_Cari_Fis::kaydetmeyeUygun()
{
    DataSet* h = baslik();
    const bool borclu = !bos(h->value(kCariId));
    // A transfer needs both accounts, and they must differ. The cursor goes to the missing one, or
    // to ed4 when both are missing. The comparison waits until both are known to be filled: 12
    // against 12 is refused, 12 against 15 passes.
    if (tipi() == 9) {
        const bool alacakli = !bos(h->value(kVirmanCariId));
        if (!borclu || !alacakli) {
            qv::platform::dialogs().warning(QStringLiteral("Cari Hesap Seçiniz !"), kUyari);
            (borclu ? ed_virman : ed4)->setFocus();
            return false;
        }
        if (h->fieldByName(kCariId).asInteger() == h->fieldByName(kVirmanCariId).asInteger()) {
            qv::platform::dialogs().warning(QStringLiteral("Borçlu ve Alacaklı Hesap Aynı Olamaz !"), kUyari);
            return false;
        }
        return true;
    }
    if (!borclu) {
        qv::platform::dialogs().warning(QStringLiteral("Cari Hesap Seçiniz !"), kUyari);
        ed4->setFocus();
        return false;
    }
    return true;
}

void TFrm_Cari_Fis::raporSlotlari()
{
    // Gives the report the balance table under the name R5.
    Frm_DataModule_Rapor->bindSlot(QStringLiteral("R5"), Frm_DataModule->Tbl_Bakiye);
}

bool TFrm_Cari_Fis::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast to QKeyEvent holds only for key events. In a
    // read-only voucher the key passes on to the base untouched.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && !saltOkunur()) {
        // Delete empties the dates and the account boxes.
        if (auto* e = qobject_cast<QDateEdit*>(watched)) {
            // The earliest date of the editor stands for an empty one. Returning true here and
            // below stops the key, so the editor does not also delete a character.
            e->setDate(e->minimumDate());
            return true;
        }
        if (watched == ed4 || watched == ed4->lineEdit()) {
            hesabiAta(kCariId, QVariant());
            return true;
        }
        if (watched == ed_virman || watched == ed_virman->lineEdit()) {
            hesabiAta(kVirmanCariId, QVariant());
            return true;
        }
    }
    return TFisPenceresi::eventFilter(watched, event);
}

void TFrm_Cari_Fis::FormClose()
{
    TFisPenceresi::FormClose();
}

bool Cari_Fis_Yeni(QWidget* parent, int tipi)
{
    // The opener gets the kind by its name, which is empty for a number not in the table.
    return acici().yeni(parent, QStringLiteral("Cari"), cariFisTurAdi(tipi));
}

bool Cari_Fis_Duzenle(QWidget* parent, qint64 id)
{
    // This function and the next two differ only in the mode handed to the shared opener.
    return acici().ac(parent, id, Fisi_Duzenle);
}

bool Cari_Fis_Incele(QWidget* parent, qint64 id)
{
    return acici().ac(parent, id, Fisi_Incele);
}

bool Cari_Fis_Kopyala(QWidget* parent, qint64 id)
{
    return acici().ac(parent, id, Fisi_Kopyala);
}

void registerCariFisWindow()
{
    acici().kaydet(QStringLiteral("CariFis"));
}

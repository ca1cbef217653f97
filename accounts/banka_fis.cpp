/*
 * Builds the bank voucher window on the shared money-voucher base and supplies what depends on the
 * voucher's kind. The numeric code from tipi() drives both halves: Panel_Ayarla() picks the
 * visible fields by it, and kaydetmeyeUygun() and gonderilebilir() pick their checks by it. Those
 * checks read the header dataset, not the widgets, so a box must be tied to the same field that
 * its check reads. The account boxes are filled from lookup datasets in the shared data module and
 * are rebuilt after a card window closes. Outside callers come in through the free functions at
 * the end, which share one opener object.
 */
#include "accounts/banka_fis.h"

#include "accounts/accountsui.h"
#include "accounts/banka_kart.h"
#include "accounts/kasa_fis.h"
#include "accounts/kasa_kart.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>

using qv::data::DataSet;

namespace {

// The same constants tie the bank, counter bank and cash boxes to their fields and are read back
// by the checks, so a box and its check cannot drift apart. CARI_ID is only checked here; this
// constructor does not bind ed_cari.
const QString kBankaId = QStringLiteral("BANKA_ID");
const QString kVirmanBankaId = QStringLiteral("VIRMAN_BANKA_ID");
const QString kCariId = QStringLiteral("CARI_ID");
const QString kKasaId = QStringLiteral("KASA_ID");
const QString kUyari = QStringLiteral("Uyarı");

// Both the opener and the base constructor take the family from here, so the two cannot disagree.
const qv::shell::BelgeAilesi& aile()
{
    return qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::BankaFis);
}

FisAcici& acici()
{
    // Built on the first call and then shared by the openers and the registration. The first
    // lambda looks at Frm_Banka_Fis each time it is called, so its answer follows whether a
    // voucher window exists at that moment.
    static FisAcici a(aile(), [] { return Frm_Banka_Fis != nullptr; },
                      [](QWidget* ust) { return new TFrm_Banka_Fis(ust); });
    return a;
}

// A bank account offered by its name and account number.
void bankalariDoldur(QComboBox* kutu, DataSet* bankalar)
{
    // The chosen ID is kept before clear() drops it, because a refill can move the same account to
    // another row.
    const QVariant secili = qv::accounts::lookupKey(kutu);
    kutu->clear();
    const int ad = bankalar->fieldIndex(QStringLiteral("BANKA_ADI"));
    const int no = bankalar->fieldIndex(QStringLiteral("HESAP_NO"));
    const int id = bankalar->fieldIndex(QStringLiteral("ID"));
    // The two-argument arg() replaces both markers in one pass, so a percent sign inside a bank
    // name is not taken for a marker. An account without a number shows just its name, as
    // trimmed() removes the two spaces.
    for (int satir = 0; satir < bankalar->recordCount(); ++satir)
        kutu->addItem(QStringLiteral("%1  %2")
                          .arg(bankalar->valueAt(satir, ad).toString(), bankalar->valueAt(satir, no).toString())
                          .trimmed(),
                      bankalar->valueAt(satir, id));
    // Qt selects the first item when an empty box is filled, so the index must be set even when
    // nothing was chosen; otherwise the first bank would appear selected. findData() also gives -1
    // for an account that is gone, which leaves the box blank.
    kutu->setCurrentIndex(secili.isValid() ? kutu->findData(secili) : -1);
}

} // namespace

const QList<FisTuru>& bankaFisTurleri()
{
    // Each row holds the code, the upper-case and mixed-case captions and an .fr3 form name. Only
    // the two transfers, the deposit and the withdrawal name a form; the other kinds leave it
    // empty.
    static const QList<FisTuru> turler = {
        {133, QStringLiteral("GELEN HAVALE/EFT"), QStringLiteral("Gelen Havale/EFT"), QStringLiteral("Banka_Gelen_Havale.fr3")},
        {134, QStringLiteral("GİDEN HAVALE/EFT"), QStringLiteral("Giden Havale/EFT"), QStringLiteral("Banka_Giden_Havale.fr3")},
        {1311, QStringLiteral("PARA YATIRMA"), QStringLiteral("Para Yatırma"), QStringLiteral("Banka_Nakit_Yatan.fr3")},
        {1310, QStringLiteral("PARA ÇEKME"), QStringLiteral("Para Çekme"), QStringLiteral("Banka_Nakit_Cekilen.fr3")},
        {131, QStringLiteral("DİĞER BORÇ İŞLEMİ"), QStringLiteral("Diğer Borç İşlemi"), {}},
        {132, QStringLiteral("DİĞER ALACAK İŞLEMİ"), QStringLiteral("Diğer Alacak İşlemi"), {}},
        {135, QStringLiteral("AÇILIŞ BORÇ"), QStringLiteral("Açılış Borç"), {}},
        {136, QStringLiteral("AÇILIŞ ALACAK"), QStringLiteral("Açılış Alacak"), {}},
        {137, QStringLiteral("DEVİR BORÇ"), QStringLiteral("Devir Borç"), {}},
        {138, QStringLiteral("DEVİR ALACAK"), QStringLiteral("Devir Alacak"), {}},
        {139, QStringLiteral("HESAP VİRMAN"), QStringLiteral("Hesap Virman"), {}},
    };
    return turler;
}

QString bankaFisTurAdi(int tipi)
{
    return fisTurAdi(bankaFisTurleri(), tipi);
}

// The editors used but not created here, such as ed_tarih, ed_tutar and ed_cari, come from the
// base, which is built first. m_tek ties this window to Frm_Banka_Fis, the pointer the opener
// tests.
TFrm_Banka_Fis::TFrm_Banka_Fis(QWidget* parent)
    : TParaFisi(aile(), QStringLiteral("Banka"), bankaFisTurleri(), parent)
    , m_tek(Frm_Banka_Fis, this)
{
    setObjectName(QStringLiteral("Frm_Banka_Fis"));
    setWindowTitle(QStringLiteral("Banka İşlemleri"));

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    auto* bilgi = new QWidget(cxPageControl1);
    cxPageControl1->addTab(bilgi, QStringLiteral("&Banka İşlem Bilgisi"));
    ed_notlar = new QPlainTextEdit(cxPageControl1);
    ed_notlar->setObjectName(QStringLiteral("ed_notlar"));
    cxPageControl1->addTab(ed_notlar, QStringLiteral("&Notlar"));

    lbl_havale_eft = new QLabel(QStringLiteral("Havale/EFT :"), this);
    ed_havale_eft = qv::platform::namedComboBox(this, "ed_havale_eft");
    ed_havale_eft->addItems({QStringLiteral("HAVALE"), QStringLiteral("EFT"), QStringLiteral("ÖDEME TALİMATI")});
    ed_banka = qv::platform::namedComboBox(this, "ed_banka");
    bt_banka_yeni = qv::platform::namedButton(this, "bt_banka_yeni", QStringLiteral("+"));

    auto* form = new QGridLayout(bilgi);
    int satir = 0;
    // satir is captured by reference, so rows and panels share one counter: the eight calls below
    // fill rows 0 to 7, the three panels take 8 to 10, and the stretch lands on row 11.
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
    alan(QStringLiteral("Evrak No :"), ed_evrakno, lbl_havale_eft, ed_havale_eft);
    alan(QStringLiteral("İşlem Tutarı :"), ed_tutar, bt_mahsuben);
    alan(QStringLiteral("Açıklama :"), ed_aciklama);
    alan(QStringLiteral("Özel Alan 1 :"), ed_ozel_alan1);
    alan(QStringLiteral("Özel Alan 2 :"), ed_ozel_alan2);
    alan(QStringLiteral("Özel Alan 3 :"), ed_ozel_alan3);
    alan(QStringLiteral("Banka Hesabı :"), ed_banka, bt_banka_yeni);

    // One of three panels below the bank account, by kind.
    auto panel = [&](const char* ad, const QString& baslik, QComboBox* kutu, std::initializer_list<QPushButton*> dugmeler) {
        // Caption, box and buttons go into one widget so that Panel_Ayarla() can hide them with a
        // single call; adding them to the layout makes them children of that widget.
        auto* p = new QWidget(bilgi);
        p->setObjectName(QString::fromLatin1(ad));
        auto* duzen = new QHBoxLayout(p);
        duzen->setContentsMargins(0, 0, 0, 0);
        auto* etiket = new QLabel(baslik, p);
        // Each panel has its own layout and does not share the grid's caption column, so a common
        // minimum width keeps the boxes of the panels in line.
        etiket->setMinimumWidth(140);
        duzen->addWidget(etiket);
        kutu->setMinimumWidth(260);
        duzen->addWidget(kutu, 1);
        for (QPushButton* b : dugmeler)
            duzen->addWidget(b);
        form->addWidget(p, satir++, 0, 1, 4);
        return p;
    };
    pnl_cari = panel("pnl_cari", QStringLiteral("Cari Hesap :"), ed_cari, {bt_cari_yeni, bt_cari_sec});
    ed_kasa = qv::platform::namedComboBox(this, "ed_kasa");
    bt_kasa_yeni = qv::platform::namedButton(this, "bt_kasa_yeni", QStringLiteral("+"));
    pnl_kasa = panel("pnl_kasa", QStringLiteral("Kasa Hesabı :"), ed_kasa, {bt_kasa_yeni});
    ed_virman_banka = qv::platform::namedComboBox(this, "ed_virman_banka");
    bt_virman_yeni = qv::platform::namedButton(this, "bt_virman_yeni", QStringLiteral("+"));
    pnl_virman = panel("pnl_virman", QStringLiteral("Karşı Banka (Alacak) :"), ed_virman_banka, {bt_virman_yeni});
    form->setRowStretch(satir, 1);

    m_binder->bind(ed_havale_eft, QStringLiteral("HAVALE_EFT"));
    m_binder->bind(ed_notlar, QStringLiteral("NOTLAR"));
    // These boxes show a name but stand for an account ID, so they are tied as key boxes and not
    // through the plain binder.
    anahtarKutusu(ed_banka, kBankaId);
    anahtarKutusu(ed_virman_banka, kVirmanBankaId);
    anahtarKutusu(ed_kasa, kKasaId);

    // Both bank buttons share one handler; the box passed in is the one that gets the focus back.
    connect(bt_banka_yeni, &QPushButton::clicked, this, [this] { bt_banka_yeniClick(ed_banka); });
    connect(bt_virman_yeni, &QPushButton::clicked, this, [this] { bt_banka_yeniClick(ed_virman_banka); });
    connect(bt_kasa_yeni, &QPushButton::clicked, this, &TFrm_Banka_Fis::bt_kasa_yeniClick);

    // Lists only the controls added by this class. A new editor here has to join the list as well.
    incelemedeKapat({ed_havale_eft, ed_banka, bt_banka_yeni, ed_kasa, bt_kasa_yeni, ed_virman_banka, bt_virman_yeni,
                     ed_notlar});

    duzeniKur(cxPageControl1);
}

TFrm_Banka_Fis::~TFrm_Banka_Fis()
{
    // Runs while the object is still a TFrm_Banka_Fis: once the base destructor begins, virtual
    // calls such as FormClose() no longer reach the overrides of this class.
    kapanisiBitir();
}

void TFrm_Banka_Fis::lookuplariDoldur()
{
    // One bank dataset feeds both bank boxes, so the counter account is chosen from the same rows
    // as the main one.
    TFrm_DataModule* dm = Frm_DataModule;
    for (DataSet* ds : {dm->Tbl_Banka_Lkp, dm->Tbl_Kasa_Lkp})
        TFrm_DataModule::ensureOpen(ds);
    bankalariDoldur(ed_banka, dm->Tbl_Banka_Lkp);
    bankalariDoldur(ed_virman_banka, dm->Tbl_Banka_Lkp);
    qv::accounts::fillLookup(ed_kasa, dm->Tbl_Kasa_Lkp, QStringLiteral("KASA"));
}

void TFrm_Banka_Fis::Panel_Ayarla()
{
    const int t = tipi();
    const bool cari = t == 133 || t == 134;
    pnl_cari->setVisible(cari);
    // The transfer type shares a row with the document number and has no panel, so its label and
    // box are hidden one by one.
    lbl_havale_eft->setVisible(cari);
    ed_havale_eft->setVisible(cari);
    pnl_virman->setVisible(t == 139);
    pnl_kasa->setVisible(t == 1310 || t == 1311);
    // Zero means that the code matched no group, and the window then keeps its height.
    int yukseklik = 0;
    if (t == 131 || t == 132 || (t >= 135 && t <= 138))
        yukseklik = 380;
    else if (cari || t == 139 || t == 1310 || t == 1311)
        yukseklik = 400;
    // The heights are given for 96 dpi: at 120 dpi, 400 becomes 500 and 380 becomes 475.
    // Multiplying first matters, since 120 / 96 in integers would be 1.
    if (yukseklik)
        resize(width(), yukseklik * logicalDpiY() / 96);
    ed_tarih->setFocus();
}

void TFrm_Banka_Fis::goster()
{
    TFisPenceresi::goster();
    Panel_Ayarla();
}

void TFrm_Banka_Fis::bt_banka_yeniClick(QComboBox* kutu)
{
    if (saltOkunur())
        return;
    // The bank rows are reread whatever came of the card window, and before the boxes are rebuilt,
    // so that a new account can be offered.
    Banka_Kart_Yeni(this);
    Frm_DataModule->Tbl_Banka_Lkp->fullRefresh();
    lookuplariDoldur();
    kutu->setFocus();
}

void TFrm_Banka_Fis::bt_kasa_yeniClick()
{
    if (saltOkunur())
        return;
    Kasa_Kart_Ac(this, true);
    lookuplariDoldur();
    ed_kasa->setFocus();
}

bool TFrm_Banka_Fis::gonderilebilir()
{
    // The comparison, with its message, runs only for 139; any other kind passes at once because
    // it has no counter bank.
    return tipi() != 139
           || !ayniHesap(kBankaId, kVirmanBankaId, QStringLiteral("Borçlu ve Alacaklı Banka Hesabı Aynı Olamaz !"));
}

bool TFrm_Banka_Fis::kaydetmeyeUygun()
{
    DataSet* h = baslik();
    const int t = tipi();
    // Warns, moves the focus and returns false, so each check below ends the save at the first
    // missing account. A 139 with a bank but no counter bank stops at ed_virman_banka; a 135 needs
    // the bank alone.
    auto eksik = [](const QString& mesaj, QWidget* odak) {
        qv::platform::dialogs().warning(mesaj, kUyari);
        odak->setFocus();
        return false;
    };
    const QString banka = QStringLiteral("Banka Hesabı Seçiniz !");
    if (bos(h->value(kBankaId)))
        return eksik(banka, ed_banka);
    if (t == 139 && bos(h->value(kVirmanBankaId)))
        return eksik(banka, ed_virman_banka);
    if ((t == 133 || t == 134) && bos(h->value(kCariId)))
        return eksik(QStringLiteral("Cari Hesap Seçiniz !"), ed_cari);
    if ((t == 1310 || t == 1311) && bos(h->value(kKasaId)))
        return eksik(QStringLiteral("Kasa Hesabı Seçiniz !"), ed_kasa);
    return true;
}

void TFrm_Banka_Fis::FormClose()
{
    TFisPenceresi::FormClose();
    // The data module may already be gone when the window closes, hence the test. Closing the bank
    // lookup makes the next ensureOpen() read it again.
    if (Frm_DataModule)
        Frm_DataModule->Tbl_Banka_Lkp->close();
}

bool Banka_Fis_Yeni(QWidget* parent, int tipi)
{
    // The kind is passed on as its caption, not its code: 134 goes as "Giden Havale/EFT".
    // Rewording a caption in the table changes what the opener receives.
    return acici().yeni(parent, QStringLiteral("Banka"), bankaFisTurAdi(tipi));
}

bool Banka_Fis_Duzenle(QWidget* parent, qint64 id)
{
    return acici().ac(parent, id, Fisi_Duzenle);
}

bool Banka_Fis_Incele(QWidget* parent, qint64 id)
{
    return acici().ac(parent, id, Fisi_Incele);
}

bool Banka_Fis_Kopyala(QWidget* parent, qint64 id)
{
    return acici().ac(parent, id, Fisi_Kopyala);
}

void registerBankaFisWindow()
{
    acici().kaydet(QStringLiteral("BankaFis"));
}

/*
 * Builds the receipt window on the shared document frame and gives the rest of the program its
 * openers. The constructor makes the flag boxes, the line panel and the order transfer page, binds
 * the editors to header columns through m_binder and connects their clicks. FormShow() then fills
 * the frame, the panel and the transfer object for the current record, in that order, and
 * FormClose() winds the panel and the transfer object down before the frame. The type and the
 * read-only state come from the frame, so nothing here stores them a second time.
 */
#include "documents/fis.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "documents/fatura_aktar.h"
#include "documents/fatura_satir.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/datamodule.h"
#include "shell/yenibelge.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// Returns the widget it was given, so creating, naming and assigning fit in one expression.
template <class W> W* adli(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}


// Caption that FormShow() hands to the frame. A type outside 161 to 164 gives an empty string, not
// an error: 162 yields "SATIŞ FİŞİ", 165 yields nothing.
QString tipAdi(int tipi)
{
    switch (tipi) {
    case 161: return QStringLiteral("ALIŞ FİŞ");
    case 162: return QStringLiteral("SATIŞ FİŞİ");
    case 163: return QStringLiteral("ALIŞ İADE FİŞİ");
    case 164: return QStringLiteral("SATIŞ İADE FİŞİ");
    default: return QString();
    }
}

} // namespace

TFrm_Fis::TFrm_Fis(QWidget* parent)
    : TBelgePenceresi(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Fis), parent)
{
    setObjectName(QStringLiteral("Frm_Fis"));
    setWindowTitle(QStringLiteral("Fis İşlemler"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    cerceveyiKur();
    QWidget* t = tab_genel;
    cb_cari_isle = adli(new QCheckBox(QStringLiteral("Carilere İşle"), t), "cb_cari_isle");
    cb_stok_isle = adli(new QCheckBox(QStringLiteral("Stoklara İşle"), t), "cb_stok_isle");
    cb_kapali = adli(new QCheckBox(QStringLiteral("Kapalı Fiş"), t), "cb_kapali");
    ed_kasa = qv::platform::namedComboBox(t, "ed_kasa");
    cb_yazdirildi = adli(new QCheckBox(QStringLiteral("Fiş Yazdırıldı mı ?"), t), "cb_yazdirildi");
    auto* isle = new QHBoxLayout;
    isle->addWidget(cb_cari_isle);
    isle->addWidget(cb_stok_isle);
    // Both posting flags share one block of the frame's grid: row 2, from column 2, one row high
    // and two columns wide.
    m_ust->addLayout(isle, 2, 2, 1, 2);

    satirPaneli = new TFaturaSatirlari(this);
    // A receipt has no VAT and no line detail.
    for (QWidget* w : std::initializer_list<QWidget*>{satirPaneli->bt_duzenle, satirPaneli->bt_kdv_dahil,
                                                      satirPaneli->bt_kdv_haric})
        w->hide();
    // The stretch of 1 gives the line grid the spare height; the flags and totals below keep their
    // own.
    m_genel->addWidget(satirPaneli, 1);
    auto* alt = new QHBoxLayout;
    auto* sol = new QVBoxLayout;
    auto* kapali = new QHBoxLayout;
    kapali->addWidget(cb_kapali);
    kapali->addWidget(ed_kasa);
    kapali->addStretch(1);
    sol->addLayout(kapali);
    sol->addWidget(cb_yazdirildi);
    sol->addStretch(1);
    alt->addLayout(sol, 1);
    auto* toplamlar = new QFormLayout;
    toplamlariEkle(toplamlar, t, QString(), false);
    alt->addLayout(toplamlar);
    m_genel->addLayout(alt);

    detaySekmesiniKur(true, true);
    aktarim = new TFaturaAktarim(this);
    // Receipts take order lines only.
    aktarim->tab_irsaliyeler->hide();
    aktarim->tab_bagli->hide();
    sekmeler->addTab(tab_genel, QStringLiteral("&Genel Bilgiler"));
    sekmeler->addTab(tab_detay, QStringLiteral("&Detay Bilgiler"));
    sekmeler->addTab(aktarim->tab_siparisler, QStringLiteral("Aktarılacak &Siparişler"));

    m_binder->bind(cb_cari_isle, QStringLiteral("CARI_ISLE"));
    m_binder->bind(cb_stok_isle, QStringLiteral("STOK_ISLE"));
    m_binder->bind(cb_kapali, QStringLiteral("KAPALI_FIS"));
    m_binder->bind(ed_kasa, QStringLiteral("KASA_ID"));
    m_binder->bind(cb_yazdirildi, QStringLiteral("YAZDIRILDI"));
    // Both are frame members filled in for this family, and they are set before cerceveyiBagla()
    // runs.
    m_kapaliKolonu = QStringLiteral("KAPALI_FIS");
    m_kasaKutusu = ed_kasa;

    cerceveyiBagla();
    // clicked comes from the user and not from setChecked(), so filling the boxes from a record
    // starts no save. The argument tells the two flags apart: true for the account, false for
    // stock.
    connect(cb_cari_isle, &QCheckBox::clicked, this, [this] { isleDegisti(true); });
    connect(cb_stok_isle, &QCheckBox::clicked, this, [this] { isleDegisti(false); });
    connect(cb_kapali, &QCheckBox::clicked, this, [this] { kapaliDegisti(); });
    connect(cb_yazdirildi, &QCheckBox::clicked, this, [this] { kapaliDegisti(); });
    // The page widget is passed on, not its index, so the tabs can be reordered without touching
    // this.
    connect(sekmeler, &QTabWidget::currentChanged, this, [this](int i) { aktarim->sekmeGosterildi(sekmeler->widget(i)); });
    tuslariBagla(satirPaneli->bt_ekle, satirPaneli->bt_sil, bt_yazdir);
}

// Done in this destructor because the window's own members and overrides still exist here; in the
// base destructor they would be gone.
TFrm_Fis::~TFrm_Fis()
{
    kapanisiBitir();
}

void TFrm_Fis::satirlarYenilendi()
{
    satirPaneli->satirlariYenile();
}

// m_yukleniyor is up until the panel and the transfer object are ready, which lets handlers tell
// loading from typing. The last dates and the balance are fetched after it is lowered.
void TFrm_Fis::FormShow()
{
    m_yukleniyor = true;
    cerceveyiGoster(tipAdi(tipi()));
    if (saltOkunur())
        for (QWidget* w : std::initializer_list<QWidget*>{cb_cari_isle, cb_stok_isle, cb_kapali, cb_yazdirildi})
            w->setEnabled(false);
    // Lines pulled in from orders keep the account they were ordered for.
    satirPaneli->FormShow();
    aktarim->FormShow();
    m_yukleniyor = false;
    sonTarihleriAl();
    bakiyeyiGoster();
}

void TFrm_Fis::FormClose()
{
    satirPaneli->FormClose();
    aktarim->FormClose();
    TBelgePenceresi::FormClose();
}

bool Fis_Duzenle(QWidget* parent, qint64 id)
{
    return belgeyiAc(qv::shell::BelgeAilesiTuru::Fis, Frm_Fis, parent, id, false);
}

bool Fis_Incele(QWidget* parent, qint64 id)
{
    return belgeyiAc(qv::shell::BelgeAilesiTuru::Fis, Frm_Fis, parent, id, true);
}

// Frm_Fis is a global and so is not captured: each call reads the pointer as it stands at that
// moment.
void registerReceiptWindow()
{
    qv::shell::setDocumentWindow(QStringLiteral("Fis"),
                                 {[] { return Frm_Fis != nullptr; },
                                  [] { belgePenceresiniGoster(Frm_Fis, QApplication::activeWindow()); }});
}

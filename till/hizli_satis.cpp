/*
 * Runs the till window, where scans, product tiles and shortcut keys turn into the lines of one
 * open sale. The header Tbl_Fatura and the lines Tbl_Fatura_Satir belong to Frm_DataModule, so
 * other windows work on the same rows. Hizli_Satis_Baslik() starts a sale and leaves its header in
 * edit mode; lines refer to that header by its ID. A scan passes from Ed_BarkodKeyPress() through
 * a product lookup to miktarEkle() or satirOlustur(), then to okutmaBitti(), which resets the
 * boxes and refreshes the totals. Cancelling or closing undoes the open sale through geriAl(),
 * after GonderilenSatis() has ruled out a sale already sent as an e-document.
 */
#include "till/hizli_satis.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/screens.h"
#include "platform/sound.h"
#include "platform/widgets.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "shell/yenibelge.h"
#include "shell/carikutusu.h"
#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "stock/belgesatiri.h"
#include "stock/stok_fiyat.h"
#include "stock/stok_kart.h"
#include "stock/stok_sec.h"
#include "shell/belgeaileleri.h"
#include "till/hesap.h"
#include "till/odeme.h"
#include "till/ozel_barkod.h"
#include "till/tablolar.h"
#include "ui/akislayout.h"
#include "ui/kolongenisligi.h"
#include "ui/satirgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using qv::data::DataSet;
using qv::data::Numeric;

namespace {

// The width a line box needs to show the text whole in its font.
int kutuEni(const QLineEdit* kutu, const QString& metin)
{
    // QLineEdit fills its own style option in a protected method, so the same fields are set by
    // hand here. The 4 and 2 added below stand for the inner margins the box keeps around its
    // text. The font must already be set on the box, because the text is measured in it.
    QStyleOptionFrame opt;
    opt.initFrom(kutu);
    opt.lineWidth = kutu->hasFrame() ? kutu->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, kutu) : 0;
    const QFontMetrics fm(kutu->font());
    const QMargins m = kutu->textMargins();
    const QSize icerik(fm.horizontalAdvance(metin) + 4 + m.left() + m.right(), fm.height() + 2 + m.top() + m.bottom());
    return kutu->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, icerik, kutu).width();
}

const QString kStokId = QStringLiteral("STOK_ID");
const QString kMiktar = QStringLiteral("MIKTAR");
const QString kFiyat = QStringLiteral("FIYAT");
const QString kTutar = QStringLiteral("TUTAR");
const QString kIskTutar = QStringLiteral("ISK_TUTAR");
// The half after the semicolon formats negative amounts. Both halves end in a blank, which counts
// in the width measured for the widest total.
const QString kTutarBicimi = QStringLiteral(",0.00 ;-,0.00 ");

// A setting that names a row: empty stays empty (a reference to row 0 would
// point at nothing).
QVariant ayarSatiri(const char* kolon)
{
    const QVariant v = Frm_DataModule->Tbl_Tanimlar->value(QString::fromLatin1(kolon));
    return v.isNull() || !v.isValid() ? QVariant() : v;
}

// The widest total the box may be given: the sale's GENEL_TOPLAM is a
// NUMERIC(18,4), which the database keeps in 64 bits with four decimals, so
// no total lies beyond the 64-bit limits at that scale; the negative one is
// the widest text ("-922.337.203.685.477,58 ").
QString enGenisToplam()
{
    return qv::platform::formatPicture(kTutarBicimi, std::numeric_limits<qint64>::min(), 4);
}

QString tutarMetni(const QVariant& v)
{
    const Numeric n = v.isNull() ? Numeric() : v.value<Numeric>();
    return qv::platform::formatPicture(kTutarBicimi, n.units(), n.scale());
}

Numeric sayi(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? Numeric() : v.value<Numeric>();
}

QPushButton* dugme(QWidget* parent, const char* ad, const QString& metin)
{
    QPushButton* b = qv::platform::namedButton(parent, ad, metin);
    // A click leaves the focus where it is, usually in the barcode box, so the next scan still
    // lands there and its Enter cannot press a button.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(44);
    return b;
}

} // namespace

namespace qv::till {

TillKancalari& kancalar()
{
    // Built on the first call, so another module may fill in its functions at any point of the
    // start-up. A member left empty means the step is not available, and dugmeleriAyarla() keeps
    // its button disabled.
    static TillKancalari k;
    return k;
}

bool GonderilenSatis()
{
    // A result of true means the warning has already been shown, so callers simply stop. Without
    // an open header or a current row there is nothing to protect and the answer is false.
    DataSet* h = Frm_DataModule->Tbl_Fatura;
    if (!h || !h->isActive() || h->recNo() < 0 || h->value(QStringLiteral("EF_GONDERIM_DURUM")).toInt() != 1)
        return false;
    qv::platform::dialogs().warning(QStringLiteral("Bu satış e-belge olarak gönderildi; iptal edilemez, "
                                                   "bekletilemez. Satışı ödeme alarak kapatınız."),
                                    QStringLiteral("Uyarı"));
    return true;
}

void Hizli_Satis_Baslik(int girisCikis, int tipi)
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* h = dm->Tbl_Fatura;
    // Opened before the header is filled, because ayarSatiri() reads the default customer from
    // Tbl_Tanimlar below.
    for (DataSet* ds : {h, dm->Tbl_Tanimlar, dm->Tbl_Fatura_Satir})
        TFrm_DataModule::ensureOpen(ds);
    h->append();
    h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(girisCikis);
    h->fieldByName(QStringLiteral("ISLEM_YERI")).setValue(2);
    h->fieldByName(QStringLiteral("TIPI")).setValue(tipi);
    h->fieldByName(QStringLiteral("TARIH")).setValue(QDate::currentDate());
    h->fieldByName(QStringLiteral("CARI_ID")).setValue(ayarSatiri("HIZLI_SATIS_CARI"));
    h->fieldByName(QStringLiteral("KULLANICI"))
        .setValue(Frm_DataModule_Firma->Tbl_Kullanicilar->value(QStringLiteral("ADI_SOYADI")));
    h->fieldByName(QStringLiteral("SAAT")).setValue(QTime::currentTime());
    // Fis_No() takes no argument, so the two globals that describe the document are set before it
    // is called.
    Hizli_Satis_Modu = 1;
    No_Turu = 7;
    h->fieldByName(QStringLiteral("FIS_NO")).setValue(dm->Fis_No());
    // The posted row gives the lines a header ID to refer to. Edit mode is entered again at once,
    // the state in which the rest of the till expects to find the header.
    h->post();
    h->edit();
}

} // namespace qv::till

// CustomizeWindowHint with nothing but the title hint leaves a title bar without a close button.
// The widgets are filled before the signals are connected further down, so setting them up does
// not run the handlers; adding the first items to cb_fiyat_turu, for one, already changes its
// index.
TFrm_Hizli_Satis::TFrm_Hizli_Satis(QWidget* parent)
    : Pencere(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Frm_Hizli_Satis"));
    setWindowTitle(QStringLiteral("Hızlı Satış Ekranı"));
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;

    // Information strip.
    auto* bilgi = new QHBoxLayout;
    lbl_kullanici = new QLabel(this);
    lbl_fis_no = new QLabel(this);
    lbl_tarih = new QLabel(this);
    lbl_saat = new QLabel(this);
    lbl_kullanici->setObjectName(QStringLiteral("lbl_kullanici"));
    lbl_fis_no->setObjectName(QStringLiteral("lbl_fis_no"));
    lbl_tarih->setObjectName(QStringLiteral("lbl_tarih"));
    lbl_saat->setObjectName(QStringLiteral("lbl_saat"));
    bilgi->addWidget(new QLabel(QStringLiteral("KULLANICI :"), this));
    bilgi->addWidget(lbl_kullanici);
    bilgi->addSpacing(20);
    bilgi->addWidget(new QLabel(QStringLiteral("FİŞ NO :"), this));
    bilgi->addWidget(lbl_fis_no);
    bilgi->addSpacing(20);
    bilgi->addWidget(new QLabel(QStringLiteral("TARİH :"), this));
    bilgi->addWidget(lbl_tarih);
    bilgi->addWidget(lbl_saat);
    bilgi->addStretch(1);

    // Entry strip.
    Ed_Barkod = qv::platform::namedLineEdit(this, "Ed_Barkod", 50);
    Ed_Miktar = qv::platform::namedLineEdit(this, "Ed_Miktar");
    qv::stock::setDecimalValidator(Ed_Miktar, false);
    Ed_Miktar->setText(QStringLiteral("1"));
    cxButton1 = dugme(this, "cxButton1", QStringLiteral("ÜRÜN SEÇ\n(F10)"));
    cxButton10 = dugme(this, "cxButton10", QStringLiteral("ÜRÜN\nEKLE"));
    bt_iade = dugme(this, "bt_iade", QStringLiteral("İADE"));
    Ed_Toplam = qv::platform::namedLineEdit(this, "Ed_Toplam");
    Ed_Toplam->setReadOnly(true);
    Ed_Toplam->setFocusPolicy(Qt::NoFocus);
    Ed_Toplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Ed_Toplam->setStyleSheet(QStringLiteral("QLineEdit { background: red; color: white; }"));
    QFont toplamYazisi = qv::platform::namedFont(QStringLiteral("Impact"));
    toplamYazisi.setPointSize(28);
    toplamYazisi.setBold(true);
    Ed_Toplam->setFont(toplamYazisi);
    // Measured after the font and the style sheet are set; before that the width would fit the
    // smaller default font.
    Ed_Toplam->setMinimumWidth(kutuEni(Ed_Toplam, enGenisToplam()));
    auto* giris = new QGridLayout;
    giris->addWidget(new QLabel(QStringLiteral(" BARKOD OKUT :(F6)"), this), 0, 0);
    giris->addWidget(Ed_Barkod, 1, 0);
    giris->addWidget(new QLabel(QStringLiteral(" MİKTAR :(F7)"), this), 0, 1);
    giris->addWidget(Ed_Miktar, 1, 1);
    giris->addWidget(cxButton1, 0, 2, 2, 1);
    giris->addWidget(cxButton10, 0, 3, 2, 1);
    giris->addWidget(bt_iade, 0, 4, 2, 1);
    // The total has a row of the strip's whole width: beside the boxes and
    // buttons a small screen leaves it too little for the widest total.
    giris->addWidget(Ed_Toplam, 2, 0, 1, 5);
    giris->setColumnStretch(0, 3);

    // Customer strip.
    Lkp_Cari = qv::shell::cariKutusu(this, "Lkp_Cari");
    // The strip shares the till's width with the price kind and the buttons.
    Lkp_Cari->setMinimumContentsLength(15);
    cb_fiyat_turu = qv::platform::namedComboBox(this, "cb_fiyat_turu");
    // The position decides the price kind: fiyatTuruDegisti() stores the index plus 1 in
    // Fiyat_Turu. A caption inserted in the middle would shift the kinds after it.
    cb_fiyat_turu->addItems({QStringLiteral("HIZLI SATIŞ"), QStringLiteral("FIYAT 1"), QStringLiteral("FİYAT 2"),
                             QStringLiteral("FİYAT 3"), QStringLiteral("SATIŞ FİYATI")});
    bt_cari_bilgi = dugme(this, "bt_cari_bilgi", QStringLiteral("Cari Kart\nBilgisi"));
    bt_cari_ekle = dugme(this, "bt_cari_ekle", QStringLiteral("Cari Kart\nEkle"));
    bt_fatura_bilgi = dugme(this, "bt_fatura_bilgi", QStringLiteral("Fatura\nBilgisi"));
    auto* cari = new QHBoxLayout;
    cari->addWidget(Lkp_Cari, 3);
    cari->addWidget(cb_fiyat_turu, 1);
    cari->addWidget(bt_cari_bilgi);
    cari->addWidget(bt_cari_ekle);
    cari->addWidget(bt_fatura_bilgi);

    Pnl_Iade = new QLabel(QStringLiteral("ÜRÜN İADE İŞLEMİ"), this);
    Pnl_Iade->setObjectName(QStringLiteral("Pnl_Iade"));
    Pnl_Iade->setAlignment(Qt::AlignCenter);
    Pnl_Iade->setStyleSheet(QStringLiteral("QLabel { background: red; color: white; font-weight: bold; font-size: 14pt; }"));
    // The panel's visibility also serves as the state that bt_iadeClick() reads to decide which
    // way to switch.
    Pnl_Iade->hide();

    // Lines.
    cxGrid1 = new qv::ui::SatirGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The model sits directly on the shared line dataset, so a figure typed into the grid is
    // written to the sale's own line. Column 0 must stay STOK_ADI, as it takes the stretch, and
    // the columns after it each need a format.
    m_model = new qv::data::DataSetModel(dm->Tbl_Fatura_Satir, this);
    m_model->setColumns({{QStringLiteral("STOK_ADI"), QStringLiteral("STOK ADI")},
                         {kMiktar, QStringLiteral("MİKTAR"), dm->miktar_ondalik_format, true},
                         {kFiyat, QStringLiteral("FİYAT"), dm->para_ondalik_format, true},
                         {kIskTutar, QStringLiteral("İSKONTO"), dm->para_ondalik_format},
                         {kTutar, QStringLiteral("TUTAR"), dm->para_ondalik_format}});
    cxGrid1->setModel(m_model);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    cxGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The figures take what their captions and amounts of millions need, the
    // product's name the rest.
    for (int k = 1; k < m_model->columnCount(); ++k) {
        // The loop starts at 1 because the name column has no format, and the format pointer is
        // used here without a test.
        const auto& kolon = m_model->columns().at(k);
        qv::ui::kolonuSigdir(cxGrid1, k, {kolon.format->format(kolon.field == kMiktar ? 99999 : 9999999.99)});
    }
    // A product's name is read whole at the till: on a small screen the
    // grid keeps room for thirty letters of it and the tiles take less.
    int rakamlar = 0;
    // Adds up the widths that the loop above has just set, so it has to stay after it.
    for (int k = 1; k < m_model->columnCount(); ++k)
        rakamlar += cxGrid1->horizontalHeader()->sectionSize(k);
    cxGrid1->setMinimumWidth(rakamlar + 30 * cxGrid1->fontMetrics().averageCharWidth()
                             + cxGrid1->verticalHeader()->sizeHint().width()
                             + cxGrid1->verticalScrollBar()->sizeHint().width() + 2 * cxGrid1->frameWidth());
    // Needs the selection model that setModel() creates, so it cannot move above that call.
    m_model->bindSelection(cxGrid1->selectionModel());
    lbl_satir_sayisi = new QLabel(this);
    lbl_tutar_toplam = new QLabel(this);
    lbl_iskonto_toplam = new QLabel(this);
    lbl_satir_sayisi->setObjectName(QStringLiteral("lbl_satir_sayisi"));
    lbl_tutar_toplam->setObjectName(QStringLiteral("lbl_tutar_toplam"));
    lbl_iskonto_toplam->setObjectName(QStringLiteral("lbl_iskonto_toplam"));
    auto* altToplam = new QHBoxLayout;
    altToplam->addWidget(lbl_satir_sayisi);
    altToplam->addStretch(1);
    altToplam->addWidget(lbl_iskonto_toplam);
    altToplam->addWidget(lbl_tutar_toplam);

    bt_urun_iptal = dugme(this, "bt_urun_iptal", QStringLiteral("ÜRÜN İPTAL\n(F8)"));
    bt_miktar = dugme(this, "bt_miktar", QStringLiteral("MİKTAR\n(F9)"));
    bt_fiyat = dugme(this, "bt_fiyat", QStringLiteral("FİYAT\n(F11)"));
    cxButton13 = dugme(this, "cxButton13", QStringLiteral("FİYAT SEÇ\n(ALT+F)"));
    bt_indirim = dugme(this, "bt_indirim", QStringLiteral("İNDİRİM\n(ALT+D)"));
    bt_fiyat_gor = dugme(this, "bt_fiyat_gor", QStringLiteral("FİYAT GÖR\n(F12)"));
    bt_alinan = dugme(this, "bt_alinan", QStringLiteral("ALINAN\nÜRÜNLER"));
    auto* satirDugmeleri = new QVBoxLayout;
    for (QPushButton* b : {bt_urun_iptal, bt_miktar, bt_fiyat, cxButton13, bt_indirim, bt_fiyat_gor, bt_alinan})
        satirDugmeleri->addWidget(b);
    satirDugmeleri->addStretch(1);
    auto* satirlar = new QGridLayout;
    satirlar->addLayout(satirDugmeleri, 0, 0, 2, 1);
    satirlar->addWidget(cxGrid1, 0, 1);
    satirlar->addLayout(altToplam, 1, 1);

    bt_nakit = dugme(this, "bt_nakit", QStringLiteral("NAKİT\n(F2)"));
    bt_kkarti = dugme(this, "bt_kkarti", QStringLiteral("KREDİ KARTI\n(F3)"));
    bt_veresiye = dugme(this, "bt_veresiye", QStringLiteral("VERESİYE\n(F4)"));
    bt_parcali = dugme(this, "bt_parcali", QStringLiteral("PARÇALI ÖDEME\n(ALT+P)"));
    bt_beklet = dugme(this, "bt_beklet", QStringLiteral("BEKLET\n(CTRL+F10)"));
    bt_bekleyen = dugme(this, "bt_bekleyen", QStringLiteral("BEKLEYEN\n(CTRL+F11)"));
    bt_satis_iptal = dugme(this, "bt_satis_iptal", QStringLiteral("SATIŞ\nİPTAL"));
    bt_kapat = dugme(this, "bt_kapat", QStringLiteral("KAPAT\n(F5)"));
    // Wraps to a second row where the screen is narrow.
    auto* odeme = new qv::ui::AkisLayout;
    for (QPushButton* b : {bt_nakit, bt_kkarti, bt_veresiye, bt_parcali, bt_beklet, bt_bekleyen, bt_satis_iptal, bt_kapat})
        odeme->addWidget(b);

    auto* sol = new QVBoxLayout;
    sol->addLayout(bilgi);
    sol->addLayout(giris);
    sol->addLayout(cari);
    sol->addWidget(Pnl_Iade);
    sol->addLayout(satirlar, 1);
    sol->addLayout(odeme);

    // Tiles: groups above, their products below, laid out by hand.
    Pnl_Gruplar = new QWidget(this);
    Pnl_Gruplar->setObjectName(QStringLiteral("Pnl_Gruplar"));
    Pnl_Gruplar->setFixedHeight(154);
    auto* kaydir = new QScrollArea(this);
    // Created without a parent because setWidget() hands it over to the scroll area. As the area
    // does not resize it, its width is fixed below and its height comes from karolariDiz().
    Pnl_Urunler = new QWidget;
    Pnl_Urunler->setObjectName(QStringLiteral("Pnl_Urunler"));
    kaydir->setWidget(Pnl_Urunler);
    kaydir->setWidgetResizable(false);
    kaydir->setFrameShape(QFrame::NoFrame);
    auto* sag = new QVBoxLayout;
    sag->addWidget(Pnl_Gruplar);
    sag->addWidget(kaydir, 1);

    auto* ana = new QHBoxLayout(this);
    ana->addLayout(sol, 1);
    ana->addLayout(sag);
    // The tiles take what the left part leaves of the work area, up to 400
    // pixels and no fewer than three product tiles a row.
    const int kaydirmaCubugu = 20;
    const QMargins kenar = ana->contentsMargins();
    // The left side's minimum width is only right once its layouts are filled, which is why the
    // tiles are sized this late.
    const int kalan = qv::platform::availableAreaFor(this).marginsRemoved(qv::platform::windowFrameMargins(this)).width()
                      - kenar.left() - kenar.right() - ana->spacing() - sol->minimumSize().width() - kaydirmaCubugu;
    // A product tile takes 84 pixels, 80 and a gap of 4, after a left margin of 4, so the lower
    // bound is 256. A remainder of 200 gives 256, one of 300 gives 300 and one of 900 gives 400.
    const int karoEni = std::clamp(kalan, 4 + 3 * 84, 400);
    Pnl_Gruplar->setFixedWidth(karoEni);
    Pnl_Urunler->setFixedWidth(karoEni);
    kaydir->setFixedWidth(karoEni + kaydirmaCubugu);

    pm_urun = new QMenu(this);
    pm_urun->setObjectName(QStringLiteral("pm_urun"));
    // The action carries no product itself; urunFiyatGuncel() takes it from Sag_Tik_Urun, which
    // the tile sets on the right click.
    connect(pm_urun->addAction(QStringLiteral("Stok Kartı Fiyat Güncelle")), &QAction::triggered, this,
            &TFrm_Hizli_Satis::urunFiyatGuncel);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrm_Hizli_Satis::Timer1Timer);

    // One single-row product query per scan or tile, each prepared once.
    Tbl_Stok_Sorgu = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Stok_Sorgu->setObjectName(QStringLiteral("Tbl_Stok_Sorgu"));
    Tbl_Stok_Sorgu->setSelectSql(QStringLiteral("SELECT * FROM STOK WHERE id = :P1"));
    Tbl_Stok_Sorgu->setSingleRow(true);
    m_barkodSorgu = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    m_barkodSorgu->setSelectSql(QStringLiteral("SELECT * FROM STOK WHERE BARKOD = :P1 ROWS 1"));
    m_barkodSorgu->setSingleRow(true);
    // A scan's line is keyed, written and read back in one trip; the
    // invoice window's lines keep their key from the moment they are added.
    dm->Tbl_Fatura_Satir->setInsertInOneTrip(true);

    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Hizli_Satis::cxButton1Click);
    connect(cxButton10, &QPushButton::clicked, this, &TFrm_Hizli_Satis::cxButton10Click);
    connect(bt_iade, &QPushButton::clicked, this, &TFrm_Hizli_Satis::bt_iadeClick);
    connect(bt_urun_iptal, &QPushButton::clicked, this, &TFrm_Hizli_Satis::bt_urun_iptalClick);
    connect(cxButton13, &QPushButton::clicked, this, &TFrm_Hizli_Satis::cxButton13Click);
    connect(bt_cari_bilgi, &QPushButton::clicked, this, &TFrm_Hizli_Satis::bt_cari_bilgiClick);
    connect(bt_cari_ekle, &QPushButton::clicked, this, &TFrm_Hizli_Satis::bt_cari_ekleClick);
    // odemeAl() does the same work around the four payment windows; the button decides just which
    // opener it gets.
    connect(bt_nakit, &QPushButton::clicked, this, [this] { odemeAl(Nakit_Satis_Ac); });
    connect(bt_kkarti, &QPushButton::clicked, this, [this] { odemeAl(KKarti_Satis_Ac); });
    connect(bt_veresiye, &QPushButton::clicked, this, [this] { odemeAl(Veresiye_Satis_Ac); });
    connect(bt_parcali, &QPushButton::clicked, this, [this] { odemeAl(Parcali_Odeme_Ac); });
    connect(bt_satis_iptal, &QPushButton::clicked, this, &TFrm_Hizli_Satis::bt_satis_iptalClick);
    connect(bt_kapat, &QPushButton::clicked, this, &TFrm_Hizli_Satis::bt_kapatClick);
    // The steps of later windows, through their hooks; the focus comes back
    // to the barcode box except after a discount, a price pick, the taken
    // products and the held sales.
    const std::pair<QPushButton*, std::function<void()> qv::till::TillKancalari::*> kancali[] = {
        {bt_miktar, &qv::till::TillKancalari::miktarGiris},   {bt_fiyat, &qv::till::TillKancalari::fiyatGiris},
        {bt_indirim, &qv::till::TillKancalari::indirim},      {bt_fiyat_gor, &qv::till::TillKancalari::fiyatGor},
        {bt_alinan, &qv::till::TillKancalari::alinanUrunler}, {bt_beklet, &qv::till::TillKancalari::beklet},
        {bt_bekleyen, &qv::till::TillKancalari::bekleyen},    {bt_fatura_bilgi, &qv::till::TillKancalari::faturaBilgisi}};
    // The pairs live in a local array, so the lambda copies the button and the member pointer
    // instead of referring to them.
    for (const auto& [b, k] : kancali)
        connect(b, &QPushButton::clicked, this, [this, k, b] {
            // The function is looked up on each click, so one registered after the window was
            // built is found as well.
            const auto& f = qv::till::kancalar().*k;
            if (!f)
                return;
            f();
            toplamlariGoster();
            if (b != bt_indirim && b != bt_alinan && b != bt_bekleyen)
                Ed_Barkod->setFocus();
        });
    // activated is sent for a choice by the user and not for a change made in code, so filling the
    // box from the sale does not write the customer back.
    connect(Lkp_Cari, &QComboBox::activated, this, [this] { cariDegisti(); });
    connect(cb_fiyat_turu, &QComboBox::currentIndexChanged, this, &TFrm_Hizli_Satis::fiyatTuruDegisti);
    connect(Ed_Barkod, &QLineEdit::returnPressed, this, &TFrm_Hizli_Satis::Ed_BarkodKeyPress);
    connect(dm->Tbl_Fatura_Satir, &DataSet::currentChanged, this, &TFrm_Hizli_Satis::dugmeleriAyarla);
    // A quantity or price typed into the grid: the line and the header are
    // read back by the post, the sale's figures follow.
    connect(dm->Tbl_Fatura_Satir, &DataSet::afterPost, this, [this] {
        // While the flag is set, satirOlustur() or cariDegisti() is posting lines and its caller
        // or the method itself refreshes the totals once at the end.
        if (!m_yukleniyor)
            toplamlariGoster();
    });
    Ed_Barkod->installEventFilter(this);
    Lkp_Cari->installEventFilter(this);
    // An application-wide filter lets the shortcuts work whichever widget of the till has the
    // focus; eventFilter() leaves out other windows.
    qApp->installEventFilter(this);

    // Creating: the work area, the lookups the till reads.
    qv::platform::setOuterGeometry(this, qv::platform::availableAreaFor(this));
    for (DataSet* ds : {dm->Tbl_Depo, dm->Tbl_Kasa, dm->Tbl_Tanimlar})
        TFrm_DataModule::ensureOpen(ds);
}

TFrm_Hizli_Satis::~TFrm_Hizli_Satis()
{
    // Taken off first, so that no key reaches the filter while the window is being torn down.
    qApp->removeEventFilter(this);
    kapanisiBitir();
    // The data module may already be gone when the window is destroyed. Otherwise the shared line
    // dataset gets back the setting the constructor changed.
    if (Frm_DataModule)
        Frm_DataModule->Tbl_Fatura_Satir->setInsertInOneTrip(false);
}

DataSet* TFrm_Hizli_Satis::satirlar() const
{
    return Frm_DataModule->Tbl_Fatura_Satir;
}

DataSet* TFrm_Hizli_Satis::baslik() const
{
    return Frm_DataModule->Tbl_Fatura;
}

void TFrm_Hizli_Satis::FormShow()
{
    // When the box already stands at index 0 no change signal is sent, so Fiyat_Turu is set by
    // hand as well.
    cb_fiyat_turu->setCurrentIndex(0);
    Fiyat_Turu = 1;
    // Called once directly, because the timer's first tick comes a second later and the clock
    // would be blank until then.
    Timer1Timer();
    Timer1->start();
    lbl_kullanici->setText(Frm_DataModule_Firma->Tbl_Kullanicilar->value(QStringLiteral("ADI_SOYADI")).toString());
    Ed_Barkod->setFocus();
    IadeModuGuncel();
    GrupStokGuncel();
    toplamlariGoster();
    // Called last, when the tiles, the totals and the state of the buttons are in place.
    if (qv::till::kancalar().gosterildi)
        qv::till::kancalar().gosterildi();
}

void TFrm_Hizli_Satis::baslikGoster()
{
    DataSet* h = baslik();
    lbl_fis_no->setText(h->value(QStringLiteral("FIS_NO")).toString());
    Ed_Toplam->setText(tutarMetni(h->value(QStringLiteral("GENEL_TOPLAM"))));
    // The customer is read by its key only when the sale's customer is
    // another than the one the box shows.
    const QVariant cari = h->value(QStringLiteral("CARI_ID"));
    // With no customer in the sale, the box counts as right if nothing is selected in it;
    // otherwise its key is compared with the sale's.
    if (cari.isNull() ? Lkp_Cari->currentIndex() < 0 : cari == Lkp_Cari->currentData())
        return;
    // The flag makes cariDegisti() return at once should the selection below reach it, so showing
    // a customer does not rewrite the sale's lines.
    m_yukleniyor = true;
    Lkp_Cari->sec(cari);
    m_yukleniyor = false;
}

void TFrm_Hizli_Satis::toplamlariGoster()
{
    DataSet* s = satirlar();
    baslikGoster();
    const int isk = s->fieldIndex(kIskTutar);
    // A closed dataset counts as no lines, so the labels then show zero instead of the figures of
    // an earlier sale.
    const int n = s->isActive() ? s->recordCount() : 0;
    Numeric i(0, 2);
    // Reads by row number and needs no moveTo(), so the line selected in the grid stays selected.
    for (int r = 0; r < n; ++r)
        i += sayi(s->valueAt(r, isk));
    lbl_satir_sayisi->setText(QStringLiteral("Satır : %1").arg(n));
    // What the customer pays, as the total box shows it: the lines' TUTAR is
    // quantity times price, before any discount or rounding.
    lbl_tutar_toplam->setText(tutarMetni(baslik()->value(QStringLiteral("GENEL_TOPLAM"))));
    lbl_iskonto_toplam->setText(tutarMetni(QVariant::fromValue(i)));
    dugmeleriAyarla();
}

void TFrm_Hizli_Satis::dugmeleriAyarla()
{
    DataSet* s = satirlar();
    // The sale's state decides the buttons: paying, cancelling and changing lines need at least
    // one line, while switching to a return and fetching a held sale need none. FormKeyDown()
    // tests the same enabled state, so the rule covers those shortcuts too.
    const bool var = s->isActive() && !s->isEmpty();
    const auto& k = qv::till::kancalar();
    for (QPushButton* b : {bt_urun_iptal, bt_nakit, bt_kkarti, bt_veresiye, bt_parcali, bt_satis_iptal, cxButton13})
        b->setEnabled(var);
    bt_miktar->setEnabled(var && k.miktarGiris);
    bt_fiyat->setEnabled(var && k.fiyatGiris);
    bt_indirim->setEnabled(var && k.indirim);
    bt_alinan->setEnabled(var && k.alinanUrunler);
    bt_beklet->setEnabled(var && k.beklet);
    bt_iade->setEnabled(!var);
    bt_bekleyen->setEnabled(!var && k.bekleyen);
    bt_fiyat_gor->setEnabled(bool(k.fiyatGor));
    bt_fatura_bilgi->setEnabled(bool(k.faturaBilgisi));
}

Numeric TFrm_Hizli_Satis::kutudakiMiktar() const
{
    // An empty box counts as 1, for a first scan and a repeated one alike.
    const std::optional<Numeric> m = qv::stock::decimalOf(Ed_Miktar);
    return m ? *m : Numeric(1, 0);
}

bool TFrm_Hizli_Satis::urunOku(qint64 id)
{
    // Besides answering whether the product exists, this leaves m_urun on its row, from which
    // satirOlustur() reads the price. Closing first makes the query run again with the new key, so
    // a price changed meanwhile is seen.
    m_urun = Tbl_Stok_Sorgu;
    m_urun->close();
    m_urun->setParam(QStringLiteral("P1"), id);
    m_urun->open();
    return !m_urun->isEmpty();
}

std::optional<qint64> TFrm_Hizli_Satis::barkodluUrun(const QString& barkod)
{
    // The whole code through the barcode index, the first product that has it.
    m_urun = m_barkodSorgu;
    m_urun->close();
    m_urun->setParam(QStringLiteral("P1"), barkod);
    m_urun->open();
    if (m_urun->isEmpty())
        return std::nullopt;
    return m_urun->fieldByName(QStringLiteral("ID")).asInteger();
}

int TFrm_Hizli_Satis::satirBul(qint64 stokId)
{
    // Gives the first line of the product, or -1 when the sale does not have it yet.
    DataSet* s = satirlar();
    const int k = s->fieldIndex(kStokId);
    const int n = s->recordCount();
    for (int r = 0; r < n; ++r)
        if (s->valueAt(r, k).toLongLong() == stokId)
            return r;
    return -1;
}

void TFrm_Hizli_Satis::miktarEkle(int satir, const Numeric& miktar)
{
    DataSet* s = satirlar();
    // The line becomes the current one before it is edited. A line with 2 and a further 1.250 is
    // posted as 2 + 1.250 = 3.250; its price is not touched here.
    s->moveTo(satir);
    s->edit();
    s->fieldByName(kMiktar).setValue(QVariant::fromValue(s->fieldByName(kMiktar).asNumeric() + miktar));
    s->post();
    // The line and the header are brought up to date after the post, because the database computes
    // their amounts.
    qv::stock::refreshAfterLinePost(baslik(), s);
}

void TFrm_Hizli_Satis::satirOlustur(qint64 stokId, const QString& barkod, const Numeric& miktar,
                                    const std::optional<Numeric>& koddanFiyat)
{
    // One insert carries what the steps of a till line set one post at a
    // time: the database computes the line and the sale from it alike.
    DataSet* h = baslik();
    DataSet* s = satirlar();
    // Keeps the afterPost handler from refreshing the totals in the middle of the insert;
    // okutmaBitti() does it once afterwards.
    m_yukleniyor = true;
    s->append();
    s->fieldByName(QStringLiteral("FATURA_ID")).setValue(h->value(QStringLiteral("ID")));
    // The copy from the header comes before the fields set below, so those win wherever a column
    // is in both.
    qv::stock::copyColumns(h, s, qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::HizliSatis).satiraKopyalanan);
    s->fieldByName(QStringLiteral("KULLANICI"))
        .setValue(Frm_DataModule_Firma->Tbl_Kullanicilar->value(QStringLiteral("ADI_SOYADI")));
    s->fieldByName(kStokId).setValue(stokId);
    s->fieldByName(QStringLiteral("DEPO_ID")).setValue(ayarSatiri("HIZLI_SATIS_DEPO"));
    // A line from a tile comes without a code, and its BARKOD is left unset.
    if (!barkod.isEmpty())
        s->fieldByName(QStringLiteral("BARKOD")).setValue(barkod);
    s->fieldByName(kMiktar).setValue(QVariant::fromValue(miktar));
    // A price read from the code is taken as it is. Otherwise the card in m_urun supplies one by
    // the sale's direction and Fiyat_Turu, together with its KDV_DURUM; if there is none, both
    // fields stay unset.
    if (koddanFiyat) {
        s->fieldByName(kFiyat).setValue(QVariant::fromValue(*koddanFiyat));
    } else {
        int kdvDurum = 0;
        const int gc = int(h->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInteger());
        if (const auto fiyat = qv::stock::cardPrice('D', m_urun, gc, Fiyat_Turu, &kdvDurum)) {
            s->fieldByName(kFiyat).setValue(QVariant::fromValue(*fiyat));
            s->fieldByName(QStringLiteral("KDV_DURUM")).setValue(kdvDurum);
        }
    }
    try {
        s->post();
    } catch (...) {
        // A refused line is dropped, so the dataset does not stay in insert mode. The flag must be
        // cleared before the error goes on, or later customer changes and total refreshes would be
        // skipped.
        s->cancel();
        m_yukleniyor = false;
        throw;
    }
    m_yukleniyor = false;
    qv::stock::refreshAfterLinePost(h, s);
}

void TFrm_Hizli_Satis::okutmaBitti()
{
    DataSet* s = satirlar();
    // A line still being edited is posted before the totals are read, so that they include it.
    if (s->isEditing())
        s->post();
    Ed_Barkod->clear();
    // The quantity holds for one scan. With 3 in the box the next code counts three times and the
    // one after it once.
    Ed_Miktar->setText(QStringLiteral("1"));
    Ed_Barkod->setFocus();
    toplamlariGoster();
    cxGrid1->scrollToBottom();
}

void TFrm_Hizli_Satis::Ed_BarkodKeyPress()
{
    // A code whose first two digits match a weighed-item layout is cut up by that layout; any
    // other is looked up whole. Both ways add to an existing line of the product or create a new
    // one.
    const QString t = Ed_Barkod->text();
    if (t.isEmpty())
        return;
    const QString isaret = qv::till::Barkod_Isareti(t);
    const bool rakam = qv::till::RakamMi(isaret);
    DataSet* tanimlar = qv::till::ozelBarkodTablosu();
    // Opened on the first scan and left open, so later scans search the rows already read.
    if (!tanimlar->isActive())
        tanimlar->open();
    // A mark with a letter in it is not looked up as a layout. A successful locate() leaves the
    // table on the matching row, from which the lengths are read below.
    if (rakam && tanimlar->locate(QStringLiteral("ISARET_KODU"), isaret)) {
        const qv::till::OzelBarkodTanimi tanim{
            isaret, int(tanimlar->fieldByName(QStringLiteral("FIYAT_MIKTAR")).asInteger()),
            int(tanimlar->fieldByName(QStringLiteral("PLU_UZUNLUK")).asInteger()),
            int(tanimlar->fieldByName(QStringLiteral("FM_UZUNLUK")).asInteger()),
            int(tanimlar->fieldByName(QStringLiteral("ONDALIK_UZUNLUK")).asInteger())};
        const qv::till::OzelBarkodCozumu c = qv::till::Ozel_Barkod_Coz(t, tanim);
        if (!c.uygun) {
            qv::platform::dialogs().info(QStringLiteral("Barkod bilgisi özel barkod tanımına uygun değil."),
                                         QStringLiteral("Bilgi"));
            // The code stays in the box, and no product is looked up under a wrongly cut number.
            Ed_Barkod->setFocus();
            return;
        }
        // Searches by the product part alone: "2712345012503" in a layout with P 5 looks for the
        // barcode 12345.
        const auto id = barkodluUrun(c.urunKodu);
        if (!id) {
            // Passes the product part and not the whole code, so a card opened for it also matches
            // the next package with another weight.
            urunBulunamadi(c.urunKodu, true);
            return;
        }
        const int satir = satirBul(*id);
        // In a quantity layout the code's value is the amount and the quantity box is ignored. In
        // a price layout the amount comes from the box, and the value becomes the price of a new
        // line. The whole scanned code is stored on that line.
        if (satir >= 0)
            miktarEkle(satir, c.miktar ? c.deger : kutudakiMiktar());
        else if (c.miktar)
            satirOlustur(*id, t, c.deger, std::nullopt);
        else
            satirOlustur(*id, t, kutudakiMiktar(), c.deger);
        okutmaBitti();
        return;
    }
    const auto id = barkodluUrun(t);
    if (!id) {
        // The sound follows the mark: a code that begins with a letter asks its question silently.
        urunBulunamadi(t, rakam);
        return;
    }
    const int satir = satirBul(*id);
    if (satir >= 0)
        miktarEkle(satir, kutudakiMiktar());
    else
        satirOlustur(*id, t, kutudakiMiktar(), std::nullopt);
    okutmaBitti();
}

void TFrm_Hizli_Satis::urunBulunamadi(const QString& kartKodu, bool ses)
{
    if (ses) {
        const QString wav = QDir(qv::platform::programFolder()).filePath(QStringLiteral("hata.wav"));
        // The sound is optional; without the file the question simply appears.
        if (QFile::exists(wav))
            qv::platform::sound().play(wav);
    }
    if (!qv::platform::dialogs().question(QStringLiteral("Ürün Bulunamadı !\nYeni stok kartı açılsın mı ?"),
                                          QStringLiteral("Uyarı"), qv::platform::MessageIcon::Warning)) {
        Ed_Barkod->clear();
        Ed_Barkod->setFocus();
        return;
    }
    DataSet* kart = Frm_DataModule->Tbl_Stok_Kart;
    // The card dataset is shared with other windows, so it is closed and given its plain select
    // before a new card is opened in it.
    kart->close();
    kart->setSelectSql(QStringLiteral("Select * from stok "));
    // The lambda refers to kartKodu, so it may run only while this call lasts.
    Stok_Kart_Yeni([&kartKodu](DataSet& urun) { urun.fieldByName(QStringLiteral("BARKOD")).setValue(kartKodu); });
    // Scanned again as if Enter had been pressed: a saved card now matches,
    // a cancelled one asks again.
    Ed_Barkod->setFocus();
    // The box still holds the scanned text, so the whole lookup runs again. Question and card can
    // repeat in this way until the product is found or the question is answered with no.
    Ed_BarkodKeyPress();
}

void TFrm_Hizli_Satis::UrunEkle(qint64 stokId)
{
    // A tile adds a new line each time, without the search for an existing one that a scan makes:
    // two taps on a tile give two lines. An unknown product changes nothing and just returns the
    // focus.
    if (urunOku(stokId)) {
        satirOlustur(stokId, QString(), kutudakiMiktar(), std::nullopt);
        okutmaBitti();
        // Runs when the new line is already posted, so the step can work on it. The totals are
        // refreshed again because it may change the quantity.
        if (qv::till::kancalar().karoMiktari) {
            qv::till::kancalar().karoMiktari();
            toplamlariGoster();
        }
    }
    Ed_Barkod->setFocus();
}

void TFrm_Hizli_Satis::IadeModuGuncel()
{
    // The mode is read from the header and not remembered, so it is right after a payment or a
    // cancel has put another sale in its place. TIPI is 81 for a return and 80 for a sale.
    const bool iade = baslik()->fieldByName(QStringLiteral("TIPI")).asInteger() == 81;
    Pnl_Iade->setVisible(iade);
    // The button names the mode it would switch to, not the current one.
    bt_iade->setText(iade ? QStringLiteral("SATIŞ") : QStringLiteral("İADE"));
    Ed_Barkod->setFocus();
    toplamlariGoster();
}

void TFrm_Hizli_Satis::bt_iadeClick()
{
    // The kind can change only while the sale has no lines, because existing ones were computed
    // under the old kind.
    if (!satirlar()->isEmpty())
        return;
    const bool iadeye = !Pnl_Iade->isVisible();
    DataSet* h = baslik();
    if (!h->isEditing())
        h->edit();
    // Direction and kind change together: 1 with 81 for a return, 2 with 80 for a sale.
    h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(iadeye ? 1 : 2);
    h->fieldByName(QStringLiteral("ISLEM_YERI")).setValue(2);
    h->fieldByName(QStringLiteral("TIPI")).setValue(iadeye ? 81 : 80);
    // Posted at once, so the lines' triggers read the sale's new kind.
    h->post();
    // Back to edit mode, as Hizli_Satis_Baslik() leaves the header.
    h->edit();
    Pnl_Iade->setVisible(iadeye);
    bt_iade->setText(iadeye ? QStringLiteral("SATIŞ") : QStringLiteral("İADE"));
    Ed_Barkod->setFocus();
}

void TFrm_Hizli_Satis::bt_urun_iptalClick()
{
    DataSet* s = satirlar();
    if (s->isEmpty())
        return;
    if (qv::platform::dialogs().question(QStringLiteral("Seçili Ürünü İptal Etmek İstiyor musunuz ?"),
                                         QStringLiteral("Uyarı"), qv::platform::MessageIcon::Warning)) {
        // A change begun in the line is dropped first; the row is about to be deleted and need not
        // be posted.
        if (s->isEditing())
            s->cancel();
        s->remove();
        toplamlariGoster();
    }
    Ed_Barkod->setFocus();
}

void TFrm_Hizli_Satis::cxButton1Click()
{
    // A product picker that is already open is not opened a second time.
    if (!Frm_Stok_Sec)
        Stok_Sec_Ac(this, 7);
    toplamlariGoster();
    Ed_Barkod->setFocus();
}

void TFrm_Hizli_Satis::cxButton10Click()
{
    if (qv::shell::checkRight(QStringLiteral("YONETICI"), qv::shell::kYetkinizYok)) {
        DataSet* kart = Frm_DataModule->Tbl_Stok_Kart;
        kart->close();
        kart->setSelectSql(QStringLiteral("Select * from stok "));
        Stok_Kart_Yeni();
    }
    Ed_Barkod->setFocus();
}

void TFrm_Hizli_Satis::cxButton13Click()
{
    // The right is checked first, so a user without it does not reach the price list.
    if (!qv::shell::checkRight(QStringLiteral("YONETICI"), qv::shell::kYetkinizYok))
        return;
    if (satirlar()->isEmpty()) {
        qv::platform::dialogs().warning(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Uyarı"));
        return;
    }
    Stok_Fiyat_Sec(this, 1);
    toplamlariGoster();
}

void TFrm_Hizli_Satis::bt_cari_bilgiClick()
{
    const QVariant cari = baslik()->value(QStringLiteral("CARI_ID"));
    if (cari.isNull()) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunumadı !"), QStringLiteral("Bilgi"));
    } else {
        Cari_Kart_Duzenle(this, cari.toLongLong());
    }
    Ed_Barkod->setFocus();
}

void TFrm_Hizli_Satis::bt_cari_ekleClick()
{
    // The new account is offered in the box, not put into the sale.
    if (Cari_Kart_Yeni(this))
        qv::accounts::yeniCariyiSun(Lkp_Cari);
    Ed_Barkod->setFocus();
}

void TFrm_Hizli_Satis::cariDegisti()
{
    if (m_yukleniyor)
        return;
    DataSet* h = baslik();
    const QVariant yeni = qv::accounts::lookupKey(Lkp_Cari);
    // Choosing the same customer again would otherwise post the header and the lines for nothing.
    if (yeni == h->value(QStringLiteral("CARI_ID")))
        return;
    if (!h->isEditing())
        h->edit();
    h->fieldByName(QStringLiteral("CARI_ID")).setValue(yeni);
    // The header is posted before the lines, so the sale already carries the new customer when
    // they follow.
    h->post();
    h->edit();
    DataSet* s = satirlar();
    const int n = s->recordCount();
    // Each line has its own CARI_ID, by which the list of earlier purchases filters, so the lines
    // are rewritten one at a time. The flag holds back a refresh of the totals per post, and the
    // grid is not repainted until the loop ends.
    m_yukleniyor = true;
    cxGrid1->setUpdatesEnabled(false);
    for (int r = 0; r < n; ++r) {
        s->moveTo(r);
        s->edit();
        s->fieldByName(QStringLiteral("CARI_ID")).setValue(yeni);
        s->post();
    }
    cxGrid1->setUpdatesEnabled(true);
    m_yukleniyor = false;
    toplamlariGoster();
}

void TFrm_Hizli_Satis::fiyatTuruDegisti(int index)
{
    // Index 2, "FİYAT 2", gives kind 3. Lines already in the sale keep their price; the kind
    // counts when satirOlustur() next takes a price from a card.
    Fiyat_Turu = index + 1;
}

void TFrm_Hizli_Satis::Timer1Timer()
{
    lbl_tarih->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    lbl_saat->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void TFrm_Hizli_Satis::odemeAl(const std::function<void()>& acici)
{
    if (satirlar()->isEmpty())
        return;
    DataSet* h = baslik();
    // The payment window finds the header in edit mode, whatever the last step left behind.
    if (!h->isEditing())
        h->edit();
    acici();
    if (Odeme_Sonrasi_Kapat) {
        // The sale was paid but the next one could not be started: nothing
        // may be posted into the paid sale.
        Odeme_Sonrasi_Kapat = false;
        // Set before close(), so that FormCloseQuery() neither warns nor rolls back what has been
        // paid.
        m_kapaniyor = true;
        close();
        return;
    }
    // The header may now belong to a new sale, so the return banner, the button and the totals are
    // read afresh from it.
    IadeModuGuncel();
    Ed_Barkod->setFocus();
}

void TFrm_Hizli_Satis::geriAl()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // Unposted changes are dropped before the rollback, so that no dataset is left editing a row
    // that has just been undone.
    if (satirlar()->isEditing())
        satirlar()->cancel();
    if (baslik()->isEditing())
        baslik()->cancel();
    // The retaining form undoes the work but keeps the transaction open, so the datasets can go on
    // using it for the next sale.
    dm->Tr_Edit->rollbackRetaining();
    dm->Tr_Edit1->rollbackRetaining();
    // Read again so that the settings held in memory match the database after the rollback.
    dm->Tbl_Tanimlar->fullRefresh();
}

void TFrm_Hizli_Satis::bt_satis_iptalClick()
{
    // The check comes before geriAl(), which cannot be taken back.
    if (qv::till::GonderilenSatis())
        return;
    geriAl();
    // The sale is gone with the rollback; the next one starts at once.
    baslik()->fullRefresh();
    // The next one begins as an ordinary sale, direction 2 and kind 80, even if a return was
    // cancelled.
    qv::till::Hizli_Satis_Baslik(2, 80);
    IadeModuGuncel();
    Ed_Barkod->setFocus();
}

void TFrm_Hizli_Satis::bt_kapatClick()
{
    if (qv::till::GonderilenSatis())
        return;
    geriAl();
    // Tells FormCloseQuery() that the rollback is done, so it is not repeated, and lets reject()
    // through.
    m_kapaniyor = true;
    close();
}

bool TFrm_Hizli_Satis::FormCloseQuery()
{
    // Closed another way than "KAPAT": the open sale goes as with it.
    if (!m_kapaniyor) {
        if (qv::till::GonderilenSatis())
            return false;
        geriAl();
        m_kapaniyor = true;
    }
    return true;
}

void TFrm_Hizli_Satis::FormClose()
{
    // The clock is stopped here because FormShow() started it. Tbl_Tanimlar, which the constructor
    // opened too, is left open.
    Timer1->stop();
    TFrm_DataModule* dm = Frm_DataModule;
    for (DataSet* ds : {dm->Tbl_Fatura, dm->Tbl_Fatura_Satir, dm->Tbl_Depo, dm->Tbl_Kasa, dm->Tbl_Kdv_Toplam})
        if (ds)
            ds->close();
    // The counterpart of the 1 set by Hizli_Satis_Baslik().
    Hizli_Satis_Modu = 0;
}

void TFrm_Hizli_Satis::reject()
{
    // Esc is no way out of the till; its own closing goes on.
    if (m_kapaniyor)
        QDialog::reject();
}

bool TFrm_Hizli_Satis::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter sees the keys of the whole application. Those of other windows, such as an
        // open payment dialog, are passed on, so F2 there does not start a payment in the till.
        if (w && w->window() == this) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Delete clears the customer unless a search text is being typed, where it has to
            // delete a character. Clearing in code does not send activated, so cariDegisti() is
            // called directly.
            if (watched == Lkp_Cari && k->key() == Qt::Key_Delete && !Lkp_Cari->yaziliyor()) {
                Lkp_Cari->setCurrentIndex(-1);
                cariDegisti();
                return true;
            }
            // A key that was used stops here; otherwise the focused widget would handle it as
            // well.
            if (FormKeyDown(k->key(), k->modifiers()))
                return true;
        }
    }
    return Pencere::eventFilter(watched, event);
}

bool TFrm_Hizli_Satis::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // A shortcut obeys the same rule as its button: while the button is disabled, the key does
    // nothing through it.
    auto acik = [](QPushButton* b) { return b->isEnabled(); };
    bool oldu = false;
    // The CTRL combinations are tested before plain F10 and F11, whose tests do not look at the
    // modifiers and would otherwise take the key first.
    if (ctrl && key == Qt::Key_F10 && acik(bt_beklet)) {
        bt_beklet->click();
        return true;
    }
    if (ctrl && key == Qt::Key_F11 && acik(bt_bekleyen)) {
        bt_bekleyen->click();
        return true;
    }
    if (key == Qt::Key_F5) {
        Ed_Barkod->setFocus();
        oldu = true;
    }
    if (key == Qt::Key_F6) {
        Ed_Miktar->setFocus();
        oldu = true;
    }
    if (key == Qt::Key_F10 && acik(cxButton1)) {
        cxButton1->click();
        return true;
    }
    // Runs after the earlier F6 test, so the barcode box ends up with the focus, as its caption
    // says.
    if (key == Qt::Key_F6)
        Ed_Barkod->setFocus();
    if (key == Qt::Key_F7) {
        Ed_Miktar->setFocus();
        oldu = true;
    }
    if (key == Qt::Key_F8 && acik(bt_urun_iptal)) {
        bt_urun_iptal->click();
        oldu = true;
    }
    if (key == Qt::Key_F9 && acik(bt_miktar)) {
        bt_miktar->click();
        oldu = true;
    }
    if (key == Qt::Key_F11 && acik(bt_fiyat)) {
        bt_fiyat->click();
        oldu = true;
    }
    if (key == Qt::Key_F12 && acik(bt_fiyat_gor)) {
        bt_fiyat_gor->click();
        oldu = true;
    }
    if (key == Qt::Key_F5) {
        bt_kapat->click();
        return true;
    }
    if (key == Qt::Key_F2 && acik(bt_nakit)) {
        bt_nakit->click();
        oldu = true;
    }
    if (key == Qt::Key_F3 && acik(bt_kkarti)) {
        bt_kkarti->click();
        oldu = true;
    }
    if (key == Qt::Key_F4 && acik(bt_veresiye)) {
        bt_veresiye->click();
        oldu = true;
    }
    // The letters work with ALT alone, so F, P and D can still be typed into the boxes.
    if (alt && key == Qt::Key_F && acik(cxButton13)) {
        cxButton13->click();
        oldu = true;
    }
    if (alt && key == Qt::Key_P && acik(bt_parcali)) {
        bt_parcali->click();
        oldu = true;
    }
    if (alt && key == Qt::Key_D && acik(bt_indirim)) {
        bt_indirim->click();
        oldu = true;
    }
    // True when a test above has used the key; eventFilter() then keeps it from the focused
    // widget.
    return oldu;
}

namespace {

// A tile: a panel whose labels and picture press it as a whole.
class TKaro : public QFrame {
public:
    TKaro(QWidget* parent, const QString& ad, qint64 etiket, int en, int boy)
        : QFrame(parent), etiket(etiket)
    {
        setObjectName(ad);
        setFixedSize(en, boy);
        setCursor(Qt::PointingHandCursor);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
    }
    void ekle(QWidget* w)
    {
        // The child lets mouse events through, so a press on the picture or a label reaches the
        // tile itself.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    qint64 etiket;
    std::function<void()> tiklandi;
    std::function<void()> sagTik;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        setFrameShadow(QFrame::Sunken);
        if (e->button() == Qt::RightButton) {
            // Stored before the menu is opened, because the menu's action reads it later to know
            // the product.
            Sag_Tik_Urun = etiket;
            if (sagTik)
                sagTik();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        setFrameShadow(QFrame::Raised);
        // The click counts on release inside the tile, so a press can be abandoned by sliding off
        // it.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tiklandi)
            tiklandi();
    }
};

QLabel* karoEtiketi(TKaro* karo, const QString& metin, const QString& renk)
{
    // The caption is wrapped at the default 15 characters, and the line breaks are fixed here
    // instead of being left to the label.
    auto* l = new QLabel(qv::till::Kutu_Satirlari(metin).join(u'\n'), karo);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(renk));
    karo->ekle(l);
    return l;
}

// A price as plain text, the way the tile has always shown it: no grouping,
// no trailing zeros.
QString duzFiyat(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    QString s = v.value<Numeric>().toString();
    // Zeros are cut only behind a decimal point: 12.50 becomes "12,5" and 10.00 becomes "10",
    // while a plain 100 stays whole.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s.replace(u'.', u',');
}

} // namespace

void TFrm_Hizli_Satis::karolariDiz(QWidget* alan, const QList<QFrame*>& karolar, int sol, int ust, int aralik,
                                   int sonrakiSol)
{
    int x = sol;
    int y = ust;
    int satirBoyu = 0;
    for (QFrame* k : karolar) {
        // Tiles run left to right and wrap when the next would pass the edge. In an area 256 wide,
        // 80 pixel tiles stand at 4, 88 and 172; the fourth would begin at 256 and moves to the
        // next row, at y 4 + 110 + 4 = 118. A tile at the starting position does not wrap, even if
        // it is too wide.
        if (x != sol && x + k->width() > alan->width()) {
            x = sonrakiSol;
            y += satirBoyu + aralik;
            satirBoyu = 0;
        }
        k->move(x, y);
        k->show();
        x += k->width() + aralik;
        satirBoyu = std::max(satirBoyu, k->height());
    }
    // The product panel scrolls, so it grows with its rows: two rows need 118 + 110 + 4 = 232
    // pixels. Without tiles the sum is 8 and the minimum of 10 applies. The group panel keeps its
    // fixed height.
    if (alan->objectName() == QStringLiteral("Pnl_Urunler"))
        alan->setFixedHeight(std::max(y + satirBoyu + aralik, 10));
}

void TFrm_Hizli_Satis::gruplariGetir()
{
    DataSet* g = Frm_DataModule->Tbl_Stok_Grup;
    g->close();
    g->open();
    // Hidden while the tiles are replaced, so the half-built panel is not seen.
    Pnl_Gruplar->hide();
    // The old tiles are deleted at once, so this must not run from the click of a group tile,
    // whose handler would still be active.
    qDeleteAll(gruppaneller);
    gruppaneller.clear();
    // Stays 0 when there are no groups; GrupStokGuncel() then asks for the products of group 0.
    m_ilkGrup = 0;
    const int n = g->recordCount();
    const int idK = g->fieldIndex(QStringLiteral("PR_ID"));
    const int adK = g->fieldIndex(QStringLiteral("PR_NAME"));
    for (int r = 0; r < n; ++r) {
        const qint64 id = g->valueAt(r, idK).toLongLong();
        if (r == 0)
            m_ilkGrup = id;
        auto* k = new TKaro(Pnl_Gruplar, QStringLiteral("_%1").arg(id), id, 60, 60);
        QLabel* l = karoEtiketi(k, g->valueAt(r, adK).toString(), QStringLiteral("#E6F802"));
        l->setGeometry(k->rect());
        k->tiklandi = [this, id] { grup_tiklandi(id); };
        gruppaneller << k;
    }
    // The first row starts at 4 from the left and later rows at 3, with gaps of 3.
    karolariDiz(Pnl_Gruplar, gruppaneller, 4, 3, 3, 3);
    Pnl_Gruplar->show();
}

void TFrm_Hizli_Satis::GrupStokGuncel()
{
    gruplariGetir();
    grup_tiklandi(m_ilkGrup);
}

void TFrm_Hizli_Satis::grup_tiklandi(qint64 prId)
{
    DataSet* t = qv::till::stokTusTablosu();
    // Closed so that the new group takes effect on opening. The parameter stays set, and
    // urunFiyatGuncel() relies on it to read the same group again.
    t->close();
    t->setParam(QStringLiteral("P1"), prId);
    t->open();
    UrunleriGetir();
}

void TFrm_Hizli_Satis::UrunleriGetir()
{
    DataSet* t = qv::till::stokTusTablosu();
    Pnl_Urunler->hide();
    // Deletes the tiles at once, so it must not be called while a product tile is still handling
    // its own mouse event.
    qDeleteAll(ServerPanelleri);
    ServerPanelleri.clear();
    const QString yok = QDir(qv::platform::programFolder()).filePath(QStringLiteral("Resim_Yok.png"));
    // Loaded once for all tiles. If the file does not exist the pixmap is null, and products
    // without a picture show none.
    const QPixmap resimYok = QFile::exists(yok) ? QPixmap(yok) : QPixmap();
    const int n = t->isActive() ? t->recordCount() : 0;
    const int idK = t->fieldIndex(QStringLiteral("ID"));
    const int adK = t->fieldIndex(QStringLiteral("STOK_ADI"));
    const int resimK = t->fieldIndex(QStringLiteral("RESIM"));
    const int fiyatK = t->fieldIndex(QStringLiteral("HIZLI_SATIS_FIYAT"));
    for (int r = 0; r < n; ++r) {
        const qint64 id = t->valueAt(r, idK).toLongLong();
        // The row number is part of the object name, so tiles stay distinct even if a product
        // occurs twice in the group.
        auto* k = new TKaro(Pnl_Urunler, QStringLiteral("_%1_%2").arg(id).arg(r + 1), id, 80, 110);
        auto* resim = new QLabel(k);
        resim->setObjectName(QStringLiteral("resim"));
        resim->setGeometry(k->rect());
        resim->setScaledContents(true);
        const QByteArray jpeg = t->valueAt(r, resimK).toByteArray();
        QPixmap p;
        // The data is decoded as JPEG. Bytes that cannot be read leave the pixmap null and the
        // tile without a picture; the substitute is for an empty column.
        if (!jpeg.isEmpty())
            p.convertFromImage(QImage::fromData(jpeg, "JPEG"));
        else
            p = resimYok;
        if (!p.isNull())
            resim->setPixmap(p);
        k->ekle(resim);
        QLabel* ad = karoEtiketi(k, t->valueAt(r, adK).toString(), QStringLiteral("#FFCC00"));
        // The caption covers the lower 40 of the tile's 110 pixels, from y 70 down. It is created
        // after the picture and so lies on top of it.
        ad->setGeometry(0, k->height() - 40, k->width(), 40);
        QFont f = ad->font();
        f.setPointSize(8);
        ad->setFont(f);
        auto* fiyat = new QLabel(QStringLiteral(" %1 ").arg(duzFiyat(t->valueAt(r, fiyatK))), k);
        fiyat->setObjectName(QStringLiteral("fiyat"));
        fiyat->setAutoFillBackground(true);
        fiyat->setStyleSheet(QStringLiteral("QLabel { background: red; color: white; }"));
        QFont fiyatYazisi = qv::platform::namedFont(QStringLiteral("Verdana"));
        fiyatYazisi.setPointSize(12);
        fiyatYazisi.setBold(true);
        fiyat->setFont(fiyatYazisi);
        fiyat->adjustSize();
        fiyat->move(0, 0);
        k->ekle(fiyat);
        k->tiklandi = [this, id] { UrunEkle(id); };
        // popup() returns at once. exec() would keep the tile's press handler running while
        // urunFiyatGuncel() deletes that very tile.
        k->sagTik = [this] { pm_urun->popup(QCursor::pos()); };
        ServerPanelleri << k;
    }
    karolariDiz(Pnl_Urunler, ServerPanelleri, 4, 4, 4, 4);
    Pnl_Urunler->show();
}

void TFrm_Hizli_Satis::urunFiyatGuncel()
{
    const auto& f = qv::till::kancalar().karoFiyati;
    // With no function registered, or with one that reports no change, the tiles are left as they
    // are.
    const bool degisti = f && f(Sag_Tik_Urun);
    Ed_Barkod->setFocus();
    if (degisti) {
        DataSet* t = qv::till::stokTusTablosu();
        // Read again with the group parameter still set, so the same group comes back with the new
        // price.
        t->close();
        t->open();
        UrunleriGetir();
    }
}

void Hizli_Satis_Goster(QWidget* parent)
{
    // One till at a time: a second call leaves the open one as it is.
    if (Frm_Hizli_Satis)
        return;
    // Created on the heap because the window deletes itself on closing; w must not be used after
    // runModal() returns.
    auto* w = new TFrm_Hizli_Satis(parent);
    qv::platform::runModal(*w);
}

void registerTillWindow()
{
    // The first function tells whether a till is open, the second opens one. The key "HizliSatis"
    // has to match the one given to Yeni_Belge() below.
    qv::shell::setDocumentWindow(QStringLiteral("HizliSatis"),
                                 {[] { return Frm_Hizli_Satis != nullptr; },
                                  [] { Hizli_Satis_Goster(QApplication::activeWindow()); }});
    Hizli_Satis_Baslat = [] { qv::shell::Yeni_Belge(QStringLiteral("HizliSatis"), QStringLiteral("Hızlı Satış")); };
    qv::shell::commands().setHandler(QStringLiteral("Tanimlar"), QStringLiteral("Özel Barkod Tanımları"),
                                     [] { Ozel_Barkod_Ac(QApplication::activeWindow()); });
}

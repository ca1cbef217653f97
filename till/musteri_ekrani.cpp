/*
 * Draws the sale for the customer on a second screen: a welcome text, the grand total and two grid
 * rows for each line. Musteri_Ekrani_Ac creates the window, whose constructor scales the fonts and
 * heights and connects to the header and line tables. From then on their signals lead to
 * toplamDegisti, which rebuilds the view from the tables, so no copy of the sale is kept here and
 * nothing is written back.
 */
#include "till/musteri_ekrani.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/displayformat.h"
#include "platform/fonts.h"
#include "platform/screens.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;

namespace {

Numeric sayi(const QVariant& v)
{
    return v.isNull() ? Numeric(0, 0) : v.value<Numeric>();
}

QString bicimle(const char* resim, const QVariant& v)
{
    const Numeric n = sayi(v);
    return qv::platform::formatPicture(QString::fromLatin1(resim), n.units(), n.scale());
}

QFont verdana(int yukseklik)
{
    QFont f = qv::platform::namedFont(QStringLiteral("Verdana"));
    // Sized in pixels rather than points, so the text grows with the fixed heights, which are
    // scaled in pixels too.
    f.setPixelSize(yukseklik);
    return f;
}

} // namespace

TFrm_Musteri_Ekrani::TFrm_Musteri_Ekrani(QWidget* parent)
    : Pencere(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Frm_Musteri_Ekrani"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QRect birincil = qv::platform::screens().primaryWorkArea();
    const QList<qv::platform::ScreenInfo> ekranlar = qv::platform::screens().screens();
    // The first listed screen sets the scale, with the primary work area as the fallback and 1
    // when neither is known. A width of 1920 gives 2.4, so olc(50) is 120 pixels and olc(16) is
    // 38.
    if (!ekranlar.isEmpty())
        m_olcek = qreal(ekranlar.first().geometry.width()) / 800;
    else if (!birincil.isEmpty())
        m_olcek = qreal(birincil.width()) / 800;
    auto olc = [this](int n) { return qRound(n * m_olcek); };

    setStyleSheet(QStringLiteral("TFrm_Musteri_Ekrani { background: white; }"));
    lbl_hosgeldin = new QLabel(this);
    lbl_hosgeldin->setAlignment(Qt::AlignCenter);
    lbl_hosgeldin->setWordWrap(true);
    lbl_hosgeldin->setFont(verdana(olc(16)));
    lbl_hosgeldin->setFixedHeight(olc(50));
    lbl_hosgeldin->setAutoFillBackground(true);
    lbl_hosgeldin->setBackgroundRole(QPalette::ToolTipBase);
    Pnl_Toplam = new QWidget(this);
    Pnl_Toplam->setFixedHeight(olc(50));
    auto* t = new QHBoxLayout(Pnl_Toplam);
    auto* tutarYazisi = new QLabel(QStringLiteral("Tutar : "), Pnl_Toplam);
    lbl_toplam = new QLabel(Pnl_Toplam);
    for (QLabel* l : {tutarYazisi, lbl_toplam})
        l->setFont(verdana(olc(35)));
    t->addWidget(tutarYazisi);
    t->addWidget(lbl_toplam, 1);
    cxGrid1 = new QTableWidget(this);
    cxGrid1->setColumnCount(1);
    cxGrid1->horizontalHeader()->hide();
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->setShowGrid(false);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setFont(verdana(olc(16)));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(olc(20), olc(20), olc(20), olc(20));
    l->addWidget(lbl_hosgeldin);
    l->addWidget(Pnl_Toplam);
    l->addWidget(cxGrid1, 1);
    // Both parts start hidden; toplamDegisti decides when they appear.
    Pnl_Toplam->hide();
    cxGrid1->hide();

    TFrm_DataModule* dm = Frm_DataModule;
    for (DataSet* ds : {dm->Tbl_Fatura, dm->Tbl_Fatura_Satir})
        for (auto sinyal : {&DataSet::afterPost, &DataSet::afterDelete, &DataSet::resetDone})
            connect(ds, sinyal, this, &TFrm_Musteri_Ekrani::toplamDegisti);
    // the header's totals are read back after each line
    connect(dm->Tbl_Fatura, &DataSet::rowChanged, this, [this] { toplamDegisti(); });
}

TFrm_Musteri_Ekrani::~TFrm_Musteri_Ekrani()
{
    kapanisiBitir();
}

void TFrm_Musteri_Ekrani::FormShow()
{
    // The signals bring only later changes, so the first state of the sale is read here.
    lbl_hosgeldin->setText(Frm_DataModule_Firma->Tbl_Firmalar->value(QStringLiteral("UNVANI")).toString()
                           + QStringLiteral("\nHOŞGELDİNİZ"));
    toplamDegisti();
}

void TFrm_Musteri_Ekrani::toplamDegisti()
{
    DataSet* h = Frm_DataModule->Tbl_Fatura;
    // A closed header yields an invalid variant, which counts as null and hides the total and the
    // lines.
    const QVariant toplam = h->isActive() ? h->value(QStringLiteral("GENEL_TOPLAM")) : QVariant();
    // Zero has 0 units at any scale, so 0 and 0.00 both hide the display. A negative total is
    // shown.
    const bool goster = !toplam.isNull() && sayi(toplam).units() != 0;
    Pnl_Toplam->setVisible(goster);
    cxGrid1->setVisible(goster);
    if (!goster)
        return;
    lbl_toplam->setText(bicimle(",0.00 ;-,0.00 ", toplam));
    DataSet* s = Frm_DataModule->Tbl_Fatura_Satir;
    const int n = s->isActive() ? s->recordCount() : 0;
    // Line r takes rows 2r and 2r + 1, the name above and the calculation below, so three lines
    // need six rows. Shrinking the count drops the rows of removed lines, and setItem deletes the
    // item it replaces.
    cxGrid1->setRowCount(2 * n);
    const QColor golge(0xF1, 0xF3, 0xF4);
    for (int r = 0; r < n; ++r) {
        // Values are read by row index, so the line selected in the till stays the current one.
        auto deger = [s, r](const char* k) { return s->valueAt(r, s->fieldIndex(QString::fromLatin1(k))); };
        auto* ad = new QTableWidgetItem(deger("STOK_ADI").toString());
        auto* hesap = new QTableWidgetItem(
            QStringLiteral("%1 %2 X %3 = %4")
                .arg(Frm_DataModule->miktar_ondalik_format->format(sayi(deger("MIKTAR")).units(),
                                                                               sayi(deger("MIKTAR")).scale()),
                     deger("BIRIM").toString(), bicimle(",0.0000;-,0.0000", deger("FIYAT")),
                     bicimle(",0.00 ;-,0.00 ", deger("TUTAR"))));
        // Both rows of every second line are shaded, which keeps the pair together to the eye.
        if (r % 2 == 1) {
            ad->setBackground(golge);
            hesap->setBackground(golge);
        }
        cxGrid1->setItem(2 * r, 0, ad);
        cxGrid1->setItem(2 * r + 1, 0, hesap);
    }
}

void Musteri_Ekrani_Ac()
{
    const QList<qv::platform::ScreenInfo> ekranlar = qv::platform::screens().screens();
    if (ekranlar.size() < 2 || Frm_Musteri_Ekrani)
        return;
    // Without a parent the window does not close along with a till window. Its geometry is set
    // before it is maximized, so that it fills the second screen and not the first.
    auto* w = new TFrm_Musteri_Ekrani;
    w->setGeometry(ekranlar.at(1).geometry);
    w->showMaximized();
}

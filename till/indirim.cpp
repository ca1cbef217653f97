/*
 * Takes discounts and a rounding for the open sale and shows the totals that result. Finishing an
 * editor runs its handler, which hands the text to yaz; the handler goes on only when yaz reports
 * that a different value went into the row. It then has the rows posted, spread or rounded and
 * reads the header's totals back into the labels, since no total is computed in the window. The
 * header and line rows belong to Frm_DataModule and are shared with the rest of the till, so a
 * change here is a change to the sale itself.
 */
#include "till/indirim.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "stock/belgesatiri.h"
#include "till/satir_diyalog.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;

namespace {

DataSet* baslik()
{
    return Frm_DataModule->Tbl_Fatura;
}

DataSet* satirlar()
{
    return Frm_DataModule->Tbl_Fatura_Satir;
}

// A null column counts as 0, so callers can compare and format without a null test of their own.
Numeric sayi(const QVariant& v)
{
    return v.isNull() ? Numeric(0, 0) : v.value<Numeric>();
}

QString tutarMetni(const QVariant& v)
{
    const Numeric n = sayi(v);
    return qv::platform::formatPicture(QStringLiteral(",0.00 ;-,0.00 "), n.units(), n.scale());
}

bool satirVar()
{
    // The active tests come first, so isEmpty is asked only of an open table. The header is
    // included because the handlers that call this also read or write its row.
    return baslik()->isActive() && satirlar()->isActive() && !satirlar()->isEmpty();
}

// Closing and opening runs the summary's query again, so it follows the rates just written. A
// summary that is closed stays closed.
void kdvOzetiniAc()
{
    DataSet* k = Frm_DataModule->Tbl_Kdv_Toplam;
    if (k && k->isActive()) {
        k->close();
        k->open();
    }
}

} // namespace

TFrm_Indirim::TFrm_Indirim(QWidget* parent)
    : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Indirim"));
    setWindowTitle(QStringLiteral("İndirim Giriş"));
    // Closing destroys the window, so the next opening builds a new one and reads the rows as they
    // are then.
    setAttribute(Qt::WA_DeleteOnClose);
    lbl_barkod = new QLabel(this);
    lbl_stok_adi = new QLabel(this);
    auto kutu = [this](const char* ad) {
        QLineEdit* e = qv::platform::namedLineEdit(this, ad);
        // With true the editors accept a minus sign: a negative rate is a surcharge.
        qv::stock::setDecimalValidator(e, true);
        return e;
    };
    Ed_Satir_Oran = kutu("Ed_Satir_Oran");
    Ed_Alt_Oran = kutu("Ed_Alt_Oran");
    Ed_Alt_Tutar = kutu("Ed_Alt_Tutar");
    Ed_Yuvarla = kutu("Ed_Yuvarla");
    lbl_ara_toplam = new QLabel(this);
    lbl_indirim_toplam = new QLabel(this);
    lbl_kdv_toplam = new QLabel(this);
    lbl_genel_toplam = new QLabel(this);
    // Enter walks the editors; the default button would close the dialog
    // from the first of them.
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat\n(F2)"));
    auto* f = new QFormLayout;
    f->addRow(lbl_barkod);
    f->addRow(lbl_stok_adi);
    f->addRow(QStringLiteral(" Satır İskonto Oranı % :"), Ed_Satir_Oran);
    f->addRow(QStringLiteral(" Alt İskonto Oranı % :"), Ed_Alt_Oran);
    f->addRow(QStringLiteral(" Alt İskonto Tutarı :"), Ed_Alt_Tutar);
    f->addRow(QStringLiteral(" Yuvarlama :"), Ed_Yuvarla);
    f->addRow(QStringLiteral(" ARA TOPLAM"), lbl_ara_toplam);
    f->addRow(QStringLiteral(" İNDİRİM TOPLAMI"), lbl_indirim_toplam);
    f->addRow(QStringLiteral(" KDV  TOPLAM"), lbl_kdv_toplam);
    f->addRow(QStringLiteral(" GENEL TOPLAM"), lbl_genel_toplam);
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(bt_kapat);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::close);
    // Enter can signal twice for one entry, once for the key and once as the focus moves on. The
    // second run does no harm, because yaz finds the value already in the row and returns false.
    connect(Ed_Satir_Oran, &QLineEdit::editingFinished, this, &TFrm_Indirim::satirOraniDegisti);
    connect(Ed_Alt_Oran, &QLineEdit::editingFinished, this, &TFrm_Indirim::altIskontoDegisti);
    connect(Ed_Alt_Tutar, &QLineEdit::editingFinished, this, &TFrm_Indirim::altIskontoDegisti);
    connect(Ed_Yuvarla, &QLineEdit::editingFinished, this, &TFrm_Indirim::yuvarlaDegisti);
    // Enter walks down the editors, each with its value selected so that
    // what is typed replaces it; from the rounding it closes.
    for (const auto& [e, sonraki] : {std::pair{Ed_Satir_Oran, Ed_Alt_Oran}, std::pair{Ed_Alt_Oran, Ed_Alt_Tutar},
                                     std::pair{Ed_Alt_Tutar, Ed_Yuvarla}})
        connect(e, &QLineEdit::returnPressed, sonraki, [sonraki] { sonraki->setFocus(Qt::TabFocusReason); });
    connect(Ed_Yuvarla, &QLineEdit::returnPressed, this, &QDialog::close);
    // setText does not emit editingFinished, so filling the editors writes nothing back to the
    // rows.
    kutulariDoldur();
    toplamlariGoster();
    Ed_Satir_Oran->setFocus();
    Ed_Satir_Oran->selectAll();
}

TFrm_Indirim::~TFrm_Indirim()
{
    kapanisiBitir();
}

void TFrm_Indirim::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2)
        bt_kapat->click();
    else
        DialogPencere::keyPressEvent(event);
}

void TFrm_Indirim::kutulariDoldur()
{
    DataSet* h = baslik();
    DataSet* s = satirlar();
    lbl_barkod->setText(s->value(QStringLiteral("BARKOD")).toString());
    lbl_stok_adi->setText(s->value(QStringLiteral("STOK_ADI")).toString());
    Ed_Satir_Oran->setText(qv::till::kutuMetni(s->value(QStringLiteral("ISKONTO_ORANI"))));
    Ed_Alt_Oran->setText(qv::till::kutuMetni(h->value(QStringLiteral("ALT_ISK_ORAN"))));
    Ed_Alt_Tutar->setText(qv::till::kutuMetni(h->value(QStringLiteral("ALT_ISK_TUTAR"))));
    Ed_Yuvarla->setText(qv::till::kutuMetni(h->value(QStringLiteral("YUVARLA"))));
}

// Only reads the header row, so callers must have the new totals in it before they call this.
void TFrm_Indirim::toplamlariGoster()
{
    DataSet* h = baslik();
    lbl_ara_toplam->setText(tutarMetni(h->value(QStringLiteral("TOPLAM"))));
    lbl_indirim_toplam->setText(tutarMetni(h->value(QStringLiteral("ISKONTO_TOPLAM"))));
    lbl_kdv_toplam->setText(tutarMetni(h->value(QStringLiteral("KDV_TOPLAM"))));
    lbl_genel_toplam->setText(tutarMetni(h->value(QStringLiteral("GENEL_TOPLAM"))));
}

// Puts the value into the row's edit buffer and leaves the row in edit state; posting is left to
// the caller. True means that a field really changed.
bool TFrm_Indirim::yaz(QLineEdit* e, bool baslikta, const char* kolon, bool oran)
{
    DataSet* ds = baslikta ? baslik() : satirlar();
    const QString ad = QString::fromLatin1(kolon);
    // An empty editor is 0, and shows it.
    if (e->text().trimmed().isEmpty())
        e->setText(QStringLiteral("0"));
    // Text that is no number leaves both the row and the editor as they are.
    const auto yeni = qv::stock::decimalOf(e);
    if (!yeni)
        return false;
    // A negative rate is a surcharge; above 100 the price would turn negative.
    if (oran && Numeric(100, 0) < *yeni) {
        // Exactly 100 passes and 100.01 does not. The editor goes back to the row's value, so the
        // two agree again.
        qv::platform::dialogs().warning(QStringLiteral("İskonto oranı 100'den büyük olamaz."),
                                        QStringLiteral("Uyarı"));
        e->setText(qv::till::kutuMetni(ds->value(ad)));
        return false;
    }
    // sayi reads null as 0, so the null test is needed for a typed 0 to replace a null column.
    // With 10 in the row, typing 10 stops here; with null, typing 0 is written.
    if (sayi(ds->value(ad)) == *yeni && !ds->value(ad).isNull())
        return false;
    if (!ds->isEditing())
        ds->edit();
    ds->fieldByName(ad).setValue(QVariant::fromValue(*yeni));
    return true;
}

void TFrm_Indirim::satirOraniDegisti()
{
    if (!satirVar() || !yaz(Ed_Satir_Oran, false, "ISKONTO_ORANI", true))
        return;
    DataSet* s = satirlar();
    // The post has to come before the refresh, which reads back what the database made of the
    // line; the row then returns to edit state for the next entry.
    s->post();
    s->refresh();
    s->edit();
    // the header's totals as the database left them
    DataSet* h = baslik();
    // A pending header edit is posted first, so that the refresh does not meet unsaved changes.
    if (h->isEditing())
        h->post();
    h->refresh();
    h->edit();
    kdvOzetiniAc();
    toplamlariGoster();
}

void TFrm_Indirim::altIskontoDegisti()
{
    DataSet* h = baslik();
    DataSet* s = satirlar();
    if (!h->isActive() || !s->isActive())
        return;
    // Both editors are written before either result is tested. Joined with || in one condition, a
    // changed rate would keep the amount from being written at all.
    const bool oran = yaz(Ed_Alt_Oran, true, "ALT_ISK_ORAN", true);
    const bool tutar = yaz(Ed_Alt_Tutar, true, "ALT_ISK_TUTAR", false);
    if (!oran && !tutar)
        return;
    qv::stock::spreadHeaderDiscount(h, s);
    kdvOzetiniAc();
    if (Frm_DataModule->Tbl_Bakiye && Frm_DataModule->Tbl_Bakiye->isActive())
        Frm_DataModule->Tbl_Bakiye->fullRefresh();
    toplamlariGoster();
}

void TFrm_Indirim::yuvarlaDegisti()
{
    // The rounding goes into the header, yet it is taken only while the sale has a line.
    if (!satirVar() || !yaz(Ed_Yuvarla, true, "YUVARLA", false))
        return;
    qv::stock::applyHeaderRounding(baslik());
    toplamlariGoster();
}

void Indirim_Ac()
{
    qv::ui::tekModalAc<TFrm_Indirim>(Frm_Indirim, QApplication::activeWindow());
}

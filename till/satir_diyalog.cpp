/*
 * Three modal dialogs with which the till changes a sale line or a product's prices. The quantity
 * and price dialogs write what is typed straight into the current row of Tbl_Fatura_Satir; "Tamam"
 * posts that row and the sale header, while "İptal" puts back the values the till saved in the
 * MiktarGiris_ and FiyatGiris_ globals. The third dialog leaves the sale alone and updates the
 * STOK row named by Fiyat_Degistir_Urun. The globals must be filled before a dialog is opened, and
 * FormClose resets the inputs, so a caller sets them anew for each opening.
 */
#include "till/satir_diyalog.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "shell/datamodule.h"
#include "stock/belgesatiri.h"
#include "till/hizli_satis.h"
#include "till/tablolar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;

// An editor's text for an amount: no trailing zeros, an empty value as "0".
QString qv::till::kutuMetni(const QVariant& v)
{
    QString t = (v.isNull() ? Numeric(0, 0) : v.value<Numeric>()).toString();
    // Zeros are cut only behind a decimal point; without this check "100" would shrink to "1".
    // "12.500" becomes "12.5", and "3.00" loses its zeros and then the bare point.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

namespace {

// Fetched anew on each use, and always the row the dataset stands on: the dataset must not move to
// another row while a line dialog is open.
DataSet* satir()
{
    return Frm_DataModule->Tbl_Fatura_Satir;
}

Numeric sayi(const QVariant& v)
{
    return v.isNull() ? Numeric(0, 0) : v.value<Numeric>();
}

Numeric satirDegeri(const char* kolon)
{
    return sayi(satir()->value(QString::fromLatin1(kolon)));
}

// Text that does not parse as a number, an empty box included, counts as zero.
Numeric kutudaki(const QLineEdit* e)
{
    const auto n = qv::stock::decimalOf(e);
    return n ? *n : Numeric(0, 0);
}

// The editors are bound to the line: what is typed is in the line at once.
void satiraBagla(QLineEdit* e, const char* kolon)
{
    // textEdited fires for typing but not for setText, so filling a box from code never puts the
    // line in edit. The lambda keeps the bare kolon pointer, so pass a string literal.
    QObject::connect(e, &QLineEdit::textEdited, e, [e, kolon] {
        DataSet* s = satir();
        if (!s->isEditing())
            s->edit();
        s->fieldByName(QString::fromLatin1(kolon)).setValue(QVariant::fromValue(kutudaki(e)));
    });
}

// An unchanged column is left alone, so cancelling without typing does not put the line in edit.
void satiraGeriYaz(const char* kolon, const Numeric& yedek)
{
    if (satirDegeri(kolon) == yedek)
        return;
    DataSet* s = satir();
    if (!s->isEditing())
        s->edit();
    s->fieldByName(QString::fromLatin1(kolon)).setValue(QVariant::fromValue(yedek));
}

// The line and then the header posted, both left in edit: the database
// computes the line and the sale's totals from them.
void satiriVeBasligiKaydet()
{
    DataSet* s = satir();
    DataSet* h = Frm_DataModule->Tbl_Fatura;
    // An untouched line is put in edit as well, so that "Tamam" posts it in every case.
    if (!s->isEditing())
        s->edit();
    s->post();
    s->edit();
    if (!h->isEditing())
        h->edit();
    h->post();
    h->edit();
    // The refresh comes last because it has to read what the database computed from both posts.
    qv::stock::refreshAfterLinePost(h, s);
}

QLineEdit* tutarKutusu(QWidget* sahip)
{
    auto* e = new QLineEdit(sahip);
    qv::stock::setDecimalValidator(e, false);
    return e;
}

// A product's prices written on its card in the list transaction, committed
// at once: they stay whatever becomes of the sale.
void kartaYaz(const QString& sql, const QVariantList& degerler)
{
    // The values in degerler follow the question marks of sql from left to right. commitRetaining
    // makes the prices permanent but keeps the transaction context, so lists open on Tr_List can
    // stay open.
    TFrm_DataModule* dm = Frm_DataModule;
    qv::data::Statement q(dm->IBDatabase, dm->Tr_List);
    q.setSql(sql);
    q.setParams(degerler);
    q.execute();
    dm->Tr_List->commitRetaining();
    qv::platform::dialogs().info(QStringLiteral("Fiyat Güncellendi."), QStringLiteral("Bilgi"));
}

void satirEtiketleri(QLabel*& barkod, QLabel*& ad, QWidget* sahip)
{
    barkod = new QLabel(satir()->value(QStringLiteral("BARKOD")).toString(), sahip);
    ad = new QLabel(satir()->value(QStringLiteral("STOK_ADI")).toString(), sahip);
}

} // namespace

// The dialog deletes itself on close, so it must be created on the heap. The lambdas call the
// virtual click methods at click time, when the derived class is complete.
TSatirDiyalog::TSatirDiyalog(QWidget* parent)
    : DialogPencere(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    satirEtiketleri(lbl_barkod, lbl_stok_adi, this);
    bt_tamam = new QPushButton(QStringLiteral("Tamam (F2)"), this);
    bt_iptal = new QPushButton(QStringLiteral("İptal (F3)"), this);
    connect(bt_tamam, &QPushButton::clicked, this, [this] { bt_tamamClick(); });
    connect(bt_iptal, &QPushButton::clicked, this, [this] { bt_iptalClick(); });
}

// Call it once, from the derived constructor, after the editors exist: it installs the window's
// layout. A field with an empty label gets a row of its own across the form.
void TSatirDiyalog::yerlestir(const QList<std::pair<QString, QWidget*>>& alanlar)
{
    auto* f = new QFormLayout;
    f->addRow(lbl_barkod);
    f->addRow(lbl_stok_adi);
    for (const auto& [etiket, alan] : alanlar) {
        if (etiket.isEmpty())
            f->addRow(alan);
        else
            f->addRow(etiket, alan);
        if (auto* e = qobject_cast<QLineEdit*>(alan))
            connect(e, &QLineEdit::returnPressed, bt_tamam, &QPushButton::click);
    }
    auto* d = new QHBoxLayout;
    d->addWidget(bt_tamam);
    d->addWidget(bt_iptal);
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(d);
}

void TSatirDiyalog::keyPressEvent(QKeyEvent* event)
{
    // click() goes through the button, so a disabled button ignores its key too.
    if (event->key() == Qt::Key_F2)
        bt_tamam->click();
    else if (event->key() == Qt::Key_F3)
        bt_iptal->click();
    else
        DialogPencere::keyPressEvent(event);
}

TFrm_MiktarGiris::TFrm_MiktarGiris(QWidget* parent)
    : TSatirDiyalog(parent)
{
    setObjectName(QStringLiteral("Frm_MiktarGiris"));
    setWindowTitle(QStringLiteral("Miktar Giriş"));
    Ed_Miktar = tutarKutusu(this);
    Ed_Fiyat = tutarKutusu(this);
    Ed_Miktar->setText(qv::till::kutuMetni(satir()->value(QStringLiteral("MIKTAR"))));
    Ed_Fiyat->setText(qv::till::kutuMetni(satir()->value(QStringLiteral("FIYAT"))));
    satiraBagla(Ed_Miktar, "MIKTAR");
    satiraBagla(Ed_Fiyat, "FIYAT");
    yerlestir({{QStringLiteral("YENİ MİKTAR GİRİŞ :"), Ed_Miktar}, {QStringLiteral(" YENİ FİYAT GİRİŞ"), Ed_Fiyat}});
    Ed_Miktar->selectAll();
    Ed_Miktar->setFocus();
}

TFrm_MiktarGiris::~TFrm_MiktarGiris()
{
    // Called from the concrete class: in this body virtual calls still reach its own overrides, in
    // a base destructor they no longer would.
    kapanisiBitir();
}

void TFrm_MiktarGiris::bt_tamamClick()
{
    // Nothing is read from the boxes here, as each keystroke has already reached the line.
    satiriVeBasligiKaydet();
    close();
}

void TFrm_MiktarGiris::bt_iptalClick()
{
    // In mode 1 the line exists only because of the tile click, so cancelling removes it; a
    // pending edit is dropped first. Otherwise the saved values return: with 2 saved and 25 typed,
    // the line gets 2 again.
    if (MiktarGiris_Modu == 1) {
        DataSet* s = satir();
        if (s->isEditing())
            s->cancel();
        s->remove();
    } else {
        satiraGeriYaz("MIKTAR", MiktarGiris_Yedek_Miktar);
        satiraGeriYaz("FIYAT", MiktarGiris_Yedek_Fiyat);
    }
    close();
}

void TFrm_MiktarGiris::FormClose()
{
    MiktarGiris_Yedek_Miktar = Numeric();
    MiktarGiris_Yedek_Fiyat = Numeric();
    // Back at 0, a later opening that sets no mode restores the line instead of removing it.
    MiktarGiris_Modu = 0;
}

TFrm_FiyatGiris::TFrm_FiyatGiris(QWidget* parent)
    : TSatirDiyalog(parent)
{
    setObjectName(QStringLiteral("Frm_FiyatGiris"));
    setWindowTitle(QStringLiteral("Fiyat Giriş"));
    Ed_Fiyat = tutarKutusu(this);
    Ed_Fiyat->setText(qv::till::kutuMetni(satir()->value(QStringLiteral("FIYAT"))));
    satiraBagla(Ed_Fiyat, "FIYAT");
    cb_guncelle = new QCheckBox(QStringLiteral("Stok Kartı [Hızlı Satış Fiyatı] Güncelle"), this);
    yerlestir({{QStringLiteral(" YENİ FİYAT GİRİŞ :"), Ed_Fiyat}, {QString(), cb_guncelle}});
    // Focus goes back to the price so that Enter still presses "Tamam" after the box is ticked.
    connect(cb_guncelle, &QCheckBox::clicked, Ed_Fiyat, [this] { Ed_Fiyat->setFocus(); });
    Ed_Fiyat->selectAll();
    Ed_Fiyat->setFocus();
}

TFrm_FiyatGiris::~TFrm_FiyatGiris()
{
    kapanisiBitir();
}

void TFrm_FiyatGiris::bt_tamamClick()
{
    satiriVeBasligiKaydet();
    // Read from the line after the post rather than from the box, so card and line hold the same
    // price. A zero or negative price never reaches the card.
    const Numeric fiyat = satirDegeri("FIYAT");
    if (cb_guncelle->isChecked() && fiyat.units() > 0) {
        kartaYaz(QStringLiteral("update STOK set HIZLI_SATIS_FIYAT = ? where ID = ?"),
                 {QVariant::fromValue(fiyat), satir()->value(QStringLiteral("STOK_ID"))});
        DataSet* t = qv::till::stokTusTablosu();
        // The tile table is reread only if it is open, and the tiles are redrawn only if the
        // quick-sale window exists.
        if (t->isActive()) {
            t->close();
            t->open();
        }
        if (Frm_Hizli_Satis)
            Frm_Hizli_Satis->UrunleriGetir();
    }
    close();
}

void TFrm_FiyatGiris::bt_iptalClick()
{
    satiraGeriYaz("FIYAT", FiyatGiris_Yedek_Fiyat);
    close();
}

void TFrm_FiyatGiris::FormClose()
{
    FiyatGiris_Yedek_Fiyat = Numeric();
}

TFrm_Fiyat_Degistir::TFrm_Fiyat_Degistir(QWidget* parent)
    : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Fiyat_Degistir"));
    setWindowTitle(QStringLiteral("Fiyat Güncelleme"));
    setAttribute(Qt::WA_DeleteOnClose);
    Ed_Hizli = tutarKutusu(this);
    Ed_Alis = tutarKutusu(this);
    Ed_Hizli->setPlaceholderText(QStringLiteral("0"));
    Ed_Alis->setPlaceholderText(QStringLiteral("0"));
    bt_guncelle = new QPushButton(QStringLiteral("Fiyat Güncelle"), this);
    bt_kapat = new QPushButton(QStringLiteral("Kapat"), this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral(" YENİ HIZLI SATIŞ FİYAT"), Ed_Hizli);
    f->addRow(QStringLiteral(" YENİ ALIŞ FİYAT"), Ed_Alis);
    auto* d = new QHBoxLayout;
    d->addWidget(bt_guncelle);
    d->addWidget(bt_kapat);
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(d);
    connect(bt_guncelle, &QPushButton::clicked, this, &TFrm_Fiyat_Degistir::bt_guncelleClick);
    connect(bt_kapat, &QPushButton::clicked, this, [this] {
        // Set before close() so that the opener can tell "Kapat" from an update; FormClose leaves
        // this result standing.
        Fiyat_Degisti = -1;
        close();
    });
    connect(Ed_Hizli, &QLineEdit::returnPressed, bt_guncelle, &QPushButton::click);
    connect(Ed_Alis, &QLineEdit::returnPressed, bt_guncelle, &QPushButton::click);
}

TFrm_Fiyat_Degistir::~TFrm_Fiyat_Degistir()
{
    kapanisiBitir();
}

void TFrm_Fiyat_Degistir::bt_guncelleClick()
{
    const Numeric hizli = kutudaki(Ed_Hizli);
    const Numeric alis = kutudaki(Ed_Alis);
    QStringList kolonlar;
    QVariantList degerler;
    // Only boxes above zero join the update, so an empty box keeps the card's price. With 15 as
    // the quick-sale price and no purchase price the statement is "update STOK set
    // HIZLI_SATIS_FIYAT = ? where ID = ?".
    if (hizli.units() > 0) {
        kolonlar << QStringLiteral("HIZLI_SATIS_FIYAT = ?");
        degerler << QVariant::fromValue(hizli);
    }
    if (alis.units() > 0) {
        kolonlar << QStringLiteral("ALIS_FIYAT = ?");
        degerler << QVariant::fromValue(alis);
    }
    if (!kolonlar.isEmpty()) {
        // The product id goes in last, since its question mark follows those of the prices.
        degerler << Fiyat_Degistir_Urun;
        kartaYaz(QStringLiteral("update STOK set %1 where ID = ?").arg(kolonlar.join(QStringLiteral(", "))), degerler);
        Fiyat_Degisti = 1;
    }
    close();
}

void TFrm_Fiyat_Degistir::FormClose()
{
    Fiyat_Degistir_Urun = -1;
}

void MiktarGiris_Ac()
{
    // The saved values and the mode must be set before this call.
    qv::ui::tekModalAc<TFrm_MiktarGiris>(Frm_MiktarGiris, QApplication::activeWindow());
}

void FiyatGiris_Ac()
{
    qv::ui::tekModalAc<TFrm_FiyatGiris>(Frm_FiyatGiris, QApplication::activeWindow());
}

void Fiyat_Degistir_Ac()
{
    qv::ui::tekModalAc<TFrm_Fiyat_Degistir>(Frm_Fiyat_Degistir, QApplication::activeWindow());
}

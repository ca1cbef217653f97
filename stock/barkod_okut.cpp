/*
 * Adds scanned products to the document chosen by the global Okut_Turu, one scan after another, in
 * a modal dialog. Each scan reads the two boxes, fills the product query by barcode and passes its
 * row on to the document line code. The target must be set before the dialog opens, and closing
 * puts it back to 0, so it has to be set again for the next opening.
 */
#include "stock/barkod_okut.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "stock/belgesatiri.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;

TFrm_Barkod_Okut::TFrm_Barkod_Okut(QWidget* parent) : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Barkod_Okut"));
    setWindowTitle(QStringLiteral("Barkod Okut"));
    // The dialog frees itself on closing, so its opener must not use the pointer after the modal
    // run.
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;
    Tbl_Urun = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Urun->setObjectName(QStringLiteral("Tbl_Urun"));
    Tbl_Urun->setCanModify(false);

    auto* grup = new QGroupBox(QStringLiteral(" Barkod Girişi "), this);
    grup->setObjectName(QStringLiteral("cxGroupBox1"));
    ed_barkod = new QLineEdit(grup);
    ed_barkod->setObjectName(QStringLiteral("ed_barkod"));
    ed_barkod->setMaxLength(50);
    ed_miktar = new QLineEdit(grup);
    ed_miktar->setObjectName(QStringLiteral("ed_miktar"));
    qv::stock::setDecimalValidator(ed_miktar);
    ed_miktar->setText(QStringLiteral("1"));
    auto* form = new QFormLayout(grup);
    form->addRow(QStringLiteral("Barkod Kodu :"), ed_barkod);
    form->addRow(QStringLiteral("Miktar :"), ed_miktar);

    bt_ekle = qv::platform::namedButton(this, "bt_ekle", QStringLiteral("Ekle"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("&Kapat"));
    connect(bt_ekle, &QPushButton::clicked, this, &TFrm_Barkod_Okut::bt_ekleClick);
    connect(bt_kapat, &QPushButton::clicked, this, &TFrm_Barkod_Okut::bt_kapatClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bt_ekle);
    buttons->addWidget(bt_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grup);
    layout->addLayout(buttons);
    resize(380, 150);

    // A scanner ends each code with Enter: that adds, wherever the focus is.
    auto* keys = new qv::platform::WindowKeys(this);
    // The main Enter key and the one on the number pad are different keys in Qt, so both are
    // bound.
    keys->bind(Qt::Key_Return, [this] { bt_ekleClick(); });
    keys->bind(Qt::Key_Enter, [this] { bt_ekleClick(); });
    keys->bind(Qt::Key_Escape, [this] { bt_kapatClick(); });
    ed_barkod->setFocus();
    m_tek.tut(this);
}

TFrm_Barkod_Okut::~TFrm_Barkod_Okut() = default;

// Both checks return before the query, and a bad quantity leaves the barcode in its box, so
// correcting the number and pressing Enter adds the same product.
void TFrm_Barkod_Okut::bt_ekleClick()
{
    // An empty box is a stray Enter: it would match every product.
    const QString barkod = ed_barkod->text().trimmed();
    if (barkod.isEmpty()) {
        ed_barkod->setFocus();
        return;
    }
    const std::optional<Numeric> miktar = qv::stock::decimalOf(ed_miktar);
    if (!miktar) {
        qv::platform::dialogs().warning(QStringLiteral("Miktar geçerli bir sayı değil."), QStringLiteral("Uyarı"));
        ed_miktar->setFocus();
        return;
    }
    // The search leaves its result in Tbl_Urun, and the line is built from that row; the dataset
    // must stay open until the line is added.
    if (qv::stock::Barkod_Ara(*Tbl_Urun, barkod))
        qv::stock::Urun_Satiri_Ekle(Okut_Turu, *Tbl_Urun, *miktar, true);
    else
        // A scan that adds nothing must not pass unnoticed at the counter.
        qv::platform::dialogs().warning(QStringLiteral("Bu ürün Bulunamadı!"), QStringLiteral("Uyarı"),
                                        qv::platform::MessageIcon::Warning);
    // Only the barcode is cleared. The quantity stays, so after a scan with 3 the next product is
    // also added with 3 unless it is changed.
    ed_barkod->clear();
    Tbl_Urun->close();
    ed_barkod->setFocus();
}

void TFrm_Barkod_Okut::bt_kapatClick()
{
    close();
}

// Resets the target on every closing, so a leftover value cannot steer a later opening to the
// wrong document.
void TFrm_Barkod_Okut::FormClose()
{
    Tbl_Urun->close();
    Okut_Turu = 0;
}

void Barkod_Okut_Ac(QWidget* parent)
{
    auto* window = new TFrm_Barkod_Okut(parent);
    qv::platform::runModal(*window);
}

void Barkod_Okut_Ac(QWidget* parent, int okutTuru)
{
    // Must come before the dialog runs, because bt_ekleClick reads the global at each scan.
    Okut_Turu = okutTuru;
    Barkod_Okut_Ac(parent);
}

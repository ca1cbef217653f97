/*
 * Shows the name and four prices of the product whose barcode is scanned or typed. Enter in the
 * barcode box runs Ed_BarkodKeyPress(), which reads one STOK row, fills the labels and empties the
 * box for the next code. The captions in the constructor and the column names in the handler are
 * paired by index, so both arrays must keep the same order.
 */
#include "till/fiyat_okut.h"

#include "data/numeric.h"
#include "data/statement.h"
#include "platform/displayformat.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qv::data::Numeric;

TFrm_Fiyat_Okut::TFrm_Fiyat_Okut(QWidget* parent)
    : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Fiyat_Okut"));
    setWindowTitle(QStringLiteral("Fiyat Gör"));
    setAttribute(Qt::WA_DeleteOnClose);
    Ed_Barkod = qv::platform::namedLineEdit(this, "Ed_Barkod");
    lbl_stok_adi = new QLabel(this);
    lbl_stok_adi->setObjectName(QStringLiteral("lbl_stok_adi"));
    // Not the default button: the Enter a scanner sends after each code would
    // close the window with the price it has just shown.
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    auto* f = new QFormLayout;
    f->addRow(new QLabel(QStringLiteral("BARKODU OKUTUN"), this));
    f->addRow(Ed_Barkod);
    f->addRow(lbl_stok_adi);
    const QString basliklar[4] = {QStringLiteral(" HIZLI SATIŞ"), QStringLiteral(" FİYAT 1"),
                                  QStringLiteral(" FİYAT 2"), QStringLiteral(" FİYAT 3")};
    for (int i = 0; i < 4; ++i) {
        lbl_fiyatlar[i] = new QLabel(this);
        lbl_fiyatlar[i]->setStyleSheet(QStringLiteral("color: red;"));
        f->addRow(basliklar[i], lbl_fiyatlar[i]);
    }
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(bt_kapat);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(Ed_Barkod, &QLineEdit::returnPressed, this, &TFrm_Fiyat_Okut::Ed_BarkodKeyPress);
    Ed_Barkod->setFocus();
}

TFrm_Fiyat_Okut::~TFrm_Fiyat_Okut()
{
    kapanisiBitir();
}

void TFrm_Fiyat_Okut::Ed_BarkodKeyPress()
{
    const QString kod = Ed_Barkod->text();
    // Enter in an empty box leaves the last product's prices on show.
    if (kod.isEmpty())
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    qv::data::Statement q(dm->IBDatabase, dm->Tr_List);
    q.setSql(QStringLiteral("select STOK_ADI, HIZLI_SATIS_FIYAT, FIYAT_1, FIYAT_2, FIYAT_3 from STOK where BARKOD = ?"));
    // The code is bound as a parameter, so a quote or other sign in it stays plain data in the
    // query.
    q.setParams({kod});
    q.execute();
    lbl_stok_adi->setText(q.eof() ? QStringLiteral("Ürün Bulunamadı !") : q.value(QStringLiteral("STOK_ADI")).toString());
    const char* kolonlar[4] = {"HIZLI_SATIS_FIYAT", "FIYAT_1", "FIYAT_2", "FIYAT_3"};
    for (int i = 0; i < 4; ++i) {
        // An unknown product and a NULL price both give a formatted zero, so no figure of the
        // product scanned before stays beside the new name. The format takes units and scale
        // apart: 12.50 is 1250 with scale 2.
        const QVariant v = q.eof() ? QVariant() : q.value(QString::fromLatin1(kolonlar[i]));
        const Numeric n = v.isNull() ? Numeric(0, 0) : v.value<Numeric>();
        lbl_fiyatlar[i]->setText(dm->para_ondalik_format->format(n.units(), n.scale()));
    }
    q.close();
    // Emptied so that the characters of the next scan do not join the old code.
    Ed_Barkod->clear();
    Ed_Barkod->setFocus();
}

void Fiyat_Okut_Ac()
{
    // Frm_Fiyat_Okut is also the pointer the window's m_tek member is bound to.
    qv::ui::tekModalAc<TFrm_Fiyat_Okut>(Frm_Fiyat_Okut, QApplication::activeWindow());
}

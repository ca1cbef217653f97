#include "documents/fatura_satir.h"

#include "documents/fatura.h"
#include "platform/widgets.h"
#include "stock/stok_sec.h"

#include <QTableView>
#include <QVBoxLayout>

TFaturaSatirlari::TFaturaSatirlari(TFrm_Fatura* fatura) : QWidget(fatura), m_fatura(fatura)
{
    auto* lay = new QVBoxLayout(this);
    cxGrid1 = new QTableView(this);
    bt_ekle = qv::platform::namedButton(this, "bt_ekle", QStringLiteral("Ürün Ekle"));
    bt_sil = qv::platform::namedButton(this, "bt_sil", QStringLiteral("Ürün Sil"));
    lay->addWidget(cxGrid1);
    lay->addWidget(bt_ekle);
    lay->addWidget(bt_sil);
    connect(bt_ekle, &QPushButton::clicked, this, &TFaturaSatirlari::bt_ekleClick);
}

TFaturaSatirlari::~TFaturaSatirlari() = default;
void TFaturaSatirlari::FormShow() {}
void TFaturaSatirlari::FormClose() {}
void TFaturaSatirlari::satirlariYenile() {}

void TFaturaSatirlari::bt_ekleClick()
{
    if (m_fatura->saltOkunur() || !m_fatura->cariVar())
        return;
    Stok_Sec_Ac(m_fatura, 3, 0, m_fatura->ed_cari);
}

void TFaturaSatirlari::bt_silClick() {}

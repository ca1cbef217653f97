// The waybill's lines: the shared line panel with the waybill's own rules.

#include "documents/irsaliye.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "documents/fatura_satir.h"

#include <QLineEdit>

using qv::data::DataSet;

QWidget* TFrm_Irsaliye::satirPaneliniKur()
{
    satirPaneli = new TFaturaSatirlari(this);
    cxGrid1 = satirPaneli->cxGrid1;
    bt_ekle = satirPaneli->bt_ekle;
    bt_sil = satirPaneli->bt_sil;
    bt_barkod = satirPaneli->bt_barkod;
    cxButton9 = satirPaneli->bt_hizli;
    cxButton4 = satirPaneli->bt_stok_karti;
    cxButton8 = satirPaneli->bt_depo_durum;
    ed_satir_aciklama = satirPaneli->ed_satir_aciklama;
    lbl_satir_sayisi = satirPaneli->lbl_satir_sayisi;
    // A waybill's few lines are all read at once, so the line after a deleted
    // one is there to become current.
    connect(satirlar(), &DataSet::resetDone, this, &TFrm_Irsaliye::satirlarinHepsiniOku);
    // A waybill line takes its description as soon as it is left.
    connect(ed_satir_aciklama, &QLineEdit::editingFinished, this, [this] {
        DataSet* l = satirlar();
        if (saltOkunur() || !satirVar())
            return;
        satirPaneli->aciklamayiYaz();
        if (l->isEditing())
            l->post();
    });
    return satirPaneli;
}

void TFrm_Irsaliye::satirlarinHepsiniOku()
{
    DataSet* l = satirlar();
    if (l->isActive())
        l->recordCount();
}

void TFrm_Irsaliye::satirlarYenilendi()
{
    satirPaneli->satirlariYenile();
}

void TFrm_Irsaliye::satirlarEklendi(SatirGirisi giris)
{
    // The quick product add posts its lines without re-reading them.
    if (giris == SatirGirisi::HizliUrun)
        satirlarYenilendi();
    cariKilitle(cariKilitli());
    m_binder->load();
}

void TFrm_Irsaliye::satirSilindi()
{
    // An order line given back changes what the other lines show of it.
    DataSet* l = satirlar();
    if (satirVar() && !l->fieldByName(QStringLiteral("SIPARIS_SATIR_ID")).isNull())
        l->fullRefresh();
    m_binder->load();
}

bool TFrm_Irsaliye::cariBaslikKilidi()
{
    return cariKilitli();
}

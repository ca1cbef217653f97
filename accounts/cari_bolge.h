#pragma once

#include "ui/tanimpenceresi.h"

class TFrm_Cari_Bolge;
inline TFrm_Cari_Bolge* Frm_Cari_Bolge = nullptr;

// The regions accounts are sorted into (CARI_BOLGE through Tbl_Cari_Bolge,
// Tr_Tanim), edited in place in a grid. Accounts of a deleted region are
// left without one (the database clears their reference).
class TFrm_Cari_Bolge : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Cari_Bolge(QWidget* parent = nullptr);
    ~TFrm_Cari_Bolge() override;

    // The base's widgets under this window's names.
    QLabel* const& lbl_kayit_sayisi = lb_kayit_sayisi;
    QPushButton* const& btn_kayit_ekle = cxButton3;
    QPushButton* const& btn_kayit_sil = cxButton4;
    QPushButton* const& btn_kaydet = cxButton1;
    QPushButton* const& btn_iptal = cxButton2;

private:
    qv::ui::TekOrnek<TFrm_Cari_Bolge> m_tek{Frm_Cari_Bolge, this};
};

// Opens the region editor modally.
void Cari_Bolge_Ac(QWidget* parent);

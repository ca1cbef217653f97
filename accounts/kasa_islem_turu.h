#pragma once

#include "ui/tanimpenceresi.h"

class TFrm_Kasa_Islem_Turu;
inline TFrm_Kasa_Islem_Turu* Frm_Kasa_Islem_Turu = nullptr;

// The user's own kinds of cash operation (KASA_ISLEM_TURU through
// Tbl_Kasa_Islem_Turu, Tr_Tanim), which the cash voucher keeps open. A kind
// may be deleted while vouchers name it; they show none afterwards.
class TFrm_Kasa_Islem_Turu : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Kasa_Islem_Turu(QWidget* parent = nullptr);
    ~TFrm_Kasa_Islem_Turu() override;

private:
    qv::ui::TekOrnek<TFrm_Kasa_Islem_Turu> m_tek{Frm_Kasa_Islem_Turu, this};
};

// Shows the operation kinds modally, nothing while they are open.
void Kasa_Islem_Turu_Ac(QWidget* parent = nullptr);

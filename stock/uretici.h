#pragma once

#include "stock/stoktanim.h"

class TFrm_Uretici;
inline TFrm_Uretici* Frm_Uretici = nullptr;

// Producers of the products (URETICI).
class TFrm_Uretici : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Uretici(QWidget* parent = nullptr);
    ~TFrm_Uretici() override;

private:
    qv::ui::TekOrnek<TFrm_Uretici> m_tek{Frm_Uretici, this};
};

// Creates the window and shows it modally; nothing when it is already open.
void Uretici_Ac();

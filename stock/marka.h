#pragma once

#include "stock/stoktanim.h"

class TFrm_Marka;
inline TFrm_Marka* Frm_Marka = nullptr;

// Brands (MARKA).
class TFrm_Marka : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Marka(QWidget* parent = nullptr);
    ~TFrm_Marka() override;

private:
    qv::ui::TekOrnek<TFrm_Marka> m_tek{Frm_Marka, this};
};

// Creates the window and shows it modally; nothing when it is already open.
void Marka_Ac();

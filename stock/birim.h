#pragma once

#include "stock/stoktanim.h"

class QLabel;
class TFrm_Birim;
inline TFrm_Birim* Frm_Birim = nullptr;

// Units of measure (BIRIM). Products keep a unit's e-invoice code (EFKODU).
class TFrm_Birim : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Birim(QWidget* parent = nullptr);
    ~TFrm_Birim() override;

    QLabel* lb_not;

private:
    qv::ui::TekOrnek<TFrm_Birim> m_tek{Frm_Birim, this};
};

// Creates the window and shows it modally; nothing when it is already open.
void Birim_Ac();

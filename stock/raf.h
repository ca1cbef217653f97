#pragma once

#include "stock/stoktanim.h"

class TFrm_Raf;
inline TFrm_Raf* Frm_Raf = nullptr;

// Shelves (RAF).
class TFrm_Raf : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Raf(QWidget* parent = nullptr);
    ~TFrm_Raf() override;

private:
    qv::ui::TekOrnek<TFrm_Raf> m_tek{Frm_Raf, this};
};

// Creates the window and shows it modally; nothing when it is already open.
void Raf_Ac();

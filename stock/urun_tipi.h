#pragma once

#include "stock/stoktanim.h"

class TFrm_Urun_Tipi;
inline TFrm_Urun_Tipi* Frm_Urun_Tipi = nullptr;

// Product types (STOK_TIPI).
class TFrm_Urun_Tipi : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Urun_Tipi(QWidget* parent = nullptr);
    ~TFrm_Urun_Tipi() override;

private:
    qv::ui::TekOrnek<TFrm_Urun_Tipi> m_tek{Frm_Urun_Tipi, this};
};

// Creates the window and shows it modally; nothing when it is already open.
void Urun_Tipi_Ac();

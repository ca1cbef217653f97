#pragma once

#include "stock/stoktanim.h"

class TFrm_Depo_Tipi;
inline TFrm_Depo_Tipi* Frm_Depo_Tipi = nullptr;

// Kinds of warehouse (DEPO_TIPI); a warehouse keeps its kind's ID.
class TFrm_Depo_Tipi : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Depo_Tipi(QWidget* parent = nullptr);
    ~TFrm_Depo_Tipi() override;

protected:
    // Warehouses refer to their kind by a foreign key.
    bool kullaniliyor() override;

private:
    qv::ui::TekOrnek<TFrm_Depo_Tipi> m_tek{Frm_Depo_Tipi, this};
};

// Creates the window and shows it modally; nothing when it is already open.
void Depo_Tipi_Ac();

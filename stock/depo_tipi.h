#pragma once

#include "stock/tanim_liste.h"

// Kinds of warehouse (DEPO_TIPI); a warehouse keeps its kind's ID.
class TFrm_Depo_Tipi : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Depo_Tipi(QWidget* parent = nullptr);
    ~TFrm_Depo_Tipi() override;

protected:
    bool kullaniliyor() override;
};

inline TFrm_Depo_Tipi* Frm_Depo_Tipi = nullptr;

// Creates the window and shows it modally; nothing when it is already open.
void Depo_Tipi_Ac();

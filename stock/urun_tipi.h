#pragma once

#include "stock/tanim_liste.h"

// Product types (STOK_TIPI).
class TFrm_Urun_Tipi : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Urun_Tipi(QWidget* parent = nullptr);
    ~TFrm_Urun_Tipi() override;

protected:
    bool kullaniliyor() override;
};

inline TFrm_Urun_Tipi* Frm_Urun_Tipi = nullptr;

// Creates the window and shows it modally; nothing when it is already open.
void Urun_Tipi_Ac();

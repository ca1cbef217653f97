#pragma once

#include "stock/tanim_liste.h"

// Brands (MARKA).
class TFrm_Marka : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Marka(QWidget* parent = nullptr);
    ~TFrm_Marka() override;

protected:
    bool kullaniliyor() override;
};

inline TFrm_Marka* Frm_Marka = nullptr;

// Creates the window and shows it modally; nothing when it is already open.
void Marka_Ac();

#pragma once

#include "stock/tanim_liste.h"

// Producers of the products (URETICI).
class TFrm_Uretici : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Uretici(QWidget* parent = nullptr);
    ~TFrm_Uretici() override;

protected:
    bool kullaniliyor() override;
};

inline TFrm_Uretici* Frm_Uretici = nullptr;

// Creates the window and shows it modally; nothing when it is already open.
void Uretici_Ac();

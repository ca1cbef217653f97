#pragma once

#include "stock/tanim_liste.h"

class QLabel;

// Units of measure (BIRIM). Products keep a unit's e-invoice code (EFKODU).
class TFrm_Birim : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Birim(QWidget* parent = nullptr);
    ~TFrm_Birim() override;

    QLabel* lb_not;

protected:
    bool kullaniliyor() override;
};

inline TFrm_Birim* Frm_Birim = nullptr;

// Creates the window and shows it modally; nothing when it is already open.
void Birim_Ac();

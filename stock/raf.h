#pragma once

#include "stock/tanim_liste.h"

// Shelves (RAF).
class TFrm_Raf : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Raf(QWidget* parent = nullptr);
    ~TFrm_Raf() override;

protected:
    bool kullaniliyor() override;
};

inline TFrm_Raf* Frm_Raf = nullptr;

// Creates the window and shows it modally; nothing when it is already open.
void Raf_Ac();

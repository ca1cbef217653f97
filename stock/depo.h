#pragma once

#include "stock/tanim_liste.h"

class QPushButton;

// Warehouses (DEPO): name and kind; stock vouchers, document lines and the
// stock ledger refer to them by ID.
class TFrm_Depo : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Depo(QWidget* parent = nullptr);
    ~TFrm_Depo() override;

    QPushButton* cxButton5; // "Depo &Tipi Ekle"

    void FormShow() override;
    void FormClose() override;
    void cxButton5Click();

protected:
    bool kullaniliyor() override;
};

inline TFrm_Depo* Frm_Depo = nullptr;

// Creates the window and shows it modally; nothing when it is already open.
void Depo_Ac();

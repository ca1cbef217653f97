#pragma once

#include "stock/stoktanim.h"

class QPushButton;
class TFrm_Depo;
inline TFrm_Depo* Frm_Depo = nullptr;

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
    // Document lines and the stock ledger refer to a warehouse by a foreign key.
    bool kullaniliyor() override;

private:
    qv::ui::TekOrnek<TFrm_Depo> m_tek{Frm_Depo, this};
};

// Creates the window and shows it modally; nothing when it is already open.
void Depo_Ac();

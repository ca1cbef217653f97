#pragma once

#include "accounts/kasa_fis_liste.h"

// "Kasa Hareket Listesi": the cash ledger's rows for the criteria, newest
// first; opens the cash or bank voucher a row came from, never a document.
// Modeless and single.
class TFrm_Kasa_Hareket;
inline TFrm_Kasa_Hareket* Frm_Kasa_Hareket = nullptr;

class TFrm_Kasa_Hareket : public TKasa_Listesi {
    Q_OBJECT
public:
    explicit TFrm_Kasa_Hareket(QWidget* parent = nullptr);
    ~TFrm_Kasa_Hareket() override;

    qv::data::DataSet* Tbl_Rapor1;

    void cxButton25Click();
    void cxButton3Click();

private:
    void kaynagiAc(bool incele);

    qv::ui::TekOrnek<TFrm_Kasa_Hareket> m_tek;
};

// Opens the cash movement list, or does nothing while it is open.
void Kasa_Hareket_Ac();
// The list for one cash box (the cash balance list's movements): created
// when absent, its box chosen and its query run.
void Kasa_Hareket_Kasa(qint64 kasaId);

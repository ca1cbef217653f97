#pragma once

#include "accounts/banka_fis_liste.h"

#include <QVariant>

class TFrm_Banka_Hareket;
inline TFrm_Banka_Hareket* Frm_Banka_Hareket = nullptr;

// 1 while the list is opened for one account; back to 0 when it closes.
inline int Banka_Hareket_Modu = 0;

// "Banka Hareket Listesi": the bank ledger's rows for the criteria, newest
// first, with the debit and credit sums; opens the bank voucher or payroll a
// row came from. Modeless and single.
class TFrm_Banka_Hareket : public TBanka_Listesi {
    Q_OBJECT
public:
    explicit TFrm_Banka_Hareket(QWidget* parent = nullptr);
    ~TFrm_Banka_Hareket() override;

    qv::data::DataSet* Tbl_Rapor1;
    // One account, set by the account list; no control shows it.
    QVariant Sorgu_banka_id;

    QLabel* lbl_borc_toplam;
    QLabel* lbl_alacak_toplam;

    void FormShow() override;
    void FormClose() override;
    void cxButton25Click();
    void cxButton3Click();

    // The list for one account, kept for every later query while it is open.
    void bankaIcin(qint64 bankaId);

private:
    void kaynagiAc(bool incele);

    qv::ui::TekOrnek<TFrm_Banka_Hareket> m_tek;
};

// Opens the bank movement list, or does nothing while it is open.
void Banka_Hareket_Ac();
// The list for one account (the account list's "&Hareketler").
void Banka_Hareket_Hesap(qint64 bankaId);

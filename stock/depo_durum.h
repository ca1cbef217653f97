#pragma once

#include "ui/listepenceresi.h"

class QLabel;
class QPushButton;

// The product the per-warehouse window shows; -1 when none.
inline qint64 Depo_Durum_Stok_Id = -1;

// "Depo Stok Durum": one product's quantities in, out and on hand per
// warehouse, summed from the movement ledger. Reads only; modal; F5 reads it
// again.
class TFrm_Depo_Durum;
inline TFrm_Depo_Durum* Frm_Depo_Durum = nullptr;

class TFrm_Depo_Durum : public qv::ui::ListeDiyalogu {
    Q_OBJECT
public:
    explicit TFrm_Depo_Durum(QWidget* parent = nullptr);
    ~TFrm_Depo_Durum() override;

    // Footer: the sums of the three quantities.
    QLabel* lbl_mevcut_toplam;
    QLabel* lbl_giris_toplam;
    QLabel* lbl_cikis_toplam;

    QPushButton* cxButton26; // "Excel'e Aktar >>"
    QPushButton* bt_kapat;   // "KAPAT"

    qv::data::DataSet* Tbl_Depo_Durum;

    void FormShow() override;
    void FormClose() override;
    void cxButton26Click();

private:
    qv::ui::TekOrnek<TFrm_Depo_Durum> m_tek;
};

// "Depo Durum" of every window that shows a product: the product's stock per
// warehouse, modally. Does nothing without a product (stokId <= 0) or while
// the window is open.
void Depo_Durum_Ac(QWidget* parent, qint64 stokId);

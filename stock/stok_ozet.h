#pragma once

#include "ui/listepenceresi.h"

class QPushButton;

// "Stok Özet Listesi": the monthly quantities in, or out, of every product
// over the current year, from the database's STOK_AYLIK_MIKTAR. Empty until
// one of the two lists is asked for; F5 reads the last one asked for again
// (the list in when none was). Reads only; modal.
class TFrm_Stok_Ozet_Liste;
inline TFrm_Stok_Ozet_Liste* Frm_Stok_Ozet_Liste = nullptr;

class TFrm_Stok_Ozet_Liste : public qv::ui::ListeDiyalogu {
    Q_OBJECT
public:
    explicit TFrm_Stok_Ozet_Liste(QWidget* parent = nullptr);
    ~TFrm_Stok_Ozet_Liste() override;

    QPushButton* bt_giris;   // "STOK GİRİŞ LİSTE"
    QPushButton* bt_cikis;   // "STOK ÇIKIŞ LİSTE"
    QPushButton* cxButton26; // "Excel'e Aktar >>"
    QPushButton* bt_kapat;   // "KAPAT"

    qv::data::DataSet* Tbl_Stok_Ozet;

    // 1 quantities in, 2 quantities out.
    void Listele(int girisCikis);
    void cxButton26Click();

private:
    int m_girisCikis = 1;
    qv::ui::TekOrnek<TFrm_Stok_Ozet_Liste> m_tek;
};

// The main window's "Ürün  Özet Listesi": opens the summary modally, or does
// nothing while it is open.
void Stok_Ozet_Liste_Ac(QWidget* parent = nullptr);

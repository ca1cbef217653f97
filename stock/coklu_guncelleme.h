#pragma once

#include "ui/listepenceresi.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TFrm_Coklu_Gunceleme;
inline TFrm_Coklu_Gunceleme* Frm_Coklu_Gunceleme = nullptr;

// "Ürün Hızlı Güncelleme": products by barcode, name, code and group, their
// barcode, name, group, prices, code and till key edited in place. Every
// changed cell is saved and committed at once; there is no "Kaydet".
// Modeless and single.
class TFrm_Coklu_Gunceleme : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Coklu_Gunceleme(QWidget* parent = nullptr);
    ~TFrm_Coklu_Gunceleme() override;

    QLineEdit* Sorgu_barkod;    // "Barkod"
    QLineEdit* Sorgu_STOK_ADI;  // "Ürün Adı "
    QLineEdit* Sorgu_STOK_KODU; // "Stok Kodu"
    QComboBox* Sorgu_GRUP_ID;   // "Kategori"
    QComboBox* Sorgu_SIRALA;    // 1 "Barkod Kodu", 2 "Ürün Adı", 3 "Stok Kodu"

    QPushButton* cxButton2;  // "Sorgula"
    QPushButton* cxButton26; // "Excel'e Aktar >>"
    QPushButton* cxButton40; // "KAPAT"

    qv::data::DataSet* Tbl_Stok_Liste;
    qv::data::DataSet* Tbl_Kategori;

    void FormShow() override;
    void FormClose() override;

private:
    qv::ui::TekOrnek<TFrm_Coklu_Gunceleme> m_tek;
};

// The main window's "Ürün Hızlı Güncelleme" (after its DEGISTIR test): opens
// the window, or does nothing while it is open.
void Coklu_Guncelleme_Ac();

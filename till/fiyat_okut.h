#pragma once

#include "ui/pencere.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_Fiyat_Okut;
inline TFrm_Fiyat_Okut* Frm_Fiyat_Okut = nullptr;

// A product's prices by its barcode, the sale untouched.
class TFrm_Fiyat_Okut : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Fiyat_Okut(QWidget* parent = nullptr);
    ~TFrm_Fiyat_Okut() override;

    QLineEdit* Ed_Barkod; // "BARKODU OKUTUN"
    QLabel* lbl_stok_adi;
    QLabel* lbl_fiyatlar[4]; // " HIZLI SATIŞ", " FİYAT 1", " FİYAT 2", " FİYAT 3"
    QPushButton* bt_kapat;

    void Ed_BarkodKeyPress();

private:
    qv::ui::TekOrnek<TFrm_Fiyat_Okut> m_tek{Frm_Fiyat_Okut, this};
};

void Fiyat_Okut_Ac();

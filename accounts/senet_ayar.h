#pragma once

#include "ui/butonlakapanan.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class ResimEdit;

namespace qv::data {
class Binder;
}

class TFrm_Senet_Ayar;
inline TFrm_Senet_Ayar* Frm_Senet_Ayar = nullptr;

// "Senet Ayarları": the one row of wording and the logo that the note
// templates print (SENET_AYAR through Tbl_Senet_Ayar), committed by its
// own "Kaydet".
class TFrm_Senet_Ayar : public qv::ui::ButonlaKapanan<> {
    Q_OBJECT
public:
    explicit TFrm_Senet_Ayar(QWidget* parent = nullptr);
    ~TFrm_Senet_Ayar() override;

    QComboBox* DB_SENEDIM;
    QLineEdit* DB_FIRMA;
    QComboBox* DB_EMRUHAVALE;
    QComboBox* DB_ODEYECEGIM;
    QComboBox* DB_BEDEL;
    QLineEdit* DB_MAHKEME;
    QComboBox* DB_KABUL;
    ResimEdit* DB_LOGO; // "Logo Ekle"
    QPushButton* bt_kaydet;
    QPushButton* bt_iptal;

    void FormShow() override;
    void bt_kaydetClick();
    void bt_iptalClick();

private:
    qv::data::Binder* m_binder;
    qv::ui::TekOrnek<TFrm_Senet_Ayar> m_tek;
};

// Opens the note print settings modally, or does nothing while they are
// open. The main window checks its right first; the card windows do not.
void Senet_Ayar_Ac(QWidget* parent);

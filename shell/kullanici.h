#pragma once

#include "shell/kayitpenceresi.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace qv::data {
class Binder;
class DataSetModel;
} // namespace qv::data

class TFrm_Kullanici;
inline TFrm_Kullanici* Frm_Kullanici = nullptr;

// The users of the installation (KULLANICI) with their rights: a list page and
// a record page. Passwords are never shown: a password typed on the record
// page is stored as a hash when the row is posted.
class TFrm_Kullanici : public TKayitPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Kullanici(QWidget* parent = nullptr);
    ~TFrm_Kullanici() override;


    QLineEdit* DB_KULLANICI_ADI;
    // Not bound to SIFRE: empty means "keep the stored password".
    QLineEdit* Ed_Sifre;
    QLineEdit* DB_ADI_SOYADI;
    QCheckBox* DB_CARI;
    QCheckBox* DB_STOK;
    QCheckBox* DB_FATURA;
    QCheckBox* DB_FIS;
    QCheckBox* DB_YONETIM;
    QCheckBox* DB_IRSALIYE;
    QCheckBox* DB_SIPARIS;
    QCheckBox* DB_BANKA;
    QCheckBox* DB_CS;
    QCheckBox* DB_KASA;
    QCheckBox* DB_YONETICI;
    QCheckBox* DB_EKLE;
    QCheckBox* DB_DEGISTIR;
    QCheckBox* DB_SIL;
    QCheckBox* DB_INCELE;

    QPushButton* Btn_Ekle;
    QPushButton* Btn_Degistir;
    QPushButton* Btn_Sil;

    void Btn_EkleClick();
    void Btn_DegistirClick();
    void Btn_SilClick();
    void Btn_KaydetClick() override;
    void Btn_KapatClick() override;

private:
    void storeTypedPassword();
    qv::data::DataSetModel* m_model;
    qv::ui::TekOrnek<TFrm_Kullanici> m_tek{Frm_Kullanici, this};
};

// Creates the users window and shows it modally; it frees itself on close.
void Kullanici_Ac();

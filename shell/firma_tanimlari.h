#pragma once

#include "shell/kayitpenceresi.h"
#include "ui/pencere.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace qv::data {
class Binder;
class DataSetModel;
} // namespace qv::data

class TFrm_Firma_Tanimlari;
inline TFrm_Firma_Tanimlari* Frm_Firma_Tanimlari = nullptr;

// The companies of the installation (FIRMA_TANIM): a list page and a record
// page. A new company gets its own database, a copy of the empty template.
class TFrm_Firma_Tanimlari : public TKayitPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Firma_Tanimlari(QWidget* parent = nullptr);
    ~TFrm_Firma_Tanimlari() override;

    // 1 while a new company is being added, 2 while one is changed.
    int Firma_Modu = 0;
    // The database folder as Ayarlar\Db_Ayar.ini named it when the window was shown.
    QString Db_Yolu;

    QLabel* Lbl_Uyari;

    QLineEdit* DB_FIRMA_KODU;
    QLineEdit* DB_UNVANI;
    QLineEdit* DB_ADRES_1;
    QLineEdit* DB_ADRES_2;
    QLineEdit* DB_TELEFON_1;
    QLineEdit* DB_FAKS;
    QLineEdit* DB_GSM;
    QLineEdit* DB_VERGI_DAIRESI;
    QLineEdit* DB_VERGI_NO;
    QLineEdit* DB_WEB_ADRESI;
    QLineEdit* DB_EMAIL_ADRESI;
    QLineEdit* DB_OZEL_ALAN_1;
    QLineEdit* DB_OZEL_ALAN_2;
    QLineEdit* DB_OZEL_ALAN_3;
    QLineEdit* DB_OZEL_ALAN_4;
    QLineEdit* DB_DATA_YOL;
    QPlainTextEdit* DB_NOTLAR;

    QPushButton* Btn_Ekle;
    QPushButton* Btn_Degistir;

    void FormShow() override;
    void Btn_EkleClick();
    void Btn_DegistirClick();
    void Btn_KaydetClick() override;

private:
    qv::data::DataSetModel* m_model;
    qv::ui::TekOrnek<TFrm_Firma_Tanimlari> m_tek{Frm_Firma_Tanimlari};
};

// Creates the companies window and shows it modally; it frees itself on close.
void Firma_Tanimlari_Ac();

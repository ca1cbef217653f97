/*
 * Declares the settings window, the global pointer to its instance and the function that opens it.
 * The controls are public pointers filled in by the constructor and owned by their Qt parents.
 * Closing is guarded by one flag that FormCloseQuery() and reject() both consult.
 */
#pragma once

#include "ui/aramakutusu.h"
#include "ui/pencere.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::data {
class Binder;
class DataSet;
} // namespace qv::data

// Declared ahead so that the instance pointer can come before the class, whose m_tek member refers
// to it.
class TFrm_Tanimlar;
// Null until a constructor has run to its end, so check it before use.
inline TFrm_Tanimlar* Frm_Tanimlar = nullptr;

// The company's settings and document counters: the one row of TANIMLAR,
// edited in place through Tbl_Tanimlar.
class TFrm_Tanimlar : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Tanimlar(QWidget* parent = nullptr);
    ~TFrm_Tanimlar() override;

    QGroupBox* Grp_Genel;
    QGroupBox* Grp_Fis_Nolari;
    QGroupBox* Grp_Fiyat_Etiket;
    QGroupBox* Grp_Hizli_Satis;

    // Each DB_ control is bound to the TANIMLAR column named by the rest of its name: DB_DEPO_ID
    // edits DEPO_ID.
    QComboBox* DB_PARA_ONDALIK;
    QComboBox* DB_MIKTAR_ONDALIK;
    QComboBox* DB_DEPO_ID;
    QLineEdit* DB_VARSAYILAN_KDV;
    QLabel* Lbl_Tevkifat;
    QLineEdit* DB_TEVKIFAT_PAY;
    QLabel* Lbl_Tevkifat_Bolu;
    QLineEdit* DB_TEVKIFAT_PAYDA;
    QLineEdit* DB_FAIZ_ORAN;
    QCheckBox* DB_FIYAT_GUNCEL;

    QLineEdit* DB_FATURA_NO;
    QLineEdit* DB_IRSALIYE_NO;
    QLineEdit* DB_SIPARIS_NO;
    QLineEdit* DB_PORTFOYNO;
    QLineEdit* DB_BORDRONO;
    QLineEdit* DB_FIS_NO;
    QLineEdit* DB_HIZLI_SATIS_NO;
    QLineEdit* DB_URETIM_NO;

    QLineEdit* DB_OZEL_FIYAT_1;
    QLineEdit* DB_OZEL_FIYAT_2;
    QLineEdit* DB_OZEL_FIYAT_3;

    QComboBox* DB_HIZLI_SATIS_DEPO;
    qv::ui::AramaKutusu* DB_HIZLI_SATIS_CARI;
    QComboBox* DB_NAKIT_KASA;
    QComboBox* DB_KREDI_KARTI_KASA;
    QCheckBox* DB_ACILIS_HIZLISATIS;

    QPushButton* Btn_Kaydet;
    QPushButton* Btn_Iptal;

    void FormCreate();
    void FormClose() override;
    void Btn_KaydetClick();
    void Btn_IptalClick();

protected:
    // Only the two buttons close it.
    bool FormCloseQuery() override { return m_closing; }
    void reject() override;

private:
    // Turns blank counters and captions into NULL before the row is saved.
    void bosMetinleriTemizle();

    qv::data::Binder* m_binder;
    // Set by the two button handlers just before close(), and never reset, since the window does
    // not survive closing.
    bool m_closing = false;
    qv::ui::TekOrnek<TFrm_Tanimlar> m_tek{Frm_Tanimlar};
};

// Creates the settings window and shows it modally; it frees itself on close.
void Tanimlar_Ac();

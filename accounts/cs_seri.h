#pragma once

#include "ui/butonlakapanan.h"

#include <QDate>
#include <QList>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qv::accounts {

// The due dates of the papers that follow a model due `model`, one per
// paper: with `herAyin` above 0 each is that day of the next month (the
// month's last day where it is shorter); with 0, `vadeAralik` days after the
// one before; below 0, the one before again. The model itself is not among
// them.
QList<QDate> csSeriVadeleri(const QDate& model, int adet, int herAyin, int vadeAralik);

} // namespace qv::accounts

class TFrm_Cs_Seri;
inline TFrm_Cs_Seri* Frm_Cs_Seri = nullptr;

// "Seri Çek/Senet Oluşturma": the card being entered in a payroll as the
// model of a series; the copies take their due dates and amounts from the
// proposed list, the next serials and portfolio numbers, and become lines of
// the open payroll, all uncommitted until the payroll is saved.
class TFrm_Cs_Seri : public qv::ui::ButonlaKapanan<> {
    Q_OBJECT
public:
    explicit TFrm_Cs_Seri(QWidget* parent = nullptr);
    ~TFrm_Cs_Seri() override;

    QSpinBox* TAKSIT_ADET; // "Çek/Senet Adet"
    QSpinBox* HER_AYIN;    // "Her Ayın"
    QSpinBox* VADE_ARALIK; // "Vade Aralığı"
    QPushButton* bt_olustur; // "Çek/Senet &Oluştur >>"
    QTableWidget* cxGrid1;   // "Vade Tarihi", "Tutar"
    QLabel* lbl_adet;
    QLabel* lbl_toplam;
    QPushButton* bt_kaydet; // "Kayedet"
    QPushButton* bt_iptal;  // "İptal"

    void bt_olusturClick();
    void bt_kaydetClick();
    void bt_iptalClick();
    // The series was made.
    bool kaydedildi() const { return m_kaydedildi; }

private:
    void altToplam();

    bool m_kaydedildi = false;
    qv::ui::TekOrnek<TFrm_Cs_Seri> m_tek;
};

// Runs the series over the card in `Tbl_Cs_Kart`, modally; true when the
// papers were made.
bool Cs_Seri_Ac(QWidget* parent);

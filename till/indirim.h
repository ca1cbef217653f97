#pragma once

#include "ui/pencere.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_Indirim;
inline TFrm_Indirim* Frm_Indirim = nullptr;

// The till's discounts: the current line's rate, the sale's rate or amount
// and its rounding. The database computes; the window posts the inputs and
// shows the sale's totals.
class TFrm_Indirim : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Indirim(QWidget* parent = nullptr);
    ~TFrm_Indirim() override;

    QLabel* lbl_barkod;
    QLabel* lbl_stok_adi;
    QLineEdit* Ed_Satir_Oran;  // " Satır İskonto Oranı % :"
    QLineEdit* Ed_Alt_Oran;    // " Alt İskonto Oranı % :"
    QLineEdit* Ed_Alt_Tutar;   // " Alt İskonto Tutarı :"
    QLineEdit* Ed_Yuvarla;     // " Yuvarlama :"
    QLabel* lbl_ara_toplam;    // " ARA TOPLAM"
    QLabel* lbl_indirim_toplam; // " İNDİRİM TOPLAMI"
    QLabel* lbl_kdv_toplam;    // " KDV  TOPLAM"
    QLabel* lbl_genel_toplam;  // " GENEL TOPLAM"
    QPushButton* bt_kapat;     // "Kapat" (F2)

    void satirOraniDegisti();
    void altIskontoDegisti();
    void yuvarlaDegisti();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toplamlariGoster();
    void kutulariDoldur();
    // A new value typed into a bound editor written to its row; false when
    // it is the row's value already, or a rate above 100 (a price would turn
    // negative).
    bool yaz(QLineEdit* e, bool baslikta, const char* kolon, bool oran);

    qv::ui::TekOrnek<TFrm_Indirim> m_tek{Frm_Indirim, this};
};

void Indirim_Ac();

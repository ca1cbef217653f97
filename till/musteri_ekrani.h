#pragma once

#include "ui/pencere.h"

#include <QWidget>

class QLabel;
class QTableWidget;

class TFrm_Musteri_Ekrani;
inline TFrm_Musteri_Ekrani* Frm_Musteri_Ekrani = nullptr;

// What the customer sees on the second screen: a welcome, and while the
// sale has a total, its lines and the total. It follows the till's open
// sale and stays until the program ends.
class TFrm_Musteri_Ekrani : public qv::ui::Pencere<QWidget> {
    Q_OBJECT
public:
    explicit TFrm_Musteri_Ekrani(QWidget* parent = nullptr);
    ~TFrm_Musteri_Ekrani() override;

    QLabel* lbl_hosgeldin;
    QWidget* Pnl_Toplam;
    QLabel* lbl_toplam;
    QTableWidget* cxGrid1;

    // The primary screen's width over the design width of 800.
    qreal olcek() const { return m_olcek; }
    void FormShow() override;
    // The total and the lines, shown only while the total is not 0.
    void toplamDegisti();

private:
    qreal m_olcek = 1;
    qv::ui::TekOrnek<TFrm_Musteri_Ekrani> m_tek{Frm_Musteri_Ekrani, this};
};

// Creates and shows the display when there is a second screen and none is
// open yet.
void Musteri_Ekrani_Ac();

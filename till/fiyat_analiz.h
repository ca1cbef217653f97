#pragma once

#include "ui/listepenceresi.h"

class QPushButton;
class QTabBar;

// 1: opened by the till for its current line; any other value leaves the
// grid empty. Reset as the window closes.
inline int Fiyat_Analiz_Modu = 0;

class TFrm_Fiyat_Analiz;
inline TFrm_Fiyat_Analiz* Frm_Fiyat_Analiz = nullptr;

// What the sale's customer bought before: every invoice line of the account,
// of every kind, newest first; the second tab only the current line's
// product.
class TFrm_Fiyat_Analiz : public qv::ui::ListeDiyalogu {
    Q_OBJECT
public:
    explicit TFrm_Fiyat_Analiz(QWidget* parent = nullptr);
    ~TFrm_Fiyat_Analiz() override;

    QTabBar* sekmeler;       // "Satın alınan tüm ürünler", "Sadece seçili ürün"
    QLineEdit* ed_filtre;    // the grid's filter row
    QPushButton* bt_kapat;   // "Kapat"

    qv::data::DataSet* Tbl_Fiyat_Analiz;

    void FormShow() override;
    void FormClose() override;

private:
    void listele();

    qv::ui::TekOrnek<TFrm_Fiyat_Analiz> m_tek{Frm_Fiyat_Analiz, this};
};

void Fiyat_Analiz_Ac();

#pragma once

#include "ui/listepenceresi.h"

#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv::data {
class Numeric;
}

class TFrm_BaBs_Liste;
inline TFrm_BaBs_Liste* Frm_BaBs_Liste = nullptr;

// "BABS Raporu": the accounts whose purchases (BA) or sales (BS) in a
// period reach a threshold, from SP_BABS in the data module's Tbl_BaBs,
// with footer sums, filter, print ("FormBaBs.fr3" over the rows as last
// queried), design and export. While it exists its dates answer
// "DBaslangic_Tarihi" and "DBitis_Tarihi".
class TFrm_BaBs_Liste : public qv::ui::ListeDiyalogu {
    Q_OBJECT
public:
    explicit TFrm_BaBs_Liste(QWidget* parent = nullptr);
    ~TFrm_BaBs_Liste() override;

    QRadioButton* rb_ba;    // "Ba Raporu": BABS "A"
    QRadioButton* rb_bs;    // "Bs Raporu": BABS "S"
    QDateEdit* Sorgu_ftarih; // "Tarihi Aralığı"
    QDateEdit* Sorgu_etarih;
    QLineEdit* Sorgu_deger; // "Değer >="
    QLineEdit* ed_filtre;

    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_sayi_toplam;
    QLabel* lbl_matrah_toplam;

    QPushButton* cxButton1; // "Sorgula"
    QPushButton* cxButton2; // "Yazdır"
    QPushButton* cxButton3; // "Çıktı Tasarla"
    QPushButton* cxButton4; // "Excel'e Aktar"
    QPushButton* cxButton5; // "KAPAT"

    // "A" or "S", empty when neither is chosen.
    QString BABS() const;
    // The threshold as typed ("5000", "5.000,00"); none when empty or not an amount.
    std::optional<qv::data::Numeric> DEGER() const;

    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void FormClose() override;

private:
    void yazdir(bool tasarla);

    qv::ui::TekOrnek<TFrm_BaBs_Liste> m_tek;
};

void BaBs_Liste_Ac();

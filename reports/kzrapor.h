#pragma once

#include "shell/raporpenceresi.h"

class QComboBox;

inline int KZRapor_Turu = 0;
inline int KZRapor_Acik = 0;

class TFrm_KZRapor;
inline TFrm_KZRapor* Frm_KZRapor = nullptr;

// "Rapor": the profit and loss of the sales (KZRapor_Turu): 1 per document
// ("Kar/Zarar (Fatura-Fiş)"), 2 per line with product and quantity
// ("Kar/Zarar (Cari - Stok)"), from FTRKZ for the period with the chosen
// cost method, all regions or one. Returns count against the sales: their
// amount, cost and quantity are subtracted. "Raporla" closes the window.
class TFrm_KZRapor : public TRaporPenceresi {
    Q_OBJECT
public:
    explicit TFrm_KZRapor(QWidget* parent = nullptr);

    QComboBox* cb_maliyet; // "Maliyet Fiyat :"
    QComboBox* cb_bolge;   // "Bölge :"

    void FormShow() override;
    // The code FTRKZ takes for the chosen cost method.
    QString Maliyet_Yontemi() const;

protected:
    void sorguyuKur() override;
    bool kriterlerGecerli() override;

private:
    qv::ui::TekOrnek<TFrm_KZRapor> m_tek;
};

void KZRapor_Ac();

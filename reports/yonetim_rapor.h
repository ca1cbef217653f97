#pragma once

#include "shell/raporpenceresi.h"

class QLabel;

inline int Yonetim_Rapor_Turu = 0;
inline int Yonetim_Rapor_Acik = 0;

class TFrm_Yonetim_Rapor;
inline TFrm_Yonetim_Rapor* Frm_Yonetim_Rapor = nullptr;

// "Raporlama": the management reports (Yonetim_Rapor_Turu): 1 general
// status on a date (SP_GENEL_DURUM), 2 activity (SP_FAALIYET), 3 cash flow
// (SP_NAKIT_AKIS), 4 cash flow with its movements ("R2":
// SP_NAKIT_AKIS_DETAYLI). "Raporla" closes the window; "Tasarla" runs the
// report and opens its template in the designer.
class TFrm_Yonetim_Rapor : public TRaporPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Yonetim_Rapor(QWidget* parent = nullptr);

    QLabel* lb_ftarih; // "Başlangıç Tarih :" ("Rapor Tarihi :" for kind 1)
    QLabel* lb_etarih; // "Bitiş Tarih :"
    qv::data::DataSet* Tbl_Rapor11; // "R2" of kind 4

    void FormShow() override;

protected:
    void sorguyuKur() override;
    bool kriterlerGecerli() override;
    QList<std::pair<QString, qv::data::DataSet*>> ekSlotlar() const override;

private:
    qv::ui::TekOrnek<TFrm_Yonetim_Rapor> m_tek;
};

void Yonetim_Rapor_Ac();

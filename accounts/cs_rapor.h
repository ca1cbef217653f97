#pragma once

#include "shell/raporpenceresi.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

inline int Cs_Rapor_Turu = 0;

class TFrm_Cs_Rapor;
inline TFrm_Cs_Rapor* Frm_Cs_Rapor = nullptr;

// "Çek/Senet Sorgula": the nine cheque and note reports (Cs_Rapor_Turu):
// 1 card list, 2 card list with totals by state, 3 cards by state, 4 papers
// to endorse, 5 state totals, 6 payrolls, 7 payrolls with their lines,
// 8 aging, 9 rediscount.
class TFrm_Cs_Rapor : public TRaporPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Cs_Rapor(QWidget* parent = nullptr);

    QLineEdit* Sorgu_FSERINO;     // "Ç/S Seri No" / "Bordro No" from
    QLineEdit* Sorgu_ESERINO;     // and to
    QLineEdit* Sorgu_banka;       // "Banka"
    QComboBox* Sorgu_TIPI;        // "Ç/S Tipi"
    QLineEdit* Sorgu_CIRO_EDEN;   // "Ciro Eden"
    QDateEdit* Sorgu_FVADE;       // "Vade Tarihi" / "Vade Aralığı" from
    QDateEdit* Sorgu_EVADE;       // and to
    QLineEdit* Sorgu_BORCLU;      // "Borçlu" / "Cari Hesap"
    QPushButton* bt_cari_sec;     // "Seç"
    QLineEdit* Sorgu_CIRO_EDILEN; // "Ciro Edilen"
    QLineEdit* Sorgu_ODEME_YERI;  // "Ödeme Yeri"
    QLineEdit* Sorgu_KEFIL;       // "Kefil"
    QLineEdit* Sorgu_TAKAS;       // "Takas Banka"
    QLineEdit* Sorgu_FGUN;        // day limit for endorsement, from
    QLineEdit* Sorgu_EGUN;        // and to
    QLineEdit* Sorgu_OZELKOD;     // "Özel Kod"
    QLineEdit* Sorgu_YAS;         // "Gün Aralığı" of the aging
    QLineEdit* Sorgu_FAIZ_ORAN;   // "Faiz Oranı"
    QLineEdit* Sorgu_YIL_GUN;     // "Yıldaki Gün"
    TTipKutusu* cb_durum;         // "Ç/S Durumu"
    TTipKutusu* cb_bordro_turu;   // "Bordro Türü"

    qv::data::DataSet* Tbl_Rapor2; // totals by state (kind 2), a payroll's lines (kind 7)

    void FormShow() override;
    void Cari_Sec();
    // The aging and rediscount refuse to run without their values.
    bool kontrol();

protected:
    void sorguyuKur() override;
    QList<std::pair<QString, qv::data::DataSet*>> ekSlotlar() const override;
    bool kriterlerGecerli() override { return kontrol(); }

private:
    void kartKosullari(qv::data::Criteria& c) const;

    qv::ui::TekOrnek<TFrm_Cs_Rapor> m_tek;
};

void Cs_Rapor_Ac();

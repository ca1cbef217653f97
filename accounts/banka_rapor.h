#pragma once

#include "shell/raporpenceresi.h"

class QComboBox;
class QLineEdit;

inline int Banka_Rapor_Turu = 0;
inline int Banka_Rapor_Acik = 0;

class TFrm_Banka_Rapor;
inline TFrm_Banka_Rapor* Frm_Banka_Rapor = nullptr;

// "Banka Sorgula": the six bank reports (Banka_Rapor_Turu): 1 account list,
// 2 voucher report, 3 movement report, 4 statement, 5 balances, 6 monthly
// summary.
class TFrm_Banka_Rapor : public TRaporPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Banka_Rapor(QWidget* parent = nullptr);

    QLineEdit* Sorgu_KODU;        // "Kodu "
    QLineEdit* Sorgu_banka;       // "Banka"
    QLineEdit* Sorgu_hesapno;     // "Hesap No"
    QComboBox* Sorgu_SIRALA;      // "Sıralama"
    QLineEdit* Sorgu_evrak_no;    // "Evrak No "
    QComboBox* Sorgu_borc_alacak; // "Borç", "Alacak", "Tümü"
    QLineEdit* Sorgu_aciklama;    // "Açıklama"
    QComboBox* Sorgu_diger;       // "Bakiye"
    TTipKutusu* cb_tipi;          // "Hareket  Tipi"

    qv::data::DataSet* Tbl_Rapor3; // monthly totals (kind 6)

    void FormShow() override;

protected:
    void sorguyuKur() override;
    QList<std::pair<QString, qv::data::DataSet*>> ekSlotlar() const override;

private:
    qv::ui::TekOrnek<TFrm_Banka_Rapor> m_tek;
};

void Banka_Rapor_Ac();

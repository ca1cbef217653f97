#pragma once

#include "shell/raporpenceresi.h"

class QComboBox;
class QLineEdit;
class QPushButton;

inline int Kasa_Rapor_Turu = 0;
inline int Kasa_Rapor_Acik = 0;

class TFrm_Kasa_Rapor;
inline TFrm_Kasa_Rapor* Frm_Kasa_Rapor = nullptr;

// "Kasa Sorgula": the cash reports (Kasa_Rapor_Turu): 1 movements, 2
// statement, 3 balances up to a date.
class TFrm_Kasa_Rapor : public TRaporPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Kasa_Rapor(QWidget* parent = nullptr);

    QLineEdit* Sorgu_UNVANI;      // "Cari Hesap"
    QPushButton* bt_cari_sec;     // "Seç"
    QComboBox* Sorgu_kasa;        // "Kasa" / "Kasa Hesabı"
    QComboBox* Sorgu_giris_cikis; // "Gelir", "Gider", "Tümü"
    QLineEdit* Sorgu_aciklama;    // "Açıklama"
    QComboBox* Sorgu_islem_turu;  // "Hareket Türü"
    QComboBox* Sorgu_islem_sekli; // payment form
    QComboBox* Sorgu_diger;       // "Bakiye"
    TTipKutusu* cb_tipi;          // "Hareket Tipi"

    void FormShow() override;
    void Cari_Sec();

protected:
    void sorguyuKur() override;

private:
    qv::ui::TekOrnek<TFrm_Kasa_Rapor> m_tek;
};

void Kasa_Rapor_Ac();

namespace qv::data {
class Criteria;
}
// The cash boxes' income, expense and balance ("TGELIR", "TGIDER", "BAKIYE")
// under the criteria on the movements; `seviye` 1 a balance below zero, 2
// above, 3 zero, else any; the box when valid.
void kasaBakiyeSorgusu(const qv::data::Criteria& hareketler, const QVariant& kasa, const QVariant& seviye,
                       QString& sql, QVariantList& degerler);
// The boxes' income and expense ("TBORC", "TALACAK" by "KASA_ID") under
// the conditions on their movements (" and ...").
QString kasaToplamKaynagi(const QString& kosullar);

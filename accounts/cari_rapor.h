#pragma once

#include "shell/raporpenceresi.h"

class QComboBox;
class QLineEdit;
class QPushButton;

inline int Cari_Rapor_Turu = 0;
inline int Cari_Rapor_Acik = 0;

class TFrm_Cari_Rapor;
inline TFrm_Cari_Rapor* Frm_Cari_Rapor = nullptr;

// "Cari Sorgula": the eight account reports (Cari_Rapor_Turu): 1 account
// list, 2 voucher list, 3 movement list, 4 statement, 5 balance list, 6
// reconciliation letter, 7 statement with the documents' lines, 8 monthly
// summary.
class TFrm_Cari_Rapor : public TRaporPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Cari_Rapor(QWidget* parent = nullptr);

    QLineEdit* Sorgu_KODU;         // "Kodu "
    QLineEdit* Sorgu_UNVANI;       // "Ünvanı " / "Cari Hesap"
    QPushButton* bt_cari_sec;      // "Seç"
    QComboBox* Sorgu_GRUP_ID;      // "Grup Adı"
    QComboBox* Sorgu_bolge_id;     // "Bölge Adı"
    QLineEdit* Sorgu_SEHIR;        // "Sehir"
    QComboBox* Sorgu_SIRALA;       // "Sıralama"
    QLineEdit* Sorgu_evrak_no;     // "Evrak No "
    QComboBox* Sorgu_giris_cikis;  // "Borç", "Alacak", "Tümü"
    QLineEdit* Sorgu_aciklama;     // "Açıklama"
    QComboBox* Sorgu_diger;        // "Bakiye"
    QLineEdit* Sorgu_fbakiye;      // "Bakiye Aralık"
    QLineEdit* Sorgu_ebakiye;
    TTipKutusu* cb_tipi;           // "Hareket  Tipi"

    qv::data::DataSet* Tbl_Rapor2;  // invoice lines of the row (kind 7)
    qv::data::DataSet* Tbl_Rapor21; // receipt lines of the row (kind 7)
    qv::data::DataSet* Tbl_Rapor3;  // monthly totals (kind 8)

    void FormShow() override;
    void Cari_Sec();

protected:
    void sorguyuKur() override;
    QList<std::pair<QString, qv::data::DataSet*>> ekSlotlar() const override;

private:
    qv::ui::TekOrnek<TFrm_Cari_Rapor> m_tek;
};

// Shows the report window of Cari_Rapor_Turu modally.
void Cari_Rapor_Ac();

// The accounts' debit and credit totals ("TBORC", "TALACAK" by "CARI_ID")
// under the conditions on their movements (" and ..."): the kept balances
// without any.
QString cariToplamKaynagi(const QString& kosullar);

#pragma once

#include "shell/raporpenceresi.h"
#include "ui/pencere.h"

class QComboBox;
class QLineEdit;
class QPushButton;

inline int Stok_Rapor_Turu = 0;
inline int Stok_Rapor_Acik = 0;

class TFrm_Stok_Rapor;
inline TFrm_Stok_Rapor* Frm_Stok_Rapor = nullptr;

// "Stok Sorgula": the eleven stock reports (Stok_Rapor_Turu): 1 product
// list, 2 voucher list, 3 and 4 movements, 5 statement with its carry-over,
// 6 quantities of a period, 7 quantities up to a date, 8 inventory value
// (STOKENVANTER), 9 price list, 10 count sheet, 11 totals per account and
// product.
class TFrm_Stok_Rapor : public TRaporPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Stok_Rapor(QWidget* parent = nullptr);

    QLineEdit* Sorgu_STOK_KODU;    // "Ürün Kodu "
    QLineEdit* Sorgu_STOK_ADI;     // "Ürün Adı "
    QComboBox* Sorgu_GRUP_ID;      // "Grup Adı" / "Ürün Grubu"
    QComboBox* Sorgu_SIRALA;       // "Sıralama"
    QLineEdit* Sorgu_evrak_no;     // "Evrak No "
    QLineEdit* Sorgu_cari;         // "Cari Hesap"
    QPushButton* bt_cari_sec;      // "Seç"
    QComboBox* Sorgu_depo_id;      // "Depo"
    QComboBox* Sorgu_giris_cikis;  // "Giriş/Çıkış"
    QComboBox* Sorgu_diger;        // "Sorgu Türü" or "Fiyat Bilgisi"
    QLineEdit* Sorgu_mevcut;       // "Mevcut >="
    TTipKutusu* cb_tipi;           // "İşlem Tipi"

    qv::data::DataSet* Tbl_Depo;
    qv::data::DataSet* Tbl_Stok_Grup;

    void FormShow() override;
    void FormClose() override;
    void Cari_Sec();

protected:
    void sorguyuKur() override;

private:
    void bakiyeSorgusu();

    qv::ui::TekOrnek<TFrm_Stok_Rapor> m_tek;
};

// Shows the report window of Stok_Rapor_Turu modally.
void Stok_Rapor_Ac();

// The main window's "Raporlar" entries of the products menu.
void registerStockReports();

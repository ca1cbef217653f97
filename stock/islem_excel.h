#pragma once

#include "ui/pencere.h"

#include <QDialog>

class QPushButton;
class QSpinBox;

// Where an Excel import puts its lines: 1 invoice, 2 receipt, 3 stock
// voucher, 4 order; anything else adds nothing. Set by the opener, back to 0
// when the window closes. One per window: by product code, by barcode.
inline int Islem_Aktar_Turu = 0;
inline int BarkodIslem_Aktar_Turu = 0;

namespace qv::stock {
// The cell that names the product of a sheet row.
enum class ExcelKey { StokKodu, Barkod };
} // namespace qv::stock

// "Excel'den Veri Aktar": reads rows of the first sheet of an Excel file and
// adds one line per row to the document open behind it, the product found by
// its code or its barcode. Nothing is committed here: the lines live in the
// document's transaction until its own save or cancel.
class TFrm_Islem_Excel : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Islem_Excel(qv::stock::ExcelKey key, QWidget* parent = nullptr);
    ~TFrm_Islem_Excel() override;

    qv::stock::ExcelKey key() const { return m_key; }

    QSpinBox* ed_kod_kolon;     // "Stok Kodu Kolon No" / "Barkod Kodu Kolon No"
    QSpinBox* ed_miktar_kolon;  // "Miktar Kolon No"
    QSpinBox* ed_fiyat_kolon;   // "Birim Fiyat Kolon No", -1: no price
    QSpinBox* ed_baslangic;     // "Aktarıma Başlanacak \nSatır No"
    QSpinBox* ed_kayit_sayisi;  // "Aktarım Yapılacak\nKayıt Sayısı :", the last row read
    QPushButton* bt_aktar;      // "Excel'den Aktar"
    QPushButton* bt_kapat;      // "Kapat"

    void bt_aktarClick();
    void bt_kapatClick();
    void FormClose() override;

private:
    int& aktarTuru() const;

    qv::stock::ExcelKey m_key;
    qv::ui::TekOrnek<TFrm_Islem_Excel> m_tek;
};

// The barcode window is the same window keyed by barcode.
using TFrm_BarkodIslem_Excel = TFrm_Islem_Excel;

inline TFrm_Islem_Excel* Frm_Islem_Excel = nullptr;
inline TFrm_BarkodIslem_Excel* Frm_BarkodIslem_Excel = nullptr;

// Set the window's target (see Islem_Aktar_Turu) and show it modally: by
// product code (rows: code in column 1, quantity in 2) or by barcode (barcode
// in 2, quantity in 4).
void Islem_Excel_Ac(int aktarTuru, QWidget* parent = nullptr);
void BarkodIslem_Excel_Ac(int aktarTuru, QWidget* parent = nullptr);

#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>
#include <QVariant>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qv::data {
class DataSet;
}

// Whose current line the price information window prices: 1 invoice line
// (Tbl_Fatura_Satir, the till's sale lines too), 2 order line
// (Tbl_Siparis_Satir), 3 receipt line (Tbl_Fis_Satir). Set by the opener,
// back to 0 when the window closes.
inline int Fiyat_Kaynak = 0;
// The current line's account as text (empty without one); read when the
// window is shown.
inline QString Fiyat_Cari_Id;

class TFrm_Stok_Fiyat;
inline TFrm_Stok_Fiyat* Frm_Stok_Fiyat = nullptr;

// "Ürün Fiyat Bilgisi": the card prices of the current line's product beside
// purchase and sales statistics of the stock ledger, and the last prices for
// the line's own account; "<< Fiyat Seç" writes the chosen one into the line
// (posted in the document's transaction, never committed here).
class TFrm_Stok_Fiyat : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Stok_Fiyat(QWidget* parent = nullptr);
    ~TFrm_Stok_Fiyat() override;

    // The rows of the vertical grid, in order.
    static constexpr int kSatirSayisi = 16;
    static const char* const kAlanlar[kSatirSayisi];

    QLabel* lbl_stok_adi;
    // Read only: caption and value of each row.
    QTableWidget* cxDBVerticalGrid1;
    QPushButton* cxButton1; // "<< Fiyat Seç"
    QPushButton* cxButton2; // "Kapat"

    qv::data::DataSet* Tbl_Stok1;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void cxButton1Click();
    void cxButton2Click();

    // The value of a row (0..15) as read from the database; NULL when empty.
    QVariant deger(int satir) const;

private:
    void gridiDoldur();

    qv::ui::TekOrnek<TFrm_Stok_Fiyat> m_tek{Frm_Stok_Fiyat};
};

// Opens the window modally on the current line of the dataset Fiyat_Kaynak
// names; the caller sets Fiyat_Kaynak first.
void Stok_Fiyat_Ac(QWidget* parent = nullptr);

// What every "Fiyat Seç" does: with no line in the document refuses with
// "Kayıt bulunamadı !" (caption "Uyarı") and returns false; otherwise sets
// Fiyat_Kaynak to the kind (1 invoice/till, 2 order, 3 receipt) and opens the
// window. The till checks its administrator flag before calling.
bool Stok_Fiyat_Sec(QWidget* parent, int kaynak);

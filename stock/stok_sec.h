#pragma once

#include "data/numeric.h"
#include "ui/listepenceresi.h"

#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

// Where "<< Ürün &Seç" puts the product: 1 stock voucher, 2 waybill,
// 3 invoice, 4 order, 5 receipt, 6 pick only, 7 till line, 11 warehouse
// transfer, 12 recipe line. Set by the opener, back to 0 when the picker closes.
inline int Stok_Sec_Hedef = 0;
// Recipe lines: 1 input, 2 output.
inline int Recete_Satir_Turu = 0;
// The product picked in target 6; empty when nothing was picked.
inline QString Secilen_Stok_Adi;
inline QString Secilen_Stok_Kodu;
inline QString Secilen_Stok_Id;

// The warehouse-stock window of a product, once it exists; "Depo Durum"
// stays disabled until then.
inline std::function<void(QWidget* parent, qint64 stokId)> Stok_Sec_Depo_Durum;

class TFrm_Stok_Sec;
inline TFrm_Stok_Sec* Frm_Stok_Sec = nullptr;

// The product picker: searches products and adds each pick as a new line of
// the document open behind it (the shared header and line datasets), priced
// from special prices or the card. Nothing is committed here: the document's
// own save keeps the lines.
class TFrm_Stok_Sec : public qv::ui::ListeDiyalogu {
    Q_OBJECT
public:
    explicit TFrm_Stok_Sec(QWidget* parent = nullptr);
    ~TFrm_Stok_Sec() override;

    // Criteria.
    QLineEdit* Sorgu_STOK_KODU;    // "Ürün Kodu "
    QLineEdit* Sorgu_STOK_ADI;     // "Ürün Adı "
    QComboBox* Sorgu_GRUP_ID;      // "Grup Adı"
    QComboBox* Sorgu_SIRALA;       // "Sıralama"
    QLineEdit* Sorgu_BARKOD;       // "Barkod"
    QLineEdit* Sorgu_OZELKOD1;     // "Özel Alan"
    QLineEdit* Sorgu_OZELKOD2;
    QLineEdit* Sorgu_OZELKOD3;
    QLineEdit* Sorgu_URETICI_KODU; // "Üretici Kodu"
    QLineEdit* edmiktar;           // "Eklenecek Miktar :"
    QLineEdit* ed_filtre;          // the grid's filter

    QPushButton* cxButton2; // "Kayıt\r\nSorgula \r\n(F5)"
    QPushButton* cxButton3; // "Temizle"
    QPushButton* cxButton9; // "<< Ürün &Seç"
    QPushButton* cxButton7; // "Yeni"
    QPushButton* cxButton4; // "Stok Kartı"
    QPushButton* cxButton1; // "Depo Durum"
    QPushButton* cxButton8; // "&Kapat"

    qv::data::DataSet* Tbl_Stok_Liste;
    qv::data::DataSet* Tbl_Stok_Grup;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void cxButton2Click();
    void cxButton3Click();
    void cxButton9Click();
    void cxButton7Click();
    void cxButton4Click();
    void cxButton1Click();
    void cxButton8Click();

private:
    // The query: the keys from the program's product index, the rows a page
    // at a time.
    void Urun_Ara();
    std::optional<qv::data::Numeric> quantity() const;

    qv::ui::TekOrnek<TFrm_Stok_Sec> m_tek;
};

// Opens the picker modally for a target (and the recipe line kind for 12).
// Documents that need an account (2 to 5) refuse with "Cari Hesap Seçiniz."
// and a transfer without warehouses with "Depo Seçiniz.", focusing
// `refusalFocus`. Does nothing while a picker is open. For target 6, true
// when a product was picked; otherwise true when the picker was shown.
bool Stok_Sec_Ac(QWidget* parent, int hedef, int receteSatirTuru = 0, QWidget* refusalFocus = nullptr);

namespace qv::stock {
// The line price when no special price applies, by the picker's price rules:
// 'A' stock voucher, 'B' documents, 'C' transfer, 'D' till (with the till's
// price level). `product` is a product row; nullopt leaves FIYAT unset.
// For 'D' `kdvDurum` gets the VAT state of the price used.
std::optional<qv::data::Numeric> cardPrice(char rule, qv::data::DataSet* product, int girisCikis, int fiyatTuru = 0,
                                           int* kdvDurum = nullptr);
// price / (kdv / 100 + 1) at four decimals, half away from zero.
qv::data::Numeric netPrice(const qv::data::Numeric& price, int kdv);
} // namespace qv::stock

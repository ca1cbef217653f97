#pragma once

#include "ui/listepenceresi.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_Stok_Liste;
inline TFrm_Stok_Liste* Frm_Stok_Liste = nullptr;

// The product list ("Ürünler"): products by code, name, barcode, special
// fields, producer code, model, producer, brand and group with their stock on
// hand; opens the product card new, as a copy, for editing or viewing,
// deletes products and exports the list. Modeless and single.
class TFrm_Stok_Liste : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Stok_Liste(QWidget* parent = nullptr);
    ~TFrm_Stok_Liste() override;

    QLabel* lbl_baslik; // "STOK KARTLARI"
    QLabel* lbl_yardim;
    // Criteria.
    QLineEdit* Sorgu_STOK_KODU;
    QLineEdit* Sorgu_STOK_ADI;
    QComboBox* Sorgu_GRUP_ID;
    QComboBox* Sorgu_SIRALA;
    QLineEdit* Sorgu_BARKOD;
    QLineEdit* Sorgu_OZELKOD1;
    QLineEdit* Sorgu_OZELKOD2;
    QLineEdit* Sorgu_OZELKOD3;
    QLineEdit* Sorgu_URETICI_KODU;
    QLineEdit* Sorgu_MODEL;
    QComboBox* Sorgu_URETICI;
    QComboBox* Sorgu_MARKA;
    QLineEdit* ed_filtre; // the grid's filter

    QPushButton* cxButton2;  // "Kayıt\r\nSorgula \r\n(F5)"
    QPushButton* cxButton10; // "Temizle"
    QPushButton* cxButton7;  // "&Yeni"
    QPushButton* cxButton36; // "&Kopyala"
    QPushButton* cxButton25; // "&Düzenle"
    QPushButton* cxButton3;  // "İ&ncele"
    QPushButton* cxButton4;  // "&Sil"
    QPushButton* cxButton1;  // "Resim Göster"
    QPushButton* btn8;       // "Kolon Gizle/Göster"
    QPushButton* cxButton24; // "&Hareketler"
    QPushButton* cxButton5;  // "Depo Durum"
    QPushButton* cxButton26; // "Excel'e Aktar"
    QPushButton* cxButton11; // "Ürün Grubu"
    QPushButton* cxButton8;  // "Toplu \r\nKDV \r\nGüncelle"
    QPushButton* cxButton9;  // "Toplu \r\nGRUP \r\nDeğiştir"
    QPushButton* cxButton35; // "Excel'den \r\nSTOK \r\nAktar"
    QPushButton* cxButton6;  // "Barkod \r\nYazdır"
    QPushButton* cxButton40; // "KAPAT"

    qv::data::DataSet* Tbl_Stok_Liste;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void cxButton2Click();
    void cxButton10Click();
    void cxButton7Click();
    void cxButton36Click();
    void cxButton25Click();
    void cxButton3Click();
    void cxButton4Click();
    void btn8Click();
    void cxButton26Click();
    void cxButton11Click();
    void cxButton40Click();
    // "Resim Göster", the bulk VAT and group replaces.
    void cxButton1Click();
    void cxButton8Click();
    void cxButton9Click();

private:
    bool found(const QString& message);
    void fillLookups();

    qv::ui::TekOrnek<TFrm_Stok_Liste> m_tek;
};


// The main window's "Ürün Listesi": opens the list (modeless), or does
// nothing while it is open.
void Stok_Liste_Ac();

namespace qv::stock {
// Offers the rows of a lookup dataset (opened when closed) by name, with an
// empty first entry for "any"; the key is kept as the item's data.
void fillAnyLookup(QComboBox* box, qv::data::DataSet* lookup, const QString& textField, const QString& keyField);
// The order clause of a product list: 1 by code, 2 by name, else none.
QString urunSiralama(int sirala);
// A product's stock on hand over all warehouses, from the kept balances
// (NULL for a product that never moved), as MEVCUT: a subquery, for a list
// read a page at a time.
QString urunMevcudu();
// The same column for a list that may be read through to its end: the
// select's MEVCUT, which the dataset fills in by the rows' ID after the fetch.
QString urunMevcuduSonradan(qv::data::DataSet* ds);
} // namespace qv::stock

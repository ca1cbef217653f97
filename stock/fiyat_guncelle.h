#pragma once

#include "data/numeric.h"
#include "ui/pencere.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

class TFrm_Fiyat_Guncelle;
inline TFrm_Fiyat_Guncelle* Frm_Fiyat_Guncelle = nullptr;

// "Hızlı Fiyat Değişiklik": lists products by barcode, name, code and group,
// lets their prices be edited in place (each edit committed at once) and
// recomputes one price of every listed product by one of seven operations
// (committed at the end of the run). Modal and single.
class TFrm_Fiyat_Guncelle : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Fiyat_Guncelle(QWidget* parent = nullptr);
    ~TFrm_Fiyat_Guncelle() override;

    QLabel* lbl_baslik; // "HIZLI FİYAT DEĞİŞİKLİK"
    // Criteria.
    QLineEdit* Sorgu_barkod;    // "Barkod"
    QLineEdit* Sorgu_STOK_ADI;  // "Ürün Adı "
    QLineEdit* Sorgu_STOK_KODU; // "Stok Kodu"
    QComboBox* Sorgu_GRUP_ID;   // "Kategori"
    QComboBox* Sorgu_SIRALA;    // 1 "Barkod Kodu", 2 "Ürün Adı", 3 "Stok Kodu"

    QComboBox* cb_fiyat;        // "Fiyat Seçiniz :" 1..6
    QComboBox* cb_islem;        // "İşlem Şekli :" 1..7
    QLineEdit* ed_deger;        // "Değer/Oran :"
    QLabel* lbl_fiyat_bilgi;    // the chosen operation's formula
    QLabel* lbl_durum;          // progress of a run

    QTableView* cxGrid1;
    QPushButton* cxButton2;  // "Sorgula"
    QPushButton* cxButton1;  // "Fiyat \r\nDeğiştir"
    QPushButton* cxButton26; // "Excel'e Aktar >>"
    QPushButton* cxButton40; // "KAPAT"

    qv::data::DataSet* Tbl_Stok_Liste;
    qv::data::DataSet* Tbl_Kategori;
    qv::data::DataSetModel* model() const { return m_model; }

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void cxButton2Click();
    void cxButton1Click();
    void cxButton26Click();
    void cb_islemChange();

protected:

private:
    void setColumns();

    qv::data::DataSetModel* m_model;
    bool m_toplu = false;
    qv::ui::TekOrnek<TFrm_Fiyat_Guncelle> m_tek{Frm_Fiyat_Guncelle};
};

// The main window's "Hızlı Fiyat Değişiklik": after the DEGISTIR right
// (refusal "Giriş Yetkiniz Yok !") opens the window modally, unless it is
// open already.
void Fiyat_Guncelle_Ac(QWidget* parent = nullptr);

namespace qv::stock {
// The new price of an operation (1 percent up, 2 percent down, 3 add,
// 4 multiply, 5 subtract, 6 divide, 7 fixed) on the old price with the
// value, exact to the column's four decimals (half away from zero); a NULL
// old price counts as 0. std::overflow_error when it does not fit the
// column, std::invalid_argument for an unknown operation or a division by 0.
qv::data::Numeric yeniFiyat(int islem, const qv::data::Numeric& eski, const qv::data::Numeric& deger);
} // namespace qv::stock

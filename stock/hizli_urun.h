#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv::data {
class DataSet;
}

namespace qv::report {
class Report;
}

class Tfrmhizlisayim;
inline Tfrmhizlisayim* frmhizlisayim = nullptr;

// Quick product add "Hızlı Ürün Ekle": a product with no card yet gets its
// card (committed at once, whatever becomes of the document) and a line in
// the document open behind the window, and can have its label printed while
// it is typed.
class Tfrmhizlisayim : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit Tfrmhizlisayim(QWidget* parent = nullptr);
    ~Tfrmhizlisayim() override;

    // The document the line goes into, as the barcode entry's Okut_Turu:
    // 1 stock voucher, 11 transfer, 2 waybill, 3 invoice, 4 order, 5 receipt.
    int Form_Giris = 0;

    QLineEdit* ed_barkod;       // "Barkod Kodu :"
    QLineEdit* ed_urun_kodu;    // "Ürün Kodu :"
    QLineEdit* ed_urun_adi;     // "Ürün Adı :"
    QLineEdit* ed_miktar;       // "Miktarı :"
    QComboBox* cb_birim;        // "Birim"
    QLineEdit* ed_model;        // "Model :"
    QLineEdit* ed_marka;        // "Marka :"
    QLineEdit* ed_minimum;      // "Minimum Miktar :"
    QComboBox* cb_raf;          // "Raf :"
    QLineEdit* ed_goz;          // "Raf Gözü :"
    QLineEdit* ed_alis_fiyat;   // "Alış Fiyatı :"
    QLineEdit* ed_satis_fiyat;  // "Satış Fiyatı :"
    QLineEdit* ed_kdv;          // "Kdv Oranı :"
    QLineEdit* ed_notlar;       // "Notlar :"

    QPushButton* bt_kaydet;     // "Kaydet (F2)"
    QPushButton* bt_kapat;      // "Kapat (F3)"
    QPushButton* bt_otomatik;   // "Otomatik &Barkod Oluştur"
    QPushButton* bt_yazdir;     // "Barkod Yazdır (Ctrl+P)"
    QPushButton* bt_tasarla;    // "Barkod Tasarla"

    // The product query, rebuilt on every use (Tr_List).
    qv::data::DataSet* Tbl_Urun;
    // The window's own report object for the label.
    qv::report::Report* frxReport1;

    void FormCreate();
    void FormShow() override;
    void bt_kaydetClick();
    void bt_kapatClick();
    void bt_otomatikClick();
    void bt_yazdirClick();
    void bt_tasarlaClick();

    // The label's variables: the editors' texts; nullopt for other names.
    std::optional<QString> frxReport1GetValue(const QString& name) const;

    // Where the label template is: Rapor/Barkod/hizlibarkod.fr3 beside the program.
    static QString labelPath();

private:
    void temizle();

    std::unique_ptr<qv::report::Report> m_report;
    qv::ui::TekOrnek<Tfrmhizlisayim> m_tek{frmhizlisayim};
};

// Creates the window without an owner for the target, shows it modally and
// frees it; frmhizlisayim holds it meanwhile.
void Hizli_Urun_Ekle_Ac(int formGiris);

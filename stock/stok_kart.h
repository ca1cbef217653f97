#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class ResimEdit;

namespace qv::data {
class Binder;
class DataSet;
} // namespace qv::data

namespace qv::platform {
class DisplayFormat;
}

// 2: the card only shows its product; anything else: editable. Set by the
// opener, back to 0 when the card closes.
inline int Kart_Modu = 0;
// The code and barcode the card showed when it appeared.
inline QString Eski_Stok_Kodu;
inline QString Eski_Barkod;
// The product the last "Kaydet" saved, for the window that opened the card;
// empty when the card was left with "İptal".
inline QString Kaydedilen_Stok_Id;
inline QString Kaydedilen_Stok_Kodu;
inline QString Kaydedilen_Stok_Adi;

class TFrm_Stok_Kart;
inline TFrm_Stok_Kart* Frm_Stok_Kart = nullptr;

// The product card: one row of STOK in the shared card dataset Tbl_Stok_Kart
// (Tr_Edit1), prepared by the opener before the card shows. "Kaydet" refuses
// a code or barcode another product has, then commits.
class TFrm_Stok_Kart : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Stok_Kart(QWidget* parent = nullptr);
    ~TFrm_Stok_Kart() override;

    QTabWidget* cxPageControl1;
    QWidget* cxTabSheet1; // "&Genel Bilgiler"
    QWidget* cxTabSheet2; // "&Diğer Bilgiler"
    QWidget* cxTabSheet3; // "Ürün &Resmi"
    QWidget* cxTabSheet4; // "&Notlar"

    QLabel* lb_stok_adi;
    QLabel* lb_birim;
    QLabel* lb_kdv;
    QLineEdit* DB_STOK_ADI;
    QLineEdit* DB_STOK_KODU;
    QComboBox* DB_STOK_GRUP_ID;
    QPushButton* cxButton1; // the group tree
    QLineEdit* DB_BARKOD;
    QPushButton* cxButton7; // "Otomatik &Barkod Oluştur"
    QComboBox* DB_BIRIM;
    QPushButton* cxButton5; // units
    QLineEdit* DB_KDV;
    QLineEdit* DB_ALIS_FIYAT;
    QComboBox* DB_ALIS_KDV_DURUM;
    QLineEdit* DB_SATIS_FIYAT;
    QComboBox* DB_SATIS_KDV_DURUM;
    QLabel* lb_fiyat1;
    QLineEdit* DB_FIYAT_1;
    QComboBox* DB_FIYAT_1_KDV_DURUM;
    QLabel* lb_fiyat2;
    QLineEdit* DB_FIYAT_2;
    QComboBox* DB_FIYAT_2_KDV_DURUM;
    QLabel* lb_fiyat3;
    QLineEdit* DB_FIYAT_3;
    QComboBox* DB_FIYAT_3_KDV_DURUM;
    QLineEdit* DB_HIZLI_SATIS_FIYAT;
    QComboBox* DB_HIZLI_SATIS_KDV_DURUM;
    ResimEdit* DB_RESIM;
    QCheckBox* DB_KISAYOL;

    QLineEdit* DB_URETICI_KODU;
    QComboBox* DB_URETICI;
    QPushButton* cxButton2; // producers
    QComboBox* DB_STOK_TIPI;
    QPushButton* cxButton3; // product types
    QComboBox* DB_MARKA;
    QPushButton* cxButton4; // brands
    QLineEdit* DB_MODEL;
    QLineEdit* DB_OZELKOD1;
    QLineEdit* DB_OZELKOD2;
    QLineEdit* DB_OZELKOD3;
    QLineEdit* DB_AGIRLIK;
    QComboBox* DB_RAF;
    QPushButton* cxButton6; // shelves
    QLineEdit* DB_GOZ;
    QLineEdit* DB_MINIMUM;
    QLineEdit* DB_MAKSIMUM;

    ResimEdit* DB_URUN_RESMI;
    QPlainTextEdit* DB_NOTLAR;

    QPushButton* bt_yeni;
    QPushButton* cxButton8; // "İptal"
    QPushButton* bt_kaydet;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void bt_yeniClick();
    void bt_kaydetClick();
    void cxButton8Click();
    void cxButton7Click();
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void cxButton4Click();
    void cxButton5Click();
    void cxButton6Click();
    void ed15KeyDown();

protected:
    // Only "Kaydet" and "İptal" close it.
    bool FormCloseQuery() override { return m_closing; }
    void reject() override;

private:
    void lookupDoldur();
    void tanimAc(const std::function<void()>& opener);
    bool duzenle();
    void satirYaz();
    bool kodlarUygun();
    void ekstraYukle();
    void kapat();

    qv::data::Binder* m_binder;
    qv::platform::DisplayFormat* m_agirlikFormat;
    QList<QComboBox*> m_lookups;
    bool m_closing = false;
    qv::ui::TekOrnek<TFrm_Stok_Kart> m_tek{Frm_Stok_Kart};
};

// Opening the card. Each prepares Tbl_Stok_Kart as its callers do, shows the
// card modally and returns when it has closed; rights are the caller's.

// The main window's "Ürün Tanımla": a new row in the card dataset as it
// stands (its select text unchanged).
void Urun_Tanimla();
// A new product; doldur fills columns of the new row before it is posted.
void Stok_Kart_Yeni(const std::function<void(qv::data::DataSet&)>& doldur = {});
// An existing product, editable or only shown; false (and no card) when the
// product does not exist.
bool Stok_Kart_Ac(qint64 id, bool sadeceGoster = false);
// A new product copied from an existing one, every column but the key;
// false when the source does not exist.
bool Stok_Kart_Kopyala(qint64 id);
// Deletes a product after asking, unless it has stock movements (refused with
// a message); true when it was deleted.
bool Stok_Kart_Sil(qint64 id);

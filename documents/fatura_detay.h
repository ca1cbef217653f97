#pragma once

#include "ui/pencere.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qv::data {
class Binder;
class DataSet;
class DataSetModel;
} // namespace qv::data

class BelgeHostu;
class TIadeTarihDelegate;
class TFaturaSatir_Detay;
class TFrm_Fatura_Iade;
class TFrm_Kapali_Fatura_Edit;

inline TFaturaSatir_Detay* FaturaSatir_Detay = nullptr;
inline TFrm_Fatura_Iade* Frm_Fatura_Iade = nullptr;
inline TFrm_Kapali_Fatura_Edit* Frm_Kapali_Fatura_Edit = nullptr;

// The three small dialogs of the open invoice. They work on its shared
// datasets inside the document transaction, so the invoice's "Kaydet" or
// "İptal" decides about what they posted. The line detail works on the
// lines of the document that opens it. Each is freed when closed and is
// left only through its own "Kapat".

// "Fatura Satır Bilgileri": the current line of the document in detail,
// with its withholding and its VAT exemption, and actions that give these
// to every line.
class TFaturaSatir_Detay : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFaturaSatir_Detay(BelgeHostu* belge);
    ~TFaturaSatir_Detay() override;

    QLineEdit* ed_stok_kodu;      // "Ürün Kodu:"
    QLineEdit* ed_stok_adi;       // "Ürün Adı:"
    QLineEdit* ed_birim;          // "Birim :"
    QLineEdit* ed_miktar;         // "Miktar :"
    QLineEdit* ed_fiyat;          // "Birim Fiyat :"
    QLineEdit* ed_iskonto;        // "İskonto :" rate
    QLineEdit* ed_isk_tutar;      // and amount
    QLineEdit* ed_kdv;            // "Kdv :" rate
    QLineEdit* ed_kdv_tutari;     // and amount
    QLineEdit* ed_tutar;          // "Tutar :"
    QLineEdit* ed_aciklama;       // "Açıklama :"
    QComboBox* cb_tevkifat;       // "Kdv Tevkifatı :" code (KOD)
    QLineEdit* ed_tevkifat_oran;  // its rate
    QLineEdit* ed_tevkifat_tutar; // and the withheld amount
    QComboBox* cb_istisna;        // "KDV İstisna :" code (KODU)

    QPushButton* bt_tevkifat_sil;    // "Tevkifat Sil"
    QPushButton* bt_tevkifat_tumu;   // "Seçili Tevkifatı Tüm Satırlara Ekle"
    QPushButton* bt_tevkifat_kaldir; // " Tüm Satırlardan Tevkifatı Kaldır"
    QPushButton* bt_tevkifat_yeni;   // "Yeni Tevkifat Tanımla"
    QPushButton* bt_istisna_sil;     // "İstisna Sil"
    QPushButton* bt_istisna_tumu;    // "Seçili İstisnayı Tüm Satırlara Ekle"
    QPushButton* bt_istisna_kaldir;  // " Tüm Satırlardan İstisnayı Kaldır"
    QPushButton* bt_istisna_yeni;    // "Yeni İstisna Tanımla"
    QPushButton* bt_kapat;           // "Kapat" (Esc)

    void FormShow() override;
    // A quantity, price, discount, VAT rate or withholding rate was changed.
    void degerDegisti();
    void tevkifatSecildi();
    void istisnaSecildi();
    void bt_tevkifat_silClick();
    void bt_tevkifat_tumuClick();
    void bt_tevkifat_kaldirClick();
    void bt_tevkifat_yeniClick();
    void bt_istisna_silClick();
    void bt_istisna_tumuClick();
    void bt_istisna_kaldirClick();
    void bt_istisna_yeniClick();
    void bt_kapatClick();

protected:
    void reject() override;

private:
    void kur();
    void kodlariDoldur();
    void kodlariGoster();
    void ozetleriYenile();
    // Every line from the first gets the change; the dialog stays on its line.
    void tumSatirlar(const std::function<void(qv::data::DataSet*)>& degistir);

    BelgeHostu* m_belge;
    qv::data::DataSet* m_satirlar;
    qv::data::Binder* m_binder;
    bool m_kapaniyor = false;
    // A value typed into an editor of the handshake, not yet posted.
    bool m_degisti = false;
    qv::ui::TekOrnek<TFaturaSatir_Detay> m_tek{FaturaSatir_Detay, this};
};

// "İadeye Konu Olan Fatura Bilgileri": the invoices a return invoice refers
// to (IADE_FATURA through Tbl_Fatura_iade), number and date of each.
class TFrm_Fatura_Iade : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Fatura_Iade(QWidget* parent = nullptr);
    ~TFrm_Fatura_Iade() override;

    QTableView* cxGrid1;       // "Fatura No", "Tarih"
    QLabel* lbl_kayit_sayisi;  // the footer's count
    QPushButton* bt_fatura_ekle; // "Fatura Ekle"
    QPushButton* bt_fatura_sil;  // "Fatura Sil"
    QPushButton* bt_kapat;       // "Kapat"

    qv::data::DataSetModel* model() const { return m_model; }

    void FormShow() override;
    void bt_fatura_ekleClick();
    void bt_fatura_silClick();
    void bt_kapatClick();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sayiGoster();

    qv::data::DataSet* m_ds;
    qv::data::DataSetModel* m_model;
    TIadeTarihDelegate* m_delegate;
    bool m_kapaniyor = false;
    qv::ui::TekOrnek<TFrm_Fatura_Iade> m_tek{Frm_Fatura_Iade, this};
};

// "Kapalı Fatura": the payments of a quick sale (KAPALI_FATURA through
// Tbl_KapaliFatura), read only, with their sum.
class TFrm_Kapali_Fatura_Edit : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Kapali_Fatura_Edit(QWidget* parent = nullptr);
    ~TFrm_Kapali_Fatura_Edit() override;

    QTableView* cxGrid1;    // "N/KK/Veresiye", "Tutar"
    QLabel* lbl_toplam;     // the sum of "Tutar"
    QPushButton* bt_kapat;  // "Kapat"

    qv::data::DataSetModel* model() const { return m_model; }

protected:
    void reject() override;

private:
    void toplamiGoster();

    qv::data::DataSet* m_ds;
    qv::data::DataSetModel* m_model;
    bool m_kapaniyor = false;
    qv::ui::TekOrnek<TFrm_Kapali_Fatura_Edit> m_tek{Frm_Kapali_Fatura_Edit, this};
};

// The openers: each shows its dialog modally over the document (the invoice
// that is the current row of Tbl_Fatura), and does nothing while that dialog
// is open.
void Satir_Detay_Goster(BelgeHostu* belge);
void Iade_Fatura_Goster(QWidget* parent);
void Kapali_Fatura_Goster(QWidget* parent);

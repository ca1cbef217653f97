#pragma once

#include "documents/fatura_ebelge.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qv::data {
class Binder;
}

// 2 when a payment window opened the dialog; set back to 0 as it closes.
inline int Fatura_Baslik_Modu = 0;
// GİB's registered-user query for the sale's tax number, writing the chosen
// user into the open header; its button stays disabled while empty.
inline std::function<void(QWidget* parent, const QString& vkn)> Fatura_Baslik_Gib_Sorgu;

class TFrm_Fatura_Baslik;
inline TFrm_Fatura_Baslik* Frm_Fatura_Baslik = nullptr;

// "Fatura Bilgileri": the buyer and the e-document fields of the till's open
// sale, and its send as an e-invoice or e-archive invoice. Nothing is
// committed here: the sale's payment commits it, KAPAT rolls it back.
class TFrm_Fatura_Baslik : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Fatura_Baslik(QWidget* parent = nullptr);
    ~TFrm_Fatura_Baslik() override;

    QLineEdit* ed_vergi_no;              // "VKN/TCKN * :"
    QComboBox* cb_vergi_no_perakende;    // the retail numbers, instead of ed_vergi_no
    QLabel* lbl_vkn_sayac;               // characters typed
    QPushButton* bt_gib_sorgu;           // "GİB Kullanıcı Sorgula"
    QLineEdit* ed_vergi_dairesi;         // "Vergi Dairesi :"
    QLabel* lbl_unvani;
    QLineEdit* ed_unvani;                // "Ünvan * :"
    QLabel* lbl_adi;
    QLineEdit* ed_adi;                   // "Adı * :"
    QLabel* lbl_soyadi;
    QLineEdit* ed_soyadi;                // "Soyadı * :"
    QLineEdit* ed_adres;
    QLineEdit* ed_adres_devami;
    QLineEdit* ed_il;
    QLineEdit* ed_ilce;
    QLineEdit* ed_telefon;
    QLineEdit* ed_eposta;
    QLineEdit* ed_web;
    QCheckBox* cb_ea_perakende;          // "Perakende Müşteri"
    QCheckBox* cb_ef_kullanicisi;        // "eFATURA Kullanıcısı", not by hand
    QLabel* lbl_efatura_amblem;          // shown for e-invoice users
    QLabel* lbl_ef_etiket;
    QLineEdit* ed_ef_etiket;             // "P.Kutusu Etiketi:"
    QComboBox* cb_ef_senaryo;            // "Senaryo * :"
    QComboBox* cb_ef_fatura_tipi;        // "Fatura Tipi * :", not by hand
    QComboBox* cb_ef_fatura_turu;        // "Fatura Türü * :"
    QLineEdit* ed_ef_xslt_adi;           // "XSLT Dosyası * :"
    QComboBox* cb_ea_gonderim;           // "Gönderim Şekli * :"
    QLineEdit* ed_ef_uuid;               // "ETTN : "
    QTabWidget* sekmeler;
    QWidget* tab_notlar;                 // "Fatura Notlar"
    QWidget* tab_kamu;                   // "Kamu Kurum Bilgileri"
    QPlainTextEdit* ed_notlar;
    QLineEdit* ed_iban;                  // "IBAN"
    QDateEdit* ed_odeme_tarihi;          // "Ödeme Tarihi"
    QLineEdit* ed_kamu_vkn;              // "VKN :"
    QLineEdit* ed_kamu_unvan;            // "Ünvan :"
    QLineEdit* ed_kamu_il;               // "Şehir :"
    QPushButton* bt_alici_kopyala;       // "Alıcı Kopyala"
    QPushButton* bt_gonder;              // "GİB'e Faturayı Gönder"
    QPushButton* bt_onizleme;            // "Fatura Önizleme"
    QPushButton* bt_iade_ekle;           // "İade Faturası Ekle"
    QPushButton* bt_kapat;               // "Kapat"

    void FormShow() override;
    void FormClose() override;

    // Vkn_Kontrol: the name editors after the tax number's length; with
    // `bosalt` the names that do not fit it are emptied.
    void Vkn_Kontrol(bool bosalt);

    void bt_gonderClick();
    void bt_onizlemeClick();
    void bt_gib_sorguClick();
    void bt_alici_kopyalaClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void kur();
    void bagla();
    void kaydet();
    void sayaciGoster();
    void efDuzeni(bool efatura);
    void perakendeDuzeni(bool perakende);
    void kamuSekmesi(bool kamu);
    void efKullaniciDegisti();
    void perakendeDegisti();
    void senaryoDegisti();
    void turDegisti();
    void gonder(int deger);

    qv::data::Binder* m_binder;
    qv::documents::EBelgeBasligi m_kurallar;
    QString m_eskiTur;
    qv::ui::TekOrnek<TFrm_Fatura_Baslik> m_tek{Frm_Fatura_Baslik, this};
};

// Opens the dialog over the sale that is the current row of Tbl_Fatura.
void Fatura_Baslik_Goster(QWidget* parent = nullptr);

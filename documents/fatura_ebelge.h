#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TFrm_Fatura;

namespace qv::data {
class Binder;
class DataSet;
}

namespace qv::documents {

// The e-document columns of an invoice header row and the rules that keep
// them consistent, for every window that edits them (the invoice's
// e-document tab, the till's invoice header). Each rule only writes the row;
// posting and the layout are the window's.
class EBelgeBasligi {
public:
    // `duzenlemede`: what the window's editors still hold, written once the
    // row goes into edit, before the rule writes over it.
    EBelgeBasligi(qv::data::DataSet* baslik, std::function<void()> duzenlemede);

    QString deger(const char* kolon) const;
    // An empty text or an invalid value empties the column.
    void yaz(const char* kolon, const QVariant& deger);
    void bosalt(std::initializer_list<const char*> kolonlar);
    // A column of the e-document settings row; empty while there is none.
    static QString ayar(const char* kolon);

    // The buyer is (or is not) an e-invoice user: kind, XSLT and the fields
    // of the other kind.
    void efKullanici(bool efatura);
    // A retail customer: the retail number, an e-archive invoice, no alias.
    void perakende();
    // The public-body fields: the company's IBAN and today, or all emptied.
    void kamu(bool kamu);
    // The invoice type left was an exemption or a withholding: the lines'
    // codes go, an exempt line gets back its product's VAT. True when a
    // line was written.
    static bool turuBirak(const QString& eskiTur, qv::data::DataSet* satirlar);
    // The returned-invoice references of the header, all deleted.
    static void iadeleriSil();

private:
    qv::data::DataSet* m_baslik;
    std::function<void()> m_duzenlemede;
};

} // namespace qv::documents

// The invoice window's "eFatura-eArşiv" tab: the buyer's e-document details
// and the rules that keep them consistent.
class TFaturaEBelge : public QWidget {
    Q_OBJECT
public:
    explicit TFaturaEBelge(TFrm_Fatura* fatura);
    ~TFaturaEBelge() override;

    // The tab became the current page.
    void sekmeGosterildi();
    void FormShow();
    void FormClose();

    // Flags.
    QCheckBox* cb_ef_kullanicisi;   // "eFATURA Kullanıcısı" EF_KULLANICISI
    QCheckBox* cb_ea_perakende;     // "Perakende Müşteri" EA_PERAKENDE
    QCheckBox* cb_internet_satis;   // "İnternet Satış" EF_INTERNET_SATIS
    QCheckBox* cb_irsaliye_ygecer;  // "İrsaliye yerine geçer." EF_IRSALIYE_YGECER
    QLabel* lbl_efatura_amblem;     // shown for e-invoices

    QComboBox* cb_ef_fatura_tipi;  // EF_FATURA_TIPI, read-only
    QComboBox* cb_ef_senaryo;      // "Senaryo * :"
    QComboBox* cb_ef_fatura_turu;  // "Fatura Türü * :"
    QComboBox* cb_ea_gonderim;     // "Gönderim Şekli * :"

    // Buyer.
    QLineEdit* ed_vergi_dairesi;   // "Vergi Dairesi *:"
    QLineEdit* ed_vergi_no;        // "VKN/TCKN * :"
    QComboBox* cb_vergi_no_perakende;  // the retail numbers, instead of ed_vergi_no
    QLabel* lbl_vkn_sayac;         // length of the tax number
    QLabel* lbl_unvani;
    QLineEdit* ed_unvani;          // "Ünvan * :"
    QLabel* lbl_adi;
    QLineEdit* ed_adi;             // "Adı * :"
    QLabel* lbl_soyadi;
    QLineEdit* ed_soyadi;          // "Soyadı * :"
    QLineEdit* ed_adres;           // "Adres :"
    QLineEdit* ed_adres_devami;    // "Adres Devamı :"
    QLineEdit* ed_il;              // "Şehir * :"
    QLineEdit* ed_ilce;            // "İlçe * :"
    QLineEdit* ed_telefon;         // "Telefon  :"
    QLineEdit* ed_faks;            // "Faks :"
    QLineEdit* ed_eposta;          // "E-Posta  :"
    QLineEdit* ed_web;             // "Web Sitesi :"
    QLineEdit* ed_ef_etiket;       // "P.Kutusu Etiketi:"
    QLineEdit* ed_ef_xslt_adi;     // "XSLT Dosyası * :"
    QLineEdit* ed_ef_uuid;         // "ETTN : "
    QLineEdit* ed_ef_siparis_no;   // "Sipariş No :"
    QDateEdit* ed_ef_siparis_tarihi;  // "Sipariş Tarihi :"

    // Payment area: three pages switched by the rules, no tabs of their own.
    QStackedWidget* odemeAlani;
    QWidget* page_internet;  // "İnternet satış için aşağıdaki bilgiler zorunludur."
    QWidget* page_odeme;
    QWidget* page_kamu;      // "Kamu Kurumu Bilgileri"

    QComboBox* cb_internet_odeme_sekli;    // "Ödeme Şekli*"
    QLineEdit* ed_internet_odeme_detayi;   // "Ödeme Detayı*"
    QLineEdit* ed_satis_web_site;          // "Satış Web Sitesi"
    QDateEdit* ed_internet_odeme_tarihi;   // "Ödeme Tarihi*"
    QDateEdit* ed_tasiyici_tarih;          // "Gönderim Tarihi *"
    QLineEdit* ed_tasiyici_tcvkn;          // "VKN/TCKN *"
    QLineEdit* ed_tasiyici_unvan;
    QLineEdit* ed_tasiyici_adi;
    QLineEdit* ed_tasiyici_soyadi;

    QComboBox* cb_odeme_sekli;     // "Ödeme Şekli"
    QLineEdit* ed_odeme_detayi;    // "Ödeme Detayı"
    QLineEdit* ed_iban;            // "IBAN"
    QDateEdit* ed_odeme_tarihi;    // "Ödeme Tarihi"
    QLineEdit* ed_odeme_kanali;    // "Ödeme Kanalı"

    QLineEdit* ed_kamu_iban;
    QDateEdit* ed_kamu_odeme_tarihi;
    QLineEdit* ed_kamu_vkn;        // "VKN :"
    QLineEdit* ed_kamu_unvan;      // "Ünvan :"
    QLineEdit* ed_kamu_il;         // "Şehir :"
    QPushButton* bt_alici_kopyala;  // "Alıcı Kopyala"

    // Buttons.
    QPushButton* bt_gonder;         // "GİB'e Faturayı Gönder"
    QPushButton* bt_onizleme;       // "Fatura Önizleme"
    QPushButton* bt_gib_sorgu;      // "GİB Kullanıcı Sorgula"
    QPushButton* bt_iade_ekle;      // "İade Faturası Ekle"
    QPushButton* bt_cari_guncelle;  // "Cari Kartı Güncelle"
    QCheckBox* cb_hatali_gonder;    // "Hatalı Fatura Gönder", not stored

    void bt_gonderClick();
    void bt_onizlemeClick();
    void bt_gib_sorguClick();
    void bt_iade_ekleClick();
    void bt_cari_guncelleClick();
    void bt_alici_kopyalaClick();

private:
    void kur();
    void bagla();

    bool aktifSayfa() const;
    QString deger(const char* kolon) const;
    void yaz(const char* kolon, const QVariant& deger);
    void bosalt(std::initializer_list<const char*> kolonlar);
    void kaydet();
    QString ayar(const char* kolon) const;
    int vknUzunlugu() const;

    void duzeniUygula();
    void dugmeleriAyarla();
    void efDuzeni(bool efatura);
    void perakendeDuzeni(bool perakende);
    void odemeAlaniniGoster(QWidget* sayfa);

    void vknKurali(bool bosaltilsin);
    void vknDegisti();
    void vknBitti();
    void efKullaniciDegisti();
    void perakendeDegisti();
    void internetSatisDegisti();
    void senaryoDegisti();
    void turDegisti();
    void odemeSekliDegisti(bool internet);
    void epostaDegisti();
    void adDegisti();
    void tasiyiciVknDegisti();
    void tasiyiciVknBitti();

    TFrm_Fatura* m_fatura;
    qv::data::Binder* m_binder;
    qv::documents::EBelgeBasligi m_kurallar;
    QString m_eskiTur;
};

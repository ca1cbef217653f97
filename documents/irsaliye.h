#pragma once

#include "documents/belgepenceresi.h"
#include "ui/pencere.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTimeEdit;
class TFaturaSatirlari;

namespace qv::data {
class Binder;
class DataSetModel;
} // namespace qv::data

class TFrm_Irsaliye;
inline TFrm_Irsaliye* Frm_Irsaliye = nullptr;

// Windows of other parts of the program that the waybill opens. Each stays
// empty (its button disabled) until the window it names exists.
// The e-waybill send (0) and preview (1) of the open waybill.
inline std::function<void(TFrm_Irsaliye*, int deger)> Irsaliye_EIrsaliye_Gonder;
// GİB's registered-user query for the receiver's tax number.
inline std::function<void(TFrm_Irsaliye*, const QString& vkn)> Irsaliye_Gib_Sorgu;
// The carrier chooser, which writes the carrier into the open waybill.
inline std::function<void(TFrm_Irsaliye*)> Irsaliye_Tasiyici_Sec;

// The text after the first `bas` up to the next `son`; empty when either is
// missing.
QString Metin_Arasi(const QString& metin, const QString& bas, const QString& son);

// "İrsaliye İşlemler": the one window for every waybill kind (50-55), on the
// document frame over Tbl_Irsaliye and Tbl_Irsaliye_Satir. It computes
// nothing: the database fills each line's amount and the header's total.
// Its header edits leave the lines as they were created.
class TFrm_Irsaliye : public TBelgePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Irsaliye(QWidget* parent = nullptr);
    ~TFrm_Irsaliye() override;

    void satirlarYenilendi() override;
    void satirlarEklendi(SatirGirisi giris) override;
    void satirSilindi() override;
    // While the waybill has lines its account stays.
    bool cariBaslikKilidi() override;

    // The frame's tabs, number, date, account box and its buttons, and
    // "Açıklama :" (on the first tab here) are the host's.
    QWidget* cxTab_Eirsaliye; // "eİRSALİYE Gönder"
    QWidget* tab_siparis;   // "İrsaliyelendirilecek Siparişler"

    QComboBox* cb_tipi;     // the kind, disabled
    QCheckBox* cb_stok_isle; // "Stoklara İşle"
    QLineEdit* ed_siparis_no;       // "Sipariş No :"
    QDateEdit* ed_siparis_tarihi;   // "Sipariş Tarihi :"
    QDateEdit* ed_sevk_tarih;       // "Sevk Tarihi :"
    QTimeEdit* ed_sevk_saat;        // "Sevk Zamanı :"
    QComboBox* ed_eirs_tipi;        // "Irsaliye Tipi *:"

    // Lines: the shared line panel, under the waybill's names.
    TFaturaSatirlari* satirPaneli;
    QTableView* cxGrid1;
    QPushButton* bt_ekle;   // "Ürün Ekle"
    QPushButton* bt_sil;    // "Ürün Sil"
    QPushButton* bt_barkod; // "Barkod Okut"
    QPushButton* cxButton9; // "Hızlı Ürün Ekle"
    QPushButton* cxButton4; // "Stok Kartı"
    QPushButton* cxButton8; // "Depo Durum"
    QLineEdit* ed_satir_aciklama; // "Satır Açıklama :"
    QLabel* lbl_satir_sayisi;     // "Toplam Satır: N"
    QLineEdit* ed_toplam_tutar;   // "Toplam Tutar:"
    QCheckBox* cb_yazdirildi;     // "İrsaliye Yazdırıldı mı ?"

    // "eİRSALİYE Gönder".
    QLineEdit* ed_uuid;              // "ETTN : "
    QCheckBox* cb_eirs_kullanicisi;  // "eİRSALİYE Kullanıcısı", disabled
    QLabel* img_eirs;                // the e-waybill user picture
    QCheckBox* cb_hatali;            // "Hatalı İrsaliye Gönder"
    // The receiver's "VKN/TCKN * :", title, tax office and address are the
    // frame's account-copy editors, made on this tab.
    QLabel* lbl_vergi_no_uzunluk;
    QLineEdit* ed_adi;
    QLineEdit* ed_soyadi;
    QLineEdit* ed_il;
    QLineEdit* ed_ilce;
    QLineEdit* ed_posta_kodu;
    QLineEdit* ed_mahalle_koy;
    QLineEdit* ed_telefon;
    QLineEdit* ed_eposta;
    QLabel* lbl_etiket;
    QLineEdit* ed_etiket;            // "P.Kutusu Etiketi:"
    QPlainTextEdit* ed_notlar_e;     // "Notlar "
    QLineEdit* ed_teslimat_il;
    QLineEdit* ed_teslimat_ilce;
    QLineEdit* ed_teslimat_posta_kodu;
    QLineEdit* ed_teslimat_blv;
    QLineEdit* ed_teslimat_bina_adi;
    QLineEdit* ed_teslimat_bina_no;
    QLineEdit* ed_teslimat_kapi_no;
    QLineEdit* ed_tasiyici_vkn;      // "VKN/TCKN *"
    QLabel* lbl_tasiyici_uzunluk;
    QLineEdit* ed_tasiyici_unvan;
    QLineEdit* ed_tasiyici_adi;
    QLineEdit* ed_tasiyici_soyadi;
    QLineEdit* ed_plaka;             // "PLAKA * :"
    QPushButton* cxButton11; // "GİB Kullanıcı Sorgula"
    QPushButton* cxButton2;  // "Muhtelif Müşteriler Ekle"
    QPushButton* cxButton15; // "Alıcı Adresini Kopyala"
    QPushButton* cxButton16; // "Cari Kartı Güncelle"
    QPushButton* cxButton17; // "<< Taşıyıcı Seç"
    QPushButton* cxButton6;  // "Sürücü Ekle"
    QPushButton* cxButton7;  // "Dorse Plaka Ekle"
    QPushButton* cxButton12; // send
    QPushButton* cxButton14; // preview
    QPushButton* cxButton10; // "Yardım" of the carrier
    QPushButton* cxButton13; // "Yardım" of the receiver

    // Pending order lines of the account.
    QTableView* grid_siparis;
    QPushButton* btn_siparis1; // "<< Seçili Siparişi Aktar"
    QPushButton* btn_siparis2; // "<< Tümünü Aktar"
    QPushButton* cxButton5;    // "Sipariş İncele"

    // "Yazdır" (the frame's button).
    void bt_yazdirClick() override;
    void btn_siparis1Click();
    void btn_siparis2Click();
    void cxButton5Click();
    void cxButton11Click();
    void cxButton2Click();
    void cxButton15Click();
    void cxButton16Click();
    void cxButton17Click();
    void cxButton6Click();
    void cxButton7Click();
    void cxButton12Click();
    void cxButton14Click();
    void cxButton10Click();
    void cxButton13Click();

    // The e-waybill tab shown: its buttons and editors set by the rules.
    void cxTab_EirsaliyeShow();

protected:
    void FormShow() override;
    void FormClose() override;
    void yanTablolariKaydet() override;
    void yanTablolariIptal() override;
    // The database copied the account's receiver details into the header.
    void cariDegisti() override;

private:
    void kur();
    void genelSekmesiniKur();
    QWidget* satirPaneliniKur();
    void eIrsaliyeSekmesiniKur();
    void siparisSekmesiniKur();
    void bagla();
    void eIrsaliyeBagla();

    // A header editor changed: the header is posted, the lines stay as they are.
    void baslikDegisti();
    void eirsKullanicisiDegisti();
    void vergiNoYaziliyor();
    void vergiNoGirildi();
    void tasiyiciVknYaziliyor();
    void tasiyiciVknGirildi();

    bool cariKilitli();
    void satirlarinHepsiniOku();
    void bekleyenSiparisleriAc();
    void siparisSatiriniAktar();
    void siparislerAktarildi();
    void alicidanBaslikYaz(const std::function<void(qv::data::DataSet*)>& yaz);

    bool eIrsaliyeSekmesiAcik() const;
    bool satirVar() const;

    qv::data::DataSetModel* m_siparisModel;
    qv::ui::TekOrnek<TFrm_Irsaliye> m_tek{Frm_Irsaliye, this};
};

// Openers of existing waybills (the lists and movements): "Düzenle" needs
// DEGISTIR, "İncele" INCELE. Nothing happens while a waybill window is open.
bool Irsaliye_Duzenle(QWidget* parent, qint64 id);
bool Irsaliye_Incele(QWidget* parent, qint64 id);
// The main window's new-waybill commands and the invoice's "İrsaliye
// İncele" reach the window from here.
void registerWaybillWindow();
// The waybill window's send and preview buttons.
void registerEIrsaliyeGonder();
// "<< Taşıyıcı Seç" of the waybill window: the carriers, modally.
void Irsaliye_Tasiyici_Goster();

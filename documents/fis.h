#pragma once

#include "documents/belgepenceresi.h"
#include "ui/pencere.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTimeEdit;

class TFaturaSatirlari;
class TFaturaAktarim;

class TFrm_Fis;
inline TFrm_Fis* Frm_Fis = nullptr;

// "Fis İşlemler": purchase (161), sale (162), purchase return (163) and sale
// return (164) receipts on the document frame over Tbl_Fis and Tbl_Fis_Satir.
// A receipt has no VAT; its flags tell the database whether it posts to the
// account and to stock, and a closed receipt is paid at once into a cash box.
// Pending order lines of the account are pulled in from the third tab.
class TFrm_Fis : public TBelgePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Fis(QWidget* parent = nullptr);
    ~TFrm_Fis() override;

    QWidget* cariEditoru() override;
    void cariKilitle(bool kilitli) override;
    void ilkSekmeyiGoster() override;
    void basligiGoster() override;
    void satirlarYenilendi() override;

    QTabWidget* sekmeler;
    QWidget* tab_genel; // "&Genel Bilgiler"
    QWidget* tab_detay; // "&Detay Bilgiler"

    QLabel* lbl_tipi;
    QLineEdit* ed_evrakno;
    QDateEdit* ed_tarih;
    QTimeEdit* ed_saat;
    QComboBox* ed_cari;
    QPushButton* bt_yeni_cari;
    QPushButton* bt_cari_sec;
    QPushButton* bt_cari_kart;
    QLineEdit* ed_vade;
    QDateEdit* ed_vade_tarihi;
    QCheckBox* cb_cari_isle;   // "Carilere İşle"
    QCheckBox* cb_stok_isle;   // "Stoklara İşle"
    QCheckBox* cb_kapali;      // "Kapalı Fiş"
    QComboBox* ed_kasa;
    QCheckBox* cb_yazdirildi;  // "Fiş Yazdırıldı mı ?"
    QLabel* lbl_borc;
    QLabel* lbl_alacak;
    QLabel* lbl_bakiye;
    QLabel* lbl_bakiye_txt;
    QLineEdit* ed_toplam;
    QLineEdit* ed_iskonto_toplam;
    QLineEdit* ed_genel_toplam;
    QPushButton* bt_yazdir;

    // "&Detay Bilgiler".
    QLineEdit* ed_unvani;
    QLineEdit* ed_adres;
    QLineEdit* ed_adres_devami;
    QLineEdit* ed_vergi_dairesi;
    QLineEdit* ed_vergi_no;
    QLineEdit* ed_ozel_alan_1;
    QLineEdit* ed_ozel_alan_2;
    QLineEdit* ed_ozelalan1;
    QLineEdit* ed_ozelalan2;
    QLineEdit* ed_ozelalan3;
    QDateEdit* ed_gonderim_tarihi;
    QDateEdit* ed_teslim_tarihi;
    QLineEdit* ed_teslim_sekli;
    QPlainTextEdit* ed_teslim_yeri;
    QLineEdit* ed_teslim_eden;
    QLineEdit* ed_teslim_alan;
    QPlainTextEdit* ed_notlar;
    QLineEdit* ed_aciklama;
    QLineEdit* ed_alt_isk_oran;
    QLineEdit* ed_alt_isk_tutar;
    QLineEdit* ed_yuvarla;

    TFaturaSatirlari* satirPaneli;
    // Its "Aktarılacak &Siparişler" tab is this window's third.
    TFaturaAktarim* aktarim;

    void bt_yazdirClick();
    void bt_cari_secClick();

protected:
    void FormShow() override;
    void FormClose() override;
    void yanTablolariKaydet() override;
    void kaydedildi() override;

private:
    void kur();
    void detaySekmesiniKur();
    void bagla();
    void bakiyeyiGoster();

    qv::ui::TekOrnek<TFrm_Fis> m_tek{Frm_Fis, this};
};

// Openers of saved receipts (the lists, movements): "Düzenle" needs
// DEGISTIR, "İncele" INCELE. Nothing happens while a receipt window is open.
bool Fis_Duzenle(QWidget* parent, qint64 id);
bool Fis_Incele(QWidget* parent, qint64 id);
// The main window's new-receipt commands reach the window from here.
void registerReceiptWindow();

#pragma once

#include "documents/belgepenceresi.h"
#include "ui/pencere.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTimeEdit;

class TFaturaSatirlari;

class TFrm_Siparis;
inline TFrm_Siparis* Frm_Siparis = nullptr;

// "Sipariş İşlemler": received (100) and placed (101) orders on the document
// frame over Tbl_Siparis and Tbl_Siparis_Satir. An order moves no stock and
// no account; its third tab shows what the documents made from it have
// delivered of each line.
class TFrm_Siparis : public TBelgePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Siparis(QWidget* parent = nullptr);
    ~TFrm_Siparis() override;

    QWidget* cariEditoru() override;
    void cariKilitle(bool kilitli) override;
    void ilkSekmeyiGoster() override;
    void basligiGoster() override;
    void satirlarYenilendi() override;
    // A line the deliveries closed stays; a delivered order keeps its account.
    bool satirSilinebilir() override;
    bool cariBaslikKilidi() override;

    QTabWidget* sekmeler;
    QWidget* tab_genel;    // "&Genel Bilgiler"
    QWidget* tab_detay;    // "&Detay Bilgiler"
    QWidget* tab_teslimat; // "&Teslimat Bilgileri"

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
    QComboBox* ed_statu;   // approval: "Bekliyor", "Onaylandı", "İptal"
    QComboBox* ed_kapandi; // delivery: "Bekliyor", "Teslim Edildi", "İade Edildi"
    QLabel* lbl_borc;
    QLabel* lbl_alacak;
    QLabel* lbl_bakiye;
    QLabel* lbl_bakiye_txt;
    QLineEdit* ed_toplam;
    QLineEdit* ed_iskonto_toplam;
    QLineEdit* ed_kdv_toplam;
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
    QPlainTextEdit* ed_notlar;
    QLineEdit* ed_aciklama;
    QTableView* grid_kdv;
    QLineEdit* ed_alt_isk_oran;
    QLineEdit* ed_alt_isk_tutar;
    QLineEdit* ed_yuvarla;

    // "&Teslimat Bilgileri": the lines with their delivery state.
    QTableView* grid_teslimat;

    TFaturaSatirlari* satirPaneli;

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
    void teslimatSekmesiniKur();
    void bagla();
    void bakiyeyiGoster();

    qv::ui::TekOrnek<TFrm_Siparis> m_tek{Frm_Siparis, this};
};

// Openers of saved orders (the lists): "Düzenle" needs DEGISTIR, "İncele"
// INCELE. Nothing happens while an order window is open.
bool Siparis_Duzenle(QWidget* parent, qint64 id);
bool Siparis_Incele(QWidget* parent, qint64 id);
// The main window's new-order commands and the documents' "Sipariş İncele"
// reach the window from here.
void registerOrderWindow();

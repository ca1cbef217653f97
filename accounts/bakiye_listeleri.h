#pragma once

#include "accounts/ortalama_vade.h"
#include "ui/listepenceresi.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrm_Cari_Bakiye;
inline TFrm_Cari_Bakiye* Frm_Cari_Bakiye = nullptr;

// "Bakiye Listesi": debit, credit and balance per account under the
// criteria, with the balance-sign filter; modeless and single. Nothing is
// read until "Sorgula".
class TFrm_Cari_Bakiye : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Cari_Bakiye(QWidget* parent = nullptr);
    ~TFrm_Cari_Bakiye() override;

    QLineEdit* Sorgu_cari_kodu;  // "Cari Hesap  Kodu"
    QLineEdit* Sorgu_cari_adi;   // "Cari Hesap  Adı"
    QPushButton* bt_cari_sec;    // "Seç"
    QDateEdit* Sorgu_ftarih;     // "Tarih"
    QDateEdit* Sorgu_etarih;
    QDateEdit* Sorgu_fvtarih;    // "Vade Tarihi"
    QDateEdit* Sorgu_evtarih;
    QComboBox* Sorgu_cari_grup;  // "Cari Grubu"
    QComboBox* Sorgu_bolge_id;   // "Cari Bölge"
    QComboBox* Sorgu_diger;      // "Tüm Hesaplar" 0 .. "Bakiyesi Sıfır Olan Hesaplar" 3
    QVariant Sorgu_cari_id;      // no editor

    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_borc_toplam;
    QLabel* lbl_alacak_toplam;
    QLabel* lbl_bakiye_toplam;

    QPushButton* cxButton1;      // "Sorgula"
    QPushButton* cxButton2;      // "Cari" / "&Hareket"
    QPushButton* cxButton3;      // "Excel'e &Aktar >>"
    QPushButton* cxButton4;      // "KAPAT"

    void cxButton2Click();

private:
    qv::ui::TekOrnek<TFrm_Cari_Bakiye> m_tek;
};

void Cari_Bakiye_Ac();

class TFrm_Kasa_Bakiye;
inline TFrm_Kasa_Bakiye* Frm_Kasa_Bakiye = nullptr;

// "Kasa Bakiye Listesi": income, expense and balance per cash box, read
// at once when shown; opens a box's movements. Modeless and single.
class TFrm_Kasa_Bakiye : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Kasa_Bakiye(QWidget* parent = nullptr);
    ~TFrm_Kasa_Bakiye() override;

    QComboBox* Sorgu_kasa;        // "Kasa Hesabı"
    QDateEdit* Sorgu_ftarih;      // "Evrak Tarihi"
    QDateEdit* Sorgu_etarih;
    QComboBox* Sorgu_giris_cikis; // "Hareket Tipi"
    QComboBox* Sorgu_islem_turu;  // "Hareket Türü"
    QComboBox* Sorgu_islem_sekli;
    QComboBox* Sorgu_diger;       // "Tüm Hesaplar" 0 .. "Bakiyesi Sıfır Olan Hesaplar" 3
    TTipKutusu* cb_tipi;
    QString Secilen_Tipler = QStringLiteral(" ");

    QPushButton* cxButton1;       // "Sorgula"
    QPushButton* cxButton2;       // "Kasa &Hareket"
    QPushButton* cxButton3;       // "Excel'e &Aktar >>"
    QPushButton* cxButton4;       // "KAPAT"

    void FormShow() override;
    void cxButton2Click();

private:
    qv::ui::TekOrnek<TFrm_Kasa_Bakiye> m_tek;
};

void Kasa_Bakiye_Ac();

class TFrm_Ortalama_Vade;
inline TFrm_Ortalama_Vade* Frm_Ortalama_Vade = nullptr;

// "Ortalama Vade": a worksheet of due dates and amounts, their weighted
// average due date and discounted amounts; nothing is read or written.
class TFrm_Ortalama_Vade : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Ortalama_Vade(QWidget* parent = nullptr);

    QLineEdit* ed_faiz;          // "Aylık Faiz Oranı % :"
    QDateEdit* ed_islem_tarihi;  // "İşlem Tarihi :"
    QLineEdit* ed_ort_tarih;     // "Ort. Valör Tarihi :"
    QLineEdit* ed_ort_gun;       // "Ort. Valör Gün :"
    QTableWidget* cxGrid1;       // Tbl_Ort_Vade
    QLabel* lbl_toplamlar;

    QPushButton* bt_ekle;        // "Kayıt &Ekle"
    QPushButton* bt_sil;         // "Kayıt &Sil"
    QPushButton* bt_hesapla;     // "&HESAPLA"
    QPushButton* bt_excel;       // "Excel'e Aktar >>"
    QPushButton* bt_kapat;       // "KAPAT"

    void FormShow() override;
    void Kayit_Ekle();
    void Hesapla();

private:
    void toplamlariYaz();

    qv::ui::TekOrnek<TFrm_Ortalama_Vade> m_tek;
};

void Ortalama_Vade_Ac();
// The main window's commands of the account, bank and cash reports.
void registerAccountReports();

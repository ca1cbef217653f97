#pragma once

#include "stock/uretim_ortak.h"
#include "ui/aramakutusu.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace qv::data {
class Binder;
class DataSet;
} // namespace qv::data
namespace qv::platform {
class WindowKeys;
}

// The order window's mode: 1 a new order (its number goes back to the
// counter on save), 3 view only, else 0; back to 0 when it closes.
inline int Uretim_Emri_Modu = 0;

class TFrm_Uretim_Emri;
inline TFrm_Uretim_Emri* Frm_Uretim_Emri = nullptr;

// "Üretim Emri Bilgileri": one production order of Tbl_Uretim_Emri in
// Tr_Edit, and on its second tab the requirements the database computes
// for it as typed (SP_URETIM_GEREKSINIM). The status decides which fields can change.
// "Kaydet" commits Tr_Edit once a recipe and a quantity above 0 are given,
// "İptal" rolls it back; left only through those two (F2, F3).
class TFrm_Uretim_Emri : public qv::stock::TUretimDiyalogu {
    Q_OBJECT
public:
    explicit TFrm_Uretim_Emri(QWidget* parent = nullptr);
    ~TFrm_Uretim_Emri() override;

    QTabWidget* sekmeler;
    QWidget* tab_genel; // "Genel Bilgiler"
    QWidget* tab_detay; // "Üretim Detay Bilgiler"
    QLineEdit* ed_parti_no;    // "Üretim Emri :"
    QDateEdit* ed_tarih;       // "Tarih :"
    qv::ui::AramaKutusu* ed_cari;        // "Cari Hesap :"
    QPushButton* bt_yeni_cari; // a new account card
    QComboBox* ed_recete;      // "Reçete :"
    QLineEdit* ed_miktar;      // "Miktar :"
    QComboBox* ed_durumu;      // "Durumu :"
    QComboBox* ed_cikis_depo;  // "Girdi Depo :"
    QComboBox* ed_giris_depo;  // "Çıktı Depo :"
    QDateEdit* ed_baslama;     // "Başlama :"
    QDateEdit* ed_bitis;       // "Bitiş :"
    QDateEdit* ed_teslim;      // "Teslim :"
    QLineEdit* ed_ozel_kod_1;
    QLineEdit* ed_ozel_kod_2;
    QLineEdit* ed_ozel_kod_3;
    QPlainTextEdit* ed_notlar; // " Notlar "
    QTableView* grid_detay;

    qv::data::DataSet* Tbl_Uretim_Detay; // the requirements of the order in Tr_Edit
    qv::data::DataSet* Tbl_Recete;
    qv::data::DataSet* Tbl_Depo;

    void FormShow() override;
    void FormClose() override;
    // The editors the status allows.
    void Durum_Kontrol();
    void ed_durumuChange();
    void bt_yeni_cariClick();
    void tab_detayShow();
    void bt_kaydetClick();
    void bt_iptalClick();

private:
    void lookuplariDoldur();

    qv::data::Binder* m_binder;
    qv::ui::TekOrnek<TFrm_Uretim_Emri> m_tek{Frm_Uretim_Emri, this};
};

class TFrm_Uretim_Emri_Liste;
inline TFrm_Uretim_Emri_Liste* Frm_Uretim_Emri_Liste = nullptr;

// "Üretim Emri Listesi": production orders by their criteria, with the
// buttons that add, copy, edit, view and delete them (a copy asks for the
// right to add, as any new order does). Modeless, single and on top.
class TFrm_Uretim_Emri_Liste : public qv::stock::TUretimListesi, public qv::stock::KayitDugmeleri {
    Q_OBJECT
public:
    explicit TFrm_Uretim_Emri_Liste(QWidget* parent = nullptr);
    ~TFrm_Uretim_Emri_Liste() override;

    qv::data::DataSet* Tbl_Uretim_Emri_Liste;

private:
    qv::ui::TekOrnek<TFrm_Uretim_Emri_Liste> m_tek{Frm_Uretim_Emri_Liste, this};
};

// The main window's "Üretim Emri": opens the list, or does nothing while it is open.
void Uretim_Emri_Liste_Ac();

namespace qv::stock {
// A new order: posted in Tr_Edit with the settings' warehouse and the next
// number of kind 8, shown modally.
void Uretim_Emri_Yeni(QWidget* parent);
// A copy of order `id` (number, status and dates kept), shown for editing.
void Uretim_Emri_Kopyala(QWidget* parent, qint64 id);
// Order `id` for editing (nothing for a finished one), or for viewing only.
void Uretim_Emri_Duzenle(QWidget* parent, qint64 id);
void Uretim_Emri_Incele(QWidget* parent, qint64 id);
} // namespace qv::stock

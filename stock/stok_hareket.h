#pragma once

#include "ui/listepenceresi.h"
#include "ui/tipkutusu.h"

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::data {
class DataSet;
}

class TFrm_Stok_Hareket;
inline TFrm_Stok_Hareket* Frm_Stok_Hareket = nullptr;

// Set while the list is opened for one product (1) or for one account (1);
// both back to 0 when it closes.
inline int Urun_Filtreli = 0;
inline int Cari_Filtreli = 0;

namespace qv::stock {

// The 24 kinds of the stock ledger, in the selector's order.
const QList<TipTanimi>& stokHareketTipleri();
// The grid's text of a kind; the code itself when it is none of them.
QString stokHareketTipiAdi(const QVariant& tipi);
// The short caption of a source family ("SHF", "IRS", "FTR", "URT", "FIS").
QString stokIslemYeriAdi(const QVariant& islemYeri);

} // namespace qv::stock

// "Ürün Hareket Listesi": the rows of the stock ledger for the criteria filled
// in, newest first, with the sums of their amounts; opens the document a row
// came from. Modeless, single and on top.
class TFrm_Stok_Hareket : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Stok_Hareket(QWidget* parent = nullptr);
    ~TFrm_Stok_Hareket() override;

    // Criteria.
    QLineEdit* Sorgu_evrak_no;   // "Evrak No"
    QDateEdit* Sorgu_ftarih;     // "Evrak Tarihi": both ends or none
    QDateEdit* Sorgu_etarih;
    QLineEdit* Sorgu_cari;       // "Cari Hesap"
    QComboBox* Sorgu_depo_id;    // "Depo"
    TTipKutusu* cb_tipi;         // "İşlem Tipi"
    QComboBox* Sorgu_giris_cikis; // "Ürün Giriş" 1, "Ürün Çıkış" 2, "Tümü"
    QLineEdit* Sorgu_urun_kodu;  // "Ürün Kodu"
    QLineEdit* Sorgu_urun_adi;   // "Ürün Adı"
    QLineEdit* Sorgu_ozel_alan1; // "Özel Alan :"
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    QComboBox* Sorgu_GRUP_ID;    // "Kategori"
    // One product or one account, set by the openers; no control shows them.
    QVariant Sorgu_stok_id;
    QVariant Sorgu_cari_id;
    // The ticked kinds: " " for none, else a blank and the codes joined by
    // commas (" 74,75"); rebuilt whenever the kind drop-down closes.
    QString Secilen_Tipler = QStringLiteral(" ");

    QLineEdit* ed_filtre;
    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_giris_tutar;
    QLabel* lbl_cikis_tutar;

    QPushButton* cxButton2;  // "Sorgula"
    QPushButton* cxButton1;  // "Seç"
    QPushButton* cxButton4;  // "Temizle"
    QPushButton* cxButton25; // "&Düzenle"
    QPushButton* cxButton3;  // "İ&ncele"
    QPushButton* cxButton26; // "Excel'e Aktar >>"
    QPushButton* btn8;       // "Kolon &Gizle/Göster"
    QPushButton* bt_kapat;   // "KAPAT"

    qv::data::DataSet* Tbl_Stok_Liste;
    qv::data::DataSet* Tbl_Depo;
    qv::data::DataSet* Tbl_Stok_Grup;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void cxButton2Click();
    void cxButton1Click();
    void cxButton4Click();
    void cxButton25Click();
    void cxButton3Click();
    void cxButton26Click();
    void btn8Click();

    // What the openers that filter do: the criterion set, the editors it
    // stands for disabled, and the query run (at once when shown, else as
    // the window shows).
    void urunIcin(qint64 stokId);
    void cariIcin(qint64 cariId);
    void urunKoduIcin(const QString& kodu, const QString& adi);

private:
    void kaynagiAc(bool incele);
    void filtreleriUygula();

    qv::ui::TekOrnek<TFrm_Stok_Hareket> m_tek;
};

// The main window's "Ürün Hareket Listesi": opens the list, or does nothing
// while it is open.
void Stok_Hareket_Ac();
// The list for one product (the product list's "&Hareketler"), for one
// account (the account list's "&Stok Hareketler") and for a product's code
// and name (the status list's "Ürün Hareket"); each opens the list when it
// is not open.
void Stok_Hareket_Urun(qint64 stokId);
void Stok_Hareket_Cari(qint64 cariId);
void Stok_Hareket_Urun_Kodu(const QString& kodu, const QString& adi);
// Gives the main window's command and the other lists' buttons their handlers.
void registerStockMovementList();

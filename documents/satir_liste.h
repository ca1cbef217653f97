#pragma once

#include "documents/belgeliste.h"

class QToolButton;

// What a list of document lines by product is made of: the family's line
// and header tables, its kinds, and what it shows.
struct SatirListeTanimi;

// Document lines one per row, by product, account and document criteria:
// "Fatura Satır Listesi", "Fiş Satır Listesi" and "Sipariş Listesi" (orders
// followed by product), and the order totals by product, which sums the
// same lines per kind and product. Modeless and single each.
class TBelgeSatirListesi : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    ~TBelgeSatirListesi() override;

    QLabel* lbl_baslik;
    QLineEdit* Sorgu_evrak_no;       // "Evrak No "
    QDateEdit* Sorgu_ftarih;         // "Evrak Tarihi" of the line
    QDateEdit* Sorgu_etarih;
    QDateEdit* Sorgu_tftarih = nullptr; // "Teslim Tarihi" (orders)
    QDateEdit* Sorgu_tetarih = nullptr;
    QLineEdit* Sorgu_cari;           // "Cari Hesap"
    QPushButton* bt_cari_sec;        // "Seç"
    QLineEdit* Sorgu_stok;           // "Ürün Adı"
    QLineEdit* Sorgu_urun_kodu;      // "Ürün Kodu"
    QComboBox* Sorgu_GRUP_ID;        // "Ürün Grup Adı"
    QComboBox* Sorgu_cari_grup_id;   // "Cari Grup Adı"
    QComboBox* Sorgu_bolge_id;       // "Bölge Adı"
    QComboBox* Sorgu_giris_cikis = nullptr; // direction (invoices, receipts)
    QLineEdit* Sorgu_ozel_alan1;     // "Özel Alan :"
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    TTipKutusu* cb_tipi;             // "Belge Türü"
    TTipKutusu* cb_durum = nullptr;  // "Sipariş Durumu" (orders)
    QString Secilen_Tipler = QStringLiteral(" ");
    QString Secilen_Durumlar = QStringLiteral(" ");

    QLabel* lbl_kayit_sayisi;
    QPushButton* bt_sorgula;         // "Sorgula"
    QPushButton* bt_excel;           // "Excel'e Aktar"
    QPushButton* bt_kolon = nullptr; // "Kolon Gizle/&Göster" (order lines)
    QPushButton* bt_duzenle = nullptr; // order lines (not their totals): "&Düzenle"
    QPushButton* bt_incele = nullptr;  // and "İ&ncele"
    QToolButton* bt_yeni = nullptr;    // orders: "&Yeni"
    QPushButton* bt_kapat;           // "KAPAT"

    void FormShow() override;
    void Cari_Sec();
    // The order of the current line, for editing or viewing.
    void Duzenle();
    void Incele();

protected:
    TBelgeSatirListesi(QWidget* parent, const SatirListeTanimi& tanim);

private:
    QString kolon(const char* tablo, const char* ad) const;
    void yeniSiparis(const QString& komut);

    const SatirListeTanimi& m_tanim;
};

class TFrm_Fatura_Liste_Stok;
inline TFrm_Fatura_Liste_Stok* Frm_Fatura_Liste_Stok = nullptr;
class TFrm_Fis_Liste_Stok;
inline TFrm_Fis_Liste_Stok* Frm_Fis_Liste_Stok = nullptr;
class TFrm_Siparis_Liste_Stok;
inline TFrm_Siparis_Liste_Stok* Frm_Siparis_Liste_Stok = nullptr;
class TFrm_Siparis_Stok_Toplam;
inline TFrm_Siparis_Stok_Toplam* Frm_Siparis_Stok_Toplam = nullptr;

class TFrm_Fatura_Liste_Stok : public TBelgeSatirListesi {
    Q_OBJECT
public:
    explicit TFrm_Fatura_Liste_Stok(QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_Fatura_Liste_Stok> m_tek;
};

class TFrm_Fis_Liste_Stok : public TBelgeSatirListesi {
    Q_OBJECT
public:
    explicit TFrm_Fis_Liste_Stok(QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_Fis_Liste_Stok> m_tek;
};

class TFrm_Siparis_Liste_Stok : public TBelgeSatirListesi {
    Q_OBJECT
public:
    explicit TFrm_Siparis_Liste_Stok(QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_Siparis_Liste_Stok> m_tek;
};

class TFrm_Siparis_Stok_Toplam : public TBelgeSatirListesi {
    Q_OBJECT
public:
    explicit TFrm_Siparis_Stok_Toplam(QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_Siparis_Stok_Toplam> m_tek;
};

// The main window's "Fatura Satır Listesi", "Fis Satır Listesi", "Ürün
// Bazında Sipariş İzleme" and "Ürün Bazında Sipariş Toplam".
void registerDocumentLineLists();

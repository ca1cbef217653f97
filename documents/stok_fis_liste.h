#pragma once

#include "shell/fislistesi.h"
#include "ui/tipkutusu.h"

#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_Stok_Fis_Liste;
inline TFrm_Stok_Fis_Liste* Frm_Stok_Fis_Liste = nullptr;

// "Ürün Fiş Listesi": stock vouchers and warehouse transfers for the
// criteria filled in, newest first; creates, copies, edits, views and
// deletes them. Modeless and single.
class TFrm_Stok_Fis_Liste : public TFisListesi<> {
    Q_OBJECT
public:
    explicit TFrm_Stok_Fis_Liste(QWidget* parent = nullptr);
    ~TFrm_Stok_Fis_Liste() override;

    QLabel* lbl_baslik; // "ÜRÜN FİŞ LİSTESİ"

    QLineEdit* Sorgu_evrak_no;     // "Evrak No "
    QDateEdit* Sorgu_ftarih;       // "Evrak Tarihi" from
    QDateEdit* Sorgu_etarih;       // and to
    QLineEdit* Sorgu_cari;         // "Cari Hesap"
    QPushButton* bt_cari_sec;      // "Seç"
    QComboBox* Sorgu_depo_id;      // "Depo"
    QComboBox* Sorgu_giris_cikis;  // "Ürün Giriş" 1, "Ürün Çıkış" 2, "Tümü"
    QLineEdit* Sorgu_teslim_eden;  // "Teslim Eden"
    QLineEdit* Sorgu_teslim_alan;  // "Teslim Alan"
    QLineEdit* Sorgu_ozel_alan1;   // "Özel Alan :"
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    TTipKutusu* cb_tipi;           // "İşlem Tipi"
    // The ticked kinds: a blank alone for none, else a blank and the codes
    // joined by commas (" 3,10"); rebuilt whenever the drop-down closes.
    QString Secilen_Tipler = QStringLiteral(" ");

    QLineEdit* ed_filtre;
    QLabel* lbl_kayit_sayisi;

    QPushButton* bt_sorgula; // "Sorgula"
    QPushButton* bt_kopyala; // "&Kopyala"
    QPushButton* bt_duzenle; // "&Düzenle"
    QPushButton* bt_incele;  // "İ&ncele"
    QPushButton* bt_sil;     // "&Sil"
    QPushButton* bt_excel;   // "Excel'e Aktar >>"
    QPushButton* bt_kapat;   // "KAPAT"

    void FormShow() override;
    void Cari_Sec();

private:
    qv::ui::TekOrnek<TFrm_Stok_Fis_Liste> m_tek;
};

// The main window's "Ürün Fiş Listesi": opens the list, or does nothing
// while it is open.
void Stok_Fis_Liste_Ac();

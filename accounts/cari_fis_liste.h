#pragma once

#include "shell/fislistesi.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TTipKutusu;

// The kinds ticked in the voucher list's kind criterion: " 3,4", or a blank
// alone for none.
inline QString Secilen_Tipler = QStringLiteral(" ");

// The current-account voucher list: vouchers by paper number, dates, account,
// side, kind, description, due date, region, group and free fields; creates,
// edits, copies, views and deletes vouchers, opens the multi-account voucher
// ("&Yeni" offers it as 101 and 102 beside the kinds) and exports the list.
// Modeless and single.
class TFrm_Cari_Fis_Liste;
inline TFrm_Cari_Fis_Liste* Frm_Cari_Fis_Liste = nullptr;

class TFrm_Cari_Fis_Liste : public TFisListesi<> {
    Q_OBJECT
public:
    explicit TFrm_Cari_Fis_Liste(QWidget* parent = nullptr);
    ~TFrm_Cari_Fis_Liste() override;

    qv::data::DataSet* Tbl_Rapor1;

    // Criteria.
    QLineEdit* Sorgu_evrak_no;     // "Evrak No "
    QDateEdit* Sorgu_ftarih;       // "Evrak Tarihi" from
    QDateEdit* Sorgu_etarih;       // to
    QLineEdit* Sorgu_cari;         // "Cari Hesap"
    QPushButton* cxButton1;        // "Seç"
    QComboBox* Sorgu_giris_cikis;  // "Hareket  Tipi"
    TTipKutusu* Sorgu_tipi;        // the kinds
    QLineEdit* Sorgu_aciklama;     // "Açıklama"
    QDateEdit* Sorgu_fvtarih;      // "Vade Tarihi" from
    QDateEdit* Sorgu_evtarih;      // to
    QComboBox* Sorgu_bolge_id;     // "Cari Bölge"
    QComboBox* Sorgu_grup_id;      // "Cari Grup"
    QLineEdit* Sorgu_ozel_alan1;   // "Özel Alan" (three)
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    QComboBox* Sorgu_sirala;       // "Sıralama"

    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_tutar_toplam;

    QPushButton* cxButton25; // "&Düzenle"
    QPushButton* cxButton36; // "&Kopyala"
    QPushButton* cxButton3;  // "İ&ncele"
    QPushButton* cxButton4;  // "&Sil"
    QPushButton* cxButton26; // "Excel'e &Aktar >>"
    QPushButton* cxButton2;  // "Sorgula"
    QPushButton* cxButton5;  // "KAPAT"

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void cxButton1Click();
    void cxButton2Click();
    void cxButton26Click();

private:
    // The account chosen in the picker: its key is the condition while the
    // box shows its title.
    QVariant m_seciliCari;
    QString m_seciliUnvan;

    qv::ui::TekOrnek<TFrm_Cari_Fis_Liste> m_tek;
};

// Opens the voucher list (modeless), or does nothing while it is open.
void Cari_Fis_Liste_Ac();

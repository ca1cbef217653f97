#pragma once

#include "shell/fislistesi.h"
#include "shell/kaynakacici.h"
#include "ui/listepenceresi.h"
#include "ui/tipkutusu.h"

#include <QList>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

namespace qv::accounts {

// The cash voucher kinds 90 to 98 in the "Yeni" menu's order, by their
// menu captions.
const QList<TipTanimi>& kasaFisTipleri();
// The same plus the bank voucher kinds that move cash (1311, 1310).
const QList<TipTanimi>& kasaHareketTipleri();
// "Gelir" for 1, "Gider" for 2.
QString kasaYonu(const QVariant& girisCikis);

} // namespace qv::accounts

// The cash voucher window, set by the program; tests put fakes in.
inline qv::shell::FisAcicilari Kasa_Fis_Acicilari;

// What the two cash lists share: the criteria over the voucher or the
// movement table, each bound, the account picker and the footer's count.
class TKasa_Listesi : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    ~TKasa_Listesi() override;

    QLineEdit* Sorgu_evrak_no;     // "Kasa/Evrak No "
    QDateEdit* Sorgu_ftarih;       // "Evrak Tarihi": both ends or none
    QDateEdit* Sorgu_etarih;
    QLineEdit* Sorgu_cari;         // "Cari Hesap"
    QPushButton* cxButton1;        // "Seç"
    QComboBox* Sorgu_giris_cikis;  // "Gelir" 1, "Gider" 2, "Tümü"
    TTipKutusu* cb_tipi;           // "Hareket Tipi"
    QLineEdit* Sorgu_aciklama;     // "Açıklama"
    QComboBox* Sorgu_islem_turu;   // "Hareket Türü"
    QComboBox* Sorgu_islem_sekli;  // "İşlem Şekli"
    QComboBox* Sorgu_kasa;         // "Kasa"
    QDateEdit* Sorgu_fvtarih;      // "Vade Tarihi": both ends or none
    QDateEdit* Sorgu_evtarih;
    QLineEdit* Sorgu_ozel_alan1;   // "Özel Alan :"
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    // The ticked kinds (" 90,98"), a blank alone for none.
    QString Secilen_Tipler = QStringLiteral(" ");

    QLineEdit* ed_filtre;
    QLabel* lbl_kayit_sayisi;

    QPushButton* cxButton2;  // "Sorgula"
    QPushButton* cxButton25; // "Düzenle"
    QPushButton* cxButton3;  // "İncele"
    QPushButton* cxButton26; // "Excel'e Aktar >>"
    QPushButton* btn8;       // "Kolon &Gizle/Göster"
    QPushButton* bt_kapat;   // "KAPAT"

    void FormShow() override;
    void cxButton1Click();

protected:
    // `tablo` qualifies every criterion's column ("kasa_fis", "kasa_hareket").
    TKasa_Listesi(QWidget* parent, const QString& tablo, const QList<TipTanimi>& tipler, Tanim tanim);

    // Lays the window out: criteria, filter, grid, count, then `dugmeler`.
    void yerlesim(const QList<QPushButton*>& dugmeler);
    // The current row's source family.
    int islemYeri() const;
};

// "Kasa Fiş Listesi": the cash vouchers, newest first; creates, edits,
// copies, views and deletes them. Rows the database made for documents are
// only viewed. Modeless and single.
class TFrm_Kasa_Fis_Liste;
inline TFrm_Kasa_Fis_Liste* Frm_Kasa_Fis_Liste = nullptr;

class TFrm_Kasa_Fis_Liste : public TFisListesi<TKasa_Listesi> {
    Q_OBJECT
public:
    explicit TFrm_Kasa_Fis_Liste(QWidget* parent = nullptr);
    ~TFrm_Kasa_Fis_Liste() override;

    qv::data::DataSet* Tbl_Rapor1;

    QPushButton* cxButton36; // "Kopyala"
    QPushButton* cxButton4;  // "Sil"

protected:
    // A row a document made ("ISLEM_YERI" 2) is only viewed.
    bool reddet(FisEylemi eylem) override;

private:
    qv::ui::TekOrnek<TFrm_Kasa_Fis_Liste> m_tek;
};

// Opens the cash voucher list, or does nothing while it is open.
void Kasa_Fis_Liste_Ac();

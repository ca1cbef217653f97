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

class TFrm_Cari_Hareket;
inline TFrm_Cari_Hareket* Frm_Cari_Hareket = nullptr;

// 1 while the list is opened for one account; back to 0 when it closes.
inline int Cari_Hareket_Modu = 0;

namespace qv::accounts {

// The 35 kinds of the account ledger, in the filter's order.
const QList<TipTanimi>& cariHareketTipleri();
QString cariHareketTipiAdi(const QVariant& tipi);
// The short caption of a source family ("CHF", "FTR", "KH", "BNK", "ÇS", "FIS").
QString cariIslemYeriAdi(const QVariant& islemYeri);

} // namespace qv::accounts

// "Cari Hareket Listesi": the rows of the account ledger for the criteria
// filled in, by date or due date, with a running balance over the rows as
// the grid shows them; opens the document a row came from. Modeless and single.
class TFrm_Cari_Hareket : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Cari_Hareket(QWidget* parent = nullptr);
    ~TFrm_Cari_Hareket() override;

    // Criteria.
    QLineEdit* Sorgu_evrak_no;    // "Evrak No "
    QDateEdit* Sorgu_ftarih;      // "Evrak Tarihi": both ends or none
    QDateEdit* Sorgu_etarih;
    QLineEdit* Sorgu_cari;        // "Cari Hesap"
    QComboBox* Sorgu_giris_cikis; // "Hareket  Tipi": "Borç" 1, "Alacak" 2, "Tümü"
    TTipKutusu* cb_tipi;          // the 35 kinds
    QLineEdit* Sorgu_aciklama;    // "Açıklama"
    QDateEdit* Sorgu_fvtarih;     // "Vade Tarihi": both ends or none
    QDateEdit* Sorgu_evtarih;
    QComboBox* Sorgu_bolge_id;    // "Cari Bölge"
    QComboBox* Sorgu_grup_id;     // "Cari Grup"
    QLineEdit* Sorgu_ozel_alan1;  // "Özel Alan"
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    QComboBox* Sorgu_SIRALA;      // "Sıralama": "Tarih" 1, "Vade Tarihi" 2
    // One account, set by the openers; no control shows it.
    QVariant Sorgu_cari_id;
    QString Secilen_Tipler = QStringLiteral(" ");

    QLineEdit* ed_filtre;
    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_borc_toplam;
    QLabel* lbl_alacak_toplam;

    QPushButton* cxButton2;  // "Sorgula"
    QPushButton* cxButton1;  // "Seç"
    QPushButton* cxButton25; // "&Düzenle"
    QPushButton* cxButton3;  // "İ&ncele"
    QPushButton* cxButton26; // "Excel'e &Aktar >>"
    QPushButton* btn8;       // "Kolon &Gizle/Göster"
    QPushButton* bt_kapat;   // "KAPAT"

    qv::data::DataSet* Tbl_Rapor1;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void cxButton2Click();
    void cxButton1Click();
    void cxButton25Click();
    void cxButton3Click();
    void cxButton26Click();
    void btn8Click();

    // The list for one account: its account, group and region criteria
    // disabled, and the query run (at once when shown, else as it shows).
    void cariIcin(qint64 cariId);

    // The "Bakiye" a dataset row shows, as text.
    QString SatirBakiyeTopla(int dsRow) const;

private:
    void kaynagiAc(bool incele);
    void filtreleriUygula();

    qv::ui::TekOrnek<TFrm_Cari_Hareket> m_tek;
};

// The main window's "Cari Hareket Listesi": opens the list, or nothing while
// it is open.
void Cari_Hareket_Ac();
// The list for one account (the account list's "&Cari Hareketler"), opened
// when it is not open.
void Cari_Hareket_Hesap(qint64 cariId);
// Gives the main window's command and the account list's button their handlers.
void registerAccountMovementList();

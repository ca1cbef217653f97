#pragma once

#include "shell/fispenceresi.h"

#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

// The kinds of the current-account voucher, in the order of its "Yeni" menus.
const QList<FisTuru>& cariFisTurleri();
// The mixed-case caption of a kind ("Tahsilat"), empty for another code.
QString cariFisTurAdi(int tipi);

// The current-account voucher: an amount on one account's debit or credit
// side (kinds 1 to 8), or a transfer from the creditor to the debtor account
// (kind 9). The database posts the ledger rows as the voucher is posted, and
// the balance shown is read in the voucher's transaction, so it already holds
// the voucher being entered. Modal and single.
class TFrm_Cari_Fis;
inline TFrm_Cari_Fis* Frm_Cari_Fis = nullptr;

class TFrm_Cari_Fis : public TFisPenceresi {
    Q_OBJECT
public:
    explicit TFrm_Cari_Fis(QWidget* parent = nullptr);
    ~TFrm_Cari_Fis() override;

    QComboBox* ed_tipi;           // the kind, shown only
    QTabWidget* cxPageControl1;   // "&Cari İşlem Bilgisi", "&Notlar"
    QDateEdit* ed_tarih;          // "Tarih/Saat :"
    QTimeEdit* ed_saat;
    QLineEdit* ed_evrakno;        // "Evrak No :"
    QDateEdit* ed_vade_tarihi;    // "Vade Tarihi :"
    QLineEdit* ed5;               // "İşlem Tutarı :"
    QPushButton* cxButton6;       // "Açıklama : CARİ HESABA MAHSUBEN Ekle"
    QLineEdit* ed_aciklama;       // "Açıklama :"
    QLineEdit* ed_ozel_alan1;     // "Özel Alan 1 :" .. 3
    QLineEdit* ed_ozel_alan2;
    QLineEdit* ed_ozel_alan3;
    QLabel* lbl_cari;             // "Cari Hesap" or, for a transfer, "Borçlu Hesap"
    QComboBox* ed4;               // the account
    QPushButton* cxButton3;       // "+" beside the account
    QPushButton* cxButton1;       // "Seç" beside the account
    QLabel* lbl_virman;           // "Alacaklı Hesap :"
    QComboBox* ed_virman;         // the creditor of a transfer
    QPushButton* bt_virman_yeni;  // "+" beside the creditor
    QPushButton* cxButton4;       // "Seç" beside the creditor
    QPlainTextEdit* ed_notlar;    // "&Notlar"
    QPushButton* btn_kaydet;      // "Kaydet"
    QPushButton* cxButton2;       // "İptal"
    QPushButton* cxButton5;       // "Çıktı Tasarla"

    void FormShow() override;
    void FormClose() override;
    void btn_kaydetClick() { bt_kaydetClick(); }
    void cxButton2Click() { bt_iptalClick(); }
    void cxButton1Click();
    void cxButton4Click();
    void cxButton3Click(QComboBox* kutu);
    void cxButton6Click();
    void ed4PropertiesEditValueChanged();
    void ed5PropertiesEditValueChanged();
    // The creditor's editors shown for a transfer only.
    void VirmanAlanDuzenle();

protected:
    void goster() override;
    bool kaydetmeyeUygun() override;
    void raporSlotlari() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hesabiAta(const QString& kolon, const QVariant& id);

    qv::ui::TekOrnek<TFrm_Cari_Fis> m_tek;
};

// Openers. A new voucher of a kind (the main window, the lists): nothing while
// a voucher window is open; false when nothing was opened.
bool Cari_Fis_Yeni(QWidget* parent, int tipi);
// An existing voucher by its ID: for editing (DEGISTIR), for viewing (INCELE)
// or as a new copy (EKLE).
bool Cari_Fis_Duzenle(QWidget* parent, qint64 id);
bool Cari_Fis_Incele(QWidget* parent, qint64 id);
bool Cari_Fis_Kopyala(QWidget* parent, qint64 id);

// The voucher window of the main window's new-voucher commands.
void registerCariFisWindow();

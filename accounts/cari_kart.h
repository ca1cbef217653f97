#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qv::data {
class Binder;
class DataSet;
class Transaction;
} // namespace qv::data

// 2 when the next card is view only (set by its opener); 0 otherwise. The card
// resets it when it closes.
inline int Cari_Kart_Modu = 0;
// 1 when the card that closed last was saved with "Kaydet".
inline int Cari_Kaydedildi = 0;
// The account saved last.
inline qint64 Kaydedilen_Cari_Id = 0;
inline QString Kaydedilen_Cari_Unvan;

// The registered-user query window of the e-document side, once it exists:
// creates it for the card's tax number. The query writes its findings into
// the card's row itself; the card places the window and shows it.
inline std::function<QDialog*(QWidget* card, const QString& vkn)> GibSorgu_Olustur;

// Where the query window goes: beside the card on the right, on its left when
// it would pass the desktop's right edge, never left of the desktop.
QPoint gibSorguKonumu(const QRect& card, int queryWidth, int desktopWidth);

class TFrm_Cari_Kart;
inline TFrm_Cari_Kart* Frm_Cari_Kart = nullptr;

// The current-account card: one CARI row of Tbl_Cari_Kart, as its opener
// prepared it (new, copied, edited or view only).
class TFrm_Cari_Kart : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Cari_Kart(QWidget* parent = nullptr);
    ~TFrm_Cari_Kart() override;

    QTabWidget* cxPageControl1;
    QWidget* tab_genel;
    QWidget* tab_diger;
    QWidget* tab_notlar;

    // "&Genel Bilgiler"
    QCheckBox* DB_EA_PERAKENDE;
    QLabel* lbl_vkn;
    QLineEdit* DB_VERGI_NO;
    // The retail form's choice in place of the tax-number editor.
    QComboBox* DB_VERGI_NO_PERAKENDE;
    QLabel* lbl_vkn_sayac;
    QPushButton* cxButton3; // "GİB Kullanıcı Sorgula"
    QLabel* lbl_adi;
    QLineEdit* DB_ADI;
    QLabel* lbl_soyadi;
    QLineEdit* DB_SOYADI;
    QLabel* lbl_unvani;
    QLineEdit* DB_UNVANI;
    QLineEdit* DB_VERGI_DAIRESI;
    QLineEdit* DB_SEHIR;
    QLineEdit* DB_ILCE;
    QLineEdit* DB_ADRES;
    QLineEdit* DB_ADRES_DEVAMI;
    QLineEdit* DB_MAHALLE_KOY;
    QLineEdit* DB_POSTA_KODU;
    QLineEdit* DB_TELEFON_1;
    QLineEdit* DB_I_EPOSTA;
    QGroupBox* grp_efatura;
    QCheckBox* DB_EF_KULLANICISI;
    QLineEdit* DB_EF_ETIKET;
    QComboBox* DB_EF_SENARYO;
    QComboBox* DB_EA_GONDERIM;
    QGroupBox* grp_eirsaliye;
    QCheckBox* DB_EIRS_KULLANICISI;
    QLineEdit* DB_EIRS_ETIKET;

    // "&Diğer Bilgiler"
    QLineEdit* DB_KODU;
    QComboBox* DB_CARI_GRUP_ID;
    QPushButton* cxButton1; // group editor
    QComboBox* DB_BOLGE_ID;
    QPushButton* cxButton2; // region editor
    QLineEdit* DB_TELEFON_2;
    QLineEdit* DB_ACIKLAMA;
    QGroupBox* grp_yetkili;
    QLineEdit* DB_I_ISIM;
    QPlainTextEdit* DB_I_ADRES;
    QLineEdit* DB_I_TELEFON_1;
    QLineEdit* DB_I_TELEFON_2;
    QLineEdit* DB_I_FAKS;
    QLineEdit* DB_I_WEB;

    // "&Notlar"
    QPlainTextEdit* DB_NOTLAR;

    QPushButton* bt_yeni;
    QPushButton* bt_ozelfiyat;
    QPushButton* bt_kaydet;
    QPushButton* cxButton8; // "İptal"

    void FormShow() override;
    void FormClose() override;
    void bt_yeniClick();
    void bt_kaydetClick();
    void cxButton8Click();
    void bt_ozelfiyatClick();
    void cxButton3Click();
    void cxButton1Click();
    void cxButton2Click();
    // The tax-number rules: which of name and title apply to the account.
    void VknAlanDuzenle(bool typed);

protected:
    // Only "Kaydet" and "İptal" close it.
    bool FormCloseQuery() override { return m_closing; }
    void reject() override;

private:
    bool viewOnly() const;
    void ensureEdit();
    void postAndEdit();
    void reloadEditors();
    void applyLayout();
    void applyRetailLayout();
    void applyEInvoiceEnabling();
    void perakendeChanged();
    void efKullaniciChanged();
    void eirsKullaniciChanged();
    void epostaChanged();
    void nameChanged();
    void fillLookups();
    void finish();

    qv::data::DataSet* m_ds;
    qv::data::Binder* m_binder;
    bool m_closing = false;
    bool m_epostaEdited = false;
    qv::ui::TekOrnek<TFrm_Cari_Kart> m_tek{Frm_Cari_Kart};
};

// The transaction the card works in: its own, so that "Kaydet" and "İptal"
// act on the card and its special prices only, never on the unsaved rows of
// the window that opened it.
qv::data::Transaction* Cari_Kart_Transaction();

// Openers. Each prepares Tbl_Cari_Kart the way its use needs, checks the
// right that use needs, shows the card modally and returns whether it was
// saved (then Kaydedilen_Cari_Id and Kaydedilen_Cari_Unvan name the account).
// A card already open makes them do nothing.
//
// A new account on a new, pre-posted row.
bool Cari_Kart_Yeni(QWidget* parent);
// A new account that is a copy of an existing one (every column but the key).
bool Cari_Kart_Kopyala(QWidget* parent, qint64 id);
bool Cari_Kart_Duzenle(QWidget* parent, qint64 id);
// View only: nothing can be changed.
void Cari_Kart_Incele(QWidget* parent, qint64 id);
// The card on whatever Tbl_Cari_Kart holds, for openers that prepare the row
// themselves (an account pre-filled from an incoming document).
bool Cari_Kart_Goster(QWidget* parent);

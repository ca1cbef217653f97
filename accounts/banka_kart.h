#pragma once

#include "ui/pencere.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qv::data {
class Binder;
class DataSet;
} // namespace qv::data

// 2 while the card open is view only (set by its opener); the card resets it
// when it closes.
inline int Banka_Kart_Modu = 0;

class TFrm_Banka_Kart;
inline TFrm_Banka_Kart* Frm_Banka_Kart = nullptr;

// The bank account card: one BANKA row of Tbl_Banka_Kart as its opener
// prepared it. It works in a transaction of its own, so its "Kaydet" and
// "İptal" never touch the unsaved rows of the window that opened it.
class TFrm_Banka_Kart : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Banka_Kart(QWidget* parent = nullptr);
    ~TFrm_Banka_Kart() override;

    QTabWidget* cxPageControl1;
    QWidget* tab_genel;   // "&Genel Bilgiler"
    QWidget* tab_yetkili; // "&Yetkili Bilgisi"
    QWidget* tab_notlar;  // "&Notlar"
    QLineEdit* DB_BANKA_KODU;
    QLineEdit* DB_BANKA_ADI;
    QLineEdit* DB_SUBE_KODU;
    QLineEdit* DB_SUBE_ADI;
    QLineEdit* DB_HESAP_NO;
    QLineEdit* DB_IBAN_NO;
    QLineEdit* DB_HESAP_SAHIBI;
    QLineEdit* DB_ACIKLAMA;
    QLineEdit* DB_YETKILI_ADI;
    QLineEdit* DB_YETKILI_TEL;
    QLineEdit* DB_YETKLI_GSM;
    QLineEdit* DB_YETKILI_FAKS;
    QLineEdit* DB_YETKLI_EMAIL;
    QPlainTextEdit* DB_NOTLAR;
    QPushButton* bt_yeni;   // "Yeni"
    QPushButton* bt_kaydet; // "Kaydet"
    QPushButton* bt_iptal;  // "İptal"

    void FormShow() override;
    void FormClose() override;
    void bt_yeniClick();
    void bt_kaydetClick();
    void bt_iptalClick();

protected:
    // Only "Kaydet" and "İptal" close it.
    bool FormCloseQuery() override { return m_closing; }
    void reject() override;

private:
    bool viewOnly() const { return Banka_Kart_Modu == 2; }
    void finish();

    qv::data::DataSet* m_ds;
    qv::data::Binder* m_binder;
    bool m_closing = false;
    qv::ui::TekOrnek<TFrm_Banka_Kart> m_tek{Frm_Banka_Kart};
};

// Openers: each checks the right its use needs, prepares Tbl_Banka_Kart and
// shows the card modally; a card already open makes them do nothing.
// A new account on a new, pre-posted row.
void Banka_Kart_Yeni(QWidget* parent);
// A new account copied from an existing one (every column but the key).
void Banka_Kart_Kopyala(QWidget* parent, qint64 id);
void Banka_Kart_Duzenle(QWidget* parent, qint64 id);
// View only: nothing can be changed.
void Banka_Kart_Incele(QWidget* parent, qint64 id);

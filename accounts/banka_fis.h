#pragma once

#include "accounts/kasa_fis.h"

#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QWidget;

// The kinds of the bank voucher, in the order of its "Yeni" menu.
const QList<FisTuru>& bankaFisTurleri();
// The mixed-case caption of a kind ("Gelen Havale/EFT"), empty for another code.
QString bankaFisTurAdi(int tipi);

// The bank voucher: one movement of a bank account, a transfer from or to an
// account (133, 134), a withdrawal into or a deposit from a cash box (1310,
// 1311), a transfer between two bank accounts (139) or any other debit or
// credit. The database posts the bank, account and cash rows. Modal, single.
class TFrm_Banka_Fis;
inline TFrm_Banka_Fis* Frm_Banka_Fis = nullptr;

class TFrm_Banka_Fis : public TParaFisi {
    Q_OBJECT
public:
    explicit TFrm_Banka_Fis(QWidget* parent = nullptr);
    ~TFrm_Banka_Fis() override;

    QTabWidget* cxPageControl1;    // "&Banka İşlem Bilgisi", "&Notlar"
    QComboBox* ed_havale_eft;      // the transfer type of 133 and 134
    QComboBox* ed_banka;           // "Banka Hesabı :"
    QPushButton* bt_banka_yeni;
    QWidget* pnl_cari;             // "Cari Hesap :", "+" and "Seç"
    QWidget* pnl_kasa;             // "Kasa Hesabı :" and "+"
    QComboBox* ed_kasa;
    QPushButton* bt_kasa_yeni;
    QWidget* pnl_virman;           // "Karşı Banka (Alacak) :" and "+"
    QComboBox* ed_virman_banka;
    QPushButton* bt_virman_yeni;
    QPlainTextEdit* ed_notlar;     // "&Notlar"

    // The panel and the height of the kind; the date gets the focus.
    void Panel_Ayarla();
    void FormClose() override;
    void bt_banka_yeniClick(QComboBox* kutu);
    void bt_kasa_yeniClick();

protected:
    void goster() override;
    bool gonderilebilir() override;
    bool kaydetmeyeUygun() override;
    // A viewed transfer, deposit or withdrawal still prints its receipt.
    bool incelemedeYazdirilir() const override { return true; }

    void lookuplariDoldur() override;

private:

    QLabel* lbl_havale_eft;
    qv::ui::TekOrnek<TFrm_Banka_Fis> m_tek;
};

// Openers, as those of the cash voucher.
bool Banka_Fis_Yeni(QWidget* parent, int tipi);
bool Banka_Fis_Duzenle(QWidget* parent, qint64 id);
bool Banka_Fis_Incele(QWidget* parent, qint64 id);
bool Banka_Fis_Kopyala(QWidget* parent, qint64 id);

// The voucher window of the main window's new bank-voucher commands.
void registerBankaFisWindow();

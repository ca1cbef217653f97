#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qv::data {
class Binder;
}
namespace qv::edocs {
class IntegratorClient;
}

// Ayarlar\EFTanim.ini, section TANIM: "True" leaves the item out of the
// e-documents sent.
inline const QString kEFTanimIni = QStringLiteral("Ayarlar\\EFTanim.ini");
inline const QString kEFTanimBolum = QStringLiteral("TANIM");

// What the e-document settings file asks to leave out of e-invoices, read
// when the invoice window shows ("True" leaves the item out).
inline QString Ef_Stok_Gosterme;
inline QString Ef_Marka_Gosterme;
inline QString Ef_Model_Gosterme;
inline QString Ef_Aciklama_Gosterme;
inline QString Ef_Bakiye_Gosterme;
inline QString Ef_Vade_Gosterme;
// What it asks to leave out of an e-waybill, read when the waybill window
// shows ("True" leaves the item out).
inline QString Eirs_Stok_Gosterme;
inline QString Eirs_Marka_Gosterme;
inline QString Eirs_Model_Gosterme;
inline QString Eirs_Aciklama_Gosterme;
inline QString Eirs_Fiyat_Gosterme;

namespace qv::edocs {
// Reads what Ayarlar\EFTanim.ini asks to leave out of e-invoices into the
// Ef_*_Gosterme globals.
void efTanimOku();
} // namespace qv::edocs

class TFrm_EfTanim;
inline TFrm_EfTanim* Frm_EfTanim = nullptr;

// "eEvrak Ayarlar": the e-document settings row EFATURA_TANIM, edited in
// place through Tbl_EfTanim (Tr_Edit1), and the check boxes of EFTanim.ini.
class TFrm_EfTanim : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_EfTanim(QWidget* parent = nullptr);
    ~TFrm_EfTanim() override;

    QGroupBox* Grp_Web_Servis;
    QGroupBox* Grp_Evrak_No;
    QGroupBox* Grp_Xslt;
    QGroupBox* Grp_Iban;
    QGroupBox* Grp_EFatura;
    QGroupBox* Grp_EIrsaliye;

    QLineEdit* DB_E_KULLANICI_ADI;
    QLineEdit* DB_E_KULLANICI_SIFRE;
    QLineEdit* DB_E_SERVIS_ADRES;
    QLineEdit* DB_GONDERICI_BIRIM_ETIKET;
    QLineEdit* DB_GELEN_KUTUSU_ETIKET;
    QLineEdit* DB_EIRSALIYE_GONDERICI_ETIKET;
    QLineEdit* DB_EIRSALIYE_GELEN_ETIKET;
    QLineEdit* DB_EFATURA_NO;
    QLineEdit* DB_EARSIV_NO;
    QLineEdit* DB_EIRSALIYE_NO;
    QLineEdit* DB_EF_XSLT;
    QLineEdit* DB_EAF_XSLT;
    QLineEdit* DB_EIRS_XSLT;
    QLineEdit* DB_IBAN;
    QLineEdit* DB_ETICARET_WEB_SITESI;

    // One per key of EFTanim.ini, named Chk_ + the key.
    QCheckBox* Chk_STOK;
    QCheckBox* Chk_MARKA;
    QCheckBox* Chk_MODEL;
    QCheckBox* Chk_ACIKLAMA;
    QCheckBox* Chk_BAKIYE;
    QCheckBox* Chk_VTARIH;
    QCheckBox* Chk_ISTOK;
    QCheckBox* Chk_IMARKA; // hidden, still read and written
    QCheckBox* Chk_IMODEL; // hidden, still read and written
    QCheckBox* Chk_IACIKLAMA;
    QCheckBox* Chk_IFIYAT;

    QPushButton* cxButton3; // "Autorize Kod Al"
    QPushButton* cxButton1; // "Kaydet"
    QPushButton* cxButton2; // "İptal"

    void FormShow() override;
    void FormClose() override;
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();

protected:
    // Only the two buttons close it.
    bool FormCloseQuery() override { return m_closing; }
    void reject() override;

private:
    struct Kutu {
        const char* anahtar;
        QCheckBox* kutu;
    };
    std::vector<Kutu> kutular() const;

    qv::data::Binder* m_binder;
    bool m_closing = false;
    qv::ui::TekOrnek<TFrm_EfTanim> m_tek{Frm_EfTanim};
};

// Opens the settings window modally (nothing while one is open).
void EfTanim_Goster();

// Logs in at the integrator with the user name and password of the settings
// row; on success the token and the two sender aliases go into the row, left
// in edit for the caller to post. A refusal or an error is shown and leaves
// the row as it was. Never throws.
bool EfTanim_Login();

// The start's login: when the row has a user name and a password, log in;
// in every case post the row and commit Tr_Edit1.
void EfTanim_Acilis();

// A client for a call, with the token the settings row holds at this moment.
std::unique_ptr<qv::edocs::IntegratorClient> Servis_Baglan();

// The settings window's command, the start's login and the number dialog's
// series query.
void registerEdocsCommands();

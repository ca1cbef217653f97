#pragma once

#include "edocs/ebelge_kancalar.h"
#include "edocs/eposta_smtp.h"
#include "ui/pencere.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TFrm_Eposta;
inline TFrm_Eposta* Frm_Eposta = nullptr;

// "Email Gönderim": mails one e-document the integrator knows, with its
// rendered files fetched from the integrator, and keeps the SMTP settings in
// the one EPOSTA row (Tbl_Eposta, Tr_Edit2). Modal and single.
class TFrm_Eposta : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    TFrm_Eposta(const qv::edocs::EpostaGirdisi& girdi, QWidget* parent = nullptr);
    ~TFrm_Eposta() override;

    QTabWidget* pc_sayfalar;
    QWidget* ts_gonder;  // "E-Posta Gönder"
    QWidget* ts_ayarlar; // "Ayarlar"

    QLineEdit* ed_kime;        // "Kime :"
    QLineEdit* ed_konu;        // "Konu :"
    QPushButton* bt_gonder;    // "E-Posta Gönder"
    QPushButton* bt_kapat;     // "Kapat"
    QPlainTextEdit* memo_log;  // the session's lines, shown from the first send

    QLineEdit* ed_host;           // "SMTP Host"
    QComboBox* cb_sifreleme;      // "Şifreleme": "<YOK>", "SSL", "SSL/TLS"
    QComboBox* cb_port;           // "Port"
    QLineEdit* ed_kullanici;      // "Kullanıcı (E-Posta)"
    QLineEdit* ed_sifre;          // "Şifre", masked unless "Göster" is ticked
    QCheckBox* chk_goster;        // "Göster"
    QLineEdit* ed_varsayilan_konu; // "Varsayılan Konu"
    QLineEdit* ed_gonderen;       // "Gönderen Adı"
    QPlainTextEdit* ed_notlar;    // "E-Posta Mesaj Metni"
    QCheckBox* chk_pdf;
    QCheckBox* chk_xml;
    QCheckBox* chk_html;
    QPushButton* bt_gmail;
    QPushButton* bt_outlook;
    QPushButton* bt_yandex;
    QPushButton* bt_ayar_kaydet;  // "Ayarları Kaydet"

    void FormShow() override;
    void FormClose() override;
    void Gonder();
    void Ayarlari_Kaydet();
    void Sifreleme_Degisti();
    void Kapat();

    // The text part and the ticked files, fetched from the integrator and
    // written under eFatura.
    qv::edocs::EpostaMesaji Ekleri_Hazirla();
    // The SMTP session as the settings tab stands.
    qv::edocs::SmtpAyarlari smtpAyarlari() const;
    // What the caller gave.
    const qv::edocs::EpostaGirdisi& girdi() const { return m_girdi; }

private:
    void gunluk(const QString& satir);
    void ayarlariOku();
    void hazirAyar(const QString& host, int port);

    qv::edocs::EpostaGirdisi m_girdi;
    bool m_capsKapatildi = false;
    // The stored password could not be opened here: an untouched empty box
    // does not overwrite it.
    bool m_sifreAcilamadi = false;
    qv::ui::TekOrnek<TFrm_Eposta> m_tek{Frm_Eposta, this};
};

// Opens the window modally for the document given (nothing while one is open).
void Eposta_Goster(QWidget* parent, const qv::edocs::EpostaGirdisi& girdi);

// The HTML text part: the settings' message text in the frame the mails have.
QString epostaGovdesi(const QString& notlar);

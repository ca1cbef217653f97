#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QEvent;

namespace qv::data {
class Database;
}

// The database folder, read from Ayarlar\Db_Ayar.ini each time the login
// window is shown.
inline QString Veri_Yolu;

class TFrm_Giris;
inline TFrm_Giris* Frm_Giris = nullptr;

// The login window: lists the companies of FIRMA.FDB, checks the user and
// opens the chosen company's database, then hands over to the main window.
class TFrm_Giris : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Giris(QWidget* parent = nullptr);
    ~TFrm_Giris() override;

    QComboBox* cxComboBox1;
    QLineEdit* cxTextEdit1;
    QLineEdit* cxTextEdit2;
    QCheckBox* cb1;
    QPushButton* cxButton2;
    QPushButton* cxButton1;
    QLabel* Label23;
    QLabel* Label25;

    void FormCreate();
    void FormShow();
    void cxButton1Click();
    void cxButton2Click();
    void Label23Click();
    void Label25Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void writeRememberedLogin(const QString& token);

    // The remembered token put into the password box when the window was shown.
    QString m_hatirlanan;
    qv::ui::TekOrnek<TFrm_Giris> m_tek{Frm_Giris};
};

namespace qv::shell {

enum class LoginResult { Ignored, WrongUser, WrongPassword, Ok };

// The company's file looked at while the password is being checked: the
// attachment, the version and the sweep read, nothing changed, nothing of the
// company used. The open that follows a right password attaches while it is
// held, and does the look itself when this one found anything to do or failed.
class CompanyLook {
public:
    explicit CompanyLook(const QString& databaseFolder);
    ~CompanyLook();
    CompanyLook(const CompanyLook&) = delete;
    CompanyLook& operator=(const CompanyLook&) = delete;

    // Looks at the file of the company row's DATA_YOL; any failure is only
    // remembered as "not ready".
    void begin(const QString& dataYol);
    // Whether `file` was looked at and is today's, the look still held.
    bool ready(const QString& file) const;
    bool attached() const;
    // Gives the look's attachment to `company` (see data::Database::takeOver)
    // and lets the look go either way; false if it could not be given.
    bool handOver(data::Database& company);
    void release();

private:
    QString m_folder;
    QString m_file;
    bool m_ready = false;
    std::unique_ptr<data::Database> m_db;
};

// The checks of the login and of the company switch, every comparison exact:
// reopens the company and user lists, locates the company code and the user
// (the first match in database order) and checks the password against its
// hash, or against a password still kept in clear, which is then hashed.
// With acceptToken the text may also be the remembered-login token.
// Ignored: the company is unknown or a box is empty; nothing is said.
// With `look`, the company's file is looked at while the hash is checked;
// anything but Ok lets it go again.
LoginResult checkLogin(const QString& company, const QString& user, const QString& password, bool acceptToken,
                       CompanyLook* look = nullptr);

// Shows the message of a refused login and focuses the box at fault.
void reportLogin(LoginResult result, QLineEdit* userBox, QLineEdit* passwordBox);

// Reopens the company connection on the database of the current company row;
// a ready `look` at that file spares the look of its own, and is let go.
void openCompanyDatabase(const QString& databaseFolder, CompanyLook* look = nullptr);

// The keys of the login and of the company switch: Enter and the arrows move
// between the boxes, Enter on the password or the button logs in.
bool handleLoginKeys(QObject* watched, QEvent* event, QComboBox* company, QLineEdit* user, QLineEdit* password,
                     QPushButton* ok, const std::function<void()>& login);

} // namespace qv::shell

// Deletes a stored connection alias of the database components from the
// current user's settings store.
void Alias_Sil(const QString& alias);

inline const QString kAliasFirma = QStringLiteral("Qorv_Velmora_Firma_704");
inline const QString kAliasData = QStringLiteral("Qorv_Velmora_704");
inline const QString kAcilisIni = QStringLiteral("Ayarlar\\Acilis.ini");
inline const QString kMakerWeb = QStringLiteral("https://www.qorvyazilim.com.tr");
inline const QString kMakerMail = QStringLiteral("destek@qorvyazilim.com.tr");

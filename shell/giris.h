#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The database folder, read from Ayarlar\Db_Ayar.ini each time the login
// window is shown.
inline QString Veri_Yolu;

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
};

inline TFrm_Giris* Frm_Giris = nullptr;

// Deletes a stored connection alias of the database components from the
// current user's settings store.
void Alias_Sil(const QString& alias);

inline const QString kAliasFirma = QStringLiteral("Qorv_Velmora_Firma_704");
inline const QString kAliasData = QStringLiteral("Qorv_Velmora_704");
inline const QString kAcilisIni = QStringLiteral("Ayarlar\\Acilis.ini");
inline const QString kMakerWeb = QStringLiteral("https://www.qorvyazilim.com.tr");
inline const QString kMakerMail = QStringLiteral("destek@qorvyazilim.com.tr");

#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFrm_Firma_Degistir;
inline TFrm_Firma_Degistir* Frm_Firma_Degistir = nullptr;

// Moves the running program to another company (and possibly another user)
// after the same checks as the login.
class TFrm_Firma_Degistir : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Firma_Degistir(QWidget* parent = nullptr);
    ~TFrm_Firma_Degistir() override;

    QComboBox* cxComboBox1;
    QLineEdit* cxTextEdit1;
    QLineEdit* cxTextEdit2;
    QPushButton* cxButton1;
    QPushButton* cxButton2;

    void FormShow();
    void cxButton1Click();
    void cxButton2Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Every way out but a switch (İptal, and the title bar's close where
    // the window manager shows one) keeps the company and user of before.
    void reject() override;

private:
    void restorePrevious();

    QString m_folder;
    QString m_companyId;
    QString m_userId;
    QString m_previousDatabase;
    qv::ui::TekOrnek<TFrm_Firma_Degistir> m_tek{Frm_Firma_Degistir};
};

void Firma_Degistir_Ac();

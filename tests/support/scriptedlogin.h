#pragma once

// For a test that starts the program itself: the login window is answered
// with a user and password as a user would type them, and so is the first
// administrator's question of a first start; every other window runs
// modally as in the program.

#include "platform/modal.h"
#include "shell/giris.h"
#include "shell/ilkyonetici.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace qv::test {

class ScriptedLoginRunner : public platform::ModalRunner {
public:
    ScriptedLoginRunner(QString user, QString password) : user_(std::move(user)), password_(std::move(password)) {}

    int run(QDialog& dialog) override
    {
        platform::ScriptedModalRunner scripted;
        if (dialog.objectName() == QStringLiteral("Frm_Ilk_Yonetici")) {
            scripted.queue([this](QDialog& d) {
                auto& w = static_cast<TFrm_Ilk_Yonetici&>(d);
                w.edKullaniciAdi->setText(user_);
                w.edSifre->setText(password_);
                w.edSifreTekrar->setText(password_);
                w.btnTamam->click();
            });
        } else if (dialog.objectName() == QStringLiteral("Frm_Giris")) {
            scripted.queue([this](QDialog& d) {
                auto& w = static_cast<TFrm_Giris&>(d);
                w.cxComboBox1->setCurrentIndex(0);
                w.cxTextEdit1->setText(user_);
                w.cxTextEdit2->setText(password_);
                w.cxButton1->click();
            });
        } else {
            return exec_.run(dialog);
        }
        return scripted.run(dialog);
    }

private:
    QString user_;
    QString password_;
    platform::ExecModalRunner exec_;
};

} // namespace qv::test

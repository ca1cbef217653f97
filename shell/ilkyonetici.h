#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the first administrator of a new installation: there is no
// built-in user or password to log in with.
class TFrm_Ilk_Yonetici : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Ilk_Yonetici(QWidget* parent = nullptr);

    QLineEdit* edKullaniciAdi;
    QLineEdit* edAdiSoyadi;
    QLineEdit* edSifre;
    QLineEdit* edSifreTekrar;
    QPushButton* btnTamam;
    QPushButton* btnIptal;

    void btnTamamClick();
};

namespace qv::shell {

// When FIRMA.FDB (in the database folder) has no user yet, asks for the
// first administrator and stores them with every right. False when the
// question was cancelled: nobody can log in then.
bool ensureFirstAdministrator(const QString& databaseFolder);

// A new installation's FIRMA.FDB gets one company with its own database.
void createFirstCompany(const QString& databaseFolder);

} // namespace qv::shell

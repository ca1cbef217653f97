/*
 * Gives an installation its first user and its first company, both stored in FIRMA.FDB. Each of
 * the two functions opens its own connection and transaction, counts the rows of its table and
 * does nothing more when one exists, so repeated calls add no second row. The user's data comes
 * from a modal dialog that checks the input before it accepts; the company gets fixed starting
 * values and a newly created database.
 */
#include "shell/ilkyonetici.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "shell/companyfiles.h"
#include "shell/datamodule_firma.h"
#include "shell/dbsettings.h"
#include "shell/passwords.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qv::platform::MessageIcon;

TFrm_Ilk_Yonetici::TFrm_Ilk_Yonetici(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Ilk_Yonetici"));
    setWindowTitle(QStringLiteral("İlk Yönetici"));
    auto make = [this](const char* name, bool secret) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (secret)
            e->setEchoMode(QLineEdit::Password);
        return e;
    };
    edKullaniciAdi = make("edKullaniciAdi", false);
    edAdiSoyadi = make("edAdiSoyadi", false);
    edSifre = make("edSifre", true);
    edSifreTekrar = make("edSifreTekrar", true);
    btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnIptal = new QPushButton(QStringLiteral("İ&ptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı Adı :"), edKullaniciAdi);
    form->addRow(QStringLiteral("Adı Soyadı :"), edAdiSoyadi);
    form->addRow(QStringLiteral("Şifre :"), edSifre);
    form->addRow(QStringLiteral("Şifre (Tekrar) :"), edSifreTekrar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnIptal);
    buttons->addWidget(btnTamam);
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Programı yönetecek ilk kullanıcıyı tanımlayınız."), this));
    top->addLayout(form);
    top->addLayout(buttons);
    connect(btnTamam, &QPushButton::clicked, this, &TFrm_Ilk_Yonetici::btnTamamClick);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
}

// Only a full pass through the checks reaches accept(); each early return leaves the dialog open
// with the text kept. The name is trimmed before the test, so blanks alone are refused, while the
// password is compared exactly as typed, spaces included.
void TFrm_Ilk_Yonetici::btnTamamClick()
{
    auto& dialogs = qv::platform::dialogs();
    if (edKullaniciAdi->text().trimmed().isEmpty() || edSifre->text().isEmpty()) {
        dialogs.info(QStringLiteral("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !"), QStringLiteral("Bilgi"));
        edKullaniciAdi->setFocus();
        return;
    }
    if (edSifre->text() != edSifreTekrar->text()) {
        dialogs.warning(QStringLiteral("Şifreler birbirini tutmuyor."), QStringLiteral("Uyarı"));
        edSifreTekrar->setFocus();
        return;
    }
    accept();
}

namespace qv::shell {

namespace {

// Opens the connection in its constructor. Declare it before the transaction that uses it: locals
// are destroyed in reverse order, so the transaction then goes first.
struct FirmaConnection {
    explicit FirmaConnection(const QString& folder)
    {
        db.setDatabaseName(databaseFile(folder, QStringLiteral("FIRMA.FDB")));
        db.setUserName(kDbUser);
        db.setPassword(databasePassword());
        db.open();
    }
    data::Database db;
};

// Advances the generator by one and returns the new value: from 0 the calls give 1, then 2. Users
// and companies draw from the same generator, and a rollback does not give a number back, so gaps
// in the IDs are normal.
qint64 nextId(data::Database& db, data::Transaction& tr)
{
    return data::selectValue(&db, &tr, QStringLiteral("select gen_id(GEN_FIRMA_TANIM_ID, 1) from rdb$database"))
        .toLongLong();
}

} // namespace

bool ensureFirstAdministrator(const QString& databaseFolder)
{
    FirmaConnection c(databaseFolder);
    data::Transaction tr(&c.db);
    if (data::selectValue(&c.db, &tr, QStringLiteral("select count(*) from KULLANICI")).toLongLong() > 0)
        return true;

    // Lives on the stack because its boxes are still read after the modal run ends.
    TFrm_Ilk_Yonetici dialog;
    if (platform::runModal(dialog) != QDialog::Accepted)
        return false;

    // Columns and values are paired by position, so both lists must grow together and in the same
    // order.
    QStringList columns{QStringLiteral("ID"), QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"),
                        QStringLiteral("ADI_SOYADI")};
    const QString name = dialog.edKullaniciAdi->text().trimmed();
    // The table receives the hash, not the typed password. A blank full name falls back to the
    // user name.
    QVariantList values{nextId(c.db, tr), name, hashPassword(dialog.edSifre->text()),
                        dialog.edAdiSoyadi->text().trimmed().isEmpty() ? name : dialog.edAdiSoyadi->text().trimmed()};
    for (const QString& right : kKullaniciYetkiColumns) {
        columns << right;
        values << QStringLiteral("True");
    }
    // One mark per column: four fixed columns and two rights would give six.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    data::Statement st(&c.db, &tr);
    st.setSql(QStringLiteral("insert into KULLANICI (%1) values (%2)").arg(columns.join(u','), marks.join(u',')));
    st.setParams(values);
    st.execute();
    tr.commit();
    return true;
}

void createFirstCompany(const QString& databaseFolder)
{
    FirmaConnection c(databaseFolder);
    data::Transaction tr(&c.db);
    if (data::selectValue(&c.db, &tr, QStringLiteral("select count(*) from FIRMA_TANIM")).toLongLong() > 0)
        return;
    // The database has to exist before the row, which stores the returned path in DATA_YOL. If
    // creation throws, no company row is inserted.
    const QString dataYol = createCompanyDatabase(databaseFolder);
    data::Statement st(&c.db, &tr);
    st.setSql(QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) values (?, ?, ?, ?)"));
    st.setParams({nextId(c.db, tr), QStringLiteral("01"), QStringLiteral("Şirketim"), dataYol});
    st.execute();
    tr.commit();
}

} // namespace qv::shell

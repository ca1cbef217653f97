/*
 * Lets the user move the running program to another company by choosing its code and logging in.
 * FormShow first notes the current company, user and database, since a login attempt can move the
 * shared rows of Frm_DataModule_Firma. cxButton1Click checks the login, opens the company's
 * database and reloads what depends on it; if opening fails, it returns to the noted state.
 * Leaving through reject puts the rows back as well.
 */
#include "shell/firma_degistir.h"

#include "data/database.h"
#include "data/dataset.h"
#include "platform/application.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/dbsettings.h"
#include "shell/giris.h"
#include "shell/mainform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFrm_Firma_Degistir::TFrm_Firma_Degistir(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Firma_Degistir"));
    setWindowTitle(QStringLiteral("Firma Değiştir"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    cxComboBox1 = new QComboBox(this);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->setEditable(true);
    // A typed code serves the login and is not added to the list.
    cxComboBox1->setInsertPolicy(QComboBox::NoInsert);
    cxTextEdit1 = new QLineEdit(this);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2 = new QLineEdit(this);
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    cxTextEdit2->setEchoMode(QLineEdit::Password);
    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("&Tamam"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("İ&ptal"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Firma Kodu :"), this), 0, 0);
    grid->addWidget(cxComboBox1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı :"), this), 1, 0);
    grid->addWidget(cxTextEdit1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Şifre           :"), this), 2, 0);
    grid->addWidget(cxTextEdit2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Firma_Degistir::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Firma_Degistir::cxButton2Click);
    // In an editable combo box the keys go to its inner line edit, so the filter is needed there
    // as well as on the box.
    for (QObject* o : {static_cast<QObject*>(cxComboBox1), static_cast<QObject*>(cxComboBox1->lineEdit()),
                       static_cast<QObject*>(cxTextEdit1), static_cast<QObject*>(cxTextEdit2),
                       static_cast<QObject*>(cxButton1)})
        o->installEventFilter(this);
    m_tek.tut(this);
}

TFrm_Firma_Degistir::~TFrm_Firma_Degistir() = default;

void TFrm_Firma_Degistir::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // On a free area of 1920 by 1040 a dialog of 400 by 200 gets its corner at 959 - 199 and 519 -
    // 99, that is 760, 420.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TFrm_Firma_Degistir::FormShow()
{
    auto* fm = Frm_DataModule_Firma;
    m_folder = qv::shell::readDatabaseFolder();
    // Taken before the refresh and before any attempt; restorePrevious finds the rows again by
    // these keys.
    m_companyId = fm->Tbl_Firmalar->fieldByName(QStringLiteral("ID")).asString();
    m_userId = fm->Tbl_Kullanicilar->fieldByName(QStringLiteral("ID")).asString();
    m_previousDatabase = Frm_DataModule->IBDatabase->databaseName();
    TFrm_DataModule::ensureOpen(fm->Tbl_Firmalar);
    fm->Tbl_Firmalar->fullRefresh();
    cxComboBox1->clear();
    // fullRefresh keeps the current row: walking the list must not lose it.
    const int keep = fm->Tbl_Firmalar->recNo();
    // moveTo answers false past the last row, which ends the loop.
    for (int row = 0; fm->Tbl_Firmalar->moveTo(row); ++row)
        cxComboBox1->addItem(fm->Tbl_Firmalar->fieldByName(QStringLiteral("FIRMA_KODU")).asString());
    fm->Tbl_Firmalar->moveTo(keep);
    // The first item added becomes the current one; clearing the text makes the user name a
    // company.
    cxComboBox1->setEditText(QString());
    cxComboBox1->setFocus();
}

// Opens the two tables if needed, since locate searches their rows, then returns to the company
// and user noted in FormShow.
void TFrm_Firma_Degistir::restorePrevious()
{
    auto* fm = Frm_DataModule_Firma;
    for (auto* ds : {fm->Tbl_Firmalar, fm->Tbl_Kullanicilar})
        TFrm_DataModule::ensureOpen(ds);
    fm->Tbl_Firmalar->locate(QStringLiteral("ID"), m_companyId);
    fm->Tbl_Kullanicilar->locate(QStringLiteral("ID"), m_userId);
}

void TFrm_Firma_Degistir::cxButton1Click()
{
    // The same object goes through the login check and on to the opening of the database.
    qv::shell::CompanyLook look(m_folder);
    const auto result =
        qv::shell::checkLogin(cxComboBox1->currentText(), cxTextEdit1->text(), cxTextEdit2->text(), false, &look);
    // The dialog stays open for another try, and the open database has not been touched yet.
    if (result != qv::shell::LoginResult::Ok) {
        qv::shell::reportLogin(result, cxTextEdit1, cxTextEdit2);
        return;
    }
    try {
        qv::shell::openCompanyDatabase(m_folder, &look);
    } catch (const std::exception& e) {
        // The program goes back to the company it was on, with its user, rather
        // than being left without a company.
        qv::platform::showException(e);
        restorePrevious();
        // An empty name means no database was set when the dialog appeared, so there is none to
        // reopen. The connection is closed before its name changes.
        if (!m_previousDatabase.isEmpty()) {
            Frm_DataModule->IBDatabase->close();
            Frm_DataModule->IBDatabase->setDatabaseName(m_previousDatabase);
            Frm_DataModule->IBDatabase->open();
        }
        TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tanimlar);
        // The rights are worked out again once the former user's row is current.
        if (Frm_Ana_Form)
            Frm_Ana_Form->Kullanici_Yetki();
        return;
    }
    // The new company has its own settings: its decimals apply from now on.
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tanimlar);
    Frm_DataModule->Para_Ondalik();
    Frm_DataModule->Miktar_Ondalik();
    if (Frm_Ana_Form)
        Frm_Ana_Form->Kullanici_Yetki();
    // accept does not pass through reject, so the rows stay on the new company and user.
    accept();
}

void TFrm_Firma_Degistir::cxButton2Click()
{
    reject();
}

// Overridden so that the cancel button and any other rejection of the dialog restore the rows
// first.
void TFrm_Firma_Degistir::reject()
{
    // A failed attempt left the company and user rows on what it tried.
    restorePrevious();
    QDialog::reject();
}

void TFrm_Firma_Degistir::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Esc; returning here keeps the dialog open.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

bool TFrm_Firma_Degistir::eventFilter(QObject* watched, QEvent* event)
{
    // True stops a key that was handled from also reaching the widget.
    if (qv::shell::handleLoginKeys(watched, event, cxComboBox1, cxTextEdit1, cxTextEdit2, cxButton1,
                                   [this] { cxButton1Click(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void Firma_Degistir_Ac()
{
    // Not deleted here: WA_DeleteOnClose, set in the constructor, leaves that to Qt.
    auto* dialog = new TFrm_Firma_Degistir(Frm_Ana_Form);
    qv::platform::runModal(*dialog);
}

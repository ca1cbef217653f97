/*
 * Runs the login window: lists the companies of FIRMA.FDB, checks company, user and password
 * against its tables, and opens the chosen company's database before the main form comes up.
 * FormShow fills the boxes; cxButton1Click then goes through checkLogin, openCompanyDatabase,
 * Ana_Form_Ac and the renewal of the remembered token, in that order. A passed check leaves
 * Tbl_Firmalar and Tbl_Kullanicilar on the matched rows, and the later steps read and write those
 * rows without locating them again. A CompanyLook can open the company's file while a password
 * hash is being verified; its attachment goes to the data module on success and is dropped
 * otherwise.
 */
#include "shell/giris.h"

#include "shell/surumguncelle.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/transaction.h"
#include "db/surum.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/shell.h"
#include "platform/widgets.h"
#include "shell/companyfiles.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/datamodule_rapor.h"
#include "shell/dbsettings.h"
#include "shell/mainform.h"
#include "shell/passwords.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <future>

using qv::platform::MessageIcon;

namespace {

const QString kAliasesKey = QStringLiteral("Software\\FIBC_Software\\Aliases");
const QString kAcilis = QStringLiteral("ACILIS");

QString acilisPath()
{
    return qv::platform::resolvePath(kAcilisIni);
}

} // namespace

// Deletes the alias key under kAliasesKey, its values first and then the key itself. An alias that
// has no key ends the call early, with only the parent key created.
void Alias_Sil(const QString& alias)
{
    auto& store = qv::platform::settingsStore();
    store.createKey(kAliasesKey);
    const QString key = kAliasesKey + u'\\' + alias;
    if (!store.keyExists(key))
        return;
    for (const QString& value : store.valueNames(key))
        store.deleteValue(key, value);
    store.deleteKey(key);
}

// Builds the widgets in code, wires them, and runs FormCreate last, so the data modules exist
// before the window is first shown and FormShow uses them.
TFrm_Giris::TFrm_Giris(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Giris"));
    setWindowTitle(QStringLiteral("Qorv Yazılım - Velmora -Sürüm 7.0.4"));
    // A fixed single border without border icons: the window closes only
    // through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* grid = new QGridLayout;
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    cxComboBox1 = new QComboBox(this);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    // A company code can be typed as well as picked. NoInsert keeps a typed text from becoming an
    // item of the list; checkLoginRows decides whether such a company exists.
    cxComboBox1->setEditable(true);
    cxComboBox1->setInsertPolicy(QComboBox::NoInsert);
    cxTextEdit1 = new QLineEdit(this);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2 = new QLineEdit(this);
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    cxTextEdit2->setEchoMode(QLineEdit::Password);
    cb1 = new QCheckBox(QStringLiteral("Kullanıcı Bilgilerini Anımsa "), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("İ&ptal"));
    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("&Tamam"));
    // The href is a mere word: it makes the label emit linkActivated, and the slot opens kMakerWeb
    // whatever the word says. Label25 works the same way for mail.
    Label23 = new QLabel(QStringLiteral("<a href=\"web\">www.qorvyazilim.com.tr</a>"), this);
    Label23->setObjectName(QStringLiteral("Label23"));
    Label25 = new QLabel(QStringLiteral("<a href=\"mail\">destek@qorvyazilim.com.tr</a>"), this);
    Label25->setObjectName(QStringLiteral("Label25"));

    grid->addWidget(label(QStringLiteral("Firma Kodu :")), 0, 0);
    grid->addWidget(cxComboBox1, 0, 1);
    grid->addWidget(label(QStringLiteral("Kullanıcı Adı:")), 1, 0);
    grid->addWidget(cxTextEdit1, 1, 1);
    grid->addWidget(label(QStringLiteral("Şifre           :")), 2, 0);
    grid->addWidget(cxTextEdit2, 2, 1);
    grid->addWidget(cb1, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cxButton2);
    buttons->addWidget(cxButton1);
    auto* links = new QHBoxLayout;
    links->addWidget(Label23);
    links->addStretch();
    links->addWidget(Label25);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    top->addLayout(links);
    setTabOrder(cxComboBox1, cxTextEdit1);
    setTabOrder(cxTextEdit1, cxTextEdit2);
    setTabOrder(cxTextEdit2, cb1);
    setTabOrder(cb1, cxButton2);
    setTabOrder(cxButton2, cxButton1);

    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Giris::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Giris::cxButton2Click);
    connect(Label23, &QLabel::linkActivated, this, &TFrm_Giris::Label23Click);
    connect(Label25, &QLabel::linkActivated, this, &TFrm_Giris::Label25Click);
    for (QWidget* w : {static_cast<QWidget*>(cxComboBox1), static_cast<QWidget*>(cxTextEdit1),
                       static_cast<QWidget*>(cxTextEdit2), static_cast<QWidget*>(cxButton1)})
        w->installEventFilter(this);
    // The line edit inside an editable box is an object with events of its own, so it gets the
    // filter too; handleLoginKeys treats both objects as the company box.
    cxComboBox1->lineEdit()->installEventFilter(this);

    m_tek.tut(this);
    FormCreate();
}

TFrm_Giris::~TFrm_Giris() = default;

// Clears the two aliases, then makes each data module only while its global pointer is null, so a
// later login window reuses the modules already there.
void TFrm_Giris::FormCreate()
{
    Alias_Sil(kAliasFirma);
    Alias_Sil(kAliasData);
    // The data modules outlive this window: they belong to the application.
    if (!Frm_DataModule_Firma)
        new TFrm_DataModule_Firma(qApp);
    if (!Frm_DataModule)
        new TFrm_DataModule(qApp);
    if (!Frm_DataModule_Rapor)
        new TFrm_DataModule_Rapor(qApp);
}

void TFrm_Giris::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the window in the screen's free area: with 1920x1040 free and a 400x200 window the
    // centres are (959,519) and (199,99), which puts the top left corner at (760,420).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    try {
        FormShow();
    } catch (const std::exception& e) {
        // A missing folder or FIRMA.FDB: the error shows, the list stays empty.
        qv::platform::showException(e);
    }
}

// Runs on every show, so it first closes the tables and then their database before pointing it at
// the folder just read. Tbl_Kullanicilar stays closed here; checkLoginRows opens it. An exception
// while opening skips everything below it, the remembered login included.
void TFrm_Giris::FormShow()
{
    Veri_Yolu = qv::shell::readDatabaseFolder();
    cxComboBox1->setFocus();

    auto* fm = Frm_DataModule_Firma;
    fm->Tbl_Firmalar->close();
    fm->Tbl_Kullanicilar->close();
    fm->IBDatabase->close();
    fm->IBDatabase->setDatabaseName(qv::shell::databaseFile(Veri_Yolu, QStringLiteral("FIRMA.FDB")));
    fm->IBDatabase->setPassword(qv::shell::databasePassword());
    fm->IBDatabase->open();
    fm->Tbl_Firmalar->open();
    cxComboBox1->clear();
    for (fm->Tbl_Firmalar->first(); !fm->Tbl_Firmalar->eof(); fm->Tbl_Firmalar->next())
        cxComboBox1->addItem(fm->Tbl_Firmalar->fieldByName(QStringLiteral("FIRMA_KODU")).asString());

    const qv::platform::IniFile ini(acilisPath());
    // Only the exact texts "True" and "False" set the box; with a missing or different value it
    // keeps the state it has.
    const QString animsa = ini.readString(kAcilis, QStringLiteral("ANIMSA"));
    if (animsa == QStringLiteral("True"))
        cb1->setChecked(true);
    else if (animsa == QStringLiteral("False"))
        cb1->setChecked(false);
    // Must come after the list is filled: the first item added to an empty box becomes current and
    // would replace this text. The remembered code need not be in the list.
    cxComboBox1->setEditText(ini.readString(kAcilis, QStringLiteral("FIRMA")));
    cxTextEdit1->setText(ini.readString(kAcilis, QStringLiteral("KULLANICI")));
    // SIFRE holds the encoded random token that writeRememberedLogin stored. The decoded value is
    // also kept aside, so that cxButton1Click can tell an untouched remembered entry from a
    // password the user typed.
    m_hatirlanan = Sifre_Coz(ini.readString(kAcilis, QStringLiteral("SIFRE")));
    cxTextEdit2->setText(m_hatirlanan);
    // With a remembered login the focus goes to the OK button, so Enter alone logs in.
    if (cb1->isChecked() && cxButton1->isEnabled())
        cxButton1->setFocus();
}

namespace qv::shell {

CompanyLook::CompanyLook(const QString& databaseFolder) : m_folder(databaseFolder) {}

CompanyLook::~CompanyLook() = default;

// Opens the company's file on a database object of its own and compares its version with the
// program's. Only an equal version makes the look ready; a differing version or a failed open
// drops the attachment, and attachCompany then goes its ordinary way. No exception leaves the try
// block, so a bad company file cannot upset the password check running beside it.
void CompanyLook::begin(const QString& dataYol)
{
    // Drops what an earlier call left, so one look can serve another company.
    release();
    try {
        m_file = companyDatabaseFile(m_folder, dataYol);
        m_db = std::make_unique<data::Database>();
        m_ready = db::acilisSurumuDegistirmeden(*m_db, m_file, {kDbUser, databasePassword()})
                  == db::programSurumu(db::Template::Data);
    } catch (...) {
        // The open meets it again once the password is known right, and says it then.
    }
    if (!m_ready)
        release();
}

// The path is compared too: a look made at one company's file is never used for another's.
bool CompanyLook::ready(const QString& file) const
{
    return m_ready && m_db && m_db->isOpen() && file == m_file;
}

bool CompanyLook::attached() const
{
    return m_db && m_db->isOpen();
}

// Passes the attachment to the company's database. The look ends up empty whether or not takeOver
// succeeded, so it can be handed over once only; on false the caller has to open the file itself.
bool CompanyLook::handOver(data::Database& company)
{
    const bool given = m_ready && m_db && company.takeOver(*m_db);
    release();
    return given;
}

void CompanyLook::release()
{
    m_ready = false;
    m_file.clear();
    m_db.reset();
}

namespace {

// The hash's check is slow by design and needs nothing of the company: the
// look at the company's file runs beside it.
bool passwordRight(const QString& stored, const QString& password, const QString& dataYol, CompanyLook* look)
{
    // Without a look, or with a password still kept in clear, there is nothing to run side by side
    // and the check stays on this thread.
    if (!look || !isPasswordHash(stored))
        return verifyPassword(stored, password);
    // The lambda holds references to the caller's strings. That works because the future is waited
    // for before this function is left: by get() normally, by the destructor of an async future if
    // an exception passes. The look itself stays on the calling thread.
    auto check = std::async(std::launch::async, [&stored, &password] { return verifyPassword(stored, password); });
    look->begin(dataYol);
    return check.get();
}

// Reopens both tables, so each attempt reads the rows again, then tests company, empty fields,
// user and password in that order; the first failure decides the result. On Ok both tables stand
// on the matched rows.
LoginResult checkLoginRows(const QString& company, const QString& user, const QString& password, bool acceptToken,
                           CompanyLook* look)
{
    auto* fm = Frm_DataModule_Firma;
    for (auto* ds : {fm->Tbl_Kullanicilar, fm->Tbl_Firmalar}) {
        ds->close();
        ds->open();
    }
    if (!fm->Tbl_Firmalar->locate(QStringLiteral("FIRMA_KODU"), company))
        return LoginResult::Ignored;
    // An empty name or password gives Ignored, as an unknown company does, and reportLogin shows
    // no message for it.
    if (user.isEmpty() || password.isEmpty())
        return LoginResult::Ignored;
    if (!fm->Tbl_Kullanicilar->locate(QStringLiteral("KULLANICI_ADI"), user))
        return LoginResult::WrongUser;
    const QString stored = fm->Tbl_Kullanicilar->fieldByName(QStringLiteral("SIFRE")).asString();
    const QString token = fm->Tbl_Kullanicilar->fieldByName(QStringLiteral("ANIMSA_TOKEN")).asString();
    // Against a hash, a right password changes nothing: the remembered token,
    // checked in a blink, gives the very same answer first.
    if (acceptToken && isPasswordHash(stored) && verifyRememberToken(token, password))
        return LoginResult::Ok;
    // Only this path starts the look. After a match on the token above, begin() has not run, and
    // attachCompany updates and opens the file itself.
    if (passwordRight(stored, password, fm->Tbl_Firmalar->fieldByName(QStringLiteral("DATA_YOL")).asString(), look)) {
        if (!isPasswordHash(stored)) {
            // A password still kept in clear is hashed now that it is known right.
            fm->Tbl_Kullanicilar->edit();
            fm->Tbl_Kullanicilar->fieldByName(QStringLiteral("SIFRE")).setValue(hashPassword(password));
            fm->Tbl_Kullanicilar->post();
            // Commits the new hash but keeps the transaction's context, so the open tables stay
            // usable for the steps that follow.
            fm->IBTransaction->commitRetaining();
        }
        return LoginResult::Ok;
    }
    // Matters for a password kept in clear: the token is tried second, so that a right password
    // gets hashed first. Against a hash the token has already been tried above and fails here
    // again.
    if (acceptToken && verifyRememberToken(token, password))
        return LoginResult::Ok;
    return LoginResult::WrongPassword;
}

} // namespace

// Wraps checkLoginRows so that the look keeps its attachment only with Ok; any other result, or an
// exception, releases the company's file at once.
LoginResult checkLogin(const QString& company, const QString& user, const QString& password, bool acceptToken,
                       CompanyLook* look)
{
    LoginResult result = LoginResult::Ignored;
    try {
        result = checkLoginRows(company, user, password, acceptToken, look);
    } catch (...) {
        if (look)
            look->release();
        throw;
    }
    if (result != LoginResult::Ok && look)
        look->release();
    return result;
}

// Tells a wrong user or password and puts the focus in the box to correct. Ok and Ignored pass
// without a message.
void reportLogin(LoginResult result, QLineEdit* userBox, QLineEdit* passwordBox)
{
    if (result == LoginResult::WrongUser) {
        qv::platform::dialogs().error(QStringLiteral("Yanlış Kullanıcı Adı"), QStringLiteral("Uyarı"), MessageIcon::Error);
        userBox->setFocus();
    } else if (result == LoginResult::WrongPassword) {
        qv::platform::dialogs().error(QStringLiteral("Yanlış Şifre"), QStringLiteral("Uyarı"), MessageIcon::Error);
        passwordBox->setFocus();
    }
}

namespace {

// Two ways lead to an open company: a ready look hands its attachment over, or
// veritabaniniGuncelle runs first and the file is then opened normally. The normal open also
// serves when the handover fails; no update is needed then, as the look had found the version
// equal.
void attachCompany(const QString& file, CompanyLook* look)
{
    Frm_DataModule->IBDatabase->close();
    // A company an earlier build made is brought up to this one before any
    // window reads it, and stays attached until the company's own attachment
    // is made, so the engine opens the file once.
    data::Database bakis;
    if (!look || !look->ready(file))
        veritabaniniGuncelle(file, db::Template::Data, &bakis);
    Frm_DataModule->IBDatabase->setDatabaseName(file);
    Frm_DataModule->IBDatabase->setPassword(databasePassword());
    // The look's attachment becomes the company's own: the file is attached
    // once, and its version was read on it.
    if (!(look && look->ready(file) && look->handOver(*Frm_DataModule->IBDatabase)))
        Frm_DataModule->IBDatabase->open();
}

} // namespace

// Needs Tbl_Firmalar on the chosen company's row, as checkLogin leaves it, because the file's path
// comes from that row's DATA_YOL.
void openCompanyDatabase(const QString& databaseFolder, CompanyLook* look)
{
    // Releases the look on every way out, exceptions included; after a successful handover it is
    // already empty and this changes nothing.
    struct LetGo {
        CompanyLook* look;
        ~LetGo()
        {
            if (look)
                look->release();
        }
    } letGo{look};
    const QString file = companyDatabaseFile(
        databaseFolder, Frm_DataModule_Firma->Tbl_Firmalar->fieldByName(QStringLiteral("DATA_YOL")).asString());
    try {
        attachCompany(file, look);
    } catch (const data::DbError& e) {
        // A file the engine cannot open is told in Turkish, with its backup.
        const QString why = companyFileFailure(e, file);
        // An empty text means companyFileFailure has no wording for this error, so the engine's
        // own exception goes on unchanged. Otherwise the new text replaces the message, while both
        // error codes are kept.
        if (why.isEmpty())
            throw;
        throw data::DbError(why, e.gdsCode(), e.sqlState());
    }
}

// Moves between the boxes by key and calls `login` where Enter completes the entry. True means the
// key is used up and must not reach the widget; other events and keys return false. For example,
// Enter in the user box goes to the password, Up in the password box goes back to the user, and
// Enter in the password box logs in.
bool handleLoginKeys(QObject* watched, QEvent* event, QComboBox* company, QLineEdit* user, QLineEdit* password,
                     QPushButton* ok, const std::function<void()>& login)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == company || watched == company->lineEdit()) {
        if (!enter)
            return false;
        // With the user box disabled there is nowhere to move on to, so Enter in the company box
        // logs in directly.
        if (user->isEnabled())
            user->setFocus();
        else
            login();
        return true;
    }
    if (watched == user) {
        if (enter || key == Qt::Key_Down) {
            password->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            company->setFocus();
            return true;
        }
        return false;
    }
    if (watched == password) {
        if (key == Qt::Key_Up) {
            user->setFocus();
            return true;
        }
        // Enter is used up even while OK is disabled; passed on, it would reach QDialog, which
        // presses its default button on Enter.
        if (enter) {
            if (ok->isEnabled())
                login();
            return true;
        }
        return false;
    }
    if (watched == ok && enter) {
        if (ok->isEnabled())
            login();
        return true;
    }
    return false;
}

} // namespace qv::shell

// Logs in and closes the window with accept(). Each failure returns before Ana_Form_Ac, so the
// main form opens only with the company's database attached, and the remembered login is written
// only after that.
void TFrm_Giris::cxButton1Click()
{
    auto* fm = Frm_DataModule_Firma;
    qv::shell::CompanyLook look(Veri_Yolu);
    try {
        const auto result = qv::shell::checkLogin(cxComboBox1->currentText(), cxTextEdit1->text(),
                                                  cxTextEdit2->text(), true, &look);
        if (result == qv::shell::LoginResult::WrongPassword && !m_hatirlanan.isEmpty()
            && cxTextEdit2->text() == m_hatirlanan) {
            // The remembered token no longer holds (the user has since been
            // remembered on another machine, or forgotten): the login is
            // simply not remembered any more, and the password is asked.
            m_hatirlanan.clear();
            // The box and the value kept aside are both emptied, so the next wrong entry gets the
            // ordinary message from reportLogin.
            cxTextEdit2->clear();
            cxTextEdit2->setFocus();
            return;
        }
        if (result != qv::shell::LoginResult::Ok) {
            qv::shell::reportLogin(result, cxTextEdit1, cxTextEdit2);
            return;
        }
        qv::shell::openCompanyDatabase(Veri_Yolu, &look);
    } catch (const std::exception& e) {
        // The window stays open and nothing is remembered.
        qv::platform::showException(e);
        return;
    }

    Ana_Form_Ac();

    // A remembered login keeps a fresh random token, never the password; an
    // unticked box forgets the one kept before.
    QString token;
    if (cb1->isChecked())
        token = qv::shell::newRememberToken();
    // The database gets only the hash and the INI file gets the token itself; an empty token gives
    // an empty hash.
    const QString tokenHash = token.isEmpty() ? QString() : qv::shell::rememberTokenHash(token);
    // An unticked box over an already empty column writes nothing. A ticked one brings a new
    // token, so its hash replaces the old one, and a token remembered earlier elsewhere stops
    // matching.
    if (fm->Tbl_Kullanicilar->fieldByName(QStringLiteral("ANIMSA_TOKEN")).asString() != tokenHash) {
        fm->Tbl_Kullanicilar->edit();
        fm->Tbl_Kullanicilar->fieldByName(QStringLiteral("ANIMSA_TOKEN")).setValue(tokenHash.isEmpty() ? QVariant() : tokenHash);
        fm->Tbl_Kullanicilar->post();
        fm->IBTransaction->commitRetaining();
    }
    // Comes after the commit, so the token in the INI file is one whose hash the database already
    // holds.
    writeRememberedLogin(token);
    accept();
}

// Writes what FormShow reads back, the token encoded by Sifre_Kodla for Sifre_Coz to decode. An
// unticked box overwrites company, user and token with empty texts, so nothing of an earlier login
// stays in those entries.
void TFrm_Giris::writeRememberedLogin(const QString& token)
{
    qv::platform::IniFile ini(acilisPath());
    ini.setOwnerOnly(true);
    if (cb1->isChecked()) {
        ini.writeString(kAcilis, QStringLiteral("ANIMSA"), QStringLiteral("True"));
        ini.writeString(kAcilis, QStringLiteral("FIRMA"), cxComboBox1->currentText());
        ini.writeString(kAcilis, QStringLiteral("KULLANICI"), cxTextEdit1->text());
        ini.writeString(kAcilis, QStringLiteral("SIFRE"), Sifre_Kodla(token));
    } else {
        ini.writeString(kAcilis, QStringLiteral("ANIMSA"), QStringLiteral("False"));
        ini.writeString(kAcilis, QStringLiteral("FIRMA"), QString());
        ini.writeString(kAcilis, QStringLiteral("KULLANICI"), QString());
        ini.writeString(kAcilis, QStringLiteral("SIFRE"), QString());
    }
}

void TFrm_Giris::cxButton2Click()
{
    reject();
}

void TFrm_Giris::Label23Click()
{
    qv::platform::shell().open(QUrl(kMakerWeb));
}

void TFrm_Giris::Label25Click()
{
    qv::platform::shell().openMail(kMakerMail, qv::platform::applicationTitle(), QString());
}

void TFrm_Giris::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the login: only its two buttons do.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// Enter reaches the same cxButton1Click as a mouse click does; events that handleLoginKeys leaves
// alone go on to QDialog.
bool TFrm_Giris::eventFilter(QObject* watched, QEvent* event)
{
    if (qv::shell::handleLoginKeys(watched, event, cxComboBox1, cxTextEdit1, cxTextEdit2, cxButton1,
                                   [this] { cxButton1Click(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

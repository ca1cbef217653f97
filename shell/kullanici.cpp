/*
 * Runs the window that lists users, edits their rights and sets their passwords, all on the shared
 * Tbl_Kullanici dataset. Ordinary fields travel through the binder, while a typed password stays
 * in its own box until beforePost, when storeTypedPassword puts its hash into the row. Adding and
 * deleting change the dataset without committing. Btn_KaydetClick checks the row, posts and
 * commits it, then refreshes the separate Tbl_Kullanicilar dataset from which the session reads
 * its rights.
 */
#include "shell/kullanici.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/transaction.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "shell/datamodule_firma.h"
#include "shell/mainform.h"
#include "shell/passwords.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::platform::dialogs;
using qv::platform::MessageIcon;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");
const QString kSifre = QStringLiteral("SIFRE");

DataSet* kullanici()
{
    return Frm_DataModule_Firma->Tbl_Kullanici;
}

// The list shows that a user has a password, never the stored hash.
class MaskedPasswordModel : public qv::data::DataSetModel {
public:
    using DataSetModel::DataSetModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The edit role is masked along with the display role, so code that asks this model for
        // the editable value gets the stars too. Other roles and columns go to the base class
        // unchanged.
        if (index.isValid() && index.column() == columnOf(kSifre)
            && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            // Reads the real value through the base class, since asking this override would return
            // the mask. A null or empty password gives an empty cell, and the six stars are the
            // same for every stored value, so they tell nothing about its length.
            const QVariant stored = DataSetModel::data(index, Qt::EditRole);
            return stored.isNull() || stored.toString().isEmpty() ? QString() : QStringLiteral("******");
        }
        return DataSetModel::data(index, role);
    }
};

} // namespace

TFrm_Kullanici::TFrm_Kullanici(QWidget* parent)
    : TKayitPenceresi(kullanici(), Frm_DataModule_Firma->IBTransaction, parent)
{
    setObjectName(QStringLiteral("Frm_Kullanici"));
    setWindowTitle(QStringLiteral("Kullanıcı Bilgisi"));
    DataSet* ds = kullanici();

    m_model = new MaskedPasswordModel(ds, this);
    m_model->setColumns({{QStringLiteral("KULLANICI_ADI"), QStringLiteral("Kullanıcı Adı")},
                         {kSifre, QStringLiteral("Şifre")}});

    QFormLayout* form = this->form();
    DB_KULLANICI_ADI = new QLineEdit(Grid_Tanim);
    DB_KULLANICI_ADI->setObjectName(QStringLiteral("DB_KULLANICI_ADI"));
    form->addRow(QStringLiteral("Kullanıcı Adı"), DB_KULLANICI_ADI);
    m_binder->bind(DB_KULLANICI_ADI, QStringLiteral("KULLANICI_ADI"));

    Ed_Sifre = new QLineEdit(Grid_Tanim);
    Ed_Sifre->setObjectName(QStringLiteral("Ed_Sifre"));
    Ed_Sifre->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Şifre"), Ed_Sifre);
    // Typing a password is a change of the row like any other.
    connect(Ed_Sifre, &QLineEdit::textEdited, this, [ds] {
        // storeTypedPassword ignores a dataset that is not editing, so a change of the password
        // alone must put the row into edit mode here. Abort is caught because an exception must
        // not leave a Qt slot. Clearing the box from code does not emit textEdited, so the clear()
        // connections below do not start an edit.
        if (ds->isActive() && !ds->isEditing() && ds->recNo() >= 0) {
            try {
                ds->edit();
            } catch (const qv::platform::Abort&) {
            }
        }
    });

    DB_ADI_SOYADI = new QLineEdit(Grid_Tanim);
    DB_ADI_SOYADI->setObjectName(QStringLiteral("DB_ADI_SOYADI"));
    form->addRow(QStringLiteral("Adı Soyadı"), DB_ADI_SOYADI);
    m_binder->bind(DB_ADI_SOYADI, QStringLiteral("ADI_SOYADI"));

    // Makes one check box, adds its row to the form and binds it to its field. The order of the
    // calls below is therefore the order of the rows on the page.
    auto flag = [&](const char* name, const QString& caption, const QString& field) {
        auto* box = new QCheckBox(Grid_Tanim);
        box->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, box);
        m_binder->bind(box, field);
        return box;
    };
    DB_CARI = flag("DB_CARI", QStringLiteral("Cari"), QStringLiteral("CARI"));
    DB_STOK = flag("DB_STOK", QStringLiteral("Stok"), QStringLiteral("STOK"));
    DB_FATURA = flag("DB_FATURA", QStringLiteral("Fatura"), QStringLiteral("FATURA"));
    DB_FIS = flag("DB_FIS", QStringLiteral("Fiş"), QStringLiteral("FIS"));
    DB_YONETIM = flag("DB_YONETIM", QStringLiteral("Yönetim"), QStringLiteral("YONETIM"));
    DB_IRSALIYE = flag("DB_IRSALIYE", QStringLiteral("İrsaliye"), QStringLiteral("IRSALIYE"));
    DB_SIPARIS = flag("DB_SIPARIS", QStringLiteral("Sipariş"), QStringLiteral("SIPARIS"));
    DB_BANKA = flag("DB_BANKA", QStringLiteral("Banka"), QStringLiteral("BANKA"));
    DB_CS = flag("DB_CS", QStringLiteral("Çek/Senet"), QStringLiteral("CS"));
    DB_KASA = flag("DB_KASA", QStringLiteral("Kasa"), QStringLiteral("KASA"));
    DB_YONETICI = flag("DB_YONETICI", QStringLiteral("Yönetici"), QStringLiteral("YONETICI"));
    DB_EKLE = flag("DB_EKLE", QStringLiteral("Ekle"), QStringLiteral("EKLE"));
    DB_DEGISTIR = flag("DB_DEGISTIR", QStringLiteral("Düzenle"), QStringLiteral("DEGISTIR"));
    DB_SIL = flag("DB_SIL", QStringLiteral("Sil"), QStringLiteral("SIL"));
    DB_INCELE = flag("DB_INCELE", QStringLiteral("İncele"), QStringLiteral("INCELE"));

    // The typed password belongs to the row it was typed for: it goes into
    // the post as a hash, and any other row starts with an empty box.
    connect(ds, &DataSet::beforePost, this, &TFrm_Kullanici::storeTypedPassword);
    // The box is cleared in afterPost, not earlier, because beforePost still has to read the typed
    // text from it. A cancel, a move to another row or a reset drops the text without storing it.
    for (auto signal : {&DataSet::afterPost, &DataSet::afterCancel, &DataSet::currentChanged, &DataSet::resetDone})
        connect(ds, signal, Ed_Sifre, &QLineEdit::clear);

    Btn_Ekle = button("Btn_Ekle", QStringLiteral("Kullanıcı &Ekle"));
    Btn_Degistir = button("Btn_Degistir", QStringLiteral("Kullanıcı &Değiştir"));
    Btn_Sil = button("Btn_Sil", QStringLiteral("Kullanıcı &Sil"));
    connect(Btn_Ekle, &QPushButton::clicked, this, &TFrm_Kullanici::Btn_EkleClick);
    connect(Btn_Degistir, &QPushButton::clicked, this, &TFrm_Kullanici::Btn_DegistirClick);
    connect(Btn_Sil, &QPushButton::clicked, this, &TFrm_Kullanici::Btn_SilClick);
    kur(m_model, QStringLiteral("Kullanıcı &Listesi"), QStringLiteral("Kullanıcı &Tanımları"),
        {Btn_Ekle, Btn_Degistir, Btn_Sil}, nullptr, 600);
}

TFrm_Kullanici::~TFrm_Kullanici() = default;

// Runs inside the post, before the row is written, so the hash and the cleared token are saved
// together with the other fields. An empty box leaves both fields as they are, which is how a
// user's rights can be changed without touching the password.
void TFrm_Kullanici::storeTypedPassword()
{
    DataSet* ds = kullanici();
    const QString typed = Ed_Sifre->text();
    if (typed.isEmpty() || !ds->isEditing())
        return;
    ds->fieldByName(kSifre).setValue(qv::shell::hashPassword(typed));
    // A remembered login was made with the old password: it ends with it.
    ds->fieldByName(QStringLiteral("ANIMSA_TOKEN")).clear();
}

// Posts the new row first and only then opens the record page on it. The administrator flag is
// written explicitly as the text "False", so a new user does not start with that right. Nothing is
// committed here.
void TFrm_Kullanici::Btn_EkleClick()
{
    DataSet* ds = kullanici();
    ds->insert();
    ds->fieldByName(QStringLiteral("YONETICI")).setValue(QStringLiteral("False"));
    ds->post();
    beginRecord(DB_KULLANICI_ADI);
}

void TFrm_Kullanici::Btn_DegistirClick()
{
    DataSet* ds = kullanici();
    if (!ds->isActive() || ds->isEmpty() || ds->recNo() < 0) {
        dialogs().info(QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !"), kBilgi, MessageIcon::Information);
        return;
    }
    beginRecord(DB_KULLANICI_ADI);
}

void TFrm_Kullanici::Btn_SilClick()
{
    DataSet* ds = kullanici();
    // At least one user must remain: with one row the count is below 2 and the deletion is
    // refused, with two rows it may go on.
    if (!ds->isActive() || ds->recordCount() < 2) {
        dialogs().info(QStringLiteral("Tek Kullanıcıda Silme İşlemi Yapılamaz !"), kBilgi, MessageIcon::Information);
        return;
    }
    // The session's rights are read from the logged-in user's row: deleting
    // it would let the next row's rights (another user's) apply.
    const DataSet* loggedIn = Frm_DataModule_Firma->Tbl_Kullanicilar;
    if (loggedIn->isActive() && loggedIn->recNo() >= 0
        && loggedIn->value(QStringLiteral("ID")) == ds->value(QStringLiteral("ID"))) {
        dialogs().warning(QStringLiteral("Oturum açmış kullanıcı silinemez."), QStringLiteral("Uyarı"));
        return;
    }
    // Not committed here: the next save of either window makes it permanent,
    // "Vazgeç" brings the user back.
    if (dialogs().question(QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"), kBilgi, MessageIcon::Warning))
        ds->remove();
}

// Saves in a fixed order: flush, check, post, commit, reread. When the check fails the method
// returns before the post, so the row stays open for correction and nothing is committed.
void TFrm_Kullanici::Btn_KaydetClick()
{
    DataSet* ds = kullanici();
    // Moves what is still only in the editors into the fields, so the check below sees the name as
    // typed.
    m_binder->flush();
    // A name made of spaces alone counts as empty.
    const bool noName = ds->fieldByName(QStringLiteral("KULLANICI_ADI")).asString().trimmed().isEmpty();
    // A password is missing only if the box and the stored field are both empty. An existing user
    // with a stored hash passes with an empty box, while a new user without one must type a
    // password.
    const bool noPassword = Ed_Sifre->text().isEmpty() && ds->fieldByName(kSifre).asString().isEmpty();
    if (noName || noPassword) {
        dialogs().info(QStringLiteral("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !"), kBilgi, MessageIcon::Information);
        DB_KULLANICI_ADI->setFocus();
        return;
    }
    ds->post();
    // The retaining commit makes the work permanent but keeps the transaction open for the
    // window's further use. The list and the session's rights are reread after it.
    Frm_DataModule_Firma->IBTransaction->commitRetaining();
    rereadList();
    // The logged-in user's rights are read from Tbl_Kullanicilar: a right
    // changed here applies to the next check.
    DataSet* loggedIn = Frm_DataModule_Firma->Tbl_Kullanicilar;
    if (loggedIn->isActive())
        loggedIn->fullRefresh();
    endRecord();
}

void TFrm_Kullanici::Btn_KapatClick()
{
    DataSet* ds = kullanici();
    // The window does not close from this button until there is at least one user. After that
    // closeAsking takes over.
    if (!ds->isActive() || ds->isEmpty()) {
        dialogs().info(QStringLiteral("Kullanıcı ekleyiniz"), qv::platform::applicationTitle(), MessageIcon::None);
        return;
    }
    closeAsking();
}

void Kullanici_Ac()
{
    auto* window = new TFrm_Kullanici(Frm_Ana_Form);
    qv::platform::runModal(*window);
}

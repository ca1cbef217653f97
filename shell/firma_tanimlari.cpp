/*
 * Edits the company records in one shared dataset, with a list page to pick from and a record page
 * whose editors are bound to its columns. Adding and changing share the same record page and the
 * same save; Firma_Modu, set by whichever button opened the page, tells the save whether a
 * database must be created. Typed text reaches the dataset only when the binder is flushed, so the
 * save flushes before it checks anything. A successful save runs in a fixed order: check, create
 * the database if needed, post, commit, read the list again, leave the record page.
 */
#include "shell/firma_tanimlari.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "shell/companyfiles.h"
#include "shell/datamodule_firma.h"
#include "shell/dbsettings.h"
#include "shell/mainform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

using qv::data::DataSet;
using qv::platform::dialogs;
using qv::platform::MessageIcon;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");

// Reads the pointer from the data module at each call. The constructor needs it for its base
// class, before any member of the window exists, so Frm_DataModule_Firma must have been created
// first.
DataSet* firmaTanim()
{
    return Frm_DataModule_Firma->Tbl_Firma_Tanim;
}

} // namespace

TFrm_Firma_Tanimlari::TFrm_Firma_Tanimlari(QWidget* parent)
    : TKayitPenceresi(firmaTanim(), Frm_DataModule_Firma->IBTransaction, parent)
{
    m_tek.tut(this);
    setObjectName(QStringLiteral("Frm_Firma_Tanimlari"));
    setWindowTitle(QStringLiteral("Şirket Bilgisi"));
    DataSet* ds = firmaTanim();

    m_model = new qv::data::DataSetModel(ds, this);
    m_model->setColumns({{QStringLiteral("FIRMA_KODU"), QStringLiteral("Firma Kodu")},
                         {QStringLiteral("UNVANI"), QStringLiteral("Firma Ünvanı")},
                         {QStringLiteral("DATA_YOL"), QStringLiteral("Veri Tabanı Adı")}});

    // The this-> is required: the local variable already hides the method of the same name inside
    // its own initialiser.
    QFormLayout* form = this->form();
    // Makes one editor, adds it as the next form row and binds it to its column. The order of the
    // calls below is therefore the order of the rows on the page.
    auto line = [&](const char* name, const QString& caption, const QString& field) {
        auto* edit = new QLineEdit(Grid_Tanim);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, edit);
        m_binder->bind(edit, field);
        return edit;
    };
    // "!\(999\)000-0000": up to three area digits, then seven required ones.
    const QString phoneMask = QStringLiteral("(000)999-9999;_");
    DB_FIRMA_KODU = line("DB_FIRMA_KODU", QStringLiteral("Firma Kodu"), QStringLiteral("FIRMA_KODU"));
    DB_UNVANI = line("DB_UNVANI", QStringLiteral("Firma Ünvanı"), QStringLiteral("UNVANI"));
    DB_ADRES_1 = line("DB_ADRES_1", QStringLiteral("Adresi"), QStringLiteral("ADRES_1"));
    DB_ADRES_2 = line("DB_ADRES_2", QStringLiteral("Adres Devamı"), QStringLiteral("ADRES_2"));
    DB_TELEFON_1 = line("DB_TELEFON_1", QStringLiteral("Telefon No"), QStringLiteral("TELEFON_1"));
    // Only this number and the GSM number are masked; the fax number is free text.
    DB_TELEFON_1->setInputMask(phoneMask);
    DB_FAKS = line("DB_FAKS", QStringLiteral("Faks No"), QStringLiteral("FAKS"));
    DB_GSM = line("DB_GSM", QStringLiteral("Gsm No"), QStringLiteral("GSM"));
    DB_GSM->setInputMask(phoneMask);
    DB_VERGI_DAIRESI = line("DB_VERGI_DAIRESI", QStringLiteral("Vergi Dairesi"), QStringLiteral("VERGI_DAIRESI"));
    DB_VERGI_NO = line("DB_VERGI_NO", QStringLiteral("Vergi No"), QStringLiteral("VERGI_NO"));
    DB_WEB_ADRESI = line("DB_WEB_ADRESI", QStringLiteral("Web Adresi"), QStringLiteral("WEB_ADRESI"));
    DB_EMAIL_ADRESI = line("DB_EMAIL_ADRESI", QStringLiteral("E-Mail Adresi"), QStringLiteral("EMAIL_ADRESI"));
    // The four OZEL_ALAN columns are general ones that this page uses for bank details, so their
    // meaning is found in the captions here and not in the column names.
    DB_OZEL_ALAN_1 = line("DB_OZEL_ALAN_1", QStringLiteral("Banka Adı"), QStringLiteral("OZEL_ALAN_1"));
    DB_OZEL_ALAN_2 = line("DB_OZEL_ALAN_2", QStringLiteral("Banka Şube"), QStringLiteral("OZEL_ALAN_2"));
    DB_OZEL_ALAN_3 = line("DB_OZEL_ALAN_3", QStringLiteral("Şube Kodu"), QStringLiteral("OZEL_ALAN_3"));
    DB_OZEL_ALAN_4 = line("DB_OZEL_ALAN_4", QStringLiteral("Hesap No"), QStringLiteral("OZEL_ALAN_4"));
    // For a new company, text typed here is replaced at save by the name of the database just
    // created. For an existing one it is kept, provided it is a plain file name.
    DB_DATA_YOL = line("DB_DATA_YOL", QStringLiteral("Veri Tabanı Adı"), QStringLiteral("DATA_YOL"));
    DB_NOTLAR = new QPlainTextEdit(Grid_Tanim);
    DB_NOTLAR->setObjectName(QStringLiteral("DB_NOTLAR"));
    // Without this, Tab would insert a tab character into the notes instead of moving on to the
    // next control.
    DB_NOTLAR->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Notlar"), DB_NOTLAR);
    m_binder->bind(DB_NOTLAR, QStringLiteral("NOTLAR"));
    Lbl_Uyari = new QLabel(QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."), Tab_Tanim);
    Lbl_Uyari->setObjectName(QStringLiteral("Lbl_Uyari"));

    Btn_Ekle = button("Btn_Ekle", QStringLiteral("Firma &Ekle"));
    Btn_Degistir = button("Btn_Degistir", QStringLiteral("Firma &Değiştir"));
    connect(Btn_Ekle, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::Btn_EkleClick);
    connect(Btn_Degistir, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::Btn_DegistirClick);
    // Comes last because it is handed the model, the buttons and the warning label made above.
    kur(m_model, QStringLiteral("Şirket &Listesi"), QStringLiteral("Şirket &Tanımları"), {Btn_Ekle, Btn_Degistir},
        Lbl_Uyari, 560);
}

TFrm_Firma_Tanimlari::~TFrm_Firma_Tanimlari() = default;

// The folder is read again at each show, before the base class shows the page, so a later save
// creates databases in the folder that was configured at that moment.
void TFrm_Firma_Tanimlari::FormShow()
{
    Db_Yolu = qv::shell::readDatabaseFolder();
    TKayitPenceresi::FormShow();
}

void TFrm_Firma_Tanimlari::Btn_EkleClick()
{
    DataSet* ds = firmaTanim();
    Firma_Modu = 1;
    // Posted at once, so the company exists (with its ID) in the open
    // transaction before its details are typed.
    ds->insert();
    // The row is posted here still without a company code; the demand for one is made in
    // Btn_KaydetClick.
    ds->post();
    beginRecord(DB_FIRMA_KODU);
}

void TFrm_Firma_Tanimlari::Btn_DegistirClick()
{
    DataSet* ds = firmaTanim();
    // A closed dataset, an empty one and one without a current row all get the same message, and
    // Firma_Modu keeps its former value.
    if (!ds->isActive() || ds->isEmpty() || ds->recNo() < 0) {
        dialogs().info(QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"), kBilgi, MessageIcon::Information);
        return;
    }
    Firma_Modu = 2;
    beginRecord(DB_FIRMA_KODU);
}

void TFrm_Firma_Tanimlari::Btn_KaydetClick()
{
    DataSet* ds = firmaTanim();
    // Brings the text still in the editors into the dataset, so that the checks below see what the
    // user typed and not the old values.
    m_binder->flush();
    // Checked before any file is made, so a refused save leaves nothing behind.
    if (ds->fieldByName(QStringLiteral("FIRMA_KODU")).asString().trimmed().isEmpty()) {
        dialogs().info(QStringLiteral("Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz."), kBilgi,
                       MessageIcon::Information);
        DB_FIRMA_KODU->setFocus();
        return;
    }
    if (Firma_Modu == 1) {
        QString name;
        try {
            // If creation fails, the method returns before the post and the commit, so the record
            // page stays open and the save can be tried again.
            name = qv::shell::createCompanyDatabase(Db_Yolu);
        } catch (const std::exception& e) {
            dialogs().warning(QString::fromUtf8(e.what()), QStringLiteral("Uyarı"));
            return;
        }
        // Btn_EkleClick has already posted the inserted row, so the dataset may be out of edit
        // state here, and a field can be set only within it.
        if (!ds->isEditing())
            ds->edit();
        ds->fieldByName(QStringLiteral("DATA_YOL")).setValue(name);
    } else {
        // The name is joined to the database folder later: it must not lead
        // anywhere else.
        const QString dataYol = ds->fieldByName(QStringLiteral("DATA_YOL")).asString();
        // An empty name is accepted for an existing company. A name such as "..\X" is refused, and
        // the focus goes to the field at fault.
        if (!dataYol.isEmpty() && !qv::platform::isPlainFileName(dataYol)) {
            dialogs().warning(QStringLiteral("Veri Tabanı Adı yalnızca bir dosya adı olabilir; klasör adı, "
                                             "\"/\", \"\\\", \":\" ya da \"..\" içeremez."),
                              QStringLiteral("Uyarı"));
            DB_DATA_YOL->setFocus();
            return;
        }
    }
    ds->post();
    // Makes the record permanent but keeps the transaction going, so the dataset can stay in use
    // for the list that is read next.
    Frm_DataModule_Firma->IBTransaction->commitRetaining();
    rereadList();
    endRecord();
}

void Firma_Tanimlari_Ac()
{
    auto* window = new TFrm_Firma_Tanimlari(Frm_Ana_Form);
    qv::platform::runModal(*window);
}

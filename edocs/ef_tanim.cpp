/*
 * Keeps the e-document settings and opens the way to the integrator with them. The settings window
 * edits the single row of Tbl_EfTanim through a binder, while its check boxes live in EFTanim.ini
 * and are read on show and written on close. EfTanim_Login() trades the row's user name and
 * password for a token and stores it in the same row, where Servis_Baglan() picks it up for later
 * service calls. The login leaves the row in edit: the window's save button or EfTanim_Acilis()
 * stores it. registerEdocsCommands() has to run before the menu command, the start's login and the
 * number dialog can reach this code.
 */
#include "edocs/ef_tanim.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "edocs/ebelge_gonderim.h"
#include "edocs/entegrator.h"
#include "edocs/evrakno_sec.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// Hands the same editor back, so that creating and masking it fit into one assignment.
QLineEdit* gizli(QLineEdit* e)
{
    // Passwords and the token are never shown in clear.
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// The object name is built from the INI key: "STOK" gives Chk_STOK, the same name as the member
// that holds the box.
QCheckBox* kutu(QWidget* parent, const char* anahtar, const QString& metin)
{
    auto* k = new QCheckBox(metin, parent);
    k->setObjectName(QStringLiteral("Chk_") + QString::fromLatin1(anahtar));
    return k;
}

void mesaj(const QString& metin)
{
    qv::platform::dialogs().info(metin, qv::platform::applicationTitle(), qv::platform::MessageIcon::None);
}

} // namespace

TFrm_EfTanim::TFrm_EfTanim(QWidget* parent)
    // No border icons: the window closes only through "Kaydet" or "İptal".
    : Pencere(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Frm_EfTanim"));
    setWindowTitle(QStringLiteral("eEvrak Ayarlar"));
    // The window is deleted once it has closed, so the button handlers call close() as their last
    // step.
    setAttribute(Qt::WA_DeleteOnClose);
    DataSet* tanim = Frm_DataModule->Tbl_EfTanim;
    // The table is shared with the login and Servis_Baglan(), so it may be open already. A row
    // that is already being edited or inserted is kept; only an open, empty table gets a new one.
    TFrm_DataModule::ensureOpen(tanim);
    // The first value typed, or a login, creates the one row.
    if (!tanim->isEditing() && tanim->isEmpty())
        tanim->append();
    // The binder only knows the dataset at this point. The editors are tied to their columns
    // further down, once they exist.
    m_binder = new qv::data::Binder(tanim, this);

    using qv::platform::namedLineEdit;
    auto grup = [this](const char* ad, const QString& baslik) {
        auto* g = new QGroupBox(baslik, this);
        g->setObjectName(QString::fromLatin1(ad));
        return g;
    };

    Grp_Web_Servis = grup("Grp_Web_Servis", QStringLiteral("Web Servis"));
    auto* web = new QFormLayout(Grp_Web_Servis);
    web->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    DB_E_KULLANICI_ADI = namedLineEdit(Grp_Web_Servis, "DB_E_KULLANICI_ADI");
    cxButton3 = qv::platform::namedButton(Grp_Web_Servis, "cxButton3", QStringLiteral("Autorize Kod Al"));
    auto* kullanici = new QHBoxLayout;
    DB_E_KULLANICI_ADI->setMinimumWidth(180);
    cxButton3->setMinimumWidth(cxButton3->sizeHint().width());
    kullanici->addWidget(DB_E_KULLANICI_ADI, 1);
    kullanici->addWidget(cxButton3);
    web->addRow(QStringLiteral("Web Servis Kullanıcı Adı"), kullanici);
    DB_E_KULLANICI_SIFRE = gizli(namedLineEdit(Grp_Web_Servis, "DB_E_KULLANICI_SIFRE"));
    web->addRow(QStringLiteral("Web Servis Şifre"), DB_E_KULLANICI_SIFRE);
    // Masked in spite of its label: EfTanim_Login() stores the service token in E_SERVIS_ADRES,
    // and Servis_Baglan() reads it back from there.
    DB_E_SERVIS_ADRES = gizli(namedLineEdit(Grp_Web_Servis, "DB_E_SERVIS_ADRES"));
    web->addRow(QStringLiteral("Web Servis Adresi"), DB_E_SERVIS_ADRES);
    DB_GONDERICI_BIRIM_ETIKET = namedLineEdit(Grp_Web_Servis, "DB_GONDERICI_BIRIM_ETIKET");
    web->addRow(QStringLiteral("Fatura Gönderici (gb)"), DB_GONDERICI_BIRIM_ETIKET);
    DB_GELEN_KUTUSU_ETIKET = namedLineEdit(Grp_Web_Servis, "DB_GELEN_KUTUSU_ETIKET");
    web->addRow(QStringLiteral("Fatura Alıcı (pk)"), DB_GELEN_KUTUSU_ETIKET);
    DB_EIRSALIYE_GONDERICI_ETIKET = namedLineEdit(Grp_Web_Servis, "DB_EIRSALIYE_GONDERICI_ETIKET");
    web->addRow(QStringLiteral("İrsaliye Gönderici (gb)"), DB_EIRSALIYE_GONDERICI_ETIKET);
    DB_EIRSALIYE_GELEN_ETIKET = namedLineEdit(Grp_Web_Servis, "DB_EIRSALIYE_GELEN_ETIKET");
    web->addRow(QStringLiteral("İrsaliye Alıcı (pk)"), DB_EIRSALIYE_GELEN_ETIKET);

    Grp_Evrak_No = grup("Grp_Evrak_No", QStringLiteral("Evrak Numaraları"));
    auto* numaralar = new QGridLayout(Grp_Evrak_No);
    DB_EFATURA_NO = namedLineEdit(Grp_Evrak_No, "DB_EFATURA_NO");
    DB_EARSIV_NO = namedLineEdit(Grp_Evrak_No, "DB_EARSIV_NO");
    DB_EIRSALIYE_NO = namedLineEdit(Grp_Evrak_No, "DB_EIRSALIYE_NO");
    const std::pair<QString, QLineEdit*> numaraSatirlari[] = {{QStringLiteral("e-Fatura No "), DB_EFATURA_NO},
                                                             {QStringLiteral("e-Arşiv No "), DB_EARSIV_NO},
                                                             {QStringLiteral("e-İRSALİYE No"), DB_EIRSALIYE_NO}};
    // Counts the grid rows. After the three numbers it stands at 3, which puts the note about the
    // integrator's portal below them, while the format hint spans rows 0 to 2 in the third column.
    int satir = 0;
    for (const auto& [etiket, editor] : numaraSatirlari) {
        // Room for the 16 characters of a number.
        editor->setMinimumWidth(editor->fontMetrics().horizontalAdvance(QStringLiteral("WWW0000000000000")));
        numaralar->addWidget(new QLabel(etiket, Grp_Evrak_No), satir, 0);
        numaralar->addWidget(editor, satir++, 1);
    }
    auto* not16 = new QLabel(QStringLiteral("16 karakter: 3 karakter sabit seri, 4 hane yıl, 9 hane sıra "
                                                   "numarası.\nÖrnek: ABC2020000000000"),
                             Grp_Evrak_No);
    not16->setWordWrap(true);
    numaralar->addWidget(not16, 0, 2, 3, 1);
    numaralar->setColumnStretch(2, 1);
    numaralar->addWidget(
        new QLabel(QStringLiteral("Not: Fatura numaralarını entegratöre ait portaldan tanımlaya bilirsiniz."), Grp_Evrak_No),
        satir, 0, 1, 3);

    Grp_Xslt = grup("Grp_Xslt", QStringLiteral("XSLT Dosya Adı"));
    auto* xslt = new QFormLayout(Grp_Xslt);
    DB_EF_XSLT = namedLineEdit(Grp_Xslt, "DB_EF_XSLT");
    xslt->addRow(QStringLiteral("e-Fatura XSLT"), DB_EF_XSLT);
    DB_EAF_XSLT = namedLineEdit(Grp_Xslt, "DB_EAF_XSLT");
    xslt->addRow(QStringLiteral("e-Arşiv XSLT"), DB_EAF_XSLT);
    DB_EIRS_XSLT = namedLineEdit(Grp_Xslt, "DB_EIRS_XSLT");
    xslt->addRow(QStringLiteral("e-İrsaliye XSLT"), DB_EIRS_XSLT);

    Grp_Iban = grup("Grp_Iban", QStringLiteral("Kamu Fatura Iban"));
    auto* iban = new QFormLayout(Grp_Iban);
    DB_IBAN = namedLineEdit(Grp_Iban, "DB_IBAN");
    iban->addRow(QStringLiteral("Banka Iban No"), DB_IBAN);
    DB_ETICARET_WEB_SITESI = namedLineEdit(Grp_Iban, "DB_ETICARET_WEB_SITESI");
    iban->addRow(QStringLiteral("e-Ticaret Web Sitesi"), DB_ETICARET_WEB_SITESI);

    Grp_EFatura = grup("Grp_EFatura", QStringLiteral("eFatura Gösterim"));
    auto* ef = new QVBoxLayout(Grp_EFatura);
    Chk_STOK = kutu(Grp_EFatura, "STOK", QStringLiteral("Stok Kodunu Gösterme"));
    Chk_MARKA = kutu(Grp_EFatura, "MARKA", QStringLiteral("Marka Gösterme"));
    Chk_MODEL = kutu(Grp_EFatura, "MODEL", QStringLiteral("Model Gösterme"));
    Chk_ACIKLAMA = kutu(Grp_EFatura, "ACIKLAMA", QStringLiteral("Satır Açıklama Gösterme"));
    Chk_BAKIYE = kutu(Grp_EFatura, "BAKIYE", QStringLiteral("Cari Bakiye Gösterme"));
    Chk_VTARIH = kutu(Grp_EFatura, "VTARIH", QStringLiteral("Vade Tarihi Gösterme"));
    for (QCheckBox* k : {Chk_STOK, Chk_MARKA, Chk_MODEL, Chk_ACIKLAMA, Chk_BAKIYE, Chk_VTARIH})
        ef->addWidget(k);
    ef->addStretch();

    Grp_EIrsaliye = grup("Grp_EIrsaliye", QStringLiteral("eİrsaliye Gösterim"));
    auto* ei = new QVBoxLayout(Grp_EIrsaliye);
    Chk_ISTOK = kutu(Grp_EIrsaliye, "ISTOK", QStringLiteral("Stok Kodunu Gösterme"));
    Chk_IMARKA = kutu(Grp_EIrsaliye, "IMARKA", QStringLiteral("Marka Gösterme"));
    Chk_IMODEL = kutu(Grp_EIrsaliye, "IMODEL", QStringLiteral("Model Gösterme"));
    Chk_IACIKLAMA = kutu(Grp_EIrsaliye, "IACIKLAMA", QStringLiteral("Satır Açıklama Gösterme"));
    Chk_IFIYAT = kutu(Grp_EIrsaliye, "IFIYAT", QStringLiteral("Fiyat Gösterme"));
    for (QCheckBox* k : {Chk_ISTOK, Chk_IMARKA, Chk_IMODEL, Chk_IACIKLAMA, Chk_IFIYAT})
        ei->addWidget(k);
    ei->addStretch();
    // Hidden boxes stay in kutular(), so their keys survive a round trip: a "True" in the file
    // checks the box on show and is written back as "True" on close.
    Chk_IMARKA->hide();
    Chk_IMODEL->hide();

    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("Kaydet"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("İptal"));
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_EfTanim::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_EfTanim::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_EfTanim::cxButton3Click);

    auto* gruplar = new QGridLayout;
    gruplar->addWidget(Grp_Web_Servis, 0, 0);
    gruplar->addWidget(Grp_Evrak_No, 0, 1);
    gruplar->addWidget(Grp_Xslt, 1, 0);
    gruplar->addWidget(Grp_Iban, 1, 1);
    gruplar->addWidget(Grp_EFatura, 2, 0);
    gruplar->addWidget(Grp_EIrsaliye, 2, 1);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(cxButton1);
    dugmeler->addWidget(cxButton2);
    auto* kok = new QVBoxLayout(this);
    kok->addLayout(gruplar);
    kok->addLayout(dugmeler);

    // Ties each editor to its column, whose name is the editor's without the DB_ prefix. An editor
    // left out of this table would neither show nor store its value.
    const std::pair<QLineEdit*, const char*> baglar[] = {
        {DB_E_KULLANICI_ADI, "E_KULLANICI_ADI"},
        {DB_E_KULLANICI_SIFRE, "E_KULLANICI_SIFRE"},
        {DB_E_SERVIS_ADRES, "E_SERVIS_ADRES"},
        {DB_GONDERICI_BIRIM_ETIKET, "GONDERICI_BIRIM_ETIKET"},
        {DB_GELEN_KUTUSU_ETIKET, "GELEN_KUTUSU_ETIKET"},
        {DB_EIRSALIYE_GONDERICI_ETIKET, "EIRSALIYE_GONDERICI_ETIKET"},
        {DB_EIRSALIYE_GELEN_ETIKET, "EIRSALIYE_GELEN_ETIKET"},
        {DB_EFATURA_NO, "EFATURA_NO"},
        {DB_EARSIV_NO, "EARSIV_NO"},
        {DB_EIRSALIYE_NO, "EIRSALIYE_NO"},
        {DB_EF_XSLT, "EF_XSLT"},
        {DB_EAF_XSLT, "EAF_XSLT"},
        {DB_EIRS_XSLT, "EIRS_XSLT"},
        {DB_IBAN, "IBAN"},
        {DB_ETICARET_WEB_SITESI, "ETICARET_WEB_SITESI"},
    };
    for (const auto& [editor, kolon] : baglar)
        m_binder->bind(editor, QString::fromLatin1(kolon));
    // Runs after the loop, so that the row's values reach editors that are already bound.
    m_binder->load();

    auto* tuslar = new qv::platform::WindowKeys(this);
    // The keys are bound to the buttons and not to actions of their own, so F2 and F3 save and
    // cancel as a click does.
    tuslar->bind(Qt::Key_F2, cxButton1);
    tuslar->bind(Qt::Key_F3, cxButton2);
    tuslar->setEnterMovesFocus(true);
    // Set last: a constructor that fails on the database leaves no dangling instance.
    m_tek.tut(this);
}

TFrm_EfTanim::~TFrm_EfTanim() = default;

// The one list of boxes and their INI keys, walked by both FormShow() and FormClose(). A new box
// has to be added here, or its state is neither read nor kept.
std::vector<TFrm_EfTanim::Kutu> TFrm_EfTanim::kutular() const
{
    return {{"STOK", Chk_STOK},   {"MARKA", Chk_MARKA},   {"MODEL", Chk_MODEL},         {"ACIKLAMA", Chk_ACIKLAMA},
            {"BAKIYE", Chk_BAKIYE}, {"VTARIH", Chk_VTARIH}, {"ISTOK", Chk_ISTOK},       {"IMARKA", Chk_IMARKA},
            {"IMODEL", Chk_IMODEL}, {"IACIKLAMA", Chk_IACIKLAMA}, {"IFIYAT", Chk_IFIYAT}};
}

// Copies the texts as they stand in the file, without turning them into booleans; whoever uses the
// globals compares with "True". It reads the six invoice keys only, not those starting with I,
// which belong to the waybill.
void qv::edocs::efTanimOku()
{
    const qv::platform::IniFile ini(qv::platform::resolvePath(kEFTanimIni));
    auto anahtar = [&ini](const char* ad) { return ini.readString(kEFTanimBolum, QString::fromLatin1(ad)); };
    Ef_Stok_Gosterme = anahtar("STOK");
    Ef_Marka_Gosterme = anahtar("MARKA");
    Ef_Model_Gosterme = anahtar("MODEL");
    Ef_Aciklama_Gosterme = anahtar("ACIKLAMA");
    Ef_Bakiye_Gosterme = anahtar("BAKIYE");
    Ef_Vade_Gosterme = anahtar("VTARIH");
}

// Only the exact text "True" checks a box. Any other value, such as "true" or "1", leaves it
// unchecked and becomes "False" when the window closes.
void TFrm_EfTanim::FormShow()
{
    const qv::platform::IniFile ini(qv::platform::resolvePath(kEFTanimIni));
    for (const Kutu& k : kutular())
        k.kutu->setChecked(ini.readString(kEFTanimBolum, QString::fromLatin1(k.anahtar)) == QStringLiteral("True"));
}

void TFrm_EfTanim::FormClose()
{
    // Both buttons write the boxes, "İptal" too.
    qv::platform::IniFile ini(qv::platform::resolvePath(kEFTanimIni));
    for (const Kutu& k : kutular())
        ini.writeString(kEFTanimBolum, QString::fromLatin1(k.anahtar),
                        k.kutu->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    // A row still in edit is dropped here, so a save has to be finished before close() is called.
    // Closing the table makes the next ensureOpen() open it again. The data module may already be
    // gone, hence the test.
    if (Frm_DataModule) {
        DataSet* tanim = Frm_DataModule->Tbl_EfTanim;
        if (tanim->isEditing())
            tanim->cancel();
        tanim->close();
    }
}

// QDialog sends Esc to reject(), and closing a dialog can lead here too. m_closing therefore has
// to be true before close() is called; FormCloseQuery() tests the same flag.
void TFrm_EfTanim::reject()
{
    // Esc would leave the row half edited: only the two buttons close.
    if (m_closing)
        QDialog::reject();
}

// The order matters: flush() moves the typed values into the row, the data module stores the row,
// and only then may the window close. If storing throws, m_closing stays false and the window
// remains open with its contents.
void TFrm_EfTanim::cxButton1Click()
{
    m_binder->flush();
    Frm_DataModule->ayarSatiriniKaydet(Frm_DataModule->Tbl_EfTanim);
    m_closing = true;
    close();
}

// There is no flush here, so text still waiting in the editors never gets into the row.
void TFrm_EfTanim::cxButton2Click()
{
    // Also drops a token that "Autorize Kod Al" has just put into the row.
    Frm_DataModule->ayarSatiriniIptal(Frm_DataModule->Tbl_EfTanim);
    m_closing = true;
    close();
}

void TFrm_EfTanim::cxButton3Click()
{
    // The login takes what the editors show, typed but not yet stored too.
    m_binder->flush();
    // The result is not needed: EfTanim_Login() shows its own messages. After a success load()
    // brings the new token and sender aliases into the editors; after a refusal it shows the
    // values just flushed.
    EfTanim_Login();
    m_binder->load();
}

void EfTanim_Goster()
{
    qv::ui::tekModalAc<TFrm_EfTanim>(Frm_EfTanim, Frm_Ana_Form);
}

namespace {

// Reads a column of the current row, or gives an empty text when there is none. The edit state is
// tested first because a row being inserted counts even while recNo() is negative.
QString satirDegeri(DataSet* tanim, const char* kolon)
{
    if (!tanim->isEditing() && tanim->recNo() < 0)
        return {};
    return tanim->value(QString::fromLatin1(kolon)).toString();
}

} // namespace

// The row is not touched until the integrator has accepted the login, so a refusal leaves both its
// values and its edit state alone. The caller has to post or cancel after true.
bool EfTanim_Login()
{
    DataSet* tanim = Frm_DataModule->Tbl_EfTanim;
    try {
        TFrm_DataModule::ensureOpen(tanim);
        // The second argument is the place where Servis_Baglan() passes the stored token; the
        // login passes none, since it is the call that obtains one.
        qv::edocs::IntegratorClient istemci(qv::edocs::EntegratorAyarlari::oku(), QString());
        const std::unique_ptr<qv::edocs::Sozlesme> cevap =
            istemci.Login(satirDegeri(tanim, "E_KULLANICI_ADI"), satirDegeri(tanim, "E_KULLANICI_SIFRE"));
        if (!cevap->mantiksal("IsSucceeded")) {
            mesaj(cevap->metin("Message_"));
            return false;
        }
        // When the settings window has the row in edit, the results join the user's unsaved
        // changes there. Otherwise the existing row is put in edit, or a first one is appended.
        if (!tanim->isEditing()) {
            if (tanim->isEmpty())
                tanim->append();
            else
                tanim->edit();
        }
        // The token and both sender aliases replace what the row held. The receiver aliases (pk)
        // are not part of this and keep the user's values.
        tanim->fieldByName(QStringLiteral("E_SERVIS_ADRES")).setValue(cevap->metin("Token"));
        tanim->fieldByName(QStringLiteral("GONDERICI_BIRIM_ETIKET")).setValue(cevap->metin("eFaturaGb"));
        tanim->fieldByName(QStringLiteral("EIRSALIYE_GONDERICI_ETIKET")).setValue(cevap->metin("eIrsaliyeGb"));
        return true;
    } catch (const std::exception& e) {
        mesaj(QStringLiteral("Hata oluştu: ") + QString::fromUtf8(e.what()));
        // Lets events that are still waiting be handled before the caller goes on, for instance
        // the repaint after the message box.
        QCoreApplication::processEvents();
        return false;
    }
}

void EfTanim_Acilis()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* tanim = dm->Tbl_EfTanim;
    TFrm_DataModule::ensureOpen(tanim);
    // isEmpty() comes first, so the columns are looked at only when there is a row. The test is
    // for NULL: a column holding an empty text still leads to a login attempt.
    if (!tanim->isEmpty() && !tanim->fieldByName(QStringLiteral("E_KULLANICI_ADI")).isNull()
        && !tanim->fieldByName(QStringLiteral("E_KULLANICI_SIFRE")).isNull())
        EfTanim_Login();
    // A successful login leaves the row in edit, and this post stores the new token. After a
    // refusal there is usually nothing to post, but the commit below runs all the same.
    if (tanim->isEditing())
        tanim->post();
    // A retaining commit makes the change permanent and keeps the transaction context, so Tr_Edit1
    // can go on being used.
    dm->Tr_Edit1->commitRetaining();
}

// The caller owns the client. The integrator settings are read afresh as well, and without a
// settings row the client gets an empty token.
std::unique_ptr<qv::edocs::IntegratorClient> Servis_Baglan()
{
    // The token is read at each call, so a new one applies from the next call on.
    DataSet* tanim = Frm_DataModule->Tbl_EfTanim;
    TFrm_DataModule::ensureOpen(tanim);
    return std::make_unique<qv::edocs::IntegratorClient>(qv::edocs::EntegratorAyarlari::oku(),
                                                         satirDegeri(tanim, "E_SERVIS_ADRES"));
}

// Fills the hooks through which other windows reach this code. Each handler looks up its data when
// it is called, so registering needs neither an open settings table nor a connection to the
// integrator.
void registerEdocsCommands()
{
    qv::shell::commands().setHandler(QStringLiteral("EBelge"), QStringLiteral("eFatura-eArşiv-eİrsaliye Tanım"),
                                     [] { EfTanim_Goster(); });
    EBelge_Acilis = [] { EfTanim_Acilis(); };
    // Every query makes its own client, a temporary that lives until sonBelgeNo() has turned the
    // answer into a result. Exceptions from the call are not caught here and reach the caller of
    // the hook.
    EvrakNo_Son_Numara = [](int appType, const QString& seri) {
        return qv::edocs::gonderim::sonBelgeNo(*Servis_Baglan()->GetLastInvoiceIdAndDate(appType, seri));
    };
}

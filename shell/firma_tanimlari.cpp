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

DataSet* firmaTanim()
{
    return Frm_DataModule_Firma->Tbl_Firma_Tanim;
}

} // namespace

TFrm_Firma_Tanimlari::TFrm_Firma_Tanimlari(QWidget* parent)
    // No border icons: the window closes only through "&Kapat".
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Frm_Firma_Tanimlari = this;
    setObjectName(QStringLiteral("Frm_Firma_Tanimlari"));
    setWindowTitle(QStringLiteral("Şirket Bilgisi"));
    setAttribute(Qt::WA_DeleteOnClose);
    DataSet* ds = firmaTanim();

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    Tab_Liste = new QWidget;
    Tab_Liste->setObjectName(QStringLiteral("Tab_Liste"));
    Grid_Liste = new QTableView(Tab_Liste);
    Grid_Liste->setObjectName(QStringLiteral("Grid_Liste"));
    Grid_Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Liste->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_Liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Liste->horizontalHeader()->setStretchLastSection(true);
    m_model = new qv::data::DataSetModel(ds, this);
    m_model->setColumns({{QStringLiteral("FIRMA_KODU"), QStringLiteral("Firma Kodu")},
                         {QStringLiteral("UNVANI"), QStringLiteral("Firma Ünvanı")},
                         {QStringLiteral("DATA_YOL"), QStringLiteral("Veri Tabanı Adı")}});
    Grid_Liste->setModel(m_model);
    m_model->bindSelection(Grid_Liste->selectionModel());
    auto* listLayout = new QVBoxLayout(Tab_Liste);
    listLayout->addWidget(Grid_Liste);
    PageControl->addTab(Tab_Liste, QStringLiteral("Şirket &Listesi"));

    Tab_Tanim = new QWidget;
    Tab_Tanim->setObjectName(QStringLiteral("Tab_Tanim"));
    Grid_Tanim = new QWidget(Tab_Tanim);
    Grid_Tanim->setObjectName(QStringLiteral("Grid_Tanim"));
    auto* form = new QFormLayout(Grid_Tanim);
    m_binder = new qv::data::Binder(ds, this);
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
    DB_TELEFON_1->setInputMask(phoneMask);
    DB_FAKS = line("DB_FAKS", QStringLiteral("Faks No"), QStringLiteral("FAKS"));
    DB_GSM = line("DB_GSM", QStringLiteral("Gsm No"), QStringLiteral("GSM"));
    DB_GSM->setInputMask(phoneMask);
    DB_VERGI_DAIRESI = line("DB_VERGI_DAIRESI", QStringLiteral("Vergi Dairesi"), QStringLiteral("VERGI_DAIRESI"));
    DB_VERGI_NO = line("DB_VERGI_NO", QStringLiteral("Vergi No"), QStringLiteral("VERGI_NO"));
    DB_WEB_ADRESI = line("DB_WEB_ADRESI", QStringLiteral("Web Adresi"), QStringLiteral("WEB_ADRESI"));
    DB_EMAIL_ADRESI = line("DB_EMAIL_ADRESI", QStringLiteral("E-Mail Adresi"), QStringLiteral("EMAIL_ADRESI"));
    DB_OZEL_ALAN_1 = line("DB_OZEL_ALAN_1", QStringLiteral("Banka Adı"), QStringLiteral("OZEL_ALAN_1"));
    DB_OZEL_ALAN_2 = line("DB_OZEL_ALAN_2", QStringLiteral("Banka Şube"), QStringLiteral("OZEL_ALAN_2"));
    DB_OZEL_ALAN_3 = line("DB_OZEL_ALAN_3", QStringLiteral("Şube Kodu"), QStringLiteral("OZEL_ALAN_3"));
    DB_OZEL_ALAN_4 = line("DB_OZEL_ALAN_4", QStringLiteral("Hesap No"), QStringLiteral("OZEL_ALAN_4"));
    DB_DATA_YOL = line("DB_DATA_YOL", QStringLiteral("Veri Tabanı Adı"), QStringLiteral("DATA_YOL"));
    DB_NOTLAR = new QPlainTextEdit(Grid_Tanim);
    DB_NOTLAR->setObjectName(QStringLiteral("DB_NOTLAR"));
    DB_NOTLAR->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Notlar"), DB_NOTLAR);
    m_binder->bind(DB_NOTLAR, QStringLiteral("NOTLAR"));
    Grid_Tanim->setEnabled(false);

    Lbl_Uyari = new QLabel(QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."), Tab_Tanim);
    Lbl_Uyari->setObjectName(QStringLiteral("Lbl_Uyari"));
    auto* recordLayout = new QVBoxLayout(Tab_Tanim);
    recordLayout->addWidget(Grid_Tanim);
    recordLayout->addWidget(Lbl_Uyari);
    recordLayout->addStretch();
    PageControl->addTab(Tab_Tanim, QStringLiteral("Şirket &Tanımları"));

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    Btn_Ekle = button("Btn_Ekle", QStringLiteral("Firma &Ekle"));
    Btn_Degistir = button("Btn_Degistir", QStringLiteral("Firma &Değiştir"));
    Btn_Kaydet = button("Btn_Kaydet", QStringLiteral("Kaydet"));
    Btn_Vazgec = button("Btn_Vazgec", QStringLiteral("Vazgeç"));
    Btn_Kapat = button("Btn_Kapat", QStringLiteral("&Kapat"));
    connect(Btn_Ekle, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::Btn_EkleClick);
    connect(Btn_Degistir, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::Btn_DegistirClick);
    connect(Btn_Kaydet, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::Btn_KaydetClick);
    connect(Btn_Vazgec, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::Btn_VazgecClick);
    connect(Btn_Kapat, &QPushButton::clicked, this, &TFrm_Firma_Tanimlari::Btn_KapatClick);
    Btn_Kaydet->setEnabled(false);
    Btn_Vazgec->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Btn_Ekle, Btn_Degistir, Btn_Kaydet, Btn_Vazgec})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Btn_Kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    resize(640, 560);

    // The window previews keys: F2 and F3 act wherever the focus is.
    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(Qt::Key_F2, Btn_Kaydet);
    keys->bind(Qt::Key_F3, Btn_Vazgec);

}

TFrm_Firma_Tanimlari::~TFrm_Firma_Tanimlari()
{
    if (Frm_DataModule_Firma)
        firmaTanim()->close();
    if (Frm_Firma_Tanimlari == this)
        Frm_Firma_Tanimlari = nullptr;
}

void TFrm_Firma_Tanimlari::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrm_Firma_Tanimlari::FormShow()
{
    Db_Yolu = qv::shell::readDatabaseFolder();
    if (!firmaTanim()->isActive())
        firmaTanim()->open();
}

void TFrm_Firma_Tanimlari::FormClose()
{
    firmaTanim()->close();
}

void TFrm_Firma_Tanimlari::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

void TFrm_Firma_Tanimlari::reject()
{
    // Esc does not close the window; only "&Kapat" does.
    if (m_closing)
        QDialog::reject();
}

void TFrm_Firma_Tanimlari::beginRecord()
{
    // The row stays put while it is edited: the list and the other commands
    // wait until it is saved or given up.
    PageControl->setCurrentWidget(Tab_Tanim);
    PageControl->setTabEnabled(PageControl->indexOf(Tab_Liste), false);
    Grid_Tanim->setEnabled(true);
    Btn_Ekle->setEnabled(false);
    Btn_Degistir->setEnabled(false);
    Btn_Kapat->setEnabled(false);
    Btn_Kaydet->setEnabled(true);
    Btn_Vazgec->setEnabled(true);
    DB_FIRMA_KODU->setFocus();
}

void TFrm_Firma_Tanimlari::endRecord()
{
    Btn_Kaydet->setEnabled(false);
    Btn_Vazgec->setEnabled(false);
    Btn_Kapat->setEnabled(true);
    Btn_Ekle->setEnabled(true);
    Btn_Degistir->setEnabled(true);
    Grid_Tanim->setEnabled(false);
    PageControl->setTabEnabled(PageControl->indexOf(Tab_Liste), true);
    PageControl->setCurrentWidget(Tab_Liste);
}

void TFrm_Firma_Tanimlari::rereadList()
{
    if (firmaTanim()->isActive())
        firmaTanim()->fullRefresh();
}

void TFrm_Firma_Tanimlari::Btn_EkleClick()
{
    DataSet* ds = firmaTanim();
    Firma_Modu = 1;
    // Posted at once, so the company exists (with its ID) in the open
    // transaction before its details are typed.
    ds->insert();
    ds->post();
    beginRecord();
}

void TFrm_Firma_Tanimlari::Btn_DegistirClick()
{
    DataSet* ds = firmaTanim();
    if (!ds->isActive() || ds->isEmpty() || ds->recNo() < 0) {
        dialogs().info(QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"), kBilgi, MessageIcon::Information);
        return;
    }
    Firma_Modu = 2;
    beginRecord();
}

void TFrm_Firma_Tanimlari::Btn_KaydetClick()
{
    DataSet* ds = firmaTanim();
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
            name = qv::shell::createCompanyDatabase(Db_Yolu);
        } catch (const std::exception& e) {
            dialogs().warning(QString::fromUtf8(e.what()), QStringLiteral("Uyarı"));
            return;
        }
        if (!ds->isEditing())
            ds->edit();
        ds->fieldByName(QStringLiteral("DATA_YOL")).setValue(name);
    } else {
        // The name is joined to the database folder later: it must not lead
        // anywhere else.
        const QString dataYol = ds->fieldByName(QStringLiteral("DATA_YOL")).asString();
        if (!dataYol.isEmpty() && !qv::platform::isPlainFileName(dataYol)) {
            dialogs().warning(QStringLiteral("Veri Tabanı Adı yalnızca bir dosya adı olabilir; klasör adı, "
                                             "\"/\", \"\\\", \":\" ya da \"..\" içeremez."),
                              QStringLiteral("Uyarı"));
            DB_DATA_YOL->setFocus();
            return;
        }
    }
    ds->post();
    Frm_DataModule_Firma->IBTransaction->commitRetaining();
    rereadList();
    endRecord();
}

void TFrm_Firma_Tanimlari::Btn_VazgecClick()
{
    firmaTanim()->cancel();
    Frm_DataModule_Firma->IBTransaction->rollbackRetaining();
    rereadList();
    endRecord();
}

void TFrm_Firma_Tanimlari::Btn_KapatClick()
{
    DataSet* ds = firmaTanim();
    if (ds->isEditing()) {
        if (dialogs().question(QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"),
                               QStringLiteral("Onay"), MessageIcon::Information)) {
            ds->post();
            Frm_DataModule_Firma->IBTransaction->commitRetaining();
        } else {
            ds->cancel();
            Frm_DataModule_Firma->IBTransaction->rollbackRetaining();
        }
        rereadList();
    }
    m_closing = true;
    close();
}

void Firma_Tanimlari_Ac()
{
    auto* window = new TFrm_Firma_Tanimlari(Frm_Ana_Form);
    qv::platform::runModal(*window);
}

#include "accounts/banka_kart.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/rights.h"
#include "ui/bildirimler.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using qv::data::DataSet;

TFrm_Banka_Kart::TFrm_Banka_Kart(QWidget* parent)
    // No border icons: the card closes only through "Kaydet" or "İptal".
    : Pencere(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Frm_Banka_Kart"));
    setWindowTitle(QStringLiteral("Banka Hesap Kartı"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_ds = Frm_DataModule->Tbl_Banka_Kart;
    m_binder = new qv::data::Binder(m_ds, this);
    using qv::platform::namedLineEdit;

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(cxPageControl1);
        w->setObjectName(QString::fromLatin1(name));
        cxPageControl1->addTab(w, caption);
        return w;
    };
    tab_genel = page("tab_genel", QStringLiteral("&Genel Bilgiler"));
    tab_yetkili = page("tab_yetkili", QStringLiteral("&Yetkili Bilgisi"));
    tab_notlar = page("tab_notlar", QStringLiteral("&Notlar"));

    auto* genel = new QFormLayout(tab_genel);
    DB_BANKA_KODU = namedLineEdit(tab_genel, "DB_BANKA_KODU");
    genel->addRow(QStringLiteral("Banka Kodu :"), DB_BANKA_KODU);
    DB_BANKA_ADI = namedLineEdit(tab_genel, "DB_BANKA_ADI");
    genel->addRow(QStringLiteral("Banka Adı :"), DB_BANKA_ADI);
    auto* sube = new QHBoxLayout;
    DB_SUBE_KODU = namedLineEdit(tab_genel, "DB_SUBE_KODU");
    DB_SUBE_ADI = namedLineEdit(tab_genel, "DB_SUBE_ADI");
    sube->addWidget(DB_SUBE_KODU, 1);
    sube->addWidget(DB_SUBE_ADI, 2);
    genel->addRow(QStringLiteral("Şube Kodu/Adı :"), sube);
    DB_HESAP_NO = namedLineEdit(tab_genel, "DB_HESAP_NO");
    genel->addRow(QStringLiteral("Hesap No :"), DB_HESAP_NO);
    DB_IBAN_NO = namedLineEdit(tab_genel, "DB_IBAN_NO");
    genel->addRow(QStringLiteral("IBAN No :"), DB_IBAN_NO);
    DB_HESAP_SAHIBI = namedLineEdit(tab_genel, "DB_HESAP_SAHIBI");
    genel->addRow(QStringLiteral("Hesap Sahibi :"), DB_HESAP_SAHIBI);
    DB_ACIKLAMA = namedLineEdit(tab_genel, "DB_ACIKLAMA");
    genel->addRow(QStringLiteral("Açıklama :"), DB_ACIKLAMA);

    auto* yetkili = new QFormLayout(tab_yetkili);
    DB_YETKILI_ADI = namedLineEdit(tab_yetkili, "DB_YETKILI_ADI");
    yetkili->addRow(QStringLiteral("Yetkili :"), DB_YETKILI_ADI);
    DB_YETKILI_TEL = namedLineEdit(tab_yetkili, "DB_YETKILI_TEL");
    yetkili->addRow(QStringLiteral("Telefon :"), DB_YETKILI_TEL);
    DB_YETKLI_GSM = namedLineEdit(tab_yetkili, "DB_YETKLI_GSM");
    yetkili->addRow(QStringLiteral("Gsm No :"), DB_YETKLI_GSM);
    DB_YETKILI_FAKS = namedLineEdit(tab_yetkili, "DB_YETKILI_FAKS");
    yetkili->addRow(QStringLiteral("Faks :"), DB_YETKILI_FAKS);
    DB_YETKLI_EMAIL = namedLineEdit(tab_yetkili, "DB_YETKLI_EMAIL");
    yetkili->addRow(QStringLiteral("E-Posta :"), DB_YETKLI_EMAIL);

    DB_NOTLAR = new QPlainTextEdit(tab_notlar);
    DB_NOTLAR->setObjectName(QStringLiteral("DB_NOTLAR"));
    DB_NOTLAR->setTabChangesFocus(false);
    auto* notlar = new QVBoxLayout(tab_notlar);
    notlar->addWidget(DB_NOTLAR);

    for (auto [edit, field] : {std::pair{DB_BANKA_KODU, "BANKA_KODU"}, {DB_BANKA_ADI, "BANKA_ADI"},
                               {DB_SUBE_KODU, "SUBE_KODU"}, {DB_SUBE_ADI, "SUBE_ADI"}, {DB_HESAP_NO, "HESAP_NO"},
                               {DB_IBAN_NO, "IBAN_NO"}, {DB_HESAP_SAHIBI, "HESAP_SAHIBI"},
                               {DB_ACIKLAMA, "ACIKLAMA"}, {DB_YETKILI_ADI, "YETKILI_ADI"},
                               {DB_YETKILI_TEL, "YETKILI_TEL"}, {DB_YETKLI_GSM, "YETKLI_GSM"},
                               {DB_YETKILI_FAKS, "YETKILI_FAKS"}, {DB_YETKLI_EMAIL, "YETKLI_EMAIL"}})
        m_binder->bind(edit, QString::fromLatin1(field));
    m_binder->bind(DB_NOTLAR, QStringLiteral("NOTLAR"));

    bt_yeni = qv::platform::namedButton(this, "bt_yeni", QStringLiteral("Yeni"));
    bt_kaydet = qv::platform::namedButton(this, "bt_kaydet", QStringLiteral("Kaydet"));
    bt_iptal = qv::platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));
    connect(bt_yeni, &QPushButton::clicked, this, &TFrm_Banka_Kart::bt_yeniClick);
    connect(bt_kaydet, &QPushButton::clicked, this, &TFrm_Banka_Kart::bt_kaydetClick);
    connect(bt_iptal, &QPushButton::clicked, this, &TFrm_Banka_Kart::bt_iptalClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bt_yeni);
    buttons->addStretch();
    buttons->addWidget(bt_kaydet);
    buttons->addWidget(bt_iptal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPageControl1);
    layout->addLayout(buttons);
    resize(480, 360);

    auto* keys = new qv::platform::WindowKeys(this);
    keys->setEnterMovesFocus(true);
    keys->bind(Qt::Key_F2, bt_kaydet);
    keys->bind(Qt::Key_F3, bt_iptal);
    keys->bind(Qt::Key_Insert, bt_yeni);
    m_tek.tut(this);
}

TFrm_Banka_Kart::~TFrm_Banka_Kart() = default;

void TFrm_Banka_Kart::FormShow()
{
    cxPageControl1->setCurrentIndex(0);
    TFrm_DataModule::ensureOpen(m_ds);
    m_binder->load();
    if (viewOnly()) {
        bt_yeni->setEnabled(false);
        bt_kaydet->setEnabled(false);
    } else {
        DB_BANKA_KODU->setFocus();
    }
}

void TFrm_Banka_Kart::bt_yeniClick()
{
    if (viewOnly() || !qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    cxPageControl1->setCurrentIndex(0);
    m_binder->flush();
    // The account shown so far stays posted in the card's transaction.
    if (m_ds->isEditing())
        m_ds->post();
    m_ds->refresh();
    m_ds->insert();
    m_ds->post();
    m_ds->edit();
    m_binder->load();
    DB_BANKA_KODU->setFocus();
}

void TFrm_Banka_Kart::bt_kaydetClick()
{
    if (viewOnly())
        return;
    m_binder->flush();
    if (!m_ds->isEditing())
        m_ds->edit();
    m_ds->post();
    m_ds->transaction()->commitRetaining();
    TFrm_DataModule* dm = Frm_DataModule;
    if (dm->Tbl_Banka_Lkp->isActive())
        dm->Tbl_Banka_Lkp->fullRefresh();
    // The bank list reads itself again.
    qv::ui::bildir(qv::ui::Aile::Banka, m_ds->value(QStringLiteral("ID")).toLongLong());
    finish();
}

void TFrm_Banka_Kart::bt_iptalClick()
{
    m_ds->cancel();
    m_ds->transaction()->rollbackRetaining();
    finish();
}

void TFrm_Banka_Kart::finish()
{
    m_closing = true;
    close();
}

void TFrm_Banka_Kart::reject()
{
    // Esc would leave the card half done: only "Kaydet" and "İptal" close it.
    if (m_closing)
        QDialog::reject();
}

void TFrm_Banka_Kart::FormClose()
{
    if (!Frm_DataModule)
        return;
    m_ds->close();
    if (viewOnly())
        m_ds->setCanModify(true);
    Banka_Kart_Modu = 0;
}

namespace {

const QString kByIdSelect = QStringLiteral("Select * from banka where  ID = :ID");

DataSet* cardOn(const QString& select, const QVariant& id = {})
{
    DataSet* ds = Frm_DataModule->Tbl_Banka_Kart;
    ds->close();
    ds->setSelectSql(select);
    if (id.isValid())
        ds->setParam(QStringLiteral("ID"), id);
    ds->open();
    return ds;
}

// The account must still exist; another copy of the program may have deleted it.
bool found(DataSet* ds)
{
    if (!ds->isEmpty())
        return true;
    ds->close();
    qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Bilgi"),
                                 qv::platform::MessageIcon::Information);
    return false;
}

bool mayOpen(const QString& right)
{
    return !Frm_Banka_Kart && qv::shell::checkRight(right);
}

void show(QWidget* parent)
{
    qv::platform::runModal(*new TFrm_Banka_Kart(parent));
}

// A new row is stored at once and the card edits it.
void editNew(DataSet* ds, QWidget* parent)
{
    ds->post();
    ds->edit();
    show(parent);
}

} // namespace

void Banka_Kart_Yeni(QWidget* parent)
{
    if (!mayOpen(QStringLiteral("EKLE")))
        return;
    DataSet* ds = cardOn(QStringLiteral("Select * from banka "));
    ds->insert();
    editNew(ds, parent);
}

void Banka_Kart_Kopyala(QWidget* parent, qint64 id)
{
    if (!mayOpen(QStringLiteral("EKLE")))
        return;
    DataSet* ds = cardOn(kByIdSelect, id);
    if (!found(ds))
        return;
    qv::data::insertCopy(*ds);
    editNew(ds, parent);
}

void Banka_Kart_Duzenle(QWidget* parent, qint64 id)
{
    if (!mayOpen(QStringLiteral("DEGISTIR")) || !found(cardOn(kByIdSelect, id)))
        return;
    show(parent);
}

void Banka_Kart_Incele(QWidget* parent, qint64 id)
{
    if (!mayOpen(QStringLiteral("INCELE")))
        return;
    DataSet* ds = Frm_DataModule->Tbl_Banka_Kart;
    ds->close();
    ds->setCanModify(false);
    if (!found(cardOn(kByIdSelect, id))) {
        ds->setCanModify(true);
        return;
    }
    Banka_Kart_Modu = 2;
    show(parent);
}

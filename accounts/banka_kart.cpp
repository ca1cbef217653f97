/*
 * Edits one bank account in a modal, tabbed card. An opener checks the right, puts Tbl_Banka_Kart
 * on the wanted row, sets the mode and only then shows the card. FormShow loads the row into the
 * editors through the binder, and the buttons flush them back, post, and commit or roll back. The
 * way out is finish, after which FormClose closes the data set and clears the mode for the next
 * opener.
 */
#include "accounts/banka_kart.h"

#include "accounts/accountsui.h"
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
#include <QHash>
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
    // The card is made with new in show() and nobody there keeps it, so it has to delete itself
    // when it closes.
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

    // Every column an editor of its own, named after it; the branch's code and
    // name share one line.
    struct Alan {
        QLineEdit* TFrm_Banka_Kart::*uye;
        const char* kolon;
        const char* baslik; // null: beside the editor before it
        QWidget* sayfa;
    };
    // Adding a column takes a member in the class and a line here. A line without a caption must
    // follow one that has a caption and sits on the same tab.
    const Alan alanlar[] = {
        {&TFrm_Banka_Kart::DB_BANKA_KODU, "BANKA_KODU", "Banka Kodu :", tab_genel},
        {&TFrm_Banka_Kart::DB_BANKA_ADI, "BANKA_ADI", "Banka Adı :", tab_genel},
        {&TFrm_Banka_Kart::DB_SUBE_KODU, "SUBE_KODU", "Şube Kodu/Adı :", tab_genel},
        {&TFrm_Banka_Kart::DB_SUBE_ADI, "SUBE_ADI", nullptr, tab_genel},
        {&TFrm_Banka_Kart::DB_HESAP_NO, "HESAP_NO", "Hesap No :", tab_genel},
        {&TFrm_Banka_Kart::DB_IBAN_NO, "IBAN_NO", "IBAN No :", tab_genel},
        {&TFrm_Banka_Kart::DB_HESAP_SAHIBI, "HESAP_SAHIBI", "Hesap Sahibi :", tab_genel},
        {&TFrm_Banka_Kart::DB_ACIKLAMA, "ACIKLAMA", "Açıklama :", tab_genel},
        {&TFrm_Banka_Kart::DB_YETKILI_ADI, "YETKILI_ADI", "Yetkili :", tab_yetkili},
        {&TFrm_Banka_Kart::DB_YETKILI_TEL, "YETKILI_TEL", "Telefon :", tab_yetkili},
        {&TFrm_Banka_Kart::DB_YETKLI_GSM, "YETKLI_GSM", "Gsm No :", tab_yetkili},
        {&TFrm_Banka_Kart::DB_YETKILI_FAKS, "YETKILI_FAKS", "Faks :", tab_yetkili},
        {&TFrm_Banka_Kart::DB_YETKLI_EMAIL, "YETKLI_EMAIL", "E-Posta :", tab_yetkili},
    };
    QHash<QWidget*, QFormLayout*> formlar;
    QHBoxLayout* satir = nullptr;
    for (const Alan& a : alanlar) {
        // A reference into the hash: a tab met for the first time yields null, and the form
        // assigned below is stored for that tab's later lines.
        QFormLayout*& form = formlar[a.sayfa];
        if (!form)
            form = new QFormLayout(a.sayfa);
        const QString kolon = QString::fromLatin1(a.kolon);
        auto* edit = namedLineEdit(a.sayfa, QStringLiteral("DB_%1").arg(kolon).toLatin1().constData());
        this->*a.uye = edit;
        m_binder->bind(edit, kolon);
        // Joins the row begun by the line before. SUBE_ADI lands beside SUBE_KODU, and stretch 2
        // against 1 gives the name twice the code's share of the width. The first line needs a
        // caption, since `satir` is still null there.
        if (!a.baslik) {
            satir->addWidget(edit, 2);
            continue;
        }
        satir = new QHBoxLayout;
        satir->addWidget(edit, 1);
        form->addRow(QString::fromUtf8(a.baslik), satir);
    }

    DB_NOTLAR = new QPlainTextEdit(tab_notlar);
    DB_NOTLAR->setObjectName(QStringLiteral("DB_NOTLAR"));
    // Tab types a tab character in the notes instead of moving to the next control.
    DB_NOTLAR->setTabChangesFocus(false);
    auto* notlar = new QVBoxLayout(tab_notlar);
    notlar->addWidget(DB_NOTLAR);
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
    // m_tek was built on Frm_Banka_Kart, the pointer mayOpen tests to keep a second card from
    // opening.
    m_tek.tut(this);
}

TFrm_Banka_Kart::~TFrm_Banka_Kart() = default;

// Expects the data set to be prepared and the mode to be set already. A view-only card loses
// "Yeni" and "Kaydet" but keeps "İptal", its way out.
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

// Starts another account without leaving the card. Nothing is committed here: the accounts entered
// so far share one transaction, so a later "Kaydet" commits them together and "İptal" rolls them
// back together.
void TFrm_Banka_Kart::bt_yeniClick()
{
    if (viewOnly() || !qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    cxPageControl1->setCurrentIndex(0);
    // What was typed must reach the data set before the post below, or it would be missing from
    // the stored row.
    m_binder->flush();
    // The account shown so far stays posted in the card's transaction.
    if (m_ds->isEditing())
        m_ds->post();
    m_ds->refresh();
    m_ds->insert();
    // Posted and reopened for editing, as editNew does for the first row, so the card again works
    // on a stored row.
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
    // If the row is not in edit state, it is put there so that the post below has something to
    // post.
    if (!m_ds->isEditing())
        m_ds->edit();
    m_ds->post();
    // Commits before others are told, since the card's own transaction hides its rows from them
    // until then. The retaining form keeps the data set usable, so the ID can still be read below.
    m_ds->transaction()->commitRetaining();
    TFrm_DataModule* dm = Frm_DataModule;
    if (dm->Tbl_Banka_Lkp->isActive())
        dm->Tbl_Banka_Lkp->fullRefresh();
    // The bank list reads itself again.
    qv::ui::bildir(qv::ui::Aile::Banka, m_ds->value(QStringLiteral("ID")).toLongLong());
    // Comes last, because closing the card closes the data set the ID was just read from.
    finish();
}

// cancel drops only the pending edit. The rollback is what removes rows already posted, such as
// the one editNew stored before the card appeared.
void TFrm_Banka_Kart::bt_iptalClick()
{
    m_ds->cancel();
    m_ds->transaction()->rollbackRetaining();
    finish();
}

void TFrm_Banka_Kart::finish()
{
    // FormCloseQuery and reject both refuse until this is set, so it must precede close().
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
    // m_ds came from the data module, so it is left alone once that is gone.
    if (!Frm_DataModule)
        return;
    m_ds->close();
    // The data set outlives the card, so a view must give back the right to modify it. viewOnly
    // reads the mode, hence the reset comes after this test.
    if (viewOnly())
        m_ds->setCanModify(true);
    Banka_Kart_Modu = 0;
}

namespace {

const QString kByIdSelect = QStringLiteral("Select * from banka where  ID = :ID");

DataSet* cardOn(const QString& select, const QVariant& id = {})
{
    return qv::accounts::kartSatiri(Frm_DataModule->Tbl_Banka_Kart, select, id);
}

// An open card is tested first: another opener would otherwise move Tbl_Banka_Kart to a different
// row underneath it.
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
    // The source row is loaded first, because insertCopy works from the row the data set stands
    // on.
    DataSet* ds = cardOn(kByIdSelect, id);
    if (!qv::accounts::kartBulundu(ds))
        return;
    qv::data::insertCopy(*ds);
    editNew(ds, parent);
}

void Banka_Kart_Duzenle(QWidget* parent, qint64 id)
{
    // The order matters: cardOn touches the data set only once mayOpen has agreed.
    if (!mayOpen(QStringLiteral("DEGISTIR")) || !qv::accounts::kartBulundu(cardOn(kByIdSelect, id)))
        return;
    show(parent);
}

void Banka_Kart_Incele(QWidget* parent, qint64 id)
{
    if (!mayOpen(QStringLiteral("INCELE")))
        return;
    if (!qv::accounts::kartSatiriIncele(Frm_DataModule->Tbl_Banka_Kart, kByIdSelect, id))
        return;
    // Set only when the row was found, as it is the closing card that clears it. Set before an
    // early return, it would make the next card view only.
    Banka_Kart_Modu = 2;
    show(parent);
}

#include "accounts/cari_bolge.h"

#include "accounts/accountsui_p.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/rights.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

TFrm_Cari_Bolge::TFrm_Cari_Bolge(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Cari_Bolge"));
    setWindowTitle(QStringLiteral("Cari Bölge Tanımları"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_ds = Frm_DataModule->Tbl_Cari_Bolge;

    m_model = new qv::data::DataSetModel(m_ds, this);
    m_model->setColumns({
        {QStringLiteral("ID"), QStringLiteral("Kodu"), nullptr, false},
        {QStringLiteral("BOLGE"), QStringLiteral("Bölge Adı"), nullptr, true},
    });
    cxGrid1 = new qv::accounts::Grid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_model);
    cxGrid1->setColumnHidden(0, true);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    m_model->bindSelection(cxGrid1->selectionModel());
    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFrm_Cari_Bolge::updateFooter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TFrm_Cari_Bolge::updateFooter);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TFrm_Cari_Bolge::updateFooter);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    btn_kayit_ekle = button("btn_kayit_ekle", QStringLiteral("Kayıt Ekle"));
    btn_kayit_sil = button("btn_kayit_sil", QStringLiteral("Kayıt Sil"));
    btn_kaydet = button("btn_kaydet", QStringLiteral("Kaydet"));
    btn_iptal = button("btn_iptal", QStringLiteral("İptal"));
    connect(btn_kayit_ekle, &QPushButton::clicked, this, &TFrm_Cari_Bolge::KayitEkleClick);
    connect(btn_kayit_sil, &QPushButton::clicked, this, &TFrm_Cari_Bolge::KayitSilClick);
    connect(btn_kaydet, &QPushButton::clicked, this, &TFrm_Cari_Bolge::KaydetClick);
    connect(btn_iptal, &QPushButton::clicked, this, &TFrm_Cari_Bolge::IptalClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_kayit_ekle);
    buttons->addWidget(btn_kayit_sil);
    buttons->addStretch();
    buttons->addWidget(btn_kaydet);
    buttons->addWidget(btn_iptal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1);
    layout->addWidget(lbl_kayit_sayisi);
    layout->addLayout(buttons);
    resize(420, 420);

    // Its keys act wherever the focus is, the grid's cell editor included.
    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(Qt::Key_Insert, btn_kayit_ekle);
    keys->bind(Qt::ShiftModifier | Qt::Key_Delete, btn_kayit_sil);
    keys->bind(Qt::Key_F2, btn_kaydet);
    keys->bind(Qt::Key_F3, btn_iptal);
    Frm_Cari_Bolge = this;
}

TFrm_Cari_Bolge::~TFrm_Cari_Bolge()
{
    if (Frm_Cari_Bolge == this)
        Frm_Cari_Bolge = nullptr;
}

void TFrm_Cari_Bolge::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrm_Cari_Bolge::FormShow()
{
    TFrm_DataModule::ensureOpen(m_ds);
    m_ds->recordCount();
    updateFooter();
}

void TFrm_Cari_Bolge::updateFooter()
{
    lbl_kayit_sayisi->setText(QString::number(m_ds->isActive() ? m_ds->fetchedCount() : 0));
}

void TFrm_Cari_Bolge::KayitEkleClick()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    m_ds->append();
    m_ds->post();
    const QModelIndex name = m_model->index(m_ds->recNo(), 1);
    cxGrid1->setFocus();
    cxGrid1->setCurrentIndex(name);
    cxGrid1->edit(name);
}

void TFrm_Cari_Bolge::KayitSilClick()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")))
        return;
    if (!m_ds->isActive() || m_ds->isEmpty()) {
        qv::platform::dialogs().warning(QStringLiteral("Silinecek kayıt bulunamadı !"), QStringLiteral("Uyarı"));
        return;
    }
    if (!qv::platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                          QStringLiteral("Dikkat")))
        return;
    // Accounts of the region are left without one (the database clears their reference).
    m_ds->remove();
    m_ds->fullRefresh();
}

void TFrm_Cari_Bolge::KaydetClick()
{
    m_done = true;
    cxGrid1->commitEditing();
    if (m_ds->isEditing())
        m_ds->post();
    m_ds->transaction()->commitRetaining();
    m_ds->fullRefresh();
    close();
}

void TFrm_Cari_Bolge::IptalClick()
{
    dropChanges();
    close();
}

void TFrm_Cari_Bolge::dropChanges()
{
    m_done = true;
    m_ds->cancel();
    m_ds->transaction()->rollbackRetaining();
    m_ds->fullRefresh();
}

void TFrm_Cari_Bolge::closeEvent(QCloseEvent* event)
{
    // Closed another way (Esc, the title bar): what was not saved is dropped,
    // not left behind in the shared transaction.
    if (!m_done)
        dropChanges();
    QDialog::closeEvent(event);
}

void Cari_Bolge_Ac(QWidget* parent)
{
    if (Frm_Cari_Bolge)
        return;
    auto* window = new TFrm_Cari_Bolge(parent);
    qv::platform::runModal(*window);
}

/*
 * Edits the account groups as a tree over the data module's shared Tbl_Cari_Grup. Each tree item
 * carries its row's PR_ID under Qt::UserRole, and that key is the sole link from an item back to
 * its row. Adding and deleting change the dataset first and then rebuild the whole tree, while a
 * rename travels the other way, from the item into the dataset. m_building is raised during a
 * rebuild so that the tree's own signals neither write to the dataset nor move its current row.
 */
#include "accounts/cari_grup.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "accounts/accountsui.h"
#include "shell/datamodule.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using qv::data::DataSet;

TFrm_Cari_Grup::TFrm_Cari_Grup(QWidget* parent)
    : TTanimPenceresi(parent, qv::accounts::cariTanimi("Frm_Cari_Grup", QStringLiteral("Cari Grup - İşlemler"),
                                                       Frm_DataModule->Tbl_Cari_Grup)),
      m_ds(dataSet())
{

    cxDBTreeList1 = new QTreeWidget(this);
    cxDBTreeList1->setObjectName(QStringLiteral("cxDBTreeList1"));
    cxDBTreeList1->setColumnCount(1);
    cxDBTreeList1->setHeaderLabels({QStringLiteral("Grup Adı")});
    // These triggers work only on items flagged editable, which buildTree sets; addGroup starts
    // the same editor from code.
    cxDBTreeList1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    delegeKur(cxDBTreeList1);

    btn_grup_islemler = new QToolButton(this);
    btn_grup_islemler->setObjectName(QStringLiteral("btn_grup_islemler"));
    btn_grup_islemler->setText(QStringLiteral("&Grup İşlemler"));
    btn_grup_islemler->setPopupMode(QToolButton::InstantPopup);
    // Strong focus lets the button take the focus by mouse click as well as by Tab. keyPressEvent
    // answers F2 and F3 only while this button has it.
    btn_grup_islemler->setFocusPolicy(Qt::StrongFocus);
    pm_grup = new QMenu(btn_grup_islemler);
    pm_grup->setObjectName(QStringLiteral("pm_grup"));
    mn_grup_ekle = pm_grup->addAction(QStringLiteral("Grup Ekle"));
    mn_grup_ekle->setObjectName(QStringLiteral("mn_grup_ekle"));
    mn_alt_grup_ekle = pm_grup->addAction(QStringLiteral("Alt Grup Ekle"));
    mn_alt_grup_ekle->setObjectName(QStringLiteral("mn_alt_grup_ekle"));
    // New groups are top-level ones; sub-groups are kept but not offered.
    mn_alt_grup_ekle->setVisible(false);
    pm_grup->addSeparator();
    mn_grup_sil = pm_grup->addAction(QStringLiteral("Grup Sil"));
    mn_grup_sil->setObjectName(QStringLiteral("mn_grup_sil"));
    btn_grup_islemler->setMenu(pm_grup);

    btn_kaydet = qv::platform::namedButton(this, "btn_kaydet", QStringLiteral("Kaydet"));
    btn_iptal = qv::platform::namedButton(this, "btn_iptal", QStringLiteral("İptal"));

    connect(mn_grup_ekle, &QAction::triggered, this, &TFrm_Cari_Grup::GrupEkleClick);
    connect(mn_alt_grup_ekle, &QAction::triggered, this, &TFrm_Cari_Grup::AltGrupEkleClick);
    connect(mn_grup_sil, &QAction::triggered, this, &TFrm_Cari_Grup::GrupSilClick);
    connect(btn_kaydet, &QPushButton::clicked, this, &TFrm_Cari_Grup::KaydetClick);
    connect(btn_iptal, &QPushButton::clicked, this, &TFrm_Cari_Grup::IptalClick);

    // A renamed node is the group's new name, posted at once.
    connect(cxDBTreeList1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // Changes made during a rebuild come from the dataset and must not be posted back to it.
        if (m_building)
            return;
        // The edited item need not be the dataset's current row, so the row is found by key before
        // it is edited. When the key is gone nothing is written.
        if (!m_ds->locate(QStringLiteral("PR_ID"), item->data(0, Qt::UserRole)))
            return;
        m_ds->edit();
        m_ds->fieldByName(QStringLiteral("PR_NAME")).setValue(item->text(0));
        m_ds->post();
    });
    // Keeps the dataset on the row of the selected item, which is also the row that buildTree
    // selects again after a rebuild. The item is null when the selection vanishes.
    connect(cxDBTreeList1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !m_building)
            m_ds->locate(QStringLiteral("PR_ID"), item->data(0, Qt::UserRole));
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_grup_islemler);
    buttons->addStretch();
    buttons->addWidget(btn_kaydet);
    buttons->addWidget(btn_iptal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxDBTreeList1);
    layout->addLayout(buttons);
    resize(420, 480);
}

TFrm_Cari_Grup::~TFrm_Cari_Grup() = default;

void TFrm_Cari_Grup::FormShow()
{
    // The card always asks for the groups; the tree needs them in any case.
    acikDegilseAc();
    buildTree();
}

// Works in two passes because a row may come before its parent. With rows (5, parent 9) and (9, no
// parent), the first pass creates both items and the second hangs 5 under 9; a single pass would
// not yet find 9 and would leave 5 at the top.
void TFrm_Cari_Grup::buildTree()
{
    m_building = true;
    cxDBTreeList1->clear();
    const int id = m_ds->fieldIndex(QStringLiteral("PR_ID"));
    const int parent = m_ds->fieldIndex(QStringLiteral("PR_PARENT"));
    const int name = m_ds->fieldIndex(QStringLiteral("PR_NAME"));
    const int rows = m_ds->recordCount();
    // Until the second pass attaches them, the items belong to no tree and are reachable through
    // this map alone.
    QHash<qint64, QTreeWidgetItem*> items;
    for (int row = 0; row < rows; ++row) {
        auto* item = new QTreeWidgetItem({m_ds->valueAt(row, name).toString()});
        item->setData(0, Qt::UserRole, m_ds->valueAt(row, id));
        // Tree items are not editable by default; without this flag neither a double click nor
        // editItem would open the editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        items.insert(m_ds->valueAt(row, id).toLongLong(), item);
    }
    for (int row = 0; row < rows; ++row) {
        QTreeWidgetItem* item = items.value(m_ds->valueAt(row, id).toLongLong());
        const QVariant p = m_ds->valueAt(row, parent);
        // An empty parent, the root value -1 or a parent that is gone: a top-level group.
        QTreeWidgetItem* up = p.isNull() || !p.isValid() ? nullptr : items.value(p.toLongLong());
        // A group that names itself as its parent is put at the top level instead of being made
        // its own child.
        if (up && up != item)
            up->addChild(item);
        else
            cxDBTreeList1->addTopLevelItem(item);
    }
    cxDBTreeList1->expandAll();
    // Reselects the dataset's current row, if there is one. m_building is still set, so the
    // selection handler does not search for the row it came from.
    if (m_ds->recNo() >= 0)
        cxDBTreeList1->setCurrentItem(itemOf(m_ds->value(QStringLiteral("PR_ID")).toLongLong()));
    m_building = false;
}

// Walks all levels of the tree, not just the top one, and returns null when no item carries the
// key.
QTreeWidgetItem* TFrm_Cari_Grup::itemOf(qint64 prId) const
{
    for (QTreeWidgetItemIterator it(cxDBTreeList1); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toLongLong() == prId)
            return *it;
    return nullptr;
}

// Gives 0 when nothing is selected; both callers test for a current item first, so they never pass
// that 0 on as a group.
qint64 TFrm_Cari_Grup::currentGroup() const
{
    const QTreeWidgetItem* item = cxDBTreeList1->currentItem();
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

// The row is posted before it has been given a name here, so that the rebuilt tree holds an item
// for it. The item is then found by its key and opened for typing, and the typed name is saved by
// the itemChanged handler as a second post.
void TFrm_Cari_Grup::addGroup(const QVariant& parent)
{
    m_ds->append();
    m_ds->fieldByName(QStringLiteral("PR_PARENT")).setValue(parent);
    m_ds->post();
    const qint64 id = m_ds->value(QStringLiteral("PR_ID")).toLongLong();
    buildTree();
    QTreeWidgetItem* item = itemOf(id);
    cxDBTreeList1->setFocus();
    cxDBTreeList1->setCurrentItem(item);
    cxDBTreeList1->editItem(item, 0);
}

void TFrm_Cari_Grup::GrupEkleClick()
{
    if (!hakVar(QStringLiteral("EKLE")))
        return;
    // A null parent makes buildTree place the new group at the top level.
    addGroup(QVariant());
}

void TFrm_Cari_Grup::AltGrupEkleClick()
{
    if (!hakVar(QStringLiteral("EKLE")) || !cxDBTreeList1->currentItem())
        return;
    addGroup(currentGroup());
}

// Both obstacles, sub-groups and accounts in the group, are checked before the confirmation, so
// the user is not asked about a deletion that would be refused.
void TFrm_Cari_Grup::GrupSilClick()
{
    if (!hakVar(QStringLiteral("SIL")) || !cxDBTreeList1->currentItem())
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    const qint64 id = currentGroup();
    // Asked in the groups' own transaction, so sub-groups not yet saved count too.
    const bool hasChild =
        qv::data::selectValue(dm->IBDatabase, dm->Tr_Tanim,
                              QStringLiteral("select first 1 1 from cari_grup WHERE PR_PARENT=?"), {id})
            .isValid();
    if (hasChild) {
        qv::platform::dialogs().info(QStringLiteral("Önce Alt grup silinmeli !"), QStringLiteral("Uyarı"),
                                     qv::platform::MessageIcon::Information);
        return;
    }
    // The query returns the constant 1 for at most one row, so a valid value means that some
    // account uses the group and an invalid one that none does.
    const bool used = qv::data::selectValue(dm->IBDatabase, dm->Tr_Tanim,
                                            QStringLiteral("select first 1 1 from CARI WHERE CARI_GRUP_ID=?"), {id})
                          .isValid();
    if (used) {
        qv::platform::dialogs().info(QStringLiteral("Bu cari grup silinemez !"), QStringLiteral("Bilgi"),
                                     qv::platform::MessageIcon::Information);
        return;
    }
    if (!qv::platform::dialogs().question(QStringLiteral("Bu kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat")))
        return;
    // The dataset is placed on the group by key right before removal, so the row deleted is the
    // one that was checked and confirmed above.
    if (m_ds->locate(QStringLiteral("PR_ID"), id))
        m_ds->remove();
    buildTree();
}

void TFrm_Cari_Grup::keyPressEvent(QKeyEvent* event)
{
    // "Kaydet" and "İptal" by key while the operations button has the focus.
    if (btn_grup_islemler->hasFocus()) {
        // Handled keys return here and go no further. With the focus in the tree the same F2 is
        // left alone, since on Windows it is the key that starts renaming an item.
        if (event->key() == Qt::Key_F2) {
            KaydetClick();
            return;
        }
        if (event->key() == Qt::Key_F3) {
            IptalClick();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void TFrm_Cari_Grup::FormClose()
{
    Cari_Grup_Modu = 0;
}

void Cari_Grup_Ac(QWidget* parent)
{
    qv::ui::tekModalAc<TFrm_Cari_Grup>(Frm_Cari_Grup, parent);
}

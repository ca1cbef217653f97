/*
 * Shows the product groups as a tree with editable names and carries each change back to the data
 * module's group dataset. The dataset is the source: agaciKur discards the tree and rebuilds it
 * from the rows, while adding or deleting a group changes the dataset first and then rebuilds.
 * Each tree item keeps its PR_ID under Qt::UserRole, which is the link back to its row. The
 * m_building flag separates the changes made by a rebuild from the names typed by the user, which
 * adDegisti posts.
 */
#include "stock/stok_grup.h"

#include "data/dataset.h"
#include "data/fieldvalue.h"
#include "data/statement.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

using qv::data::DataSet;
using qv::platform::dialogs;

namespace {

const QString kPrId = QStringLiteral("PR_ID");
const QString kPrParent = QStringLiteral("PR_PARENT");
const QString kPrName = QStringLiteral("PR_NAME");

DataSet* gruplar()
{
    return Frm_DataModule->Tbl_Stok_Grup;
}

// Whether the committed rows of a statement over one key are not empty.
bool kayitVar(const QString& sql, const QString& param, qint64 value)
{
    // Tbl_Tmp belongs to the data module, so it is closed before its SQL is replaced and again
    // once the answer is read. The eof test has to come before that last close.
    qv::data::Statement* tmp = Frm_DataModule->Tbl_Tmp;
    tmp->close();
    tmp->setSql(sql);
    tmp->setParam(param, value);
    tmp->execute();
    const bool var = !tmp->eof();
    tmp->close();
    return var;
}

} // namespace

TFrm_Stok_Grup::TFrm_Stok_Grup(QWidget* parent)
    : TTanimPenceresi(parent,
                      stokTanimi("Frm_Stok_Grup", QStringLiteral("Ürün Grupları - İşlemler"), gruplar(), false))
{

    cxDBTreeList1 = new QTreeWidget(this);
    cxDBTreeList1->setObjectName(QStringLiteral("cxDBTreeList1"));
    cxDBTreeList1->setColumnCount(1);
    cxDBTreeList1->setHeaderHidden(true);
    delegeKur(cxDBTreeList1);
    cxDBTreeList1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::SelectedClicked);
    // itemChanged also fires for changes made by code, so the setText and setData calls of a
    // rebuild arrive in adDegisti too; m_building keeps them out.
    connect(cxDBTreeList1, &QTreeWidget::itemChanged, this, &TFrm_Stok_Grup::adDegisti);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    GrupEkle1 = PopupMenu1->addAction(QStringLiteral("Grup Ekle"));
    GrupEkle1->setObjectName(QStringLiteral("GrupEkle1"));
    GrupSil1 = PopupMenu1->addAction(QStringLiteral("Grup Sil"));
    GrupSil1->setObjectName(QStringLiteral("GrupSil1"));
    connect(GrupEkle1, &QAction::triggered, this, &TFrm_Stok_Grup::GrupEkle1Click);
    connect(GrupSil1, &QAction::triggered, this, &TFrm_Stok_Grup::GrupSil1Click);
    cxDBTreeList1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the signal gives the position in viewport coordinates, so the viewport,
    // not the tree widget itself, maps it to the screen.
    connect(cxDBTreeList1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(cxDBTreeList1->viewport()->mapToGlobal(at)); });

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton3 = button("cxButton3", QStringLiteral("&Grup İşlemler"));
    cxButton3->setMenu(PopupMenu1);
    cxButton1 = button("cxButton1", QStringLiteral("Kaydet"));
    cxButton2 = button("cxButton2", QStringLiteral("İptal"));
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Stok_Grup::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Stok_Grup::cxButton2Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cxButton3);
    buttons->addStretch();
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxDBTreeList1);
    layout->addLayout(buttons);
    resize(420, 480);

    connect(gruplar(), &DataSet::resetDone, this, &TFrm_Stok_Grup::agaciKur);

    // The window previews keys: F2 and F3 act wherever the focus is.
    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(Qt::Key_F2, cxButton1);
    keys->bind(Qt::Key_F3, cxButton2);
}

TFrm_Stok_Grup::~TFrm_Stok_Grup() = default;

void TFrm_Stok_Grup::FormShow()
{
    // agaciKur leaves the tree empty while the dataset is inactive, so it has to run after this
    // call.
    acikDegilseAc();
    agaciKur();
    cxDBTreeList1->setFocus();
}

// Walks the tree comparing the stored PR_ID. The returned pointer lasts only until the next
// agaciKur, whose clear() deletes the items; keep the key, not the item, across a rebuild.
QTreeWidgetItem* TFrm_Stok_Grup::grupItem(qint64 prId) const
{
    for (QTreeWidgetItemIterator it(cxDBTreeList1); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toLongLong() == prId)
            return *it;
    return nullptr;
}

void TFrm_Stok_Grup::agaciKur()
{
    if (m_building)
        return;
    m_building = true;
    std::optional<qint64> odak;
    if (QTreeWidgetItem* current = cxDBTreeList1->currentItem())
        odak = current->data(0, Qt::UserRole).toLongLong();
    cxDBTreeList1->clear();

    DataSet* ds = gruplar();
    // An inactive dataset gives an empty tree. The flag must be dropped on this way out as well,
    // or later rebuilds and name edits would be ignored.
    if (!ds->isActive()) {
        m_building = false;
        return;
    }
    struct Grup {
        QString name;
        std::optional<qint64> parent;
    };
    QMap<qint64, Grup> grup; // by PR_ID: siblings come out in key order
    const int idCol = ds->fieldIndex(kPrId), parentCol = ds->fieldIndex(kPrParent), nameCol = ds->fieldIndex(kPrName);
    const int rows = ds->recordCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant parent = ds->valueAt(row, parentCol);
        Grup g{ds->valueAt(row, nameCol).toString(), std::nullopt};
        if (parent.isValid() && !parent.isNull())
            g.parent = parent.toLongLong();
        grup.insert(ds->valueAt(row, idCol).toLongLong(), g);
    }

    // A group goes under its parent unless the parent is missing or the
    // parents lead back to the group itself (such a loop would show nowhere).
    QMultiMap<qint64, qint64> cocuklar;
    QList<qint64> kokler;
    for (auto it = grup.cbegin(); it != grup.cend(); ++it) {
        const qint64 id = it.key();
        bool ust = it->parent && *it->parent != -1 && grup.contains(*it->parent);
        if (ust) {
            // Follows the parents upwards from the group. With 1 under 2 and 2 under 1, both reach
            // themselves and become top groups. A group 3 under 1 meets 1, 2 and then 1 again:
            // gorulen ends the walk, and 3 stays under 1. The contains test must precede grup[*p],
            // because QMap's operator[] would insert an empty group for an unknown key.
            QSet<qint64> gorulen{id};
            for (std::optional<qint64> p = it->parent; p && *p != -1 && grup.contains(*p); p = grup[*p].parent) {
                if (*p == id) {
                    ust = false;
                    break;
                }
                if (gorulen.contains(*p))
                    break;
                gorulen.insert(*p);
            }
        }
        if (ust)
            cocuklar.insert(*it->parent, id);
        else
            kokler << id;
    }

    // A std::function, so that the lambda can call itself by name. The recursion ends because the
    // groups of a parent loop were all made top groups above.
    std::function<void(QTreeWidgetItem*, qint64)> ekle = [&](QTreeWidgetItem* ustItem, qint64 id) {
        auto* item = ustItem ? new QTreeWidgetItem(ustItem) : new QTreeWidgetItem(cxDBTreeList1);
        item->setText(0, grup[id].name);
        item->setData(0, Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        QList<qint64> alt = cocuklar.values(id);
        // QMultiMap returns the values of one key latest insertion first; sorting restores the key
        // order that the top groups already have.
        std::sort(alt.begin(), alt.end());
        for (qint64 c : alt)
            ekle(item, c);
    };
    for (qint64 id : kokler)
        ekle(nullptr, id);
    cxDBTreeList1->expandAll();
    if (odak)
        if (QTreeWidgetItem* item = grupItem(*odak))
            cxDBTreeList1->setCurrentItem(item);
    m_building = false;
}

void TFrm_Stok_Grup::adDegisti(QTreeWidgetItem* item, int column)
{
    if (m_building || column != 0)
        return;
    DataSet* ds = gruplar();
    // Selecting an item does not move the dataset here, so the row is found by key before editing.
    // If it is gone, the typed name is dropped.
    if (!ds->locate(kPrId, item->data(0, Qt::UserRole)))
        return;
    ds->edit();
    ds->fieldByName(kPrName).setValue(item->text(0));
    ds->post();
}

void TFrm_Stok_Grup::GrupEkle1Click()
{
    if (!hakVar(QStringLiteral("EKLE")))
        return;
    // Comes before the rebuild below, which deletes the item that an open editor would belong to.
    delegate()->acikEditoruYaz();
    DataSet* ds = gruplar();
    TFrm_DataModule::ensureOpen(ds);
    // A sibling of the focused group; with none focused, a group of its own.
    QVariant parent;
    // The parent is read before append, which makes the new row the current one. With group 7
    // under 3 focused, the new group also gets 3; with nothing focused, parent stays an invalid
    // QVariant.
    if (QTreeWidgetItem* current = cxDBTreeList1->currentItem())
        if (ds->locate(kPrId, current->data(0, Qt::UserRole)))
            parent = ds->value(kPrParent);
    ds->append();
    ds->fieldByName(kPrParent).setValue(parent);
    ds->post();
    // The key is taken from the row just posted, so that its item can be found in the rebuilt tree
    // and its name opened for typing.
    const qint64 id = ds->fieldByName(kPrId).asInteger();
    agaciKur();
    if (QTreeWidgetItem* item = grupItem(id)) {
        cxDBTreeList1->setFocus();
        cxDBTreeList1->setCurrentItem(item);
        cxDBTreeList1->editItem(item, 0);
    }
}

void TFrm_Stok_Grup::GrupSil1Click()
{
    if (!hakVar(QStringLiteral("SIL")))
        return;
    delegate()->acikEditoruYaz();
    QTreeWidgetItem* current = cxDBTreeList1->currentItem();
    if (!current)
        return;
    const qint64 id = current->data(0, Qt::UserRole).toLongLong();
    // Both tests read what is saved: unsaved sub-groups and products are not seen.
    if (kayitVar(QStringLiteral("select * from STOK_grup WHERE PR_PARENT=:PARENT"), QStringLiteral("PARENT"), id)) {
        dialogs().warning(QStringLiteral("Önce Alt grup silinmeli !"), QStringLiteral("Uyarı"));
        return;
    }
    if (kayitVar(QStringLiteral("select * from STOK WHERE STOK_GRUP_ID=:PR_ID"), QStringLiteral("PR_ID"), id)) {
        dialogs().info(QStringLiteral("Bu grup silinemez !"), QStringLiteral("Bilgi"));
        return;
    }
    if (!dialogs().question(QStringLiteral("Bu kaydı silmek istiyor musunuz?"), QStringLiteral("Dikkat")))
        return;
    DataSet* ds = gruplar();
    // The earlier checks ran on a separate statement, so the dataset may stand on another row;
    // only the row found by this key is removed.
    if (ds->locate(kPrId, id))
        ds->remove();
    agaciKur();
}

void Stok_Grup_Ac()
{
    stokTanimAc(Frm_Stok_Grup);
}

/*
 * Edits the warehouses in the shared definitions window and lets each one take a kind by name
 * while its row stores the kind's ID. DepoModel turns the ID into a name for display, and
 * DepoTipiDelegate offers the names in a combo box and writes the chosen ID back. Both read the
 * data module's kinds dataset, which FormShow must open before the grid appears and FormClose
 * closes again. The extra button opens the kinds window modally and then rereads the warehouses.
 */
#include "stock/depo.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/fieldvalue.h"
#include "shell/datamodule.h"
#include "stock/depo_tipi.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

using qv::data::DataSet;

namespace {

// Names two columns at once: in the warehouses it holds the kind's ID, in the kinds dataset the
// kind's name.
const QString kDepoTipi = QStringLiteral("DEPO_TIPI");

DataSet* depoTipleri()
{
    return Frm_DataModule->Tbl_Depo_Tipi;
}

// The kind's name for a kind ID, read from the open kinds dataset.
QString tipAdi(const QVariant& id)
{
    DataSet* tipler = depoTipleri();
    // Without an ID, or while the kinds are closed, the cell is blank instead of failing during a
    // paint.
    if (!id.isValid() || id.isNull() || !tipler->isActive())
        return {};
    const int idCol = tipler->fieldIndex(QStringLiteral("ID"));
    const int adCol = tipler->fieldIndex(kDepoTipi);
    // Compared as text, so the two datasets need not deliver the ID in the same numeric type.
    const QString wanted = qv::data::variantToString(id);
    const int rows = tipler->recordCount();
    for (int row = 0; row < rows; ++row)
        if (qv::data::variantToString(tipler->valueAt(row, idCol)) == wanted)
            return tipler->valueAt(row, adCol).toString();
    return {};
}

// The kind column shows the kind's name; the row keeps its ID.
class DepoModel : public qv::data::DataSetModel {
public:
    using DataSetModel::DataSetModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the displayed text is replaced. The edit role still gives the raw ID, which the
        // delegate needs to find the matching entry.
        if (role == Qt::DisplayRole && index.isValid() && index.column() == columnOf(kDepoTipi))
            return tipAdi(DataSetModel::data(index, Qt::EditRole));
        return DataSetModel::data(index, role);
    }
};

// The kind is chosen from the kinds by name.
class DepoTipiDelegate : public TanimGridDelegate {
public:
    DepoTipiDelegate(qv::data::DataSetModel* model, QObject* parent) : TanimGridDelegate(parent), m_model(model) { }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const QString id = qv::data::variantToString(index.data(Qt::EditRole));
            // Index 0 is the blank entry, so a null or unknown ID ends there. With kinds 3 and 7
            // at indexes 1 and 2, ID 7 selects 2 and ID 9 selects 0.
            int at = 0;
            for (int i = 1; i < box->count(); ++i)
                if (qv::data::variantToString(box->itemData(i)) == id)
                    at = i;
            box->setCurrentIndex(at);
            return;
        }
        TanimGridDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Leaving the cell with the same kind writes nothing, so the row is not marked as
            // changed.
            if (qv::data::variantToString(box->currentData()) != qv::data::variantToString(index.data(Qt::EditRole)))
                model->setData(index, box->currentData(), Qt::EditRole);
            return;
        }
        TanimGridDelegate::setModelData(editor, model, index);
    }

protected:
    QWidget* editorOlustur(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != m_model->columnOf(kDepoTipi))
            return TanimGridDelegate::editorOlustur(parent, option, index);
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("ed_depo_tipi"));
        // Must stay first and without data: setEditorData falls back to index 0 and starts its
        // search at 1.
        box->addItem(QString());
        DataSet* tipler = depoTipleri();
        if (tipler->isActive()) {
            const int idCol = tipler->fieldIndex(QStringLiteral("ID"));
            const int adCol = tipler->fieldIndex(kDepoTipi);
            const int rows = tipler->recordCount();
            for (int row = 0; row < rows; ++row)
                box->addItem(tipler->valueAt(row, adCol).toString(), tipler->valueAt(row, idCol));
        }
        return box;
    }

private:
    qv::data::DataSetModel* m_model;
};

} // namespace

TFrm_Depo::TFrm_Depo(QWidget* parent)
    : TFrm_Tanim_Liste(parent,
                       stokTanimi("Frm_Depo", QStringLiteral("Depo Tanımları"), Frm_DataModule->Tbl_Depo, false))
{
    auto* model = new DepoModel(dataSet(), this);
    gridKur(QStringLiteral("Depo Kodu"),
            {{QStringLiteral("DEPO_ADI"), QStringLiteral("Depo Adı")}, {kDepoTipi, QStringLiteral("Depo Tipi")}}, model,
            new DepoTipiDelegate(model, this));
    cxButton5 = new QPushButton(QStringLiteral("Depo &Tipi Ekle"), this);
    cxButton5->setObjectName(QStringLiteral("cxButton5"));
    cxButton5->setAutoDefault(false);
    connect(cxButton5, &QPushButton::clicked, this, &TFrm_Depo::cxButton5Click);
    m_buttons->insertWidget(2, cxButton5);
}

TFrm_Depo::~TFrm_Depo() = default;

void TFrm_Depo::FormShow()
{
    // Opened before the base shows the rows, because tipAdi finds no names in a closed dataset.
    TFrm_DataModule::ensureOpen(depoTipleri());
    TFrm_Tanim_Liste::FormShow();
}

void TFrm_Depo::FormClose()
{
    // The data module may already be gone at this point, and depoTipleri would then dereference
    // null.
    if (Frm_DataModule)
        depoTipleri()->close();
}

void TFrm_Depo::cxButton5Click()
{
    // Typing in an open cell goes into the row before the modal window takes over.
    delegate()->acikEditoruYaz();
    Depo_Tipi_Ac();
    // The kinds window saved or undid the whole definitions transaction, this
    // window's unsaved rows included: show what the database now holds.
    if (dataSet()->isActive())
        dataSet()->fullRefresh();
    // Kind names are looked up while painting, so a renamed kind appears only after a repaint.
    cxGrid1->viewport()->update();
}

bool TFrm_Depo::kullaniliyor()
{
    // The union is filtered from outside, so the ID is bound once for all five tables, and the
    // first hit ends the search.
    static const QString sql = QStringLiteral(
        "select first 1 1 from (select DEPO_ID from STOK_HAREKET union all select DEPO_ID from FATURA_SATIR "
        "union all select DEPO_ID from IRSALIYE_SATIR union all select DEPO_ID from SIPARIS_SATIR "
        "union all select DEPO_ID from FIS_SATIR) where DEPO_ID = ?");
    return varMi(sql, dataSet()->value(QStringLiteral("ID")));
}

void Depo_Ac()
{
    stokTanimAc(Frm_Depo);
}

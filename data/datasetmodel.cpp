#include "data/datasetmodel.h"

#include <QTableView>

#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/displayformat.h"
#include "platform/formats.h"

#include <QItemSelectionModel>

namespace qv::data {

DataSetModel::DataSetModel(DataSet* ds, QObject* parent) : QAbstractTableModel(parent), m_ds(ds)
{
    // While the rows change, listeners that ask for more get nothing: rows
    // come one change at a time.
    connect(ds, &DataSet::aboutToReset, this, [this] {
        m_busy = true;
        beginResetModel();
    });
    connect(ds, &DataSet::resetDone, this, [this] {
        rebuildFieldMap();
        endResetModel();
        m_busy = false;
    });
    connect(ds, &DataSet::rowsAboutToBeInserted, this, [this](int first, int last) {
        m_busy = true;
        beginInsertRows({}, first, last);
    });
    connect(ds, &DataSet::rowsInserted, this, [this] {
        endInsertRows();
        m_busy = false;
    });
    connect(ds, &DataSet::rowsAboutToBeRemoved, this, [this](int first, int last) {
        m_busy = true;
        beginRemoveRows({}, first, last);
    });
    connect(ds, &DataSet::rowsRemoved, this, [this] {
        endRemoveRows();
        m_busy = false;
    });
    connect(ds, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    rebuildFieldMap();
}

void DataSetModel::setColumns(const QList<Column>& columns)
{
    beginResetModel();
    for (const auto& f : m_watched)
        if (f)
            disconnect(f, nullptr, this, nullptr);
    m_watched.clear();
    m_columns = columns;
    m_allFields = false;
    for (const Column& c : m_columns) {
        if (c.format && !m_watched.contains(c.format)) {
            m_watched << c.format;
            // A changed decimals setting repaints every amount.
            connect(c.format, &platform::DisplayFormat::changed, this, [this] {
                if (rowCount() > 0 && columnCount() > 0)
                    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            });
        }
    }
    rebuildFieldMap();
    endResetModel();
}

void DataSetModel::rebuildFieldMap()
{
    if (m_allFields) {
        m_columns.clear();
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            m_columns << Column{m_ds->fieldDef(i).name, m_ds->fieldDef(i).name, nullptr, false};
    }
    m_fieldIndex.clear();
    for (const Column& c : m_columns)
        m_fieldIndex << m_ds->fieldIndex(c.field);
}

int DataSetModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataSetModel::fieldOf(int column) const
{
    return column >= 0 && column < m_fieldIndex.size() ? m_fieldIndex[column] : -1;
}

void DataSetModel::showIn(QTableView* view)
{
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bindSelection(view->selectionModel());
}

void DataSetModel::bindSelection(QItemSelectionModel* selection)
{
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && m_ds->isActive() && m_ds->recNo() != current.row())
            m_ds->moveTo(current.row());
    });
    connect(m_ds, &DataSet::currentChanged, selection, [this, selection] {
        const int row = m_ds->recNo();
        if (row < 0 || row >= rowCount())
            return;
        if (selection->currentIndex().row() != row)
            selection->setCurrentIndex(index(row, qMax(0, selection->currentIndex().column())),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ds->isActive() ? 0 : m_ds->fetchedCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString DataSetModel::displayText(int row, int column) const
{
    const int fi = fieldOf(column);
    if (fi < 0)
        return {};
    const QVariant v = m_ds->valueAt(row, fi);
    if (!v.isValid() || v.isNull())
        return {};
    const platform::DisplayFormat* format = m_columns[column].format;
    if (v.metaType() == QMetaType::fromType<Numeric>()) {
        const Numeric n = v.value<Numeric>();
        return format ? format->format(n.units(), n.scale())
                      : platform::formatScaled(n.units(), n.scale(), n.scale(), false);
    }
    switch (v.metaType().id()) {
    case QMetaType::Double:
        return format ? format->format(v.toDouble()) : FieldValue(&m_ds->fieldDef(fi), v).asString();
    case QMetaType::LongLong:
        return format ? format->format(v.toLongLong(), 0) : QString::number(v.toLongLong());
    case QMetaType::QDate:
        return platform::formatDate(v.toDate());
    case QMetaType::QTime:
        return platform::formatTime(v.toTime());
    case QMetaType::QDateTime:
        return platform::formatDateTime(v.toDateTime());
    case QMetaType::QByteArray:
        return {};
    default:
        return v.toString();
    }
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole: {
        const int fi = fieldOf(index.column());
        return fi < 0 ? QVariant() : m_ds->valueAt(index.row(), fi);
    }
    case Qt::TextAlignmentRole: {
        const int fi = fieldOf(index.column());
        if (fi < 0)
            return {};
        const auto kind = m_ds->fieldDef(fi).kind;
        if (kind == FieldDef::Kind::Numeric || kind == FieldDef::Kind::Float || kind == FieldDef::Kind::Integer)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? m_columns[section].caption : QVariant();
    return section + 1;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < m_columns.size() && m_columns[index.column()].editable
        && m_ds->canModify())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int fi = fieldOf(index.column());
    if (fi < 0 || !m_ds->moveTo(index.row()))
        return false;
    m_ds->edit();
    try {
        m_ds->field(fi).setValue(value);
        m_ds->post();
    } catch (...) {
        // Bad input or a refused post: the row keeps what was saved.
        m_ds->cancel();
        throw;
    }
    return true;
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_busy && m_ds->isActive() && !m_ds->allFetched();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        m_ds->fetchMore(m_batch);
}

} // namespace qv::data

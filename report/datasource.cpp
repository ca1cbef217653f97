/*
 * Gives reports one view by row and field of two kinds of data: a dataset of the data layer and a
 * table kept in memory. Both adapters hold their object by QPointer and ask isOpen() before using
 * it, so a closed or destroyed object reads as no fields, no rows and current row -1. A
 * MemoryTable gets its fields first, then open() starts it empty, append() adds a row and
 * setValue() fills the current one. sameValue() is the equality that locate() searches with.
 */
#include "report/datasource.h"

#include "data/dataset.h"
#include "data/numeric.h"

#include <algorithm>
#include <stdexcept>

namespace qv::report {

DataSource::~DataSource() = default;

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Null and invalid count as the same absence: two missing values are equal, and a missing one
    // never equals a present one.
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    const int numericType = qMetaTypeId<data::Numeric>();
    if (a.userType() == numericType && b.userType() == numericType)
        return a.value<data::Numeric>() == b.value<data::Numeric>();
    if (a.userType() == numericType || b.userType() == numericType) {
        // An integer against an exact decimal: compare as decimals.
        const QVariant& n = a.userType() == numericType ? a : b;
        const QVariant& o = a.userType() == numericType ? b : a;
        bool ok = false;
        const qint64 i = o.toLongLong(&ok);
        // toLongLong() also succeeds on texts and doubles, so the type is checked too: an exact 5
        // equals the integer 5, but not the text "5".
        if (ok && (o.typeId() == QMetaType::LongLong || o.typeId() == QMetaType::Int))
            return n.value<data::Numeric>() == data::Numeric::fromInteger(i);
        return false;
    }
    return a == b;
}

// --- DataSetSource ---------------------------------------------------------

DataSetSource::DataSetSource(data::DataSet* dataSet) : m_ds(dataSet) {}

bool DataSetSource::isOpen() const
{
    return m_ds && m_ds->isActive();
}

QStringList DataSetSource::fieldNames() const
{
    QStringList names;
    if (isOpen())
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            names << m_ds->fieldDef(i).name;
    return names;
}

int DataSetSource::fieldIndex(const QString& name) const
{
    return isOpen() ? m_ds->fieldIndex(name) : -1;
}

int DataSetSource::rowCount()
{
    return isOpen() ? m_ds->recordCount() : 0;
}

bool DataSetSource::hasRow(int row)
{
    if (!isOpen() || row < 0)
        return false;
    // A few rows at a time, never the whole result for one row: the layout
    // looks at its clock only between rows, so a big batch of a procedure's
    // costly rows held the preview's turn far past its slice.
    constexpr int kBatch = 32;
    // With 64 rows fetched, row 64 asks for 32 more and row 100 for 37. A fetch that brings
    // nothing ends the loop, and the row does not exist.
    while (row >= m_ds->fetchedCount() && m_ds->fetchMore(std::max(kBatch, row + 1 - m_ds->fetchedCount())) > 0) {
    }
    return row < m_ds->fetchedCount();
}

QVariant DataSetSource::value(int row, int field) const
{
    return isOpen() ? m_ds->valueAt(row, field) : QVariant();
}

int DataSetSource::currentRow() const
{
    return isOpen() ? m_ds->recNo() : -1;
}

void DataSetSource::moveTo(int row)
{
    // Staying on the current row keeps a row in edit as it is.
    if (isOpen() && row >= 0 && m_ds->recNo() != row)
        m_ds->moveTo(row);
}

// --- MemoryTable -----------------------------------------------------------

MemoryTable::MemoryTable(QObject* parent) : QObject(parent) {}

void MemoryTable::addField(const QString& name)
{
    // Names are unique whatever their case; declaring one again changes nothing.
    if (fieldIndex(name) >= 0)
        return;
    m_fields << name.toUpper();
    // Rows already there grow by an empty value, so each row stays as wide as the field list.
    for (auto& row : m_rows)
        row.emplace_back();
}

int MemoryTable::fieldIndex(const QString& name) const
{
    // Names are stored in upper case and the name asked for is raised the same way, so "Ad" finds
    // "AD".
    return int(m_fields.indexOf(name.toUpper()));
}

// The methods that take a name go through here, so an unknown field throws instead of reading as
// empty.
int MemoryTable::checkedField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw std::invalid_argument(QStringLiteral("%1 alanı bulunamadı.").arg(name).toStdString());
    return i;
}

void MemoryTable::open()
{
    // The fields stay; opening an open table again also drops its rows.
    m_rows.clear();
    m_current = -1;
    m_open = true;
}

void MemoryTable::close()
{
    m_rows.clear();
    m_current = -1;
    m_open = false;
}

bool MemoryTable::moveTo(int row)
{
    // A row out of range leaves the current row as it was.
    if (row < 0 || row >= rowCount())
        return false;
    m_current = row;
    return true;
}

void MemoryTable::append()
{
    if (!m_open)
        throw std::logic_error("Tablo açık değil.");
    // The size builds a row of that many invalid values, one per field.
    m_rows.emplace_back(size_t(m_fields.size()));
    m_current = rowCount() - 1;
}

bool MemoryTable::locate(const QString& field, const QVariant& value)
{
    // An unknown field throws; without a match the current row stays where it was.
    const int f = checkedField(field);
    for (int r = 0; r < rowCount(); ++r) {
        if (sameValue(m_rows[size_t(r)][size_t(f)], value)) {
            m_current = r;
            return true;
        }
    }
    return false;
}

QVariant MemoryTable::value(int row, int field) const
{
    // value(field) passes the current row on unchecked, so -1 arrives here when there is none and
    // reads as empty.
    if (row < 0 || row >= rowCount() || field < 0 || field >= int(m_fields.size()))
        return {};
    return m_rows[size_t(row)][size_t(field)];
}

QVariant MemoryTable::value(const QString& field) const
{
    return value(m_current, checkedField(field));
}

void MemoryTable::setValue(const QString& field, const QVariant& value)
{
    const int f = checkedField(field);
    // A closed table ends here too, since close() sets the current row to -1.
    if (m_current < 0)
        throw std::logic_error("Tabloda satır yok.");
    m_rows[size_t(m_current)][size_t(f)] = value;
}

// --- MemoryTableSource -----------------------------------------------------

MemoryTableSource::MemoryTableSource(MemoryTable* table) : m_table(table) {}

bool MemoryTableSource::isOpen() const
{
    return m_table && m_table->isOpen();
}

QStringList MemoryTableSource::fieldNames() const
{
    return isOpen() ? m_table->fieldNames() : QStringList();
}

int MemoryTableSource::fieldIndex(const QString& name) const
{
    return isOpen() ? m_table->fieldIndex(name) : -1;
}

int MemoryTableSource::rowCount()
{
    return isOpen() ? m_table->rowCount() : 0;
}

QVariant MemoryTableSource::value(int row, int field) const
{
    return isOpen() ? m_table->value(row, field) : QVariant();
}

int MemoryTableSource::currentRow() const
{
    return isOpen() ? m_table->recNo() : -1;
}

void MemoryTableSource::moveTo(int row)
{
    if (isOpen())
        m_table->moveTo(row);
}

} // namespace qv::report

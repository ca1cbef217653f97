#pragma once

#include "data/dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>


namespace qv::report {

// What a slot of a report reads: rows of named fields. The report walks the
// rows by index; moveTo() lets the source's owner follow along (a detail
// dataset reopens for its master's row, a variable reads "the row being
// printed"), and the report puts the owner's current row back afterwards.
class DataSource {
public:
    virtual ~DataSource();

    // A closed source has no fields and no rows.
    virtual bool isOpen() const = 0;
    virtual QStringList fieldNames() const = 0;
    // Case-insensitive; -1 when there is no such field.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual int rowCount() = 0;
    // Whether the row exists, reading no further than it: a layout asks
    // for the rows one at a time, so a long result is read as it is laid out.
    virtual bool hasRow(int row) { return row >= 0 && row < rowCount(); }
    virtual QVariant value(int row, int field) const = 0;
    // The owner's current row, -1 when there is none.
    virtual int currentRow() const = 0;
    virtual void moveTo(int row) = 0;
};

// A dataset of the data layer. The dataset may be closed or destroyed after
// binding: it then reads as a closed source.
class DataSetSource : public DataSource {
public:
    explicit DataSetSource(data::DataSet* dataSet);

    data::DataSet* dataSet() const { return m_ds; }

    bool isOpen() const override;
    QStringList fieldNames() const override;
    int fieldIndex(const QString& name) const override;
    int rowCount() override;
    bool hasRow(int row) override;
    QVariant value(int row, int field) const override;
    int currentRow() const override;
    void moveTo(int row) override;

private:
    QPointer<data::DataSet> m_ds;
};

// An in-memory table: fields declared up front, rows appended and edited by
// the program, read by reports through MemoryTableSource. Values keep the
// type they were given (an exact Numeric stays exact).
class MemoryTable : public QObject {
    Q_OBJECT
public:
    explicit MemoryTable(QObject* parent = nullptr);

    void addField(const QString& name);
    const QStringList& fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const;

    bool isOpen() const { return m_open; }
    // Open starts with no rows; close drops them.
    void open();
    void close();

    int rowCount() const { return int(m_rows.size()); }
    int recNo() const { return m_current; }
    bool moveTo(int row);
    // Appends an empty row and makes it current.
    void append();
    // First row, from the current one on, whose field equals the value
    // exactly; it becomes current.
    bool locate(const QString& field, const QVariant& value);

    QVariant value(int row, int field) const;
    QVariant value(const QString& field) const;
    // Writes a field of the current row.
    void setValue(const QString& field, const QVariant& value);

private:
    int checkedField(const QString& name) const;

    QStringList m_fields;
    std::vector<std::vector<QVariant>> m_rows;
    int m_current = -1;
    bool m_open = false;
};

class MemoryTableSource : public DataSource {
public:
    explicit MemoryTableSource(MemoryTable* table);

    bool isOpen() const override;
    QStringList fieldNames() const override;
    int fieldIndex(const QString& name) const override;
    int rowCount() override;
    QVariant value(int row, int field) const override;
    int currentRow() const override;
    void moveTo(int row) override;

private:
    QPointer<MemoryTable> m_table;
};

// Values compare as the report's groups and the table's locate need: exact
// decimals by value whatever their scale, everything else by QVariant.
bool sameValue(const QVariant& a, const QVariant& b);

} // namespace qv::report

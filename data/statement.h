#pragma once

#include "data/fieldvalue.h"
#include "data/transaction.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace qv::data {

class Database;
class PreparedSql;
class RowSink;

// An ad-hoc statement in one transaction, for the short checks and updates
// windows run beside their datasets: set the text, bind the values, execute,
// read the rows of a select. Writes are committed by the caller (usually a
// retaining commit of the transaction).
class Statement {
public:
    Statement(Database* db, Transaction* tr);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Transaction* transaction() const { return m_tr; }

    // Replaces the text; the statement is prepared again on the next execute.
    // ':name' markers are named parameters, '?' markers positional ones;
    // without namedParams the text goes as it is (PSQL blocks use ':name'
    // for their own variables).
    void setSql(const QString& sql, bool namedParams = true);
    const QString& sql() const { return m_text; }
    void setParam(const QString& name, const QVariant& value);
    void setParam(int index, const QVariant& value);
    void setParams(const QVariantList& values);

    // The engine's plan for the text, prepared without running it.
    QString plan();

    // Runs it. A select is left on its first row (eof() when there is none).
    void execute();
    // Runs a select and gives every row to `sink` as the engine's message
    // holds it, no QVariant per cell: for reads of a whole table. Left at eof().
    void executeInto(RowSink& sink);
    // Rows changed by the last insert, update or delete.
    unsigned rowsAffected();
    bool eof() const { return m_eof; }
    void next();
    void close();

    int fieldCount() const;
    int fieldIndex(const QString& name) const;
    FieldValue fieldByName(const QString& name) const;
    FieldValue field(int index) const;
    QVariant value(const QString& name) const { return fieldByName(name).value(); }

private:
    void prepareAndBind();

    Database* m_db;
    Transaction* m_tr;
    QString m_text;
    bool m_parseNames = true;
    std::unique_ptr<PreparedSql> m_stmt;
    QVector<QVariant> m_named;
    QStringList m_namedKeys;
    QVariantList m_positional;
    QVector<QVariant> m_row;
    bool m_eof = true;
};

// Runs one statement and returns the first column of its first row (an
// invalid QVariant when there is none): counts, sums, existence checks.
QVariant selectValue(Database* db, Transaction* tr, const QString& sql, const QVariantList& params = {});

// One reading of kept figures (balances, on hand, monthly sums): a short
// read-only snapshot transaction, begun by its first statement and ended
// when this goes out of scope, so every sum in it is true at one moment
// even while the background fold commits.
class SnapshotRead {
public:
    explicit SnapshotRead(Database* db) : m_tr(db, TransactionOptions::readSnapshot()) {}
    Transaction* transaction() { return &m_tr; }

private:
    Transaction m_tr;
};

// selectValue in a snapshot of its own.
QVariant selectSnapshotValue(Database* db, const QString& sql, const QVariantList& params = {});

} // namespace qv::data

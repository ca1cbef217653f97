#pragma once

#include "data/datasetrows.h"
#include "data/fielddef.h"
#include "data/fieldvalue.h"
#include "data/keyedrows.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qv::data {

class Database;
class DataSet;
class PreparedSql;
class Transaction;

// A live handle on one column of a dataset's current row (or of the row
// being edited). Reads follow the row; writes need the dataset in edit or
// insert state.
class Field {
public:
    Field(DataSet* ds, int index) : m_ds(ds), m_index(index) {}

    const FieldDef& def() const;
    const QString& name() const { return def().name; }
    int index() const { return m_index; }

    QVariant value() const;
    FieldValue read() const { return FieldValue(&def(), value()); }
    bool isNull() const { return read().isNull(); }
    QString asString() const { return read().asString(); }
    qint64 asInteger() const { return read().asInteger(); }
    int asInt() const { return read().asInt(); }
    Numeric asNumeric() const { return read().asNumeric(); }
    double asDouble() const { return read().asDouble(); }
    QDate asDate() const { return read().asDate(); }
    QTime asTime() const { return read().asTime(); }
    QDateTime asDateTime() const { return read().asDateTime(); }
    QByteArray asBytes() const { return read().asBytes(); }
    bool isTrueFlag() const { return read().isTrueFlag(); }

    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

private:
    DataSet* m_ds;
    int m_index;
};

enum class LocateOption { None = 0, CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// A dataset over fixed select, insert, update, delete and refresh statements,
// the way every window of the program works: a new row takes its key from a
// generator before it is posted, a posted row is at once an insert or update
// in the dataset's transaction (so the database's triggers run there and
// then), and the row is read back through the refresh statement.
//
// Several copies of the program may edit one row. A dataset that writes one
// table (setTableStatements, setUpdateTable) updates only the columns the
// user changed and finds the row by its key and the values it read for
// them (blobs too, a note of any length), so another copy's committed edit
// is never overwritten; an update or
// delete that finds no row fails with DbError::rowChangedText() and leaves
// the dataset as it was, the edit still pending.
//
// Parameters in the statements are ":NAME" markers. In insert, update,
// delete and refresh statements ":X" and ":NEW_X" take the row's value of
// column X and ":OLD_X" the value it had before the edit. In the select they
// come from setParam(), else from the master's current row.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    DataSet(Database* db, Transaction* tr, QObject* parent = nullptr);
    ~DataSet() override;

    Database* database() const { return m_db; }
    Transaction* transaction() const { return m_tr; }

    void setSelectSql(const QString& sql);
    const QString& selectSql() const { return m_selectText; }
    void setInsertSql(const QString& sql);
    void setUpdateSql(const QString& sql);
    void setDeleteSql(const QString& sql);
    void setRefreshSql(const QString& sql);
    // The table whose changed columns an update writes and whose row a
    // delete removes, both by the key; explicit update and delete
    // statements win over it.
    void setWriteTable(const QString& table, const QStringList& columns, const QString& key);
    // The column a new row's key goes into, and the generator it comes from.
    void setKeyField(const QString& field, const QString& generator);
    const QString& keyField() const { return m_keyField; }
    // Modify statements derived from the select: the columns of this table
    // that the select returns, except the read-only ones (those the database
    // computes), written by the key. Statements set explicitly win.
    void setUpdateTable(const QString& table, const QString& key = QStringLiteral("ID"),
                        const QStringList& readOnlyColumns = {});

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_params.value(name.toUpper()); }
    void clearParams();
    // Values for '?' markers of the select, in order (criteria of lists).
    void setPositionalParams(const QVariantList& values) { m_positional = values; }
    // Rows read by key a page at a time, for a list whose keys were found
    // elsewhere (a search held in memory): each '?' marker of the select takes
    // one key of the page (a page is as many keys as there are markers, the
    // last one filled up with NULL), and the rows come in the order of `keys`
    // whatever order the database returns a page in. A key without a row is
    // skipped. Until the next setSelectSql().
    void setKeyPages(const QString& keyField, QVector<qint64> keys);

    // Columns filled in by key once the rows are fetched, for a figure that a
    // subquery in the select would compute again for every row: the select
    // returns each of `fields` as a NULL of its type, and every batch of
    // fetched rows (a posted or refreshed row too) reads them by the rows'
    // `keyField` through `sql`, whose "%1" stands for '?' markers that each
    // take one key ("... where X in (%1)"), and whose rows are a key and then
    // the fields in order. A key's several rows are added up as SUM adds them
    // (a kept table's rows per warehouse and transaction); a key without any
    // keeps NULL. `allSql`, when given, reads every key's rows at once: a long
    // batch (a list read through to its end) takes that instead. The lookup
    // stays over later selects.
    struct KeyLookup {
        QString keyField;
        QStringList fields;
        QString sql;
        QString allSql;
    };
    void setKeyLookup(KeyLookup lookup);

    // The rows are read in a read-only snapshot transaction of the
    // dataset's own, begun anew at each open and ended once the last row is
    // in (or at close): every row, every batch and every key lookup of one
    // open shows the database at one moment, as a sum over a kept table's
    // rows must be read. Writes still go through the dataset's transaction,
    // whose own uncommitted rows the snapshot does not see.
    void setReadsInSnapshot(bool on) { m_readSnapshot = on; }
    bool readsInSnapshot() const { return m_readSnapshot; }

    // The select gives one row at most (a key, ROWS 1): opened as a
    // singleton, one trip to a server where a cursor and its fetch take two.
    // Embedded, where there are no trips, it opens as any select.
    void setSingleRow(bool single) { m_singleRow = single; }

    // A new row's key is drawn, the row inserted and read back by one
    // statement wherever the insert and refresh statements can be put
    // together (no '?' marker, no parameter of no type): one execute where
    // the three take three, and one trip to a server. Until the post the key
    // is drawn only when something reads it. With this on (a till's lines,
    // one per scan) the key stays NULL from the append to the post even
    // when read, so nothing but the post goes to the server.
    void setInsertInOneTrip(bool on) { m_oneTripInsert = on; }

    // Master-detail: the select's parameters come from the master's current
    // row, and the dataset reopens when the master moves to another row.
    void setMaster(DataSet* master);
    DataSet* master() const { return m_master; }
    // A posted or deleted row re-reads the master's current row, so totals
    // the database recomputed on the header show at once. A row inserted in
    // one trip reads it in the same statement where the master reads in the
    // same transaction.
    void setRefreshMasterOnPost(bool on) { m_refreshMaster = on; }
    // View only: edits end silently (Abort) while modification is removed.
    void setCanModify(bool on) { m_canModify = on; }
    bool canModify() const { return m_canModify; }

    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    // Rows fetched so far; recordCount() fetches them all.
    int fetchedCount() const { return m_rows.size(); }
    bool allFetched() const;
    int fetchMore(int count);
    int recordCount();
    bool isEmpty();

    int recNo() const { return m_current; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void next();
    void prior();
    void last();
    bool moveTo(int row);

    bool locate(const QString& field, const QVariant& value, LocateOptions options = LocateOption::None);
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = LocateOption::None);

    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef& fieldDef(int index) const { return m_fields.at(size_t(index)); }
    int fieldIndex(const QString& name) const;
    Field fieldByName(const QString& name);
    Field field(int index) { return Field(this, index); }
    // The current row's (or edit buffer's) value of a column.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    // A row's value as views show it: the edit buffer for the row being edited.
    QVariant valueAt(int row, int column) const;

    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    void refresh();
    void fullRefresh();
    bool isModified() const { return m_modifiedAny; }

signals:
    void stateChanged();
    void currentChanged();
    // A new row exists and has its key: the place for default values.
    void newRecord();
    void beforePost();
    void afterPost();
    void beforeDelete();
    void afterDelete();
    void afterCancel();
    void aboutToReset();
    void resetDone();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int row);

private:
    friend class Field;

    using Row = QVector<QVariant>;

    PreparedSql* statement(std::unique_ptr<PreparedSql>& slot, const QString& text, Transaction* tr = nullptr);
    // The transaction the rows are read in: the snapshot, when the dataset
    // reads in one (begun here when none is running), else its own.
    Transaction* reader();
    void endSnapshot();
    PreparedSql* writeStatement(const QString& text);
    QString changedColumnsUpdate() const;
    void executeWrite(PreparedSql& s);
    void bindModifyParams(PreparedSql& s, const Row& values, const Row& old);
    void bindSelectParams(PreparedSql& s);
    bool ensureRow(int row);
    bool readKeyPage(std::vector<Row>& batch);
    std::vector<int> lookupColumns() const;
    void lookUp(DataSetRows::Staging& batch);
    void lookUpRow(Row& row);
    void readLookup(const QVector<qint64>& keys, KeyedRows& found);
    void readLookupAll();
    bool openSingle(PreparedSql& s);
    void fetchAll();
    void startNewRow(int position);
    QVariant drawKey();
    // The new row's key drawn now when column `index` is it and still to come.
    void keyWhenRead(int index) const;
    PreparedSql* oneTripInsert();
    // The block's part that reads the master's row again after the insert
    // (its triggers may have recomputed it); empty where it cannot go there.
    struct MasterPart {
        QStringList names;
        QStringList declared;
        QStringList outputs;
        QStringList into;
        QString select;
    };
    MasterPart masterPart();
    bool insertInOneTrip(Row& fresh, bool& masterRead);
    // The value bindModifyParams binds to parameter `index` of `s`.
    QVariant modifyParam(PreparedSql& s, int index, const Row& values, const Row& old);
    // The row its refresh statement reads again; whether there is one to read.
    bool refreshable() const;
    Row refreshBase() const;
    // What refresh() makes of the row its statement read again (found or not).
    void takeRefresh(bool found, const Row& got);
    void setFieldValue(int index, const QVariant& value);
    bool readBack(const Row& values, Row& out);
    // A select's first row, if any: in one trip to a server.
    bool readFirst(PreparedSql& s, Row& row);
    void takeRefreshed(const PreparedSql& refresh, const Row& got, Row& out);
    // A modify or refresh statement's names as the dataset's columns (-1:
    // none), found once per preparation of it and of the select: every post
    // binds and reads back by them.
    struct Resolved {
        std::vector<int> params;
        // The parameter takes the value before the edit (":OLD_X").
        std::vector<bool> old;
        std::vector<int> columns;
    };
    const Resolved& resolved(const PreparedSql& s);
    void removeCurrentRow();
    void masterMoved();
    QVariantList masterValues() const;
    void checkModifiable();
    void checkActive() const;
    void setState(State s);

    Database* m_db;
    Transaction* m_tr;
    bool m_readSnapshot = false;
    std::unique_ptr<Transaction> m_snapshot;
    QString m_selectText;
    QString m_insertText;
    QString m_updateText;
    QString m_deleteText;
    QString m_refreshText;
    std::unique_ptr<PreparedSql> m_select;
    std::unique_ptr<PreparedSql> m_insert;
    std::unique_ptr<PreparedSql> m_update;
    std::unique_ptr<PreparedSql> m_delete;
    std::unique_ptr<PreparedSql> m_refresh;
    std::unique_ptr<PreparedSql> m_generator;
    bool m_oneTripInsert = false;
    // Built once from the insert and refresh statements; unusable: tried and
    // they could not be put together.
    std::unique_ptr<PreparedSql> m_oneTrip;
    bool m_oneTripUnusable = false;
    // The refresh's output that brings the block's key back (-1: an output of its own).
    int m_oneTripKeyOut = -1;
    // The master's refresh as the block reads it (its text, -1: not in the
    // block), from the block's output m_oneTripMasterAt on.
    QString m_oneTripMasterText;
    DataSet* m_oneTripMaster = nullptr;
    int m_oneTripMasterAt = -1;
    int m_oneTripParams = 0;
    Row m_oneTripMasterRow;
    // The new row's key is to be drawn at its post.
    bool m_keyDeferred = false;
    int m_keyIndex = -1;
    QString m_keyField;
    QString m_generatorName;
    QString m_updateTable;
    QString m_updateKey;
    QStringList m_readOnlyColumns;
    QString m_writeTable;
    QString m_writeKey;
    QStringList m_writeColumns;
    // By the statement's preparation, a number no other preparation ever
    // takes again: a statement freed and another made at its address, or
    // one prepared again, is never taken for what was learnt of the first.
    // Filled for the select's description m_resolvedFor, emptied with it.
    std::unordered_map<quint64, Resolved> m_resolved;
    quint64 m_resolvedFor = 0;
    Resolved m_unprepared;
    // Prepared updates by the set of columns they write.
    QHash<QString, std::shared_ptr<PreparedSql>> m_writeStatements;
    void deriveStatements();

    QHash<QString, QVariant> m_params;
    QVariantList m_positional;
    bool m_keyPaged = false;
    bool m_singleRow = false;
    // Opened as a singleton: its row, if any, waits for the first fetch.
    bool m_singleOpen = false;
    std::optional<Row> m_singleFound;
    QString m_pageKeyField;
    QVector<qint64> m_pageKeys;
    qsizetype m_pagePos = 0;
    KeyLookup m_lookup;
    // By the number of keys they take: a screen's few, a long fetch's many.
    std::unique_ptr<PreparedSql> m_lookupFew;
    std::unique_ptr<PreparedSql> m_lookupMany;
    std::unique_ptr<PreparedSql> m_lookupAll;
    // Every key's row, once read whole (until the last row is in).
    bool m_lookupAllRead = false;
    KeyedRows m_lookupAllRows;
    QPointer<DataSet> m_master;
    QVariantList m_masterValues;
    bool m_refreshMaster = false;
    bool m_canModify = true;

    std::vector<FieldDef> m_fields;
    QHash<QString, int> m_fieldIndex;
    // The preparation of the select whose columns m_fields holds.
    quint64 m_describedBy = 0;
    DataSetRows m_rows;
    bool m_cursorDone = true;
    bool m_resetting = false;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;

    Row m_buffer;
    Row m_old;
    std::vector<bool> m_modified;
    bool m_modifiedAny = false;
    int m_insertedAt = -1;
};

// Fills the insert, update, delete and refresh statements of a dataset that
// edits the given columns of one table by its key, the usual shape of the
// fixed statements. The key column need not be among the columns.
void setTableStatements(DataSet& ds, const QString& table, const QStringList& columns,
                        const QString& key = QStringLiteral("ID"));

// Inserts a new row holding the current row's values in every column but
// the key (which the new row takes from its generator): a copy to edit.
void insertCopy(DataSet& ds);

Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

} // namespace qv::data

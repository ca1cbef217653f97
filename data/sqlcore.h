#pragma once

// A prepared statement with its message buffers, shared by DataSet and
// Statement. Named parameters (":ID", ":OLD_ID") are turned into '?' markers
// once; values are always bound, never pasted into the text.

#include "data/fielddef.h"
#include "data/rowsink.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace qv::data {

class Database;
class Transaction;

// The statement text with ":name" markers replaced by '?'. A '?' in the
// text stays a positional marker (empty name). Strings, quoted names and
// comments are left alone.
struct ParsedSql {
    QString sql;
    QStringList params;
};
ParsedSql parseNamedParams(const QString& sql);
// The text with each ":name" marker renamed ":<prefix>NAME", so it can sit
// in a block beside another statement of the same names; nullopt when it
// has a '?' marker, which a block's body cannot take.
std::optional<QString> prefixNamedParams(const QString& sql, const QString& prefix);

// For tests: called as a cursor is about to open (0: its transaction has
// begun, the engine has read nothing) and after each row it fetched (1,
// 2, ...), with the transaction it reads in and its statement, so a test can
// commit another attachment's work inside one reading. Empty in the program.
using FetchHook = std::function<void(Transaction* tr, const QString& sql, int fetched)>;
void setFetchHook(FetchHook hook);

class PreparedSql {
public:
    PreparedSql(Database* db, const QString& sql, bool namedParams = true);
    // The text as it stands, its '?' markers bound by these names.
    PreparedSql(Database* db, const QString& sql, const QStringList& paramNames);
    ~PreparedSql();
    PreparedSql(const PreparedSql&) = delete;
    PreparedSql& operator=(const PreparedSql&) = delete;

    const QString& text() const { return m_text; }
    // Prepares on first use; the prepared form outlives transactions.
    void prepare(Transaction* tr);
    bool isPrepared() const { return m_stmt != nullptr; }
    // Tells one preparation from every other of any statement (0: none), so
    // what was learnt from a description is known to still hold.
    quint64 preparation() const { return m_preparation; }
    // The engine's plan of the prepared statement ("PLAN ...").
    QString plan();
    bool isSelect();
    // A searched update or delete: the statements whose row count says
    // whether the row they aimed at was there.
    bool isUpdateOrDelete() const;

    const QStringList& paramNames() const { return m_params; }
    const std::vector<FieldDef>& paramDefs() const { return m_paramDefs; }
    const std::vector<FieldDef>& outputDefs() const { return m_outputDefs; }
    // The type of a parameter or output as a declaration writes it
    // ("NUMERIC(18, 4)", "VARCHAR(40) CHARACTER SET WIN1254"); empty for a
    // type that has no such name (an untyped parameter).
    QString paramType(int index) const;
    QString outputType(int index) const;

    void bind(Transaction* tr, int index, const QVariant& value);

    // Runs a statement without a cursor. When it has outputs (RETURNING,
    // EXECUTE PROCEDURE) they land in *out.
    void execute(Transaction* tr, QVector<QVariant>* out = nullptr);
    unsigned affectedRows();

    void openCursor(Transaction* tr);
    bool cursorOpen() const { return m_cursor != nullptr; }
    // False when the cursor is exhausted (it is then closed).
    bool fetch(Transaction* tr, QVector<QVariant>& row);
    // The same, the row's values handed to `sink` as they came.
    bool fetchInto(Transaction* tr, RowSink& sink);
    void closeCursor();
    // The first row of a select, if any. A cursor, not a singleton execute:
    // that one makes the engine look for a second row through an exception.
    bool fetchOne(Transaction* tr, QVector<QVariant>& row);

    // Releases the server-side statement (before a detach).
    void release();
    // The connection was destroyed first.
    void databaseGone() { m_db = nullptr; }

private:
    void readRow(Transaction* tr, QVector<QVariant>& row);
    void readRow(Transaction* tr, RowSink& sink);
    struct Slot;
    static QString typeName(const Slot& s);

    Database* m_db;
    QString m_text;
    QString m_sql;
    QStringList m_params;
    Firebird::IStatement* m_stmt = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    int m_fetched = 0;
    Firebird::IMessageMetadata* m_inMeta = nullptr;
    Firebird::IMessageMetadata* m_outMeta = nullptr;
    std::vector<unsigned char> m_inBuf;
    std::vector<unsigned char> m_outBuf;
    std::vector<FieldDef> m_paramDefs;
    std::vector<FieldDef> m_outputDefs;
    struct Slot {
        unsigned type;
        unsigned subType;
        unsigned length;
        unsigned offset;
        unsigned nullOffset;
        unsigned charSet;
        int scale;
    };
    std::vector<Slot> m_inSlots;
    std::vector<Slot> m_outSlots;
    unsigned m_stmtType = 0;
    quint64 m_preparation = 0;
};

} // namespace qv::data

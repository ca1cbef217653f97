/*
 * Runs one SQL text at a time inside a transaction supplied by the caller. Setting the text drops
 * the previous preparation and all parameter values, so values must be set after it. Running
 * closes any open cursor, prepares on first use and binds every marker, then either steps through
 * rows one at a time or streams them to a sink. The closing helpers wrap this sequence for
 * single-value reads.
 */
#include "data/statement.h"

#include "data/dberror.h"
#include "data/sqlcore.h"
#include "data/transaction.h"

namespace qv::data {

Statement::Statement(Database* db, Transaction* tr) : m_db(db), m_tr(tr) {}

// Defined here because the header only forward-declares PreparedSql, and unique_ptr needs the
// complete type to delete it.
Statement::~Statement() = default;

void Statement::setSql(const QString& sql, bool namedParams)
{
    close();
    m_text = sql;
    m_parseNames = namedParams;
    m_stmt.reset();
    m_named.clear();
    m_namedKeys.clear();
    m_positional.clear();
}

void Statement::setParam(const QString& name, const QVariant& value)
{
    // prepareAndBind() looks names up case-sensitively, so keys are kept in upper case.
    const QString key = name.toUpper();
    const qsizetype i = m_namedKeys.indexOf(key);
    if (i >= 0) {
        m_named[i] = value;
    } else {
        m_namedKeys << key;
        m_named << value;
    }
}

void Statement::setParam(int index, const QVariant& value)
{
    // Gaps are filled with invalid values: index 2 on an empty list leaves three entries, the
    // first two invalid.
    while (m_positional.size() <= index)
        m_positional << QVariant();
    m_positional[index] = value;
}

void Statement::setParams(const QVariantList& values)
{
    m_positional = values;
}

QString Statement::plan()
{
    if (!m_stmt)
        m_stmt = std::make_unique<PreparedSql>(m_db, m_text, m_parseNames);
    m_stmt->prepare(m_tr);
    return m_stmt->plan();
}

void Statement::prepareAndBind()
{
    close();
    if (!m_stmt)
        m_stmt = std::make_unique<PreparedSql>(m_db, m_text, m_parseNames);
    m_stmt->prepare(m_tr);
    const QStringList& names = m_stmt->paramNames();
    // Counts positional values used, not markers passed. With markers :A and ?, no value named A
    // and positional values 5 and 7, :A takes 5 and ? takes 7.
    int positional = 0;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty()) {
            // Past the end of the list, value() yields an invalid QVariant, so a '?' without a
            // value does not throw as an unmatched name does.
            m_stmt->bind(m_tr, i, m_positional.value(positional++));
            continue;
        }
        const qsizetype k = m_namedKeys.indexOf(names[i]);
        if (k < 0) {
            // The windows' pattern: the first parameter set by position.
            if (positional < m_positional.size()) {
                m_stmt->bind(m_tr, i, m_positional.value(positional++));
                continue;
            }
            throw DbError(QStringLiteral("%1 parametresi için değer yok.").arg(names[i]), DbError::kUsageError);
        }
        m_stmt->bind(m_tr, i, m_named[k]);
    }
}

void Statement::execute()
{
    prepareAndBind();
    if (m_stmt->isSelect()) {
        m_stmt->openCursor(m_tr);
        m_eof = !m_stmt->fetch(m_tr, m_row);
    } else {
        m_stmt->execute(m_tr, &m_row);
        // Without outputs the row stays empty, so eof() is true; RETURNING values count as one
        // current row.
        m_eof = m_row.isEmpty();
    }
}

void Statement::executeInto(RowSink& sink)
{
    prepareAndBind();
    if (!m_stmt->isSelect())
        throw DbError(QStringLiteral("Satırları okunacak komut bir sorgu değil."), DbError::kUsageError);
    m_stmt->openCursor(m_tr);
    // m_eof is still true from the close() in prepareAndBind().
    while (m_stmt->fetchInto(m_tr, sink)) {
    }
}

unsigned Statement::rowsAffected()
{
    return m_stmt ? m_stmt->affectedRows() : 0;
}

void Statement::next()
{
    if (m_eof || !m_stmt)
        return;
    m_eof = !m_stmt->fetch(m_tr, m_row);
}

// Keeps the preparation and the parameter values, so the statement can be executed again.
void Statement::close()
{
    if (m_stmt)
        m_stmt->closeCursor();
    m_row.clear();
    m_eof = true;
}

int Statement::fieldCount() const
{
    return m_stmt ? int(m_stmt->outputDefs().size()) : 0;
}

int Statement::fieldIndex(const QString& name) const
{
    if (!m_stmt)
        return -1;
    const auto& defs = m_stmt->outputDefs();
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

FieldValue Statement::fieldByName(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1 alanı bulunamadı.").arg(name), DbError::kUsageError);
    return field(i);
}

FieldValue Statement::field(int index) const
{
    return FieldValue(&m_stmt->outputDefs().at(size_t(index)), m_eof ? QVariant() : m_row.value(index));
}

QVariant selectValue(Database* db, Transaction* tr, const QString& sql, const QVariantList& params)
{
    Statement s(db, tr);
    s.setSql(sql);
    s.setParams(params);
    s.execute();
    // Taken before close(), which clears the row.
    const QVariant v = s.eof() || s.fieldCount() == 0 ? QVariant() : s.field(0).value();
    s.close();
    return v;
}

QVariant selectSnapshotValue(Database* db, const QString& sql, const QVariantList& params)
{
    SnapshotRead reading(db);
    return selectValue(db, reading.transaction(), sql, params);
}

} // namespace qv::data

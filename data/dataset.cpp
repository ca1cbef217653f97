#include "data/dataset.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/sqlcore.h"
#include "data/transaction.h"
#include "platform/application.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace qv::data {

namespace {

// The server's answers to a singleton select that found no row, or more than one.
constexpr long kNoRow = 335544374;         // isc_stream_eof
constexpr long kMoreThanOneRow = 335544652; // isc_sing_select_err

enum class Singleton { Found, None, Several };

// A select executed as a singleton: one trip to a server where a cursor and
// its fetch take two. `row` holds the row when Found. Only worth it through
// a server: the engine looks for a second row by raising and catching an
// error inside itself, which embedded costs more than a cursor's read.
Singleton executeSingle(PreparedSql& s, Transaction* tr, QVector<QVariant>& row)
{
    try {
        s.execute(tr, &row);
    } catch (const DbError& e) {
        if (e.gdsCode() == kNoRow)
            return Singleton::None;
        if (e.gdsCode() == kMoreThanOneRow)
            return Singleton::Several;
        throw;
    }
    return Singleton::Found;
}

[[noreturn]] void usage(const QString& message)
{
    throw DbError(message, DbError::kUsageError);
}

// The keys one lookup statement takes: a screen's rows fit the few, a larger
// batch goes by the many (the engine takes at most 1500 values in a list).
constexpr int kLookupFew = 64;
constexpr int kLookupMany = 512;
// A batch of this many rows is a list being read through (every row, a far
// jump, a filter's background): every key's row read at once costs a few
// microseconds a key of the whole table, a key in a list of markers several
// times that.
constexpr int kLookupAllRows = 1000;

QString keyMarkers(int count)
{
    QString marks = QStringLiteral("?");
    for (int i = 1; i < count; ++i)
        marks += QStringLiteral(",?");
    return marks;
}

bool isNumeric(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Numeric>();
}

Numeric toNumeric(const QVariant& v)
{
    if (isNumeric(v))
        return v.value<Numeric>();
    FieldDef def;
    def.kind = FieldDef::Kind::Numeric;
    return FieldValue(&def, v).asNumeric();
}

// A lookup's row (its key, then its values) added to what its key's earlier
// rows gave, as SUM adds them: NULLs left out, exact numbers exactly (a kept
// balance's rows per warehouse and transaction are read as they are, without
// a grouping the engine would walk its whole index for).
void addUp(KeyedRows& found, const QVector<QVariant>& row)
{
    const qint64 key = row.value(0).toLongLong();
    const int at = found.find(key);
    if (at < 0) {
        found.set(key, row.mid(1));
        return;
    }
    QVector<QVariant> sums = found.row(at);
    for (qsizetype j = 1; j < row.size() && j - 1 < sums.size(); ++j) {
        const QVariant& v = row[j];
        QVariant& sum = sums[j - 1];
        if (!v.isValid() || v.isNull())
            continue;
        if (!sum.isValid() || sum.isNull())
            sum = v;
        else if (isNumeric(sum) || isNumeric(v))
            sum = QVariant::fromValue(toNumeric(sum) + toNumeric(v));
        else
            sum = QVariant::fromValue<qlonglong>(sum.toLongLong() + v.toLongLong());
    }
    found.set(key, sums);
}

// A lookup statement's columns after the key.
std::vector<FieldDef> valueDefs(const PreparedSql& s)
{
    const std::vector<FieldDef>& defs = s.outputDefs();
    return {defs.begin() + std::ptrdiff_t(std::min<std::size_t>(1, defs.size())), defs.end()};
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool na = !a.isValid() || a.isNull();
    const bool nb = !b.isValid() || b.isNull();
    if (na || nb)
        return na == nb;
    if (isNumeric(a) || isNumeric(b))
        return toNumeric(a) == toNumeric(b);
    return a == b;
}

} // namespace

// ---- Field ---------------------------------------------------------------

const FieldDef& Field::def() const
{
    return m_ds->fieldDef(m_index);
}

QVariant Field::value() const
{
    return m_ds->value(m_index);
}

void Field::setValue(const QVariant& value)
{
    m_ds->setFieldValue(m_index, value);
}

// ---- DataSet -------------------------------------------------------------

DataSet::DataSet(Database* db, Transaction* tr, QObject* parent) : QObject(parent), m_db(db), m_tr(tr)
{
    connect(m_db, &Database::aboutToClose, this, &DataSet::close);
    // A hard end closes the cursor: fetch what is still owed first.
    connect(m_tr, &Transaction::aboutToEnd, this, [this] {
        if (isActive() && !m_readSnapshot)
            fetchAll();
    });
}

DataSet::~DataSet()
{
    endSnapshot();
}

Transaction* DataSet::reader()
{
    if (!m_readSnapshot)
        return m_tr;
    if (!m_snapshot)
        m_snapshot = std::make_unique<Transaction>(m_db, TransactionOptions::readSnapshot());
    return m_snapshot.get();
}

void DataSet::endSnapshot()
{
    if (!m_snapshot)
        return;
    if (m_select)
        m_select->closeCursor();
    // Read-only: its end only lets the engine go of the snapshot.
    try {
        m_snapshot->commit();
    } catch (const DbError&) {
    }
    m_snapshot.reset();
}

void DataSet::setSelectSql(const QString& sql)
{
    if (isActive())
        close();
    m_selectText = sql;
    m_select.reset();
    m_keyPaged = false;
    m_pageKeys.clear();
}

void DataSet::setKeyPages(const QString& keyField, QVector<qint64> keys)
{
    if (isActive())
        close();
    m_keyPaged = true;
    m_pageKeyField = keyField;
    m_pageKeys = std::move(keys);
}

void DataSet::setKeyLookup(KeyLookup lookup)
{
    if (isActive())
        close();
    m_lookup = std::move(lookup);
    m_lookupFew.reset();
    m_lookupMany.reset();
    m_lookupAll.reset();
}

void DataSet::setInsertSql(const QString& sql)
{
    m_insertText = sql;
    m_insert.reset();
    m_oneTrip.reset();
    m_oneTripUnusable = false;
}

void DataSet::setUpdateSql(const QString& sql)
{
    m_updateText = sql;
    m_update.reset();
}

void DataSet::setDeleteSql(const QString& sql)
{
    m_deleteText = sql;
    m_delete.reset();
}

void DataSet::setRefreshSql(const QString& sql)
{
    m_refreshText = sql;
    m_refresh.reset();
    m_oneTrip.reset();
    m_oneTripUnusable = false;
}

void DataSet::setWriteTable(const QString& table, const QStringList& columns, const QString& key)
{
    m_writeTable = table;
    m_writeKey = key.toUpper();
    m_writeColumns.clear();
    for (const QString& c : columns)
        if (c.compare(key, Qt::CaseInsensitive) != 0)
            m_writeColumns << c.toUpper();
    m_writeStatements.clear();
}

void DataSet::setKeyField(const QString& field, const QString& generator)
{
    m_keyField = field.toUpper();
    m_generatorName = generator;
    m_generator.reset();
    m_oneTrip.reset();
    m_oneTripUnusable = false;
}

void DataSet::setUpdateTable(const QString& table, const QString& key, const QStringList& readOnlyColumns)
{
    m_updateTable = table.toUpper();
    m_updateKey = key.toUpper();
    m_readOnlyColumns.clear();
    for (const QString& c : readOnlyColumns)
        m_readOnlyColumns << c.toUpper();
}

void DataSet::deriveStatements()
{
    if (m_updateTable.isEmpty() || m_fields.empty())
        return;
    QStringList columns;
    for (const FieldDef& f : m_fields) {
        if (f.relation.compare(m_updateTable, Qt::CaseInsensitive) != 0 || f.column.isEmpty())
            continue;
        if (m_readOnlyColumns.contains(f.column.toUpper()) || columns.contains(f.column, Qt::CaseInsensitive))
            continue;
        columns << f.column;
    }
    // Keep explicit statements; fill only what is missing.
    const QString insertSql = m_insertText, updateSql = m_updateText, deleteSql = m_deleteText,
                  refreshSql = m_refreshText;
    setTableStatements(*this, m_updateTable, columns, m_updateKey);
    if (!insertSql.isEmpty())
        setInsertSql(insertSql);
    if (!updateSql.isEmpty())
        setUpdateSql(updateSql);
    if (!deleteSql.isEmpty())
        setDeleteSql(deleteSql);
    if (!refreshSql.isEmpty())
        setRefreshSql(refreshSql);
    m_updateTable.clear(); // derived once, from the first open
}

void DataSet::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.toUpper(), value);
}

void DataSet::clearParams()
{
    m_params.clear();
    m_positional.clear();
}

void DataSet::setMaster(DataSet* master)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    if (!master)
        return;
    connect(master, &DataSet::currentChanged, this, &DataSet::masterMoved);
    connect(master, &DataSet::resetDone, this, &DataSet::masterMoved);
    connect(master, &DataSet::rowChanged, this, [this](int row) {
        if (m_master && row == m_master->recNo())
            masterMoved();
    });
}

PreparedSql* DataSet::statement(std::unique_ptr<PreparedSql>& slot, const QString& text, Transaction* tr)
{
    if (!slot) {
        if (text.isEmpty())
            return nullptr;
        slot = std::make_unique<PreparedSql>(m_db, text);
    }
    slot->prepare(tr ? tr : m_tr);
    return slot.get();
}

PreparedSql* DataSet::writeStatement(const QString& text)
{
    std::shared_ptr<PreparedSql>& slot = m_writeStatements[text];
    if (!slot)
        slot = std::make_shared<PreparedSql>(m_db, text);
    slot->prepare(m_tr);
    return slot.get();
}

QString DataSet::changedColumnsUpdate() const
{
    // Table and column names are the program's own, from the select's
    // description; every value goes as a parameter.
    QStringList sets;
    QStringList where{QStringLiteral("%1 = :OLD_%1").arg(m_writeKey)};
    for (const QString& c : m_writeColumns) {
        const int fi = fieldIndex(c);
        if (fi < 0 || !m_modified[size_t(fi)] || sameValue(m_buffer.value(fi), m_old.value(fi)))
            continue;
        sets << QStringLiteral("%1 = :%1").arg(c);
        where << QStringLiteral("%1 is not distinct from :OLD_%1").arg(c);
        // The engine compares blobs whole, of any length; text ignores
        // trailing blanks, so a note's length is compared as well.
        if (m_fields[size_t(fi)].kind == FieldDef::Kind::TextBlob)
            where << QStringLiteral("char_length(%1) is not distinct from "
                                    "char_length(cast(:OLD_%1 as blob sub_type text))")
                         .arg(c);
    }
    if (sets.isEmpty()) {
        // Nothing typed: the row is still written once, so its triggers
        // compute again as every post expects, and a deleted row is noticed.
        const QString c = m_writeColumns.isEmpty() ? m_writeKey : m_writeColumns.first();
        sets << QStringLiteral("%1 = %1").arg(c);
    }
    return QStringLiteral("update %1 set %2 where %3")
        .arg(m_writeTable, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and ")));
}

void DataSet::executeWrite(PreparedSql& s)
{
    s.execute(m_tr);
    if (s.isUpdateOrDelete() && s.affectedRows() == 0)
        throw DbError(DbError::rowChangedText(), DbError::kRowChanged);
}

QVariantList DataSet::masterValues() const
{
    QVariantList values;
    if (!m_master || !m_select)
        return values;
    for (const QString& name : m_select->paramNames()) {
        if (name.isEmpty() || m_params.contains(name))
            continue;
        const int i = m_master->fieldIndex(name);
        values << (i >= 0 && m_master->isActive() ? m_master->value(i) : QVariant());
    }
    return values;
}

void DataSet::bindSelectParams(PreparedSql& s)
{
    const QStringList& names = s.paramNames();
    int positional = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (name.isEmpty()) {
            if (positional >= m_positional.size())
                usage(QStringLiteral("Sorgu için yeterli değer verilmedi."));
            s.bind(reader(), i, m_positional[positional++]);
            continue;
        }
        auto it = m_params.constFind(name);
        if (it != m_params.constEnd()) {
            s.bind(reader(), i, *it);
            continue;
        }
        QString masterName = name;
        if (masterName.startsWith(QStringLiteral("MAS_")))
            masterName = masterName.mid(4);
        if (m_master) {
            const int mi = m_master->fieldIndex(masterName);
            if (mi >= 0) {
                s.bind(reader(), i, m_master->isActive() ? m_master->value(mi) : QVariant());
                continue;
            }
        }
        usage(QStringLiteral("%1 parametresi için değer yok.").arg(name));
    }
}

const DataSet::Resolved& DataSet::resolved(const PreparedSql& s)
{
    // Edits of one row seldom write more than a few sets of columns; a
    // dataset that wrote many sheds what it learnt and learns it again.
    constexpr std::size_t kMostResolved = 64;
    if (m_resolvedFor != m_describedBy || m_resolved.size() >= kMostResolved) {
        m_resolved.clear();
        m_resolvedFor = m_describedBy;
    }
    const quint64 preparation = s.preparation();
    if (preparation != 0) {
        const auto it = m_resolved.find(preparation);
        if (it != m_resolved.end())
            return it->second;
    }
    Resolved& r = preparation != 0 ? m_resolved[preparation] : m_unprepared;
    r = Resolved{};
    for (const QString& name : s.paramNames()) {
        int fi = -1;
        bool old = false;
        if (name.startsWith(QStringLiteral("OLD_")) && (fi = fieldIndex(name.mid(4))) >= 0)
            old = true;
        else if (!name.startsWith(QStringLiteral("NEW_")) || (fi = fieldIndex(name.mid(4))) < 0)
            fi = fieldIndex(name);
        r.params.push_back(fi);
        r.old.push_back(old);
    }
    for (const FieldDef& d : s.outputDefs())
        r.columns.push_back(fieldIndex(d.name));
    return r;
}

QVariant DataSet::modifyParam(PreparedSql& s, int index, const Row& values, const Row& old)
{
    const Resolved& r = resolved(s);
    const QString& name = s.paramNames()[index];
    const int fi = r.params[size_t(index)];
    if (fi >= 0) {
        const Row& source = r.old[size_t(index)] ? old : values;
        return fi < source.size() ? source[fi] : QVariant();
    }
    auto it = m_params.constFind(name);
    if (it != m_params.constEnd())
        return *it;
    if (m_master) {
        const int mi = m_master->fieldIndex(name.startsWith(QStringLiteral("MAS_")) ? name.mid(4) : name);
        if (mi >= 0)
            return m_master->value(mi);
    }
    usage(QStringLiteral("%1 parametresi için değer yok.").arg(name));
}

void DataSet::bindModifyParams(PreparedSql& s, const Row& values, const Row& old)
{
    for (int i = 0; i < s.paramNames().size(); ++i)
        s.bind(m_tr, i, modifyParam(s, i, values, old));
}

void DataSet::open()
{
    if (isActive())
        return;
    if (m_selectText.isEmpty())
        usage(QStringLiteral("Veri kümesinin sorgusu yok."));
    // A new open reads a new moment.
    endSnapshot();
    PreparedSql* s = statement(m_select, m_selectText, reader());
    if (!s->isSelect())
        usage(QStringLiteral("Veri kümesinin sorgusu bir seçim değil."));

    emit aboutToReset();
    // A statement opened again (a scan's product query) describes the same
    // columns as before: they are taken over only once.
    if (m_describedBy != s->preparation()) {
        m_fields = s->outputDefs();
        m_fieldIndex.clear();
        for (int i = int(m_fields.size()) - 1; i >= 0; --i)
            m_fieldIndex.insert(m_fields[size_t(i)].name.toUpper(), i);
        m_describedBy = s->preparation();
    }
    deriveStatements();
    m_rows.reset(m_fields);
    m_lookupAllRead = false;
    m_lookupAllRows.clear();
    m_masterValues = masterValues();
    m_singleOpen = false;
    try {
        if (m_keyPaged) {
            if (s->paramNames().isEmpty() || fieldIndex(m_pageKeyField) < 0)
                usage(QStringLiteral("Anahtarla okunan sorgunun anahtar alanı ya da değer yeri yok."));
            m_pagePos = 0;
        } else {
            bindSelectParams(*s);
            m_singleFound.reset();
            m_singleOpen = m_singleRow && m_db->throughServer() && openSingle(*s);
            if (!m_singleOpen)
                s->openCursor(reader());
        }
    } catch (...) {
        m_fields.clear();
        m_fieldIndex.clear();
        m_describedBy = 0;
        emit resetDone();
        throw;
    }
    m_cursorDone = false;
    m_state = State::Browse;
    // The reset that views are going through already covers the first row.
    m_resetting = true;
    ensureRow(0);
    m_resetting = false;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit resetDone();
    emit stateChanged();
    emit currentChanged();
}

bool DataSet::openSingle(PreparedSql& s)
{
    Row row;
    switch (executeSingle(s, reader(), row)) {
    case Singleton::Found:
        m_singleFound = std::move(row);
        return true;
    case Singleton::None:
        return true;
    case Singleton::Several:
        // More rows than the select promised: read through a cursor as any.
        break;
    }
    return false;
}

void DataSet::close()
{
    if (!isActive())
        return;
    emit aboutToReset();
    if (m_select)
        m_select->closeCursor();
    endSnapshot();
    m_cursorDone = true;
    m_lookupAllRows.clear();
    m_rows.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_buffer.clear();
    m_old.clear();
    m_insertedAt = -1;
    m_modifiedAny = false;
    m_state = State::Inactive;
    emit resetDone();
    emit stateChanged();
}

bool DataSet::allFetched() const
{
    if (m_keyPaged || m_singleOpen)
        return m_cursorDone;
    return m_cursorDone || !m_select || !m_select->cursorOpen();
}

bool DataSet::ensureRow(int row)
{
    // In batches, so a far jump never holds its rows in loose form at once.
    while (m_rows.size() <= row && !allFetched())
        fetchMore(qBound(1, row + 1 - m_rows.size(), 1024));
    return row >= 0 && row < m_rows.size();
}

int DataSet::fetchMore(int count)
{
    if (allFetched() || count <= 0)
        return 0;
    const int first = m_rows.size();
    // Read straight into the row store; the views hear of the rows before
    // they are counted.
    DataSetRows::Staging batch(m_rows);
    if (m_keyPaged) {
        std::vector<Row> page;
        while (int(page.size()) < count && !m_cursorDone)
            if (!readKeyPage(page))
                m_cursorDone = true;
        for (const Row& r : page)
            batch.add(r);
    } else if (m_singleOpen) {
        if (m_singleFound)
            batch.add(*m_singleFound);
        m_singleFound.reset();
        m_cursorDone = true;
    } else {
        while (batch.count() < count && !m_cursorDone)
            if (!m_select->fetchInto(reader(), batch))
                m_cursorDone = true;
    }
    if (!m_lookup.fields.isEmpty() && batch.count() > 0)
        lookUp(batch);
    if (m_cursorDone) {
        m_lookupAllRows.clear();
        endSnapshot();
    }
    // The last row in: what the list holds from now on, without room to
    // grow, in a turn of the event loop of its own (copying every column of
    // a long list costs as much as a slice of a background fetch); a fetch
    // of every row gives it back at once.
    if (m_cursorDone) {
        QTimer::singleShot(0, this, [this] {
            if (isActive() && allFetched())
                m_rows.squeeze();
        });
    }
    const int fetched = batch.count();
    if (fetched == 0)
        return 0;
    const int last = first + fetched - 1;
    if (!m_resetting)
        emit rowsAboutToBeInserted(first, last);
    batch.commit();
    if (!m_resetting)
        emit rowsInserted(first, last);
    return fetched;
}

bool DataSet::readKeyPage(std::vector<Row>& batch)
{
    if (m_pagePos >= m_pageKeys.size())
        return false;
    const qsizetype size = m_select->paramNames().size();
    const qsizetype end = qMin(m_pageKeys.size(), m_pagePos + size);
    QHash<qint64, qsizetype> at;
    for (qsizetype i = 0; i < size; ++i) {
        const qsizetype k = m_pagePos + i;
        m_select->bind(reader(), int(i), k < end ? QVariant(m_pageKeys[k]) : QVariant());
        if (k < end)
            at.insert(m_pageKeys[k], i);
    }
    std::vector<Row> page(size_t(end - m_pagePos));
    std::vector<bool> found(page.size(), false);
    const int ki = fieldIndex(m_pageKeyField);
    m_select->openCursor(reader());
    Row row;
    while (m_select->fetch(reader(), row)) {
        const auto it = at.constFind(row.value(ki).toLongLong());
        if (it != at.constEnd() && !found[size_t(*it)]) {
            page[size_t(*it)] = row;
            found[size_t(*it)] = true;
        }
    }
    m_pagePos = end;
    for (size_t i = 0; i < page.size(); ++i)
        if (found[i])
            batch.push_back(std::move(page[i]));
    return true;
}

std::vector<int> DataSet::lookupColumns() const
{
    std::vector<int> at;
    for (const QString& f : m_lookup.fields) {
        at.push_back(fieldIndex(f));
        if (at.back() < 0)
            usage(QStringLiteral("%1 alanı bulunamadı.").arg(f));
    }
    return at;
}

void DataSet::lookUp(DataSetRows::Staging& batch)
{
    const int ki = fieldIndex(m_lookup.keyField);
    if (ki < 0)
        usage(QStringLiteral("%1 alanı bulunamadı.").arg(m_lookup.keyField));
    const std::vector<int> at = lookupColumns();
    QVector<qint64> keys;
    keys.reserve(batch.count());
    for (int i = 0; i < batch.count(); ++i) {
        const QVariant k = batch.value(i, ki);
        if (k.isValid() && !k.isNull())
            keys << k.toLongLong();
    }
    const bool whole = !m_lookup.allSql.isEmpty() && (m_lookupAllRead || batch.count() >= kLookupAllRows);
    KeyedRows batchRows;
    if (whole)
        readLookupAll();
    else
        readLookup(keys, batchRows);
    const KeyedRows& found = whole ? m_lookupAllRows : batchRows;
    for (int i = 0; i < batch.count(); ++i) {
        const QVariant k = batch.value(i, ki);
        if (!k.isValid() || k.isNull())
            continue;
        const int row = found.find(k.toLongLong());
        if (row < 0)
            continue;
        for (std::size_t j = 0; j < at.size(); ++j)
            batch.setValue(i, at[j], found.value(row, int(j)));
    }
}

void DataSet::lookUpRow(Row& row)
{
    if (m_lookup.fields.isEmpty())
        return;
    const int ki = fieldIndex(m_lookup.keyField);
    const std::vector<int> at = lookupColumns();
    const QVariant k = row.value(ki);
    KeyedRows found;
    if (ki >= 0 && k.isValid() && !k.isNull())
        readLookup({k.toLongLong()}, found);
    const int foundAt = found.find(k.toLongLong());
    const Row values = foundAt < 0 ? Row() : found.row(foundAt);
    for (std::size_t j = 0; j < at.size(); ++j)
        if (at[j] < row.size())
            row[at[j]] = values.value(qsizetype(j));
    // The whole read no longer holds this key's figure.
    if (m_lookupAllRead && !m_cursorDone && ki >= 0 && k.isValid() && !k.isNull())
        m_lookupAllRows.set(k.toLongLong(), values);
}

void DataSet::readLookup(const QVector<qint64>& keys, KeyedRows& found)
{
    qsizetype pos = 0;
    while (pos < keys.size()) {
        const bool many = keys.size() - pos > kLookupFew;
        std::unique_ptr<PreparedSql>& slot = many ? m_lookupMany : m_lookupFew;
        // The markers are the program's own; every key goes as a parameter.
        if (!slot)
            slot = std::make_unique<PreparedSql>(
                m_db, QString(m_lookup.sql).replace(QStringLiteral("%1"), keyMarkers(many ? kLookupMany : kLookupFew)));
        PreparedSql* s = slot.get();
        s->prepare(reader());
        if (pos == 0)
            found.reset(valueDefs(*s));
        const qsizetype size = s->paramNames().size();
        for (qsizetype i = 0; i < size; ++i)
            s->bind(reader(), int(i), pos + i < keys.size() ? QVariant(keys[pos + i]) : QVariant());
        pos += size;
        s->openCursor(reader());
        Row row;
        while (s->fetch(reader(), row))
            addUp(found, row);
    }
}

void DataSet::readLookupAll()
{
    if (m_lookupAllRead)
        return;
    PreparedSql* s = statement(m_lookupAll, m_lookup.allSql, reader());
    m_lookupAllRows.reset(valueDefs(*s));
    s->openCursor(reader());
    Row row;
    while (s->fetch(reader(), row))
        addUp(m_lookupAllRows, row);
    m_lookupAllRead = true;
}

void DataSet::fetchAll()
{
    if (allFetched())
        return;
    while (!allFetched())
        fetchMore(1024);
    if (isActive())
        m_rows.squeeze();
}

int DataSet::recordCount()
{
    fetchAll();
    return m_rows.size();
}

bool DataSet::isEmpty()
{
    return !ensureRow(0);
}

void DataSet::first()
{
    checkActive();
    if (isEditing())
        post();
    const bool moved = ensureRow(0) && m_current != 0;
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    if (moved)
        emit currentChanged();
}

void DataSet::next()
{
    checkActive();
    if (isEditing())
        post();
    if (ensureRow(m_current + 1)) {
        ++m_current;
        m_bof = false;
        m_eof = false;
        emit currentChanged();
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    checkActive();
    if (isEditing())
        post();
    if (m_current > 0) {
        --m_current;
        m_bof = false;
        m_eof = false;
        emit currentChanged();
    } else {
        m_bof = true;
    }
}

void DataSet::last()
{
    checkActive();
    if (isEditing())
        post();
    fetchAll();
    const int target = m_rows.size() - 1;
    const bool moved = target != m_current;
    m_current = target;
    m_eof = true;
    m_bof = m_rows.empty();
    if (moved)
        emit currentChanged();
}

bool DataSet::moveTo(int row)
{
    checkActive();
    if (row == m_current)
        return true;
    if (!ensureRow(row))
        return false;
    if (isEditing())
        post();
    m_current = row;
    m_bof = m_eof = false;
    emit currentChanged();
    return true;
}

bool DataSet::locate(const QString& field, const QVariant& value, LocateOptions options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

bool DataSet::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    checkActive();
    if (fields.size() != values.size())
        usage(QStringLiteral("Arama alanları ile değerleri uyuşmuyor."));
    std::vector<int> idx;
    QVariantList wanted;
    for (int i = 0; i < fields.size(); ++i) {
        const int fi = fieldIndex(fields[i]);
        if (fi < 0)
            usage(QStringLiteral("%1 alanı bulunamadı.").arg(fields[i]));
        idx.push_back(fi);
        const FieldDef& def = m_fields[size_t(fi)];
        const bool textLike = def.kind == FieldDef::Kind::Text || def.kind == FieldDef::Kind::TextBlob;
        QVariant w;
        try {
            w = textLike ? QVariant(variantToString(values[i])) : canonicalValue(def, values[i]);
        } catch (const DbError&) {
            return false; // a value the column cannot hold matches no row
        }
        wanted << w;
    }
    const Qt::CaseSensitivity cs = options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive
                                                                                   : Qt::CaseSensitive;
    const auto found = [&](int row) {
        if (row != m_current) {
            if (isEditing())
                post();
            m_current = row;
            m_bof = m_eof = false;
            emit currentChanged();
        }
        return true;
    };
    int row = 0;
    // One number (a line's product among a long document's lines): the rows
    // compared in their own form, as far as they are fetched, then the next
    // batch; a QVariant a row made this a pass through every line's cells.
    if (idx.size() == 1 && !wanted[0].isNull()) {
        while (ensureRow(row)) {
            const int hit = m_rows.findNumber(idx[0], wanted[0], row);
            if (hit == DataSetRows::kNotNative)
                break;
            if (hit >= 0)
                return found(hit);
            row = m_rows.size();
        }
    }
    for (; ensureRow(row); ++row) {
        bool match = true;
        for (size_t k = 0; k < idx.size() && match; ++k) {
            const QVariant have = m_rows.value(row, idx[k]);
            const QVariant& want = wanted[qsizetype(k)];
            if (want.metaType().id() == QMetaType::QString && want.isValid()) {
                const QString h = variantToString(have);
                const QString w = want.toString();
                match = (!have.isNull() && have.isValid()) && (options.testFlag(LocateOption::PartialKey)
                                                                   ? h.startsWith(w, cs)
                                                                   : h.compare(w, cs) == 0);
            } else {
                match = sameValue(have, want);
            }
        }
        if (match)
            return found(row);
    }
    return false;
}

int DataSet::fieldIndex(const QString& name) const
{
    // The program names its columns in capitals almost everywhere: the name
    // as given is tried before an upper-cased copy is made.
    const auto it = m_fieldIndex.constFind(name);
    if (it != m_fieldIndex.constEnd())
        return *it;
    return m_fieldIndex.value(name.toUpper(), -1);
}

Field DataSet::fieldByName(const QString& name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        usage(QStringLiteral("%1 alanı bulunamadı.").arg(name));
    return Field(this, i);
}

QVariant DataSet::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        usage(QStringLiteral("%1 alanı bulunamadı.").arg(name));
    return value(i);
}

QVariant DataSet::value(int index) const
{
    if (isEditing()) {
        keyWhenRead(index);
        return m_buffer.value(index);
    }
    return m_rows.value(m_current, index);
}

QVariant DataSet::valueAt(int row, int column) const
{
    if (isEditing() && row == m_current) {
        keyWhenRead(column);
        return m_buffer.value(column);
    }
    return m_rows.value(row, column);
}

void DataSet::keyWhenRead(int index) const
{
    if (!m_keyDeferred || m_oneTripInsert || m_state != State::Insert || index != m_keyIndex
        || !m_buffer.value(index).isNull())
        return;
    // A new row has its key from the moment it exists: one asked for
    // before the post (a default value, a detail row's link, a grid's
    // column) is drawn here, and the post's statement takes it as typed.
    // Reading does not change the row as its user sees it, so this is const.
    auto* self = const_cast<DataSet*>(this);
    self->m_buffer[index] = self->drawKey();
    self->m_keyDeferred = false;
    // The held row has it too, as it had when the key came with the row
    // (a locate by key before the post finds it).
    if (m_insertedAt >= 0 && m_insertedAt < m_rows.size()) {
        Row held = m_rows.row(m_insertedAt);
        held[index] = m_buffer[index];
        self->m_rows.set(m_insertedAt, held);
    }
}

void DataSet::checkActive() const
{
    if (!isActive())
        usage(QStringLiteral("Veri kümesi açık değil."));
}

void DataSet::checkModifiable()
{
    checkActive();
    if (!m_canModify)
        throw platform::Abort();
}

void DataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

void DataSet::setFieldValue(int index, const QVariant& value)
{
    if (!isEditing()) {
        if (!m_canModify && isActive())
            throw platform::Abort();
        usage(QStringLiteral("Veri kümesi düzenleme durumunda değil."));
    }
    const QVariant v = canonicalValue(m_fields.at(size_t(index)), value);
    m_buffer[index] = v;
    m_modified[size_t(index)] = true;
    m_modifiedAny = true;
    emit rowChanged(m_current);
}

QVariant DataSet::drawKey()
{
    const int ki = fieldIndex(m_keyField);
    if (ki < 0)
        usage(QStringLiteral("%1 anahtar alanı bulunamadı.").arg(m_keyField));
    if (!m_generator) {
        // The generator's name is the program's own identifier, never outside input.
        m_generator = std::make_unique<PreparedSql>(
            m_db, QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(m_generatorName), false);
    }
    m_generator->prepare(m_tr);
    Row out;
    readFirst(*m_generator, out);
    return canonicalValue(m_fields[size_t(ki)], out.value(0));
}

void DataSet::startNewRow(int position)
{
    checkModifiable();
    if (isEditing())
        post();
    Row row(qsizetype(m_fields.size()));
    m_keyDeferred = false;
    if (!m_keyField.isEmpty() && !m_generatorName.isEmpty()) {
        // Drawn by the post's one statement, or at once where there is none.
        if (oneTripInsert()) {
            m_keyDeferred = true;
            m_keyIndex = fieldIndex(m_keyField);
        }
        else
            row[fieldIndex(m_keyField)] = drawKey();
    }
    emit rowsAboutToBeInserted(position, position);
    m_rows.insert(position, row);
    emit rowsInserted(position, position);
    m_current = position;
    m_insertedAt = position;
    m_buffer = row;
    m_old = Row(qsizetype(m_fields.size()));
    m_modified.assign(m_fields.size(), false);
    m_modifiedAny = false;
    m_bof = m_eof = false;
    setState(State::Insert);
    emit currentChanged();
    emit newRecord();
}

void DataSet::insert()
{
    checkModifiable();
    startNewRow(m_current < 0 ? 0 : m_current);
}

void DataSet::append()
{
    checkModifiable();
    fetchAll();
    startNewRow(int(m_rows.size()));
}

void DataSet::edit()
{
    checkModifiable();
    if (isEditing())
        return;
    if (m_current < 0)
        usage(QStringLiteral("Düzenlenecek kayıt yok."));
    m_buffer = m_rows.row(m_current);
    m_old = m_buffer;
    m_modified.assign(m_fields.size(), false);
    m_modifiedAny = false;
    setState(State::Edit);
}

DataSet::MasterPart DataSet::masterPart()
{
    // Only a master that reads its row in the same transaction: the block
    // must see what the master's own read would see.
    MasterPart part;
    DataSet* m = m_master;
    if (!m_refreshMaster || !m || m->m_db != m_db || m->m_tr != m_tr || m->m_refreshText.isEmpty())
        return part;
    PreparedSql* ref = m->statement(m->m_refresh, m->m_refreshText);
    if (!ref || !ref->isSelect())
        return part;
    const std::optional<QString> select = prefixNamedParams(m->m_refreshText.trimmed(), QStringLiteral("QV_M_"));
    if (!select)
        return part;
    for (int i = 0; i < ref->paramNames().size(); ++i) {
        const QString type = ref->paramType(i);
        if (type.isEmpty())
            return {};
        const QString name = QStringLiteral("QV_M_") + ref->paramNames()[i];
        if (part.names.contains(name))
            continue;
        part.names << name;
        part.declared << QStringLiteral("%1 %2 = ?").arg(name, type);
    }
    for (int i = 0; i < int(ref->outputDefs().size()); ++i) {
        const QString type = ref->outputType(i);
        if (type.isEmpty())
            return {};
        part.outputs << QStringLiteral("QV_M%1 %2").arg(i).arg(type);
        part.into << QStringLiteral(":QV_M%1").arg(i);
    }
    part.outputs << QStringLiteral("QV_MFOUND SMALLINT");
    part.select = *select;
    while (part.select.endsWith(u';'))
        part.select.chop(1);
    return part;
}

PreparedSql* DataSet::oneTripInsert()
{
    // A block that reads a master's row again was built for that master's statement.
    const DataSet* master = m_refreshMaster ? m_master : nullptr;
    if (m_oneTrip && m_oneTripMasterAt >= 0
        && (master != m_oneTripMaster || !master || master->m_refreshText != m_oneTripMasterText))
        m_oneTrip.reset();
    else if (m_oneTrip && m_oneTripMasterAt < 0 && master && master != m_oneTripMaster)
        m_oneTrip.reset();
    if (m_oneTrip || m_oneTripUnusable)
        return m_oneTrip.get();
    m_oneTripUnusable = true;
    PreparedSql* ins = statement(m_insert, m_insertText);
    PreparedSql* ref = statement(m_refresh, m_refreshText);
    if (!ins || !ref || !ref->isSelect())
        return nullptr;
    // The block's parameters are the two statements' names, each once, so
    // their own texts run inside it as they stand.
    QStringList names, declared;
    for (PreparedSql* st : {ins, ref}) {
        for (int i = 0; i < st->paramNames().size(); ++i) {
            const QString& name = st->paramNames()[i];
            if (name.isEmpty())
                return nullptr;
            if (names.contains(name))
                continue;
            const QString type = st->paramType(i);
            if (type.isEmpty())
                return nullptr;
            names << name;
            declared << QStringLiteral("%1 %2 = ?").arg(name, type);
        }
    }
    // A key drawn from a generator is drawn in the block, into the insert's own parameter.
    const bool drawsKey = !m_keyField.isEmpty() && !m_generatorName.isEmpty();
    if (drawsKey && (!names.contains(m_keyField) || fieldIndex(m_keyField) < 0))
        return nullptr;
    QStringList outputs, into;
    for (int i = 0; i < int(ref->outputDefs().size()); ++i) {
        const QString type = ref->outputType(i);
        if (type.isEmpty())
            return nullptr;
        outputs << QStringLiteral("QV_O%1 %2").arg(i).arg(type);
        into << QStringLiteral(":QV_O%1").arg(i);
    }
    outputs << QStringLiteral("QV_FOUND SMALLINT");
    // The drawn key comes back in the refresh's own column of it, set before
    // the row is read so that it comes back even when the row is not found;
    // only a refresh without that column needs an output of its own (every
    // output costs the engine as much as a column read).
    m_oneTripKeyOut = -1;
    if (drawsKey) {
        const std::vector<FieldDef>& columns = ref->outputDefs();
        const auto at = std::find_if(columns.begin(), columns.end(),
                                     [&](const FieldDef& d) { return d.name == m_keyField; });
        if (at != columns.end())
            m_oneTripKeyOut = int(at - columns.begin());
        else
            outputs << QStringLiteral("QV_KEY %1").arg(ins->paramType(int(ins->paramNames().indexOf(m_keyField))));
    }
    QString refresh = m_refreshText.trimmed();
    while (refresh.endsWith(u';'))
        refresh.chop(1);
    // Names and types are the program's own statements' and the server's
    // description of them; every value goes as a parameter.
    QString body;
    if (drawsKey)
        body += QStringLiteral("if (%1 is null) then %1 = gen_id(%2, 1); ").arg(m_keyField, m_generatorName);
    body += m_insertText.trimmed() + QStringLiteral("; ");
    if (drawsKey && m_oneTripKeyOut >= 0)
        body += QStringLiteral("QV_O%1 = %2; ").arg(m_oneTripKeyOut).arg(m_keyField);
    else if (drawsKey)
        body += QStringLiteral("QV_KEY = %1; ").arg(m_keyField);
    // One row out, whether or not the refresh found the row again.
    body += QStringLiteral("QV_FOUND = 0; for %1 into %2 do begin QV_FOUND = 1; leave; end ")
                .arg(refresh, into.join(QStringLiteral(", ")));
    // The master's row after the insert's triggers, in the same trip: a
    // till's scan no longer waits on a second trip for the sale's total.
    const MasterPart part = masterPart();
    auto build = [&](bool withMaster) -> std::unique_ptr<PreparedSql> {
        QStringList allNames = names, allDeclared = declared, allOutputs = outputs;
        QString text = body;
        if (withMaster) {
            allDeclared += part.declared;
            allOutputs += part.outputs;
            text += QStringLiteral("QV_MFOUND = 0; for %1 into %2 do begin QV_MFOUND = 1; leave; end ")
                        .arg(part.select, part.into.join(QStringLiteral(", ")));
            allNames += part.names;
        }
        text = QStringLiteral("execute block (%1) returns (%2) as begin %3suspend; end")
                   .arg(allDeclared.join(QStringLiteral(", ")), allOutputs.join(QStringLiteral(", ")), text);
        auto block = std::make_unique<PreparedSql>(m_db, text, allNames);
        try {
            block->prepare(m_tr);
        } catch (const DbError&) {
            // Not every pair of statements goes into a block (a name the block
            // cannot declare): the three trips stay.
            return nullptr;
        }
        return block;
    };
    std::unique_ptr<PreparedSql> block;
    m_oneTripMasterAt = -1;
    m_oneTripMaster = m_refreshMaster ? m_master : nullptr;
    m_oneTripMasterText.clear();
    m_oneTripParams = int(names.size());
    if (!part.select.isEmpty() && (block = build(true))) {
        m_oneTripMasterAt = int(outputs.size());
        m_oneTripMasterText = m_master->m_refreshText;
    } else if (!(block = build(false))) {
        return nullptr;
    }
    m_oneTrip = std::move(block);
    m_oneTripUnusable = false;
    return m_oneTrip.get();
}

bool DataSet::insertInOneTrip(Row& fresh, bool& masterRead)
{
    masterRead = false;
    PreparedSql* b = oneTripInsert();
    if (!b)
        return false;
    b->prepare(m_tr);
    for (int i = 0; i < m_oneTripParams; ++i)
        b->bind(m_tr, i, modifyParam(*b, i, m_buffer, m_buffer));
    // The master's key as its own refresh would bind it; a master with no
    // row to read again reads nothing (a NULL key finds none).
    DataSet* m = m_oneTripMasterAt >= 0 ? m_master : nullptr;
    const bool masterToRead = m && m->refreshable();
    if (m) {
        PreparedSql* ref = m->statement(m->m_refresh, m->m_refreshText);
        for (int i = m_oneTripParams; i < b->paramNames().size(); ++i) {
            const int at = int(ref->paramNames().indexOf(b->paramNames()[i].mid(5)));
            const Row base = masterToRead ? m->refreshBase() : Row();
            b->bind(m_tr, i, masterToRead ? m->modifyParam(*ref, at, base, base) : QVariant());
        }
    }
    Row got;
    // Its one row: through a server as a singleton, one trip where a cursor
    // and its fetch take two; embedded through a cursor, which costs the
    // engine less than a singleton's search for a second row.
    if (m_db->throughServer())
        b->execute(m_tr, &got);
    else
        b->fetchOne(m_tr, got);
    const qsizetype found = qsizetype(m_refresh->outputDefs().size());
    fresh = m_buffer;
    if (const int ki = fieldIndex(m_keyField); ki >= 0 && !m_generatorName.isEmpty()) {
        const QVariant& key = got.value(m_oneTripKeyOut >= 0 ? m_oneTripKeyOut : found + 1);
        fresh[ki] = canonicalValue(m_fields[size_t(ki)], key);
    }
    if (got.value(found).toInt() == 1)
        takeRefreshed(*m_refresh, got, fresh);
    lookUpRow(fresh);
    if (masterToRead) {
        m_oneTripMasterRow = got.mid(m_oneTripMasterAt);
        masterRead = true;
    }
    return true;
}

void DataSet::takeRefreshed(const PreparedSql& refresh, const Row& got, Row& out)
{
    // The refresh statement may name its columns in another order.
    const std::vector<int>& columns = resolved(refresh).columns;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] >= 0 && qsizetype(i) < got.size())
            out[columns[i]] = got[qsizetype(i)];
}

bool DataSet::readBack(const Row& values, Row& out)
{
    PreparedSql* r = statement(m_refresh, m_refreshText);
    if (!r)
        return false;
    bindModifyParams(*r, values, m_state == State::Edit ? m_old : values);
    Row got;
    // The row by its key (every post reads its row back). A row gone
    // meanwhile reads as none; a refresh that is no key's reads its first
    // row as before.
    if (!readFirst(*r, got))
        return false;
    out = values;
    takeRefreshed(*r, got, out);
    lookUpRow(out);
    return true;
}

bool DataSet::readFirst(PreparedSql& s, Row& row)
{
    if (m_db->throughServer()) {
        switch (executeSingle(s, m_tr, row)) {
        case Singleton::Found:
            return true;
        case Singleton::None:
            return false;
        case Singleton::Several:
            break;
        }
    }
    return s.fetchOne(m_tr, row);
}

void DataSet::post()
{
    checkActive();
    if (!isEditing())
        return;
    emit beforePost();
    const bool inserting = m_state == State::Insert;
    Row fresh;
    bool masterRead = false;
    if (!inserting || !insertInOneTrip(fresh, masterRead)) {
        PreparedSql* s = nullptr;
        if (inserting)
            s = statement(m_insert, m_insertText);
        else if (m_updateText.isEmpty() && !m_writeTable.isEmpty())
            s = writeStatement(changedColumnsUpdate());
        else
            s = statement(m_update, m_updateText);
        if (!s)
            usage(inserting ? QStringLiteral("Veri kümesine kayıt eklenemez.") : QStringLiteral("Veri kümesi değiştirilemez."));
        const int ki = fieldIndex(m_keyField);
        const bool drawn = inserting && m_keyDeferred && m_buffer.value(ki).isNull();
        if (drawn)
            m_buffer[ki] = drawKey();
        try {
            bindModifyParams(*s, m_buffer, m_old);
            executeWrite(*s);
        } catch (...) {
            // Refused: the row stays as typed, its key still to come.
            if (drawn)
                m_buffer[ki] = QVariant();
            throw;
        }
        if (!readBack(m_buffer, fresh)) {
            fresh = m_buffer;
            lookUpRow(fresh);
        }
    }
    m_keyDeferred = false;
    m_rows.set(m_current, fresh);
    m_buffer.clear();
    m_old.clear();
    m_insertedAt = -1;
    m_modifiedAny = false;
    m_state = State::Browse;
    emit rowChanged(m_current);
    emit stateChanged();
    emit afterPost();
    if (m_refreshMaster && m_master && m_master->isActive() && m_master->recNo() >= 0) {
        if (masterRead) {
            // The block read the master's row: its outputs, then whether found.
            const Row row = std::exchange(m_oneTripMasterRow, Row());
            m_master->takeRefresh(row.value(row.size() - 1).toInt() == 1, row.first(row.size() - 1));
        } else {
            m_master->refresh();
        }
    }
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        const int at = m_insertedAt;
        m_buffer.clear();
        m_insertedAt = -1;
        m_state = State::Browse;
        emit rowsAboutToBeRemoved(at, at);
        m_rows.erase(at);
        emit rowsRemoved(at, at);
        if (m_current >= m_rows.size())
            m_current = m_rows.size() - 1;
        m_eof = m_rows.empty();
        emit stateChanged();
        emit currentChanged();
    } else {
        m_buffer.clear();
        m_old.clear();
        m_state = State::Browse;
        emit rowChanged(m_current);
        emit stateChanged();
    }
    m_modifiedAny = false;
    emit afterCancel();
}

void DataSet::removeCurrentRow()
{
    const int at = m_current;
    emit rowsAboutToBeRemoved(at, at);
    m_rows.erase(at);
    emit rowsRemoved(at, at);
    if (m_current >= m_rows.size())
        m_current = m_rows.size() - 1;
    m_eof = m_rows.empty();
    emit currentChanged();
}

void DataSet::remove()
{
    checkModifiable();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        usage(QStringLiteral("Silinecek kayıt yok."));
    emit beforeDelete();
    PreparedSql* s = nullptr;
    if (m_deleteText.isEmpty() && !m_writeTable.isEmpty())
        s = writeStatement(QStringLiteral("delete from %1 where %2 = :OLD_%2").arg(m_writeTable, m_writeKey));
    else
        s = statement(m_delete, m_deleteText);
    if (!s)
        usage(QStringLiteral("Veri kümesinden kayıt silinemez."));
    const Row row = m_rows.row(m_current);
    bindModifyParams(*s, row, row);
    executeWrite(*s);
    removeCurrentRow();
    emit afterDelete();
    if (m_refreshMaster && m_master && m_master->isActive() && m_master->recNo() >= 0)
        m_master->refresh();
}

bool DataSet::refreshable() const
{
    return isActive() && m_current >= 0 && m_state != State::Insert
           && (m_state == State::Edit || !m_refreshText.isEmpty());
}

DataSet::Row DataSet::refreshBase() const
{
    if (m_state == State::Edit)
        return m_old;
    return m_current >= 0 ? m_rows.row(m_current) : Row();
}

void DataSet::takeRefresh(bool found, const Row& got)
{
    if (!refreshable())
        return;
    Row fresh;
    if (found) {
        fresh = refreshBase();
        takeRefreshed(*m_refresh, got, fresh);
        lookUpRow(fresh);
    }
    if (m_state == State::Edit) {
        // Re-read what the database computed, keep what the user has typed.
        if (!found)
            return;
        for (int i = 0; i < int(m_fields.size()); ++i)
            if (!m_modified[size_t(i)])
                m_buffer[i] = fresh[i];
        m_old = fresh;
        m_rows.set(m_current, fresh);
        emit rowChanged(m_current);
        return;
    }
    if (found) {
        m_rows.set(m_current, fresh);
        emit rowChanged(m_current);
    } else {
        // Deleted meanwhile: it leaves the dataset as it left the table.
        removeCurrentRow();
    }
}

void DataSet::refresh()
{
    checkActive();
    if (!refreshable())
        return; // a new row has nothing on the server to read yet
    Row got;
    PreparedSql* r = statement(m_refresh, m_refreshText);
    if (!r)
        return;
    const Row base = refreshBase();
    bindModifyParams(*r, base, base);
    const bool found = readFirst(*r, got);
    takeRefresh(found, got);
}

void DataSet::fullRefresh()
{
    checkActive();
    if (isEditing())
        post();
    const int ki = fieldIndex(m_keyField.isEmpty() ? QStringLiteral("ID") : m_keyField);
    const QVariant key = ki >= 0 ? value(ki) : QVariant();
    const int oldRow = m_current;
    close();
    open();
    if (ki >= 0 && key.isValid() && !key.isNull()) {
        if (!locate(fieldDef(ki).name, key))
            moveTo(qMin(oldRow, m_rows.size() - 1));
    }
}

void setTableStatements(DataSet& ds, const QString& table, const QStringList& columns, const QString& key)
{
    QStringList all{key};
    for (const QString& c : columns)
        if (c.compare(key, Qt::CaseInsensitive) != 0)
            all << c;
    QStringList values;
    for (const QString& c : all)
        values << u':' + c;
    ds.setInsertSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, all.join(QStringLiteral(", ")),
                                                                       values.join(QStringLiteral(", "))));
    // Updates and deletes are built per post from what changed.
    ds.setUpdateSql(QString());
    ds.setDeleteSql(QString());
    ds.setWriteTable(table, columns, key);
    ds.setRefreshSql(QStringLiteral("select * from %1 where %2 = :%2").arg(table, key));
}

void DataSet::masterMoved()
{
    if (!m_master)
        return;
    if (!m_master->isActive()) {
        close();
        return;
    }
    if (!isActive())
        return;
    if (masterValues() == m_masterValues)
        return;
    if (isEditing())
        cancel();
    close();
    open();
}

void insertCopy(DataSet& ds)
{
    QVariantList values;
    for (int i = 0; i < ds.fieldCount(); ++i)
        values << ds.value(i);
    ds.insert();
    const int key = ds.fieldIndex(ds.keyField());
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (i != key)
            ds.field(i).setValue(values[i]);
}

} // namespace qv::data

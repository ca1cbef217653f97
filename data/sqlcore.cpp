/*
 * Prepares Firebird statements from SQL with named markers and moves values between QVariants and
 * the engine's raw message buffers. prepare describes each parameter and output column as a slot
 * with type, offsets and scale. bind writes the input buffer through these slots, execute or
 * openCursor hands it to the engine, and rows come back from the output buffer through a RowSink.
 * A statement must be prepared before it is bound or run, and holds at most one open cursor. Each
 * one registers with its Database when built and unregisters when destroyed.
 */
#include "data/sqlcore.h"

#include "data/database.h"
#include "data/fbapi.h"
#include "data/numeric.h"
#include "data/transaction.h"
#include "data/win1254.h"

#include <QDateTime>

#include <atomic>
#include <cstring>

namespace qv::data {

using namespace Firebird;

namespace {

// The id that typeName lists as OCTETS: such columns hold raw bytes and must bypass the
// Windows-1254 conversion.
constexpr unsigned kCharsetOctets = 1;
// Days between the server's date origin (17.11.1858) and Qt's Julian day.
constexpr qint64 kJulianOffset = 2400001;

// The engine gives decimals as a negative scale, so an integer type with scale -2 is a Numeric
// with two decimals. A type not listed becomes Kind::Null.
FieldDef::Kind kindOf(unsigned type, int scale, unsigned subType, unsigned charSet)
{
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return scale < 0 ? FieldDef::Kind::Numeric : FieldDef::Kind::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldDef::Kind::Float;
    case SQL_TEXT:
    case SQL_VARYING:
        return charSet == kCharsetOctets ? FieldDef::Kind::Bytes : FieldDef::Kind::Text;
    case SQL_TYPE_DATE:
        return FieldDef::Kind::Date;
    case SQL_TYPE_TIME:
        return FieldDef::Kind::Time;
    case SQL_TIMESTAMP:
        return FieldDef::Kind::Timestamp;
    case SQL_BLOB:
        return subType == 1 ? FieldDef::Kind::TextBlob : FieldDef::Kind::BinaryBlob;
    case SQL_BOOLEAN:
        return FieldDef::Kind::Boolean;
    default:
        return FieldDef::Kind::Null;
    }
}

ISC_DATE encodeDate(const QDate& d)
{
    return static_cast<ISC_DATE>(d.toJulianDay() - kJulianOffset);
}

QDate decodeDate(ISC_DATE d)
{
    return QDate::fromJulianDay(static_cast<qint64>(d) + kJulianOffset);
}

// Engine time counts ten-thousandths of a second: 01:00:00 is 3,600,000 ms and is stored as
// 36,000,000.
ISC_TIME encodeTime(const QTime& t)
{
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10u;
}

// The division drops a last digit finer than a millisecond.
QTime decodeTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10u));
}

} // namespace

namespace {

// Walks the text's named and positional markers, copying everything else
// (strings, quoted names, comments) as it stands; `marker` gives what a
// marker becomes, given its name (empty for '?').
template <class Marker>
QString walkMarkers(const QString& sql, Marker marker)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    // Every branch moves i past what it has copied, which ends the loop and keeps markers inside
    // literals and comments from being seen.
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Quoted literal or name; a doubled quote stays inside it.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // In 'it''s' the doubled quote is skipped as a pair, so the literal runs on to
                    // its last quote.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j equals n; qMin keeps the copy inside the text, and the
            // next i ends the loop.
            out += QStringView(sql).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The line break is not copied here; the next pass takes it as an ordinary character,
            // so the comment still ends where it did.
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            // Only a colon followed by a letter or underscore starts a name; any other colon is
            // copied as it stands.
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            // Upper-casing makes :id and :ID the same name for whoever looks parameters up.
            out += marker(sql.mid(i + 1, j - i - 1).toUpper());
            i = j;
        } else if (c == u'?') {
            out += marker(QString());
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

ParsedSql parseNamedParams(const QString& sql)
{
    ParsedSql out;
    out.sql = walkMarkers(sql, [&out](const QString& name) {
        // Each marker adds an entry, repeats included, so the list index equals the engine's
        // parameter index. "A = :id OR B = :ID" gives two '?' and the names ID, ID; a '?' in the
        // source adds an empty name to keep the count.
        out.params << name;
        return QStringLiteral("?");
    });
    return out;
}

// The name comes back upper-cased while the prefix is used as given: ":id" with the prefix "M_"
// becomes ":M_ID". A single '?' makes the result nullopt, since it has no name to prefix.
std::optional<QString> prefixNamedParams(const QString& sql, const QString& prefix)
{
    bool positional = false;
    const QString out = walkMarkers(sql, [&](const QString& name) {
        positional = positional || name.isEmpty();
        return u':' + prefix + name;
    });
    if (positional)
        return std::nullopt;
    return out;
}

// m_text keeps the text as the caller wrote it, for the fetch hook, while m_sql is what the engine
// gets. Without namedParams the text is not scanned and the names stay empty until prepare sizes
// the list.
PreparedSql::PreparedSql(Database* db, const QString& sql, bool namedParams) : m_db(db), m_text(sql)
{
    if (namedParams) {
        ParsedSql p = parseNamedParams(sql);
        m_sql = std::move(p.sql);
        m_params = std::move(p.params);
    } else {
        m_sql = sql;
    }
    m_db->registerStatement(this);
}

// For text that already carries '?' markers: it goes to the engine unscanned, so the names must be
// listed in marker order.
PreparedSql::PreparedSql(Database* db, const QString& sql, const QStringList& paramNames)
    : m_db(db), m_text(sql), m_sql(sql), m_params(paramNames)
{
    m_db->registerStatement(this);
}

// Writes a slot's type as SQL source. An empty result means that the type cannot be spelled out,
// for example text in a character set outside the table.
QString PreparedSql::typeName(const Slot& s)
{
    struct CharSet {
        unsigned id;
        const char* name;
        unsigned bytes;
    };
    static constexpr CharSet kCharSets[] = {{0, "NONE", 1},    {1, "OCTETS", 1},  {2, "ASCII", 1},
                                            {3, "UNICODE_FSS", 3}, {4, "UTF8", 4}, {51, "WIN1250", 1},
                                            {52, "WIN1251", 1}, {53, "WIN1252", 1}, {54, "WIN1253", 1},
                                            {55, "WIN1254", 1}};
    const CharSet* cs = nullptr;
    // Only the low byte names the character set; Firebird keeps the collation above it, which must
    // not prevent a match.
    for (const CharSet& c : kCharSets)
        if (c.id == (s.charSet & 0xFFu))
            cs = &c;
    // An SQL_LONG slot with scale -2 becomes "NUMERIC(9, 2)", while one without decimals keeps its
    // plain name.
    const auto scaled = [&](const char* plain, int precision) {
        return s.scale < 0 ? QStringLiteral("NUMERIC(%1, %2)").arg(precision).arg(-s.scale) : QString::fromLatin1(plain);
    };
    switch (s.type) {
    case SQL_SHORT:
        return scaled("SMALLINT", 4);
    case SQL_LONG:
        return scaled("INTEGER", 9);
    case SQL_INT64:
        return scaled("BIGINT", 18);
    case SQL_FLOAT:
        return QStringLiteral("FLOAT");
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QStringLiteral("DOUBLE PRECISION");
    case SQL_TEXT:
    case SQL_VARYING:
        if (!cs || s.length == 0)
            return {};
        // The slot length is in bytes but SQL wants characters: 40 bytes of UTF8 are written as
        // VARCHAR(10).
        return QStringLiteral("%1(%2) CHARACTER SET %3")
            .arg(s.type == SQL_TEXT ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR"))
            .arg(s.length / cs->bytes)
            .arg(QLatin1String(cs->name));
    case SQL_TYPE_DATE:
        return QStringLiteral("DATE");
    case SQL_TYPE_TIME:
        return QStringLiteral("TIME");
    case SQL_TIMESTAMP:
        return QStringLiteral("TIMESTAMP");
    case SQL_BOOLEAN:
        return QStringLiteral("BOOLEAN");
    case SQL_BLOB:
        if (s.subType == 1)
            return cs ? QStringLiteral("BLOB SUB_TYPE TEXT CHARACTER SET %1").arg(QLatin1String(cs->name)) : QString();
        // Sub-types are kept unsigned in the slot; the cast through short brings negative ones
        // back.
        return QStringLiteral("BLOB SUB_TYPE %1").arg(static_cast<int>(static_cast<short>(s.subType)));
    default:
        return {};
    }
}

QString PreparedSql::paramType(int index) const
{
    // at() throws std::out_of_range for a bad index, and for every index before prepare, when
    // there are no slots yet.
    return typeName(m_inSlots.at(size_t(index)));
}

QString PreparedSql::outputType(int index) const
{
    return typeName(m_outSlots.at(size_t(index)));
}

PreparedSql::~PreparedSql()
{
    // An exception leaving a destructor would end the program, so it stops here, and the statement
    // is still unregistered below.
    try {
        release();
    } catch (...) {
        // A statement of a lost connection: nothing left to free.
    }
    if (m_db)
        m_db->unregisterStatement(this);
}

void PreparedSql::prepare(Transaction* tr)
{
    // Repeated calls cost nothing: the transaction passed to the first successful one did the
    // work.
    if (m_stmt)
        return;
    if (!m_db)
        throw DbError(QStringLiteral("Veritabanı bağlantısı yok."), DbError::kUsageError);
    IAttachment* att = m_db->attachment();
    fb::call([&] {
        fb::Status st;
        const QByteArray text = toWin1254(m_sql);
        // With length 0 the engine reads up to the terminating null, which QByteArray supplies.
        // The prefetch flag asks for the metadata read just below to come along with the prepare.
        m_stmt = att->prepare(&st, tr->handle(), 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        m_stmtType = m_stmt->getType(&st);
        m_inMeta = m_stmt->getInputMetadata(&st);
        m_outMeta = m_stmt->getOutputMetadata(&st);

        // Used for both directions, so that slot i, definition i and the engine's index i always
        // mean the same parameter or column.
        auto describe = [&](IMessageMetadata* meta, std::vector<Slot>& slotList, std::vector<FieldDef>* defs,
                            std::vector<unsigned char>& buf) {
            const unsigned count = meta->getCount(&st);
            slotList.resize(count);
            if (defs)
                defs->resize(count);
            for (unsigned i = 0; i < count; ++i) {
                Slot& s = slotList[i];
                // The lowest bit is the engine's nullable flag. It is cleared so that the type
                // compares equal to the SQL_ constants in the switches.
                s.type = meta->getType(&st, i) & ~1u;
                s.subType = static_cast<unsigned>(meta->getSubType(&st, i));
                s.length = meta->getLength(&st, i);
                s.offset = meta->getOffset(&st, i);
                s.nullOffset = meta->getNullOffset(&st, i);
                s.charSet = meta->getCharSet(&st, i);
                s.scale = meta->getScale(&st, i);
                if (defs) {
                    FieldDef& d = (*defs)[i];
                    d.name = QString::fromUtf8(meta->getAlias(&st, i));
                    d.relation = QString::fromUtf8(meta->getRelation(&st, i));
                    d.column = QString::fromUtf8(meta->getField(&st, i));
                    d.kind = kindOf(s.type, s.scale, s.subType, s.charSet);
                    // FieldDef counts decimals upward, so the engine's -2 becomes 2.
                    d.scale = -s.scale;
                    d.length = static_cast<int>(s.length);
                    d.nullable = meta->isNullable(&st, i);
                }
            }
            // Sized by the engine's own message length, because all slot offsets point into this
            // one block.
            buf.assign(meta->getMessageLength(&st), 0);
        };
        describe(m_inMeta, m_inSlots, &m_paramDefs, m_inBuf);
        describe(m_outMeta, m_outSlots, &m_outputDefs, m_outBuf);
        // A statement of only ':name' markers gets the names as parameter names.
        for (size_t i = 0; i < m_paramDefs.size() && i < size_t(m_params.size()); ++i)
            if (!m_params[qsizetype(i)].isEmpty())
                m_paramDefs[i].name = m_params[qsizetype(i)];
        // Every parameter starts out NULL.
        for (const Slot& s : m_inSlots)
            *reinterpret_cast<short*>(&m_inBuf[s.nullOffset]) = -1;
    });
    // Gives a statement with '?' markers one empty name per parameter, so m_params can be indexed
    // like the slots.
    if (m_params.size() != qsizetype(m_inSlots.size()))
        m_params.resize(qsizetype(m_inSlots.size()));
    // One counter for the whole process, atomic so that two preparations on different threads
    // cannot get the same number.
    static std::atomic<quint64> preparations{0};
    m_preparation = ++preparations;
}

QString PreparedSql::plan()
{
    QString text;
    if (m_stmt)
        fb::call([&] {
            fb::Status st;
            const char* p = m_stmt->getPlan(&st, false);
            // The engine may have no plan to give; that reads as empty text, just like a statement
            // not yet prepared.
            text = p ? QString::fromUtf8(p).trimmed() : QString();
        });
    return text;
}

bool PreparedSql::isSelect()
{
    return m_stmtType == isc_info_sql_stmt_select || m_stmtType == isc_info_sql_stmt_select_for_upd;
}

bool PreparedSql::isUpdateOrDelete() const
{
    return m_stmtType == isc_info_sql_stmt_update || m_stmtType == isc_info_sql_stmt_delete;
}

// Writes one parameter into m_inBuf, where it stays until bound again: a second execution reuses
// every value not replaced in between.
void PreparedSql::bind(Transaction* tr, int index, const QVariant& raw)
{
    const Slot& s = m_inSlots.at(size_t(index));
    const FieldDef& def = m_paramDefs.at(size_t(index));
    unsigned char* p = &m_inBuf[s.offset];
    short* nul = reinterpret_cast<short*>(&m_inBuf[s.nullOffset]);
    // A text for a text parameter is checked as it is encoded below: made
    // canonical first it would be encoded twice.
    const bool plainText = def.kind == FieldDef::Kind::Text && raw.metaType().id() == QMetaType::QString
                           && !raw.toString().isNull();
    const QVariant v = plainText ? raw : canonicalValue(def, raw);
    // For NULL only the flag counts, so the old bytes at the value's offset may stay.
    if (!v.isValid()) {
        *nul = -1;
        return;
    }
    *nul = 0;
    switch (s.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // canonicalValue has already brought the number to the column's scale, so 12.5 at two
        // decimals is sent as 1250.
        const qint64 units = def.kind == FieldDef::Kind::Numeric ? v.value<Numeric>().units() : v.toLongLong();
        if (s.type == SQL_SHORT) {
            // The range applies to the units, not to the value: with two decimals, 400.00 is 40000
            // units and too large for a SMALLINT.
            if (units < -32768 || units > 32767)
                throw DbError(QStringLiteral("%1 alanı için değer çok büyük.").arg(def.name), DbError::kConversionError);
            const qint16 x = static_cast<qint16>(units);
            // Copied bytewise, as are the other types, so the code need not treat the byte buffer
            // as an object of the value's type.
            std::memcpy(p, &x, sizeof x);
        } else if (s.type == SQL_LONG) {
            if (units < INT32_MIN || units > INT32_MAX)
                throw DbError(QStringLiteral("%1 alanı için değer çok büyük.").arg(def.name), DbError::kConversionError);
            const qint32 x = static_cast<qint32>(units);
            std::memcpy(p, &x, sizeof x);
        } else {
            std::memcpy(p, &units, sizeof units);
        }
        break;
    }
    case SQL_FLOAT: {
        const float x = static_cast<float>(v.toDouble());
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double x = v.toDouble();
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_TEXT:
    case SQL_VARYING: {
        const QByteArray bytes = s.charSet == kCharsetOctets && v.metaType().id() == QMetaType::QByteArray
                                     ? v.toByteArray()
                                     : toWin1254(v.toString());
        // The slot length counts bytes. Windows-1254 uses one byte per character, so for such text
        // it is also the character limit given in the message.
        if (unsigned(bytes.size()) > s.length)
            throw DbError(QStringLiteral("%1 alanı en çok %2 karakter alır.").arg(def.name).arg(s.length),
                          DbError::kConversionError);
        // A VARCHAR is sent as a two-byte length followed by its bytes. A CHAR has no length and
        // must be filled with blanks to its full size, which readRow takes off again for text.
        if (s.type == SQL_VARYING) {
            const quint16 len = static_cast<quint16>(bytes.size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
        } else {
            std::memcpy(p, bytes.constData(), size_t(bytes.size()));
            std::memset(p + bytes.size(), ' ', s.length - unsigned(bytes.size()));
        }
        break;
    }
    case SQL_TYPE_DATE: {
        const ISC_DATE d = encodeDate(v.toDate());
        std::memcpy(p, &d, sizeof d);
        break;
    }
    case SQL_TYPE_TIME: {
        const ISC_TIME t = encodeTime(v.toTime());
        std::memcpy(p, &t, sizeof t);
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime dt = v.toDateTime();
        ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
        std::memcpy(p, &ts, sizeof ts);
        break;
    }
    case SQL_BOOLEAN:
        *p = v.toBool() ? 1 : 0;
        break;
    case SQL_BLOB: {
        const QByteArray bytes = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : toWin1254(v.toString());
        fb::call([&] {
            fb::Status st;
            ISC_QUAD id;
            // The message holds only the blob's id, so the content is written here first. The blob
            // is created in tr, and the statement should run in the same transaction to find it.
            IBlob* blob = m_db->attachment()->createBlob(&st, tr->handle(), &id, 0, nullptr);
            try {
                // 70,000 bytes go out as 32768, 32768 and 4464. An empty value skips the loop and
                // still makes an empty blob, which is not NULL.
                for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                    const unsigned chunk = unsigned(qMin<qsizetype>(32768, bytes.size() - pos));
                    blob->putSegment(&st, chunk, bytes.constData() + pos);
                }
                blob->close(&st);
            } catch (...) {
                // A successful close gives up the blob object by itself; only a failure before
                // that needs this release.
                blob->release();
                throw;
            }
            std::memcpy(p, &id, sizeof id);
        });
        break;
    }
    case SQL_NULL:
        break;
    default:
        throw DbError(QStringLiteral("%1 parametresinin türü desteklenmiyor.").arg(def.name), DbError::kUsageError);
    }
}

void PreparedSql::execute(Transaction* tr, QVector<QVariant>* out)
{
    fb::call([&] {
        fb::Status st;
        const bool hasOut = !m_outSlots.empty();
        // Output metadata and buffer go in only when the statement returns columns, as one with a
        // RETURNING clause does.
        m_stmt->execute(&st, tr->handle(), m_inMeta, m_inBuf.data(), hasOut ? m_outMeta : nullptr,
                        hasOut ? m_outBuf.data() : nullptr);
    });
    // Without output columns the caller's row is left untouched.
    if (out && !m_outSlots.empty())
        readRow(tr, *out);
}

unsigned PreparedSql::affectedRows()
{
    return fb::call([&] {
        fb::Status st;
        return static_cast<unsigned>(m_stmt->getAffectedRecords(&st));
    });
}

namespace {
// Shared by all statements of the process; while it is empty, no calls are made.
FetchHook g_fetchHook;
} // namespace

void setFetchHook(FetchHook hook)
{
    g_fetchHook = std::move(hook);
}

void PreparedSql::openCursor(Transaction* tr)
{
    // Running a statement again first closes the cursor left from its last run.
    closeCursor();
    ITransaction* handle = tr->handle();
    m_fetched = 0;
    // Before the engine runs anything: a sort or a procedure reads its rows
    // as the cursor opens.
    if (g_fetchHook)
        g_fetchHook(tr, m_text, 0);
    fb::call([&] {
        fb::Status st;
        m_cursor = m_stmt->openCursor(&st, handle, m_inMeta, m_inBuf.data(), m_outMeta, 0);
    });
}

bool PreparedSql::fetchOne(Transaction* tr, QVector<QVariant>& row)
{
    // The cursor is closed on every way out, so readRow must have copied everything, blobs
    // included, before this returns. When no row is found, the vector has the right size but holds
    // no new values.
    openCursor(tr);
    bool found = false;
    try {
        found = fetch(tr, row);
    } catch (...) {
        // A row the engine could not give (a computed column's error): the
        // cursor is not left open past its transaction's end.
        closeCursor();
        throw;
    }
    closeCursor();
    return found;
}

void PreparedSql::closeCursor()
{
    if (!m_cursor)
        return;
    IResultSet* c = m_cursor;
    // Cleared before the close, so that neither an error nor a second call can reach the same
    // cursor again.
    m_cursor = nullptr;
    try {
        fb::Status st;
        c->close(&st);
    } catch (const FbException&) {
        // A failed close leaves the object to its caller, so the reference is given up by hand.
        c->release();
    }
}

namespace {

// Copying the bytes avoids reading the buffer through a pointer of the wrong type or alignment.
template <class T>
T readAs(const unsigned char* p)
{
    T x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// The QVariants that Statement and the modify statements read.
class VariantRow final : public RowSink {
public:
    explicit VariantRow(QVector<QVariant>& row) : m_row(row) {}
    void null(int column) override { m_row[column] = QVariant(); }
    void integer(int column, qint64 units, int scale) override
    {
        // Only numbers with decimals become Numeric; whole ones stay qlonglong, the same types
        // canonicalValue produces.
        if (scale > 0)
            m_row[column] = QVariant::fromValue(Numeric(units, scale));
        else
            m_row[column] = QVariant::fromValue<qlonglong>(units);
    }
    void text(int column, const char* win1254, qsizetype size) override
    {
        m_row[column] = fromWin1254(win1254, size);
    }
    void bytes(int column, const char* data, qsizetype size) override { m_row[column] = QByteArray(data, size); }
    void date(int column, qint64 julianDay) override { m_row[column] = QDate::fromJulianDay(julianDay); }
    void variant(int column, const QVariant& value) override { m_row[column] = value; }

private:
    QVector<QVariant>& m_row;
};

} // namespace

void PreparedSql::readRow(Transaction* tr, QVector<QVariant>& row)
{
    // VariantRow assigns by index and never grows the vector, so the size must be right
    // beforehand.
    row.resize(qsizetype(m_outSlots.size()));
    VariantRow sink(row);
    readRow(tr, sink);
}

bool PreparedSql::fetch(Transaction* tr, QVector<QVariant>& row)
{
    row.resize(qsizetype(m_outSlots.size()));
    VariantRow sink(row);
    return fetchInto(tr, sink);
}

// Passes one row to the sink. False means that no cursor is open or the rows have ended, so a
// further call after the end simply gives false again.
bool PreparedSql::fetchInto(Transaction* tr, RowSink& sink)
{
    if (!m_cursor)
        return false;
    const int r = fb::call([&] {
        fb::Status st;
        return m_cursor->fetchNext(&st, m_outBuf.data());
    });
    if (r != IStatus::RESULT_OK) {
        // Closed as soon as the rows end, without waiting for the caller.
        closeCursor();
        return false;
    }
    // Sent only once a row has arrived. If reading a column throws, endRow is not called, and a
    // sink must be able to cope with a row begun but not ended.
    sink.beginRow();
    readRow(tr, sink);
    sink.endRow();
    // Runs after the row has been delivered, with counts from 1; the call with 0 comes from
    // openCursor.
    if (g_fetchHook)
        g_fetchHook(tr, m_text, ++m_fetched);
    return true;
}

// Hands each output slot to the sink in column order, undoing what bind does for parameters. Text
// and byte pointers lead into m_outBuf, which the next fetch overwrites, so a sink must copy what
// it keeps.
void PreparedSql::readRow(Transaction* tr, RowSink& sink)
{
    const int count = int(m_outSlots.size());
    for (int i = 0; i < count; ++i) {
        const Slot& s = m_outSlots[size_t(i)];
        const unsigned char* p = &m_outBuf[s.offset];
        // Any nonzero flag means NULL, and the value bytes are then not looked at.
        if (*reinterpret_cast<const short*>(&m_outBuf[s.nullOffset])) {
            sink.null(i);
            continue;
        }
        switch (s.type) {
        case SQL_SHORT:
            // The sink counts decimals upward, hence the sign change: 1250 with engine scale -2
            // arrives as 1250 at scale 2.
            sink.integer(i, readAs<qint16>(p), -s.scale);
            break;
        case SQL_LONG:
            sink.integer(i, readAs<qint32>(p), -s.scale);
            break;
        case SQL_INT64:
            sink.integer(i, readAs<qint64>(p), -s.scale);
            break;
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, p, sizeof x);
            sink.variant(i, double(x));
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, p, sizeof x);
            sink.variant(i, x);
            break;
        }
        case SQL_TEXT: {
            qsizetype len = s.length;
            // Raw bytes keep their full length, since a trailing 0x20 may be data there.
            if (s.charSet == kCharsetOctets) {
                sink.bytes(i, reinterpret_cast<const char*>(p), len);
                break;
            }
            // Fixed-length text comes padded; the program never wants the blanks.
            while (len > 0 && p[len - 1] == ' ')
                --len;
            sink.text(i, reinterpret_cast<const char*>(p), len);
            break;
        }
        case SQL_VARYING: {
            quint16 len;
            std::memcpy(&len, p, sizeof len);
            if (s.charSet == kCharsetOctets)
                sink.bytes(i, reinterpret_cast<const char*>(p + 2), len);
            else
                sink.text(i, reinterpret_cast<const char*>(p + 2), len);
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, sizeof d);
            // Hands over the day number itself, the same sum as in decodeDate, so a sink need not
            // go through a QDate.
            sink.date(i, static_cast<qint64>(d) + kJulianOffset);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, sizeof t);
            sink.variant(i, decodeTime(t));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            sink.variant(i, QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time)));
            break;
        }
        case SQL_BOOLEAN:
            sink.variant(i, *p != 0);
            break;
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            QByteArray bytes;
            fb::call([&] {
                fb::Status st;
                // A blob is read while its row is current and needs the transaction still active,
                // as the row holds just the id.
                IBlob* blob = m_db->attachment()->openBlob(&st, tr->handle(), &id, 0, nullptr);
                try {
                    char chunk[32768];
                    for (;;) {
                        unsigned got = 0;
                        const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
                        // RESULT_SEGMENT means that the segment was longer than the chunk; the
                        // part received is data, and the rest comes with the next call. Any other
                        // result ends the reading.
                        if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                            break;
                        bytes.append(chunk, got);
                    }
                    blob->close(&st);
                } catch (...) {
                    blob->release();
                    throw;
                }
            });
            // Decoded only after all chunks are joined; sub-type 1 is text, as in kindOf.
            if (s.subType == 1)
                sink.variant(i, fromWin1254(bytes));
            else
                sink.variant(i, bytes);
            break;
        }
        default:
            // Types unknown to kindOf read as NULL, in line with their Kind::Null.
            sink.variant(i, QVariant());
        }
    }
}

// Frees the cursor before the statement it came from. Each pointer is cleared as it goes, so a
// second call does nothing and prepare can start afresh.
void PreparedSql::release()
{
    closeCursor();
    if (m_inMeta) {
        m_inMeta->release();
        m_inMeta = nullptr;
    }
    if (m_outMeta) {
        m_outMeta->release();
        m_outMeta = nullptr;
    }
    if (m_stmt) {
        IStatement* s = m_stmt;
        // Cleared first, so that a failing free cannot leave a dead statement behind that prepare
        // would take for a ready one.
        m_stmt = nullptr;
        try {
            fb::Status st;
            s->free(&st);
        } catch (const FbException&) {
            s->release();
        }
    }
}

} // namespace qv::data

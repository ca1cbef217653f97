/*
 * Keeps a table of rows as one packed buffer a column and turns cells back into QVariants on
 * reading. A value on its way in goes through put() or, for fetched rows, a shorter route through
 * putNative() or putRaw(); the column widens as needed, and one that refuses a value is rebuilt as
 * QVariants and then takes it. Staged rows lie in the same buffers just past m_count, so a commit
 * only moves the count. squeeze() may leave a column sparse, and code that changes cells makes it
 * dense first, while held() still gives the rows the column has.
 */
#include "data/datasetrows.h"

#include "data/numeric.h"
#include "data/win1254.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace qv::data {

namespace {

// What intern() returns when the pool is full, so no real entry may start at this offset.
constexpr std::uint32_t kNoEntry = std::numeric_limits<std::uint32_t>::max();
// The rows a column first makes room for, up to twice that by its place.
constexpr std::size_t kIlkSatir = 256;
constexpr qint64 kMsPerDay = 86400000;

// Unicode to the company's code page; -1 where it has no such character.
const std::array<std::int16_t, 0x10000>& narrowTable()
{
    // Built once, on first use, by decoding each of the 256 bytes and noting which character it
    // gave. On the heap, as 65,536 entries of two bytes are 128 KB, a lot for a stack.
    static const auto table = [] {
        auto t = std::make_unique<std::array<std::int16_t, 0x10000>>();
        t->fill(-1);
        for (int b = 0; b < 0x100; ++b) {
            const char c = char(b);
            const QString u = fromWin1254(&c, 1);
            // A byte that decodes to U+FFFD has no character of its own; it is left out, so U+FFFD
            // itself stays at -1 and a text holding it is stored wide.
            if (u.size() == 1 && u[0] != QChar(QChar::ReplacementCharacter))
                (*t)[u[0].unicode()] = std::int16_t(b);
        }
        return t;
    }();
    return *table;
}

// Whether every byte of a text has a character in the code page.
bool isWin1254Text(const char* data, qsizetype size)
{
    // A byte counts as defined when it decodes to one character that narrows back to the same
    // byte. Texts of such bytes alone can go into the pool as they came and still equal what
    // storeText() would write for them.
    static const auto defined = [] {
        std::array<bool, 0x100> t{};
        const auto& narrow = narrowTable();
        for (int b = 0; b < 0x100; ++b) {
            const char c = char(b);
            const QString u = fromWin1254(&c, 1);
            t[std::size_t(b)] = u.size() == 1 && narrow[u[0].unicode()] == b;
        }
        return t;
    }();
    for (qsizetype i = 0; i < size; ++i)
        if (!defined[static_cast<unsigned char>(data[i])])
            return false;
    return true;
}

// Seven bits a byte, lowest first, the top bit set while more follow. A text of 300 narrow
// characters has header 600, written as D8 04; up to 63 characters take a single byte. Zero still
// writes one byte, so an empty text has an entry too.
void putHeader(std::string& out, std::uint64_t header)
{
    do {
        const auto low = char(header & 0x7F);
        header >>= 7;
        out.push_back(header ? char(low | 0x80) : low);
    } while (header);
}

// The entry's header at `p`: its value, and the bytes it took.
std::uint64_t getHeader(const char* p, std::size_t& taken)
{
    std::uint64_t header = 0;
    int shift = 0;
    taken = 0;
    // Ends at the first byte without the top bit, so `p` has to be the start of an entry that
    // putHeader() began.
    for (;;) {
        const auto b = static_cast<unsigned char>(p[taken++]);
        header |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return header;
        shift += 7;
    }
}

// An entry's whole length (header and bytes); a wide text's header counts
// characters of two bytes.
std::size_t entryLength(const std::string& pool, std::uint32_t at)
{
    std::size_t taken = 0;
    const std::uint64_t header = getHeader(pool.data() + at, taken);
    // A wide text of 3 characters has header 7 in one byte, so its entry is 1 + 3 * 2 = 7 bytes
    // long.
    return taken + std::size_t(header >> 1) * ((header & 1) ? 2 : 1);
}

// Widths are 0, 1, 2, 4 and 8 bytes, signed; width 0 holds nothing but 0.
bool fitsWidth(qint64 x, int width)
{
    switch (width) {
    case 0:
        return x == 0;
    case 1:
        return x >= std::numeric_limits<qint8>::min() && x <= std::numeric_limits<qint8>::max();
    case 2:
        return x >= std::numeric_limits<qint16>::min() && x <= std::numeric_limits<qint16>::max();
    case 4:
        return x >= std::numeric_limits<qint32>::min() && x <= std::numeric_limits<qint32>::max();
    default:
        return true;
    }
}

// The caller checks fitsWidth() first, as the casts would cut a larger number. Copied by memcpy
// because a cell in a char buffer need not be aligned for its type. Width 0 touches no memory, so
// `p` may then point at none.
void putInt(char* p, qint64 x, int width)
{
    switch (width) {
    case 0:
        break;
    case 1: {
        const auto v = qint8(x);
        std::memcpy(p, &v, 1);
        break;
    }
    case 2: {
        const auto v = qint16(x);
        std::memcpy(p, &v, 2);
        break;
    }
    case 4: {
        const auto v = qint32(x);
        std::memcpy(p, &v, 4);
        break;
    }
    default:
        std::memcpy(p, &x, 8);
    }
}

// The signed types carry the sign up to 64 bits, so a cell of one byte FF reads as -1.
qint64 getInt(const char* p, int width)
{
    switch (width) {
    case 0:
        return 0;
    case 1: {
        qint8 v;
        std::memcpy(&v, p, 1);
        return v;
    }
    case 2: {
        qint16 v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 4: {
        qint32 v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default: {
        qint64 v;
        std::memcpy(&v, p, 8);
        return v;
    }
    }
}

int intWidth(int length)
{
    return length == 2 || length == 4 ? length : 8;
}

} // namespace

// The second number is the widest cell the column may grow to. For texts and bytes that cell holds
// a place in the pool, not the text; 8 is needed because a place past 2^31 - 1 no longer fits a
// signed 4-byte cell.
std::pair<DataSetRows::Store, int> DataSetRows::nativeForm(const FieldDef& f)
{
    using K = FieldDef::Kind;
    const K k = f.kind;
    if (k == K::Integer || k == K::Numeric)
        return {k == K::Integer ? Store::Integer : Store::Numeric, intWidth(f.length)};
    if (k == K::Text || k == K::TextBlob)
        return {Store::Text, 8};
    if (k == K::Bytes || k == K::BinaryBlob)
        return {Store::Bytes, 8};
    if (k == K::Date || k == K::Time)
        return {k == K::Date ? Store::Date : Store::Time, 4};
    if (k == K::Float || k == K::Timestamp)
        return {k == K::Float ? Store::Float : Store::Timestamp, 8};
    if (k == K::Boolean)
        return {Store::Boolean, 1};
    return {Store::Variant, 0};
}

DataSetRows::Column DataSetRows::emptyColumn(std::pair<Store, int> form, int scale)
{
    Column c;
    c.store = form.first;
    c.maxWidth = form.second;
    // Whole numbers start with no bytes at all, every row holding 0, and
    // widen when a value needs it: most quantities, prices and keys of a list
    // fit in fewer bytes than their type, and a column a list never fills (a
    // spare field, a figure that stays 0) takes none. So do a text's places in
    // its pool: a column of one text or none at all takes no byte a row, one
    // of a few short texts (a state, a flag) a byte.
    const bool dar = c.store == Store::Integer || c.store == Store::Numeric || c.store == Store::Text
                     || c.store == Store::Bytes;
    // The other stores start at full width because read() takes a fixed size from some of them: 8
    // bytes for a Float, 1 for a Boolean.
    c.width = dar ? 0 : form.second;
    c.scale = scale;
    return c;
}

void DataSetRows::reset(const std::vector<FieldDef>& fields)
{
    m_columns.clear();
    m_natives.clear();
    m_count = 0;
    m_staged = 0;
    for (const FieldDef& f : fields) {
        // Remembered apart from the column, which loses its native form if toVariants() rebuilds
        // it.
        m_natives.push_back(nativeForm(f));
        m_columns.push_back(emptyColumn(m_natives.back(), f.scale));
    }
}

void DataSetRows::clear()
{
    // Made anew, not cleared nor assigned empty, so a closed list gives its
    // memory back: a string assigned a short one keeps its old buffer.
    std::vector<Column> fresh;
    fresh.reserve(m_columns.size());
    // The form comes from m_natives, so a column that had turned into QVariants is native again
    // for the next rows. The scale comes from the old column, which is why toVariants() carries it
    // over.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        fresh.push_back(emptyColumn(m_natives[i], m_columns[i].scale));
    m_columns.swap(fresh);
    m_count = 0;
    m_staged = 0;
    std::string().swap(m_scratch);
}

void DataSetRows::squeeze()
{
    for (Column& c : m_columns) {
        // makeSparse() rebuilds the cells for the counted rows alone, so staged rows would lose
        // theirs.
        if (m_staged == 0)
            makeSparse(c, m_count);
        c.nulls.shrink_to_fit();
        c.cells.shrink_to_fit();
        c.pool.shrink_to_fit();
        c.variants.shrink_to_fit();
    }
}

const char* DataSetRows::cell(const Column& c, int row)
{
    if (!c.sparse)
        return c.cells.data() + std::size_t(row) * std::size_t(c.width);
    // The place among the kept cells is the count before the row's word plus the kept rows below
    // it in that word. For row 70 (word 1, bit 6), with before[1] = 5 and two of rows 64 to 69
    // kept, it is cell 7.
    const std::uint64_t word = c.stored.words()[std::size_t(row) >> 6];
    const std::uint64_t bit = std::uint64_t(1) << (row & 63);
    if (!(word & bit))
        return nullptr;
    const std::size_t at = c.before[std::size_t(row) >> 6] + std::size_t(std::popcount(word & (bit - 1)));
    return c.cells.data() + at * std::size_t(c.width);
}

void DataSetRows::makeSparse(Column& c, int rows)
{
    // A column where at most half the rows hold anything but 0 (NULL, or its
    // first text) keeps those rows' cells alone; the flags cost a bit and a
    // half a row. A month's quantity, a spare figure, a state seldom set.
    const bool form = c.store == Store::Integer || c.store == Store::Numeric || c.store == Store::Text
                      || c.store == Store::Bytes;
    // A column of width 0 has no cells to save, and under 64 rows the saving is not worth it.
    if (!form || c.sparse || c.width == 0 || rows < 64)
        return;
    const std::size_t width = std::size_t(c.width);
    // A NULL row counts as zero whatever its cell holds, since put() leaves the old bytes there
    // when a value becomes NULL. Readers look at the NULL flag before the cell, so those bytes are
    // not missed.
    const auto zero = [&](int r) {
        const char* p = c.cells.data() + std::size_t(r) * width;
        return c.nulls[std::size_t(r)] || std::all_of(p, p + width, [](char b) { return b == 0; });
    };
    int kept = 0;
    for (int r = 0; r < rows; ++r)
        kept += zero(r) ? 0 : 1;
    // Of 100 rows, 50 kept cells still go sparse and 51 do not.
    if (kept * 2 > rows)
        return;
    NullBits flags;
    flags.resize(std::size_t(rows));
    std::vector<std::uint32_t> before((std::size_t(rows) + 63) / 64, 0);
    std::vector<char> cells(std::size_t(kept) * width);
    std::size_t n = 0;
    for (int r = 0; r < rows; ++r) {
        // At the first row of each word, `n` is the number of cells kept so far, which is the base
        // cell() adds its bit count to.
        if ((r & 63) == 0)
            before[std::size_t(r) >> 6] = std::uint32_t(n);
        const bool keep = !zero(r);
        flags.set(std::size_t(r), keep);
        if (keep)
            std::memcpy(cells.data() + (n++) * width, c.cells.data() + std::size_t(r) * width, width);
    }
    c.cells = std::move(cells);
    c.stored = std::move(flags);
    c.before = std::move(before);
    c.sparse = true;
}

void DataSetRows::makeDense(Column& c) const
{
    if (!c.sparse)
        return;
    const std::size_t width = std::size_t(c.width);
    // Zero-filled, so a row that had no cell gets back the 0 it stood for. Sized by held(), so
    // this has to run before a caller changes m_count or m_staged.
    std::vector<char> cells(std::size_t(held()) * width);
    for (int r = 0; r < held(); ++r)
        if (const char* p = cell(c, r))
            std::memcpy(cells.data() + std::size_t(r) * width, p, width);
    c.cells = std::move(cells);
    c.stored = NullBits();
    std::vector<std::uint32_t>().swap(c.before);
    c.sparse = false;
}

bool DataSetRows::isCompact(int column) const
{
    return column >= 0 && column < columnCount() && m_columns[std::size_t(column)].store != Store::Variant;
}

QVariant DataSetRows::value(int row, int column) const
{
    // Checked against m_count and not held(), so staged rows read as NULL here until they are
    // committed.
    if (row < 0 || row >= m_count || column < 0 || column >= columnCount())
        return {};
    return read(m_columns[std::size_t(column)], row);
}

DataSetRows::Row DataSetRows::row(int row) const
{
    // A row outside the range still comes back with one NULL for each column.
    Row out(columnCount());
    if (row < 0 || row >= m_count)
        return out;
    for (int i = 0; i < columnCount(); ++i)
        out[i] = read(m_columns[std::size_t(i)], row);
    return out;
}

int DataSetRows::findNumber(int column, const QVariant& value, int from) const
{
    if (column < 0 || column >= columnCount())
        return kNotNative;
    const Column& c = m_columns[std::size_t(column)];
    if (c.store != Store::Integer && c.store != Store::Numeric)
        return kNotNative;
    // Converted once, then compared as whole numbers without making a QVariant a row. A number too
    // large for the column's widest cell is also refused here and gives kNotNative, not -1.
    const std::optional<qint64> wanted = native(c, value);
    if (!wanted)
        return kNotNative;
    if (c.sparse) {
        for (int row = std::max(from, 0); row < m_count; ++row) {
            // A row without a cell still counts as 0, so a search for 0 finds it unless it is
            // NULL.
            const char* p = cell(c, row);
            if (!c.nulls[std::size_t(row)] && (p ? getInt(p, c.width) : 0) == *wanted)
                return row;
        }
        return -1;
    }
    const std::size_t width = std::size_t(c.width);
    const char* p = c.cells.data() + std::size_t(std::max(from, 0)) * width;
    // The NULL flag has to be looked at too: the cell of a NULL row holds 0 or the bytes of an
    // earlier value, and would match by chance.
    for (int row = std::max(from, 0); row < m_count; ++row, p += width)
        if (!c.nulls[std::size_t(row)] && getInt(p, c.width) == *wanted)
            return row;
    return -1;
}

QVariant DataSetRows::read(const Column& c, int row) const
{
    if (c.store == Store::Variant)
        return c.variants[std::size_t(row)];
    if (c.nulls[std::size_t(row)])
        return {};
    // Stands in for a cell that is not kept, or for the buffer of a column of width 0, which may
    // have no address. Eight bytes cover the widest cell; for texts the 0 means the first entry of
    // the pool.
    static constexpr char kZero[8] = {};
    const char* p = cell(c, row);
    if (!p)
        p = kZero;
    switch (c.store) {
    case Store::Integer:
        return QVariant::fromValue<qlonglong>(getInt(p, c.width));
    case Store::Numeric:
        return QVariant::fromValue(Numeric(getInt(p, c.width), c.scale));
    case Store::Float: {
        double d;
        std::memcpy(&d, p, sizeof d);
        return d;
    }
    case Store::Text:
    case Store::Bytes: {
        // Not negative, as putEntry() widens the cell before a place would reach its sign bit.
        const auto at = std::uint32_t(getInt(p, c.width));
        std::size_t taken = 0;
        const char* e = c.pool.data() + at;
        const std::uint64_t header = getHeader(e, taken);
        const auto length = qsizetype(header >> 1);
        e += taken;
        if (c.store == Store::Bytes)
            return QByteArray(e, length);
        if (!(header & 1))
            return fromWin1254(e, length);
        // Copied and not pointed at, since an entry may start at an odd address and the pool may
        // move.
        QString wide(length, Qt::Uninitialized);
        std::memcpy(wide.data(), e, std::size_t(length) * 2);
        return wide;
    }
    case Store::Date:
        return QDate::fromJulianDay(getInt(p, c.width));
    case Store::Time:
        return QTime::fromMSecsSinceStartOfDay(int(getInt(p, c.width)));
    case Store::Timestamp: {
        const qint64 ms = getInt(p, c.width);
        // Rounds down for times before day 0, so that the time of day is not negative: -1 ms gives
        // day -1 and 86,399,999 ms into it. Plain division would give day 0 and a time of -1.
        const qint64 day = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
        return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms - day * kMsPerDay)));
    }
    case Store::Boolean:
        return getInt(p, 1) != 0;
    case Store::Variant:
        break;
    }
    return {};
}

std::uint32_t DataSetRows::intern(Column& c, const std::string& entry)
{
    // Places are 32 bits wide; past this the text is refused and the column goes over to
    // QVariants.
    if (c.pool.size() + entry.size() >= kNoEntry)
        return kNoEntry;
    c.index.count();
    // While the index is trying, an equal entry already in the pool is shared. Otherwise each
    // entry is appended even if it repeats, which costs room but changes nothing for readers, as a
    // cell leads to a whole entry either way.
    if (c.index.trying()) {
        // Compares the header along with the bytes, so a wide text cannot be taken for a narrow
        // one that happens to have the same bytes.
        const auto textOf = [&c](std::uint32_t s) {
            return std::string_view(c.pool).substr(s - 1, entryLength(c.pool, s - 1));
        };
        if (const std::uint32_t found = c.index.find(entry, textOf))
            return found - 1;
        const auto at = std::uint32_t(c.pool.size());
        c.pool += entry;
        c.index.add(at + 1);
        return at;
    }
    const auto at = std::uint32_t(c.pool.size());
    c.pool += entry;
    return at;
}

bool DataSetRows::storeText(Column& c, int row, const QVariant& v)
{
    // The shared scratch buffer saves an allocation a value. putEntry() takes the entry from it,
    // so nothing may write to it in between.
    std::string& entry = m_scratch;
    entry.clear();
    if (c.store == Store::Bytes) {
        if (v.metaType().id() != QMetaType::QByteArray)
            return false;
        const QByteArray b = v.toByteArray();
        putHeader(entry, std::uint64_t(b.size()) << 1);
        entry.append(b.constData(), std::size_t(b.size()));
    } else {
        if (v.metaType().id() != QMetaType::QString)
            return false;
        const QString s = v.toString();
        const auto& narrow = narrowTable();
        // Written as narrow at first, one byte a character: "abc" gives header 6 and an entry of 4
        // bytes. The first character outside the code page throws this away.
        putHeader(entry, std::uint64_t(s.size()) << 1);
        bool fits = true;
        for (const QChar ch : s) {
            const std::int16_t b = narrow[ch.unicode()];
            if (b < 0) {
                fits = false;
                break;
            }
            entry.push_back(char(b));
        }
        if (!fits) {
            // Not in the code page (typed, never read from the database): as is.
            entry.clear();
            putHeader(entry, (std::uint64_t(s.size()) << 1) | 1);
            entry.append(reinterpret_cast<const char*>(s.constData()), std::size_t(s.size()) * 2);
        }
    }
    return putEntry(c, row);
}

// Puts the entry in m_scratch into the pool and its place into the row's cell. The NULL flag is
// left to the caller. A text the row held before stays in the pool, since other rows may share it.
bool DataSetRows::putEntry(Column& c, int row)
{
    makeDense(c);
    const std::uint32_t at = intern(c, m_scratch);
    if (at == kNoEntry)
        return false;
    // The first entry is at 0 and needs no cell bytes; place 127 still fits one byte and 128 takes
    // two.
    if (!fitsWidth(at, c.width))
        widen(c, at);
    putInt(c.cells.data() + std::size_t(row) * std::size_t(c.width), at, c.width);
    return true;
}

// The whole number a native column keeps for a value, nullopt when the
// value is not exactly of the column's form.
std::optional<qint64> DataSetRows::native(const Column& c, const QVariant& v)
{
    // Types are matched exactly, with no conversion: an int is refused in an Integer column,
    // because it would come back as a qlonglong.
    const int type = v.metaType().id();
    switch (c.store) {
    case Store::Integer:
        // Tested against the widest cell, not the present one; putNative() widens the column if it
        // has to.
        if (type == QMetaType::LongLong && fitsWidth(v.toLongLong(), c.maxWidth))
            return v.toLongLong();
        break;
    case Store::Numeric:
        if (v.metaType() == QMetaType::fromType<Numeric>()) {
            const Numeric n = v.value<Numeric>();
            // The scale is the column's and not kept a row, so 1.5 at scale 1 is refused in a
            // column of scale 2, where it would come back as 1.50.
            if (n.scale() == c.scale && fitsWidth(n.units(), c.maxWidth))
                return n.units();
        }
        break;
    case Store::Date:
        if (type == QMetaType::QDate && v.toDate().isValid() && fitsWidth(v.toDate().toJulianDay(), 4))
            return v.toDate().toJulianDay();
        break;
    case Store::Time:
        if (type == QMetaType::QTime && v.toTime().isValid())
            return v.toTime().msecsSinceStartOfDay();
        break;
    case Store::Timestamp:
        if (type == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            // Only local times, as read() builds a local one. A day within 32 bits also keeps the
            // product with kMsPerDay well inside 64.
            if (dt.isValid() && dt.timeSpec() == Qt::LocalTime && fitsWidth(dt.date().toJulianDay(), 4))
                return dt.date().toJulianDay() * kMsPerDay + dt.time().msecsSinceStartOfDay();
        }
        break;
    case Store::Boolean:
        if (type == QMetaType::Bool)
            return v.toBool() ? 1 : 0;
        break;
    default:
        break;
    }
    return std::nullopt;
}

// False means the column cannot hold the value as it is. The row's old value is then still in
// place, so the caller can run toVariants() and call again, and the second call succeeds because a
// Variant column takes anything.
bool DataSetRows::put(Column& c, int row, const QVariant& v)
{
    makeDense(c);
    if (c.store == Store::Variant) {
        c.variants[std::size_t(row)] = v;
        return true;
    }
    if (!v.isValid()) {
        c.nulls.set(std::size_t(row), true);
        return true;
    }
    // A null that still has a type would lose that type behind a NULL flag, so it is refused.
    if (v.isNull())
        return false;
    // Used for a Float alone. The other branches work out the address again, as widen() may
    // replace the buffer under this one.
    char* p = c.cells.data() + std::size_t(row) * std::size_t(c.width);
    if (c.store == Store::Float) {
        if (v.metaType().id() != QMetaType::Double)
            return false;
        const double d = v.toDouble();
        std::memcpy(p, &d, sizeof d);
    } else if (c.store == Store::Text || c.store == Store::Bytes) {
        if (!storeText(c, row, v))
            return false;
    } else {
        const std::optional<qint64> x = native(c, v);
        if (!x)
            return false;
        putNative(c, row, *x);
        return true;
    }
    c.nulls.set(std::size_t(row), false);
    return true;
}

// `x` has to fit maxWidth, which the callers check through native() or fitsWidth(); widen() itself
// knows no limit but 8 bytes.
void DataSetRows::putNative(Column& c, int row, qint64 x)
{
    makeDense(c);
    if (!fitsWidth(x, c.width))
        widen(c, x);
    putInt(c.cells.data() + std::size_t(row) * std::size_t(c.width), x, c.width);
    c.nulls.set(std::size_t(row), false);
}

// Goes up 0, 1, 2, 4, 8 until `x` fits: 300 in a column of width 0 skips 1 and takes 2. Each step
// rewrites all held rows, staged ones too, but a column can take at most four steps, as its width
// does not shrink until it is made anew.
void DataSetRows::widen(Column& c, qint64 x)
{
    makeDense(c);
    int width = c.width;
    while (!fitsWidth(x, width))
        width = width ? width * 2 : 1;
    std::vector<char> cells(std::size_t(held()) * std::size_t(width));
    for (int r = 0; r < held(); ++r)
        putInt(cells.data() + std::size_t(r) * std::size_t(width),
               getInt(c.cells.data() + std::size_t(r) * std::size_t(c.width), c.width), width);
    c.cells = std::move(cells);
    c.width = width;
}

void DataSetRows::toVariants(Column& c)
{
    // Everything is read out first, since the texts lie in the pool that the fresh Column below
    // drops.
    std::vector<QVariant> values(static_cast<std::size_t>(held()));
    for (int r = 0; r < held(); ++r)
        values[std::size_t(r)] = read(c, r);
    const int scale = c.scale;
    c = Column();
    c.store = Store::Variant;
    c.width = 0;
    c.scale = scale;
    c.variants = std::move(values);
}

void DataSetRows::write(int row, const Row& values)
{
    for (int i = 0; i < columnCount(); ++i) {
        Column& c = m_columns[std::size_t(i)];
        // A row shorter than the columns is filled up with NULL, and values past the last column
        // are ignored.
        const QVariant v = i < values.size() ? values[i] : QVariant();
        if (!put(c, row, v)) {
            toVariants(c);
            put(c, row, v);
        }
    }
}

void DataSetRows::putStaged(int column, const QVariant& v)
{
    // The last held row is the one beginRow() opened, so beginRow() has to come before any value.
    putAt(held() - 1, column, v);
}

void DataSetRows::putAt(int row, int column, const QVariant& v)
{
    // Checks no bounds; the row has to be a held one and the column has to exist.
    Column& c = m_columns[std::size_t(column)];
    if (!put(c, row, v)) {
        toVariants(c);
        put(c, row, v);
    }
}

// Builds the same narrow entry as storeText(), so a text that comes both ways can share one place
// in the pool. For a Text column the caller has first made sure of the bytes with isWin1254Text().
bool DataSetRows::putRaw(Column& c, const char* data, qsizetype size)
{
    const int row = held() - 1;
    m_scratch.clear();
    putHeader(m_scratch, std::uint64_t(size) << 1);
    m_scratch.append(data, std::size_t(size));
    if (!putEntry(c, row))
        return false;
    c.nulls.set(std::size_t(row), false);
    return true;
}

void DataSetRows::dropStaged()
{
    if (!m_staged)
        return;
    // Before m_staged is reset, since makeDense() sizes the cells by held().
    for (Column& c : m_columns)
        makeDense(c);
    m_staged = 0;
    // Cuts off flags, cells and QVariants only. Pool entries the dropped rows brought stay, as
    // does a wider cell or a change to QVariants.
    for (Column& c : m_columns) {
        if (c.store == Store::Variant) {
            c.variants.resize(std::size_t(m_count));
            continue;
        }
        c.nulls.resize(std::size_t(m_count));
        c.cells.resize(std::size_t(m_count) * std::size_t(c.width));
    }
}

QVariant DataSetRows::Staging::value(int i, int column) const
{
    // Staged rows are numbered from 0 and lie just after the counted ones.
    const int row = m_rows.m_count + i;
    if (i < 0 || row >= m_rows.held() || column < 0 || column >= m_rows.columnCount())
        return {};
    return m_rows.read(m_rows.m_columns[std::size_t(column)], row);
}

void DataSetRows::Staging::setValue(int i, int column, const QVariant& value)
{
    const int row = m_rows.m_count + i;
    if (i >= 0 && row < m_rows.held() && column >= 0 && column < m_rows.columnCount())
        m_rows.putAt(row, column, value);
}

void DataSetRows::Staging::commit()
{
    // The values are already in their columns. The destructor then finds nothing staged, and rows
    // begun after this are numbered from 0 again.
    m_rows.m_count += m_rows.m_staged;
    m_rows.m_staged = 0;
}

void DataSetRows::Staging::add(const Row& values)
{
    beginRow();
    for (int i = 0; i < m_rows.columnCount(); ++i)
        variant(i, i < values.size() ? values[i] : QVariant());
}

void DataSetRows::Staging::beginRow()
{
    // Every column NULL until its value comes.
    std::size_t kolon = 0;
    for (Column& c : m_rows.m_columns) {
        ++kolon;
        if (c.store == Store::Variant) {
            c.variants.emplace_back();
            continue;
        }
        m_rows.makeDense(c);
        c.nulls.push_back(true);
        const std::size_t gerek = c.cells.size() + std::size_t(c.width);
        if (gerek > c.cells.capacity()) {
            // Doubled, from a first size of its own a column: the columns of
            // a long fetch move to their larger room in different batches,
            // never all in one (which copied every row of the list at once).
            const std::size_t ilk = std::size_t(c.width) * (kIlkSatir + kIlkSatir * kolon / m_rows.m_columns.size());
            // In a table of 10 columns the first starts with room for 281 rows (256 + 25) and the
            // last for 512; from there each doubles. A column of width 0 needs no room and does
            // not get here.
            c.cells.reserve(std::max({gerek, c.cells.capacity() * 2, ilk}));
        }
        // The new cell is zero-filled, which is right for any width, and the NULL flag set above
        // hides it.
        c.cells.resize(gerek);
    }
    // Only after the loop, because makeDense() must see the number of rows the columns had before
    // this one.
    ++m_rows.m_staged;
}

void DataSetRows::Staging::null(int column)
{
    Q_UNUSED(column);
    // Already NULL from beginRow().
}

void DataSetRows::Staging::integer(int column, qint64 units, int scale)
{
    Column& c = m_rows.m_columns[std::size_t(column)];
    // The units go in unchanged when the scales agree: 1250 at scale 2 is 12.50 and is stored as
    // 1250 in a column of scale 2. At another scale the value is wrapped in a QVariant below,
    // which put() judges.
    const bool native = (c.store == Store::Integer && scale <= 0) || (c.store == Store::Numeric && scale == c.scale);
    if (native && fitsWidth(units, c.maxWidth)) {
        m_rows.putNative(c, m_rows.held() - 1, units);
        return;
    }
    m_rows.putStaged(column, scale > 0 ? QVariant::fromValue(Numeric(units, scale)) : QVariant::fromValue<qlonglong>(units));
}

void DataSetRows::Staging::text(int column, const char* win1254, qsizetype size)
{
    Column& c = m_rows.m_columns[std::size_t(column)];
    // Kept in the code page it came in, unless it holds a byte the code page
    // has no character for (read as U+FFFD, which is kept as it reads).
    if (c.store == Store::Text && isWin1254Text(win1254, size) && m_rows.putRaw(c, win1254, size))
        return;
    // Also the way for a column that is not Text, and for a full pool, where put() fails as well
    // and the column turns into QVariants.
    m_rows.putStaged(column, fromWin1254(win1254, size));
}

void DataSetRows::Staging::bytes(int column, const char* data, qsizetype size)
{
    Column& c = m_rows.m_columns[std::size_t(column)];
    if (c.store == Store::Bytes && m_rows.putRaw(c, data, size))
        return;
    m_rows.putStaged(column, QByteArray(data, size));
}

void DataSetRows::Staging::date(int column, qint64 julianDay)
{
    Column& c = m_rows.m_columns[std::size_t(column)];
    const QDate d = QDate::fromJulianDay(julianDay);
    // For a Date column, native() refuses the same days as this test, so a day that fails here
    // turns the column into QVariants.
    if (c.store == Store::Date && d.isValid() && fitsWidth(julianDay, 4)) {
        m_rows.putNative(c, m_rows.held() - 1, julianDay);
        return;
    }
    m_rows.putStaged(column, d);
}

void DataSetRows::Staging::variant(int column, const QVariant& value)
{
    m_rows.putStaged(column, value);
}

void DataSetRows::NullBits::push_back(bool v)
{
    // A full last word, or none yet, needs a new one before the bit can be set.
    if ((m_size & 63) == 0)
        m_words.push_back(0);
    ++m_size;
    set(m_size - 1, v);
}

void DataSetRows::NullBits::insert(std::size_t at, bool v)
{
    // Adds the bit at the end first, so the last flag has somewhere to move.
    push_back(false);
    // Every bit from `at` on moves up one place, a word at a time.
    const std::size_t first = at >> 6;
    // From the last word down, so that each takes the top bit of the word below before that word
    // is shifted.
    for (std::size_t w = m_words.size() - 1; w > first; --w)
        m_words[w] = (m_words[w] << 1) | (m_words[w - 1] >> 63);
    // Bits below `at` stay and the rest of the word moves up. Flags 1,0,1 (word 5) with a 1 put in
    // at 1 become 9 here, then 11 with the bit set: 1,1,0,1.
    const std::uint64_t low = (std::uint64_t(1) << (at & 63)) - 1;
    m_words[first] = (m_words[first] & low) | ((m_words[first] & ~low) << 1);
    set(at, v);
}

void DataSetRows::NullBits::erase(std::size_t at)
{
    const std::size_t first = at >> 6;
    const std::uint64_t low = (std::uint64_t(1) << (at & 63)) - 1;
    // The shift brings the erased bit to just below `at`, where the mask drops it, and leaves bit
    // 63 clear for the next word's lowest bit to be ORed in. Erasing at 1 turns word 11 back into
    // 5.
    m_words[first] = (m_words[first] & low) | ((m_words[first] >> 1) & ~low);
    for (std::size_t w = first; w + 1 < m_words.size(); ++w) {
        m_words[w] |= (m_words[w + 1] & 1u) << 63;
        m_words[w + 1] >>= 1;
    }
    resize(m_size - 1);
}

void DataSetRows::NullBits::resize(std::size_t n)
{
    const std::size_t old = m_size;
    m_words.resize((n + 63) >> 6, 0);
    m_size = n;
    // Past the old size every flag is set, so rows gained this way are NULL.
    for (std::size_t i = old; i < n; ++i)
        set(i, true);
    // Bits past the end stay clear, so a shift never brings one back in.
    if (n & 63)
        m_words.back() &= (std::uint64_t(1) << (n & 63)) - 1;
}

void DataSetRows::insert(int at, const Row& values)
{
    // A place past the end appends, and a negative one inserts at the top.
    at = qBound(0, at, m_count);
    for (Column& c : m_columns) {
        makeDense(c);
        if (c.store == Store::Variant) {
            c.variants.insert(c.variants.begin() + at, QVariant());
            continue;
        }
        // The row is NULL with a zero cell until write() fills it, so a column being widened or
        // rebuilt on the way reads it properly.
        c.nulls.insert(std::size_t(at), true);
        c.cells.insert(c.cells.begin() + std::ptrdiff_t(at) * c.width, std::size_t(c.width), char(0));
    }
    // Before write(), as widen() and toVariants() go over held() rows. Counted later, the last row
    // would have no cell in their new buffer.
    ++m_count;
    write(at, values);
}

void DataSetRows::append(const Row& values)
{
    insert(m_count, values);
}

void DataSetRows::set(int at, const Row& values)
{
    if (at >= 0 && at < m_count)
        write(at, values);
}

void DataSetRows::erase(int at)
{
    if (at < 0 || at >= m_count)
        return;
    for (Column& c : m_columns) {
        makeDense(c);
        if (c.store == Store::Variant) {
            c.variants.erase(c.variants.begin() + at);
            continue;
        }
        // The row's text stays in the pool, since its entry may belong to other rows too.
        c.nulls.erase(std::size_t(at));
        const auto from = c.cells.begin() + std::ptrdiff_t(at) * c.width;
        c.cells.erase(from, from + c.width);
    }
    // Last, because makeDense() in the loop has to see the row still counted.
    --m_count;
}

} // namespace qv::data

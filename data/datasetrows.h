#pragma once

#include "data/fielddef.h"
#include "data/internindex.h"
#include "data/rowsink.h"

#include <QVariant>
#include <QVector>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv::data {

// The rows a dataset holds, column by column: numbers, dates and flags in
// their native width, texts and bytes once per column in a shared pool (a
// group or unit name that a thousand rows show is stored once, in the
// company's single-byte code page where it fits). A list of 100,000 rows
// holds a few tens of bytes a row instead of a QVariant per cell.
//
// Values come out exactly as they went in. A value a column cannot hold in
// its native form (another type or scale than the select described, a
// text's null) turns that column into plain QVariants, so nothing is ever
// changed on the way.
class DataSetRows {
public:
    using Row = QVector<QVariant>;

    // Empty, with the columns of a freshly opened select.
    void reset(const std::vector<FieldDef>& fields);
    // Every row gone and the memory given back; the columns stay.
    void clear();
    // The spare capacity of growing given back, once the last row is in; a
    // column that is mostly 0, NULL or its first text keeps the other rows'
    // cells alone until it is next changed.
    void squeeze();

    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    int columnCount() const { return int(m_columns.size()); }

    // NULL (an invalid QVariant) outside the rows or columns.
    QVariant value(int row, int column) const;
    Row row(int row) const;

    void append(const Row& values);
    void insert(int at, const Row& values);
    // Replaces a row; other rows sharing its texts keep theirs.
    void set(int at, const Row& values);
    void erase(int at);

    // The first row from `from` on whose value of a number column equals
    // `value` (a qlonglong for an integer column, a Numeric of the column's
    // scale for a numeric one), compared in the column's own form: -1 when
    // none does, kNotNative when the column or the value is not of that
    // form and the rows are to be compared as QVariants.
    static constexpr int kNotNative = -2;
    int findNumber(int column, const QVariant& value, int from) const;

    // Whether a column still keeps its values in native form (for tests).
    bool isCompact(int column) const;

    // Rows put straight into the columns as they are fetched, counted only
    // once committed (a view told of them first sees none of them early);
    // what is not committed when the staging ends is forgotten. Nothing
    // else changes the rows while a staging is open.
    class Staging final : public RowSink {
    public:
        explicit Staging(DataSetRows& rows) : m_rows(rows) {}
        ~Staging() override { m_rows.dropStaged(); }
        Staging(const Staging&) = delete;
        Staging& operator=(const Staging&) = delete;

        int count() const { return m_rows.m_staged; }
        // The staged row `i`'s value of a column, and a value put in its
        // place (figures filled in after the fetch, before the commit).
        QVariant value(int i, int column) const;
        void setValue(int i, int column, const QVariant& value);
        void commit();
        // A row of QVariants, as append() takes it.
        void add(const Row& values);

        void beginRow() override;
        void null(int column) override;
        void integer(int column, qint64 units, int scale) override;
        void text(int column, const char* win1254, qsizetype size) override;
        void bytes(int column, const char* data, qsizetype size) override;
        void date(int column, qint64 julianDay) override;
        void variant(int column, const QVariant& value) override;

    private:
        DataSetRows& m_rows;
    };

private:
    enum class Store : std::uint8_t { Integer, Numeric, Float, Text, Bytes, Date, Time, Timestamp, Boolean, Variant };

    // A NULL flag a row. std::vector<bool> moves bits one at a time, which
    // made a row inserted near the top of a long document cost a pass over
    // every row of every column; this shifts whole words.
    class NullBits {
    public:
        bool operator[](std::size_t i) const { return (m_words[i >> 6] >> (i & 63)) & 1u; }
        void set(std::size_t i, bool v)
        {
            const std::uint64_t bit = std::uint64_t(1) << (i & 63);
            m_words[i >> 6] = v ? (m_words[i >> 6] | bit) : (m_words[i >> 6] & ~bit);
        }
        void push_back(bool v);
        void insert(std::size_t at, bool v);
        void erase(std::size_t at);
        void resize(std::size_t n); // new rows are NULL
        void shrink_to_fit() { m_words.shrink_to_fit(); }
        const std::vector<std::uint64_t>& words() const { return m_words; }

    private:
        std::vector<std::uint64_t> m_words;
        std::size_t m_size = 0;
    };

    struct Column {
        Store store = Store::Variant;
        int width = 8; // bytes a row takes in `cells`
        int maxWidth = 8;
        int scale = 0;
        NullBits nulls;
        std::vector<char> cells;
        // Squeezed mostly 0: `cells` holds only the rows flagged in `stored`,
        // in order; `before[w]` counts those before the 64 rows of word w.
        bool sparse = false;
        NullBits stored;
        std::vector<std::uint32_t> before;
        // Texts and bytes: entries of a length header and the bytes, found
        // again through `index` (offset + 1) when the same text comes.
        std::string pool;
        InternIndex index;
        std::vector<QVariant> variants;
    };

    friend class Staging;

    static std::pair<Store, int> nativeForm(const FieldDef& f);
    static Column emptyColumn(std::pair<Store, int> form, int scale);
    void widen(Column& c, qint64 x);
    static std::optional<qint64> native(const Column& c, const QVariant& v);
    bool put(Column& c, int row, const QVariant& v);
    void write(int row, const Row& values);
    QVariant read(const Column& c, int row) const;
    // A row's cell, nullptr for a row a sparse column keeps none for (0).
    static const char* cell(const Column& c, int row);
    static void makeSparse(Column& c, int rows);
    // Every row's cell again, before a change.
    void makeDense(Column& c) const;
    bool storeText(Column& c, int row, const QVariant& v);
    std::uint32_t intern(Column& c, const std::string& entry);
    void toVariants(Column& c);
    // Rows the columns hold: the counted ones and the staged ones.
    int held() const { return m_count + m_staged; }
    void putStaged(int column, const QVariant& v);
    void putAt(int row, int column, const QVariant& v);
    void putNative(Column& c, int row, qint64 x);
    bool putEntry(Column& c, int row);
    // A staged text or bytes column's value as it came, in the code page.
    bool putRaw(Column& c, const char* data, qsizetype size);
    void dropStaged();

    std::vector<Column> m_columns;
    // Each column's native store and widest width, for the next rows after a clear.
    std::vector<std::pair<Store, int>> m_natives;
    int m_count = 0;
    int m_staged = 0;
    std::string m_scratch;
};

} // namespace qv::data

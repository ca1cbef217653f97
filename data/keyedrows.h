#pragma once

#include "data/datasetrows.h"
#include "data/fielddef.h"

#include <QVariant>
#include <QVector>

#include <cstdint>
#include <vector>

namespace qv::data {

// Rows by a whole-number key, up to a whole table's worth (a lookup read for
// every key at once): the keys in one array with an open-addressing index
// over it, the rows column by column beside them. Nothing is allocated per
// key, so dropping them gives their memory back as a few large blocks
// instead of leaving small holes among what was allocated meanwhile.
class KeyedRows {
public:
    using Row = QVector<QVariant>;

    // Empty, with columns of these kinds (values of any other kind are kept
    // exactly all the same).
    void reset(const std::vector<FieldDef>& fields);
    // Every key gone and the memory given back; the columns stay.
    void clear();

    int size() const { return int(m_keys.size()); }
    // The key's place, -1 for a key without a row.
    int find(qint64 key) const;
    // NULL (an invalid QVariant) past the columns.
    QVariant value(int at, int column) const { return m_rows.value(at, column); }
    Row row(int at) const { return m_rows.row(at); }
    // The key's row replaced, or added for a new key; missing values are NULL.
    void set(qint64 key, const Row& values);

private:
    std::size_t home(qint64 key) const;
    // The slot of the key at `at`, the first free one from its home.
    void place(std::size_t at);

    std::vector<qint64> m_keys;
    // A key's place + 1 (0 free), a power of two of them, at most half used.
    std::vector<std::uint32_t> m_slots;
    // 64 less the bits of a slot's number.
    int m_shift = 64;
    DataSetRows m_rows;
};

} // namespace qv::data

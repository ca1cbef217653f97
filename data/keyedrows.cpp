/*
 * Finds rows by whole-number key through a hash index whose slots hold positions in m_keys. m_keys
 * and m_rows grow in step, so one position serves both. Single keys are never removed, which is
 * why a lookup may stop at the first free slot.
 */
#include "data/keyedrows.h"

#include <algorithm>

namespace qv::data {

namespace {

// A screen's keys fit the first table; a table's worth doubles it a few times.
constexpr std::size_t kFirstSlots = 64;

} // namespace

void KeyedRows::reset(const std::vector<FieldDef>& fields)
{
    clear();
    m_rows.reset(fields);
}

void KeyedRows::clear()
{
    // Swapping with an empty vector frees the memory, which clear() on the vector would keep.
    std::vector<qint64>().swap(m_keys);
    std::vector<std::uint32_t>().swap(m_slots);
    m_shift = 64;
    m_rows.clear();
}

std::size_t KeyedRows::home(qint64 key) const
{
    // Fibonacci hashing: consecutive keys spread over the whole table.
    return std::size_t((quint64(key) * 0x9E3779B97F4A7C15ull) >> m_shift);
}

int KeyedRows::find(qint64 key) const
{
    // Needed before home(), because m_shift is still 64 without a table and shifting a 64-bit
    // value by 64 is undefined.
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        const std::uint32_t s = m_slots[i];
        if (!s)
            return -1;
        if (m_keys[s - 1] == key)
            return int(s - 1);
    }
}

void KeyedRows::place(std::size_t at)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = home(m_keys[at]);
    while (m_slots[i])
        i = (i + 1) & mask;
    m_slots[i] = std::uint32_t(at + 1);
}

void KeyedRows::set(qint64 key, const Row& values)
{
    const int at = find(key);
    if (at >= 0) {
        m_rows.set(at, values);
        return;
    }
    m_keys.push_back(key);
    m_rows.append(values);
    // Half the slots stay free, so every probe ends: 32 keys fit 64 slots, and the 33rd doubles
    // the table to 128.
    if (m_keys.size() * 2 <= m_slots.size()) {
        place(m_keys.size() - 1);
        return;
    }
    const std::size_t size = std::max(kFirstSlots, m_slots.size() * 2);
    m_shift = 64;
    // 64 slots take six halvings, giving a shift of 58 that leaves the top six bits.
    for (std::size_t s = size; s > 1; s >>= 1)
        --m_shift;
    std::vector<std::uint32_t>(size, 0).swap(m_slots);
    for (std::size_t k = 0; k < m_keys.size(); ++k)
        place(k);
}

} // namespace qv::data

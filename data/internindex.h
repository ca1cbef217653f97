#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace qv::data {

// Finds a text kept once in a pool of its owner's again: an open-addressing
// table of the owner's numbers for its texts (any number but 0), the texts
// read back through the owner's `textOf(number)`. A pool whose first texts
// hardly repeat gives up looking (`trying()` false): the table would cost
// more than it saves.
class InternIndex {
public:
    // The number stored for an equal text, or 0; after a 0, add() stores
    // the number of the text just looked for.
    template <class TextOf>
    std::uint32_t find(std::string_view text, const TextOf& textOf)
    {
        if ((m_used + 1) * 4 >= m_slots.size() * 3)
            grow(textOf);
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = std::hash<std::string_view>()(text) & mask;
        while (m_slots[i] && textOf(m_slots[i]) != text)
            i = (i + 1) & mask;
        m_free = i;
        return m_slots[i];
    }
    void add(std::uint32_t number)
    {
        m_slots[m_free] = number;
        ++m_used;
    }

    // Counts a text looked for; once kTrial were, a pool with nine in ten
    // different stops trying, and its table is given back.
    bool trying() const { return m_trying; }
    void count()
    {
        if (m_trying && ++m_looked == kTrial && m_used * 10 > std::size_t(m_looked) * 9) {
            m_trying = false;
            std::vector<std::uint32_t>().swap(m_slots);
        }
    }
    void stop()
    {
        m_trying = false;
        std::vector<std::uint32_t>().swap(m_slots);
    }

    static constexpr std::uint32_t kTrial = 4096;

private:
    template <class TextOf>
    void grow(const TextOf& textOf)
    {
        std::vector<std::uint32_t> table(std::max<std::size_t>(64, m_slots.size() * 2), 0);
        const std::size_t mask = table.size() - 1;
        for (const std::uint32_t s : m_slots) {
            if (!s)
                continue;
            std::size_t i = std::hash<std::string_view>()(textOf(s)) & mask;
            while (table[i])
                i = (i + 1) & mask;
            table[i] = s;
        }
        m_slots = std::move(table);
    }

    std::vector<std::uint32_t> m_slots;
    std::size_t m_used = 0;
    std::size_t m_free = 0;
    std::uint32_t m_looked = 0;
    bool m_trying = true;
};

} // namespace qv::data

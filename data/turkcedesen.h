#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv::data {

class Database;
class Transaction;

// The database's Turkish contains-match done on texts the program holds:
// upper(col collate PXW_TURK) like upper('%text%' collate PXW_TURK), '%' and
// '_' typed by the user staying wildcards. The upper-case letters are the
// database's own (i to İ, ı to I), read from it once: after folding, the
// match compares bytes.
class TurkceKatlama {
public:
    struct Parca {
        std::string bayt;
        std::string herhangi; // 1 where '_' stands
        bool joker = false;
    };
    struct Desen {
        std::vector<Parca> parcalar;
        // Whether a folded text holds the pattern.
        bool uyar(std::string_view metin) const;
        // The longest piece without '_', nullptr when there is none: looked
        // for in many texts at once.
        const Parca* capa() const;
    };

    TurkceKatlama();

    // Reads the upper case of every character of the code page.
    void oku(Database* db, Transaction* tr);
    // A text from the database, folded onto `out`.
    void katla(const QString& text, std::string& out) const;
    // A code page byte, folded.
    unsigned char bayt(unsigned char c) const { return m_baytKatlama[c]; }
    // A typed text as the pattern. Throws the criteria's own error for a
    // text the database cannot hold.
    Desen desen(const QString& text) const;

private:
    std::array<unsigned char, 256> m_buyuk{};
    std::vector<unsigned char> m_katlama;
    std::array<unsigned char, 256> m_baytKatlama{}; // the same, from the code page's byte
};

// The first place of `parca` in `metin`, nullptr when it is not there.
const char* ilkYer(const char* metin, std::size_t boy, const char* parca, std::size_t n);

} // namespace qv::data

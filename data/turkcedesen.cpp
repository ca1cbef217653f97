#include "data/turkcedesen.h"

#include "data/criteria.h"
#include "data/statement.h"
#include "platform/win1254.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qv::data {

// The same answer as memmem, found faster for the pickers' short pieces by
// comparing the piece's first, second and last bytes at sixteen places at
// once and the rest only where all three agree: the first and last alone
// agree often in Turkish names, and a three-letter piece needs no more.
const char* ilkYer(const char* metin, std::size_t boy, const char* parca, std::size_t n)
{
    std::size_t i = 0;
#ifdef __SSE2__
    if (n >= 3) {
        const __m128i ilk = _mm_set1_epi8(parca[0]);
        const __m128i ikinci = _mm_set1_epi8(parca[1]);
        const __m128i son = _mm_set1_epi8(parca[n - 1]);
        for (; i + n + 15 <= boy; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(metin + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(metin + i + 1));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(metin + i + n - 1));
            auto adaylar = unsigned(_mm_movemask_epi8(_mm_and_si128(
                _mm_and_si128(_mm_cmpeq_epi8(a, ilk), _mm_cmpeq_epi8(b, ikinci)), _mm_cmpeq_epi8(c, son))));
            while (adaylar) {
                const std::size_t at = i + std::size_t(__builtin_ctz(adaylar));
                std::size_t k = 2;
                while (k + 1 < n && metin[at + k] == parca[k])
                    ++k;
                if (k + 1 >= n)
                    return metin + at;
                adaylar &= adaylar - 1;
            }
        }
    } else if (n == 2) {
        const __m128i ilk = _mm_set1_epi8(parca[0]);
        const __m128i son = _mm_set1_epi8(parca[1]);
        for (; i + n + 15 <= boy; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(metin + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(metin + i + 1));
            const auto adaylar =
                unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, ilk), _mm_cmpeq_epi8(b, son))));
            if (adaylar)
                return metin + i + std::size_t(__builtin_ctz(adaylar));
        }
    }
#endif
    if (i >= boy)
        return nullptr;
    return static_cast<const char*>(memmem(metin + i, boy - i, parca, n));
}

TurkceKatlama::TurkceKatlama()
{
    for (int i = 0; i < 256; ++i)
        m_buyuk[size_t(i)] = static_cast<unsigned char>(i);
}

void TurkceKatlama::oku(Database* db, Transaction* tr)
{
    // The upper case of every character as PXW_TURK has it (i to İ, ı to I).
    {
        Statement st(db, tr);
        st.setSql(QStringLiteral("with recursive n (i) as (select 1 from rdb$database union all "
                                 "select i + 1 from n where i < 255) "
                                 "select i, ascii_val(upper(cast(ascii_char(i) as varchar(1) character set WIN1254) "
                                 "collate PXW_TURK)) from n"),
                  false);
        for (st.execute(); !st.eof(); st.next())
            m_buyuk[size_t(st.field(0).asInteger())] = static_cast<unsigned char>(st.field(1).asInteger());
    }
    // Straight from the UTF-16 the layer gives to the upper-case byte.
    m_katlama.assign(0x10000, 0);
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const QString u = platform::decodeWin1254(&c, 1);
        if (u.size() == 1)
            m_katlama[u[0].unicode()] = m_buyuk[size_t(b)];
    }
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        m_baytKatlama[size_t(b)] = m_katlama[platform::decodeWin1254(&c, 1)[0].unicode()];
    }
}

void TurkceKatlama::katla(const QString& text, std::string& out) const
{
    // Texts from the database are all in its character set.
    for (const QChar c : text)
        out += static_cast<char>(m_katlama[c.unicode()]);
}

TurkceKatlama::Desen TurkceKatlama::desen(const QString& text) const
{
    // The same refusal as the database's statement gives for a text it cannot
    // hold.
    Criteria().contains(QStringLiteral("X"), text);
    Desen d;
    QByteArray bytes;
    platform::encodeWin1254(text, bytes);
    Parca p;
    auto bitir = [&] {
        if (!p.bayt.empty())
            d.parcalar.push_back(std::move(p));
        p = Parca();
    };
    for (const char c : bytes) {
        if (c == '%') {
            bitir();
            continue;
        }
        const bool joker = c == '_';
        p.bayt += joker ? '\0' : static_cast<char>(m_buyuk[static_cast<unsigned char>(c)]);
        p.herhangi += joker ? '\1' : '\0';
        p.joker = p.joker || joker;
    }
    bitir();
    return d;
}

bool TurkceKatlama::Desen::uyar(std::string_view metin) const
{
    // Every piece in turn, each as far left as it goes: with '%' at both
    // ends of the pattern that decides the match.
    std::size_t yer = 0;
    for (const Parca& p : parcalar) {
        if (!p.joker) {
            const std::size_t at = metin.find(p.bayt, yer);
            if (at == std::string_view::npos)
                return false;
            yer = at + p.bayt.size();
            continue;
        }
        const std::size_t n = p.bayt.size();
        bool bulundu = false;
        for (std::size_t at = yer; !bulundu && at + n <= metin.size(); ++at) {
            std::size_t k = 0;
            while (k < n && (p.herhangi[k] || metin[at + k] == p.bayt[k]))
                ++k;
            if (k == n) {
                bulundu = true;
                yer = at + n;
            }
        }
        if (!bulundu)
            return false;
    }
    return true;
}

const TurkceKatlama::Parca* TurkceKatlama::Desen::capa() const
{
    const Parca* c = nullptr;
    for (const Parca& p : parcalar)
        if (!p.joker && (!c || p.bayt.size() > c->bayt.size()))
            c = &p;
    return c;
}

} // namespace qv::data

/*
 * Turns text into barcodes: EAN-13 straight into modules, Code 128 first into symbol values and
 * then into modules. encodeEan13 lays out guards and digit patterns around a check digit from
 * ean13CheckDigit; encodeCode128 expands the list from code128Symbols through a table of widths.
 * The functions share constant tables alone, so no call depends on an earlier one.
 */
#include "report/barcode.h"

#include <array>

namespace qv::report {

namespace {

// Left-hand odd parity (set A) patterns of EAN; even parity and right-hand
// patterns derive from them.
constexpr std::array<const char*, 10> kEanL = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                               "0110001", "0101111", "0111011", "0110111", "0001011"};
// Which left-hand digits use even parity, by the leading digit.
constexpr std::array<const char*, 10> kEanParity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                    "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// True for an empty text as well, so the caller checks the length itself.
bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void appendBits(Modules& out, const char* bits)
{
    for (const char* p = bits; *p; ++p)
        out.push_back(*p == '1');
}

// Bar and space widths of the 107 Code 128 symbols; the last is the stop.
constexpr std::array<const char*, 107> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Symbols 99 to 101 switch the set within a code; 103 to 105 open a code and name its first set.
constexpr int kCodeC = 99, kCodeB = 100, kCodeA = 101;
constexpr int kStartA = 103, kStartB = 104, kStartC = 105, kStop = 106;

enum class Set { A, B, C };

// Length of the unbroken run of digits at a position, 0 at the end of the text or at another
// character.
int digitRun(const QString& s, int from)
{
    int n = 0;
    while (from + n < s.size() && s[from + n] >= u'0' && s[from + n] <= u'9')
        ++n;
    return n;
}

// Set A holds the control characters, set B the lower case; upper case,
// digits and punctuation are in both.
bool inA(ushort c) { return c < 96; }
bool inB(ushort c) { return c >= 32 && c < 128; }

// The set to use for the text from a position on when digits are not packed:
// A when a control character comes before any lower-case letter.
Set preferredAB(const QString& s, int from)
{
    for (int i = from; i < s.size(); ++i) {
        const ushort c = s[i].unicode();
        if (c < 32)
            return Set::A;
        if (c >= 96)
            return Set::B;
    }
    // Text made only of characters that both sets hold ends up in B.
    return Set::B;
}

} // namespace

int ean13CheckDigit(const QString& twelveDigits)
{
    if (twelveDigits.size() != 12 || !allDigits(twelveDigits))
        return -1;
    int sum = 0;
    // Weights run 1, 3, 1, 3 from the left. For 123456789012 the sum is 26 + 3 * 22 = 92, so the
    // digit is 8; the outer % 10 turns a 10 into 0.
    for (int i = 0; i < 12; ++i)
        sum += (twelveDigits[i].unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

std::optional<Modules> encodeEan13(const QString& digits, QString* text)
{
    QString code = digits;
    if (code.size() == 12) {
        const int check = ean13CheckDigit(code);
        if (check < 0)
            return std::nullopt;
        code += QChar(u'0' + check);
    } else if (code.size() != 13 || ean13CheckDigit(code.left(12)) != code[12].unicode() - '0') {
        return std::nullopt;
    }
    if (text)
        *text = code;

    auto digit = [&](int i) { return code[i].unicode() - '0'; };
    Modules m;
    // 3 + 6 * 7 + 5 + 6 * 7 + 3 modules.
    m.reserve(95);
    appendBits(m, "101");
    // The leading digit has no bars of its own: the mix of parities in the next six digits carries
    // it.
    const char* parity = kEanParity[size_t(digit(0))];
    for (int i = 1; i <= 6; ++i) {
        const char* l = kEanL[size_t(digit(i))];
        if (parity[i - 1] == 'L') {
            appendBits(m, l);
        } else {
            // Even parity: the right-hand pattern read backwards.
            for (int b = 6; b >= 0; --b)
                m.push_back(l[b] == '0');
        }
    }
    appendBits(m, "01010");
    for (int i = 7; i <= 12; ++i) {
        const char* l = kEanL[size_t(digit(i))];
        // Right-hand digits swap bars and spaces of the left-hand pattern: 0001101 becomes
        // 1110010.
        for (int b = 0; b < 7; ++b)
            m.push_back(l[b] == '0');
    }
    appendBits(m, "101");
    return m;
}

std::optional<std::vector<int>> code128Symbols(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text)
        if (c.unicode() > 127)
            return std::nullopt;

    std::vector<int> out;
    const int n = int(text.size());
    Set set;
    const int lead = digitRun(text, 0);
    // Set C opens the code for four leading digits or more, or for a text of nothing but an even
    // number of digits: "12" starts in C, "123" and "12A" in B.
    if (lead >= 4 || (lead == n && n % 2 == 0)) {
        set = Set::C;
        out.push_back(kStartC);
    } else {
        set = preferredAB(text, 0);
        out.push_back(set == Set::A ? kStartA : kStartB);
    }

    int i = 0;
    while (i < n) {
        if (set == Set::C) {
            // Two digits make one symbol, so "1234" gives 12 and 34. A lone digit or another
            // character only changes the set here; the next turn of the loop encodes it.
            if (digitRun(text, i) >= 2) {
                out.push_back((text[i].unicode() - '0') * 10 + (text[i + 1].unicode() - '0'));
                i += 2;
                continue;
            }
            set = preferredAB(text, i);
            out.push_back(set == Set::A ? kCodeA : kCodeB);
            continue;
        }
        const int run = digitRun(text, i);
        // A switch costs a symbol and so does the way back, so a run inside the text needs six
        // digits, one at the end four. In "AB12345" the 1 stays in set B, then 23 and 45 follow in
        // C.
        if (run >= 6 || (run >= 4 && i + run == n)) {
            if (run % 2 == 1) {
                // The odd digit goes first, in the current set.
                out.push_back(text[i].unicode() - 32);
                ++i;
            }
            set = Set::C;
            out.push_back(kCodeC);
            continue;
        }
        const ushort c = text[i].unicode();
        // The text is ASCII, so a character outside one set is sure to be in the other and one
        // switch is enough.
        if (set == Set::A && !inA(c)) {
            set = Set::B;
            out.push_back(kCodeB);
        } else if (set == Set::B && !inB(c)) {
            set = Set::A;
            out.push_back(kCodeA);
        }
        // Printable characters count from 0 at the blank; control characters, reached in set A
        // only, follow from 64, so a tab (9) gives 73.
        out.push_back(c >= 32 ? c - 32 : c + 64);
        ++i;
    }

    // The start symbol counts once, each later one times its position: "12" gives 105 + 1 * 12 =
    // 117, and 117 % 103 = 14.
    int sum = out[0];
    for (size_t k = 1; k < out.size(); ++k)
        sum += int(k) * out[k];
    out.push_back(sum % 103);
    out.push_back(kStop);
    return out;
}

std::optional<Modules> encodeCode128(const QString& text)
{
    const auto symbols = code128Symbols(text);
    if (!symbols)
        return std::nullopt;
    Modules m;
    for (int s : *symbols) {
        bool bar = true;
        // Widths alternate from a bar on: "212222" is two bar modules, one space, two bars and so
        // on. Six widths end on a space, which parts the symbol from the next; the stop has seven
        // and ends on a bar.
        for (const char* w = kCode128[size_t(s)]; *w; ++w) {
            for (int k = 0; k < *w - '0'; ++k)
                m.push_back(bar);
            bar = !bar;
        }
    }
    return m;
}

} // namespace qv::report

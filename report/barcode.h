#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace qv::report {

// A barcode as its narrow modules from left to right: true for a bar, false
// for a space. Quiet zones are the layout's business, not part of the code.
using Modules = std::vector<bool>;

// The check digit of the first twelve digits of an EAN-13 code; -1 unless
// the text is exactly twelve digits.
int ean13CheckDigit(const QString& twelveDigits);

// Twelve digits get their check digit appended; thirteen digits must carry
// the right one. Anything else has no code. The full thirteen digits go to
// *text when asked.
std::optional<Modules> encodeEan13(const QString& digits, QString* text = nullptr);

// The symbol values of a Code 128 code: start, data (switching between code
// sets A, B and C so that runs of digits are packed in pairs), check symbol
// and stop. Only ASCII (0..127) can be encoded: empty otherwise, and for an
// empty text.
std::optional<std::vector<int>> code128Symbols(const QString& text);
std::optional<Modules> encodeCode128(const QString& text);

} // namespace qv::report

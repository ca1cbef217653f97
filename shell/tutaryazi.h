#pragma once

#include "data/numeric.h"

#include <QString>

// Amounts in words for printed documents. Every routine first rounds the
// amount to the fraction digits it writes (half away from zero), so the
// words and the printed figure agree; the sign of a non-zero result is kept;
// the arithmetic is 64-bit. An amount too large to round (beyond about
// 9,2 × 10^16 with two decimals) or not a number throws std::overflow_error.

// Turkish with lira and kuruş: mode 0 both ("BİN.TL / ELLİ.Kr "), 1 the
// lira part, 2 the kuruş part.
QString Tutar_Yazi(int mode, const qv::data::Numeric& amount);
QString Tutar_Yazi(int mode, double amount);

// Turkish without currency units, for foreign-currency documents: the
// fraction reads "VE %56"; same modes.
QString Tutar_Yazi_Doviz(int mode, const qv::data::Numeric& amount);
QString Tutar_Yazi_Doviz(int mode, double amount);

// English: the whole part in words, then " %" and the fraction digits.
QString Tutar_Yazi_En(int digits, const qv::data::Numeric& amount);
QString Tutar_Yazi_En(int digits, double amount);

// A whole number in English words ("minus seven", "twenty one thousand").
QString Sayi_Yazi_En(qint64 n);

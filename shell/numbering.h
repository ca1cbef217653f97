#pragma once

#include <QString>

// The serial increment of paper numbers, e-document numbers and cheque
// series: from the right, '0'..'8' and 'A'..'Y' step up and end the work,
// '9' and 'Z' wrap to '0' and 'A' and carry left, anything else is passed
// over. The text keeps its length; a carry past the left end wraps.
QString Sonraki_No(const QString& text);
QString Ters_Cevir(const QString& text);

namespace qv::data {
class DataSet;
}

// True when `number` comes after `counter` in the counter's own series: the
// same length, a digit wherever the counter has a digit and a capital
// wherever it has a capital, every other character the same, and further on.
// An e-document number or a number of another shape is never later.
bool Sonra_Gelir(const QString& number, const QString& counter);

// Counter write-back on the settings row. The row is read again first, so a
// counter another copy has committed meanwhile is seen: Sayac_Yaz then
// stores `value` over exactly that, Sayac_Ilerlet stores `number` only when
// it is later than the stored counter (an empty counter counts as 000000).
// Both post in the settings transaction and leave the commit to the caller;
// Sayac_Ilerlet says whether it wrote.
// Opens the settings row, or reads it again when open (what the user has
// typed into it and not posted stays).
void Tanimlari_Tazele(qv::data::DataSet* tanimlar);
void Sayac_Yaz(qv::data::DataSet* tanimlar, const QString& column, const QString& value);
bool Sayac_Ilerlet(qv::data::DataSet* tanimlar, const QString& column, const QString& number);

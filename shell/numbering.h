#pragma once

#include <QString>

// The serial increment of paper numbers, e-document numbers and cheque
// series: from the right, '0'..'8' and 'A'..'Y' step up and end the work,
// '9' and 'Z' wrap to '0' and 'A' and carry left, anything else is passed
// over. The text keeps its length; a carry past the left end wraps.
QString Sonraki_No(const QString& text);
QString Ters_Cevir(const QString& text);

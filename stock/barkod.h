#pragma once

#include <QString>

class QRandomGenerator;

// The EAN-13 check digit of a 12-digit body: from the left, digits at odd
// positions weigh 1 and at even positions 3; the check digit brings the sum to
// a multiple of ten. -1 when the body is not exactly 12 digits.
int Ean_Kontrol_Hanesi(const QString& govde);

// A barcode for a new product: "869", nine digits from 0 to 8 and the check
// digit (13 characters).
QString Otomatik_Barkod(QRandomGenerator& rastgele);
QString Otomatik_Barkod();

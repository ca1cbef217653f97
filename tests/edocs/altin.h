#pragma once

// Requests compared with the golden files under tests/edocs/golden.

#include <QByteArray>

#include <string>

namespace qv::test {

// The XML indented the same way every time; "not XML: ..." when it is not.
std::string girintili(const QByteArray& xml);

// The request against golden/<ad>.xml; QV_GOLDEN_YAZ=1 writes it.
void altinlaKarsilastir(const char* ad, const QByteArray& istek);

} // namespace qv::test

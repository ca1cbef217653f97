#pragma once

#include <QString>

namespace qv::test {

// A small header/line schema of the tests' own, so the layer is checked
// without leaning on the program's tables: the header total is computed by
// a trigger from its lines, as the program's documents are.
QString layerTemplate();

} // namespace qv::test

#pragma once

#include "bench/aktarim_bench.h"

#include <QString>

namespace qv::bench {

// The template designer: opened on the largest template shipped in the
// folder, and one object moved and repainted on a template of 1,000 objects.
void measureTasarim(const QString& raporKlasoru, const AktarimSatiri& satir);

} // namespace qv::bench

#pragma once

#include "bench/aktarim_bench.h"

namespace qv::bench {

// The e-document lists against the fake integrator on loopback: a period of
// 5,000 sent e-invoices loaded into the list, the whole load and the part
// after the service answered. Needs the program logged in.
void measureEListe(const AktarimSatiri& satir);

} // namespace qv::bench

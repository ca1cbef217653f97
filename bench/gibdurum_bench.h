#pragma once

#include "bench/aktarim_bench.h"

namespace qv::bench {

// "GİB Durum Güncelle" over 1,000 sent e-invoices of the scale company, the
// integrator a fake on loopback that knows every one of them. Marks the
// invoices on the bench's copy and clears them again afterwards.
void measureGibDurum(int runs, const AktarimSatiri& satir);

} // namespace qv::bench

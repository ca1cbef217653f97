#pragma once

#include "bench/aktarim_bench.h"

namespace qv::bench {

// The UBL-TR invoice import on the scale company: a supplier's e-invoice of
// 1,000 lines whose products were learned before, from the import form's
// show to the invoice window built from it. The invoice is cancelled and the
// learned rows taken away again.
void measureUblAktar(const ScaleSize& size, const AktarimSatiri& satir);

} // namespace qv::bench

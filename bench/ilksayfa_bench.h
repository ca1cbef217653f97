#pragma once

#include "bench/aktarim_bench.h"

namespace qv::bench {

// The biggest reports of the year from their launchers, as a user runs
// them: "Raporla" until the preview has painted its first page. For the
// busiest account's statement, the year's profit and loss and the inventory
// value also until the last page is known, and the longest the window waits
// on the layout meanwhile. Needs the program logged in.
void measureIlkSayfa(const ScaleSize& size, int runs, const AktarimSatiri& satir);

} // namespace qv::bench

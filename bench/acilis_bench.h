#pragma once

#include "bench/aktarim_bench.h"

namespace qv::bench {

// Documents and vouchers opening on the scale company: the invoice window
// on one of the year's invoices, a new cash voucher whose account box
// stands over every account, a search in that box, the other windows whose
// account boxes search the accounts (the settings, the multi-line account
// voucher, a cheque payroll, the carried-over cheque card, a production
// order, the till), and the invoice list filter's first keystroke over a
// year whose rows were never fetched.
// Leaves the company as it found it (the new vouchers are rolled back).
void measureAcilis(const ScaleSize& size, const AktarimSatiri& satir);

} // namespace qv::bench

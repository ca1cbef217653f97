#pragma once

// Turns the invoice open in the data module's datasets into one integrator
// invoice model and sends it as an e-invoice or e-archive invoice, or asks
// for its preview.

#include "edocs/ebelge_gonderim.h"

// What the sender needs of the window the invoice is open in.
using EFaturaPenceresi = qv::edocs::EBelgePenceresi;

// `deger`: 0 send (number from the number dialog), 1 preview, 2 send with
// an automatic number. Service errors are thrown; the row is left in edit,
// nothing is committed.
void efatura_gonder(const EFaturaPenceresi& pencere, int deger);

#pragma once

// Turns the waybill open in the data module's datasets, with its lines,
// drivers and trailer plates, into one integrator despatch-advice model and
// sends it as an e-waybill, or asks for its preview.

#include "edocs/ebelge_gonderim.h"

// The revenue administration's e-waybill receiver for a receiver that is not
// registered for e-waybills, and its mailbox.
inline const QString kSanalAliciVkn = QStringLiteral("3900892152");
inline const QString kSanalAliciEtiketi = QStringLiteral("urn:mail:irsaliyepk@gib.gov.tr");

// `deger`: 0 send (number from the number dialog), 1 preview. Service errors
// are thrown; the row is left in edit, nothing is committed. An unnumbered
// waybill is sent only when `hataliGonder` asks for it.
void eirsaliye_gonder(const qv::edocs::EBelgePenceresi& pencere, int deger);

#pragma once

#include "bench/aktarim_bench.h"

namespace qv::bench {

// Building a mail of an e-document with a 5 MB attachment (the MIME text,
// base64 lines included), as the e-mail window does before it connects.
void measureEposta(const AktarimSatiri& satir);

} // namespace qv::bench

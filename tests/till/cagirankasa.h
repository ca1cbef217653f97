#pragma once

// The other till of the held-sale tests, run as a second process of this
// test program on the parent's program folder (the engine's settings arrive
// through the environment): logs in, opens the till, recalls the first held
// sale, prints "READY" and the number of lines it took, and waits to be
// killed before any payment.
inline constexpr const char* kCagiranKasaSwitch = "--recalling-till";

int runRecallingTill(const char* programFolder, const char* company, const char* user);

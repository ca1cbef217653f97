#pragma once

// The other till of the held-sale tests, run as a second process of this
// test program on the parent's program folder (the engine's settings arrive
// through the environment): logs in, opens the till, recalls the first held
// sale, prints "READY" and the number of lines it took, and waits to be
// killed before any payment.
inline constexpr const char* kCagiranKasaSwitch = "--recalling-till";

int runRecallingTill(const char* programFolder, const char* company, const char* user);

class QProcess;

// Kills the till as a power cut would, but at a moment none of its threads
// holds one of the embedded engine's shared-memory mutexes (the lock table's,
// the monitoring's): they are not robust, so a process killed inside one
// leaves every other process of the database waiting on it for good, a
// hazard of processes sharing a file on one machine that a shop's tills,
// each on its own machine and reaching the company through the server, do
// not have. False when the till ended by itself or never left them.
bool kasayiMotorDisindaOldur(QProcess& kasa);

#pragma once

// The other till of the concurrency test, run as a second process on the
// same company file: one quick sale of one item at 10, paid in cash, in a
// no-wait transaction. Exit code 0 sold, 3 conflict, 4 any other failure.

inline constexpr const char* kTillChildSwitch = "--other-till";

int runOtherTill(const char* path, const char* account, const char* product, const char* box);

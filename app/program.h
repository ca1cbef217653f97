#pragma once

#include <functional>

namespace qv::app {

// The whole program from the application object to the end of its loop.
// `afterLogin` runs once the main window exists, before the loop starts
// (the program itself passes nothing).
int runProgram(int argc, char** argv, const std::function<void()>& afterLogin = {});

} // namespace qv::app

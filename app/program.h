#pragma once

#include <functional>

class QTranslator;

namespace qv::app {

// The whole program from the application object to the end of its loop.
// `afterLogin` runs once the main window exists, before the loop starts
// (the program itself passes nothing).
// Qt's own texts (file dialogs, context menus, standard buttons) in Turkish,
// from Qt's translation (owned by the application); null when it is not
// installed.
QTranslator* installTurkishQtTexts();

// The movement lists' commands and the documents their rows open.
void registerMovementLists();

int runProgram(int argc, char** argv, const std::function<void()>& afterLogin = {});

} // namespace qv::app

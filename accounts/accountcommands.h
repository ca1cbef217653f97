#pragma once

// Gives the main window's commands of the account side their handlers.
void registerAccountCommands();

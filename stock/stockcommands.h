#pragma once

// Gives the main window's commands of the stock windows their handlers.
void registerStockCommands();

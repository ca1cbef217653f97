#pragma once

#include <QString>

// What the rest of the program sets before opening the e-document windows.

// 1 incoming e-invoices, 2 sent e-invoices, 3 e-archive invoices.
inline int eFatura_Liste_Turu = 0;
// 4 incoming e-waybills, 5 sent e-waybills.
inline int eIrsaliye_Liste_Turu = 0;
// The tax number the registered-user query looks up.
inline QString GibSorgu_Vkn;

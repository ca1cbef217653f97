#pragma once

#include <QString>

namespace qv::app {

// Everything a first start needs before the login window: the database
// folder named by Ayarlar/Db_Ayar.ini (written beside the program, naming
// "Veri" there, when missing), FIRMA.FDB with one company and its database,
// Bos_Data/DATA.FDB, and the first administrator. Nothing that exists is
// touched. False when the administrator question was cancelled.
bool prepareFirstStart();

} // namespace qv::app

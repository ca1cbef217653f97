#pragma once

#include <QString>

namespace qv::app {

// Everything a first start needs before the login window: the database
// folder named by Ayarlar/Db_Ayar.ini (written beside the program, naming
// "Veri" there, when missing), FIRMA.FDB with one company and its database,
// Bos_Data/DATA.FDB, and the first administrator. Nothing that exists is
// touched. False when the administrator question was cancelled.
bool prepareFirstStart();

// The databases of a first start in the folder (local, or a server's) and its
// one company. Another first start doing the same at the same time is waited
// for and its result used; what a cut-off one left half-made is built again.
void prepareDatabases(const QString& folder);

} // namespace qv::app

#pragma once

#include <QString>

namespace qv::app {

// The database folder named by Ayarlar/Db_Ayar.ini. On a first start the
// file is written beside the program, naming the folder "Veri" there, and the
// folder gets FIRMA.FDB and Bos_Data/DATA.FDB; nothing that exists is touched.
QString prepareFirstStart();

} // namespace qv::app

#pragma once

#include <QString>

namespace qv::platform {

// The base of every relative path: the executable's folder unless a test (or
// the program) set another one.
QString programFolder();
// An empty folder brings the executable's folder back.
void setProgramFolder(const QString& folder);

// Turns a Windows-style path ("Ayarlar\Acilis.ini") into a Linux one:
// backslashes become '/', a relative path is taken under the program folder,
// and a component that does not exist with the given spelling is matched
// case-insensitively against its folder, so "Ayarlar\Acilis.ini" finds
// "ayarlar/ACILIS.INI". From the first component that matches nothing on, the
// rest keeps the given spelling, so the result can be created. A drive path
// ("C:\...") has no meaning here and is only cleaned.
QString resolvePath(const QString& windowsStylePath);

// A file name taken from data (a company's database name, a document UUID):
// non-empty, no '/', '\', ':', not "." or "..", no control characters.
bool isPlainFileName(const QString& name);

// True for a Firebird remote folder ("server:/data", "server/3051:/data").
bool isRemoteDatabaseFolder(const QString& folder);

// Joins the database folder with a file name using '/'. A remote folder is
// joined as given; a local one is resolved like resolvePath (an empty folder
// is the program folder), so "X.Fdb" finds "X.FDB".
QString joinDatabasePath(const QString& folder, const QString& fileName);

} // namespace qv::platform

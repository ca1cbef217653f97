#pragma once

#include <QDateTime>
#include <QString>

namespace qv::data {
class DbError;
}

namespace qv::shell {

// The file name (without folder and extension) of a company database made at
// the given moment: year, hours, minutes and seconds joined by '_'
// ("2025_14_07_33").
QString companyFileName(const QDateTime& at);

// Copies the empty company Bos_Data/DATA.FDB of the database folder to a new
// company database named after the moment, and returns that name (the value
// of FIRMA_TANIM.DATA_YOL). On a server the new database is built there from
// the empty company's scripts. The template is checked before the copy and an
// existing file is never overwritten (but for one a cut-off build left
// half-made on a server, which is built again); a failure throws with a
// message and leaves no file behind.
QString createCompanyDatabase(const QString& databaseFolder, const QDateTime& at = QDateTime::currentDateTime());

// The company database file for a DATA_YOL value; throws when the value is
// not a plain file name (it comes from data and must not reach elsewhere).
QString companyDatabaseFile(const QString& databaseFolder, const QString& dataYol);

// Why the engine could not open a company's file, said for the user: what is
// wrong with it (damaged, made by a newer or an older engine, not a database,
// no access), the file, the newest backup beside it when there is one, and
// the engine's own words on a last line. Empty for a failure that is not the
// file's (a server away, a wrong password, a file that is not there): that is
// told as it is.
QString companyFileFailure(const data::DbError& error, const QString& file);

} // namespace qv::shell

#pragma once

#include <QByteArray>
#include <QString>

namespace qv::platform {

// The Turkish Windows code page: the databases' character set and the
// encoding of files written by the Windows program.
QString decodeWin1254(const char* data, qsizetype size);
inline QString decodeWin1254(const QByteArray& bytes) { return decodeWin1254(bytes.constData(), bytes.size()); }
// Encodes into out; returns the position of the first character the code
// page cannot hold (out is then incomplete), or -1 when all of it fits.
qsizetype encodeWin1254(const QString& text, QByteArray& out);

} // namespace qv::platform

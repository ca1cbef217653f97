#pragma once

#include <QByteArray>
#include <QString>

namespace qv::data {

// The connection's character set. Text that WIN1254 cannot hold is refused
// with an error rather than stored as '?', so nothing typed is silently lost.
QByteArray toWin1254(const QString& text);
QString fromWin1254(const char* data, qsizetype size);
inline QString fromWin1254(const QByteArray& bytes) { return fromWin1254(bytes.constData(), bytes.size()); }
// True when every character of the text has a WIN1254 code.
bool fitsWin1254(const QString& text);
// Throws DbError naming the first character WIN1254 cannot hold.
void requireWin1254(const QString& text);

} // namespace qv::data

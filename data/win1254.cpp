/*
 * Converts between QString and WIN1254 bytes through the platform codec, whose encoder returns the
 * index of a character it cannot encode, negative when all fit; the throwing functions turn that
 * index into a DbError.
 */
#include "data/win1254.h"

#include "data/dberror.h"
#include "platform/win1254.h"

namespace qv::data {

namespace {

[[noreturn]] void refuse(QChar c)
{
    throw DbError(QStringLiteral("\"%1\" karakteri veritabanının karakter setinde (WIN1254) yok.").arg(c),
                  DbError::kConversionError);
}

} // namespace

void requireWin1254(const QString& text)
{
    QByteArray scratch;
    const qsizetype bad = platform::encodeWin1254(text, scratch);
    if (bad >= 0)
        refuse(text[bad]);
}

QByteArray toWin1254(const QString& text)
{
    QByteArray out;
    const qsizetype bad = platform::encodeWin1254(text, out);
    if (bad >= 0)
        refuse(text[bad]);
    return out;
}

QString fromWin1254(const char* data, qsizetype size)
{
    return platform::decodeWin1254(data, size);
}

bool fitsWin1254(const QString& text)
{
    // Only the returned index matters; the bytes are dropped.
    QByteArray scratch;
    return platform::encodeWin1254(text, scratch) < 0;
}

} // namespace qv::data

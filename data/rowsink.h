#pragma once

#include <QVariant>
#include <QtGlobal>

namespace qv::data {

// Takes one fetched row column by column, the values as the engine's message
// holds them: a list's rows go straight into the dataset's row store without
// a QVariant and a QString per cell on the way.
class RowSink {
public:
    virtual ~RowSink() = default;

    virtual void beginRow() {}
    virtual void endRow() {}
    virtual void null(int column) = 0;
    // SMALLINT, INTEGER and BIGINT; NUMERIC and DECIMAL as units at `scale` digits.
    virtual void integer(int column, qint64 units, int scale) = 0;
    // Text in the connection's code page, fixed-length text without its blanks.
    virtual void text(int column, const char* win1254, qsizetype size) = 0;
    virtual void bytes(int column, const char* data, qsizetype size) = 0;
    virtual void date(int column, qint64 julianDay) = 0;
    // Every other kind, as a QVariant reader gets it.
    virtual void variant(int column, const QVariant& value) = 0;
};

} // namespace qv::data

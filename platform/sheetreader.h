#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <stdexcept>

namespace qv::platform {

// "Excel dosyası okunamadı: <file> (<reason>)", UTF-8 in what().
class SheetReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first worksheet of an Excel file (.xlsx, or legacy .xls), read whole on
// construction. Cells read as the sheet shows their value: texts as typed,
// numbers in plain decimals with '.' and no floating-point noise (0.5 reads
// "0.5", 8690000000001 reads "8690000000001"), dates in the program's
// "dd.MM.yyyy" form. Throws SheetReadError.
class SheetReader {
public:
    explicit SheetReader(const QString& path);

    // Row and column from 1; empty for an empty cell or one outside the sheet.
    QString cellText(int row, int column) const;
    // The last row holding a value (0 for an empty sheet).
    int lastRow() const { return m_lastRow; }

private:
    void put(qint64 row, qint64 column, const QString& text);

    QHash<quint64, QString> m_cells;
    int m_lastRow = 0;
    qint64 m_textSize = 0;
};

// A number cell as the reader gives it ("0.5") or one typed as text in the
// program's own way ("1.234,5", "12,5"), as a count of 10^-scale units;
// empty when it is not a number.
std::optional<qint64> sheetNumber(const QString& text, int scale);

} // namespace qv::platform

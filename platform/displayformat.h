#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace qv::platform {

// A number picture in the form the grid and editor columns were designed with:
// sections "positive;negative;zero", in a section '0' a digit always shown,
// '#' a digit shown when needed, the first '.' the decimal point, any ','
// thousand grouping, quoted text and other characters literal (a trailing
// blank is part of the text). A negative value with no negative section gets a
// '-' in front; a value that rounds to zero uses the zero section, else the
// positive one. Output always uses ',' for decimals and '.' for grouping.
// Exponent pictures are not supported.
QString formatPicture(const QString& picture, double value);
// An exact decimal: units * 10^-scale, rounded half away from zero to the
// picture's decimals without passing through floating point.
QString formatPicture(const QString& picture, qint64 units, int scale);

// The shared money / quantity format: its decimals, the picture shown and the
// picture used while editing. Columns and editors follow changed().
class DisplayFormat : public QObject {
    Q_OBJECT

public:
    // Starts from the decimals table's row (0 when outside 0..6).
    explicit DisplayFormat(int decimals = 0, QObject* parent = nullptr);

    int decimals() const { return decimals_; }
    const QString& displayFormat() const { return displayFormat_; }
    const QString& editFormat() const { return editFormat_; }

    void setFormats(int decimals, const QString& displayFormat, const QString& editFormat);

    QString format(double value) const { return formatPicture(displayFormat_, value); }
    QString format(qint64 units, int scale) const { return formatPicture(displayFormat_, units, scale); }
    QString formatEdit(double value) const { return formatPicture(editFormat_, value); }
    QString formatEdit(qint64 units, int scale) const { return formatPicture(editFormat_, units, scale); }

signals:
    void changed();

private:
    int decimals_ = 0;
    QString displayFormat_;
    QString editFormat_;
};

struct DecimalsFormats {
    int decimals = 0;
    QString displayFormat;
    QString editFormat;
};

// The settings' decimals table: 0 -> ",0 ;-,0 " / ",0;-,0", n -> ",0.<n zeros> ;-,0.<n zeros> "
// for both; empty outside 0..6.
std::optional<DecimalsFormats> decimalsFormats(int decimals);

inline constexpr int kMoneyMaxDecimals = 6;
inline constexpr int kMoneyDefaultDecimals = 3;
inline constexpr int kQuantityMaxDecimals = 4;
inline constexpr int kQuantityDefaultDecimals = 0;

// Applies a decimals setting read from the settings row: the value is read as
// an integer, NULL or empty as 0. A value outside 0..maxDecimals (or not a
// number) changes nothing and returns false.
bool applyDecimalsSetting(DisplayFormat& format, const QVariant& value, int maxDecimals);

} // namespace qv::platform

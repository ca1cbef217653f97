#pragma once

#include "platform/formats.h"

#include <QString>
#include <QStyledItemDelegate>

#include <optional>

class QLineEdit;
class QModelIndex;
class QWidget;

namespace qv::platform {

// The caption a window shows beside a field, to name it in a message: the
// caption given to setNumberField(), else the label of its form row or the
// label whose buddy it is (without '&' and a trailing ':'), else its
// accessible name, else its objectName.
QString fieldCaption(const QWidget* field);

// Names a field in messages, where no form row or buddy label does.
void setFieldCaption(QWidget* field, const QString& caption);

// Makes `e` a field for an amount, a rate, a quantity or a threshold: what
// is typed into it is read by readTypedNumber(), and a minus sign only where
// `negativeAllowed`. `caption` names it in a refusal when its label does not.
void setNumberField(QLineEdit* e, bool negativeAllowed = true, const QString& caption = {});

// What a number field holds: nothing when it is empty. A text that is no
// number of the typed forms is refused: the warning naming the field is
// shown (caption "Uyarı"), the field keeps the text and takes the focus, and
// Abort is thrown so that nothing goes on with a misread figure.
std::optional<TypedNumber> numberFieldValue(QLineEdit* e);
// The same for a number typed into a grid cell, named by its column's
// header; false (after the warning) when refused, and `value` empty when the
// text is.
bool readNumberCell(const QString& text, const QModelIndex& index, std::optional<TypedNumber>& value,
                    bool negativeAllowed = true);

// A number as a grid cell shows it once it is left: Turkish form, thousands
// grouped, at least `decimals` decimals and every decimal typed kept
// ("1.000" and "1000" -> "1.000,00", "12,345" -> "12,345").
QString shownNumber(const TypedNumber& n, int decimals = 2);

// A grid cell of an amount, a rate or a quantity: what is typed is read by
// readTypedNumber(); a text that is none is refused, naming the column, and
// the cell keeps what it held. A read cell shows the number in the Turkish
// form with `decimals` decimals (shownNumber()), not the text as typed.
class NumberCellDelegate : public QStyledItemDelegate {
public:
    explicit NumberCellDelegate(QObject* parent, bool negativeAllowed = true, int decimals = 2);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // Writes a read cell: the number (empty for an empty text) and the text
    // as typed. By default the number as the cell shows it, or nothing for
    // an empty text.
    virtual void writeNumber(QAbstractItemModel* model, const QModelIndex& index, const QString& text,
                             const std::optional<TypedNumber>& value) const;

private:
    bool m_negativeAllowed;
    int m_decimals;
};

} // namespace qv::platform

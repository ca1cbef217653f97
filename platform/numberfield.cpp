/*
 * Turns text typed into number fields and grid cells into TypedNumber values, and warns by field
 * or column name when the text is refused. A field's settings live as dynamic properties on the
 * line edit, written by setNumberField() and read back by numberFieldValue(). Both ways read
 * through readTypedNumber(), but a field refuses by throwing Abort and a cell by returning false.
 * NumberCellDelegate ties the cell way to a view: setModelData() reads the text, and writeNumber()
 * stores the number as shownNumber() formats it.
 */
#include "platform/numberfield.h"

#include "platform/application.h"
#include "platform/dialogs.h"

#include <QAbstractItemModel>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QModelIndex>
#include <QVariant>

#include <algorithm>

namespace qv::platform {

namespace {

const char* const kCaption = "qvSayiAlaniAdi";
const char* const kNegative = "qvSayiAlaniEksi";

QString cleaned(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    // Trimming again after each colon handles a space before it: "&Tutar :" becomes "Tutar :",
    // then "Tutar".
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

// The label of the form row holding `w`, directly or inside a row's layout.
QString formLabel(const QWidget* w)
{
    // Climbs from the nearest parent, so the closest form wins, and stops at the window so that a
    // form of the window's own parent is not searched.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const auto forms = p->findChildren<QFormLayout*>();
        for (const QFormLayout* f : forms) {
            for (int r = 0; r < f->rowCount(); ++r) {
                QLayoutItem* label = f->itemAt(r, QFormLayout::LabelRole);
                QLayoutItem* field = f->itemAt(r, QFormLayout::FieldRole);
                if (!label || !field || !label->widget())
                    continue;
                // The field side of a row is either the widget itself or a layout, say an edit
                // with a button beside it. indexOf() sees that layout's direct items only.
                bool holds = field->widget() == w;
                if (!holds && field->layout())
                    holds = field->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
                if (holds) {
                    if (const auto* l = qobject_cast<const QLabel*>(label->widget()))
                        return cleaned(l->text());
                }
            }
        }
        if (p->isWindow())
            break;
    }
    return {};
}

} // namespace

QString fieldCaption(const QWidget* field)
{
    if (!field)
        return {};
    // A source that gives empty text falls through to the next, so an empty caption set on the
    // field counts as none.
    if (const QString given = field->property(kCaption).toString(); !given.isEmpty())
        return given;
    if (QString label = formLabel(field); !label.isEmpty())
        return label;
    if (const QWidget* window = field->window()) {
        const auto labels = window->findChildren<QLabel*>();
        for (const QLabel* l : labels) {
            if (l->buddy() == field && !cleaned(l->text()).isEmpty())
                return cleaned(l->text());
        }
    }
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    return field->objectName();
}

void setFieldCaption(QWidget* field, const QString& caption)
{
    field->setProperty(kCaption, cleaned(caption));
}

void setNumberField(QLineEdit* e, bool negativeAllowed, const QString& caption)
{
    e->setProperty(kNegative, negativeAllowed);
    if (!caption.isEmpty())
        setFieldCaption(e, caption);
}

std::optional<TypedNumber> numberFieldValue(QLineEdit* e)
{
    const QString text = e->text();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QVariant negative = e->property(kNegative);
    // A field that never went through setNumberField() has no such property and accepts a minus
    // sign, as that function's default does.
    const bool negativeAllowed = !negative.isValid() || negative.toBool();
    if (const auto n = readTypedNumber(text, negativeAllowed))
        return n;
    dialogs().warning(typedNumberRefusal(fieldCaption(e), text, negativeAllowed), QStringLiteral("Uyarı"));
    // Done after the warning returns, so that the focus ends up in the field, with the text
    // selected for retyping.
    e->setFocus();
    e->selectAll();
    throw Abort();
}

bool readNumberCell(const QString& text, const QModelIndex& index, std::optional<TypedNumber>& value,
                    bool negativeAllowed)
{
    // The value is empty both for an empty cell and for a refused one; only the return value tells
    // them apart.
    value.reset();
    if (text.trimmed().isEmpty())
        return true;
    value = readTypedNumber(text, negativeAllowed);
    if (value)
        return true;
    const QString column =
        index.model() ? cleaned(index.model()->headerData(index.column(), Qt::Horizontal).toString()) : QString();
    dialogs().warning(typedNumberRefusal(column, text, negativeAllowed), QStringLiteral("Uyarı"));
    return false;
}

QString shownNumber(const TypedNumber& n, int decimals)
{
    // Taking the larger count pads short numbers without cutting long ones: with decimals 2, a
    // scale of 0 gives 2 and a scale of 4 gives 4.
    return formatScaled(n.units, n.scale, std::max(decimals, n.scale));
}

NumberCellDelegate::NumberCellDelegate(QObject* parent, bool negativeAllowed, int decimals)
    : QStyledItemDelegate(parent), m_negativeAllowed(negativeAllowed), m_decimals(decimals)
{
}

QWidget* NumberCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // A line edit whatever type the cell's value has, where the base class would choose by type.
    // The cast in setModelData() relies on this.
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

void NumberCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    std::optional<TypedNumber> value;
    if (!readNumberCell(text, index, value, m_negativeAllowed))
        return;
    writeNumber(model, index, text, value);
}

// An empty value is stored as an invalid QVariant, not as zero. The unnamed parameter is the typed
// text, which overrides may use.
void NumberCellDelegate::writeNumber(QAbstractItemModel* model, const QModelIndex& index, const QString&,
                                     const std::optional<TypedNumber>& value) const
{
    // The cell holds what it shows, which reads back as the same number.
    model->setData(index, value ? QVariant(shownNumber(*value, m_decimals)) : QVariant(), Qt::EditRole);
}

} // namespace qv::platform

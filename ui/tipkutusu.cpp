/*
 * Turns a combo box into a check list whose ticks live in the model itself, as each row's check
 * state beside its integer tag. The constructor installs the model and the event filters, items
 * are appended with their tags, and clicks or the space key reach toggle() through the filter. The
 * queries and the painted label read the ticks back from the rows, so no second copy has to be
 * kept in step.
 */
#include "ui/tipkutusu.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>
#include <QVariant>

#include <utility>

TTipKutusu::TTipKutusu(QWidget* parent) : QComboBox(parent)
{
    setModel(new QStandardItemModel(this));
    // Mouse events go to the view's viewport and key events to the view, so both need the filter.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    // Nothing ticked lists every kind.
    setPlaceholderText(QStringLiteral("Tümü"));
}

void TTipKutusu::addTip(const QString& text, int tag)
{
    auto* item = new QStandardItem(text);
    item->setData(tag, Qt::UserRole);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(Qt::Unchecked, Qt::CheckStateRole);
    // The cast relies on the model set in the constructor; replacing it with another model type
    // would break this.
    static_cast<QStandardItemModel*>(model())->appendRow(item);
}

void TTipKutusu::addTipler(const QList<TipTanimi>& tipler)
{
    for (const TipTanimi& t : tipler)
        addTip(QString::fromUtf8(t.secim), t.kod);
}

QString tipMetni(const QList<TipTanimi>& tipler, const QVariant& kod)
{
    if (!kod.isValid() || kod.isNull())
        return QString();
    for (const TipTanimi& t : tipler)
        if (t.kod == kod.toInt())
            return QString::fromUtf8(t.kolon);
    return kod.toString();
}

void TTipKutusu::setTicked(int tag, bool ticked)
{
    // findData searches Qt::UserRole by default, where addTip stores the tag, and gives -1 for an
    // unknown tag, which is then ignored.
    const int row = findData(tag);
    if (row >= 0)
        setItemData(row, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    update();
}

bool TTipKutusu::isTicked(int tag) const
{
    const int row = findData(tag);
    return row >= 0 && itemData(row, Qt::CheckStateRole).toInt() == Qt::Checked;
}

QList<int> TTipKutusu::tickedTags() const
{
    QList<int> tags;
    for (int row = 0; row < count(); ++row)
        if (itemData(row, Qt::CheckStateRole).toInt() == Qt::Checked)
            tags << itemData(row, Qt::UserRole).toInt();
    return tags;
}

QString TTipKutusu::tickedText() const
{
    QStringList names;
    for (int row = 0; row < count(); ++row)
        if (itemData(row, Qt::CheckStateRole).toInt() == Qt::Checked)
            names << itemText(row);
    return names.join(QStringLiteral(", "));
}

QString TTipKutusu::shownText() const
{
    // Tests the tags rather than the text, so a ticked item with an empty name does not bring up
    // the placeholder.
    return tickedTags().isEmpty() ? placeholderText() : tickedText();
}

void TTipKutusu::toggle(int row)
{
    // A click below the last item gives an invalid index, whose row is -1.
    if (row < 0 || row >= count())
        return;
    const bool ticked = itemData(row, Qt::CheckStateRole).toInt() == Qt::Checked;
    setItemData(row, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    update();
}

void TTipKutusu::showPopup()
{
    m_listedeBasildi = false;
    QComboBox::showPopup();
}

void TTipKutusu::hidePopup()
{
    QComboBox::hidePopup();
    emit closed();
}

bool TTipKutusu::eventFilter(QObject* watched, QEvent* event)
{
    // A click ticks or clears an item and leaves the drop-down open. Only a
    // click made on the open list counts: the press that opened it was made
    // on the box, and its release, over whatever item the list put under the
    // pointer, chooses nothing.
    if (watched == view()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a quick pair arrives as a double click; counting it lets two fast
        // clicks toggle twice.
        case QEvent::MouseButtonDblClick:
            m_listedeBasildi = true;
            break;
        case QEvent::MouseButtonRelease:
            // Reads and clears the flag together, so one press allows at most one toggle.
            if (std::exchange(m_listedeBasildi, false))
                toggle(view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row());
            // Swallowed even when nothing was toggled, since the combo box would otherwise choose
            // the item and close the list.
            return true;
        default:
            break;
        }
    }
    if (watched == view() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        toggle(view()->currentIndex().row());
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TTipKutusu::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Replaces the current item's text, which the style would otherwise draw.
    opt.currentText = shownText();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

QString TTipKutusu::tickedCodes() const
{
    QStringList tags;
    for (int tag : tickedTags())
        tags << QString::number(tag);
    // The blank is added even to an empty list, so the result is never an empty string.
    return u' ' + tags.join(u',');
}

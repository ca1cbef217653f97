#include "ui/akislayout.h"

#include <QStyle>
#include <QWidget>

namespace qv::ui {

AkisLayout::AkisLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

AkisLayout::~AkisLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AkisLayout::addItem(QLayoutItem* item)
{
    m_items << item;
}

QLayoutItem* AkisLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize AkisLayout::minimumSize() const
{
    // As narrow as the widest item: the rest wraps.
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize AkisLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    const int gap = spacing() >= 0 ? spacing() : 6;
    for (const QLayoutItem* item : m_items) {
        width += item->sizeHint().width() + (width > 0 ? gap : 0);
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void AkisLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    yerlestir(rect, true);
}

int AkisLayout::yerlestir(const QRect& rect, bool uygula) const
{
    const QRect alan = rect.marginsRemoved(contentsMargins());
    const int gap = spacing() >= 0 ? spacing() : 6;
    int x = alan.x();
    int y = alan.y();
    int satir = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        if (x > alan.x() && x + hint.width() > alan.right() + 1) {
            x = alan.x();
            y += satir + gap;
            satir = 0;
        }
        if (uygula)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + gap;
        satir = qMax(satir, hint.height());
    }
    return y + satir - rect.y() + contentsMargins().bottom();
}

} // namespace qv::ui

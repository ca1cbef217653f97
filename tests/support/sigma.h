#pragma once

// Whether a window fits a screen's work area: its frame (the one a desktop
// would draw where none is drawn, as on the offscreen platform) inside the
// area, no layout in it given less than its minimum, and every button it shows
// whole in what the window shows. A button in a scroll area counts as shown
// when scrolling reaches it.

#include "platform/screens.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLayout>
#include <QStringList>
#include <QWidget>

namespace qv::test {

inline QString widgetName(const QWidget& w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w); b && w.objectName().isEmpty())
        return b->text().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : b->text();
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

// True when the widget's whole rectangle survives the clipping of its
// ancestors up to the window.
inline bool wholeInWindow(const QWidget& widget, const QWidget& window)
{
    QRect r = widget.rect();
    const QWidget* w = &widget;
    while (w != &window) {
        const QWidget* p = w->parentWidget();
        if (!p)
            return false;
        const auto* area = p->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
        if (area && area->viewport() == p) {
            r = p->rect(); // scrolling reaches the content; the viewport must show
        } else {
            r.translate(w->pos());
            if (!p->rect().contains(r))
                return false;
        }
        w = p;
    }
    return true;
}

// What does not fit, one text per fault; empty when the window fits.
inline QStringList fitProblems(QWidget& window, const QRect& area)
{
    if (window.layout())
        window.layout()->activate();
    QStringList out;
    const QRect outer = platform::outerGeometry(&window);
    if (!area.contains(outer))
        out << QStringLiteral("%1 çerçevesi %2x%3+%4+%5")
                   .arg(widgetName(window))
                   .arg(outer.width())
                   .arg(outer.height())
                   .arg(outer.x())
                   .arg(outer.y());
    // A layout given less than its minimum squeezes its controls or pushes
    // them over one another.
    QList<QWidget*> parts{&window};
    parts << window.findChildren<QWidget*>();
    for (QWidget* w : parts) {
        QLayout* l = w->layout();
        if (!l || (w != &window && !w->isVisibleTo(&window)))
            continue;
        const QSize need = l->minimumSize();
        const int needHeight = l->hasHeightForWidth() ? qMax(need.height(), l->minimumHeightForWidth(w->width()))
                                                      : need.height();
        if (w->width() < need.width() || w->height() < needHeight)
            out << QStringLiteral("%1 içinde %2 %3x%4 alanı %5x%6")
                       .arg(widgetName(window), widgetName(*w))
                       .arg(need.width())
                       .arg(needHeight)
                       .arg(w->width())
                       .arg(w->height());
    }
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (b->isVisibleTo(&window) && b->width() > 0 && b->height() > 0 && !wholeInWindow(*b, window))
            out << QStringLiteral("%1 düğmesi \"%2\" görünmüyor").arg(widgetName(window), widgetName(*b));
    }
    return out;
}

} // namespace qv::test

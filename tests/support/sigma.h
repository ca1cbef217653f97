#pragma once

// Whether a window fits a screen's work area: its frame (the one a desktop
// would draw where none is drawn, as on the offscreen platform) inside the
// area, no layout in it given less than its minimum, and every button it shows
// whole in what the window shows. A button in a scroll area counts as shown
// when scrolling reaches it.

#include "platform/screens.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLayout>
#include <QStringList>
#include <QVariant>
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

// Where a window manager frames each window: where the program had it when
// the window was mapped. A real one puts its frame there at once, while the
// program's own refit queued at the show may run before that frame is known
// and then finds nothing to mend. The offscreen platform keeps the same rule
// with a thin frame of its own: a window placed by its frame (as Qt places a
// window moved again before its first show) is mapped that frame lower and
// to the right, which is seen here.
class MappedPlaces : public QObject {
public:
    MappedPlaces() { QCoreApplication::instance()->installEventFilter(this); }
    ~MappedPlaces() override { QCoreApplication::instance()->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(MappedPlaces)

    // The geometry the window was mapped with; its present one when it was
    // shown before this watched.
    static QRect of(const QWidget& window)
    {
        const QVariant v = window.property(kProperty);
        return v.isValid() ? v.toRect() : window.geometry();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            return false;
        // Queued now, before the application's own filter queues its refit:
        // it runs once the window is mapped and before that refit.
        QMetaObject::invokeMethod(
            w, [w] { w->setProperty(kProperty, w->geometry()); }, Qt::QueuedConnection);
        return false;
    }

private:
    static constexpr const char* kProperty = "qv_mapped_geometry";
};

// What does not fit, one text per fault; empty when the window fits. The
// window's frame is reckoned where the window was mapped.
inline QStringList fitProblems(QWidget& window, const QRect& area)
{
    if (window.layout())
        window.layout()->activate();
    QStringList out;
    const QRect outer = MappedPlaces::of(window).marginsAdded(platform::windowFrameMargins(&window));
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

namespace qv::test {

// Whether a dialog was mapped centred on the window it belongs to (`over`,
// frames included), or as near as the work area lets it be; empty when so.
inline QString centringProblem(QWidget& dialog, const QRect& over, const QRect& area)
{
    const QRect outer = MappedPlaces::of(dialog).marginsAdded(platform::windowFrameMargins(&dialog));
    QRect expected = outer;
    expected.moveCenter(over.center());
    expected.moveRight(qMin(expected.right(), area.right()));
    expected.moveBottom(qMin(expected.bottom(), area.bottom()));
    expected.moveLeft(qMax(expected.left(), area.left()));
    expected.moveTop(qMax(expected.top(), area.top()));
    if ((expected.topLeft() - outer.topLeft()).manhattanLength() <= 2)
        return {};
    return QStringLiteral("%1 ortada değil: %2,%3 (beklenen %4,%5)")
        .arg(widgetName(dialog))
        .arg(outer.x())
        .arg(outer.y())
        .arg(expected.x())
        .arg(expected.y());
}

} // namespace qv::test

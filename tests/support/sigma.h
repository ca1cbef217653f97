#pragma once

// Whether a window fits a screen's work area: its frame (the one a desktop
// would draw where none is drawn, as on the offscreen platform) inside the
// area, no layout in it given less than its minimum, and every button it shows
// whole in what the window shows and on the screen where the window was
// mapped. A button in a scroll area counts as shown when scrolling reaches it.

#include "platform/screens.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLayout>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <QWindow>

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
// and then finds nothing to mend. A window whose position Qt took as its
// frame's (a window moved again before its first show: a flag changed after
// it was placed) is framed by a window manager with its frame's corner there,
// the whole frame lower and to the right. The offscreen platform shows that
// only by the thin frame of its own, and the program's refit at the show may
// mend those few pixels before the window is mapped; so such a window is
// reckoned as a window manager with a full frame would map it.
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
        if ((event->type() != QEvent::Show && event->type() != QEvent::WinIdChange) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            return false;
        if (event->type() == QEvent::WinIdChange) {
            // Made: where the program asked for it, before a platform moves it.
            if (!w->property(kAsked).isValid())
                w->setProperty(kAsked, w->geometry());
            return false;
        }
        // Seen now, before the application's own filter fits it, and queued
        // now, before that filter queues its refit: it runs once the window is
        // mapped and before that refit.
        const QRect shown = w->geometry();
        QMetaObject::invokeMethod(
            w, [w, shown] { w->setProperty(kProperty, framedAt(*w, shown, w->geometry())); }, Qt::QueuedConnection);
        return false;
    }

private:
    // Where a window manager maps the window: where it was, unless its place
    // was taken as its frame's.
    static QRect framedAt(const QWidget& w, const QRect& shown, const QRect& mapped)
    {
        const QRect asked = w.property(kAsked).toRect();
        const QWindow* handle = w.windowHandle();
        const QMargins thin = handle ? handle->frameMargins() : QMargins();
        if (asked.isNull() || thin.isNull())
            return mapped;
        const QPoint byFrame = asked.topLeft() + QPoint(thin.left(), thin.top());
        if (shown.topLeft() != byFrame && mapped.topLeft() != byFrame)
            return mapped;
        const QMargins frame = platform::windowFrameMargins(&w);
        return QRect(asked.topLeft() + QPoint(frame.left(), frame.top()), mapped.size());
    }

    static constexpr const char* kProperty = "qv_mapped_geometry";
    static constexpr const char* kAsked = "qv_asked_geometry";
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
    // Where the window was mapped, its buttons on the screen.
    const QPoint mappedAt = MappedPlaces::of(window).topLeft();
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&window) || b->width() <= 0 || b->height() <= 0)
            continue;
        if (!wholeInWindow(*b, window))
            out << QStringLiteral("%1 düğmesi \"%2\" görünmüyor").arg(widgetName(window), widgetName(*b));
        else if (const QRect r(b->mapTo(&window, QPoint(0, 0)), b->size());
                 window.rect().contains(r) && !area.contains(r.translated(mappedAt)))
            out << QStringLiteral("%1 düğmesi \"%2\" ekranın dışında").arg(widgetName(window), widgetName(*b));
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

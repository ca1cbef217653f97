#include "ui/akislayout.h"

#include "platform/screens.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace qv::ui {

namespace {

// Keeps a window's minimum height at what its layout needs at the window's
// width, as the width changes and as the layout's contents do.
class YukseklikBekcisi : public QObject {
public:
    explicit YukseklikBekcisi(QWidget* pencere) : QObject(pencere), m_pencere(pencere)
    {
        setObjectName(QString::fromLatin1(kAd));
        pencere->installEventFilter(this);
    }

    static void kur(QWidget* pencere)
    {
        if (!pencere->findChild<YukseklikBekcisi*>(QString::fromLatin1(kAd), Qt::FindDirectChildrenOnly))
            (new YukseklikBekcisi(pencere))->tazele();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pencere && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            tazele();
        return false;
    }

private:
    void tazele()
    {
        QLayout* duzen = m_pencere->layout();
        // A window of a fixed height is left as it was made.
        if (!duzen || !duzen->hasHeightForWidth() || m_pencere->minimumHeight() == m_pencere->maximumHeight())
            return;
        int gerek = duzen->totalMinimumHeightForWidth(m_pencere->width());
        // Never higher than the screen lets the window be, its frame included.
        const QRect alan = platform::availableAreaFor(m_pencere);
        if (!alan.isEmpty())
            gerek = qMin(gerek, alan.marginsRemoved(platform::windowFrameMargins(m_pencere)).height());
        if (gerek > 0 && gerek != m_pencere->minimumHeight())
            m_pencere->setMinimumHeight(gerek);
    }

    static constexpr const char* kAd = "qv_akis_yukseklik";
    QWidget* m_pencere;
};

} // namespace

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
    // Laid out at last inside a window: from now on it keeps the window high
    // enough.
    if (QWidget* w = parentWidget(); w && w->window()->isWindow())
        YukseklikBekcisi::kur(w->window());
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

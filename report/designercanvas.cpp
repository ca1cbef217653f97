/*
 * Draws the page being designed and turns mouse, wheel, key and drop events into edits of the
 * template. The scene is measured in millimetres, one band item per band and one object item per
 * object, and only the view's transform knows about pixels and zoom. While the mouse drags, items
 * change just their own position, size or look; the release handlers pass the result to the
 * designer, which owns the template. rebuildScene discards every item and creates new ones, so
 * item pointers and the selection do not outlive it.
 */
#include "report/designer.h"

#include "report/barcode.h"
#include "report/designer_p.h"
#include "report/render.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qv::report {

using namespace detail;

namespace {

constexpr double kHandlePx = 7;       // the resize handle, in screen pixels
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4;


// What the designer draws for an object: the engine's own painting of it,
// with the expressions shown as written.
std::vector<PreparedItem> designLook(const ReportObject& o)
{
    std::vector<PreparedItem> out;
    PreparedItem it;
    // Looks are built around the item's own origin, as the item's position already places the
    // object. Normalizing turns a negative width or height into a proper rectangle.
    it.rect = QRectF(QPointF(0, 0), o.rect.size()).normalized();
    it.color = o.color;
    it.lineWidth = o.lineWidth;
    switch (o.kind) {
    case ReportObject::Kind::Text:
        it.kind = PreparedItem::Kind::Text;
        it.text = o.text.source;
        it.font = o.font;
        it.align = o.align;
        it.valign = o.valign;
        it.wrap = o.wrap;
        it.fill = o.fill;
        it.frame = o.frame;
        out.push_back(it);
        break;
    case ReportObject::Kind::Line:
        it.kind = PreparedItem::Kind::Line;
        // The line keeps the signs of its width and height, unlike the normalized rect above, so a
        // line running up or to the left keeps its direction.
        it.line = QLineF(QPointF(0, 0), QPointF(o.rect.width(), o.rect.height()));
        out.push_back(it);
        break;
    case ReportObject::Kind::Rect:
        it.kind = PreparedItem::Kind::Rect;
        it.fill = o.fill;
        out.push_back(it);
        break;
    case ReportObject::Kind::Picture: {
        // A picture is shown as a grey box with a caption, so its file or field is not read here.
        // The caption copies the box first and so shares its rectangle; the invalid colour then
        // clears the fill.
        it.kind = PreparedItem::Kind::Rect;
        it.fill = QColor(0xF0, 0xF0, 0xF0);
        it.color = Qt::gray;
        out.push_back(it);
        PreparedItem label = it;
        label.kind = PreparedItem::Kind::Text;
        label.fill = QColor();
        label.font.size = 7;
        label.align = HAlign::Center;
        label.valign = VAlign::Center;
        label.text = QStringLiteral("Resim\n") + (o.pictureField.isEmpty() ? o.pictureFile
                                                                          : o.pictureSlot + u'.' + o.pictureField);
        out.push_back(label);
        break;
    }
    case ReportObject::Kind::Barcode: {
        // The bars come from fixed sample digits, because the object's value is an expression that
        // has no result in the designer. They show the type of barcode, not the data that will be
        // printed.
        it.kind = PreparedItem::Kind::Bars;
        it.font = o.font;
        QString shown;
        std::optional<Modules> m = o.barcode == ReportObject::BarcodeType::Ean13
                                       ? encodeEan13(QStringLiteral("869000000000"), &shown)
                                       : encodeCode128(QStringLiteral("12345678"));
        it.modules = m ? *m : Modules{};
        // With nothing encoded, one dark and one light module stand in, so that the painting gets
        // a list that is not empty.
        if (it.modules.empty())
            it.modules = {true, false};
        if (o.showText)
            it.text = o.text.source;
        out.push_back(it);
        break;
    }
    }
    return out;
}

void paintLook(QPainter* painter, const std::vector<PreparedItem>& items)
{
    // The engine paints in device pixels at the device's resolution; the
    // scene is in millimetres.
    const double dpi = painter->device() ? painter->device()->logicalDpiX() : 96;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    // Undoes the engine's conversion from millimetres to pixels. At 96 dpi a 10 mm side is painted
    // as 37.8 units, and the factor 25.4 / 96 brings it back to 10 scene units; the view's
    // transform then applies the zoom.
    painter->scale(25.4 / dpi, 25.4 / dpi);
    for (const PreparedItem& item : items)
        paintItem(*painter, item, dpi, dpi);
    painter->restore();
}

QPen cosmetic(const QColor& c, Qt::PenStyle style = Qt::SolidLine)
{
    // A cosmetic pen ignores the transform, so guide lines stay thin at every zoom instead of
    // growing with the page.
    QPen p(c, 0, style);
    p.setCosmetic(true);
    return p;
}

} // namespace

QString detail::zoomText(double factor)
{
    return QStringLiteral("%") + QString::number(std::round(factor * 100));
}

// --- Scene items -----------------------------------------------------------

DesignObjectItem::DesignObjectItem(TemplateDesigner* d, const ObjectRef& ref) : m_d(d), m_ref(ref)
{
    // Without ItemSendsGeometryChanges itemChange would not be told of new positions, and dragging
    // would not keep to the grid.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // The painted item is cached in device pixels, so a changed look shows only after update();
    // sync() and the resize code call it for that reason.
    setCacheMode(DeviceCoordinateCache);
    sync();
}

void DesignObjectItem::sync()
{
    const ReportObject& o = m_d->object(m_ref);
    // Must come before m_size and m_line change, because boundingRect() is computed from them and
    // the scene has to know the old area to repaint it.
    prepareGeometryChange();
    m_size = o.rect.size();
    m_look = designLook(o);
    m_line = o.kind == ReportObject::Kind::Line;
    m_outline = o.kind == ReportObject::Kind::Text && o.frame != FrameAll;
    // The flag keeps itemChange from snapping this move: an object stored off the grid has to
    // appear exactly where the template puts it.
    m_syncing = true;
    setPos(m_d->bandOrigin(m_ref.band) + o.rect.topLeft());
    m_syncing = false;
    // Objects later in the band's list lie above earlier ones, both in drawing and in taking
    // clicks.
    setZValue(m_ref.index);
    update();
}

QRectF DesignObjectItem::box() const
{
    if (m_line)
        return QRectF(QPointF(0, 0), m_size).normalized();
    return QRectF(QPointF(0, 0), m_size);
}

QRectF DesignObjectItem::boundingRect() const
{
    return box().adjusted(-1, -1, 1, 1);
}

void DesignObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    paintLook(painter, m_look);
    // A text without a full frame gets a dotted outline to make its area visible; when selected,
    // the dashed blue pen below replaces it.
    if (m_outline)
        painter->setPen(cosmetic(QColor(0xB0, 0xB0, 0xB0), Qt::DotLine));
    if (isSelected()) {
        painter->setPen(cosmetic(QColor(0x1E, 0x6F, 0xD9), Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box());
        painter->fillRect(handle(painter->worldTransform().m11()), QColor(0x1E, 0x6F, 0xD9));
    } else if (m_outline) {
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box());
    }
}

QRectF DesignObjectItem::handle(double scale) const
{
    // Turns the handle's pixel size into millimetres, so it looks equally large at each zoom. At
    // 3.78 pixels per mm it is 7 / 3.78 = 1.85 mm wide, centred on the bottom right corner. The
    // lower limit avoids dividing by zero.
    const double s = kHandlePx / std::max(scale, 0.01);
    const QRectF b = box();
    return QRectF(b.right() - s / 2, b.bottom() - s / 2, s, s);
}

double DesignObjectItem::viewScale() const
{
    const auto views = scene() ? scene()->views() : QList<QGraphicsView*>();
    return views.isEmpty() ? 1.0 : views.first()->transform().m11();
}

QVariant DesignObjectItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // A dragged object keeps to the grid of its band.
    if (change == ItemPositionChange && !m_syncing && scene() && scene()->mouseGrabberItem()) {
        // Snapping works on the position inside the band, since the band's origin need not lie on
        // the grid. With an origin at 12.5 and a local position snapped to 3, the object lands at
        // 15.5. The returned value replaces the requested position.
        const QPointF origin = m_d->bandOrigin(m_ref.band);
        const QPointF local = value.toPointF() - origin;
        return origin + QPointF(m_d->snap(local.x()), m_d->snap(local.y()));
    }
    return QGraphicsItem::itemChange(change, value);
}

void DesignObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(isSelected() && handle(viewScale()).contains(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
}

void DesignObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const ItemEventGuard guard(m_d);
    if (m_d->armedTool() != TemplateDesigner::Tool::None) {
        event->ignore(); // the band under it places the new object
        return;
    }
    m_d->m_anchor = m_ref;
    // The handle counts only on an object that is already selected. The base handler is skipped
    // here, so neither a move nor a change of selection starts along with the resize.
    if (event->button() == Qt::LeftButton && isSelected() && handle(viewScale()).contains(event->pos())) {
        m_resizing = true;
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void DesignObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizing) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    prepareGeometryChange();
    // A line may shrink to zero in one direction, being then horizontal or vertical; other objects
    // keep at least 0.5 mm each way.
    const double minimum = m_line ? 0 : 0.5;
    // The item's origin is the object's top left corner, so the mouse position in item coordinates
    // is directly the new size. It is the size that lies on the grid, not the right or bottom
    // edge.
    m_size = QSizeF(std::max(minimum, m_d->snap(event->pos().x())), std::max(minimum, m_d->snap(event->pos().y())));
    // A horizontal line stays horizontal while its length is dragged, even if the mouse strays up
    // or down.
    if (m_line && m_d->object(m_ref).rect.height() == 0)
        m_size.setHeight(0);
    // Works on a copy: the template keeps the old size until the button is released, so the whole
    // drag becomes one edit.
    ReportObject o = m_d->object(m_ref);
    o.rect.setSize(m_size);
    m_look = designLook(o);
    update();
}

void DesignObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Needed because the edits below may rebuild the scene, which deletes its items, while this
    // handler is still running. The move handler changes no template data and does without it.
    const ItemEventGuard guard(m_d);
    if (m_resizing) {
        m_resizing = false;
        QRectF r = m_d->object(m_ref).rect;
        r.setSize(m_size);
        m_d->setObjectRect(m_ref, r);
        return;
    }
    // The base handler goes first, as it settles the selection for a plain click. objectsDragged()
    // is then called after clicks as well as after real moves.
    QGraphicsItem::mouseReleaseEvent(event);
    m_d->objectsDragged();
}

DesignBandItem::DesignBandItem(TemplateDesigner* d, int band, double width, double height, const QString& caption)
    : m_d(d), m_band(band), m_width(width), m_height(height), m_caption(caption)
{
    setAcceptHoverEvents(true);
    // Bands lie under their objects, whose z values start at 0, and above the margin frame (-2)
    // and the paper (-3).
    setZValue(-1);
}

QRectF DesignBandItem::boundingRect() const
{
    // The item's origin is the top left of the band's area, so the caption strip has negative y.
    // The extra 0.5 mm leaves room for the line along the bottom edge.
    return QRectF(0, -kBandCaptionMm, m_width, kBandCaptionMm + m_height + 0.5);
}

void DesignBandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const bool current = m_d->currentBand() == m_band;
    const QRectF strip(0, -kBandCaptionMm, m_width, kBandCaptionMm);
    painter->fillRect(strip, current ? QColor(0xC8, 0xDC, 0xF5) : QColor(0xE4, 0xE8, 0xEE));
    painter->fillRect(QRectF(0, 0, m_width, m_height), Qt::white);
    painter->setPen(cosmetic(QColor(0x90, 0x90, 0x90), Qt::DashLine));
    painter->drawLine(QPointF(0, m_height), QPointF(m_width, m_height));
    PreparedItem label;
    label.rect = strip;
    label.text = m_caption;
    label.font.size = 7;
    label.valign = VAlign::Center;
    label.color = QColor(0x30, 0x30, 0x30);
    paintLook(painter, {label});
}

void DesignBandItem::setHeight(double h)
{
    prepareGeometryChange();
    m_height = h;
    update();
}

bool DesignBandItem::onBottomEdge(const QPointF& p) const
{
    const auto views = scene() ? scene()->views() : QList<QGraphicsView*>();
    // Four screen pixels expressed in millimetres: about 1.06 mm at 3.78 pixels per mm, and less
    // when zoomed in.
    const double tolerance = 4 / (views.isEmpty() ? 1.0 : views.first()->transform().m11());
    return std::abs(p.y() - m_height) <= tolerance;
}

void DesignBandItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(onBottomEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void DesignBandItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const ItemEventGuard guard(m_d);
    // Done before the button is looked at, so a right click also makes the band current.
    m_d->setCurrentBand(m_band);
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (m_d->armedTool() != TemplateDesigner::Tool::None) {
        m_d->insertObject(m_d->armedTool(), event->scenePos());
        event->accept();
        return;
    }
    if (onBottomEdge(event->pos())) {
        m_resizing = true;
        event->accept();
        return;
    }
    // The empty band starts a rubber band selection in the view.
    m_d->setSelection({});
    event->ignore();
}

void DesignBandItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_resizing)
        setHeight(std::max(0.0, m_d->snap(event->pos().y())));
}

void DesignBandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    const ItemEventGuard guard(m_d);
    if (m_resizing) {
        m_resizing = false;
        m_d->setBandHeight(m_band, m_height);
    }
}

DesignView::DesignView(TemplateDesigner* d, QGraphicsScene* scene) : QGraphicsView(scene, d), m_d(d)
{
    setObjectName(QStringLiteral("gv_sayfa"));
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragMode(RubberBandDrag);
    setBackgroundBrush(QColor(0x9A, 0x9A, 0x9A));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    const double px = logicalDpiX() / 25.4;
    // Starts at zoom 1, where a millimetre of the scene is a millimetre at the screen's logical
    // resolution: 96 / 25.4 = 3.78 pixels.
    setTransform(QTransform::fromScale(px, px));
}

void DesignView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // Ctrl + wheel zooms about the point under the mouse.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->accept();
        return;
    }
    const QPointF under = mapToScene(event->position().toPoint());
    m_d->setZoom(m_d->zoom() * std::pow(1.25, steps));
    const QPointF now = mapToScene(event->position().toPoint());
    // After the zoom another scene point lies under the mouse; the difference, in pixels at the
    // new scale, is what the view must scroll. If 50 mm was there and 48 mm is now, at 3.78 pixels
    // per mm it scrolls 8 pixels. At a zoom limit nothing changes and the shift is zero.
    const QPointF shift = (under - now) * transform().m11();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::round(shift.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::round(shift.y())));
    event->accept();
}

void DesignView::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Ctrl gives fine steps of 0.1 mm; otherwise a step is one grid cell, or 1 mm when the grid is
    // 0. Shift sizes instead of moving, so Ctrl+Shift+Right widens by 0.1 mm.
    const double step = (event->modifiers() & Qt::ControlModifier) ? 0.1 : (m_d->gridSize() > 0 ? m_d->gridSize() : 1);
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    case Qt::Key_Delete:
        m_d->deleteSelection();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // With nothing selected the arrow keys keep their usual job of scrolling the view.
    if (m_d->selection().isEmpty()) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    if (shift)
        m_d->resizeSelection(dx, dy);
    else
        m_d->moveSelection(dx, dy);
}

void DesignView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the data tree's own format is taken, so text dragged from elsewhere is not. The base
    // class is not called, as it would offer the drag to the scene's items.
    if (event->mimeData()->hasFormat(kExpressionMime))
        event->acceptProposedAction();
}

void DesignView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(kExpressionMime))
        event->acceptProposedAction();
}

void DesignView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(kExpressionMime))
        return;
    const QString expression = QString::fromUtf8(event->mimeData()->data(kExpressionMime));
    // The drop is accepted only if an object was really placed, so the drag's source can tell a
    // refused one.
    if (m_d->dropExpression(expression, mapToScene(event->position().toPoint())))
        event->acceptProposedAction();
}

// --- Scene, zoom and selection -------------------------------------------

QGraphicsView* TemplateDesigner::view() const
{
    return m_view;
}

void TemplateDesigner::setGridSize(double mm)
{
    m_grid = std::max(0.0, mm);
    ed_izgara->setValue(m_grid);
}

void TemplateDesigner::setZoom(double factor)
{
    // Only the view scales: the scene, snapping and what is written stay in
    // millimetres.
    m_zoom = std::clamp(factor, kMinZoom, kMaxZoom);
    const double px = m_view->pixelsPerMm(m_zoom);
    m_view->setTransform(QTransform::fromScale(px, px));
    // Showing the new factor must not look like a choice made by the user, which could set the
    // zoom again.
    const QSignalBlocker block(cb_yakinlik);
    cb_yakinlik->setEditText(zoomText(m_zoom));
}

void TemplateDesigner::rebuildScene()
{
    // The earlier value is put back at the end, so a caller that has already set the flag keeps it
    // set.
    const bool filling = m_fillingPanel;
    m_fillingPanel = true;
    // Deletes the items and with them the selection, so both pointer lists are emptied at once and
    // callers must select again afterwards.
    m_scene->clear();
    m_bandItems.clear();
    m_items.clear();
    layoutBands();
    const PageTemplate& p = m_t.pages[size_t(m_page)];
    // Bands taller than the page lengthen the paper instead of running off it: on a 297 mm page,
    // bands ending at 320 with a bottom margin of 10 give 330. The margin frame keeps the real
    // page height.
    const double bottom = m_bandTop.empty() ? p.top : m_bandTop.back() + m_bands.back()->height;
    const double height = std::max(p.size.height(), bottom + p.bottom);
    auto* paper = m_scene->addRect(QRectF(0, 0, p.size.width(), height), QPen(Qt::NoPen), Qt::white);
    paper->setZValue(-3);
    auto* margins = m_scene->addRect(QRectF(p.left, p.top, p.size.width() - p.left - p.right, p.size.height() - p.top - p.bottom),
                                     cosmetic(QColor(0xC0, 0xC0, 0xC0), Qt::DotLine));
    margins->setZValue(-2);
    const double width = p.size.width() - p.left - p.right;
    for (int i = 0; i < bandCount(); ++i) {
        auto* b = new DesignBandItem(this, i, width, band(i).height, bandCaption(i));
        b->setPos(bandOrigin(i));
        m_scene->addItem(b);
        m_bandItems.push_back(b);
        std::vector<DesignObjectItem*> items;
        // The item for ObjectRef {i, j} is stored at m_items[i][j]; setSelection() relies on this
        // match.
        for (int j = 0; j < int(band(i).objects.size()); ++j) {
            auto* o = new DesignObjectItem(this, {i, j});
            m_scene->addItem(o);
            items.push_back(o);
        }
        m_items.push_back(std::move(items));
    }
    m_scene->setSceneRect(QRectF(-5, -5, p.size.width() + 10, height + 10));
    m_fillingPanel = filling;
}

QList<ObjectRef> TemplateDesigner::selection() const
{
    QList<ObjectRef> out;
    // Qt returns selected items in no particular order; use sortedSelection() where the order
    // matters.
    for (QGraphicsItem* i : m_scene->selectedItems())
        if (auto* o = dynamic_cast<DesignObjectItem*>(i))
            out << o->ref();
    return out;
}

QList<ObjectRef> TemplateDesigner::sortedSelection() const
{
    QList<ObjectRef> refs = selection();
    std::sort(refs.begin(), refs.end(),
              [](const ObjectRef& a, const ObjectRef& b) { return a.band != b.band ? a.band < b.band : a.index < b.index; });
    return refs;
}

void TemplateDesigner::setSelection(const QList<ObjectRef>& refs)
{
    const bool filling = m_fillingPanel;
    // Held while items are selected one by one, so these changes can be told from the user's; the
    // panel is refreshed once at the end.
    m_fillingPanel = true;
    m_scene->clearSelection();
    for (const ObjectRef& r : refs)
        if (r.band >= 0 && r.band < int(m_items.size()) && r.index >= 0 && r.index < int(m_items[size_t(r.band)].size()))
            m_items[size_t(r.band)][size_t(r.index)]->setSelected(true);
    if (!refs.isEmpty()) {
        m_anchor = refs.first();
        m_currentBand = refs.first().band;
    }
    m_fillingPanel = filling;
    refreshPanel();
}

void TemplateDesigner::setCurrentBand(int band)
{
    // Objects of another band left selected would make their band the
    // current one again.
    QList<ObjectRef> sel = selection();
    // With {0, 1} and {2, 0} selected, making band 2 current keeps only {2, 0}.
    if (sel.removeIf([band](const ObjectRef& r) { return r.band != band; }) > 0)
        setSelection(sel);
    m_currentBand = band;
    for (DesignBandItem* b : m_bandItems)
        b->update();
    refreshPanel();
}

void TemplateDesigner::armTool(Tool tool)
{
    m_tool = tool;
    const std::pair<QToolButton*, Tool> tools[] = {{btn_alan, Tool::Field},    {btn_metin, Tool::Text},
                                                   {btn_cizgi, Tool::Line},    {btn_dikdortgen, Tool::Rect},
                                                   {btn_resim, Tool::Picture}, {btn_barkod, Tool::Barcode}};
    for (const auto& [button, t] : tools)
        button->setChecked(t == tool);
    m_view->viewport()->setCursor(tool == Tool::None ? Qt::ArrowCursor : Qt::CrossCursor);
}

} // namespace qv::report

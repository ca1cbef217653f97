#include "report/designer.h"

#include "data/fieldvalue.h"
#include "platform/choosers.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "report/barcode.h"
#include "report/datasource.h"
#include "report/preview.h"
#include "report/render.h"
#include "report/report.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qv::report {

namespace {

const QString kCaption = QStringLiteral("Uyarı");
const QString kExpressionMime = QStringLiteral("application/x-qv-ifade");
constexpr double kBandCaptionMm = 4.5; // the strip naming a band, above it
constexpr double kBandGapMm = 1.5;
constexpr double kHandlePx = 7;       // the resize handle, in screen pixels
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4;
const double kZoomSteps[] = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4};

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, bool checkable = false)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A combo whose longest entry would widen the whole property panel.
void narrowCombo(QComboBox* c)
{
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(10);
}

QDoubleSpinBox* mmBox(QWidget* parent, const char* name, double max = 2000)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setDecimals(2);
    s->setRange(0, max);
    s->setSingleStep(0.5);
    s->setSuffix(QStringLiteral(" mm"));
    s->setKeyboardTracking(false);
    return s;
}

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Nothing of an object may lie left of or above its band: the reader takes
// no negative positions.
void keepInside(ReportObject& o)
{
    const QRectF n = o.rect.normalized();
    o.rect.translate(std::max(0.0, -n.left()), std::max(0.0, -n.top()));
    o.rect = QRectF(round2(o.rect.x()), round2(o.rect.y()), round2(o.rect.width()), round2(o.rect.height()));
}

Expression sourceOnly(const QString& text)
{
    Expression e;
    e.source = text;
    return e;
}

// Whether removing the band takes objects, or bands of its own, with it.
bool holdsContent(const Band& b)
{
    return !b.objects.empty() || b.header || b.footer || !b.groups.empty() || !b.details.empty();
}

// "%150" for 1.5.
QString zoomText(double factor)
{
    return QStringLiteral("%") + QString::number(std::round(factor * 100));
}

// What the designer draws for an object: the engine's own painting of it,
// with the expressions shown as written.
std::vector<PreparedItem> designLook(const ReportObject& o)
{
    std::vector<PreparedItem> out;
    PreparedItem it;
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
        it.line = QLineF(QPointF(0, 0), QPointF(o.rect.width(), o.rect.height()));
        out.push_back(it);
        break;
    case ReportObject::Kind::Rect:
        it.kind = PreparedItem::Kind::Rect;
        it.fill = o.fill;
        out.push_back(it);
        break;
    case ReportObject::Kind::Picture: {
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
        it.kind = PreparedItem::Kind::Bars;
        it.font = o.font;
        QString shown;
        std::optional<Modules> m = o.barcode == ReportObject::BarcodeType::Ean13
                                       ? encodeEan13(QStringLiteral("869000000000"), &shown)
                                       : encodeCode128(QStringLiteral("12345678"));
        it.modules = m ? *m : Modules{};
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
    painter->scale(25.4 / dpi, 25.4 / dpi);
    for (const PreparedItem& item : items)
        paintItem(*painter, item, dpi, dpi);
    painter->restore();
}

QPen cosmetic(const QColor& c, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(c, 0, style);
    p.setCosmetic(true);
    return p;
}

} // namespace

// --- Scene items -----------------------------------------------------------

// Marks an item's mouse handler as running, so that a change it makes does
// not delete the item under it.
class ItemEventGuard {
public:
    explicit ItemEventGuard(TemplateDesigner* d) : m_d(d) { ++m_d->m_itemEvent; }
    ~ItemEventGuard() { --m_d->m_itemEvent; }
    ItemEventGuard(const ItemEventGuard&) = delete;
    ItemEventGuard& operator=(const ItemEventGuard&) = delete;

private:
    TemplateDesigner* m_d;
};

class DesignObjectItem : public QGraphicsItem {
public:
    DesignObjectItem(TemplateDesigner* d, const ObjectRef& ref) : m_d(d), m_ref(ref)
    {
        setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
        setAcceptHoverEvents(true);
        setCacheMode(DeviceCoordinateCache);
        sync();
    }

    const ObjectRef& ref() const { return m_ref; }

    // Takes the object's look and place from the template.
    void sync()
    {
        const ReportObject& o = m_d->object(m_ref);
        prepareGeometryChange();
        m_size = o.rect.size();
        m_look = designLook(o);
        m_line = o.kind == ReportObject::Kind::Line;
        m_outline = o.kind == ReportObject::Kind::Text && o.frame != FrameAll;
        m_syncing = true;
        setPos(m_d->bandOrigin(m_ref.band) + o.rect.topLeft());
        m_syncing = false;
        setZValue(m_ref.index);
        update();
    }

    QRectF box() const
    {
        if (m_line)
            return QRectF(QPointF(0, 0), m_size).normalized();
        return QRectF(QPointF(0, 0), m_size);
    }

    QRectF boundingRect() const override { return box().adjusted(-1, -1, 1, 1); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        paintLook(painter, m_look);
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

protected:
    QRectF handle(double scale) const
    {
        const double s = kHandlePx / std::max(scale, 0.01);
        const QRectF b = box();
        return QRectF(b.right() - s / 2, b.bottom() - s / 2, s, s);
    }

    double viewScale() const
    {
        const auto views = scene() ? scene()->views() : QList<QGraphicsView*>();
        return views.isEmpty() ? 1.0 : views.first()->transform().m11();
    }

    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        // A dragged object keeps to the grid of its band.
        if (change == ItemPositionChange && !m_syncing && scene() && scene()->mouseGrabberItem()) {
            const QPointF origin = m_d->bandOrigin(m_ref.band);
            const QPointF local = value.toPointF() - origin;
            return origin + QPointF(m_d->snap(local.x()), m_d->snap(local.y()));
        }
        return QGraphicsItem::itemChange(change, value);
    }

    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override
    {
        setCursor(isSelected() && handle(viewScale()).contains(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
    }

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        const ItemEventGuard guard(m_d);
        if (m_d->armedTool() != TemplateDesigner::Tool::None) {
            event->ignore(); // the band under it places the new object
            return;
        }
        m_d->m_anchor = m_ref;
        if (event->button() == Qt::LeftButton && isSelected() && handle(viewScale()).contains(event->pos())) {
            m_resizing = true;
            event->accept();
            return;
        }
        QGraphicsItem::mousePressEvent(event);
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override
    {
        if (!m_resizing) {
            QGraphicsItem::mouseMoveEvent(event);
            return;
        }
        prepareGeometryChange();
        const double minimum = m_line ? 0 : 0.5;
        m_size = QSizeF(std::max(minimum, m_d->snap(event->pos().x())), std::max(minimum, m_d->snap(event->pos().y())));
        if (m_line && m_d->object(m_ref).rect.height() == 0)
            m_size.setHeight(0);
        ReportObject o = m_d->object(m_ref);
        o.rect.setSize(m_size);
        m_look = designLook(o);
        update();
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        const ItemEventGuard guard(m_d);
        if (m_resizing) {
            m_resizing = false;
            QRectF r = m_d->object(m_ref).rect;
            r.setSize(m_size);
            m_d->setObjectRect(m_ref, r);
            return;
        }
        QGraphicsItem::mouseReleaseEvent(event);
        m_d->objectsDragged();
    }

private:
    TemplateDesigner* m_d;
    ObjectRef m_ref;
    QSizeF m_size;
    std::vector<PreparedItem> m_look;
    bool m_line = false;
    bool m_outline = false;
    bool m_resizing = false;
    bool m_syncing = false;
};

class DesignBandItem : public QGraphicsItem {
public:
    DesignBandItem(TemplateDesigner* d, int band, double width, double height, const QString& caption)
        : m_d(d), m_band(band), m_width(width), m_height(height), m_caption(caption)
    {
        setAcceptHoverEvents(true);
        setZValue(-1);
    }

    QRectF boundingRect() const override { return QRectF(0, -kBandCaptionMm, m_width, kBandCaptionMm + m_height + 0.5); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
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

    void setHeight(double h)
    {
        prepareGeometryChange();
        m_height = h;
        update();
    }

protected:
    bool onBottomEdge(const QPointF& p) const
    {
        const auto views = scene() ? scene()->views() : QList<QGraphicsView*>();
        const double tolerance = 4 / (views.isEmpty() ? 1.0 : views.first()->transform().m11());
        return std::abs(p.y() - m_height) <= tolerance;
    }

    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override
    {
        setCursor(onBottomEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    }

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        const ItemEventGuard guard(m_d);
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

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override
    {
        if (m_resizing)
            setHeight(std::max(0.0, m_d->snap(event->pos().y())));
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override
    {
        const ItemEventGuard guard(m_d);
        if (m_resizing) {
            m_resizing = false;
            m_d->setBandHeight(m_band, m_height);
        }
    }

private:
    TemplateDesigner* m_d;
    int m_band;
    double m_width;
    double m_height;
    QString m_caption;
    bool m_resizing = false;
};

class DesignView : public QGraphicsView {
public:
    DesignView(TemplateDesigner* d, QGraphicsScene* scene) : QGraphicsView(scene, d), m_d(d)
    {
        setObjectName(QStringLiteral("gv_sayfa"));
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setDragMode(RubberBandDrag);
        setBackgroundBrush(QColor(0x9A, 0x9A, 0x9A));
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setFocusPolicy(Qt::StrongFocus);
        const double px = logicalDpiX() / 25.4;
        setTransform(QTransform::fromScale(px, px));
    }

    // Screen pixels per millimetre at a zoom.
    double pixelsPerMm(double zoom) const { return logicalDpiX() / 25.4 * zoom; }

protected:
    void wheelEvent(QWheelEvent* event) override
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
        const QPointF shift = (under - now) * transform().m11();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::round(shift.x())));
        verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::round(shift.y())));
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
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
        if (m_d->selection().isEmpty()) {
            QGraphicsView::keyPressEvent(event);
            return;
        }
        if (shift)
            m_d->resizeSelection(dx, dy);
        else
            m_d->moveSelection(dx, dy);
    }

    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasFormat(kExpressionMime))
            event->acceptProposedAction();
    }

    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (event->mimeData()->hasFormat(kExpressionMime))
            event->acceptProposedAction();
    }

    void dropEvent(QDropEvent* event) override
    {
        if (!event->mimeData()->hasFormat(kExpressionMime))
            return;
        const QString expression = QString::fromUtf8(event->mimeData()->data(kExpressionMime));
        if (m_d->dropExpression(expression, mapToScene(event->position().toPoint())))
            event->acceptProposedAction();
    }

private:
    TemplateDesigner* m_d;
};

namespace {

class DataTree : public QTreeWidget {
public:
    DataTree(TemplateDesigner* d, QWidget* parent) : QTreeWidget(parent), m_d(d)
    {
        setObjectName(QStringLiteral("tv_veri"));
        setColumnCount(2);
        setHeaderLabels({QStringLiteral("Alan"), QStringLiteral("Değer")});
        setDragEnabled(true);
        setDragDropMode(DragOnly);
        header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    }

protected:
    QStringList mimeTypes() const override { return {kExpressionMime}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        return items.isEmpty() ? nullptr : m_d->dragData(items.first());
    }

private:
    TemplateDesigner* m_d;
};

} // namespace

// One step of undo: the template text before and after, with the selection
// of each.
class TemplateDesigner::Snapshot : public QUndoCommand {
public:
    Snapshot(TemplateDesigner* d, QString before, QString after, QList<ObjectRef> selBefore, QList<ObjectRef> selAfter)
        : m_d(d), m_before(std::move(before)), m_after(std::move(after)), m_selBefore(std::move(selBefore)),
          m_selAfter(std::move(selAfter))
    {
    }

    void undo() override { m_d->restore(m_before, m_selBefore); }
    void redo() override
    {
        // The change is already made when the step is recorded.
        if (m_first) {
            m_first = false;
            return;
        }
        m_d->restore(m_after, m_selAfter);
    }

private:
    TemplateDesigner* m_d;
    QString m_before, m_after;
    QList<ObjectRef> m_selBefore, m_selAfter;
    bool m_first = true;
};

// --- TemplateDesigner ------------------------------------------------------

TemplateDesigner::TemplateDesigner(const QString& path, Report* data, QWidget* parent)
    : QDialog(parent), m_path(path), m_data(data)
{
    setObjectName(QStringLiteral("frxDesigner"));
    setWindowTitle(QStringLiteral("Çıktı Tasarla - %1").arg(QFileInfo(path).fileName()));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    const QFileInfo fi(path);
    m_folder = fi.absolutePath();

    if (fi.exists()) {
        try {
            m_t = loadTemplate(path);
        } catch (const ReportError& e) {
            // Never replace a file that could not be read with an empty page.
            showError(e.message());
            m_usable = false;
        }
    }
    if (!fi.exists() || !m_usable) {
        m_t = parseTemplate(QStringLiteral("<report name=\"%1\" version=\"1\"><page size=\"A4\"><reportTitle height=\"10\">"
                                           "<text x=\"0\" y=\"0\" width=\"190\" height=\"8\" size=\"12\" bold=\"true\">%1"
                                           "</text></reportTitle></page></report>")
                                .arg(fi.completeBaseName().toHtmlEscaped()),
                            m_folder);
    }
    m_xml = writeTemplate(m_t);
    m_savedXml = m_xml;

    m_undo = new QUndoStack(this);
    m_scene = new QGraphicsScene(this);
    m_scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    buildUi();
    rebuildScene();
    fillTree();
    refreshPanel();
    refreshTitle();
    setZoom(1);
}

TemplateDesigner::~TemplateDesigner()
{
    // The scene's items call back while they go.
    disconnect(m_scene, nullptr, this, nullptr);
    m_scene->clear();
}

void TemplateDesigner::buildUi()
{
    btn_kaydet = toolButton(this, "btn_kaydet", QStringLiteral("Kaydet"));
    btn_onizle = toolButton(this, "btn_onizle", QStringLiteral("Önizle"));
    btn_geri_al = toolButton(this, "btn_geri_al", QStringLiteral("Geri Al"));
    btn_yinele = toolButton(this, "btn_yinele", QStringLiteral("Yinele"));
    btn_kopyala = toolButton(this, "btn_kopyala", QStringLiteral("Kopyala"));
    btn_yapistir = toolButton(this, "btn_yapistir", QStringLiteral("Yapıştır"));
    btn_sil = toolButton(this, "btn_sil", QStringLiteral("Sil"));
    btn_hizala = toolButton(this, "btn_hizala", QStringLiteral("Hizala"));
    btn_bant_ekle = toolButton(this, "btn_bant_ekle", QStringLiteral("Bant Ekle"));
    btn_bant_sil = toolButton(this, "btn_bant_sil", QStringLiteral("Bandı Sil"));
    btn_kapat = toolButton(this, "btn_kapat", QStringLiteral("Kapat"));
    btn_alan = toolButton(this, "btn_alan", QStringLiteral("Alan"), true);
    btn_metin = toolButton(this, "btn_metin", QStringLiteral("Metin"), true);
    btn_cizgi = toolButton(this, "btn_cizgi", QStringLiteral("Çizgi"), true);
    btn_dikdortgen = toolButton(this, "btn_dikdortgen", QStringLiteral("Dikdörtgen"), true);
    btn_resim = toolButton(this, "btn_resim", QStringLiteral("Resim"), true);
    btn_barkod = toolButton(this, "btn_barkod", QStringLiteral("Barkod"), true);

    cb_sayfa = new QComboBox(this);
    cb_sayfa->setObjectName(QStringLiteral("cb_sayfa"));
    for (size_t i = 0; i < m_t.pages.size(); ++i)
        cb_sayfa->addItem(QStringLiteral("Sayfa %1").arg(i + 1));
    cb_sayfa->setVisible(m_t.pages.size() > 1);
    ed_izgara = mmBox(this, "ed_izgara", 50);
    ed_izgara->setValue(m_grid);
    ed_izgara->setToolTip(QStringLiteral("Izgara (0: yok)"));
    cb_yakinlik = new QComboBox(this);
    cb_yakinlik->setObjectName(QStringLiteral("cb_yakinlik"));
    cb_yakinlik->setEditable(true);
    cb_yakinlik->setInsertPolicy(QComboBox::NoInsert);
    for (double z : kZoomSteps)
        cb_yakinlik->addItem(zoomText(z), z);
    cb_yakinlik->addItem(QStringLiteral("Sayfa Genişliği"), 0.0);
    cb_yakinlik->setToolTip(QStringLiteral("Yakınlaştırma (Ctrl + tekerlek, Ctrl +, Ctrl -, Ctrl 0)"));

    auto* hizala = new QMenu(btn_hizala);
    hizala->addAction(QStringLiteral("Sola Hizala"), this, [this] { alignSelection(Edge::Left); });
    hizala->addAction(QStringLiteral("Üste Hizala"), this, [this] { alignSelection(Edge::Top); });
    hizala->addAction(QStringLiteral("Sağa Hizala"), this, [this] { alignSelection(Edge::Right); });
    hizala->addAction(QStringLiteral("Alta Hizala"), this, [this] { alignSelection(Edge::Bottom); });
    hizala->addSeparator();
    hizala->addAction(QStringLiteral("Aynı Genişlik"), this, [this] { sameWidth(); });
    hizala->addAction(QStringLiteral("Aynı Yükseklik"), this, [this] { sameHeight(); });
    btn_hizala->setMenu(hizala);
    btn_hizala->setPopupMode(QToolButton::InstantPopup);

    auto* bantlar = new QMenu(btn_bant_ekle);
    const std::pair<const char*, Band::Kind> kinds[] = {
        {"Rapor Başlığı", Band::Kind::ReportTitle}, {"Sayfa Başlığı", Band::Kind::PageHeader},
        {"Veri Bandı", Band::Kind::Data},           {"Veri Başlığı", Band::Kind::Header},
        {"Grup Başlığı", Band::Kind::GroupHeader},  {"Grup Altlığı", Band::Kind::GroupFooter},
        {"Veri Altlığı", Band::Kind::Footer},       {"Özet", Band::Kind::Summary},
        {"Sayfa Altlığı", Band::Kind::PageFooter},
    };
    for (const auto& [caption, kind] : kinds) {
        const Band::Kind k = kind;
        bantlar->addAction(QString::fromUtf8(caption), this, [this, k] { addBand(k); });
        if (k == Band::Kind::Data)
            bantlar->addAction(QStringLiteral("Detay Bandı"), this, [this] { addDetailBand(); });
    }
    btn_bant_ekle->setMenu(bantlar);
    btn_bant_ekle->setPopupMode(QToolButton::InstantPopup);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btn_kaydet, btn_onizle, btn_geri_al, btn_yinele, btn_kopyala,
                                                      btn_yapistir, btn_sil, btn_hizala, btn_bant_ekle, btn_bant_sil,
                                                      cb_sayfa})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(btn_kapat);
    // The grid and the zoom go beside the palette: one row of all of them
    // is wider than a 1024 px screen.
    auto* palette = new QHBoxLayout;
    for (QToolButton* b : {btn_alan, btn_metin, btn_cizgi, btn_dikdortgen, btn_resim, btn_barkod})
        palette->addWidget(b);
    palette->addStretch(1);
    palette->addWidget(new QLabel(QStringLiteral("Izgara:"), this));
    palette->addWidget(ed_izgara);
    palette->addWidget(new QLabel(QStringLiteral("Yakınlık:"), this));
    palette->addWidget(cb_yakinlik);

    m_view = new DesignView(this, m_scene);
    tv_veri = new DataTree(this, this);

    // Property panel.
    auto* panel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel);
    auto* pageBox = new QGroupBox(QStringLiteral("Sayfa"), panel);
    auto* pageForm = new QFormLayout(pageBox);
    cb_sayfa_boyutu = new QComboBox(pageBox);
    cb_sayfa_boyutu->setObjectName(QStringLiteral("cb_sayfa_boyutu"));
    for (const auto& [name, size] : namedPageSizes())
        cb_sayfa_boyutu->addItem(name);
    cb_sayfa_boyutu->addItem(QStringLiteral("Özel"));
    cb_yon = new QComboBox(pageBox);
    cb_yon->setObjectName(QStringLiteral("cb_yon"));
    cb_yon->addItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    ed_sol = mmBox(pageBox, "ed_sol", 200);
    ed_ust = mmBox(pageBox, "ed_ust", 200);
    ed_sag = mmBox(pageBox, "ed_sag", 200);
    ed_alt = mmBox(pageBox, "ed_alt", 200);
    pageForm->addRow(QStringLiteral("Boyut:"), cb_sayfa_boyutu);
    pageForm->addRow(QStringLiteral("Yön:"), cb_yon);
    pageForm->addRow(QStringLiteral("Sol:"), ed_sol);
    pageForm->addRow(QStringLiteral("Üst:"), ed_ust);
    pageForm->addRow(QStringLiteral("Sağ:"), ed_sag);
    pageForm->addRow(QStringLiteral("Alt:"), ed_alt);

    m_bandBox = new QGroupBox(QStringLiteral("Bant"), panel);
    auto* bandForm = new QFormLayout(m_bandBox);
    ed_bant_yukseklik = mmBox(m_bandBox, "ed_bant_yukseklik");
    cb_kaynak = new QComboBox(m_bandBox);
    cb_kaynak->setObjectName(QStringLiteral("cb_kaynak"));
    cb_kaynak->setEditable(true);
    cb_kaynak->addItems({QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R4"),
                         QStringLiteral("R5"), QStringLiteral("R6"), QStringLiteral("F1"), QStringLiteral("Fr_FU"),
                         QStringLiteral("Fr_FT")});
    chk_buyuyebilir = checkBox(m_bandBox, "chk_buyuyebilir", QStringLiteral("Yazıya göre uzar"));
    chk_bossa_yazdir = checkBox(m_bandBox, "chk_bossa_yazdir", QStringLiteral("Kayıt yoksa da başlık ve altlığı yaz"));
    chk_her_sayfada = checkBox(m_bandBox, "chk_her_sayfada", QStringLiteral("Her sayfada tekrarla"));
    ed_grup_alani = new QLineEdit(m_bandBox);
    ed_grup_alani->setObjectName(QStringLiteral("ed_grup_alani"));
    ed_grup_alani->setToolTip(QStringLiteral("Grup, verinin bu alanı aynı kaldıkça sürer."));
    cb_grup_yeni_sayfa = new QComboBox(m_bandBox);
    cb_grup_yeni_sayfa->setObjectName(QStringLiteral("cb_grup_yeni_sayfa"));
    cb_grup_yeni_sayfa->setEditable(true);
    cb_grup_yeni_sayfa->addItems({QString(), QStringLiteral("true"), QStringLiteral("[Sayfa_Atla]")});
    cb_grup_yeni_sayfa->setToolTip(QStringLiteral("true ya da bir ifade: ilkinden sonraki her grup yeni sayfada başlar."));
    bandForm->addRow(QStringLiteral("Yükseklik:"), ed_bant_yukseklik);
    bandForm->addRow(QStringLiteral("Veri kaynağı:"), cb_kaynak);
    // Check boxes take the whole row, so the panel stays narrow.
    bandForm->addRow(chk_buyuyebilir);
    bandForm->addRow(chk_bossa_yazdir);
    bandForm->addRow(chk_her_sayfada);
    bandForm->addRow(QStringLiteral("Grup alanı:"), ed_grup_alani);
    bandForm->addRow(QStringLiteral("Grup yeni sayfada:"), cb_grup_yeni_sayfa);

    m_objectBox = new QGroupBox(QStringLiteral("Nesne"), panel);
    auto* objForm = new QFormLayout(m_objectBox);
    ed_x = mmBox(m_objectBox, "ed_x");
    ed_y = mmBox(m_objectBox, "ed_y");
    ed_genislik = mmBox(m_objectBox, "ed_genislik");
    ed_yukseklik = mmBox(m_objectBox, "ed_yukseklik");
    cb_yazi_tipi = new QComboBox(m_objectBox);
    cb_yazi_tipi->setObjectName(QStringLiteral("cb_yazi_tipi"));
    cb_yazi_tipi->setEditable(true);
    narrowCombo(cb_yazi_tipi);
    cb_yazi_tipi->addItems({QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Courier New"),
                            QStringLiteral("Tahoma"), QStringLiteral("Verdana")});
    ed_yazi_boyu = new QDoubleSpinBox(m_objectBox);
    ed_yazi_boyu->setObjectName(QStringLiteral("ed_yazi_boyu"));
    ed_yazi_boyu->setRange(1, 200);
    ed_yazi_boyu->setDecimals(1);
    ed_yazi_boyu->setKeyboardTracking(false);
    chk_kalin = checkBox(m_objectBox, "chk_kalin", QStringLiteral("Kalın"));
    chk_italik = checkBox(m_objectBox, "chk_italik", QStringLiteral("İtalik"));
    chk_alti_cizili = checkBox(m_objectBox, "chk_alti_cizili", QStringLiteral("Altı çizili"));
    auto* styles = new QHBoxLayout;
    styles->addWidget(chk_kalin);
    styles->addWidget(chk_italik);
    styles->addWidget(chk_alti_cizili);
    cb_hiza = new QComboBox(m_objectBox);
    cb_hiza->setObjectName(QStringLiteral("cb_hiza"));
    cb_hiza->addItems({QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa"), QStringLiteral("İki yana")});
    cb_dikey_hiza = new QComboBox(m_objectBox);
    cb_dikey_hiza->setObjectName(QStringLiteral("cb_dikey_hiza"));
    cb_dikey_hiza->addItems({QStringLiteral("Üste"), QStringLiteral("Ortaya"), QStringLiteral("Alta")});
    cb_sayi_bicimi = new QComboBox(m_objectBox);
    cb_sayi_bicimi->setObjectName(QStringLiteral("cb_sayi_bicimi"));
    cb_sayi_bicimi->setEditable(true);
    narrowCombo(cb_sayi_bicimi);
    cb_sayi_bicimi->addItems({QString(), QStringLiteral("para_ondalik_format"), QStringLiteral("miktar_ondalik_format"),
                              QStringLiteral(",0.00"), QStringLiteral(",0.##"), QStringLiteral("0")});
    cb_tarih_bicimi = new QComboBox(m_objectBox);
    cb_tarih_bicimi->setObjectName(QStringLiteral("cb_tarih_bicimi"));
    cb_tarih_bicimi->setEditable(true);
    cb_tarih_bicimi->addItems({QString(), QStringLiteral("dd.MM.yyyy"), QStringLiteral("d MMMM yyyy"),
                               QStringLiteral("HH:mm"), QStringLiteral("HH:mm:ss")});
    ed_ifade = new QLineEdit(m_objectBox);
    ed_ifade->setObjectName(QStringLiteral("ed_ifade"));
    ed_yazdir_kosulu = new QLineEdit(m_objectBox);
    ed_yazdir_kosulu->setObjectName(QStringLiteral("ed_yazdir_kosulu"));
    objForm->addRow(QStringLiteral("X:"), ed_x);
    objForm->addRow(QStringLiteral("Y:"), ed_y);
    objForm->addRow(QStringLiteral("Genişlik:"), ed_genislik);
    objForm->addRow(QStringLiteral("Yükseklik:"), ed_yukseklik);
    objForm->addRow(QStringLiteral("Yazı tipi:"), cb_yazi_tipi);
    objForm->addRow(QStringLiteral("Yazı boyu:"), ed_yazi_boyu);
    objForm->addRow(styles);
    objForm->addRow(QStringLiteral("Hizalama:"), cb_hiza);
    objForm->addRow(QStringLiteral("Dikey hizalama:"), cb_dikey_hiza);
    objForm->addRow(QStringLiteral("Sayı biçimi:"), cb_sayi_bicimi);
    objForm->addRow(QStringLiteral("Tarih biçimi:"), cb_tarih_bicimi);
    objForm->addRow(QStringLiteral("İfade:"), ed_ifade);
    objForm->addRow(QStringLiteral("Yazdırma koşulu:"), ed_yazdir_kosulu);

    // Colours are written as the format takes them: #RRGGBB or a name.
    auto colorRow = [this](const char* comboName, const char* buttonName, QComboBox*& combo, QToolButton*& button) {
        combo = new QComboBox(m_objectBox);
        combo->setObjectName(QString::fromLatin1(comboName));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItem(QString()); // the default: black, or no fill
        for (const char* c : {"#000000", "#FFFFFF", "#808080", "#C0C0C0", "#E0E0E0", "#FF0000", "#008000", "#0000FF"})
            combo->addItem(QString::fromLatin1(c));
        button = toolButton(m_objectBox, buttonName, QStringLiteral("..."));
        auto* row = new QHBoxLayout;
        row->addWidget(combo, 1);
        row->addWidget(button);
        return row;
    };
    objForm->addRow(QStringLiteral("Renk:"), colorRow("cb_renk", "btn_renk", cb_renk, btn_renk));
    objForm->addRow(QStringLiteral("Zemin rengi:"), colorRow("cb_dolgu", "btn_dolgu", cb_dolgu, btn_dolgu));
    chk_cerceve_sol = checkBox(m_objectBox, "chk_cerceve_sol", QStringLiteral("Sol"));
    chk_cerceve_ust = checkBox(m_objectBox, "chk_cerceve_ust", QStringLiteral("Üst"));
    chk_cerceve_sag = checkBox(m_objectBox, "chk_cerceve_sag", QStringLiteral("Sağ"));
    chk_cerceve_alt = checkBox(m_objectBox, "chk_cerceve_alt", QStringLiteral("Alt"));
    // Two by two: in one row the four would widen the whole panel.
    auto* frame = new QGridLayout;
    frame->addWidget(chk_cerceve_sol, 0, 0);
    frame->addWidget(chk_cerceve_ust, 0, 1);
    frame->addWidget(chk_cerceve_sag, 1, 0);
    frame->addWidget(chk_cerceve_alt, 1, 1);
    objForm->addRow(QStringLiteral("Çerçeve:"), frame);
    ed_cizgi_kalinligi = mmBox(m_objectBox, "ed_cizgi_kalinligi", 20);
    ed_cizgi_kalinligi->setSingleStep(0.1);
    objForm->addRow(QStringLiteral("Çizgi kalınlığı:"), ed_cizgi_kalinligi);
    cb_barkod_turu = new QComboBox(m_objectBox);
    cb_barkod_turu->setObjectName(QStringLiteral("cb_barkod_turu"));
    cb_barkod_turu->addItems({QStringLiteral("EAN-13"), QStringLiteral("Code 128")});
    objForm->addRow(QStringLiteral("Barkod türü:"), cb_barkod_turu);
    chk_barkod_yazisi = checkBox(m_objectBox, "chk_barkod_yazisi", QStringLiteral("Barkodun altında yazısı"));
    objForm->addRow(chk_barkod_yazisi);
    chk_oran_koru = checkBox(m_objectBox, "chk_oran_koru", QStringLiteral("Resmin oranını koru"));
    objForm->addRow(chk_oran_koru);
    btn_resim_dosyasi = toolButton(m_objectBox, "btn_resim_dosyasi", QStringLiteral("Resim Dosyası Seç..."));
    objForm->addRow(btn_resim_dosyasi);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbl_durum"));
    panelLayout->addWidget(pageBox);
    panelLayout->addWidget(m_bandBox);
    panelLayout->addWidget(m_objectBox);
    panelLayout->addStretch(1);
    auto* panelScroll = new QScrollArea(this);
    panelScroll->setWidget(panel);
    panelScroll->setWidgetResizable(true);
    // Never narrower than its rows need: a cut label cannot be read.
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int panelWidth =
        panel->minimumSizeHint().width() + panelScroll->verticalScrollBar()->sizeHint().width() + 2 * panelScroll->frameWidth();
    panelScroll->setMinimumWidth(panelWidth);

    auto* split = new QSplitter(this);
    split->addWidget(tv_veri);
    split->addWidget(m_view);
    split->addWidget(panelScroll);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 1000 - 180 - panelWidth, panelWidth});

    auto* top = new QVBoxLayout(this);
    top->addLayout(bar);
    top->addLayout(palette);
    top->addWidget(split, 1);
    top->addWidget(m_status);
    resize(1000, 700);

    // Commands and their keys.
    connect(btn_kaydet, &QToolButton::clicked, this, [this] { save(); });
    connect(btn_onizle, &QToolButton::clicked, this, [this] { preview(); });
    connect(btn_geri_al, &QToolButton::clicked, m_undo, &QUndoStack::undo);
    connect(btn_yinele, &QToolButton::clicked, m_undo, &QUndoStack::redo);
    connect(btn_kopyala, &QToolButton::clicked, this, [this] { copySelection(); });
    connect(btn_yapistir, &QToolButton::clicked, this, [this] { paste(); });
    connect(btn_sil, &QToolButton::clicked, this, [this] { deleteSelection(); });
    connect(btn_bant_sil, &QToolButton::clicked, this, [this] { removeBand(m_currentBand); });
    connect(btn_kapat, &QToolButton::clicked, this, &TemplateDesigner::reject);
    connect(m_undo, &QUndoStack::canUndoChanged, btn_geri_al, &QToolButton::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, btn_yinele, &QToolButton::setEnabled);
    btn_geri_al->setEnabled(false);
    btn_yinele->setEnabled(false);
    auto shortcut = [this](const QKeySequence& key, auto slot) {
        auto* a = new QAction(this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    shortcut(QKeySequence::Undo, [this] { m_undo->undo(); });
    shortcut(QKeySequence::Redo, [this] { m_undo->redo(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { m_undo->redo(); });
    shortcut(QKeySequence::Copy, [this] { copySelection(); });
    shortcut(QKeySequence::Paste, [this] { paste(); });
    shortcut(QKeySequence::Save, [this] { save(); });
    auto zoomStep = [this](int direction) {
        // The next step of the zoom box up or down from the zoom shown.
        double next = m_zoom;
        if (direction > 0) {
            for (double z : kZoomSteps)
                if (z > m_zoom + 1e-6) {
                    next = z;
                    break;
                }
        } else {
            for (double z : kZoomSteps)
                if (z < m_zoom - 1e-6)
                    next = z;
        }
        setZoom(next);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [zoomStep] { zoomStep(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [zoomStep] { zoomStep(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [zoomStep] { zoomStep(-1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setZoom(1); });
    connect(cb_yakinlik, &QComboBox::activated, this, [this](int i) {
        const double z = cb_yakinlik->itemData(i).toDouble();
        if (z > 0) {
            setZoom(z);
            return;
        }
        // The page's width fills the view.
        const PageTemplate& p = m_t.pages[size_t(m_page)];
        const double available = m_view->viewport()->width() - 4;
        setZoom(available / (m_view->pixelsPerMm(1) * (p.size.width() + 10)));
    });
    connect(cb_yakinlik->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        QString text = cb_yakinlik->currentText();
        text.remove(u'%');
        bool ok = false;
        const double percent = text.trimmed().toDouble(&ok);
        setZoom(ok && percent > 0 ? percent / 100 : m_zoom);
    });

    const std::pair<QToolButton*, Tool> tools[] = {{btn_alan, Tool::Field},    {btn_metin, Tool::Text},
                                                   {btn_cizgi, Tool::Line},    {btn_dikdortgen, Tool::Rect},
                                                   {btn_resim, Tool::Picture}, {btn_barkod, Tool::Barcode}};
    for (const auto& [button, tool] : tools) {
        const Tool t = tool;
        connect(button, &QToolButton::clicked, this, [this, t](bool on) { armTool(on ? t : Tool::None); });
    }
    connect(cb_sayfa, &QComboBox::activated, this, [this](int i) {
        m_page = i;
        setSelection({});
        m_currentBand = -1;
        rebuildScene();
        refreshPanel();
    });
    connect(ed_izgara, &QDoubleSpinBox::valueChanged, this, [this](double v) { m_grid = v; });
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        if (!m_fillingPanel)
            refreshPanel();
    });

    // Page.
    connect(cb_sayfa_boyutu, &QComboBox::activated, this, [this](int i) {
        if (i >= int(namedPageSizes().size()))
            return;
        changeTemplate([this, i](Template& t) {
            PageTemplate& p = t.pages[size_t(m_page)];
            const bool landscape = p.size.width() > p.size.height();
            const QSizeF s = namedPageSizes()[i].second;
            p.size = landscape ? s.transposed() : s;
        });
    });
    connect(cb_yon, &QComboBox::activated, this, [this](int i) {
        changeTemplate([this, i](Template& t) {
            PageTemplate& p = t.pages[size_t(m_page)];
            if ((i == 1) != (p.size.width() > p.size.height()))
                p.size.transpose();
        });
    });
    const std::pair<QDoubleSpinBox*, double PageTemplate::*> margins[] = {
        {ed_sol, &PageTemplate::left}, {ed_ust, &PageTemplate::top}, {ed_sag, &PageTemplate::right}, {ed_alt, &PageTemplate::bottom}};
    for (const auto& [box, member] : margins) {
        double PageTemplate::*m = member;
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, m](double v) {
            if (!m_fillingPanel)
                changeTemplate([this, v, m](Template& t) { t.pages[size_t(m_page)].*m = round2(v); });
        });
    }

    // Band.
    connect(ed_bant_yukseklik, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_fillingPanel && m_currentBand >= 0)
            setBandHeight(m_currentBand, v);
    });
    auto setSlot = [this] {
        if (m_fillingPanel || m_currentBand < 0 || band(m_currentBand).kind != Band::Kind::Data)
            return;
        const QString slot = cb_kaynak->currentText().trimmed();
        const int b = m_currentBand;
        changeTemplate([this, b, slot](Template&) { m_bands[size_t(b)]->slot = slot; });
    };
    connect(cb_kaynak, &QComboBox::activated, this, setSlot);
    connect(cb_kaynak->lineEdit(), &QLineEdit::editingFinished, this, setSlot);
    auto bandFlag = [this](QCheckBox* box, auto apply) {
        connect(box, &QCheckBox::clicked, this, [this, apply](bool on) {
            if (m_fillingPanel || m_currentBand < 0)
                return;
            const int b = m_currentBand;
            changeTemplate([this, b, on, apply](Template&) { apply(*m_bands[size_t(b)], on); });
        });
    };
    bandFlag(chk_buyuyebilir, [](Band& b, bool on) { b.canGrow = on; });
    bandFlag(chk_bossa_yazdir, [](Band& b, bool on) { b.printIfEmpty = on; });
    connect(chk_her_sayfada, &QCheckBox::clicked, this, [this](bool on) {
        if (m_fillingPanel || m_currentBand < 0)
            return;
        const Band* header = m_bands[size_t(m_currentBand)];
        changeTemplate([this, header, on](Template&) {
            if (Band* data = placeOf(header).data)
                data->repeatHeader = on;
        });
    });
    connect(ed_grup_alani, &QLineEdit::editingFinished, this, [this] {
        if (!m_fillingPanel && m_currentBand >= 0 && groupOf(m_currentBand))
            setGroupField(m_currentBand, ed_grup_alani->text());
    });
    auto groupBreak = [this] {
        if (!m_fillingPanel && m_currentBand >= 0 && groupOf(m_currentBand))
            setGroupPageBreak(m_currentBand, cb_grup_yeni_sayfa->currentText());
    };
    connect(cb_grup_yeni_sayfa, &QComboBox::activated, this, groupBreak);
    connect(cb_grup_yeni_sayfa->lineEdit(), &QLineEdit::editingFinished, this, groupBreak);

    // Object.
    auto geometry = [this](QDoubleSpinBox* box, auto apply) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, apply](double v) {
            if (!m_fillingPanel)
                editSelection([&](ReportObject& o) { apply(o.rect, round2(v)); });
        });
    };
    geometry(ed_x, [](QRectF& r, double v) { r.moveLeft(v); });
    geometry(ed_y, [](QRectF& r, double v) { r.moveTop(v); });
    geometry(ed_genislik, [](QRectF& r, double v) { r.setWidth(v); });
    geometry(ed_yukseklik, [](QRectF& r, double v) { r.setHeight(v); });
    auto fontFamily = [this] {
        if (!m_fillingPanel)
            editSelection([&](ReportObject& o) { o.font.family = cb_yazi_tipi->currentText().trimmed(); });
    };
    connect(cb_yazi_tipi, &QComboBox::activated, this, fontFamily);
    connect(cb_yazi_tipi->lineEdit(), &QLineEdit::editingFinished, this, fontFamily);
    connect(ed_yazi_boyu, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!m_fillingPanel)
            editSelection([&](ReportObject& o) { o.font.size = v; });
    });
    const std::pair<QCheckBox*, bool FontStyle::*> flags[] = {
        {chk_kalin, &FontStyle::bold}, {chk_italik, &FontStyle::italic}, {chk_alti_cizili, &FontStyle::underline}};
    for (const auto& [box, member] : flags) {
        bool FontStyle::*m = member;
        connect(box, &QCheckBox::clicked, this, [this, m](bool on) { editSelection([&](ReportObject& o) { o.font.*m = on; }); });
    }
    connect(cb_hiza, &QComboBox::activated, this,
            [this](int i) { editSelection([&](ReportObject& o) { o.align = HAlign(i); }); });
    connect(cb_dikey_hiza, &QComboBox::activated, this,
            [this](int i) { editSelection([&](ReportObject& o) { o.valign = VAlign(i); }); });
    auto numberFormat = [this] {
        if (!m_fillingPanel)
            editSelection([&](ReportObject& o) { o.numberFormat = cb_sayi_bicimi->currentText().trimmed(); });
    };
    connect(cb_sayi_bicimi, &QComboBox::activated, this, numberFormat);
    connect(cb_sayi_bicimi->lineEdit(), &QLineEdit::editingFinished, this, numberFormat);
    auto dateFormat = [this] {
        if (!m_fillingPanel)
            editSelection([&](ReportObject& o) { o.dateFormat = cb_tarih_bicimi->currentText().trimmed(); });
    };
    connect(cb_tarih_bicimi, &QComboBox::activated, this, dateFormat);
    connect(cb_tarih_bicimi->lineEdit(), &QLineEdit::editingFinished, this, dateFormat);
    connect(ed_ifade, &QLineEdit::editingFinished, this, [this] {
        if (m_fillingPanel)
            return;
        const QString text = ed_ifade->text();
        editSelection([&](ReportObject& o) {
            if (o.kind == ReportObject::Kind::Picture) {
                // SLOT."FIELD" names a field; anything else a file beside the template.
                const int dot = text.indexOf(u'.');
                const bool field = dot > 0 && !text.mid(dot).contains(QLatin1String("png"), Qt::CaseInsensitive)
                                   && !text.mid(dot).contains(QLatin1String("jpg"), Qt::CaseInsensitive);
                o.pictureSlot = field ? text.left(dot).trimmed() : QString();
                o.pictureField = field ? text.mid(dot + 1).trimmed().remove(u'"') : QString();
                o.pictureFile = field ? QString() : text.trimmed();
            } else if (o.kind == ReportObject::Kind::Text || o.kind == ReportObject::Kind::Barcode) {
                o.text = sourceOnly(text);
            }
        });
    });
    connect(ed_yazdir_kosulu, &QLineEdit::editingFinished, this, [this] {
        if (m_fillingPanel)
            return;
        const QString text = ed_yazdir_kosulu->text().trimmed();
        editSelection([&](ReportObject& o) {
            if (o.kind == ReportObject::Kind::Text)
                o.printIf = sourceOnly(text);
        });
    });
    for (const auto& [combo, button, fill] : {std::tuple{cb_renk, btn_renk, false}, std::tuple{cb_dolgu, btn_dolgu, true}}) {
        const bool f = fill;
        QComboBox* c = combo;
        auto apply = [this, c, f] {
            if (!m_fillingPanel)
                setColor(f, c->currentText());
        };
        connect(c, &QComboBox::activated, this, apply);
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, apply);
        connect(button, &QToolButton::clicked, this, [this, f] { pickColor(f); });
    }
    const std::pair<QCheckBox*, int> sides[] = {
        {chk_cerceve_sol, FrameLeft}, {chk_cerceve_ust, FrameTop}, {chk_cerceve_sag, FrameRight}, {chk_cerceve_alt, FrameBottom}};
    for (const auto& [box, side] : sides) {
        const int bit = side;
        connect(box, &QCheckBox::clicked, this, [this, bit](bool on) {
            editSelection([&](ReportObject& o) {
                if (o.kind == ReportObject::Kind::Text)
                    o.frame = on ? (o.frame | bit) : (o.frame & ~bit);
            });
        });
    }
    connect(ed_cizgi_kalinligi, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_fillingPanel)
            return;
        editSelection([&](ReportObject& o) {
            if (o.kind != ReportObject::Kind::Picture && o.kind != ReportObject::Kind::Barcode)
                o.lineWidth = round2(v);
        });
    });
    connect(cb_barkod_turu, &QComboBox::activated, this, [this](int i) {
        editSelection([&](ReportObject& o) {
            if (o.kind == ReportObject::Kind::Barcode)
                o.barcode = i == 0 ? ReportObject::BarcodeType::Ean13 : ReportObject::BarcodeType::Code128;
        });
    });
    connect(chk_barkod_yazisi, &QCheckBox::clicked, this, [this](bool on) {
        editSelection([&](ReportObject& o) {
            if (o.kind == ReportObject::Kind::Barcode)
                o.showText = on;
        });
    });
    connect(chk_oran_koru, &QCheckBox::clicked, this, [this](bool on) {
        editSelection([&](ReportObject& o) {
            if (o.kind == ReportObject::Kind::Picture)
                o.keepAspect = on;
        });
    });
    connect(btn_resim_dosyasi, &QToolButton::clicked, this, [this] { choosePictureFile(); });
}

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
    const QSignalBlocker block(cb_yakinlik);
    cb_yakinlik->setEditText(zoomText(m_zoom));
}

void TemplateDesigner::setVariableNames(const QStringList& names)
{
    m_variableNames = names;
    fillTree();
}

double TemplateDesigner::snap(double mm) const
{
    return round2(m_grid > 0 ? std::round(mm / m_grid) * m_grid : mm);
}

void TemplateDesigner::showError(const QString& text) const
{
    platform::dialogs().error(text, kCaption);
}

// --- Bands and layout ------------------------------------------------------

void TemplateDesigner::layoutBands()
{
    m_bands.clear();
    m_bandTop.clear();
    if (m_page >= int(m_t.pages.size()))
        m_page = 0;
    PageTemplate& p = m_t.pages[size_t(m_page)];
    std::function<void(Band&)> data = [&](Band& b) {
        if (b.header)
            m_bands.push_back(b.header.get());
        for (Group& g : b.groups)
            if (g.header)
                m_bands.push_back(g.header.get());
        m_bands.push_back(&b);
        for (Band& d : b.details)
            data(d);
        for (auto g = b.groups.rbegin(); g != b.groups.rend(); ++g)
            if (g->footer)
                m_bands.push_back(g->footer.get());
        if (b.footer)
            m_bands.push_back(b.footer.get());
    };
    if (p.title)
        m_bands.push_back(p.title.get());
    if (p.pageHeader)
        m_bands.push_back(p.pageHeader.get());
    for (Band& b : p.data)
        data(b);
    if (p.summary)
        m_bands.push_back(p.summary.get());
    if (p.pageFooter)
        m_bands.push_back(p.pageFooter.get());
    double y = p.top;
    for (Band* b : m_bands) {
        y += kBandCaptionMm;
        m_bandTop.push_back(y);
        y += b->height + kBandGapMm;
    }
    if (m_currentBand >= int(m_bands.size()))
        m_currentBand = -1;
}

QString TemplateDesigner::bandCaption(int i) const
{
    const Band& b = band(i);
    switch (b.kind) {
    case Band::Kind::ReportTitle: return QStringLiteral("Rapor Başlığı");
    case Band::Kind::PageHeader: return QStringLiteral("Sayfa Başlığı");
    case Band::Kind::PageFooter: return QStringLiteral("Sayfa Altlığı");
    case Band::Kind::Summary: return QStringLiteral("Özet");
    case Band::Kind::Data: return (b.detail ? QStringLiteral("Detay: ") : QStringLiteral("Veri: ")) + b.slot;
    case Band::Kind::Header: return QStringLiteral("Veri Başlığı");
    case Band::Kind::Footer: return QStringLiteral("Veri Altlığı");
    case Band::Kind::GroupHeader: return QStringLiteral("Grup Başlığı");
    case Band::Kind::GroupFooter: return QStringLiteral("Grup Altlığı");
    }
    return QString();
}

QPointF TemplateDesigner::bandOrigin(int band) const
{
    if (band < 0 || band >= int(m_bandTop.size()))
        return {};
    return QPointF(m_t.pages[size_t(m_page)].left, m_bandTop[size_t(band)]);
}

QRectF TemplateDesigner::bandSceneRect(int i) const
{
    const PageTemplate& p = m_t.pages[size_t(m_page)];
    return QRectF(bandOrigin(i), QSizeF(p.size.width() - p.left - p.right, band(i).height));
}

int TemplateDesigner::bandAt(const QPointF& pos) const
{
    for (int i = 0; i < bandCount(); ++i) {
        const QRectF r = bandSceneRect(i);
        // The caption strip above a band counts as its top.
        if (pos.y() >= r.top() - kBandCaptionMm && pos.y() < r.bottom() + kBandGapMm && pos.x() >= r.left() - 1
            && pos.x() <= r.right() + 1)
            return i;
    }
    return -1;
}

const ReportObject& TemplateDesigner::object(const ObjectRef& ref) const
{
    return m_bands[size_t(ref.band)]->objects[size_t(ref.index)];
}

ReportObject& TemplateDesigner::objectRef(const ObjectRef& ref)
{
    return m_bands[size_t(ref.band)]->objects[size_t(ref.index)];
}

QRectF TemplateDesigner::objectSceneRect(const ObjectRef& ref) const
{
    return object(ref).rect.translated(bandOrigin(ref.band));
}

void TemplateDesigner::rebuildScene()
{
    const bool filling = m_fillingPanel;
    m_fillingPanel = true;
    m_scene->clear();
    m_bandItems.clear();
    m_items.clear();
    layoutBands();
    const PageTemplate& p = m_t.pages[size_t(m_page)];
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

// --- Selection -------------------------------------------------------------

QList<ObjectRef> TemplateDesigner::selection() const
{
    QList<ObjectRef> out;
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

// --- Changes and undo ------------------------------------------------------

bool TemplateDesigner::commit(const QString& before, const QList<ObjectRef>& selBefore, const QList<ObjectRef>& selAfter,
                              bool rebuild)
{
    const QString after = writeTemplate(m_t);
    if (after == before) {
        // Nothing to record; put back what a drag may have moved.
        if (rebuild) {
            restore(before, selBefore);
        } else {
            for (const ObjectRef& r : selBefore)
                m_items[size_t(r.band)][size_t(r.index)]->sync();
        }
        return false;
    }
    try {
        m_t = parseTemplate(after, m_folder);
    } catch (const ReportError& e) {
        showError(QStringLiteral("Değişiklik yapılamadı:\n%1").arg(e.message()));
        restore(before, selBefore);
        return false;
    }
    m_xml = after;
    m_undo->push(new Snapshot(this, before, after, selBefore, selAfter));
    if (rebuild) {
        rebuildAndSelect(selAfter);
    } else {
        // Only the objects changed move; the bands stay where they are.
        layoutBands();
        for (const ObjectRef& r : selAfter)
            m_items[size_t(r.band)][size_t(r.index)]->sync();
        if (selAfter != selection())
            setSelection(selAfter);
        else
            refreshPanel();
    }
    refreshTitle();
    return true;
}

void TemplateDesigner::restore(const QString& xml, const QList<ObjectRef>& sel)
{
    m_t = parseTemplate(xml, m_folder);
    m_xml = xml;
    rebuildAndSelect(sel);
    refreshTitle();
}

void TemplateDesigner::rebuildAndSelect(const QList<ObjectRef>& sel)
{
    if (m_itemEvent > 0) {
        // An item's own mouse handler is still running: the scene is built
        // anew once it has returned, never under it.
        layoutBands();
        if (!m_rebuildPending) {
            m_rebuildPending = true;
            QMetaObject::invokeMethod(
                this,
                [this, sel] {
                    m_rebuildPending = false;
                    rebuildScene();
                    setSelection(sel);
                },
                Qt::QueuedConnection);
        }
        return;
    }
    rebuildScene();
    setSelection(sel);
}

bool TemplateDesigner::changeTemplate(const std::function<void(Template&)>& edit)
{
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    edit(m_t);
    return commit(before, sel, sel, true);
}

bool TemplateDesigner::editSelection(const std::function<void(ReportObject&)>& edit, bool rebuild)
{
    const QList<ObjectRef> sel = selection();
    if (sel.isEmpty())
        return false;
    const QString before = m_xml;
    for (const ObjectRef& r : sel) {
        ReportObject& o = objectRef(r);
        edit(o);
        keepInside(o);
    }
    return commit(before, sel, sel, rebuild);
}

bool TemplateDesigner::moveSelection(double dx, double dy)
{
    return editSelection([&](ReportObject& o) { o.rect.translate(dx, dy); });
}

bool TemplateDesigner::resizeSelection(double dw, double dh)
{
    return editSelection([&](ReportObject& o) {
        const double minimum = o.kind == ReportObject::Kind::Line ? 0 : 0.5;
        o.rect.setWidth(std::max(minimum, o.rect.width() + dw));
        o.rect.setHeight(std::max(minimum, o.rect.height() + dh));
    });
}

bool TemplateDesigner::setObjectRect(const ObjectRef& ref, const QRectF& rect)
{
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    ReportObject& o = objectRef(ref);
    o.rect = rect;
    keepInside(o);
    return commit(before, sel, {ref}, false);
}

bool TemplateDesigner::objectsDragged()
{
    const QList<ObjectRef> sel = sortedSelection();
    const QString before = m_xml;
    struct Move {
        ObjectRef from;
        int to;
        QPointF topLeft;
    };
    std::vector<Move> moves;
    for (const ObjectRef& r : sel) {
        DesignObjectItem* item = m_items[size_t(r.band)][size_t(r.index)];
        int to = bandAt(item->scenePos());
        if (to < 0)
            to = r.band;
        const QPointF topLeft = item->scenePos() - bandOrigin(to);
        if (to != r.band || topLeft != object(r).rect.topLeft())
            moves.push_back({r, to, topLeft});
    }
    if (moves.empty())
        return false;
    bool crosses = false;
    for (const Move& m : moves) {
        ReportObject& o = objectRef(m.from);
        o.rect.moveTopLeft(QPointF(round2(m.topLeft.x()), round2(m.topLeft.y())));
        keepInside(o);
        crosses = crosses || m.to != m.from.band;
    }
    if (!crosses)
        return commit(before, sel, sel, false);

    // Objects dropped on another band move into it, after its own objects.
    std::vector<std::pair<int, ReportObject>> moved;
    for (const Move& m : moves)
        if (m.to != m.from.band)
            moved.emplace_back(m.to, object(m.from));
    QList<ObjectRef> selAfter;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        if (it->to != it->from.band)
            m_bands[size_t(it->from.band)]->objects.erase(m_bands[size_t(it->from.band)]->objects.begin() + it->from.index);
    for (const ObjectRef& r : sel) {
        bool gone = false;
        int shift = 0;
        for (const Move& m : moves)
            if (m.to != m.from.band && m.from.band == r.band) {
                gone = gone || m.from.index == r.index;
                shift += m.from.index < r.index ? 1 : 0;
            }
        if (!gone)
            selAfter << ObjectRef{r.band, r.index - shift};
    }
    for (auto& [to, o] : moved) {
        m_bands[size_t(to)]->objects.push_back(o);
        selAfter << ObjectRef{to, int(m_bands[size_t(to)]->objects.size()) - 1};
    }
    return commit(before, sel, selAfter, true);
}

bool TemplateDesigner::deleteSelection()
{
    const QList<ObjectRef> sel = sortedSelection();
    if (sel.isEmpty())
        return false;
    const QString before = m_xml;
    for (auto it = sel.rbegin(); it != sel.rend(); ++it)
        m_bands[size_t(it->band)]->objects.erase(m_bands[size_t(it->band)]->objects.begin() + it->index);
    return commit(before, sel, {}, true);
}

void TemplateDesigner::copySelection()
{
    const QList<ObjectRef> sel = sortedSelection();
    if (sel.isEmpty())
        return;
    // The objects travel as a small template of their own, so a paste reads
    // them through the reader like any file.
    Template t;
    t.name = QStringLiteral("Pano");
    PageTemplate p;
    p.summary = std::make_unique<Band>();
    p.summary->kind = Band::Kind::Summary;
    for (const ObjectRef& r : sel) {
        p.summary->objects.push_back(object(r));
        p.summary->height = std::max(p.summary->height, object(r).rect.normalized().bottom());
    }
    t.pages.push_back(std::move(p));
    platform::clipboard().setText(writeTemplate(t));
}

bool TemplateDesigner::paste()
{
    std::vector<ReportObject> objects;
    try {
        const Template t = parseTemplate(platform::clipboard().text(), m_folder);
        if (!t.pages.empty() && t.pages.front().summary)
            objects = t.pages.front().summary->objects;
    } catch (const ReportError&) {
        return false; // the clipboard holds something else
    }
    if (objects.empty())
        return false;
    int target = m_currentBand;
    if (target < 0)
        target = selection().isEmpty() ? 0 : selection().first().band;
    if (target >= bandCount()) {
        showError(QStringLiteral("Yapıştırmak için sayfada bir bant olmalı."));
        return false;
    }
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    QList<ObjectRef> selAfter;
    const double offset = m_grid > 0 ? m_grid : 1;
    for (ReportObject& o : objects) {
        o.rect.translate(offset, offset);
        keepInside(o);
        m_bands[size_t(target)]->objects.push_back(o);
        selAfter << ObjectRef{target, int(m_bands[size_t(target)]->objects.size()) - 1};
    }
    return commit(before, sel, selAfter, true);
}

bool TemplateDesigner::alignSelection(Edge edge)
{
    const QList<ObjectRef> sel = selection();
    if (sel.size() < 2)
        return false;
    const ObjectRef anchor = sel.contains(m_anchor) ? m_anchor : sortedSelection().first();
    const QRectF ref = object(anchor).rect.normalized();
    return editSelection([&](ReportObject& o) {
        const QRectF n = o.rect.normalized();
        switch (edge) {
        case Edge::Left: o.rect.translate(ref.left() - n.left(), 0); break;
        case Edge::Top: o.rect.translate(0, ref.top() - n.top()); break;
        case Edge::Right: o.rect.translate(ref.right() - n.right(), 0); break;
        case Edge::Bottom: o.rect.translate(0, ref.bottom() - n.bottom()); break;
        }
    });
}

bool TemplateDesigner::sameWidth()
{
    return sameSize(true, false);
}

bool TemplateDesigner::sameHeight()
{
    return sameSize(false, true);
}

bool TemplateDesigner::sameSize(bool width, bool height)
{
    const QList<ObjectRef> sel = selection();
    if (sel.size() < 2)
        return false;
    const QRectF ref = object(sel.contains(m_anchor) ? m_anchor : sortedSelection().first()).rect;
    return editSelection([&](ReportObject& o) {
        if (width)
            o.rect.setWidth(ref.width());
        if (height)
            o.rect.setHeight(ref.height());
    });
}

bool TemplateDesigner::insertAt(ReportObject o, const QPointF& scenePos)
{
    const int b = bandAt(scenePos);
    if (b < 0) {
        showError(QStringLiteral("Nesneyi sayfadaki bir bandın içine yerleştiriniz."));
        return false;
    }
    const QPointF local = scenePos - bandOrigin(b);
    o.rect.moveTopLeft(QPointF(snap(local.x()), snap(local.y())));
    keepInside(o);
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    m_bands[size_t(b)]->objects.push_back(o);
    m_currentBand = b;
    return commit(before, sel, {ObjectRef{b, int(m_bands[size_t(b)]->objects.size()) - 1}}, true);
}

bool TemplateDesigner::insertObject(Tool tool, const QPointF& scenePos)
{
    armTool(Tool::None);
    const QString expression = currentTreeExpression();
    ReportObject o;
    switch (tool) {
    case Tool::None:
        return false;
    case Tool::Field:
        if (expression.isEmpty()) {
            showError(QStringLiteral("Önce veri ağacından bir alan seçiniz."));
            return false;
        }
        o.kind = ReportObject::Kind::Text;
        o.text = sourceOnly(expression);
        o.rect = QRectF(0, 0, 40, 5);
        break;
    case Tool::Text:
        o.kind = ReportObject::Kind::Text;
        o.text = sourceOnly(QStringLiteral("Metin"));
        o.rect = QRectF(0, 0, 30, 5);
        break;
    case Tool::Line:
        o.kind = ReportObject::Kind::Line;
        o.rect = QRectF(0, 0, 40, 0);
        break;
    case Tool::Rect:
        o.kind = ReportObject::Kind::Rect;
        o.rect = QRectF(0, 0, 40, 20);
        break;
    case Tool::Picture: {
        // The data tree's field holding the picture, else a file beside the
        // template.
        const QTreeWidgetItem* item = tv_veri->currentItem();
        const QString slot = item ? item->data(0, Qt::UserRole + 1).toString() : QString();
        o.kind = ReportObject::Kind::Picture;
        if (!slot.isEmpty()) {
            o.pictureSlot = slot;
            o.pictureField = item->text(0);
        } else {
            o.pictureFile = pictureFileName();
            if (o.pictureFile.isEmpty())
                return false;
        }
        o.rect = QRectF(0, 0, 30, 30);
        break;
    }
    case Tool::Barcode:
        o.kind = ReportObject::Kind::Barcode;
        o.text = sourceOnly(expression.isEmpty() ? QStringLiteral("12345678") : expression);
        o.rect = QRectF(0, 0, 50, 15);
        break;
    }
    return insertAt(o, scenePos);
}

bool TemplateDesigner::dropExpression(const QString& expression, const QPointF& scenePos)
{
    if (expression.trimmed().isEmpty())
        return false;
    ReportObject o;
    o.kind = ReportObject::Kind::Text;
    o.text = sourceOnly(expression);
    o.rect = QRectF(0, 0, 40, 5);
    return insertAt(o, scenePos);
}

Band* TemplateDesigner::bandOf(Band::Kind kind, bool create)
{
    PageTemplate& p = m_t.pages[size_t(m_page)];
    std::unique_ptr<Band>* slot = nullptr;
    switch (kind) {
    case Band::Kind::ReportTitle: slot = &p.title; break;
    case Band::Kind::PageHeader: slot = &p.pageHeader; break;
    case Band::Kind::Summary: slot = &p.summary; break;
    case Band::Kind::PageFooter: slot = &p.pageFooter; break;
    case Band::Kind::Header:
    case Band::Kind::Footer: {
        Band* data = m_currentBand >= 0 ? placeOf(m_bands[size_t(m_currentBand)]).data : nullptr;
        if (!data)
            return nullptr;
        slot = kind == Band::Kind::Header ? &data->header : &data->footer;
        break;
    }
    default:
        return nullptr;
    }
    if (*slot || !create)
        return slot->get();
    *slot = std::make_unique<Band>();
    (*slot)->kind = kind;
    (*slot)->height = kind == Band::Kind::Header || kind == Band::Kind::Footer ? 5 : 10;
    return slot->get();
}

TemplateDesigner::Place TemplateDesigner::placeOf(const Band* target) const
{
    Place out;
    std::function<bool(std::vector<Band>&)> walk = [&](std::vector<Band>& list) {
        for (Band& b : list) {
            if (&b == target || b.header.get() == target || b.footer.get() == target) {
                out.data = &b;
                return true;
            }
            for (size_t g = 0; g < b.groups.size(); ++g)
                if (b.groups[g].header.get() == target || b.groups[g].footer.get() == target) {
                    out.data = &b;
                    out.group = int(g);
                    return true;
                }
            if (walk(b.details))
                return true;
        }
        return false;
    };
    // The bands are the designer's own; only the lookup is const.
    walk(const_cast<Template&>(m_t).pages[size_t(m_page)].data);
    return out;
}

Group* TemplateDesigner::groupAt(int i) const
{
    if (i < 0 || i >= bandCount())
        return nullptr;
    const Place place = placeOf(m_bands[size_t(i)]);
    return place.group >= 0 ? &place.data->groups[size_t(place.group)] : nullptr;
}

const Group* TemplateDesigner::groupOf(int i) const
{
    return groupAt(i);
}

QString TemplateDesigner::treeSlot() const
{
    const QTreeWidgetItem* item = tv_veri->currentItem();
    QString slot = item ? item->data(0, Qt::UserRole + 1).toString() : QString();
    if (slot.isEmpty() && item && !item->parent() && item->data(0, Qt::UserRole).toString().isEmpty()
        && item->text(0) != QStringLiteral("Değişkenler"))
        slot = item->text(0);
    return slot;
}

bool TemplateDesigner::commitBands(const QString& before, const QList<ObjectRef>& sel, const Band* current)
{
    // The band just added becomes the current one; objects selected before
    // may have changed places, so the selection is dropped.
    layoutBands();
    const auto it = std::find(m_bands.begin(), m_bands.end(), current);
    m_currentBand = it == m_bands.end() ? -1 : int(it - m_bands.begin());
    return commit(before, sel, {}, true);
}

bool TemplateDesigner::addGroupBand(Band::Kind kind)
{
    Band* current = m_currentBand >= 0 ? m_bands[size_t(m_currentBand)] : nullptr;
    const Place place = current ? placeOf(current) : Place{};
    if (!place.data) {
        showError(QStringLiteral("Önce grubun kurulacağı veri bandını seçiniz."));
        return false;
    }
    auto owner = [kind](Group& g) -> std::unique_ptr<Band>& {
        return kind == Band::Kind::GroupHeader ? g.header : g.footer;
    };
    Group* group = nullptr;
    if (place.group >= 0) {
        // The counterpart of the group band chosen.
        group = &place.data->groups[size_t(place.group)];
        if (owner(*group)) {
            showError(QStringLiteral("Bu bant zaten var."));
            return false;
        }
    } else {
        // The innermost group still without such a band, else a new group.
        for (auto g = place.data->groups.rbegin(); g != place.data->groups.rend() && !group; ++g)
            if (!owner(*g))
                group = &*g;
    }
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    if (!group) {
        const QTreeWidgetItem* item = tv_veri->currentItem();
        const QString slot = item ? item->data(0, Qt::UserRole + 1).toString() : QString();
        if (slot.compare(place.data->slot, Qt::CaseInsensitive) != 0) {
            showError(QStringLiteral("Grup için önce veri ağacından %1 kaynağının gruplanacak alanını seçiniz.")
                          .arg(place.data->slot));
            return false;
        }
        Group g;
        g.field = item->text(0);
        place.data->groups.push_back(std::move(g));
        group = &place.data->groups.back();
    }
    auto added = std::make_unique<Band>();
    added->kind = kind;
    added->height = 6;
    const Band* created = added.get();
    owner(*group) = std::move(added);
    return commitBands(before, sel, created);
}

bool TemplateDesigner::addDetailBand()
{
    Band* master = m_currentBand >= 0 ? placeOf(m_bands[size_t(m_currentBand)]).data : nullptr;
    if (!master) {
        showError(QStringLiteral("Önce detayın bağlanacağı veri bandını seçiniz."));
        return false;
    }
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    const QString slot = treeSlot();
    Band b;
    b.kind = Band::Kind::Data;
    b.detail = true;
    b.slot = slot.isEmpty() ? QStringLiteral("R2") : slot;
    b.height = 5;
    master->details.push_back(std::move(b));
    return commitBands(before, sel, &master->details.back());
}

bool TemplateDesigner::setGroupField(int i, const QString& field)
{
    Group* g = groupAt(i);
    if (!g)
        return false;
    QString f = field.trimmed();
    f.remove(u'"');
    if (f.isEmpty()) {
        showError(QStringLiteral("Grup alanı boş bırakılamaz."));
        refreshPanel();
        return false;
    }
    return changeTemplate([g, f](Template&) { g->field = f; });
}

bool TemplateDesigner::setGroupPageBreak(int i, const QString& condition)
{
    Group* g = groupAt(i);
    if (!g)
        return false;
    const QString c = condition.trimmed();
    // "false" is no break, as the reader takes it.
    return changeTemplate([g, c](Template&) {
        g->pageBreakBefore = c.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 ? Expression() : sourceOnly(c);
    });
}

bool TemplateDesigner::addBand(Band::Kind kind)
{
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    if (kind == Band::Kind::GroupHeader || kind == Band::Kind::GroupFooter)
        return addGroupBand(kind);
    if (kind == Band::Kind::Data) {
        const QString slot = treeSlot();
        Band b;
        b.kind = Band::Kind::Data;
        b.slot = slot.isEmpty() ? QStringLiteral("R1") : slot;
        b.height = 5;
        std::vector<Band>& data = m_t.pages[size_t(m_page)].data;
        data.push_back(std::move(b));
        return commitBands(before, sel, &data.back());
    }
    if ((kind == Band::Kind::Header || kind == Band::Kind::Footer)
        && (m_currentBand < 0 || !placeOf(m_bands[size_t(m_currentBand)]).data)) {
        showError(QStringLiteral("Önce bir veri bandı seçiniz."));
        return false;
    }
    if (bandOf(kind, false)) {
        showError(QStringLiteral("Bu bant zaten var."));
        return false;
    }
    return commitBands(before, sel, bandOf(kind, true));
}

bool TemplateDesigner::removeBand(int i)
{
    if (i < 0 || i >= bandCount())
        return false;
    Band* target = m_bands[size_t(i)];
    if (holdsContent(*target)
        && !platform::dialogs().question(QStringLiteral("Bantta nesneler var. Bant, içindekilerle birlikte silinsin mi?"),
                                         QStringLiteral("Dikkat")))
        return false;
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    PageTemplate& p = m_t.pages[size_t(m_page)];
    auto drop = [target](std::unique_ptr<Band>& owner) {
        if (owner.get() != target)
            return false;
        owner.reset();
        return true;
    };
    std::function<bool(std::vector<Band>&)> removeFrom = [&](std::vector<Band>& list) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (&*it == target) {
                list.erase(it);
                return true;
            }
            if (drop(it->header) || drop(it->footer))
                return true;
            for (auto g = it->groups.begin(); g != it->groups.end(); ++g)
                if (drop(g->header) || drop(g->footer)) {
                    // A group with neither band left groups nothing.
                    if (!g->header && !g->footer)
                        it->groups.erase(g);
                    return true;
                }
            if (removeFrom(it->details))
                return true;
        }
        return false;
    };
    for (std::unique_ptr<Band>* single : {&p.title, &p.pageHeader, &p.summary, &p.pageFooter})
        drop(*single);
    removeFrom(p.data);
    m_currentBand = -1;
    QList<ObjectRef> selAfter;
    for (const ObjectRef& r : sel)
        if (r.band < i)
            selAfter << r;
    return commit(before, sel, selAfter, true);
}

bool TemplateDesigner::setBandHeight(int i, double height)
{
    if (i < 0 || i >= bandCount())
        return false;
    const QString before = m_xml;
    const QList<ObjectRef> sel = selection();
    m_bands[size_t(i)]->height = round2(std::max(0.0, height));
    m_currentBand = i;
    return commit(before, sel, sel, true);
}

// --- Properties --------------------------------------------------------------

bool TemplateDesigner::setColor(bool fill, const QString& text)
{
    const QString t = text.trimmed();
    QColor c = fill ? QColor() : QColor(Qt::black); // empty: no fill, black
    if (!t.isEmpty()) {
        c = QColor(t);
        if (!c.isValid()) {
            showError(QStringLiteral("Renk anlaşılmadı: \"%1\". #RRGGBB biçiminde yazınız.").arg(t));
            refreshPanel();
            return false;
        }
    }
    return editSelection([&](ReportObject& o) {
        if (!fill && o.kind != ReportObject::Kind::Picture)
            o.color = c;
        else if (fill && (o.kind == ReportObject::Kind::Text || o.kind == ReportObject::Kind::Rect))
            o.fill = c;
    });
}

void TemplateDesigner::pickColor(bool fill)
{
    if (selection().isEmpty())
        return;
    const ReportObject& o = object(m_anchor);
    QColorDialog dialog(fill ? (o.fill.isValid() ? o.fill : QColor(Qt::white)) : o.color, this);
    dialog.setObjectName(QStringLiteral("dlg_renk"));
    dialog.setWindowTitle(fill ? QStringLiteral("Zemin Rengi") : QStringLiteral("Renk"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (platform::runModal(dialog) == QDialog::Accepted && dialog.selectedColor().isValid())
        setColor(fill, dialog.selectedColor().name());
}

QString TemplateDesigner::pictureFileName()
{
    const QString chosen = platform::choosers().openFileName(
        QStringLiteral("Resim Dosyası Seç"), m_folder,
        QStringLiteral("Resimler (*.png;*.jpg;*.jpeg;*.bmp;*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif"));
    if (chosen.isEmpty())
        return QString();
    // The template names a picture beside itself by its plain name only, so
    // a file from another folder would print from somewhere else.
    const QFileInfo fi(chosen);
    const QString folder = QDir(fi.absolutePath()).canonicalPath();
    if (folder.isEmpty() || folder != QDir(m_folder).canonicalPath() || !platform::isPlainFileName(fi.fileName())) {
        showError(QStringLiteral("Resim dosyası şablonun klasöründe olmalı:\n%1").arg(QDir::toNativeSeparators(m_folder)));
        return QString();
    }
    return fi.fileName();
}

bool TemplateDesigner::choosePictureFile()
{
    if (selection().isEmpty() || object(m_anchor).kind != ReportObject::Kind::Picture)
        return false;
    const QString file = pictureFileName();
    if (file.isEmpty())
        return false;
    return editSelection([&](ReportObject& o) {
        if (o.kind != ReportObject::Kind::Picture)
            return;
        o.pictureSlot.clear();
        o.pictureField.clear();
        o.pictureFile = file;
    });
}

// --- Data tree -------------------------------------------------------------

void TemplateDesigner::fillTree()
{
    tv_veri->clear();
    static const QStringList slotNames = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"),
                                      QStringLiteral("R4"), QStringLiteral("R5"), QStringLiteral("R6"),
                                      QStringLiteral("F1"), QStringLiteral("Fr_FU"), QStringLiteral("Fr_FT")};
    for (const QString& slot : slotNames) {
        DataSource* s = m_data ? m_data->slot(slot) : nullptr;
        if (!s)
            continue;
        auto* top = new QTreeWidgetItem(tv_veri, {slot, s->isOpen() ? QString() : QStringLiteral("(kapalı)")});
        top->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (!s->isOpen())
            continue;
        int row = s->currentRow();
        if (row < 0 && s->rowCount() > 0)
            row = 0;
        const QStringList fields = s->fieldNames();
        for (int f = 0; f < fields.size(); ++f) {
            QString value;
            if (row >= 0) {
                const QVariant v = s->value(row, f);
                value = v.typeId() == QMetaType::QByteArray ? QStringLiteral("(ikili veri)") : data::variantToString(v);
            }
            auto* item = new QTreeWidgetItem(top, {fields[f], value});
            item->setData(0, Qt::UserRole, QStringLiteral("[%1.\"%2\"]").arg(slot, fields[f]));
            item->setData(0, Qt::UserRole + 1, slot);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
    QStringList names = m_variableNames;
    for (const auto& [name, value] : m_t.declaredVariables)
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    if (names.isEmpty())
        return;
    auto* vars = new QTreeWidgetItem(tv_veri, {QStringLiteral("Değişkenler")});
    vars->setFlags(Qt::ItemIsEnabled);
    for (const QString& name : names) {
        std::optional<QString> value;
        if (m_data && m_data->variableResolver())
            value = m_data->variableResolver()(name);
        if (!value)
            value = m_t.variables.value(name.toLower());
        auto* item = new QTreeWidgetItem(vars, {name, value.value_or(QString())});
        item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(name));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
}

QMimeData* TemplateDesigner::dragData(const QTreeWidgetItem* item) const
{
    const QString expression = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (expression.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    mime->setData(kExpressionMime, expression.toUtf8());
    mime->setText(expression);
    return mime;
}

QString TemplateDesigner::currentTreeExpression() const
{
    const QTreeWidgetItem* item = tv_veri->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// --- Panel -----------------------------------------------------------------

void TemplateDesigner::refreshPanel()
{
    if (m_rebuildPending)
        return; // the items shown are about to go
    m_fillingPanel = true;
    const PageTemplate& p = m_t.pages[size_t(m_page)];
    const QString sizeName = pageSizeName(p.size);
    cb_sayfa_boyutu->setCurrentIndex(sizeName.isEmpty() ? cb_sayfa_boyutu->count() - 1 : cb_sayfa_boyutu->findText(sizeName));
    cb_yon->setCurrentIndex(p.size.width() > p.size.height() ? 1 : 0);
    ed_sol->setValue(p.left);
    ed_ust->setValue(p.top);
    ed_sag->setValue(p.right);
    ed_alt->setValue(p.bottom);

    const QList<ObjectRef> sel = selection();
    if (!sel.isEmpty() && !sel.contains(m_anchor))
        m_anchor = sel.first();
    if (!sel.isEmpty())
        m_currentBand = m_anchor.band;
    for (DesignBandItem* b : m_bandItems)
        b->update();

    m_bandBox->setEnabled(m_currentBand >= 0);
    btn_bant_sil->setEnabled(m_currentBand >= 0);
    if (m_currentBand >= 0) {
        const Band& b = band(m_currentBand);
        m_bandBox->setTitle(QStringLiteral("Bant: ") + bandCaption(m_currentBand));
        ed_bant_yukseklik->setValue(b.height);
        cb_kaynak->setEnabled(b.kind == Band::Kind::Data);
        cb_kaynak->setEditText(b.slot);
        chk_buyuyebilir->setChecked(b.canGrow);
        chk_bossa_yazdir->setEnabled(b.kind == Band::Kind::Data);
        chk_bossa_yazdir->setChecked(b.printIfEmpty);
        const Place place = placeOf(&b);
        chk_her_sayfada->setEnabled(b.kind == Band::Kind::Header);
        chk_her_sayfada->setChecked(b.kind == Band::Kind::Header && place.data && place.data->repeatHeader);
        const Group* g = groupOf(m_currentBand);
        ed_grup_alani->setEnabled(g);
        cb_grup_yeni_sayfa->setEnabled(g);
        ed_grup_alani->setText(g ? g->field : QString());
        cb_grup_yeni_sayfa->setEditText(g ? g->pageBreakBefore.source : QString());
    } else {
        m_bandBox->setTitle(QStringLiteral("Bant"));
    }

    m_objectBox->setEnabled(!sel.isEmpty());
    btn_sil->setEnabled(!sel.isEmpty());
    btn_kopyala->setEnabled(!sel.isEmpty());
    if (!sel.isEmpty()) {
        const ReportObject& o = object(m_anchor);
        const bool text = o.kind == ReportObject::Kind::Text;
        const bool hasFont = text || o.kind == ReportObject::Kind::Barcode;
        ed_x->setValue(o.rect.x());
        ed_y->setValue(o.rect.y());
        ed_genislik->setValue(std::abs(o.rect.width()));
        ed_yukseklik->setValue(std::abs(o.rect.height()));
        for (QWidget* w : std::initializer_list<QWidget*>{cb_yazi_tipi, ed_yazi_boyu, chk_kalin, chk_italik, chk_alti_cizili})
            w->setEnabled(hasFont);
        for (QWidget* w : std::initializer_list<QWidget*>{cb_hiza, cb_dikey_hiza, cb_sayi_bicimi, cb_tarih_bicimi, ed_yazdir_kosulu})
            w->setEnabled(text);
        ed_ifade->setEnabled(text || hasFont || o.kind == ReportObject::Kind::Picture);
        cb_yazi_tipi->setEditText(o.font.family);
        ed_yazi_boyu->setValue(o.font.size);
        chk_kalin->setChecked(o.font.bold);
        chk_italik->setChecked(o.font.italic);
        chk_alti_cizili->setChecked(o.font.underline);
        cb_hiza->setCurrentIndex(int(o.align));
        cb_dikey_hiza->setCurrentIndex(int(o.valign));
        cb_sayi_bicimi->setEditText(o.numberFormat);
        cb_tarih_bicimi->setEditText(o.dateFormat);
        if (o.kind == ReportObject::Kind::Picture)
            ed_ifade->setText(o.pictureField.isEmpty() ? o.pictureFile
                                                       : QStringLiteral("%1.\"%2\"").arg(o.pictureSlot, o.pictureField));
        else
            ed_ifade->setText(o.text.source);
        ed_yazdir_kosulu->setText(o.printIf.source);

        const bool barcode = o.kind == ReportObject::Kind::Barcode;
        const bool picture = o.kind == ReportObject::Kind::Picture;
        const bool filled = text || o.kind == ReportObject::Kind::Rect;
        cb_renk->setEnabled(!picture);
        btn_renk->setEnabled(!picture);
        cb_renk->setEditText(o.color == QColor(Qt::black) ? QString() : o.color.name().toUpper());
        cb_dolgu->setEnabled(filled);
        btn_dolgu->setEnabled(filled);
        cb_dolgu->setEditText(filled && o.fill.isValid() ? o.fill.name().toUpper() : QString());
        const std::pair<QCheckBox*, int> sides[] = {
            {chk_cerceve_sol, FrameLeft}, {chk_cerceve_ust, FrameTop}, {chk_cerceve_sag, FrameRight}, {chk_cerceve_alt, FrameBottom}};
        for (const auto& [box, side] : sides) {
            box->setEnabled(text);
            box->setChecked(text && (o.frame & side));
        }
        ed_cizgi_kalinligi->setEnabled(!picture && !barcode);
        ed_cizgi_kalinligi->setValue(o.lineWidth);
        cb_barkod_turu->setEnabled(barcode);
        chk_barkod_yazisi->setEnabled(barcode);
        cb_barkod_turu->setCurrentIndex(o.barcode == ReportObject::BarcodeType::Ean13 ? 0 : 1);
        chk_barkod_yazisi->setChecked(o.showText);
        chk_oran_koru->setEnabled(picture);
        btn_resim_dosyasi->setEnabled(picture);
        chk_oran_koru->setChecked(o.keepAspect);
    }
    m_fillingPanel = false;
}

void TemplateDesigner::refreshTitle()
{
    m_status->setText(isModified() ? QStringLiteral("Değiştirildi, kaydedilmedi.") : QString());
}

// --- Preview, save, close --------------------------------------------------

bool TemplateDesigner::preview()
{
    Report own;
    Report& report = m_data ? *m_data : own;
    try {
        report.loadFromText(m_xml, m_folder);
    } catch (const ReportError& e) {
        showError(e.message());
        return false;
    }
    if (m_previewHandler) {
        m_previewHandler(report, this);
        return true;
    }
    std::unique_ptr<PageLayout> layout;
    try {
        layout = report.startLayout();
        layout->layOutTo(0);
    } catch (const ReportError& e) {
        showError(e.message());
        return false;
    }
    auto* dialog = new PreviewDialog(std::move(layout), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    platform::runModal(*dialog);
    return true;
}

bool TemplateDesigner::save()
{
    if (!m_usable)
        return false;
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(m_xml.toUtf8()) < 0 || !f.commit()) {
        showError(QStringLiteral("Şablon dosyası yazılamadı:\n%1\n%2").arg(m_path, f.errorString()));
        return false;
    }
    m_savedXml = m_xml;
    refreshTitle();
    return true;
}

void TemplateDesigner::reject()
{
    if (isModified() && platform::dialogs().question(QStringLiteral("Yapılan değişiklikler kaydedilsin mi?"), QStringLiteral("Dikkat"))
        && !save())
        return;
    QDialog::reject();
}

} // namespace qv::report

#pragma once

// What the parts of the template designer share: the scene's items, the
// view and a few helpers; private to report/.

#include "report/designer.h"
#include "report/report.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QSizeF>
#include <QString>

#include <vector>

class QDoubleSpinBox;
class QToolButton;
class QWidget;

namespace qv::report {

namespace detail {

inline const QString kExpressionMime = QStringLiteral("application/x-qv-ifade");
inline constexpr double kBandCaptionMm = 4.5; // the strip naming a band, above it
inline constexpr double kBandGapMm = 1.5;

double round2(double v);
// Nothing of an object may lie left of or above its band: the reader takes
// no negative positions.
void keepInside(ReportObject& o);
Expression sourceOnly(const QString& text);
// "%150" for 1.5.
QString zoomText(double factor);
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, bool checkable = false);
QDoubleSpinBox* mmBox(QWidget* parent, const char* name, double max = 2000);

} // namespace detail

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
    DesignObjectItem(TemplateDesigner* d, const ObjectRef& ref);

    const ObjectRef& ref() const { return m_ref; }

    // Takes the object's look and place from the template.
    void sync();
    QRectF box() const;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    QRectF handle(double scale) const;
    double viewScale() const;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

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
    DesignBandItem(TemplateDesigner* d, int band, double width, double height, const QString& caption);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    void setHeight(double h);

protected:
    bool onBottomEdge(const QPointF& p) const;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override;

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
    DesignView(TemplateDesigner* d, QGraphicsScene* scene);

    // Screen pixels per millimetre at a zoom.
    double pixelsPerMm(double zoom) const { return logicalDpiX() / 25.4 * zoom; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TemplateDesigner* m_d;
};

} // namespace qv::report

#pragma once

#include <QLayout>
#include <QList>

namespace qv::ui {

// Lays its items out in a row and wraps to a new row where the window is too
// narrow, so a row of buttons is never cut off on a small screen. The window
// it lies in is kept at least as high as its rows need at its present width:
// a window's minimum size knows nothing of wrapping, so a window made narrow
// and low would otherwise cut off the last row.
class AkisLayout : public QLayout {
public:
    explicit AkisLayout(QWidget* parent = nullptr);
    ~AkisLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return yerlestir(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int yerlestir(const QRect& rect, bool uygula) const;

    QList<QLayoutItem*> m_items;
};

} // namespace qv::ui

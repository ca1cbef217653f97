#pragma once

#include <QStyledItemDelegate>
#include <QString>

namespace qv::ui {

// A grid column drawn as a button with a fixed text; a click on its cell
// reports the row. Cheap at any number of rows (nothing is created per row).
class DugmeSutunu : public QStyledItemDelegate {
    Q_OBJECT
public:
    DugmeSutunu(const QString& yazi, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void tiklandi(int satir);

private:
    QString m_yazi;
};

} // namespace qv::ui

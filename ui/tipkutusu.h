#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

// A combo box whose items are ticked rather than chosen; it shows the ticked
// items' names and tells when its drop-down closes.
class TTipKutusu : public QComboBox {
    Q_OBJECT
public:
    explicit TTipKutusu(QWidget* parent = nullptr);

    void addTip(const QString& text, int tag);
    void setTicked(int tag, bool ticked);
    bool isTicked(int tag) const;
    // The tags of the ticked items, in item order.
    QList<int> tickedTags() const;
    QString tickedText() const;
    // The ticked tags as a kind criterion keeps them: " 70,74", or a blank
    // alone when none is ticked.
    QString tickedCodes() const;

    void hidePopup() override;

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle(int row);
};


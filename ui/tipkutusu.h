#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

class QVariant;

// A kind of a check list: its code, the item's text, and the text a grid
// shows for the code.
struct TipTanimi {
    int kod;
    const char* secim;
    const char* kolon;
};
// The grid's text of a code among `tipler`; the code itself when it is none
// of them, empty for none.
QString tipMetni(const QList<TipTanimi>& tipler, const QVariant& kod);

// A combo box whose items are ticked rather than chosen; it shows the ticked
// items' names, "Tümü" while none is ticked, and tells when its drop-down
// closes.
class TTipKutusu : public QComboBox {
    Q_OBJECT
public:
    explicit TTipKutusu(QWidget* parent = nullptr);

    void addTip(const QString& text, int tag);
    void addTipler(const QList<TipTanimi>& tipler);
    void setTicked(int tag, bool ticked);
    bool isTicked(int tag) const;
    // The tags of the ticked items, in item order.
    QList<int> tickedTags() const;
    QString tickedText() const;
    // What the box shows: the ticked names, else its placeholder.
    QString shownText() const;
    // The ticked tags as a kind criterion keeps them: " 70,74", or a blank
    // alone when none is ticked.
    QString tickedCodes() const;

    void showPopup() override;
    void hidePopup() override;

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle(int row);

    // A press on an item since the drop-down opened: the release of the
    // press that opened it lands on the list too, and ticks nothing.
    bool m_listedeBasildi = false;
};


#include "platform/combofill.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace qv::platform {

namespace {

// Fills its box before the first event that shows, scrolls or types into
// its items, then goes.
class IlkKullanimdaDoldur : public QObject {
public:
    IlkKullanimdaDoldur(QComboBox* box, std::function<void()> fill) : QObject(box), m_box(box), m_fill(std::move(fill))
    {
        box->installEventFilter(this);
        // Keys reach the box's own editor where it has the focus itself.
        m_satir = box->lineEdit();
        if (m_satir)
            m_satir->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((watched == m_box || (m_satir && watched == m_satir.data())) && ilkKullanim(*event, watched == m_box)) {
            m_box->removeEventFilter(this);
            if (m_satir)
                m_satir->removeEventFilter(this);
            doldur();
            deleteLater();
        }
        return false;
    }

private:
    // A click into the editor's text alone needs no items.
    static bool ilkKullanim(const QEvent& event, bool kutu)
    {
        switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return kutu;
        case QEvent::InputMethod:
            return true;
        case QEvent::KeyPress:
            // Keys that leave the box or the window pass it by.
            switch (static_cast<const QKeyEvent&>(event).key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_Meta:
                return false;
            default:
                return true;
            }
        default:
            return false;
        }
    }

    void doldur()
    {
        // Items arriving in an empty box make the first one current; what
        // was typed, and where, stays as it was.
        QLineEdit* satir = m_box->lineEdit();
        const QString metin = m_box->currentText();
        const int indeks = m_box->currentIndex();
        const int imlec = satir ? satir->cursorPosition() : 0;
        const int secimBasi = satir ? satir->selectionStart() : -1;
        const int secimBoyu = satir ? satir->selectedText().size() : 0;
        m_fill();
        if (indeks < 0 || !satir)
            m_box->setCurrentIndex(-1);
        if (satir) {
            m_box->setEditText(metin);
            if (secimBasi >= 0 && secimBoyu > 0)
                satir->setSelection(secimBasi, secimBoyu);
            else
                satir->setCursorPosition(imlec);
        }
    }

    QComboBox* m_box;
    // Held as a QObject: an event can reach the filter while the editor is
    // being destroyed, when it is no longer a QLineEdit to cast to.
    QPointer<QObject> m_satir;
    std::function<void()> m_fill;
};

} // namespace

void fillOnFirstUse(QComboBox* box, std::function<void()> fill)
{
    new IlkKullanimdaDoldur(box, std::move(fill));
}

} // namespace qv::platform

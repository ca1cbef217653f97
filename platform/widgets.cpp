#include "platform/widgets.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>

namespace qv::platform {

namespace {

// The editor shows its empty state as a blank text that has no sections to
// type into, and its calendar on the lowest date.
class BosTarihYazimi : public QObject {
public:
    explicit BosTarihYazimi(QDateEdit* editor) : QObject(editor), m_editor(editor)
    {
        setObjectName(QStringLiteral("qv_bos_tarih"));
        editor->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_editor && event->type() == QEvent::KeyPress && !m_editor->isReadOnly())
            return tusaBak(*static_cast<QKeyEvent*>(event));
        if (watched == m_editor && event->type() == QEvent::MouseButtonPress && !m_takvim
            && m_editor->calendarPopup()) {
            // Before the editor opens it, so that its first showing is seen.
            m_takvim = m_editor->calendarWidget();
            if (m_takvim)
                m_takvim->installEventFilter(this);
        }
        if (watched == m_takvim && event->type() == QEvent::Show && bos()) {
            const QDate bugun = QDate::currentDate();
            m_takvim->setCurrentPage(bugun.year(), bugun.month());
        }
        return false;
    }

private:
    bool bos() const { return m_editor->date() == m_editor->minimumDate(); }

    // True when the key is spent here.
    bool tusaBak(const QKeyEvent& key)
    {
        const QString metin = key.text();
        if (metin.size() != 1)
            return false;
        const QChar c = metin.front();
        if (c.isDigit() && bos()) {
            // The first digit starts a date, typed over today's day.
            m_editor->setDate(QDate::currentDate());
            m_editor->setSelectedSection(QDateTimeEdit::DaySection);
            return false;
        }
        if (c == u'.' || c == u'/' || c == u'-' || c == u',') {
            if (bos())
                return true;
            // A section typed whole moves on by itself; the dot the user
            // types after it would otherwise land in the next section.
            const auto* satir = m_editor->findChild<QLineEdit*>();
            const int bas = satir ? satir->selectionStart() : -1;
            return bas > 0 && !satir->text().at(bas - 1).isDigit();
        }
        return false;
    }

    QDateEdit* m_editor;
    QCalendarWidget* m_takvim = nullptr;
};

} // namespace

void allowEmptyDate(QDateEdit* e)
{
    e->setMinimumDate(QDate(1900, 1, 1));
    e->setSpecialValueText(QStringLiteral(" "));
    if (!e->findChild<QObject*>(QStringLiteral("qv_bos_tarih"), Qt::FindDirectChildrenOnly))
        new BosTarihYazimi(e);
}

} // namespace qv::platform

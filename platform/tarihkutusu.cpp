#include "platform/tarihkutusu.h"

#include "platform/dialogs.h"
#include "platform/formats.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QItemEditorFactory>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace qv::platform {

namespace {

bool ayirac(QChar c)
{
    return c == u'.' || c == u'/' || c == u'-' || c == u',';
}

QString gecersizMesaji(const QString& yazilan)
{
    return QStringLiteral("\"%1\" bir tarih değil. Tarihi gün.ay.yıl olarak yazınız (örnek: 15.11.2026).")
        .arg(yazilan);
}

// Grid cells that hold a date edit it with the same editor as the boxes; every
// other kind keeps Qt's own editor.
class TarihHucreFabrikasi : public QItemEditorFactory {
public:
    explicit TarihHucreFabrikasi(const QItemEditorFactory* qt) : m_qt(qt) {}

    QWidget* createEditor(int userType, QWidget* parent) const override
    {
        if (userType == QMetaType::QDate) {
            auto* e = new TarihKutusu(parent);
            e->setFrame(false);
            return e;
        }
        return m_qt->createEditor(userType, parent);
    }
    QByteArray valuePropertyName(int userType) const override
    {
        return userType == QMetaType::QDate ? QByteArrayLiteral("tarih") : m_qt->valuePropertyName(userType);
    }

private:
    const QItemEditorFactory* m_qt;
};

void tarihHucreleriniKur()
{
    // Qt's own factory lives on beside ours: only a replaced one is deleted.
    QItemEditorFactory::setDefaultFactory(new TarihHucreFabrikasi(QItemEditorFactory::defaultFactory()));
}

} // namespace

std::optional<QDate> typedDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    int gun = 0, ay = 0, yil = 0;
    bool ok = false;
    static const QRegularExpression noktali(QStringLiteral("^(\\d{1,2})[./,-](\\d{1,2})[./,-](\\d{2}|\\d{4})$"));
    if (const auto m = noktali.match(t); m.hasMatch()) {
        gun = m.captured(1).toInt();
        ay = m.captured(2).toInt();
        yil = m.captured(3).toInt(&ok);
        if (m.captured(3).size() == 2)
            yil += 2000;
    } else if ((t.size() == 8 || t.size() == 6) && t.toLongLong(&ok) >= 0 && ok) {
        gun = t.left(2).toInt();
        ay = t.mid(2, 2).toInt();
        yil = t.mid(4).toInt();
        if (t.size() == 6)
            yil += 2000;
    }
    if (!ok)
        return std::nullopt;
    const QDate d(yil, ay, gun);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

TarihKutusu::TarihKutusu(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(kDateFormat);
    setMinimumDate(QDate(1900, 1, 1));
    setSpecialValueText(QStringLiteral(" "));
    setDate(minimumDate());
    // The date is read once the typing ends, not section by section.
    setKeyboardTracking(false);
    // The editor's own section tracking rewrites a half-typed text as the
    // cursor moves; the typed text is this editor's to read.
    disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
    installEventFilter(this);
}

QVariant TarihKutusu::tarih()
{
    yaziyiIsle();
    return bos() ? QVariant() : QVariant(date());
}

void TarihKutusu::setTarih(const QVariant& tarih)
{
    m_yaziyor = false;
    const QDate d = tarih.canConvert<QDate>() ? tarih.toDate() : QDate();
    setDate(d.isValid() ? d : minimumDate());
}

void TarihKutusu::setZorunlu(const QString& mesaj, const QString& baslik)
{
    m_zorunluMesaj = mesaj;
    m_zorunluBaslik = baslik;
}

void TarihKutusu::yazmayaBasla(bool hepsiniSil)
{
    m_onceki = date();
    m_yaziyor = true;
    if (hepsiniSil || bos())
        lineEdit()->setText(QString());
}

bool TarihKutusu::yaziyiIsle()
{
    if (!m_yaziyor)
        return true;
    const QString yazilan = lineEdit()->text().trimmed();
    m_yaziyor = false;
    const std::optional<QDate> d = typedDate(yazilan);
    QString mesaj, baslik = QStringLiteral("Uyarı");
    if (!d)
        mesaj = gecersizMesaji(yazilan);
    else if (!d->isValid() && zorunlu()) {
        mesaj = m_zorunluMesaj;
        baslik = m_zorunluBaslik;
    } else if (d->isValid() && (*d <= minimumDate() || *d > maximumDate()))
        mesaj = gecersizMesaji(yazilan);
    if (!mesaj.isEmpty()) {
        setDate(m_onceki);
        // The message takes the focus; the box has already been read.
        dialogs().info(mesaj, baslik, MessageIcon::Information);
        return false;
    }
    // Also when the date is the one it had: the text is shown formatted again.
    setDate(d->isValid() ? *d : minimumDate());
    return true;
}

void TarihKutusu::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mod = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    QLineEdit* satir = lineEdit();
    if (event == QKeySequence::SelectAll) {
        satir->selectAll();
        event->accept();
        return;
    }
    const QString metin = event->text();
    if (mod == Qt::NoModifier && metin.size() == 1 && metin.front().isPrint()) {
        const QChar c = metin.front();
        event->accept();
        if (!c.isDigit() && !ayirac(c))
            return;
        if (!m_yaziyor)
            yazmayaBasla(!satir->hasSelectedText());
        satir->insert(QString(c));
        // Eight digits typed without dots are shown as the date they are.
        const QString t = satir->text();
        if (t.size() == 8 && satir->cursorPosition() == 8 && !t.contains(QRegularExpression(QStringLiteral("\\D")))) {
            if (const auto d = typedDate(t); d && d->isValid())
                satir->setText(d->toString(kDateFormat));
        }
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (mod != Qt::NoModifier)
            break;
        if (!m_yaziyor)
            yazmayaBasla(false);
        if (event->key() == Qt::Key_Backspace)
            satir->backspace();
        else
            satir->del();
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (m_yaziyor) {
            satir->event(event);
            return;
        }
        break;
    case Qt::Key_Escape:
        if (m_yaziyor) {
            m_yaziyor = false;
            setDate(m_onceki);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        yaziyiIsle();
        break;
    default:
        break;
    }
    QDateEdit::keyPressEvent(event);
}

void TarihKutusu::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // A box entered from the keyboard is typed over whole.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason && !bos())
        lineEdit()->selectAll();
}

void TarihKutusu::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason)
        yaziyiIsle();
    QDateEdit::focusOutEvent(event);
}

bool TarihKutusu::focusNextPrevChild(bool next)
{
    // Tab leaves the box rather than walking its day, month and year.
    yaziyiIsle();
    return QWidget::focusNextPrevChild(next);
}

QValidator::State TarihKutusu::validate(QString& input, int& pos) const
{
    if (m_yaziyor)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

bool TarihKutusu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress && !m_takvim && calendarPopup()) {
        // Before the editor opens it, so that its first showing is seen.
        m_takvim = calendarWidget();
        if (m_takvim)
            m_takvim->installEventFilter(this);
    }
    // An empty box's calendar opens on today, not on the empty date's month.
    if (watched == m_takvim && event->type() == QEvent::Show && bos()) {
        const QDate bugun = QDate::currentDate();
        m_takvim->setCurrentPage(bugun.year(), bugun.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

Q_COREAPP_STARTUP_FUNCTION(tarihHucreleriniKur)

} // namespace qv::platform

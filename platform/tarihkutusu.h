#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>
#include <QVariant>

#include <optional>

namespace qv::platform {

// What a typed text means as a date: "15.11.2026", "15112026", "1.2.26",
// "151126" (a two-digit year is of this century). Empty for no date; nullopt
// when the text is no date.
std::optional<QDate> typedDate(const QString& text);

// The one date editor of every date box and grid cell. What is typed is the
// date kept: the first key typed into a box starts a new date (over a
// selection it replaces only the selected part), the text is read when the
// box is left or Enter is pressed. An emptied box reads as no date unless the
// date is mandatory, which refuses to be left empty. A text that is no date is
// refused with a message and the box keeps the date it had.
class TarihKutusu : public QDateEdit {
    Q_OBJECT
    // The grid cells read and write this: an invalid value is no date.
    Q_PROPERTY(QVariant tarih READ tarih WRITE setTarih USER true)

public:
    explicit TarihKutusu(QWidget* parent = nullptr);

    // The date, no date as an invalid value; a typed text is read first.
    QVariant tarih();
    void setTarih(const QVariant& tarih);

    // A mandatory date refuses to be emptied with this message; an empty
    // message makes it optional again.
    void setZorunlu(const QString& mesaj, const QString& baslik = QStringLiteral("Uyarı"));
    bool zorunlu() const { return !m_zorunluMesaj.isEmpty(); }

    // Reads what was typed since the last read; false when it was refused.
    bool yaziyiIsle();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString& input, int& pos) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool bos() const { return date() == minimumDate(); }
    void yazmayaBasla(bool hepsiniSil);

    bool m_yaziyor = false;
    QDate m_onceki;
    QString m_zorunluMesaj;
    QString m_zorunluBaslik;
    QCalendarWidget* m_takvim = nullptr;
};

} // namespace qv::platform

#pragma once

#include "platform/formats.h"
#include "platform/tarihkutusu.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QVariant>

namespace qv::platform {

// A button of a window, found by its objectName; Enter never clicks it by
// being the default button (the windows give Enter its own meaning).
inline QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// An editor of a window found by its objectName; a length of 0 leaves it open.
inline QLineEdit* namedLineEdit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

inline QComboBox* namedComboBox(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Lets a date editor stay empty: its lowest date shows blank and reads as no
// date, never a made-up day. Every date editor of the program is a
// TarihKutusu, which already is so.
void allowEmptyDate(QDateEdit* e);

// A date box, empty until a date is given.
inline TarihKutusu* optionalDateEdit(QWidget* parent, const char* name)
{
    auto* e = new TarihKutusu(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A date box that refuses to be left empty, starting on today.
inline TarihKutusu* requiredDateEdit(QWidget* parent, const char* name,
                                     const QString& message = QStringLiteral("Tarih Girişi Yapınız !"))
{
    TarihKutusu* e = optionalDateEdit(parent, name);
    e->setZorunlu(message);
    e->setDate(QDate::currentDate());
    return e;
}

// An invalid date empties the editor.
inline void setOptionalDate(QDateEdit* e, const QDate& date)
{
    e->setDate(date.isValid() ? date : e->minimumDate());
}

// The date, none when empty; a date being typed is read first.
QVariant optionalDate(const QDateEdit* e);

// The date as the report variables give it ("01.03.2025"), empty for none.
inline QString optionalDateText(const QDateEdit* e)
{
    const QVariant v = optionalDate(e);
    return v.isValid() ? v.toDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace qv::platform

/*
 * Keeps editor widgets and the current row of a dataset in step. Each bind call registers a
 * binding with a load function (row to widget) and a store function (widget to row), and connects
 * the widget's change signals. A user's change first puts the dataset into edit mode; choices are
 * then stored at once, while typed text is marked dirty and stored when editing finishes or just
 * before the post. Dataset signals run the loads again, with m_loading set so that the widgets'
 * own signals are not taken for user input. Binding does not load: an editor is filled at the next
 * dataset signal or load call.
 */
#include "data/binder.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/application.h"
#include "platform/displayformat.h"
#include "platform/formats.h"
#include "platform/numberfield.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTimeEdit>

namespace qv::data {

// Nothing is returned when the field yields no number, which the line edit's store turns into a
// null column.
std::optional<Numeric> numberOf(QLineEdit* edit)
{
    const auto n = platform::numberFieldValue(edit);
    return n ? std::optional<Numeric>(Numeric::fromTyped(*n)) : std::nullopt;
}

namespace {
bool isNumberColumn(const FieldDef& def)
{
    return def.kind == FieldDef::Kind::Integer || def.kind == FieldDef::Kind::Numeric
        || def.kind == FieldDef::Kind::Float;
}
} // namespace

Binder::Binder(DataSet* ds, QObject* parent) : QObject(parent), m_ds(ds)
{
    // These three signals mean another row or the row's old values, so pending text is dropped.
    // Only rowChanged below keeps it.
    connect(ds, &DataSet::currentChanged, this, &Binder::load);
    connect(ds, &DataSet::resetDone, this, &Binder::load);
    connect(ds, &DataSet::afterCancel, this, &Binder::load);
    // A change of the row being edited (a value written, the database's
    // totals read back) leaves text still being typed in its editor.
    connect(ds, &DataSet::rowChanged, this, [this](int row) {
        if (row == m_ds->recNo())
            reload(true);
    });
    connect(ds, &DataSet::beforePost, this, &Binder::flush);
}

Binder::Binding& Binder::add(QWidget* w, const QString& field)
{
    // Each binding is allocated on its own because the signal handlers capture a reference to it;
    // held by value, the bindings would move when the vector grows.
    m_bindings.push_back(std::make_unique<Binding>());
    Binding& b = *m_bindings.back();
    b.widget = w;
    b.field = field;
    return b;
}

// Returns true only when the dataset is in edit mode afterwards. An inactive dataset or one
// without a current row gives false, and nothing is marked dirty.
bool Binder::beginEdit()
{
    if (m_ds->isEditing())
        return true;
    if (!m_ds->isActive() || m_ds->recNo() < 0)
        return false;
    try {
        m_ds->edit();
    } catch (const platform::Abort&) {
        // View only: the editor goes back to what the row holds.
        load();
        return false;
    }
    return true;
}

void Binder::changed(Binding& b, bool storeNow)
{
    // Many editors send the same signal for a value set by code as for one set by the user;
    // without this test, merely showing a row would start an edit.
    if (m_loading)
        return;
    if (!beginEdit())
        return;
    b.dirty = true;
    if (storeNow) {
        // Cleared before the store, because writing the field can reload the editors through
        // rowChanged, and a reload skips dirty ones.
        b.dirty = false;
        b.store();
    }
}

// Needed because a post can begin while the cursor is still in an editor, before editingFinished.
// Bindings are stored in the order they were bound; when one throws, those after it stay dirty for
// the next attempt.
void Binder::flush()
{
    for (auto& b : m_bindings) {
        if (b->dirty && b->widget) {
            b->dirty = false;
            try {
                b->store();
            } catch (...) {
                // A refused text stays typed, and stops the post.
                b->dirty = true;
                throw;
            }
        }
    }
}

// The field must exist, so callers test fieldIndex first. A text column of length 30 allows 30
// characters; other columns get 32767, the line edit's own default.
void Binder::limitLength(QLineEdit* edit, const QString& field) const
{
    // A text longer than its column would only fail at the post; the
    // connection's character set takes one byte a character.
    const FieldDef& def = m_ds->fieldDef(m_ds->fieldIndex(field));
    edit->setMaxLength(def.kind == FieldDef::Kind::Text && def.length > 0 ? def.length : 32767);
}

void Binder::load()
{
    reload(false);
}

void Binder::reload(bool keepPending)
{
    // A loaded editor can make its window write a field, which reloads
    // the editors again from inside this loop: the inner reload must not
    // end the outer one's loading, or the editors loaded after it count as
    // typed into and overwrite the row at the post.
    QScopedValueRollback<bool> loading(m_loading, true);
    for (auto& b : m_bindings) {
        // Pending text survives only while the dataset is editing; outside an edit there is
        // nothing left to store it into.
        if (!b->widget || (keepPending && b->dirty && m_ds->isEditing()))
            continue;
        b->dirty = false;
        b->load();
    }
}

void Binder::bind(QLineEdit* edit, const QString& field, const platform::DisplayFormat* format)
{
    Binding& b = add(edit, field);
    // Becomes null if the format object is destroyed first; the editor then shows the field's
    // plain text.
    QPointer<const platform::DisplayFormat> fmt = format;
    b.load = [this, edit, field, fmt] {
        if (!m_ds->isActive() || m_ds->fieldIndex(field) < 0) {
            edit->clear();
            return;
        }
        // The limit is set before the text, since a line edit cuts a new text to the limit in
        // force at that moment.
        limitLength(edit, field);
        const QVariant v = m_ds->value(field);
        // Exact numbers are formatted from their units and scale, without a detour through double
        // that could change digits.
        if (fmt && v.metaType() == QMetaType::fromType<Numeric>()) {
            const Numeric n = v.value<Numeric>();
            edit->setText(fmt->formatEdit(n.units(), n.scale()).trimmed());
        } else if (fmt && v.isValid() && !v.isNull() && v.metaType().id() == QMetaType::Double) {
            edit->setText(fmt->formatEdit(v.toDouble()).trimmed());
        } else {
            edit->setText(m_ds->fieldByName(field).asString());
        }
    };
    b.store = [this, edit, field] {
        const int fi = m_ds->fieldIndex(field);
        // Number columns are parsed from the typed text, and a field without a number is stored as
        // null; other columns take the text as it stands.
        if (fi >= 0 && isNumberColumn(m_ds->fieldDef(fi))) {
            const auto n = numberOf(edit);
            m_ds->field(fi).setValue(n ? QVariant::fromValue(*n) : QVariant());
            return;
        }
        m_ds->fieldByName(field).setValue(edit->text());
    };
    // textEdited comes only from typing, not from setText. It marks the text as pending, so
    // half-typed numbers are not parsed at each key.
    connect(edit, &QLineEdit::textEdited, this, [this, &b] { changed(b, false); });
    // The signal can come twice, on Enter and again on leaving the field; the dirty flag lets only
    // the first one store.
    connect(edit, &QLineEdit::editingFinished, this, [this, &b] {
        if (b.dirty && m_ds->isEditing()) {
            b.dirty = false;
            try {
                b.store();
            } catch (const platform::Abort&) {
                // Told already; the text stays typed and pending.
                b.dirty = true;
            }
        }
    });
}

void Binder::bind(QPlainTextEdit* edit, const QString& field)
{
    Binding& b = add(edit, field);
    b.load = [this, edit, field] {
        edit->setPlainText(m_ds->isActive() && m_ds->fieldIndex(field) >= 0 ? m_ds->fieldByName(field).asString()
                                                                             : QString());
    };
    b.store = [this, edit, field] { m_ds->fieldByName(field).setValue(edit->toPlainText()); };
    // A plain text edit has no editingFinished signal, so its text waits for flush at the post.
    // setPlainText sends textChanged too, which m_loading filters out.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, &b] { changed(b, false); });
}

void Binder::bind(QCheckBox* box, const QString& field)
{
    Binding& b = add(box, field);
    b.load = [this, box, field] {
        box->setChecked(m_ds->isActive() && m_ds->fieldIndex(field) >= 0 && m_ds->fieldByName(field).isTrueFlag());
    };
    // The flag is written as the text True or False, not as a boolean.
    b.store = [this, box, field] {
        m_ds->fieldByName(field).setValue(box->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    };
    // clicked is not sent by setChecked, so loading a row never looks like a user's choice.
    connect(box, &QCheckBox::clicked, this, [this, &b] { changed(b, true); });
}

void Binder::bind(QComboBox* box, const QString& field)
{
    Binding& b = add(box, field);
    b.load = [this, box, field] {
        if (!m_ds->isActive() || m_ds->fieldIndex(field) < 0) {
            box->setCurrentIndex(-1);
            return;
        }
        const QString text = m_ds->fieldByName(field).asString();
        int i = -1;
        // The first matching item wins. An item's data is compared as the text this field would
        // show for it, so data of another type can still match; an item without data is compared
        // by its caption.
        for (int k = 0; k < box->count() && i < 0; ++k) {
            const QVariant d = box->itemData(k);
            if (d.isValid() ? FieldValue(&m_ds->fieldDef(m_ds->fieldIndex(field)), d).asString() == text
                            : box->itemText(k) == text)
                i = k;
        }
        box->setCurrentIndex(i);
        // The text goes in after the index, because setCurrentIndex replaces the edit text. A
        // value missing from the list thus still shows.
        if (box->isEditable()) {
            limitLength(box->lineEdit(), field);
            box->setEditText(text);
        }
    };
    b.store = [this, box, field] {
        // An editable box stores what it shows, even for a listed item with data; a fixed list
        // stores the item's data, or its caption if it has none.
        if (box->isEditable()) {
            m_ds->fieldByName(field).setValue(box->currentText());
            return;
        }
        const QVariant d = box->currentData();
        m_ds->fieldByName(field).setValue(d.isValid() ? d : QVariant(box->currentText()));
    };
    connect(box, &QComboBox::activated, this, [this, &b] { changed(b, true); });
    // Typed text stays pending until the post. Editability is read here once, so the box must be
    // made editable before it is bound.
    if (box->isEditable())
        connect(box, &QComboBox::editTextChanged, this, [this, &b] { changed(b, false); });
}

// For lists whose item data is the key itself. The optional sun is called with each non-null key
// before the lookup, so it can still add the item; a key not found leaves the box without a
// selection.
void Binder::bindKey(QComboBox* box, const QString& field, std::function<void(const QVariant&)> sun)
{
    Binding& b = add(box, field);
    b.load = [this, box, field, sun = std::move(sun)] {
        const QVariant key = m_ds->isActive() && m_ds->fieldIndex(field) >= 0 ? m_ds->value(field) : QVariant();
        if (key.isNull() || !key.isValid()) {
            box->setCurrentIndex(-1);
            return;
        }
        if (sun)
            sun(key);
        box->setCurrentIndex(box->findData(key));
    };
    b.store = [this, box, field] {
        // No selection is stored as null.
        m_ds->fieldByName(field).setValue(box->currentIndex() < 0 ? QVariant() : box->currentData());
    };
    connect(box, &QComboBox::activated, this, [this, &b] { changed(b, true); });
}

void Binder::bind(QDateEdit* edit, const QString& field)
{
    Binding& b = add(edit, field);
    edit->setDisplayFormat(platform::kDateFormat);
    platform::allowEmptyDate(edit);
    b.load = [this, edit, field] {
        // A missing field or closed dataset gives a null date, which the editor can show only
        // because allowEmptyDate was called at binding.
        platform::setOptionalDate(
            edit, m_ds->isActive() && m_ds->fieldIndex(field) >= 0 ? m_ds->fieldByName(field).asDate() : QDate());
    };
    b.store = [this, edit, field] { m_ds->fieldByName(field).setValue(platform::optionalDate(edit)); };
    // Sent for dates set by code as well, so loading relies on m_loading here.
    connect(edit, &QDateEdit::dateChanged, this, [this, &b] { changed(b, true); });
}

void Binder::bind(QTimeEdit* edit, const QString& field, const QString& displayFormat)
{
    Binding& b = add(edit, field);
    edit->setDisplayFormat(displayFormat.isEmpty() ? platform::kTimeFormat : displayFormat);
    b.load = [this, edit, field] {
        edit->setTime(m_ds->isActive() && m_ds->fieldIndex(field) >= 0 ? m_ds->fieldByName(field).asTime() : QTime());
    };
    b.store = [this, edit, field] { m_ds->fieldByName(field).setValue(edit->time()); };
    connect(edit, &QTimeEdit::timeChanged, this, [this, &b] { changed(b, true); });
}

// QDateEdit and QTimeEdit derive from this class, and the overload is chosen by the pointer's
// declared type: a date editor passed as QDateTimeEdit* would be bound here, with date and time.
void Binder::bind(QDateTimeEdit* edit, const QString& field)
{
    Binding& b = add(edit, field);
    edit->setDisplayFormat(platform::kDateFormat + u' ' + platform::kTimeFormat);
    b.load = [this, edit, field] {
        edit->setDateTime(m_ds->isActive() && m_ds->fieldIndex(field) >= 0 ? m_ds->fieldByName(field).asDateTime()
                                                                           : QDateTime());
    };
    b.store = [this, edit, field] { m_ds->fieldByName(field).setValue(edit->dateTime()); };
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, &b] { changed(b, true); });
}

} // namespace qv::data

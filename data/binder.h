#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QWidget;

namespace qv::platform {
class DisplayFormat;
}

namespace qv::data {

class DataSet;
class Numeric;

// A number field's value (platform::numberFieldValue): empty when nothing
// is typed; a refused text is told, naming the field, and Abort thrown.
std::optional<Numeric> numberOf(QLineEdit* edit);

// Ties editors to columns of a dataset's current row, as data-aware editors
// do: they show the row, and the first change puts the dataset in edit state
// and writes the value into the row being edited. Typed text reaches the
// row when the editor is left and, at the latest, just before the post.
class Binder : public QObject {
    Q_OBJECT
public:
    explicit Binder(DataSet* dataSet, QObject* parent = nullptr);

    DataSet* dataSet() const { return m_ds; }

    // Text, numbers (shown through the format when one is given) and dates.
    // A number column's editor is a number field: what is typed is read as
    // every typed number is, and a text that is none is refused, naming the
    // field, and never written (nor posted) as another number.
    void bind(QLineEdit* edit, const QString& field, const platform::DisplayFormat* format = nullptr);
    void bind(QPlainTextEdit* edit, const QString& field);
    // A text flag: ticked stores "True", cleared "False"; only "True" ticks.
    void bind(QCheckBox* box, const QString& field);
    // An editable combo stores its text; a fixed one stores the chosen item's
    // data (Qt::UserRole), or its text when the item has no data.
    void bind(QComboBox* box, const QString& field);
    // A box offering some of the keys a column may hold (a search box, not
    // every row of its table): `sun` is given the row's key to offer before
    // the box shows it. The chosen item's key is stored, none without a
    // choice, whatever text is typed into it.
    void bindKey(QComboBox* box, const QString& field, std::function<void(const QVariant&)> sun);
    void bind(QDateEdit* edit, const QString& field);
    void bind(QTimeEdit* edit, const QString& field, const QString& displayFormat = {});
    void bind(QDateTimeEdit* edit, const QString& field);

    // Shows the current row in every editor.
    void load();
    // Writes what is still pending in the editors into the row being edited.
    void flush();

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        std::function<void()> load;
        std::function<void()> store;
        bool dirty = false;
    };

    Binding& add(QWidget* w, const QString& field);
    // Editors take no more characters than their column holds.
    void limitLength(QLineEdit* edit, const QString& field) const;
    void reload(bool keepPending);
    bool beginEdit();
    void changed(Binding& b, bool storeNow);

    DataSet* m_ds;
    std::vector<std::unique_ptr<Binding>> m_bindings;
    bool m_loading = false;
};

} // namespace qv::data

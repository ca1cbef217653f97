#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

// The window a definition window opens over: the modal window that asked
// for it, else the main window.
QWidget* tanimUstPencere();

// A grid delegate that remembers the editor it has open, so that "Kaydet"
// can take a cell still being typed into before it commits.
class TanimGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Writes the open editor's text into its row (posted) and closes it.
    void acikEditoruYaz();
    QWidget* acikEditor() const { return m_editor && !m_editor->isHidden() ? m_editor.data() : nullptr; }

protected:
    // Subclasses build their editors here.
    virtual QWidget* editorOlustur(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    mutable QPointer<QWidget> m_editor;
};

// The shape of the small definition windows: one grid over a shared dataset
// of the definitions transaction, edited in place, with "Kayıt Ekle",
// "Kayıt Sil", "Kaydet" and "İptal". Nothing is permanent before "Kaydet".
class TFrm_Tanim_Liste : public QDialog {
    Q_OBJECT
public:
    ~TFrm_Tanim_Liste() override;

    QTableView* cxGrid1;
    QLabel* lb_kayit_sayisi; // the footer: the number of rows
    QPushButton* cxButton3; // "Kayıt Ekle"
    QPushButton* cxButton4; // "Kayıt Sil"
    QPushButton* cxButton1; // "Kaydet"
    QPushButton* cxButton2; // "İptal"

    qv::data::DataSet* dataSet() const { return m_ds; }
    qv::data::DataSetModel* model() const { return m_model; }
    TanimGridDelegate* delegate() const { return m_delegate; }

    virtual void FormShow();
    virtual void FormClose();
    void cxButton3Click();
    void cxButton4Click();
    void cxButton1Click();
    void cxButton2Click();

protected:
    struct Kolon {
        QString field;
        QString caption;
    };
    // keyCaption: the hidden key column's caption. The first visible column
    // is the one a new row is typed into.
    TFrm_Tanim_Liste(QWidget* parent, const char* objectName, const QString& caption, qv::data::DataSet* ds,
                     bool ustte);
    // Builds the grid; a subclass may pass its own model and delegate.
    void gridKur(const QString& keyCaption, const QList<Kolon>& kolonlar, qv::data::DataSetModel* model = nullptr,
                 TanimGridDelegate* delegate = nullptr);
    // Where the current row is used, it may not be deleted.
    virtual bool kullaniliyor() = 0;
    // Whether a value is referred to by any row of a statement, seen from the
    // definitions transaction (its own unsaved rows included).
    static bool varMi(const QString& sql, const QVariant& value);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    QHBoxLayout* m_buttons;

private:
    void sayiGoster();
    void kapat();

    qv::data::DataSet* m_ds;
    qv::data::DataSetModel* m_model = nullptr;
    TanimGridDelegate* m_delegate = nullptr;
    int m_nameColumn = 1;
    bool m_shown = false;
    bool m_closing = false;
};

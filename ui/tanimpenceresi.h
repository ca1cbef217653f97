#pragma once

#include "platform/dialogs.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemModel;
class QAbstractItemView;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

// A grid delegate that remembers the editor it has open, so that "Kaydet"
// can take a cell still being typed into before it commits, and "İptal"
// can throw it away.
class TanimGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Writes the open editor's text into its row (posted) and closes it.
    void acikEditoruYaz();
    // Closes the open editor, its text dropped.
    void acikEditoruBirak();
    QWidget* acikEditor() const { return m_editor && !m_editor->isHidden() ? m_editor.data() : nullptr; }

protected:
    // Subclasses build their editors here.
    virtual QWidget* editorOlustur(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    void bitir(bool yaz);

    mutable QPointer<QWidget> m_editor;
};

// What every definitions window shares, whatever shows its rows: a shared
// dataset of the definitions transaction whose edits are posted at once,
// "Kaydet" committing them and "İptal" undoing every uncommitted change of
// that transaction, and the open cell editor taken or dropped first.
class TTanimPenceresi : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    // A right's check: true when the logged-in user holds the column's
    // right, else refused with its message.
    using HakDenetimi = bool (*)(const QString& kolon);

    struct Ayar {
        const char* nesne;
        QString baslik;
        qv::data::DataSet* ds;
        // Stays over the other windows.
        bool ustte = false;
        // No title-bar buttons and no Esc: only "Kaydet" and "İptal" leave.
        // Otherwise a close any other way drops the unsaved changes.
        bool yalnizDugmeler = true;
        // Asked before adding (EKLE) and deleting (SIL); null asks nothing.
        HakDenetimi hak = nullptr;
        qv::platform::MessageIcon silmeIkonu = qv::platform::MessageIcon::Question;
    };

    ~TTanimPenceresi() override;

    qv::data::DataSet* dataSet() const { return m_ds; }
    TanimGridDelegate* delegate() const { return m_delegate; }

protected:
    TTanimPenceresi(QWidget* parent, const Ayar& ayar);

    // The view whose cell editor "Kaydet" takes and "İptal" drops.
    void delegeKur(QAbstractItemView* view, TanimGridDelegate* delegate = nullptr);
    bool hakVar(const QString& kolon) const { return !m_hak || m_hak(kolon); }
    qv::platform::MessageIcon silmeIkonu() const { return m_silmeIkonu; }
    void acikDegilseAc() const;
    // "Kaydet": commits retaining, reads the rows again in full, closes.
    void kaydet();
    // What a window drops in its own transaction before "Kaydet" commits.
    virtual void kaydetmedenOnce() {}
    // "İptal": rolls back retaining, reads the rows again in full, closes.
    void iptal();

    bool FormCloseQuery() override;
    void reject() override;

private:
    void vazgec();
    void kapat();

    qv::data::DataSet* m_ds;
    TanimGridDelegate* m_delegate = nullptr;
    HakDenetimi m_hak;
    qv::platform::MessageIcon m_silmeIkonu;
    bool m_yalnizDugmeler;
    bool m_kapaniyor = false;
};

// The shape of the small definition windows: one grid, edited in place,
// with "Kayıt Ekle", "Kayıt Sil", "Kaydet" and "İptal".
class TFrm_Tanim_Liste : public TTanimPenceresi {
    Q_OBJECT
public:
    ~TFrm_Tanim_Liste() override;

    QTableView* cxGrid1;
    QLabel* lb_kayit_sayisi; // the footer: the number of rows
    QPushButton* cxButton3; // "Kayıt Ekle"
    QPushButton* cxButton4; // "Kayıt Sil"
    QPushButton* cxButton1; // "Kaydet"
    QPushButton* cxButton2; // "İptal"

    qv::data::DataSetModel* model() const { return m_model; }
    // What the grid shows: the model, or the view over it a window chose.
    QAbstractItemModel* gorunum() const;

    void FormShow() override;
    void cxButton3Click();
    void cxButton4Click();
    void cxButton1Click() { kaydet(); }
    void cxButton2Click() { iptal(); }

protected:
    struct Kolon {
        QString field;
        QString caption;
    };
    explicit TFrm_Tanim_Liste(QWidget* parent, const Ayar& ayar);
    // Builds the grid: the hidden key column, then the edited ones, the first
    // of which a new row is typed into. A subclass may pass its own model,
    // delegate and a sorted view over the model.
    void gridKur(const QString& keyCaption, const QList<Kolon>& kolonlar, qv::data::DataSetModel* model = nullptr,
                 TanimGridDelegate* delegate = nullptr, QSortFilterProxyModel* sirali = nullptr);
    // Makes a row of the dataset the grid's current one, at a column.
    void satiraGit(int satir, int kolon);
    // A row still referred to by a foreign key is not offered for deletion.
    virtual bool kullaniliyor() { return false; }
    // What the refusal of such a deletion says.
    virtual QString kullanimMesaji() const;
    // What "Kayıt Sil" says when there is no row.
    virtual QString silinecekYokMesaji() const;
    // Whether any row of a statement refers to a value, seen from the
    // definitions transaction (its own unsaved rows included).
    bool varMi(const QString& sql, const QVariant& value) const;

    QHBoxLayout* m_buttons;

private:
    void sayiGoster();

    qv::data::DataSetModel* m_model = nullptr;
    QSortFilterProxyModel* m_sirali = nullptr;
};

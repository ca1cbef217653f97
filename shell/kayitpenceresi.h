#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QFormLayout;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace qv::data {
class Binder;
class DataSet;
class DataSetModel;
class Transaction;
} // namespace qv::data

// A list page and a record page over one dataset, with "Kaydet", "Vazgeç"
// and "&Kapat": the companies and the users windows. The record page is in
// use while a row is added or changed; the list and the window's own
// commands wait until it is saved or given up. The window has no border
// icons and closes only through "&Kapat".
class TKayitPenceresi : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    ~TKayitPenceresi() override;

    QTabWidget* PageControl;
    QWidget* Tab_Liste;
    QWidget* Tab_Tanim;
    QTableView* Grid_Liste;
    QWidget* Grid_Tanim;
    QPushButton* Btn_Kaydet;
    QPushButton* Btn_Vazgec;
    QPushButton* Btn_Kapat;

    void FormShow() override;
    void FormClose() override;
    virtual void Btn_KaydetClick() = 0;
    // Cancels the pending edit and rolls the transaction back.
    void Btn_VazgecClick();
    virtual void Btn_KapatClick();

protected:
    TKayitPenceresi(qv::data::DataSet* dataSet, qv::data::Transaction* transaction, QWidget* parent);

    QPushButton* button(const char* name, const QString& text);
    QFormLayout* form() const { return m_form; }
    // Lays the pages and buttons out once the window's own parts exist: the
    // list model, the record page's rows and its command buttons.
    void kur(qv::data::DataSetModel* model, const QString& listCaption, const QString& recordCaption,
             const QList<QPushButton*>& commands, QWidget* recordNote, int height);

    void beginRecord(QWidget* focus);
    void endRecord();
    void rereadList();
    // "&Kapat" after the window's own checks: a pending edit is asked about
    // (Yes posts and commits, No cancels and rolls back), then it closes.
    void closeAsking();

    bool FormCloseQuery() override { return m_closing; }
    void reject() override;

    QPointer<qv::data::DataSet> m_ds;
    qv::data::Transaction* m_tr;
    qv::data::Binder* m_binder;

private:
    QFormLayout* m_form;
    QList<QPushButton*> m_commands;
    bool m_closing = false;
};

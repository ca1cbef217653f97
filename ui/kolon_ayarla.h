#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
#include <QTableView>

// Which list's grid the column chooser edits (1 accounts, 2 products,
// 3 invoices, 4 waybills, 5 receipts, 6 account movements, 7 stock
// movements, 100 order lines, 200 cash movements, 201 cash vouchers, 202 bank
// movements, 203 bank vouchers, 204 cheque and note payrolls). The calling
// list sets it just before Kolon_Ayarla_Ac; nothing resets it.
inline int Kolon_Kaynak = 0;

// A list window hands its grid view over under its code when it is built;
// the registration ends by itself when the view is destroyed.
void Kolon_Kaynak_Kaydet(int kaynak, QTableView* view);
// The grid registered under a code, null when none is.
QTableView* Kolon_Kaynak_Grid(int kaynak);

class TFrm_Kolon_Ayarla;
inline TFrm_Kolon_Ayarla* Frm_Kolon_Ayarla = nullptr;

// "Kolon Gizle/Göster": one entry per column of the grid, ticked while the
// column is visible; a tick shows or hides that column at once.
class TFrm_Kolon_Ayarla : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Kolon_Ayarla(QWidget* parent = nullptr);
    ~TFrm_Kolon_Ayarla() override;

    QLabel* Label1;
    QListWidget* CheckListBox1;
    QPushButton* cxButton1; // "Kapat"

    void FormShow();
    void CheckListBox1ClickCheck(QListWidgetItem* item);
    void cxButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QTableView> m_view;
    bool m_filling = false;
    qv::ui::TekOrnek<TFrm_Kolon_Ayarla> m_tek{Frm_Kolon_Ayarla};
};

// Opens the chooser modally for the grid of Kolon_Kaynak, over the window
// that asks (the active window when none is named).
void Kolon_Ayarla_Ac(QWidget* parent = nullptr);

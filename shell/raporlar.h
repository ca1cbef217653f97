#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// A report of the tree: its number and the main window's command that opens
// it (the command sets its window's report kind and checks the rights).
struct RaporDugumu {
    int numara = -1;
    QString alan;  // the command's area ("CariRapor", ...)
    QString komut; // its caption
};
// The report of a number; an empty area for a group (-1) or an unknown one.
RaporDugumu raporDugumu(int numara);

class TFrm_Raporlar;
inline TFrm_Raporlar* Frm_Raporlar = nullptr;

// "Raporlar": the report windows of the account, stock, waybill, invoice,
// cash and bank areas as one tree. A report is enabled while its command has
// a window; opening it is running that command.
class TFrm_Raporlar : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Raporlar(QWidget* parent = nullptr);
    ~TFrm_Raporlar() override;

    QTreeWidget* TreeView1;
    QPushButton* bt_raporla; // "Raporla"
    QPushButton* bt_kapat;   // "Kapat"

    // The report number of the selected node; -1 for a group or none.
    int seciliNumara() const;
    void Raporla();
    void FormShow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void secimDegisti(QTreeWidgetItem* item);
    qv::ui::TekOrnek<TFrm_Raporlar> m_tek;
};

void Raporlar_Ac();

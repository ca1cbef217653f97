#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv::data {
class DataSet;
}

// Which templates the chooser lists: 0 every template of the program's
// "Rapor" folder, 1 the label templates of "Rapor/Barkod". Set by the caller
// just before the opener; back to 0 when the chooser closes.
inline int Tasarim_Turu = 0;

// What the label printer hands the chooser: its label rows for "Fr_FU"
// (read again before each use) and the settings row for "Fr_FT" (the
// company's own when empty).
struct EtiketSlotlari {
    qv::data::DataSet* etiketler = nullptr;
    qv::data::DataSet* ayarlar = nullptr;
};

// "Çıktı Tasarla": the folders and template files under the program's
// "Rapor" folder; the chosen one designed or previewed. Nothing outside that
// folder can be chosen.
class TFRMTANIMLIRAPOR : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFRMTANIMLIRAPOR(QWidget* parent = nullptr, EtiketSlotlari slotlar = {});
    ~TFRMTANIMLIRAPOR() override;

    QTreeWidget* DirectoryListBox1;
    QListWidget* FileListBox1;
    QPushButton* bt_tasarla; // " &Tasarla"
    QPushButton* bt_yazdir;  // "&Yazdır"
    QPushButton* bt_kapat;   // "&Kapat"
    QString WPath;

    // The selected template's path; empty when none is.
    QString seciliDosya() const;
    // Shows the templates of a folder under "Rapor" and selects its first.
    void klasoreGit(const QString& klasor);
    void Tasarla();
    void Yazdir();
    void FormShow() override;
    void FormClose() override;

private:
    bool hazirla();

    void klasorleriDoldur(QTreeWidgetItem* ust, const QString& yol);
    EtiketSlotlari m_slotlar;
};

// Opens the chooser modally for Tasarim_Turu.
void TanimliRapor_Ac(QWidget* parent = nullptr);
// The label printer's entry: the label templates with its label rows.
void TanimliRapor_Etiket_Ac(QWidget* parent, EtiketSlotlari slotlar);

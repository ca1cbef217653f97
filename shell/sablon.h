#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace qv::data {
class Binder;
class DataSet;
class DataSetModel;
} // namespace qv::data

namespace qv::report {
class MemoryTable;
}

// The template kind the chooser lists (SABLON.ISLEM_YERI): 1 invoice,
// 2 waybill, 3 labels, 4 order, 5 to 8 payrolls by payroll type, 9 receipt.
// Set by the caller just before Sablon_Ac; the chooser sets it back to 0.
inline int Sablon_Turu = 0;

class TFrm_Sablon;
inline TFrm_Sablon* Frm_Sablon = nullptr;

// The print-template chooser "Yazdır": the templates registered for one kind,
// their rows kept here, and the document that is current in the shared
// datasets printed through the chosen one.
class TFrm_Sablon : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Sablon(QWidget* parent = nullptr);
    ~TFrm_Sablon() override;

    QTableView* cxGrid1DBTableView1;
    QLabel* lbl_kayit_sayisi;  // the grid footer's count
    QLabel* cxDBLabel1;        // DOSYA_YOLU of the current row, bold
    QCheckBox* cxCheckBox1;    // "Aynı Stokları Birleştir", invoices only
    QPushButton* btn26;        // "Şablon &Ekle"
    QPushButton* btn27;        // "&Düzenle"
    QPushButton* cxButton4;    // "&Kopyala"
    QPushButton* btn28;        // "Şablon &Sil"
    QPushButton* cxButton51;   // "Yazdır"
    QPushButton* cxButton2;    // "Çıktı Tasarla"
    QPushButton* cxButton1;    // "&Kapat"

    void FormShow() override;
    // Every way of closing (Kapat, Esc, the title bar) ends here.
    void FormClose() override;
    void btn26Click();
    void btn27Click();
    void cxButton4Click();
    void btn28Click();
    void cxButton51Click();
    void cxButton2Click();
    void cxButton1Click();

    // Posts and refreshes the document of the current kind, merges invoice
    // lines when asked, binds the report slots and marks the document
    // printed. For printing, the chosen template is loaded first: a template
    // that cannot be loaded is reported and nothing of the document is
    // touched. False when it stopped with a message.
    bool Sablon_Hazirla(bool forDesign = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrent();
    QString templatePath() const;

    qv::data::DataSetModel* m_model;
    qv::ui::TekOrnek<TFrm_Sablon> m_tek{Frm_Sablon};
};

// Labels: posts the label queue's current row, reads the queue again and
// binds it to "Fr_FU" and the settings row to "Fr_FT".
void Barkod_Slotlarini_Bagla();

// Opens the chooser modally for Sablon_Turu.
void Sablon_Ac();

class TFrm_Sablon_Kayit;
inline TFrm_Sablon_Kayit* Frm_Sablon_Kayit = nullptr;

// Edits the current SABLON row, which the caller has put into edit or insert.
class TFrm_Sablon_Kayit : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Sablon_Kayit(QWidget* parent = nullptr);
    ~TFrm_Sablon_Kayit() override;

    QLineEdit* cxDBTextEdit1;      // "Şablon Adı :" (ACIKLAMA)
    QLineEdit* cxDBButtonEdit1;    // "Dosya Yolu :" (DOSYA_YOLU)
    QToolButton* btn_dosya_sec;    // the path's ellipsis button
    QComboBox* cxDBComboBox1;      // SORGU_GRUP, kept out of sight
    QPushButton* btn_kaydet;       // "Kaydet" (F2)
    QPushButton* btn_vazgec;       // "Vazgeç" (F3)

    void btn_dosya_secClick();
    void btn_kaydetClick();
    void btn_vazgecClick();

protected:
    void reject() override;

private:
    qv::data::Binder* m_binder;
    bool m_closing = false;
    qv::ui::TekOrnek<TFrm_Sablon_Kayit> m_tek{Frm_Sablon_Kayit};
};

void Sablon_Kayit_Ac();

// Asks for a file (or folder) with the given title; empty when cancelled.
QString Klasor_Sec(const QString& title);

// Merges the lines of an invoice by product into the table: one row per
// product in the order products first occur, the quantity and the amounts
// summed, the other fields taken from the product's first line. Lines
// without a product are never merged with one another.
void Fatura_Stok_Birlestir(qv::data::DataSet& lines, qv::report::MemoryTable& out);

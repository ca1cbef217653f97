#pragma once

#include "ui/listepenceresi.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The picker's answer: the chosen account's title and its ID as text; both
// empty when nothing was chosen. Callers take the account by Secilen_Cari_Id:
// two accounts may share a title.
inline QString Secilen_Cari_Unvan;
inline QString Secilen_Cari_Id;

class TFrm_Cari_Sec;
inline TFrm_Cari_Sec* Frm_Cari_Sec = nullptr;

// The account picker: looks accounts up by code, title and group, shows their
// balances, can create one through the account card, and answers with the
// account chosen.
class TFrm_Cari_Sec : public qv::ui::ListeDiyalogu {
    Q_OBJECT
public:
    explicit TFrm_Cari_Sec(QWidget* parent = nullptr);
    ~TFrm_Cari_Sec() override;

    // Criteria.
    QLineEdit* Sorgu_KODU;      // "Cari Kodu "
    QLineEdit* Sorgu_ADI;       // "Adı/Ünvanı"
    QComboBox* Sorgu_GRUP_ID;   // "Grup Adı"
    QComboBox* Sorgu_bolge_id;  // "Bölge Adı" (shown; the query leaves it alone)
    QComboBox* Sorgu_SIRALA;    // "Sıralama"

    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_bakiye_toplam;
    QPushButton* cxButton2; // "Sorgula (F5)"
    QPushButton* cxButton9; // "<< Cari Seç"
    QPushButton* cxButton7; // "Yeni"
    QPushButton* cxButton8; // "Kapat"

    // The picker's own datasets: the result and the group lookup.
    qv::data::DataSet* Tbl_Cari_Liste;
    qv::data::DataSet* Tbl_Cari_Grup;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void cxButton2Click();
    void cxButton9Click();
    void cxButton7Click();
    void cxButton8Click();

private:
    qv::ui::TekOrnek<TFrm_Cari_Sec> m_tek;
};

// Shows the picker modally; true when an account was chosen. Does nothing
// (false) while the picker is already open.
bool Cari_Sec_Ac(QWidget* parent);
// A report's "Seç": the chosen account's title into the editor, left alone
// when nothing was chosen.
void Cari_Sec_Unvan(QWidget* parent, QLineEdit* unvan);
// Picks an account into a column of a row: the chosen account's ID goes into
// the column (the row is put in edit and posted). False, and the row left as
// it was, when nothing was chosen.
bool Cari_Sec_Ata(QWidget* parent, qv::data::DataSet* row, const QString& column = QStringLiteral("CARI_ID"));

#pragma once

#include "ui/listepenceresi.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TFrm_Banka_Liste;
inline TFrm_Banka_Liste* Frm_Banka_Liste = nullptr;

// The bank accounts with their balances; creates, copies, edits, views and
// deletes accounts and exports the list. Modeless and single.
class TFrm_Banka_Liste : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Banka_Liste(QWidget* parent = nullptr);
    ~TFrm_Banka_Liste() override;

    QLineEdit* Sorgu_KODU;   // "Kodu"
    QLineEdit* Sorgu_ADI;    // "Banka Adı"
    QComboBox* Sorgu_SIRALA; // "Sıralama"

    QPushButton* cxButton1;  // "Sorgula"
    QPushButton* cxButton7;  // "&Yeni"
    QPushButton* cxButton36; // "&Kopyala"
    QPushButton* cxButton2;  // "&Düzenle"
    QPushButton* cxButton3;  // "İ&ncele"
    QPushButton* cxButton4;  // "&Sil"
    QPushButton* cxButton24; // "&Hareketler"
    QPushButton* cxButton26; // "Excel'e &Aktar >>"
    QPushButton* cxButton5;  // "KAPAT"

    void FormShow() override;
    void cxButton1Click();
    void cxButton7Click();
    void cxButton36Click();
    void cxButton2Click();
    void cxButton3Click();
    void cxButton4Click();
    void cxButton26Click();
    void cxButton5Click();

private:
    bool found(const QString& refusal);

    qv::ui::TekOrnek<TFrm_Banka_Liste> m_tek;
};

// Opens the bank account list (modeless), or does nothing while it is open.
void Banka_Liste_Ac();

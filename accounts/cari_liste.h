#pragma once

#include "ui/listepenceresi.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Windows of other parts that the list opens, once they exist (the buttons
// that need them stay disabled until then): the account movement list and
// the stock movement list, each for the current account.
inline std::function<void(qint64 cariId)> Cari_Hareket_Goster;
inline std::function<void(qint64 cariId)> Stok_Hareket_Cari_Goster;

// The account list: accounts by code, title, group, region and tax number
// with their balances; creates, copies, edits, views and deletes accounts and
// exports the list. Modeless and single.
class TFrm_Cari_Liste;
inline TFrm_Cari_Liste* Frm_Cari_Liste = nullptr;

class TFrm_Cari_Liste : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Cari_Liste(QWidget* parent = nullptr);
    ~TFrm_Cari_Liste() override;

    QLabel* lbl_yardim;
    // Criteria.
    QLineEdit* Sorgu_KODU;     // "Kodu "
    QLineEdit* Sorgu_UNVANI;   // "Ünvanı "
    QComboBox* Sorgu_GRUP_ID;  // "Grup Adı"
    QComboBox* Sorgu_bolge_id; // "Bölge"
    QLineEdit* Sorgu_VKN;      // "VKN/TCKN"
    QComboBox* Sorgu_SIRALA;   // "Sıralama"

    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_bakiye_toplam;

    QPushButton* cxButton7;  // "&Yeni"
    QPushButton* cxButton36; // "&Kopyala"
    QPushButton* cxButton2;  // "&Düzenle"
    QPushButton* cxButton3;  // "İ&ncele"
    QPushButton* cxButton4;  // "&Sil"
    QPushButton* cxButton24; // "&Cari Hareketler"
    QPushButton* cxButton6;  // "&Stok Hareketler"
    QPushButton* cxButton35; // "Excel'den Aktar"
    QPushButton* cxButton26; // "Excel'e &Aktar"
    QPushButton* btn8;       // "Kolon &Gizle/Göster"
    QPushButton* cxButton1;  // "Sorgula"
    QPushButton* cxButton5;  // "KAPAT"

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void cxButton1Click();
    void cxButton7Click();
    void cxButton36Click();
    void cxButton2Click();
    void cxButton3Click();
    void cxButton4Click();
    void cxButton24Click();
    void cxButton6Click();
    void cxButton35Click();
    void cxButton26Click();
    void btn8Click();
    void cxButton5Click();

private:
    bool found();

    qv::ui::TekOrnek<TFrm_Cari_Liste> m_tek;
};

// Opens the account list (modeless), or does nothing while it is open.
void Cari_Liste_Ac();

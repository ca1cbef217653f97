#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qv::data {
class DataSetModel;
}

// Windows of other parts that the list opens, once they exist (the buttons
// that need them stay disabled until then): the account movement list and
// the stock movement list, each for the current account, and the account
// import from Excel.
inline std::function<void(qint64 cariId)> Cari_Hareket_Goster;
inline std::function<void(qint64 cariId)> Stok_Hareket_Cari_Goster;
inline std::function<void()> Cari_Excel_Aktar;

// The account list: accounts by code, title, group, region and tax number
// with their balances; creates, copies, edits, views and deletes accounts and
// exports the list. Modeless and single.
class TFrm_Cari_Liste : public QWidget {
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

    QTableView* cxGrid1;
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

    qv::data::DataSetModel* model() const { return m_model; }

    void FormCreate();
    void FormShow();
    void FormClose();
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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool hasRows() const;
    qint64 currentId() const;
    bool found();
    void updateFooter();

    qv::data::DataSetModel* m_model;
    bool m_shown = false;
    bool m_closed = false;
};

inline TFrm_Cari_Liste* Frm_Cari_Liste = nullptr;

// Opens the account list (modeless), or does nothing while it is open.
void Cari_Liste_Ac();

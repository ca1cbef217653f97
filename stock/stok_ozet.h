#pragma once

#include <QDialog>

class QPushButton;
class QTableView;

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

// "Stok Özet Listesi": the monthly quantities in, or out, of every product
// over the current year, from the database's STOK_AYLIK_MIKTAR. Empty until
// one of the two lists is asked for. Reads only; modal.
class TFrm_Stok_Ozet_Liste : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Stok_Ozet_Liste(QWidget* parent = nullptr);
    ~TFrm_Stok_Ozet_Liste() override;

    QTableView* cxGrid1;
    QPushButton* bt_giris;   // "STOK GİRİŞ LİSTE"
    QPushButton* bt_cikis;   // "STOK ÇIKIŞ LİSTE"
    QPushButton* cxButton26; // "Excel'e Aktar >>"
    QPushButton* bt_kapat;   // "KAPAT"

    qv::data::DataSet* Tbl_Stok_Ozet;
    qv::data::DataSetModel* model() const { return m_model; }

    void FormCreate();
    // 1 quantities in, 2 quantities out.
    void Listele(int girisCikis);
    void cxButton26Click();
    // The close handler.
    void left();

    // Every way of closing (KAPAT, Esc, the title bar) ends here.
    void done(int result) override;

private:
    qv::data::DataSetModel* m_model;
    bool m_closed = false;
};

inline TFrm_Stok_Ozet_Liste* Frm_Stok_Ozet_Liste = nullptr;

// The main window's "Ürün  Özet Listesi": opens the summary modally, or does
// nothing while it is open.
void Stok_Ozet_Liste_Ac(QWidget* parent = nullptr);

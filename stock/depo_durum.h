#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

// The product the per-warehouse window shows; -1 when none.
inline qint64 Depo_Durum_Stok_Id = -1;

// "Depo Stok Durum": one product's quantities in, out and on hand per
// warehouse, summed from the movement ledger. Reads only; modal.
class TFrm_Depo_Durum : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Depo_Durum(QWidget* parent = nullptr);
    ~TFrm_Depo_Durum() override;

    QTableView* cxGrid1;
    // Footer: the sums of the three quantities.
    QLabel* lbl_mevcut_toplam;
    QLabel* lbl_giris_toplam;
    QLabel* lbl_cikis_toplam;

    QPushButton* cxButton26; // "Excel'e Aktar >>"
    QPushButton* bt_kapat;   // "KAPAT"

    qv::data::DataSet* Tbl_Depo_Durum;
    qv::data::DataSetModel* model() const { return m_model; }

    void FormShow();
    void FormClose();
    void cxButton26Click();

    // Every way of closing (KAPAT, Esc, the title bar) ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    qv::data::DataSetModel* m_model;
    bool m_shown = false;
    bool m_closed = false;
};

inline TFrm_Depo_Durum* Frm_Depo_Durum = nullptr;

// "Depo Durum" of every window that shows a product: the product's stock per
// warehouse, modally. Does nothing without a product (stokId <= 0) or while
// the window is open.
void Depo_Durum_Ac(QWidget* parent, qint64 stokId);

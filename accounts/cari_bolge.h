#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace qv::accounts {
class Grid;
}

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

// The regions accounts are sorted into (CARI_BOLGE through Tbl_Cari_Bolge,
// Tr_Tanim), edited in place in a grid.
class TFrm_Cari_Bolge : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Cari_Bolge(QWidget* parent = nullptr);
    ~TFrm_Cari_Bolge() override;

    qv::accounts::Grid* cxGrid1;
    QLabel* lbl_kayit_sayisi; // the footer's count
    QPushButton* btn_kayit_ekle;
    QPushButton* btn_kayit_sil;
    QPushButton* btn_kaydet;
    QPushButton* btn_iptal;

    qv::data::DataSetModel* model() const { return m_model; }

    void FormShow();
    void KayitEkleClick();
    void KayitSilClick();
    void KaydetClick();
    void IptalClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void dropChanges();
    void updateFooter();

    qv::data::DataSet* m_ds;
    qv::data::DataSetModel* m_model;
    bool m_shown = false;
    bool m_done = false;
};

inline TFrm_Cari_Bolge* Frm_Cari_Bolge = nullptr;

// Opens the region editor modally.
void Cari_Bolge_Ac(QWidget* parent);

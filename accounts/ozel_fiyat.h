#pragma once

#include "ui/pencere.h"
#include "data/numeric.h"

#include <QDialog>

#include <functional>
#include <optional>

class QIdentityProxyModel;
class QPushButton;

namespace qv::accounts {
class Grid;
}

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

// The product card of the stock side, once it exists: a new product (inserted,
// posted and shown modally), and one product shown read-only. The buttons that
// need them stay disabled until then.
inline std::function<void(QWidget* parent)> Ozel_Fiyat_Yeni_Urun;
inline std::function<void(QWidget* parent, qint64 stokId)> Ozel_Fiyat_Urun_Incele;

class TFrm_Ozel_Fiyat;
inline TFrm_Ozel_Fiyat* Frm_Ozel_Fiyat = nullptr;

// The special prices of the account on the account card: purchase and sales
// price per product, edited in the card's transaction, so the card's
// "Kaydet" keeps them and its "İptal" drops them.
class TFrm_Ozel_Fiyat : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Ozel_Fiyat(QWidget* parent = nullptr);
    ~TFrm_Ozel_Fiyat() override;

    qv::accounts::Grid* cxGrid1;
    QPushButton* cxButton3; // "Fiyat Ekle"
    QPushButton* cxButton4; // "Fiyat Sil"
    QPushButton* cxButton1; // "Tümünü Sil"
    QPushButton* cxButton5; // "Ürün Ekle"
    QPushButton* cxButton6; // "Stok Kartı"
    QPushButton* cxButton2; // "Kapat"

    // The products offered in "Ürün Adı", by name.
    qv::data::DataSet* Tbl_Stok;
    qv::data::DataSetModel* model() const { return m_model; }
    QIdentityProxyModel* gridModel() const { return m_proxy; }

    void FormShow() override;
    void FormClose() override;
    void cxButton3Click();
    void cxButton4Click();
    void cxButton1Click();
    void cxButton5Click();
    void cxButton6Click();
    void cxButton2Click();

private:
    void loadProducts();

    qv::data::DataSet* m_ds;
    qv::data::DataSetModel* m_model;
    QIdentityProxyModel* m_proxy;
    qv::ui::TekOrnek<TFrm_Ozel_Fiyat> m_tek{Frm_Ozel_Fiyat};
};

// Opens the special prices of the account card's current account, modally.
void Ozel_Fiyat_Ac(QWidget* parent);

// The special price of an account for a product, as document lines read it:
// the purchase price for a line of direction 1 (in), the sales price for 2
// (out), from the first row kept for the pair; none without a row. A row
// always wins over the card price, so an empty price in it reads as 0. Reads
// committed prices only (the list transaction).
std::optional<qv::data::Numeric> Ozel_Fiyat_Bul(qint64 cariId, qint64 stokId, int girisCikis);

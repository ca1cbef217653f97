#pragma once

#include "ui/listepenceresi.h"

#include <QString>
#include <QVariant>

#include <functional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The movement list for a product, once that window exists: it shows the
// list filtered on the product's code and name. "Ürün Hareket" stays
// disabled until then.
inline std::function<void(QWidget* parent, const QString& stokKodu, const QString& stokAdi)> Stok_Bakiye_Urun_Hareket;

// The product status list ("Ürün Durum Listesi"): quantities in, out and on
// hand per warehouse and product, summed from the movement ledger, with
// criteria and a choice of stock levels. Reads only; modeless, single and on
// top.
class TFrm_Stok_Bakiye;
inline TFrm_Stok_Bakiye* Frm_Stok_Bakiye = nullptr;

class TFrm_Stok_Bakiye : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Stok_Bakiye(QWidget* parent = nullptr);
    ~TFrm_Stok_Bakiye() override;

    // Criteria.
    QDateEdit* Sorgu_ftarih; // the period: both ends or none
    QDateEdit* Sorgu_etarih;
    QComboBox* Sorgu_depo_id;
    QLineEdit* Sorgu_urun_kodu;
    QLineEdit* Sorgu_urun_adi;
    QComboBox* Sorgu_urun_grup;
    QComboBox* Sorgu_cari_id;
    QLineEdit* Sorgu_ozel_alan1;
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    // One product only, when set by an opener; no control shows it.
    QVariant Sorgu_stok_id;
    // The level filter `diger`: the button ids are its values 0, 1, 2, 3, 5, 6.
    QButtonGroup* Sorgu_diger;

    // Footer: row count and the sums of the three quantities.
    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_giris_toplam;
    QLabel* lbl_cikis_toplam;
    QLabel* lbl_mevcut_toplam;

    QPushButton* cxButton2;  // "Sorgula"
    QPushButton* cxButton24; // "Ürün Hareket"
    QPushButton* cxButton26; // "Excel'e Aktar >>"
    QPushButton* bt_kapat;   // "KAPAT"

    qv::data::DataSet* Tbl_Stok_Bakiye;
    qv::data::DataSet* Tbl_Depo;
    qv::data::DataSet* Tbl_Stok_Grup;

    int diger() const;
    void setDiger(int value);

    void FormCreate();
    void FormClose() override;
    void cxButton2Click();
    void cxButton24Click();
    void cxButton26Click();

    // Where a query's sums come from: the kept balances, the kept monthly
    // rows, or the ledger itself.
    enum class Kaynak { Bakiye, Aylik, Hareket };

private:
    qv::ui::TekOrnek<TFrm_Stok_Bakiye> m_tek;
    Kaynak m_kaynakTuru = Kaynak::Bakiye; // the last query's
};

// The main window's "Ürün Durum Listesi": opens the list, or does nothing
// while it is open.
void Stok_Bakiye_Ac();

namespace qv::stock {
// A quantity figure of a footer, in the quantity format.
QString miktarToplami(const qv::data::Numeric& toplam);
} // namespace qv::stock

#pragma once

#include "ui/listepenceresi.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace qv::data {
class DataSetFilterModel;
class DataSetModel;
}

class TFrm_Barkod_Yazdir;
inline TFrm_Barkod_Yazdir* Frm_Barkod_Yazdir = nullptr;

// "Barkod Yazdır": the label queue (BARKOD, the data module's Tbl_Barkod in
// Tr_Edit1) filled from a product query and printed through the template
// chooser's label templates. Queue edits are committed as each is posted,
// so nothing typed here waits on another window's save or is lost by its
// cancel.
class TFrm_Barkod_Yazdir : public qv::ui::ListeDiyalogu {
    Q_OBJECT
public:
    explicit TFrm_Barkod_Yazdir(QWidget* parent = nullptr);
    ~TFrm_Barkod_Yazdir() override;

    QTabWidget* cxPageControl1; // "Ürün Listesi", "Barkod Yazdır"
    // Product query.
    QLineEdit* Sorgu_STOK_KODU; // "Barkod": a contains-match on the barcode
    QLineEdit* Sorgu_STOK_ADI;  // "Ürün Adı "
    QComboBox* Sorgu_GRUP_ID;   // "Kategori"
    QComboBox* Sorgu_SIRALA;    // "Sıralama"
    qv::data::DataSet* Tbl_Urun;

    QPushButton* cxButton2;  // "Sorgula"
    QPushButton* cxButton3;  // "Seçili Ürünü Aktar >"
    QPushButton* cxButton4;  // "Tüm Ürünleri Aktar >>"
    QPushButton* cxButton7;  // "&Yeni"
    QPushButton* cxButton36; // "&Kopyala"
    QPushButton* cxButton25; // "&Düzenle"
    QPushButton* cxButton13; // "İ&ncele"
    QPushButton* cxButton14; // "&Sil"
    QPushButton* cxButton5;  // "<< Excel'den Aktar"
    QPushButton* cxButton6;  // "Excel'e Aktar >>"

    // The queue.
    QTableView* cxGrid2;
    QLabel* lbl_toplam;      // the queue's footer: rows and labels
    QPushButton* cxButton8;  // "Barkod Etiket Yazdır"
    QPushButton* cxButton9;  // "Seçili Ürünü Sil"
    QPushButton* cxButton10; // "Tüm Ürünleri Sil"
    QPushButton* cxButton11; // "Excel'e Aktar" (the queue)
    QLineEdit* ed_filtre2;   // the queue grid's filter
    QPushButton* bt_kayit_ara;        // "Kayıt Ara"
    QPushButton* bt_filtre_iptal;     // "Filtreleme İptal"
    QPushButton* bt_siralama_iptal;   // "Sıralama İptal"
    QPushButton* cxButton40; // "KAPAT"

    void FormShow() override;
    void FormClose() override;
    void cxButton2Click();
    void cxButton3Click();
    void cxButton4Click();
    void cxButton8Click();
    void cxButton9Click();
    void cxButton10Click();

private:
    bool bulundu(const QString& mesaj);
    void kuyruguOku();
    void toplamiYaz();

    qv::data::DataSetModel* m_kuyruk;
    qv::data::DataSetFilterModel* m_kuyrukSuzgec;
    qv::ui::TekOrnek<TFrm_Barkod_Yazdir> m_tek;
};

// Shows the label window modally on its first page; nothing while it is open.
void Barkod_Yazdir_Ac(QWidget* parent = nullptr);
// Adds one label of the product to the queue and commits it; when the
// product no longer exists, says so and queues nothing (false).
bool Barkod_Kuyruguna_Ekle(qint64 stokId);
// The label queue printed (or designed, `tasarla`) with a label template
// file, as the free report chooser prints its label folder: "Fr_FU" the
// queue, "Fr_FT" the settings row.
bool Barkod_Etiket_Yazdir(const QString& sablonDosyasi, bool tasarla, QWidget* parent = nullptr);

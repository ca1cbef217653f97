#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class BelgeHostu;

namespace qv::data {
class Binder;
class DataSet;
class DataSetModel;
} // namespace qv::data

class TFaturaSatirModeli;
namespace qv::shell {
struct SatirDugmesiTanimi;
}

// The line grid of a document window with everything that adds, prices,
// changes or removes its lines, on the family's datasets and line targets
// (the invoice's first). Every change is posted at once and the database's
// figures are read back.
class TFaturaSatirlari : public QWidget {
    Q_OBJECT
public:
    explicit TFaturaSatirlari(BelgeHostu* belge);
    ~TFaturaSatirlari() override;

    // Called by the window when it shows: the description editor follows the
    // line count, a view disables the line buttons, lines taken from
    // waybills or orders lock the account.
    void FormShow();
    void FormClose();
    // All lines re-read (after something else in the window changed them).
    void satirlariYenile();

    QTableView* cxGrid1;
    // The family's own names and captions (the waybill's "Hızlı Ürün Ekle"
    // is cxButton9); a button the family has not is hidden.
    QPushButton* bt_ekle; // "Ürün Ekle" (Insert)
    QPushButton* bt_sil;  // "Ürün Sil" (Shift+Delete)
    QPushButton* bt_barkod;      // "&Barkod Okut"
    QPushButton* bt_hizli;       // "Hızlı Ürün Ekle"
    QPushButton* bt_excel;       // "Excel'den Aktar"
    QPushButton* bt_duzenle;     // "Ürün Düzenle"
    QPushButton* bt_fiyat_sec;   // "Fiyat Seç"
    QPushButton* bt_toplu_fiyat; // "Toplu Fiyat Ekle"
    QPushButton* bt_kdv_dahil;   // "Fiyat Kdv &Dahil"
    QPushButton* bt_kdv_haric;   // "Fiyat Kdv &Hariç"
    QPushButton* bt_stok_karti;  // "Stok &Kartı"
    QPushButton* bt_depo_durum;  // "Depo Durum"

    QMenu* pm_excel;
    QAction* mi_excel_barkod; // "Barkod Koduna Göre Aktar"
    QAction* mi_excel_kod;    // "Ürün Koduna Göre Aktar"
    // "Alış Fiyat", "Satış Fiyat", "Fiyat1", "Fiyat2", "Fiyat3" (tags 1..5).
    QMenu* pm_toplu_fiyat;
    QList<QAction*> mi_toplu_fiyat;

    QLineEdit* ed_satir_aciklama; // "Satır Açıklama :"
    QLabel* lbl_satir_sayisi;     // "Toplam Satır: N"
    QLabel* lbl_toplam_tutar;     // sum of "Tutar"

    qv::data::DataSetModel* model() const { return m_model; }

    void bt_ekleClick();
    void bt_silClick();
    void bt_barkodClick();
    void bt_hizliClick();
    void excelAktar(int tur);
    void bt_duzenleClick();
    void bt_fiyat_secClick();
    // "Toplu Fiyat Ekle": the menu takes the settings' price-level names;
    // an item reprices every line from the product cards.
    void topluFiyatMenusu();
    void topluFiyat(int tag);
    void kdvDurumuAyarla(int durum);
    void bt_stok_kartiClick();
    void bt_depo_durumClick();

    // A grid cell of the current line changed (after the model posted it).
    void hucreDegisti(const QString& kolon);
    // The lines' column naming their header.
    QString baslikAnahtari() const;
    bool saltOkunur() const;
    // The line description typed so far goes into the current line.
    void aciklamayiYaz();

private:
    // A button as made, with the family's description of it (none for a
    // button the family does not show).
    struct Dugme {
        QPushButton* buton;
        const qv::shell::SatirDugmesiTanimi* tanim;
    };
    void dugmeleriKur();
    qv::data::DataSet* satirlar() const;
    bool satirVar() const;
    void fiyatDegisti();
    void kartFiyatiniSor();
    // Lines from waybills or orders lock the account; EF_IRSALIYE_YGECER
    // follows the waybill lines only.
    struct Baglar {
        bool irsaliye = false;
        bool siparis = false;
    };
    Baglar baglar() const;
    void kilidiDegerlendir();
    void depolariOku();
    void kolonlariBoyutla();
    QStringList depoAdlari() const;
    void altBilgiyiGoster();
    void butonlariAyarla();

    BelgeHostu* m_belge;
    qv::data::DataSetModel* m_model;
    TFaturaSatirModeli* m_proxy;
    qv::data::Binder* m_binder;
    QList<Dugme> m_dugmeler;
};

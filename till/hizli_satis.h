#pragma once

#include "data/numeric.h"
#include "ui/aramakutusu.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTableView;
class QTimer;
class QWidget;

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

// Steps of the till that later windows take over (line dialogs, held
// sales, discounts, price check, the sale's invoice header). While one is
// empty its button stays disabled.
namespace qv::till {
struct TillKancalari {
    std::function<void()> miktarGiris;   // "MİKTAR": the quantity dialog
    std::function<void()> fiyatGiris;    // "FİYAT": the price dialog
    std::function<void()> indirim;       // "İNDİRİM"
    std::function<void()> fiyatGor;      // "FİYAT GÖR": the price check
    std::function<void()> alinanUrunler; // ALINAN ÜRÜNLER
    std::function<void()> beklet;        // "BEKLET": the sale held
    std::function<void()> bekleyen;      // "BEKLEYEN": the held sales
    std::function<void()> faturaBilgisi; // Fatura Bilgisi
    // A tile's product was added: the quantity dialog, whose "İptal" takes
    // the line away again.
    std::function<void()> karoMiktari;
    // "Stok Kartı Fiyat Güncelle" of a product tile: the tile price dialog;
    // true when the card's price changed (the tiles are built again).
    std::function<bool(qint64 stokId)> karoFiyati;
    // The till shown: the customer display on a second screen.
    std::function<void()> gosterildi;
};
TillKancalari& kancalar();
} // namespace qv::till

// The product tile last pressed with the right mouse button.
inline qint64 Sag_Tik_Urun = 0;

class TFrm_Hizli_Satis;
inline TFrm_Hizli_Satis* Frm_Hizli_Satis = nullptr;

// The till: one open sale at a time, a FATURA header of kind 80 (sale) or 81
// (return) posted before the window opens, every line posted as it is added,
// nothing committed until a payment window takes the money. "KAPAT" and
// SATIŞ İPTAL roll the sale back.
class TFrm_Hizli_Satis : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Hizli_Satis(QWidget* parent = nullptr);
    ~TFrm_Hizli_Satis() override;

    // Information strip.
    QLabel* lbl_kullanici;
    QLabel* lbl_fis_no;
    QLabel* lbl_tarih;
    QLabel* lbl_saat;
    // Entry strip.
    QLineEdit* Ed_Barkod;  // " BARKOD OKUT :(F6)"
    QLineEdit* Ed_Miktar;  // " MİKTAR :(F7)"
    QPushButton* cxButton1;  // "ÜRÜN SEÇ" (F10)
    QPushButton* cxButton10; // ÜRÜN EKLE
    QPushButton* bt_iade;    // "İADE" / "SATIŞ"
    QLineEdit* Ed_Toplam;
    // Customer strip.
    qv::ui::AramaKutusu* Lkp_Cari;
    QComboBox* cb_fiyat_turu;
    QPushButton* bt_cari_bilgi; // Cari Kart Bilgisi
    QPushButton* bt_cari_ekle;  // Cari Kart Ekle
    QPushButton* bt_fatura_bilgi; // Fatura Bilgisi
    QLabel* Pnl_Iade; // "ÜRÜN İADE İŞLEMİ"
    // Lines.
    QTableView* cxGrid1;
    QLabel* lbl_satir_sayisi;
    QLabel* lbl_tutar_toplam;
    QLabel* lbl_iskonto_toplam;
    QPushButton* bt_urun_iptal;  // "ÜRÜN İPTAL" (F8)
    QPushButton* bt_miktar;      // "MİKTAR" (F9)
    QPushButton* bt_fiyat;       // "FİYAT" (F11)
    QPushButton* cxButton13;     // "FİYAT SEÇ" (Alt+F)
    QPushButton* bt_indirim;     // "İNDİRİM" (Alt+D)
    QPushButton* bt_fiyat_gor;   // "FİYAT GÖR" (F12)
    QPushButton* bt_alinan;      // ALINAN ÜRÜNLER
    // Payment bar.
    QPushButton* bt_nakit;       // "NAKİT" (F2)
    QPushButton* bt_kkarti;      // "KREDİ KARTI" (F3)
    QPushButton* bt_veresiye;    // "VERESİYE" (F4)
    QPushButton* bt_parcali;     // "PARÇALI ÖDEME" (Alt+P)
    QPushButton* bt_beklet;      // "BEKLET" (Ctrl+F10)
    QPushButton* bt_bekleyen;    // "BEKLEYEN" (Ctrl+F11)
    QPushButton* bt_satis_iptal; // SATIŞ İPTAL
    QPushButton* bt_kapat;       // "KAPAT" (F5)
    // Tiles.
    QWidget* Pnl_Gruplar;
    QWidget* Pnl_Urunler;
    QList<QFrame*> gruppaneller;
    QList<QFrame*> ServerPanelleri;
    QMenu* pm_urun; // "Stok Kartı Fiyat Güncelle"
    QTimer* Timer1;

    void FormShow() override;
    // Enter in the barcode box.
    void Ed_BarkodKeyPress();
    // The key map; true when a step of it acted.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Adds a line for a product, as a tile does.
    void UrunEkle(qint64 stokId);
    // The tiles of the first group (or of `grup`).
    void GrupStokGuncel();
    void UrunleriGetir();
    void grup_tiklandi(qint64 prId);
    // The banner and the return button after the header's kind.
    void IadeModuGuncel();

    void cxButton1Click();   // product picker
    void cxButton10Click();  // new product card
    void bt_iadeClick();
    void bt_urun_iptalClick();
    void cxButton13Click();
    void bt_cari_bilgiClick();
    void bt_cari_ekleClick();
    // The payment windows; afterwards the till follows the header.
    void odemeAl(const std::function<void()>& acici);
    void bt_satis_iptalClick();
    void bt_kapatClick();
    void cariDegisti();
    void fiyatTuruDegisti(int index);
    void Timer1Timer();

    // The sale's figures on the screen after a line or the header changed.
    void toplamlariGoster();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void reject() override;

private:
    // The shared lines; the product of a scan or a tile.
    qv::data::DataSet* satirlar() const;
    qv::data::DataSet* baslik() const;
    void satirOlustur(qint64 stokId, const QString& barkod, const qv::data::Numeric& miktar,
                      const std::optional<qv::data::Numeric>& koddanFiyat);
    bool urunOku(qint64 id);
    std::optional<qint64> barkodluUrun(const QString& barkod);
    int satirBul(qint64 stokId);
    void miktarEkle(int satir, const qv::data::Numeric& miktar);
    void okutmaBitti();
    void urunBulunamadi(const QString& kartKodu, bool ses);
    qv::data::Numeric kutudakiMiktar() const;
    void dugmeleriAyarla();
    void geriAl();
    void baslikGoster();
    void gruplariGetir();
    void urunFiyatGuncel();
    static void karolariDiz(QWidget* alan, const QList<QFrame*>& karolar, int sol, int ust, int aralik,
                            int sonrakiSol);

    qv::data::DataSet* Tbl_Stok_Sorgu;
    qv::data::DataSet* m_barkodSorgu;
    qv::data::DataSet* m_urun = nullptr; // the product last read, by either
    qv::data::DataSetModel* m_model;
    qint64 m_ilkGrup = 0;
    bool m_kapaniyor = false;
    bool m_yukleniyor = false;
    qv::ui::TekOrnek<TFrm_Hizli_Satis> m_tek{Frm_Hizli_Satis, this};
};

namespace qv::till {
// The open sale went to the integrator as an e-document: it is no longer
// ours to drop or hold, only to close through a payment. True after telling
// the cashier so.
bool GonderilenSatis();

// Starts a new sale header in the shared invoice dataset: kind, direction,
// today, the walk-in customer, the user and the next quick-sale number,
// posted and back in edit.
void Hizli_Satis_Baslik(int girisCikis, int tipi);
} // namespace qv::till

// The till on the header the opener posted; modal.
void Hizli_Satis_Goster(QWidget* parent = nullptr);
// The main window's till commands, the start-up hook and the scale-barcode
// definitions.
void registerTillWindow();

#pragma once

// The UBL-TR invoice import: the choice dialog of the invoice list and the
// import form that matches the file's counterparty and lines to the
// company's account and products and builds the invoice from them.

#include "edocs/ubl_oku.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QAbstractTableModel;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace qv::data {
class DataSetModel;
}

// The import's modes, set by its callers; the integer ones go back to -1
// when the import form closes.
// 2: the file was chosen in the choice dialog (kept; kind and direction from
// the dialog); anything else: downloaded by the incoming e-invoice list
// (deleted on close; a purchase, or a sales return for "IADE").
inline int Aktarim_Kaynagi = -1;
// Counterparty read: 1 the supplier party, 2 the customer party.
inline int Taraf_Dugumu = -1;
inline int Aktar_Giris_Cikis = -1;
// EF_FATURA_TIPI of the new invoice: 1 e-invoice, 3 e-archive invoice.
inline int Aktar_Fatura_Tipi = -1;
// TIPI of the new invoice: 70, 71, 74 or 75.
inline int Aktar_Tipi = -1;
// 1 after the choice dialog took a file.
inline int Dosya_Secildi = -1;
// The file read; cleared on close only when it was downloaded.
inline QString Aktar_Dosya;

class TFrm_ubl_xml_secim;
inline TFrm_ubl_xml_secim* Frm_ubl_xml_secim = nullptr;
class TFrm_EFAktar;
inline TFrm_EFAktar* Frm_EFAktar = nullptr;

// "Ubl-Xml Fatura Aktarım": the e-document kind, the invoice kind and the file.
class TFrm_ubl_xml_secim : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_ubl_xml_secim(QWidget* parent = nullptr);
    ~TFrm_ubl_xml_secim() override;

    QGroupBox* rg_fatura_tipi;   // "  Fatura Tipi Seçiniz ...  "
    QRadioButton* rb_efatura;    // "E-Fatura"
    QRadioButton* rb_earsiv;     // "E-Arşiv Fatura"
    QGroupBox* rg_fatura_turu;   // "  Fatura Türünü Seçiniz ...  "
    QList<QRadioButton*> rb_turler; // "Alış Faturası" .. "Satış İade Faturası"
    QPushButton* bt_aktar;       // "Ubl-Xml Fatura Aktar"
    QPushButton* bt_iptal;       // "İptal"

    void FormShow() override;
    void bt_aktarClick();

private:
    qv::ui::TekOrnek<TFrm_ubl_xml_secim> m_tek{Frm_ubl_xml_secim, this};
};

// A line of the file with what it was matched to.
struct UblAktarSatiri : qv::edocs::UblSatir {
    std::optional<qint64> eslestir_stok_id;
    QString eslestir_kod;
    QString eslestir_stok;
    // 1: learned when the invoice is made; 2: the match came from what was learned.
    int yeni_stok = 1;
};

// "EFatura İçeriye Aktar".
class TFrm_EFAktar : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_EFAktar(QWidget* parent = nullptr);
    ~TFrm_EFAktar() override;

    QLabel* lbl_unvan;          // "Fatura Adı/Ünvanı :"
    QLabel* lbl_cari;           // "Eşleştirilen Cari : "
    QLabel* lbl_vn;             // the tax number
    QPushButton* bt_cari_sec;   // "Cari Eşleştir (Seç)"
    QPushButton* bt_yeni_cari;  // "Yeni Cari Oluştur"
    QPushButton* bt_cari_liste; // "Cari Hesap Listesi"
    QPushButton* bt_aktar;      // "Fatura Aktar"
    QPushButton* bt_kapat;      // "Kapat"
    QTabWidget* sekmeler;
    QWidget* tab_satirlar;      // "Aktarılacak Fatura Satırları"
    QWidget* tab_eslesmeler;    // "Cariye ait eşleştirilen ürünler (Silme İşlemi)"
    QTableView* grid_satirlar;
    QLabel* lbl_satir_sayisi;
    QTableView* grid_eslesmeler;
    QPushButton* bt_secimi_sil; // "Seçimi Sil"
    QPushButton* bt_tumunu_sil; // "Tüm Eşleştirmeleri Sil"

    // The lines' button columns.
    enum Sutun { kIsaret, kKod, kAd, kEsKod, kEsAd, kYeniKart, kStokSec, kSutunSayisi };

    const qv::edocs::UblBaslik& baslik() const { return m_baslik; }
    const QList<UblAktarSatiri>& satirlar() const { return m_satirlar; }
    std::optional<qint64> eslestirCariId() const { return m_cariId; }
    const QString& eslestirCari() const { return m_cari; }

    void FormShow() override;
    void FormClose() override;
    void bt_cari_secClick();
    void bt_yeni_cariClick();
    void bt_cari_listeClick();
    void bt_aktarClick();
    void bt_kapatClick();
    // "EŞLEŞTİR" and "Yeni Stok Oluştur" of a line.
    void eslestirClick(int satir);
    void yeniStokClick(int satir);
    void bt_secimi_silClick();
    void bt_tumunu_silClick();

private:
    void oku();
    void cariyiBul();
    void cariDurumu();
    void satirlariEslestir(bool secimSonrasi);
    void eslesmeleriGoster();
    void basligiGoster();
    void urunuEsle(int satir, const QString& id, const QString& kod, const QString& ad);
    void faturayiKur();
    void ogren();

    qv::edocs::UblBaslik m_baslik;
    QList<UblAktarSatiri> m_satirlar;
    std::optional<qint64> m_cariId;
    QString m_cari;
    bool m_okundu = false;
    QAbstractTableModel* m_model;
    qv::data::DataSetModel* m_eslesmeModel = nullptr;
    qv::ui::TekOrnek<TFrm_EFAktar> m_tek{Frm_EFAktar, this};
};

// The openers: each shows its form modally, nothing while it is open.
void Ubl_Xml_Secim_Goster(QWidget* parent);
void EFAktar_Goster(QWidget* parent);

// The invoice list's "Ubl-Xml Fatura Aktar" and the incoming e-invoice
// list's import get their handlers.
void registerUblAktar();

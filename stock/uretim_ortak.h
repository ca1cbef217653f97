#pragma once

#include "ui/listepenceresi.h"
#include "ui/pencere.h"

#include <QDialog>

#include <QString>
#include <QVariant>

#include <functional>

class QComboBox;
class QPushButton;
class QDateEdit;
class QGridLayout;
class QLineEdit;

namespace qv::data {
class DataSet;
}
namespace qv::platform {
class WindowKeys;
}

namespace qv::stock {

// The frame of the recipe and production order windows: no system buttons,
// Esc does nothing, "Kaydet" (F2) and "İptal" (F3) are the only ways out,
// Enter moves to the next control.
class TUretimDiyalogu : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    ~TUretimDiyalogu() override;

    QPushButton* bt_kaydet; // "Kaydet"
    QPushButton* bt_iptal;  // "İptal"

protected:
    TUretimDiyalogu(QWidget* parent, const char* ad, const QString& baslik);
    bool FormCloseQuery() override { return m_kapaniyor; }
    void reject() override {}
    // Closes the window once "Kaydet" or "İptal" has done its work.
    void bitir(int sonuc);

    qv::platform::WindowKeys* m_tuslar;

private:
    bool m_kapaniyor = false;
};

// A production order's status by name: 1 "BAŞLADI" ... 4 "İPTAL"; empty
// for none or another number.
QString uretimDurumAdi(const QVariant& durum);
// The four statuses as a box's items, each with its number.
void durumlariDoldur(QComboBox* kutu);

// The buttons of a production report: "Sorgula" (F5), the export (its
// caption given) and "KAPAT", named cxButton1 to cxButton3 and tied to the
// list's own actions.
struct RaporDugmeleri {
    QPushButton* sorgula;
    QPushButton* excel;
    QPushButton* kapat;
};
RaporDugmeleri raporDugmeleri(qv::ui::ListePenceresi* liste, const QString& excelBasligi);

// What the row buttons of the recipe and order lists open: a new record, and
// the focused one as a copy, for editing or for viewing.
struct KayitEylemleri {
    std::function<void(QWidget* parent)> yeni;
    std::function<void(QWidget* parent, qint64 id)> kopyala;
    std::function<void(QWidget* parent, qint64 id)> duzenle;
    std::function<void(QWidget* parent, qint64 id)> incele;
    // "Sil" deletes the focused row of this table.
    QString tablo;
};
// The buttons "Sorgula" (F5), "Yeni" (EKLE), "Kopyala" (EKLE), "Düzenle"
// (DEGISTIR), "İncele" (INCELE), "Sil" (SIL), "Excel'e Aktar >>" and
// "KAPAT", named cxButton1 to cxButton8. Each checks its right, then a row:
// "Kayıt bulunamadı !" for a copy (nothing while the list was never run),
// "Kayıt bulunumadı !" for the others. "Sil" asks and deletes in a
// transaction of its own; the list is read again after each change.
struct KayitDugmeleri {
    QPushButton* cxButton1 = nullptr; // "Sorgula"
    QPushButton* cxButton2 = nullptr; // "Yeni"
    QPushButton* cxButton3 = nullptr; // "Kopyala"
    QPushButton* cxButton4 = nullptr; // "Düzenle"
    QPushButton* cxButton5 = nullptr; // "İncele"
    QPushButton* cxButton6 = nullptr; // "Sil"
    QPushButton* cxButton7 = nullptr; // "Excel'e Aktar >>"
    QPushButton* cxButton8 = nullptr; // "KAPAT"
};
KayitDugmeleri kayitDugmeleri(qv::ui::ListePenceresi* liste, KayitEylemleri eylemler);

// What the production order list and the production reports ask for.
struct UretimKriterleri {
    bool sarfDepo = false; // "Girdi Depo" (the order list)
    bool durum = false;    // "Durumu"
    // "Başlama" and "Bitiş" together as one range that either date may lie
    // in; otherwise each is a single day of its own.
    bool aralik = true;
    // The whole work area.
    bool tamEkran = false;
};

// The lists of production orders: their criteria (order number, account,
// recipe, warehouses, status, special codes and dates), each narrowing the
// query with bound values when filled.
class TUretimListesi : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    ~TUretimListesi() override;

    QLineEdit* Sorgu_PARTI_NO;    // "Üretim Emri"
    QLineEdit* Sorgu_CARI;        // "Cari Hesap"
    QLineEdit* Sorgu_RECETE;      // "Reçete Adı"
    QComboBox* Sorgu_SARF_DEPO = nullptr; // "Girdi Depo"
    QComboBox* Sorgu_URETIM_DEPO; // "Çıktı Depo"
    QComboBox* Sorgu_DURUMU = nullptr;
    QLineEdit* Sorgu_OZEL_KOD1;
    QLineEdit* Sorgu_OZEL_KOD2;
    QLineEdit* Sorgu_OZEL_KOD3;
    QDateEdit* Sorgu_TARIH;
    QDateEdit* Sorgu_BASLANGIC;
    QDateEdit* Sorgu_BITIS;
    QDateEdit* Sorgu_TESLIM;
    qv::data::DataSet* Tbl_Depo;

    void FormClose() override;

protected:
    TUretimListesi(QWidget* parent, const QString& ad, UretimKriterleri kriterler);
    // The criteria laid out in a grid, for the window's layout.
    QGridLayout* kriterIzgarasi();

private:
    UretimKriterleri m_kriterler;
};

} // namespace qv::stock

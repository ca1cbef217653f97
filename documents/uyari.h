#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace qv::data {
class DataSet;
class DataSetFilterModel;
} // namespace qv::data
namespace qv::ui {
class KodluModel;
}

class TFrm_Uyari;
inline TFrm_Uyari* Frm_Uyari = nullptr;

// Which list the date-range dialog rebuilds: 1 the accounts, 2 the cash page.
inline int Sorgu_Turu = 0;

// "Hatırlatıcı": what needs attention today, on four pages: account and cash
// movements falling due, products to reorder per warehouse, outgoing
// waybills not yet invoiced. A listed document opens read-only; a waybill
// is invoiced from here. Modeless, on top, one at a time.
class TFrm_Uyari : public qv::ui::Pencere<QWidget> {
    Q_OBJECT
public:
    explicit TFrm_Uyari(QWidget* parent = nullptr);
    ~TFrm_Uyari() override;

    enum Sayfa { Cari, Kasa, Urun, Irsaliye };

    QTabWidget* cxPageControl1;
    QCheckBox* cb_acilis; // " Açılışta hatırlatıcıyı göster"
    QPushButton* bt_kapat;

    // The page's grid, its filter box and its labelled buttons.
    QTableView* grid(Sayfa s) const { return m_sayfalar[s].grid; }
    QLineEdit* filtre(Sayfa s) const { return m_sayfalar[s].filtre; }
    QPushButton* dugme(Sayfa s, const QString& baslik) const;
    // The current page's rows.
    qv::data::DataSet* Tbl_Rapor1 = nullptr;
    QLabel* alt(Sayfa s) const { return m_sayfalar[s].alt; }

    void Vadesi_Bugun(Sayfa s);
    // The due-date range of the accounts (Sorgu_Turu 1) or cash page (2);
    // null dates give an empty list.
    void Vade_Araligi(int sorguTuru, const QVariant& baslangic, const QVariant& bitis);
    // "Minimum Seviye", "Ekside Olan", "Mevcut Sıfır": the HAVING condition.
    void Urunler(const QString& kosul);
    void Irsaliyeler(bool yediGun);
    void Incele();
    void Faturalandir();

    void FormShow() override;
    void FormClose() override;

private:
    struct SayfaParcalari {
        QTableView* grid = nullptr;
        QLineEdit* filtre = nullptr;
        QLabel* alt = nullptr;
        qv::data::DataSet* ds = nullptr;
        qv::ui::KodluModel* model = nullptr;
        qv::data::DataSetFilterModel* suzgec = nullptr;
        QList<QPushButton*> dugmeler;
    };
    QWidget* sayfaKur(Sayfa s, const QString& baslik, const QStringList& dugmeler);
    void calistir(Sayfa s, const QString& sql, const QVariantList& degerler);
    void sayfaDegisti(int yeni);
    void kayitAra(Sayfa s, const QString& kolon);
    void altToplam(Sayfa s, const QString& kaynak, const QVariantList& degerler);
    bool satirVar(Sayfa s) const;

    SayfaParcalari m_sayfalar[4];
    int m_sayfa = 0;
    qv::ui::TekOrnek<TFrm_Uyari> m_tek;
};

// "Sorgulama": the two dates of a due-date range for the list of Sorgu_Turu.
class TFrm_Tarih_Sorgu : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Tarih_Sorgu(TFrm_Uyari* uyari);
    ~TFrm_Tarih_Sorgu() override;

    QDateEdit* ed_baslangic; // "Başlangıç Tarihi :"
    QDateEdit* ed_bitis;     // "Bitiş Tarihi         :"
    QPushButton* bt_sorgula; // "&Sorgula"
    QPushButton* bt_kapat;   // "&Kapat"

    void Sorgula();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrm_Uyari* m_uyari;
};

// Opens the reminder window unless it is open.
void Uyari_Ac();
// The main window's "Hatırlatıcı" and the start-up reminder.
void registerReminders();

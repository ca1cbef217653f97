#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <utility>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

namespace qv::till {

// A summary grid: a dataset of grouped rows in a grid, and under it the
// sums of its money columns over every row, added exactly.
class OzetIzgara : public QWidget {
    Q_OBJECT
public:
    struct Kolon {
        const char* alan;
        QString baslik;
        bool tutar = false; // money: shown in the money format and summed
    };
    OzetIzgara(QWidget* parent, qv::data::DataSet* ds, const char* ad, const QList<Kolon>& kolonlar);

    QTableView* grid() const { return m_grid; }
    qv::data::DataSetModel* model() const { return m_model; }
    // The footer's sum of a money column.
    QLabel* toplamEtiketi(const char* alan) const;
    // Reads the statement again with its values and sums the rows.
    void calistir(const QString& sql, const QVariantList& degerler);

private:
    qv::data::DataSet* m_ds;
    QTableView* m_grid;
    qv::data::DataSetModel* m_model;
    QList<std::pair<QString, QLabel*>> m_toplamlar;
};

} // namespace qv::till

// The kind of the sales report about to open (1..7), back to 0 when it closes.
inline int Satis_Rapor_Turu = 0;
// The kind of the quick-sale report about to open (1..7), back to 0 when it closes.
inline int HSatis_Rapor_Turu = 0;
// What HSatis_Rapor_Hazirla does with the report: 1 shows it, 2 designs its template.
inline int HSatis_Rapor_Islem = 0;

class TFrm_GunSonu;
inline TFrm_GunSonu* Frm_GunSonu = nullptr;
class TFrm_SatisRapor;
inline TFrm_SatisRapor* Frm_SatisRapor = nullptr;
class TFrm_HSatis_Rapor1;
inline TFrm_HSatis_Rapor1* Frm_HSatis_Rapor1 = nullptr;
class TFrm_GunSonu_HizliSatis;
inline TFrm_GunSonu_HizliSatis* Frm_GunSonu_HizliSatis = nullptr;

// "Satış Özet Rapor": the sales and sales returns of every sales document,
// one row per day, from the stock movements.
class TFrm_GunSonu : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_GunSonu(QWidget* parent = nullptr);
    ~TFrm_GunSonu() override;

    QDateEdit* ILK_TRH; // "Tarih Aralığı :"
    QDateEdit* SON_TRH;
    QPushButton* bt_sorgula; // "Sorgula"
    QPushButton* bt_kapat;   // "Kapat"
    qv::data::DataSet* Tbl_Liste_Genel;
    qv::till::OzetIzgara* cxGrid1;

    void FormShow() override;
    void Sorgula();

private:
    qv::ui::TekOrnek<TFrm_GunSonu> m_tek{Frm_GunSonu, this};
};

// "Raporlar" of the sales reports (Satis_Rapor_Turu 1..7), over the stock
// movements of every sales document.
class TFrm_SatisRapor : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_SatisRapor(QWidget* parent = nullptr);
    ~TFrm_SatisRapor() override;

    QDateEdit* ed_ftarih; // "Başlangıç Tarihi :"
    QDateEdit* ed_etarih; // "Bitiş Tarihi :"
    QPushButton* bt_raporla; // "Raporla"
    QPushButton* bt_tasarla; // "Çıktı Tasarla"
    QPushButton* bt_iptal;   // "İptal"

    int tur() const { return m_tur; }
    void Raporla();
    void Cikti_Tasarla();
    void FormClose() override;

private:
    int m_tur;
    qv::ui::TekOrnek<TFrm_SatisRapor> m_tek{Frm_SatisRapor, this};
};

// "Raporlar" of the quick-sale reports (HSatis_Rapor_Turu 1..7): the till's
// sales and returns, by user, with their cost by a chosen method.
class TFrm_HSatis_Rapor1 : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_HSatis_Rapor1(QWidget* parent = nullptr);
    ~TFrm_HSatis_Rapor1() override;

    QDateTimeEdit* ftarih; // "Başlangıç Tarihi :"
    QPushButton* bt_ftarih_temizle;
    QPushButton* bt_ftarih_simdi;
    QPushButton* bt_ftarih_bugun;
    QDateTimeEdit* etarih;    // "Bitiş Tarihi :"
    QComboBox* cb_kullanici;  // "Kullanıcı :", the users' full names
    QLabel* lb_maliyet;       // "Maliyet Fiyat :"
    QComboBox* cb_maliyet;    // the cost method, its code as the item's data
    QPushButton* bt_raporla;  // "Raporla"
    QPushButton* bt_tasarla;  // "Çıktı Tasarla"
    QPushButton* bt_iptal;    // "İptal"

    int tur() const { return m_tur; }
    void Raporla();
    void Cikti_Tasarla();
    void Hazirla();
    void FormClose() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_tur;
    qv::ui::TekOrnek<TFrm_HSatis_Rapor1> m_tek{Frm_HSatis_Rapor1, this};
};

// "Gün Sonu Özet Rapor": the till's takings from its payment rows, by user
// and payment kind, and by day.
class TFrm_GunSonu_HizliSatis : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_GunSonu_HizliSatis(QWidget* parent = nullptr);
    ~TFrm_GunSonu_HizliSatis() override;

    QDateTimeEdit* ILK_TRH; // "Tarih Aralığı :"
    QDateTimeEdit* SON_TRH;
    QPushButton* bt_sorgula; // "Sorgula"
    QPushButton* bt_kapat;   // "Kapat"
    qv::data::DataSet* Tbl_Liste_Kullanici;
    qv::data::DataSet* Tbl_Liste_Genel;
    qv::till::OzetIzgara* cxGrid1; // "KULLANICIYA GÖRE  ÖZET BİLGİ"
    qv::till::OzetIzgara* cxGrid2; // "GENEL ÖZET BİLGİ"

    void FormShow() override;
    void Sorgula();

private:
    qv::ui::TekOrnek<TFrm_GunSonu_HizliSatis> m_tek{Frm_GunSonu_HizliSatis, this};
};

// Each creates its window and shows it modally; the main window sets the
// kind and checks the right first.
void GunSonu_Ac();
void SatisRapor_Ac();
void HSatis_Rapor_Ac();
void GunSonu_HizliSatis_Ac();
// Builds and runs the open quick-sale window's report of its kind, then
// shows it or opens its template as HSatis_Rapor_Islem says.
void HSatis_Rapor_Hazirla();

// The "Kar/Zarar" and "Hızlı Satış" menus' report commands.
void registerTillReports();

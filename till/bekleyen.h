#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QList>
#include <QVariant>

#include <optional>

class QPushButton;
class QTableView;

namespace qv::data {
class Database;
class DataSet;
class DataSetModel;
class Transaction;
} // namespace qv::data

namespace qv::till {

// A held sale as it was read when claimed, or a sale as it is held.
struct BekleyenSatir {
    QVariant kullanici, barkod, stokId, depoId, miktar, fiyat, iskOran, altIsk, kdvDurum;
};
struct BekleyenSatis {
    QVariant kullanici, girisCikis, islemYeri, tipi, cariId;
    QList<BekleyenSatir> satirlar;
};

// The held sales' datasets of the company module, in Tr_Edit1.
qv::data::DataSet* bekletTablosu();
qv::data::DataSet* bekletStokTablosu();

// "BEKLET": the open sale copied into BEKLET/BEKLET_STOK and committed, the
// till's sale emptied for the next customer. A sale that was recalled from
// a held sale takes that held sale's place in the same commit.
void Beklet();

// Takes a held sale for a till: its rows are read and its header deleted in
// `tr`, uncommitted. The till claims in its sale's transaction, so the held
// sale goes when the sale is paid and comes back when the sale is rolled
// back or the till dies first. Nothing when another till claimed it first
// (the row is gone, or another till's delete is not yet committed).
std::optional<BekleyenSatis> bekleyeniSahiplen(qv::data::Database* db, qv::data::Transaction* tr, qint64 id);

// The held sales the open sale has recalled, still held until it is paid.
QList<qint64> cagrilanBekleyenler();

} // namespace qv::till

class TFrm_Bekleyen;
inline TFrm_Bekleyen* Frm_Bekleyen = nullptr;

// The held sales of every till: one is recalled into the till's empty sale,
// or cancelled.
class TFrm_Bekleyen : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Bekleyen(QWidget* parent = nullptr);
    ~TFrm_Bekleyen() override;

    QTableView* cxGrid1; // held sales
    QTableView* cxGrid2; // their lines
    QPushButton* bt_cagir; // "Bekleyen Çağır" (F2)
    QPushButton* bt_kapat; // "Kapat" (F3)
    QPushButton* bt_iptal; // "Bekleyen İptal" (F5)

    void bt_cagirClick();
    void bt_iptalClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    qv::data::DataSetModel* m_baslikModel;
    qv::data::DataSetModel* m_satirModel;
    qv::ui::TekOrnek<TFrm_Bekleyen> m_tek{Frm_Bekleyen, this};
};

// "BEKLEYEN": the held sales' window, modal.
void Bekleyen_Goster();

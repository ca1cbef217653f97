#pragma once

#include "ui/pencere.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <array>

namespace qv::data {
class Database;
class DataSet;
class Statement;
class Transaction;
} // namespace qv::data

namespace qv::platform {
class DisplayFormat;
}

namespace qv::shell {
class BakiyeBakimi;
class IndeksIstatistigi;
}

class TFrm_DataModule;
inline TFrm_DataModule* Frm_DataModule = nullptr;

// The company data module: the one connection to the active company's
// database, its transactions, the shared datasets every window works on, the
// ad-hoc statements and the money and quantity display formats.
class TFrm_DataModule : public QObject {
    Q_OBJECT
public:
    explicit TFrm_DataModule(QObject* parent = nullptr);
    ~TFrm_DataModule() override;

    qv::data::Database* IBDatabase;

    // Documents and their lines, cash boxes, cheques, recipes, production.
    qv::data::Transaction* Tr_Edit;
    // Cards, settings, cash vouchers, labels, templates, rates, held sales.
    qv::data::Transaction* Tr_Edit1;
    // E-document side tables, e-mail, plates, drivers.
    qv::data::Transaction* Tr_Edit2;
    // Small definition tables and bulk product updates.
    qv::data::Transaction* Tr_Tanim;
    // Lists, lookups and report queries.
    qv::data::Transaction* Tr_List;
    // Scratch rows of the e-document lists; only ever rolled back.
    qv::data::Transaction* Tr_EFtr;

    // Ad-hoc statements: Tbl_Tmp in Tr_List, Tbl_Genel in Tr_Edit.
    qv::data::Statement* Tbl_Tmp;
    qv::data::Statement* Tbl_Genel;

    qv::platform::DisplayFormat* para_ondalik_format;
    qv::platform::DisplayFormat* miktar_ondalik_format;

    // The company's settings row (TANIMLAR), in Tr_Edit1.
    qv::data::DataSet* Tbl_Tanimlar;

    // The kept balances' check at open and their fold, on an attachment of its own.
    qv::shell::BakiyeBakimi* Bakim;
    // The index statistics' recompute, on an attachment of its own.
    qv::shell::IndeksIstatistigi* Istatistik;

    // The shared datasets, by transaction. Each part of the program creates
    // those over its own tables (the create... functions below); until then a
    // dataset is null.

    // Tr_Edit: documents and their lines, cash boxes, cheques, recipes, production.
    qv::data::DataSet* Tbl_Stok_Fis = nullptr;
    qv::data::DataSet* Tbl_Stok_Fis_Satir = nullptr;
    qv::data::DataSet* Tbl_Cari_Fis = nullptr;
    qv::data::DataSet* Tbl_Irsaliye = nullptr;
    qv::data::DataSet* Tbl_Irsaliye_Satir = nullptr;
    qv::data::DataSet* Tbl_Kdv_Toplam = nullptr;
    qv::data::DataSet* Tbl_Irsaliye_Aktar = nullptr;
    qv::data::DataSet* Tbl_Irsaliye_Aktar_Satir = nullptr;
    qv::data::DataSet* Tbl_Bagli_Irsaliyeler = nullptr;
    qv::data::DataSet* Tbl_Kasa = nullptr;
    qv::data::DataSet* Tbl_Kasa_Lkp = nullptr;
    qv::data::DataSet* Tbl_Siparis = nullptr;
    qv::data::DataSet* Tbl_Siparis_Satir = nullptr;
    qv::data::DataSet* Tbl_Siparis_Satir_Baski = nullptr;
    qv::data::DataSet* Tbl_Kdv_Siparis = nullptr;
    qv::data::DataSet* Tbl_Siparis_Aktar = nullptr;
    qv::data::DataSet* Tbl_Fatura_Bakiye = nullptr;
    qv::data::DataSet* Tbl_Banka_Fis = nullptr;
    qv::data::DataSet* Tbl_Cs_Kart = nullptr;
    qv::data::DataSet* Tbl_Cs_Bordro = nullptr;
    qv::data::DataSet* Tbl_Cs_Bordro_Satir = nullptr;
    qv::data::DataSet* Tbl_Tmp1 = nullptr;
    qv::data::DataSet* Tbl_Fis = nullptr;
    qv::data::DataSet* Tbl_Fis_Satir = nullptr;
    qv::data::DataSet* Tbl_Fis_Bakiye = nullptr;
    qv::data::DataSet* Tbl_Bakiye = nullptr;
    qv::data::DataSet* Tbl_BaBs = nullptr;
    qv::data::DataSet* Tbl_Siparis_Bakiye = nullptr;
    qv::data::DataSet* Tbl_Fatura_iade = nullptr;
    qv::data::DataSet* Tbl_Fatura_Satir = nullptr;
    qv::data::DataSet* Tbl_Fatura = nullptr;
    qv::data::DataSet* Tbl_RBakiye = nullptr;
    qv::data::DataSet* Tbl_KapaliFatura = nullptr;
    qv::data::DataSet* Tbl_Recete = nullptr;
    qv::data::DataSet* Tbl_Recete_Satir = nullptr;
    qv::data::DataSet* Tbl_Tmp2 = nullptr;
    qv::data::DataSet* Tbl_Uretim_Emri = nullptr;
    qv::data::DataSet* Tbl_Irsaliye_Plaka = nullptr;
    qv::data::DataSet* Tbl_Irsaliye_Sofor = nullptr;

    // Tr_Edit1: cards and settings.
    qv::data::DataSet* Tbl_Stok_Kart = nullptr;
    qv::data::DataSet* Tbl_Kasa_Fis = nullptr;
    qv::data::DataSet* Tbl_Barkod = nullptr;
    qv::data::DataSet* Tbl_Sablon = nullptr;
    qv::data::DataSet* Tbl_Banka_Kart = nullptr;
    qv::data::DataSet* Tbl_Ozel_Fiyat = nullptr;
    qv::data::DataSet* Tbl_StokKontrol = nullptr;
    qv::data::DataSet* Tbl_CariKontrol = nullptr;
    qv::data::DataSet* Tbl_Stok = nullptr;
    qv::data::DataSet* Tbl_Bakiye2 = nullptr;
    qv::data::DataSet* Tbl_EfTanim = nullptr;
    qv::data::DataSet* Tbl_Kur = nullptr;
    qv::data::DataSet* Tbl_Ozel_Barkod = nullptr;
    qv::data::DataSet* Tbl_Beklet_Stok = nullptr;
    qv::data::DataSet* Tbl_Beklet = nullptr;
    qv::data::DataSet* Tbl_StokTus = nullptr;
    qv::data::DataSet* Tbl_Cari_Kart = nullptr;

    // Tr_Edit2: e-document side tables, e-mail, plates, drivers.
    qv::data::DataSet* Tbl_EFCariStok = nullptr;
    qv::data::DataSet* Tbl_Eposta = nullptr;
    qv::data::DataSet* Tbl_Plaka = nullptr;
    qv::data::DataSet* Tbl_Sofor = nullptr;

    // Tr_Tanim: small definition tables.
    qv::data::DataSet* Tbl_Cari_Grup = nullptr;
    qv::data::DataSet* Tbl_Birim = nullptr;
    qv::data::DataSet* Tbl_Depo_Tipi = nullptr;
    qv::data::DataSet* Tbl_Depo = nullptr;
    qv::data::DataSet* Tbl_Stok_Grup = nullptr;
    qv::data::DataSet* Tbl_Uretici = nullptr;
    qv::data::DataSet* Tbl_Stok_Tipi = nullptr;
    qv::data::DataSet* Tbl_Marka = nullptr;
    qv::data::DataSet* Tbl_Raf = nullptr;
    qv::data::DataSet* Tbl_Kasa_Islem_Turu = nullptr;
    qv::data::DataSet* Tbl_Senet_Ayar = nullptr;
    qv::data::DataSet* Tbl_Cari_Bolge = nullptr;
    qv::data::DataSet* Tbl_Tevkifat_Kodu = nullptr;
    qv::data::DataSet* Tbl_Istisna = nullptr;

    // Tr_List: lists, lookups and report queries.
    qv::data::DataSet* Tbl_Cari_Liste = nullptr;
    qv::data::DataSet* Tbl_Depo_Lkp = nullptr;
    qv::data::DataSet* Tbl_Banka_Liste = nullptr;
    qv::data::DataSet* Tbl_Banka_Lkp = nullptr;
    qv::data::DataSet* Tbl_Cs_Liste = nullptr;
    qv::data::DataSet* Tbl_Kontrol = nullptr;
    qv::data::DataSet* Tbl_Cs_Tarihce = nullptr;
    qv::data::DataSet* Tbl_Rapor = nullptr;
    qv::data::DataSet* Tbl_Rapor11 = nullptr;
    qv::data::DataSet* Tbl_Recete_Liste = nullptr;
    qv::data::DataSet* Tbl_Uretim_Emri_Liste = nullptr;
    qv::data::DataSet* Tbl_CariGuncel = nullptr;
    qv::data::DataSet* Tbl_Tasiyici = nullptr;

    void DataModuleCreate();
    // Decimals of money and quantities from the settings row.
    void Para_Ondalik();
    void Miktar_Ondalik();
    // The next number of kind No_Turu; nothing is reserved.
    QString Fis_No();

    // Makes sure a dataset of the module is open.
    static void ensureOpen(qv::data::DataSet* ds);
    // A document's header dataset reads one row, by the key in its select's
    // ":ID" (none at first); a row posted there becomes that key, so a
    // re-read after a save or a rollback finds the document being written.
    static void anahtarlaOkunur(qv::data::DataSet* ds);
    // Opens such a dataset on the row of that key; false when there is none.
    static bool anahtarlaAc(qv::data::DataSet* ds, const QVariant& id);
    // A settings row edited in `Tr_Edit1`: stored with whatever else that
    // transaction holds, or given back; either way read again.
    void ayarSatiriniKaydet(qv::data::DataSet* satir);
    void ayarSatiriniIptal(qv::data::DataSet* satir);

    // A dataset of the module over the database, named as the module names it.
    qv::data::DataSet* makeDataSet(const char* name, qv::data::Transaction* tr, const QString& select);

private:
    // Each in a file of its own (datasets_<area>.cpp), for the tables of its
    // part of the program.
    void createStokDataSets();
    void createCariDataSets();
    void createBelgeDataSets();
    void createRaporDataSets();
    void createKasaDataSets();
    void createCsDataSets();
    qv::ui::TekOrnek<TFrm_DataModule> m_tek{Frm_DataModule};
};

// The kind Fis_No serves, set by the caller just before each call.
inline int No_Turu = 0;
// The number Fis_No last handed out, per kind 1..8 (index 0 unused).
inline std::array<QString, 9> Yeni_No;

// The counter column of TANIMLAR for a numbering kind, empty outside 1..8.
QString counterColumn(int kind);

// A document line dataset's statements: the line table's rows of the header
// `:id` with the product columns beside them, and one row re-read by `:ID`.
QString lineSelect(const QString& table, const QString& headerColumn, const QString& extra = {});
QString lineRefresh(const QString& select, const QString& table, const QString& headerColumn);

// The columns of TANIMLAR the settings and the counter writers write.
extern const QStringList kTanimlarColumns;

#pragma once

#include <QObject>
#include <QString>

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

    // --- lookups of the settings window (begin) ---
    // Warehouses by name and accounts by title (Tr_List), cash boxes (Tr_Edit).
    qv::data::DataSet* Tbl_Depo_Lkp;
    qv::data::DataSet* Tbl_Kasa;
    qv::data::DataSet* Tbl_Cari_Lkp;
    // --- lookups of the settings window (end) ---

    void DataModuleCreate();
    // Decimals of money and quantities from the settings row.
    void Para_Ondalik();
    void Miktar_Ondalik();
    // The next number of kind No_Turu; nothing is reserved.
    QString Fis_No();

    // Makes sure a dataset of the module is open.
    static void ensureOpen(qv::data::DataSet* ds);
};

inline TFrm_DataModule* Frm_DataModule = nullptr;

// The kind Fis_No serves, set by the caller just before each call.
inline int No_Turu = 0;
// The number Fis_No last handed out, per kind 1..8 (index 0 unused).
inline std::array<QString, 9> Yeni_No;

// The counter column of TANIMLAR for a numbering kind, empty outside 1..8.
QString counterColumn(int kind);

// The columns of TANIMLAR the settings and the counter writers write.
extern const QStringList kTanimlarColumns;

#pragma once

#include "ui/pencere.h"

#include <QObject>

namespace qv::data {
class Database;
class DataSet;
class Transaction;
} // namespace qv::data

class TFrm_DataModule_Firma;
inline TFrm_DataModule_Firma* Frm_DataModule_Firma = nullptr;

// The connection to FIRMA.FDB: the companies and the users of the
// installation. The current row of Tbl_Firmalar is the active company, the
// current row of Tbl_Kullanicilar the logged-in user.
class TFrm_DataModule_Firma : public QObject {
    Q_OBJECT
public:
    explicit TFrm_DataModule_Firma(QObject* parent = nullptr);
    ~TFrm_DataModule_Firma() override;

    qv::data::Database* IBDatabase;
    qv::data::Transaction* IBTransaction;
    qv::data::DataSet* Tbl_Firma_Tanim;
    qv::data::DataSet* Tbl_Kullanici;
    qv::data::DataSet* Tbl_Firmalar;
    qv::data::DataSet* Tbl_Kullanicilar;

private:
    qv::ui::TekOrnek<TFrm_DataModule_Firma> m_tek{Frm_DataModule_Firma};
};

// Every column of FIRMA_TANIM and KULLANICI that the program writes.
extern const QStringList kFirmaTanimColumns;
extern const QStringList kKullaniciColumns;
// The right columns of a user, each a text flag.
extern const QStringList kKullaniciYetkiColumns;

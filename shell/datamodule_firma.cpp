/*
 * Builds the installation-wide data module: one connection, one transaction on it, and two
 * datasets over each of the tables FIRMA_TANIM and KULLANICI. The column lists above the
 * constructor are turned into write statements by setTableStatements, so a column missing from its
 * list is read by the select but not saved. Each table is read twice so that the row being edited
 * and the row that stands for the active company or user can move apart.
 */
#include "shell/datamodule_firma.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "shell/dbsettings.h"

#include <QStringList>

using namespace qv::data;

const QStringList kFirmaTanimColumns = {
    QStringLiteral("FIRMA_KODU"),   QStringLiteral("UNVANI"),        QStringLiteral("ADRES_1"),
    QStringLiteral("ADRES_2"),      QStringLiteral("POSTA_KODU"),    QStringLiteral("ILCE"),
    QStringLiteral("IL"),           QStringLiteral("TELEFON_1"),     QStringLiteral("TELEFON_2"),
    QStringLiteral("FAKS"),         QStringLiteral("GSM"),           QStringLiteral("VERGI_DAIRESI"),
    QStringLiteral("VERGI_NO"),     QStringLiteral("WEB_ADRESI"),    QStringLiteral("EMAIL_ADRESI"),
    QStringLiteral("OZEL_ALAN_1"),  QStringLiteral("OZEL_ALAN_2"),   QStringLiteral("OZEL_ALAN_3"),
    QStringLiteral("OZEL_ALAN_4"),  QStringLiteral("DATA_YOL"),      QStringLiteral("NOTLAR"),
};

// Defined before kKullaniciColumns, which copies it while it is initialised; within one source
// file such constants are set up from top to bottom, so swapping the two would leave the rights
// out.
const QStringList kKullaniciYetkiColumns = {
    QStringLiteral("CARI"),     QStringLiteral("STOK"),     QStringLiteral("FATURA"),   QStringLiteral("FIS"),
    QStringLiteral("YONETIM"),  QStringLiteral("IRSALIYE"), QStringLiteral("SIPARIS"),  QStringLiteral("BANKA"),
    QStringLiteral("CS"),       QStringLiteral("KASA"),     QStringLiteral("YONETICI"), QStringLiteral("EKLE"),
    QStringLiteral("DEGISTIR"), QStringLiteral("SIL"),      QStringLiteral("INCELE"),
};

const QStringList kKullaniciColumns = QStringList{QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"),
                                                  QStringLiteral("ADI_SOYADI")}
                                      + kKullaniciYetkiColumns + QStringList{QStringLiteral("ANIMSA_TOKEN")};

TFrm_DataModule_Firma::TFrm_DataModule_Firma(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Frm_DataModule_Firma"));
    IBDatabase = new Database(this);
    IBDatabase->setObjectName(QStringLiteral("IBDatabase"));
    IBDatabase->setUserName(qv::shell::kDbUser);
    // Needs the database above, and the datasets made below need both.
    IBTransaction = new Transaction(IBDatabase, {}, this);
    IBTransaction->setObjectName(QStringLiteral("IBTransaction"));

    auto make = [this](const char* name, const char* select) {
        auto* ds = new DataSet(IBDatabase, IBTransaction, this);
        ds->setObjectName(QString::fromLatin1(name));
        ds->setSelectSql(QString::fromLatin1(select));
        // Companies and users share one generator.
        ds->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_FIRMA_TANIM_ID"));
        return ds;
    };
    Tbl_Firma_Tanim = make("Tbl_Firma_Tanim", "SELECT * FROM FIRMA_TANIM");
    setTableStatements(*Tbl_Firma_Tanim, QStringLiteral("FIRMA_TANIM"), kFirmaTanimColumns);
    Tbl_Kullanici = make("Tbl_Kullanici", "select * from kullanici");
    setTableStatements(*Tbl_Kullanici, QStringLiteral("KULLANICI"), kKullaniciColumns);
    // Read only: this one's current row marks the active company, and edits go through
    // Tbl_Firma_Tanim.
    Tbl_Firmalar = make("Tbl_Firmalar", "SELECT * FROM FIRMA_TANIM");
    Tbl_Firmalar->setCanModify(false);
    Tbl_Kullanicilar = make("Tbl_Kullanicilar", "select * from kullanici");
    setTableStatements(*Tbl_Kullanicilar, QStringLiteral("KULLANICI"), kKullaniciColumns);

    m_tek.tut(this, true);
}

// The database, transaction and datasets were created with the module as parent, so none is
// deleted by hand.
TFrm_DataModule_Firma::~TFrm_DataModule_Firma() = default;

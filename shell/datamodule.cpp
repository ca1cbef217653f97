/*
 * Sets up the shared database connection, its transactions, the data sets and two background
 * workers, and hands out document numbers. When IBDatabase opens, the stored mail password is
 * dealt with first, and then the balance check and the index statistics get their turn; closing
 * stops both workers. Settings live in the row of Tbl_Tanimlar, which belongs to Tr_Edit1, and the
 * decimal formats and number counters are read from it. Saving or cancelling a settings row
 * therefore commits or rolls back whatever else is pending on Tr_Edit1.
 */
#include "shell/datamodule.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/displayformat.h"
#include "shell/bakiyebakimi.h"
#include "shell/dbsettings.h"
#include "shell/indeksistatistik.h"
#include "shell/numbering.h"
#include "shell/saklisifre.h"

#include <QStringList>

using namespace qv::data;

// The select of Tbl_Tanimlar takes every column, but setTableStatements is given this list, so a
// new settings column has to be added here as well. The eight counters of counterColumn are in it,
// since Fis_No may write them.
const QStringList kTanimlarColumns = {
    QStringLiteral("PARA_ONDALIK"),     QStringLiteral("MIKTAR_ONDALIK"),   QStringLiteral("DEPO_ID"),
    QStringLiteral("VARSAYILAN_KDV"),   QStringLiteral("VARSAYILAN_KDV_DURUM"), QStringLiteral("TEVKIFAT_PAY"),
    QStringLiteral("TEVKIFAT_PAYDA"),   QStringLiteral("FATURA_NO"),        QStringLiteral("IRSALIYE_NO"),
    QStringLiteral("SIPARIS_NO"),       QStringLiteral("PORTFOYNO"),        QStringLiteral("BORDRONO"),
    QStringLiteral("FIS_NO"),           QStringLiteral("HIZLI_SATIS_NO"),   QStringLiteral("URETIM_NO"),
    QStringLiteral("FAIZ_ORAN"),        QStringLiteral("OZEL_FIYAT_1"),     QStringLiteral("OZEL_FIYAT_2"),
    QStringLiteral("OZEL_FIYAT_3"),     QStringLiteral("FIYAT_GUNCEL"),     QStringLiteral("HIZLI_SATIS_DEPO"),
    QStringLiteral("HIZLI_SATIS_CARI"), QStringLiteral("NAKIT_KASA"),       QStringLiteral("KREDI_KARTI_KASA"),
    QStringLiteral("ACILIS_HIZLISATIS"),
};

// The kind is the index into the array, with 0 as an empty place: 1 gives FATURA_NO, 8 gives
// URETIM_NO, and 0 or 9 a null text.
QString counterColumn(int kind)
{
    static const char* const columns[] = {nullptr,     "FATURA_NO", "IRSALIYE_NO",    "SIPARIS_NO", "PORTFOYNO",
                                          "BORDRONO",  "FIS_NO",    "HIZLI_SATIS_NO", "URETIM_NO"};
    return kind >= 1 && kind <= 8 ? QString::fromLatin1(columns[kind]) : QString();
}

TFrm_DataModule::TFrm_DataModule(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Frm_DataModule"));
    IBDatabase = new Database(this);
    IBDatabase->setObjectName(QStringLiteral("IBDatabase"));
    IBDatabase->setUserName(qv::shell::kDbUser);

    // Separate transactions let one group of work be committed or rolled back without touching the
    // others.
    auto tr = [this](const char* name) {
        auto* t = new Transaction(IBDatabase, {}, this);
        t->setObjectName(QString::fromLatin1(name));
        return t;
    };
    Tr_Edit = tr("Tr_Edit");
    Tr_Edit1 = tr("Tr_Edit1");
    Tr_Edit2 = tr("Tr_Edit2");
    Tr_Tanim = tr("Tr_Tanim");
    Tr_List = tr("Tr_List");
    Tr_EFtr = tr("Tr_EFtr");

    Tbl_Tmp = new Statement(IBDatabase, Tr_List);
    Tbl_Genel = new Statement(IBDatabase, Tr_Edit);

    para_ondalik_format = new qv::platform::DisplayFormat(qv::platform::kMoneyDefaultDecimals, this);
    para_ondalik_format->setObjectName(QStringLiteral("para_ondalik_format"));
    miktar_ondalik_format = new qv::platform::DisplayFormat(qv::platform::kQuantityDefaultDecimals, this);
    miktar_ondalik_format->setObjectName(QStringLiteral("miktar_ondalik_format"));

    Tbl_Tanimlar = new DataSet(IBDatabase, Tr_Edit1, this);
    Tbl_Tanimlar->setObjectName(QStringLiteral("Tbl_Tanimlar"));
    Tbl_Tanimlar->setSelectSql(QStringLiteral("select * from tanimlar"));
    setTableStatements(*Tbl_Tanimlar, QStringLiteral("TANIMLAR"), kTanimlarColumns);
    Tbl_Tanimlar->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_TANIMLAR_ID"));

    // Every company open first seals a mail password an earlier build kept as
    // typed, before the background workers below begin transactions that
    // would keep its old versions alive.
    connect(IBDatabase, &Database::opened, this, [this] {
        // Qt calls the slots of a signal in the order they were connected, so this connection must
        // stay above the two that start the workers.
        qv::shell::epostaSifresiniTasi(IBDatabase);
        qv::shell::acikKopyaBildir(IBDatabase);
    });
    // Every company open (login, company switch) checks its kept balances in
    // the background; the windows never wait for it.
    Bakim = new qv::shell::BakiyeBakimi(this);
    Bakim->setObjectName(QStringLiteral("Bakim"));
    connect(IBDatabase, &Database::opened, this, [this] {
        if (Bakim->acilistaBaslar())
            Bakim->baslat(IBDatabase->databaseName(), qv::shell::kDbUser, qv::shell::databasePassword());
    });
    connect(IBDatabase, &Database::aboutToClose, Bakim, &qv::shell::BakiyeBakimi::durdur);
    connect(Bakim, &qv::shell::BakiyeBakimi::denetimBitti, this,
            [this] { qv::shell::onarimlariBildir(*IBDatabase); });
    // and recomputes its index statistics when they are a day old
    Istatistik = new qv::shell::IndeksIstatistigi(this);
    Istatistik->setObjectName(QStringLiteral("Istatistik"));
    connect(IBDatabase, &Database::opened, this, [this] {
        Istatistik->acilista(IBDatabase->databaseName(), qv::shell::kDbUser, qv::shell::databasePassword());
    });
    connect(IBDatabase, &Database::aboutToClose, Istatistik, &qv::shell::IndeksIstatistigi::durdur);

    createStokDataSets();
    createCariDataSets();
    createBelgeDataSets();
    createRaporDataSets();
    createKasaDataSets();
    createCsDataSets();

    m_tek.tut(this);
    DataModuleCreate();
}

TFrm_DataModule::~TFrm_DataModule()
{
    // The workers are stopped and the two parentless statements deleted while IBDatabase and the
    // transactions still exist; those are children and go later, in the QObject destructor.
    Bakim->durdur();
    Istatistik->durdur();
    delete Tbl_Genel;
    delete Tbl_Tmp;
}

void TFrm_DataModule::DataModuleCreate()
{
    // The grids and editors are our own and speak Turkish already: there is
    // no component-suite localizer to switch on.
}

DataSet* TFrm_DataModule::makeDataSet(const char* name, Transaction* tr, const QString& select)
{
    auto* ds = new DataSet(IBDatabase, tr, this);
    ds->setObjectName(QString::fromLatin1(name));
    ds->setSelectSql(select);
    return ds;
}

void TFrm_DataModule::ensureOpen(DataSet* ds)
{
    if (!ds->isActive())
        ds->open();
}

// For sets whose select takes an ID parameter. A null ID equals no row, so such a set opens empty;
// after a post the parameter follows the posted row, so that a later reading can find it. Call it
// once per set, as each call adds another connection.
void TFrm_DataModule::anahtarlaOkunur(DataSet* ds)
{
    ds->setParam(QStringLiteral("ID"), QVariant());
    QObject::connect(ds, &DataSet::afterPost, ds,
                     [ds] { ds->setParam(QStringLiteral("ID"), ds->value(QStringLiteral("ID"))); });
}

// Closed first so that the query runs again with the new ID. False means that it found no row.
bool TFrm_DataModule::anahtarlaAc(DataSet* ds, const QVariant& id)
{
    ds->close();
    ds->setParam(QStringLiteral("ID"), id);
    ds->open();
    return !ds->isEmpty();
}

void TFrm_DataModule::ayarSatiriniKaydet(DataSet* satir)
{
    // The post comes before the commit, or the row's pending edits would be left out of it. The
    // retaining commit keeps the transaction usable for the sets open on it.
    if (satir->isEditing())
        satir->post();
    Tr_Edit1->commitRetaining();
    satir->fullRefresh();
}

void TFrm_DataModule::ayarSatiriniIptal(DataSet* satir)
{
    if (satir->isEditing())
        satir->cancel();
    Tr_Edit1->rollbackRetaining();
    satir->fullRefresh();
}

void TFrm_DataModule::Para_Ondalik()
{
    qv::platform::applyDecimalsSetting(*para_ondalik_format, Tbl_Tanimlar->value(QStringLiteral("PARA_ONDALIK")),
                                       qv::platform::kMoneyMaxDecimals);
}

void TFrm_DataModule::Miktar_Ondalik()
{
    qv::platform::applyDecimalsSetting(*miktar_ondalik_format,
                                       Tbl_Tanimlar->value(QStringLiteral("MIKTAR_ONDALIK")),
                                       qv::platform::kQuantityMaxDecimals);
}

// Works out the next number of the kind in No_Turu without storing it in the counter, so two calls
// with no save in between give the same number. With No_Turu 2 it reads IRSALIYE_NO and leaves the
// result in Yeni_No[2] as well. The range check in counterColumn also keeps that index within 1 to
// 8.
QString TFrm_DataModule::Fis_No()
{
    const QString column = counterColumn(No_Turu);
    if (column.isEmpty())
        return {};
    // Another copy may have moved the counter since the row was read.
    Tanimlari_Tazele(Tbl_Tanimlar);
    if (Tbl_Tanimlar->fieldByName(column).isNull()) {
        // Seeded but not committed: the next commit of Tr_Edit1 keeps it, a
        // rollback takes it away again.
        Tbl_Tanimlar->edit();
        Tbl_Tanimlar->fieldByName(column).setValue(QStringLiteral("000000"));
        Tbl_Tanimlar->post();
    }
    Yeni_No[size_t(No_Turu)].clear();
    Yeni_No[size_t(No_Turu)] = Sonraki_No(Tbl_Tanimlar->fieldByName(column).asString());
    return Yeni_No[size_t(No_Turu)];
}

/*
 * Sets up the data sets behind cheque and note cards, the payrolls that group them, and the note
 * templates' settings. A payroll is the master of its lines, and each line joins in the card it
 * points to, so one row shows both. Cards, payrolls and lines share Tr_Edit, so a commit or
 * rollback there takes all three together; the settings row sits apart in Tr_Tanim.
 */
#include "shell/datamodule.h"

#include "data/dataset.h"
#include "data/transaction.h"

using namespace qv::data;

namespace {

// Left joins keep a payroll that has no account or no bank. There is no where clause, because
// opening and refreshing each append their own; the appended text must start with a space.
const QString kCsBordroSelect = QStringLiteral(
    "select csbordro.*, cari.unvani, cari.adres, cari.adres_devami, banka.banka_adi, banka.sube_adi, "
    "banka.hesap_no from csbordro "
    "left join cari on (csbordro.cari_id = cari.id) "
    "left join banka on (csbordro.banka_id = banka.id)");

// The line's card beside it, with the three parties the card names.
const QString kCsSatirSelect = QStringLiteral(
    "select csbordrodetay.*, ceksenet.portfoyno, ceksenet.tip, ceksenet.vade, ceksenet.ozelkod1, "
    "ceksenet.odemeyeri, ceksenet.borclu, ceksenet.tutar, ceksenet.durum, ceksenet.serino, "
    "cari.unvani as borclu_cari, banka.banka_adi as ilgili_banka, cari1.unvani as ilgili_cari "
    "from csbordrodetay "
    "join ceksenet on (ceksenet.id = csbordrodetay.ceksenet_id) "
    "left join cari on (cari.id = ceksenet.b_cari_id) "
    "left join banka on (banka.id = ceksenet.i_banka_id) "
    "left join cari cari1 on (cari1.id = ceksenet.i_cari_id) ");

} // namespace

void TFrm_DataModule::createCsDataSets()
{
    // The card's openers set its select.
    Tbl_Cs_Kart = makeDataSet("Tbl_Cs_Kart", Tr_Edit, QStringLiteral("select * from ceksenet where id = :ID"));
    Tbl_Cs_Kart->setUpdateTable(QStringLiteral("CEKSENET"));
    // Kept apart from the opening select, which openers replace, so a row is still read back by
    // its key.
    Tbl_Cs_Kart->setRefreshSql(QStringLiteral("select * from ceksenet where id = :ID"));
    // Empty until an opener names its row.
    Tbl_Cs_Kart->setParam(QStringLiteral("ID"), -1);
    Tbl_Cs_Kart->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_CEKSENET_ID"));

    // The totals are the database's.
    // Opened on one payroll, `:BID`, by its openers.
    Tbl_Cs_Bordro = makeDataSet("Tbl_Cs_Bordro", Tr_Edit, kCsBordroSelect + QStringLiteral(" where csbordro.id = :BID"));
    Tbl_Cs_Bordro->setUpdateTable(QStringLiteral("CSBORDRO"), QStringLiteral("ID"),
                                  {QStringLiteral("TUTAR"), QStringLiteral("CS_SAYI"), QStringLiteral("ORT_VADE"),
                                   QStringLiteral("ORT_GUN"), QStringLiteral("VADE_FARKI")});
    // Same joins as the opening select, so the account and bank columns are there after a refresh
    // too.
    Tbl_Cs_Bordro->setRefreshSql(kCsBordroSelect + QStringLiteral(" where csbordro.id = :ID"));
    Tbl_Cs_Bordro->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_CSBORDRO_ID"));
    Tbl_Cs_Bordro->setParam(QStringLiteral("BID"), -1);

    // A line is written as its pair; the database copies the rest into it.
    Tbl_Cs_Bordro_Satir = makeDataSet(
        "Tbl_Cs_Bordro_Satir", Tr_Edit,
        kCsSatirSelect + QStringLiteral("where csbordrodetay.bordro_id = :id order by csbordrodetay.id"));
    Tbl_Cs_Bordro_Satir->setUpdateTable(
        QStringLiteral("CSBORDRODETAY"), QStringLiteral("ID"),
        {QStringLiteral("TARIH"), QStringLiteral("BORDRONO"), QStringLiteral("CARI_ID"), QStringLiteral("BANKA_ID"),
         QStringLiteral("TUR"), QStringLiteral("CS_TIP")});
    Tbl_Cs_Bordro_Satir->setRefreshSql(kCsSatirSelect + QStringLiteral("where csbordrodetay.id = :ID"));
    Tbl_Cs_Bordro_Satir->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_CSBORDRODETAY_ID"));
    Tbl_Cs_Bordro_Satir->setMaster(Tbl_Cs_Bordro);
    // A posted line can change the payroll's totals, which the database keeps, so the master row
    // is read again.
    Tbl_Cs_Bordro_Satir->setRefreshMasterOnPost(true);

    // The one row of the note templates' words (Tr_Tanim).
    Tbl_Senet_Ayar = makeDataSet("Tbl_Senet_Ayar", Tr_Tanim, QStringLiteral("select * from senet_ayar order by id"));
    Tbl_Senet_Ayar->setUpdateTable(QStringLiteral("SENET_AYAR"));
    Tbl_Senet_Ayar->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_SENET_AYAR_ID"));
}

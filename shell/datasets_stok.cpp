#include "shell/datamodule.h"

#include "data/dataset.h"
#include "data/transaction.h"

using namespace qv::data;

void TFrm_DataModule::createStokDataSets()
{
    // Warehouses by name, for lookups.
    Tbl_Depo_Lkp = makeDataSet("Tbl_Depo_Lkp", Tr_List, QStringLiteral("select * from depo order by depo_adi collate pxw_turk"));

    // The product card's row; its openers replace the select text.
    Tbl_Stok_Kart = makeDataSet("Tbl_Stok_Kart", Tr_Edit1, QStringLiteral("Select * from stok "));
    Tbl_Stok_Kart->setUpdateTable(QStringLiteral("STOK"));
    Tbl_Stok_Kart->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_STOK_ID"));

    Tbl_Stok = makeDataSet("Tbl_Stok", Tr_Edit1, QStringLiteral("select * from stok"));
    Tbl_Stok->setUpdateTable(QStringLiteral("STOK"));
    Tbl_Stok->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_STOK_ID"));

    // The label queue, each row with the columns of its product that a label
    // prints (no pictures or notes); a row whose product is gone is not shown.
    const QString barkodSelect = QStringLiteral(
        "select barkod.*, stok.STOK_KODU, stok.STOK_ADI, stok.BARKOD, stok.STOK_GRUP_ID, stok.STOK_TIPI, "
        "stok.URETICI_KODU, stok.URETICI, stok.MARKA, stok.MODEL, stok.BIRIM, stok.KDV, stok.ALIS_FIYAT, "
        "stok.SATIS_FIYAT, stok.FIYAT_1, stok.FIYAT_2, stok.FIYAT_3, stok.HIZLI_SATIS_FIYAT, stok.AGIRLIK, "
        "stok.OZELKOD1, stok.OZELKOD2, stok.OZELKOD3, stok.RAF, stok.GOZ, stok.\"MINIMUM\", stok.MAKSIMUM "
        "from barkod inner join stok on stok.id = barkod.stok_kart_id");
    Tbl_Barkod = makeDataSet("Tbl_Barkod", Tr_Edit1, barkodSelect + QStringLiteral(" order by barkod.id"));
    setTableStatements(*Tbl_Barkod, QStringLiteral("BARKOD"),
                       {QStringLiteral("STOK_KART_ID"), QStringLiteral("BASIM_ADEDI"), QStringLiteral("OZELALAN1"),
                        QStringLiteral("OZELALAN2"), QStringLiteral("OZELALAN3")});
    Tbl_Barkod->setRefreshSql(barkodSelect + QStringLiteral(" where barkod.id = :ID"));
    Tbl_Barkod->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_BARKOD_ID"));

    // Code and barcode uniqueness checks of the card: in the card's own
    // transaction, so they see its posted row. Read only.
    Tbl_StokKontrol = makeDataSet("Tbl_StokKontrol", Tr_Edit1, QStringLiteral("select STOK_KODU from stok"));

    // Stock vouchers and warehouse transfers: one header by its key, with the
    // account, the warehouse and (as `cikisdepo`) the transfer's target
    // warehouse that the templates print; the lines of the current header.
    const QString fisSelect = QStringLiteral(
        "select stok_fis.*, cari.unvani, cari.sehir, cari.telefon_1, cari.telefon_2, depo.depo_adi, "
        "hedef.depo_adi as cikisdepo from stok_fis "
        "left outer join cari on cari.id = stok_fis.cari_id "
        "left outer join depo on depo.id = stok_fis.depo_id "
        "left outer join depo hedef on hedef.id = stok_fis.transfer_depo_id");
    const QString fisAnahtarla = fisSelect + QStringLiteral(" where stok_fis.id = :ID");
    Tbl_Stok_Fis = makeDataSet("Tbl_Stok_Fis", Tr_Edit, fisAnahtarla);
    Tbl_Stok_Fis->setUpdateTable(QStringLiteral("STOK_FIS"));
    Tbl_Stok_Fis->setRefreshSql(fisAnahtarla);
    Tbl_Stok_Fis->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_STOK_FIS_ID"));
    anahtarlaOkunur(Tbl_Stok_Fis);
    Tbl_Stok_Fis_Satir = makeDataSet("Tbl_Stok_Fis_Satir", Tr_Edit,
                                     lineSelect(QStringLiteral("stok_fis_satir"), QStringLiteral("fis_id")));
    Tbl_Stok_Fis_Satir->setUpdateTable(QStringLiteral("STOK_FIS_SATIR"), QStringLiteral("ID"), {QStringLiteral("TUTAR")});
    Tbl_Stok_Fis_Satir->setRefreshSql(
        lineRefresh(Tbl_Stok_Fis_Satir->selectSql(), QStringLiteral("stok_fis_satir"), QStringLiteral("fis_id")));
    Tbl_Stok_Fis_Satir->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_STOK_FIS_SATIR_ID"));
    Tbl_Stok_Fis_Satir->setMaster(Tbl_Stok_Fis);

    // Recipes and their lines; the openers replace the recipe's select text.
    Tbl_Recete = makeDataSet("Tbl_Recete", Tr_Edit, QStringLiteral("Select * from recete"));
    Tbl_Recete->setUpdateTable(QStringLiteral("RECETE"));
    Tbl_Recete->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_RECETE_ID"));
    Tbl_Recete_Satir = makeDataSet(
        "Tbl_Recete_Satir", Tr_Edit,
        QStringLiteral("select recete_satir.*, stok.stok_kodu, stok.stok_adi, birim.birim from recete_satir "
                       "left outer join stok on stok.id = recete_satir.stok_id "
                       "left outer join birim on stok.birim = birim.efkodu "
                       "where recete_satir.recete_id = :id order by recete_satir.id"));
    Tbl_Recete_Satir->setUpdateTable(QStringLiteral("RECETE_SATIR"));
    Tbl_Recete_Satir->setRefreshSql(
        QString(Tbl_Recete_Satir->selectSql())
            .replace(QStringLiteral("where recete_satir.recete_id = :id order by recete_satir.id"),
                     QStringLiteral("where recete_satir.id = :ID")));
    Tbl_Recete_Satir->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_RECETE_SATIR_ID"));
    Tbl_Recete_Satir->setMaster(Tbl_Recete);

    // The production order of the order window; its openers replace the select text.
    Tbl_Uretim_Emri = makeDataSet("Tbl_Uretim_Emri", Tr_Edit, QStringLiteral("Select * from uretim_emri"));
    Tbl_Uretim_Emri->setUpdateTable(QStringLiteral("URETIM_EMRI"));
    Tbl_Uretim_Emri->setRefreshSql(QStringLiteral("Select * from uretim_emri where ID = :ID"));
    Tbl_Uretim_Emri->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_URETIM_EMRI_ID"));

    // The definition tables, in key order as their windows list them.
    struct Tanim {
        DataSet* TFrm_DataModule::*member;
        const char* name;
        const char* table;
        const char* key;
    };
    const Tanim tanimlar[] = {
        {&TFrm_DataModule::Tbl_Birim, "Tbl_Birim", "BIRIM", "ID"},
        {&TFrm_DataModule::Tbl_Depo_Tipi, "Tbl_Depo_Tipi", "DEPO_TIPI", "ID"},
        {&TFrm_DataModule::Tbl_Depo, "Tbl_Depo", "DEPO", "ID"},
        {&TFrm_DataModule::Tbl_Stok_Grup, "Tbl_Stok_Grup", "STOK_GRUP", "PR_ID"},
        {&TFrm_DataModule::Tbl_Uretici, "Tbl_Uretici", "URETICI", "ID"},
        {&TFrm_DataModule::Tbl_Stok_Tipi, "Tbl_Stok_Tipi", "STOK_TIPI", "ID"},
        {&TFrm_DataModule::Tbl_Marka, "Tbl_Marka", "MARKA", "ID"},
        {&TFrm_DataModule::Tbl_Raf, "Tbl_Raf", "RAF", "ID"},
    };
    for (const Tanim& t : tanimlar) {
        const QString table = QString::fromLatin1(t.table);
        const QString key = QString::fromLatin1(t.key);
        DataSet* ds = makeDataSet(t.name, Tr_Tanim, QStringLiteral("select * from %1 order by %2").arg(table, key));
        ds->setUpdateTable(table, key);
        ds->setKeyField(key, QStringLiteral("GEN_%1_ID").arg(table));
        this->*t.member = ds;
    }
}

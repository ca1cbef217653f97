/*
 * Gives callers three datasets kept in fields of the current data module, so that they share one
 * object per table. Frm_DataModule is read at each call and must already be set.
 */
#include "till/tablolar.h"

#include "data/dataset.h"
#include "shell/datamodule.h"

namespace qv::till {

qv::data::DataSet* ozelBarkodTablosu()
{
    TFrm_DataModule* dm = Frm_DataModule;
    if (!dm->Tbl_Ozel_Barkod) {
        dm->Tbl_Ozel_Barkod = dm->makeDataSet("Tbl_Ozel_Barkod", dm->Tr_Edit1, QStringLiteral("select * from ozel_barkod"));
        dm->Tbl_Ozel_Barkod->setUpdateTable(QStringLiteral("OZEL_BARKOD"));
        dm->Tbl_Ozel_Barkod->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_OZEL_BARKOD_ID"));
    }
    return dm->Tbl_Ozel_Barkod;
}

qv::data::DataSet* kurTablosu()
{
    TFrm_DataModule* dm = Frm_DataModule;
    if (!dm->Tbl_Kur)
        dm->Tbl_Kur = dm->makeDataSet("Tbl_Kur", dm->Tr_Edit1, QStringLiteral("select * from kur order by id"));
    return dm->Tbl_Kur;
}

qv::data::DataSet* stokTusTablosu()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // The statement's :P1 is left unfilled here, so the caller has to give the product group's ID
    // before reading rows.
    if (!dm->Tbl_StokTus)
        dm->Tbl_StokTus = dm->makeDataSet(
            "Tbl_StokTus", dm->Tr_Edit1,
            QStringLiteral("SELECT * FROM STOK WHERE KISAYOL = '1' AND STOK_GRUP_ID = :P1 ORDER BY STOK_ADI COLLATE PXW_TURK"));
    return dm->Tbl_StokTus;
}

} // namespace qv::till

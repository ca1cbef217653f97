#include "shell/datamodule.h"

#include "data/dataset.h"
#include "data/transaction.h"

using namespace qv::data;

void TFrm_DataModule::createStokDataSets()
{
    // Warehouses by name, for lookups.
    Tbl_Depo_Lkp = makeDataSet("Tbl_Depo_Lkp", Tr_List, QStringLiteral("select * from depo order by depo_adi"));
}

#include "shell/datamodule.h"

#include "data/dataset.h"
#include "data/transaction.h"

using namespace qv::data;

void TFrm_DataModule::createCariDataSets()
{
    // Accounts by title, for lookups.
    Tbl_Cari_Lkp = makeDataSet("Tbl_Cari_Lkp", Tr_List, QStringLiteral("select * from cari order by unvani"));
}

#include "shell/datamodule.h"

#include "data/dataset.h"
#include "data/transaction.h"

using namespace qv::data;

void TFrm_DataModule::createRaporDataSets()
{
    // Print templates; the chooser narrows the select to one kind while open.
    Tbl_Sablon = makeDataSet("Tbl_Sablon", Tr_Edit1, QStringLiteral("select * from sablon"));
    setTableStatements(*Tbl_Sablon, QStringLiteral("SABLON"),
                       {QStringLiteral("ACIKLAMA"), QStringLiteral("DOSYA_YOLU"), QStringLiteral("ISLEM_YERI"),
                        QStringLiteral("SORGU_GRUP")});
    Tbl_Sablon->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_SABLON_ID"));

    // Report queries; each report gives its own statement before opening it.
    Tbl_Rapor = makeDataSet("Tbl_Rapor", Tr_List, QString());
    Tbl_Rapor11 = makeDataSet("Tbl_Rapor11", Tr_List, QString());
    // Report statements read kept figures at one moment.
    Tbl_Rapor->setReadsInSnapshot(true);
    Tbl_Rapor11->setReadsInSnapshot(true);
    Tbl_Rapor11->setCanModify(false);
}

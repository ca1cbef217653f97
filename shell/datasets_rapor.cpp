#include "shell/datamodule.h"

#include "data/dataset.h"
#include "data/transaction.h"

using namespace qv::data;

void TFrm_DataModule::createRaporDataSets()
{
}

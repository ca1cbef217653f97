#include "data/dataset.h"
#include "shell/datamodule.h"
#include "tests/shell/shellfixture.h"

namespace {

class SharedDataSets : public qv::test::ShellFixture {
protected:
    SharedDataSets()
    {
        addCompany(QStringLiteral("01"), QStringLiteral("2025_10_00_00"));
        addUser(QStringLiteral("u"), QStringLiteral("p"));
        loginAs(QStringLiteral("01"), QStringLiteral("u"));
    }
};

// Every dataset of the company module opens on a new company: its select
// fits the template database, and so do the statements derived from it.
TEST_F(SharedDataSets, EveryDataSetOpensOnTheTemplate)
{
    int opened = 0;
    for (auto* ds : Frm_DataModule->findChildren<qv::data::DataSet*>()) {
        if (ds->selectSql().isEmpty())
            continue;
        SCOPED_TRACE(ds->objectName().toStdString());
        if (ds->master() && !ds->master()->isActive()) {
            EXPECT_NO_THROW(ds->master()->open());
        }
        EXPECT_NO_THROW(ds->open());
        ++opened;
    }
    EXPECT_GT(opened, 20);
}

} // namespace

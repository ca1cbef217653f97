/*
 * Reads one column of the current user row as a yes/no right and shows the refusal message on no.
 */
#include "shell/rights.h"

#include "data/dataset.h"
#include "platform/dialogs.h"
#include "shell/datamodule_firma.h"

namespace qv::shell {

bool hasRight(const QString& column)
{
    if (!Frm_DataModule_Firma)
        return false;
    data::DataSet* user = Frm_DataModule_Firma->Tbl_Kullanicilar;
    // A closed dataset, no current row or an unknown column refuses, so a misspelt column name
    // locks everyone out.
    if (!user->isActive() || user->recNo() < 0 || user->fieldIndex(column) < 0)
        return false;
    return user->fieldByName(column).asString() == QStringLiteral("True");
}

bool checkRight(const QString& column, const QString& refusal)
{
    if (hasRight(column))
        return true;
    platform::dialogs().warning(refusal, QStringLiteral("Uyarı"), platform::MessageIcon::Warning);
    return false;
}

} // namespace qv::shell

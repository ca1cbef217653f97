/*
 * Picks the window that stock definition windows open over, and packs their settings so that their
 * rights are checked with checkRightUsual.
 */
#include "stock/stoktanim.h"

#include "shell/mainform.h"
#include "shell/rights.h"

#include <QApplication>

QWidget* tanimUstPencere()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return Frm_Ana_Form;
}

TFrm_Tanim_Liste::Ayar stokTanimi(const char* nesne, const QString& baslik, qv::data::DataSet* ds, bool ustte)
{
    TFrm_Tanim_Liste::Ayar ayar{nesne, baslik, ds};
    ayar.ustte = ustte;
    ayar.hak = qv::shell::checkRightUsual;
    return ayar;
}

/*
 * Connects the report commands to the code that runs them, and produces the monthly VAT summary.
 * The two report windows are registered with a list of titles and kind numbers, the address of a
 * global kind variable and an opener; their constructors read that variable, so it must be set
 * before the opener runs. Kdv_Icmal has no criteria window and queries the data module's Tbl_Rapor
 * directly.
 */
#include "reports/reportcommands.h"

#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "reports/babs_liste.h"
#include "reports/kzrapor.h"
#include "reports/yonetim_rapor.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/mainform.h"

#include <QDate>

void Kdv_Icmal()
{
    qv::data::DataSet* ds = Frm_DataModule->Tbl_Rapor;
    ds->close();
    ds->setSelectSql(QStringLiteral("select * from AYLIKKDV(?)"));
    // The parameter is 1 January of the current year: a run on 15 May 2024 passes 1 January 2024.
    ds->setPositionalParams({QDate(QDate::currentDate().year(), 1, 1)});
    ds->open();
    if (ds->isEmpty()) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı."), QStringLiteral("Uyarı"),
                                     qv::platform::MessageIcon::Information);
    } else {
        TFrm_DataModule_Rapor* r = Frm_DataModule_Rapor;
        if (r->loadReport(qv::platform::resolvePath(QStringLiteral("Rapor\\Rp74.fr3")))) {
            r->bindSlot(QStringLiteral("R1"), ds);
            r->bindCompany();
            r->showReport(Frm_Ana_Form);
        }
    }
    // Reached after an empty result, a template that did not load and a shown report alike; the
    // rows must stay open until showReport returns.
    ds->close();
}

void registerManagementReports()
{
    raporKomutlari(QStringLiteral("Yonetim"),
                   {{"Genel Durum Raporu", 1},
                    {"Faaliyet Raporu", 2},
                    {"Nakit Akış Raporu", 3},
                    {"Nakit Akış (Detaylı) Raporu", 4}},
                   &Yonetim_Rapor_Turu, Yonetim_Rapor_Ac);
    raporKomutlari(QStringLiteral("KarZarar"), {{"Kar/Zarar (Fatura-Fiş)", 1}, {"Kar/Zarar (Cari - Stok)", 2}},
                   &KZRapor_Turu, KZRapor_Ac);
    auto& t = qv::shell::commands();
    t.setHandler(QStringLiteral("FaturaRapor"), QStringLiteral("BaBs Raporu"), [] { BaBs_Liste_Ac(); });
    t.setHandler(QStringLiteral("FaturaRapor"), QStringLiteral("Kdv İcmal"), [] { Kdv_Icmal(); });
}

#include "accounts/accountcommands.h"

#include "accounts/cari_kart.h"
#include "accounts/cari_liste.h"
#include "shell/commands.h"
#include "shell/mainform.h"

void registerAccountCommands()
{
    auto& t = qv::shell::commands();
    // The table checks the module right and EKLE before the handler runs.
    t.setHandler(QStringLiteral("Cari"), QStringLiteral("Hesap Tanımla"), [] { Cari_Kart_Yeni(Frm_Ana_Form); });
    t.setHandler(QStringLiteral("Cari"), QStringLiteral("Cari Hesap Listesi"), [] { Cari_Liste_Ac(); });
}

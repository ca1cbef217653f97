#include "stock/stockcommands.h"

#include "shell/commands.h"
#include "stock/depo.h"
#include "stock/stok_grup.h"
#include "stock/stok_kart.h"
#include "stock/stok_liste.h"

void registerStockCommands()
{
    // Rights (the module's, and EKLE for the two Ürünler entries) are checked
    // by the command table before a handler runs.
    auto& t = qv::shell::commands();
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Tanımla"), [] { Urun_Tanimla(); });
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Depo Tanımla"), [] { Depo_Ac(); });
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Listesi"), [] { Stok_Liste_Ac(); });
    t.setHandler(QStringLiteral("Tanimlar"), QStringLiteral("Ürün Grubu"), [] { Stok_Grup_Ac(); });
}

/*
 * Connects the main window's stock, definition and production commands to the functions that open
 * their windows. Each handler is a small lambda stored in the shared command table, so nothing is
 * opened during registration. The function also fills one hook of the product picker and ends by
 * registering the stock reports.
 */
#include "stock/stockcommands.h"

#include "shell/commands.h"
#include "stock/barkod_yazdir.h"
#include "stock/coklu_guncelleme.h"
#include "stock/depo.h"
#include "stock/fiyat_guncelle.h"
#include "stock/depo_durum.h"
#include "stock/stok_bakiye.h"
#include "stock/stok_grup.h"
#include "stock/stok_kart.h"
#include "stock/stok_liste.h"
#include "stock/stok_ozet.h"
#include "stock/stok_rapor.h"
#include "stock/stok_sec.h"
#include "stock/recete.h"
#include "stock/uretim_emri.h"
#include "stock/uretim_rapor.h"

void registerStockCommands()
{
    // Rights (the module's, and EKLE for the two Ürünler entries) are checked
    // by the command table before a handler runs.
    auto& t = qv::shell::commands();
    // Group and caption together identify the command, so changing either text here detaches the
    // handler from its entry.
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Tanımla"), [] { Urun_Tanimla(); });
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Depo Tanımla"), [] { Depo_Ac(); });
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Listesi"), [] { Stok_Liste_Ac(); });
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Hızlı Fiyat Değişiklik"), [] { Fiyat_Guncelle_Ac(); });
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Barkod Yazdır"), [] { Barkod_Yazdir_Ac(); });
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Durum Listesi"), [] { Stok_Bakiye_Ac(); });
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün  Özet Listesi"), [] { Stok_Ozet_Liste_Ac(); });
    t.setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Hızlı Güncelleme"), [] { Coklu_Guncelleme_Ac(); });
    // Not a command but a hook: the picker can open the warehouse status of a product through it,
    // passing its own window as parent and the product's key.
    Stok_Sec_Depo_Durum = [](QWidget* parent, qint64 stokId) { Depo_Durum_Ac(parent, stokId); };
    t.setHandler(QStringLiteral("Tanimlar"), QStringLiteral("Ürün Grubu"), [] { Stok_Grup_Ac(); });
    // Production: the lists open as they are; their buttons ask the rights.
    t.setHandler(QStringLiteral("Uretim"), QStringLiteral("Reçeteler"), [] { Recete_Liste_Ac(); });
    t.setHandler(QStringLiteral("Uretim"), QStringLiteral("Üretim Emri"), [] { Uretim_Emri_Liste_Ac(); });
    t.setHandler(QStringLiteral("Uretim"), QStringLiteral("Çıktı Raporu"), [] { Cikti_Raporu_Ac(); });
    t.setHandler(QStringLiteral("Uretim"), QStringLiteral("Genel Üretim Eksik Listesi"), [] { Eksik_Listesi_Ac(); });
    t.setHandler(QStringLiteral("Uretim"), QStringLiteral("Üretim Durum Listesi"), [] { Uretim_Durum_Ac(); });
    // The reports have their own registration function, called from here so that one call sets up
    // everything for stock.
    registerStockReports();
}

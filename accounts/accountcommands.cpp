/*
 * Fills the command table with the handlers that open the account, cash, bank and cheque windows,
 * and ties ledger rows to the window that can show their source document. Module name and caption
 * together name the command a handler belongs to. The opener sets for cash vouchers, bank vouchers
 * and payrolls are globals; a registration for a ledger and a source code holds a reference to one
 * set and picks its view or edit function at the moment a row is opened.
 */
#include "accounts/accountcommands.h"

#include "accounts/bakiye_listeleri.h"

#include "accounts/cari_fis.h"
#include "accounts/cari_fis_coklu.h"
#include "accounts/cari_fis_liste.h"
#include "accounts/cari_kart.h"
#include "accounts/banka_fis.h"
#include "accounts/banka_kart.h"
#include "accounts/banka_liste.h"
#include "accounts/cari_liste.h"
#include "accounts/kasa_fis.h"
#include "accounts/banka_fis_liste.h"
#include "accounts/banka_hareket.h"
#include "accounts/kasa_fis_liste.h"
#include "accounts/kasa_hareket.h"
#include "accounts/kasa_kart.h"
#include "accounts/cs_bordro.h"
#include "accounts/cs_fis_liste.h"
#include "accounts/cs_liste.h"
#include "accounts/senet_ayar.h"
#include "shell/commands.h"
#include "shell/kaynakacici.h"
#include "shell/mainform.h"

void registerAccountCommands()
{
    auto& t = qv::shell::commands();
    // The table checks the module right and EKLE before the handler runs.
    t.setHandler(QStringLiteral("Cari"), QStringLiteral("Hesap Tanımla"), [] { Cari_Kart_Yeni(Frm_Ana_Form); });
    t.setHandler(QStringLiteral("Cari"), QStringLiteral("Cari Hesap Listesi"), [] { Cari_Liste_Ac(); });
    // The voucher kinds open through the new-document presets.
    registerCariFisWindow();
    t.setHandler(QStringLiteral("Cari"), QStringLiteral("Cari Fiş Listesi"), [] { Cari_Fis_Liste_Ac(); });
    // Both batch windows share one opener; the second argument picks the kind, 1 for debit and
    // credit notes, 2 for payments and collections.
    t.setHandler(QStringLiteral("Cari"), QStringLiteral("Çoklu Borç/Alacak Dekontu"),
                 [] { Coklu_Cari_Fis_Ac(Frm_Ana_Form, 1); });
    t.setHandler(QStringLiteral("Cari"), QStringLiteral("Çoklu Ödeme/Tahsilat"), [] { Coklu_Cari_Fis_Ac(Frm_Ana_Form, 2); });
    t.setHandler(QStringLiteral("Kasa"), QStringLiteral("Kasa Tanımla"), [] { Kasa_Kart_Ac(Frm_Ana_Form); });
    t.setHandler(QStringLiteral("Banka"), QStringLiteral("Banka Hesabı Tanımla"), [] { Banka_Kart_Yeni(Frm_Ana_Form); });
    t.setHandler(QStringLiteral("Banka"), QStringLiteral("Banka Hesap Listesi"), [] { Banka_Liste_Ac(); });
    registerKasaFisWindow();
    registerBankaFisWindow();
    t.setHandler(QStringLiteral("Kasa"), QStringLiteral("Kasa Fiş Listesi"), [] { Kasa_Fis_Liste_Ac(); });
    t.setHandler(QStringLiteral("Kasa"), QStringLiteral("Kasa Hareket Listesi"), [] { Kasa_Hareket_Ac(); });
    t.setHandler(QStringLiteral("Banka"), QStringLiteral("Banka Fiş Listesi"), [] { Banka_Fis_Liste_Ac(); });
    t.setHandler(QStringLiteral("Banka"), QStringLiteral("Banka Hareket Listesi"), [] { Banka_Hareket_Ac(); });
    // The cash and bank movement lists open their vouchers through the
    // voucher windows' openers, looked up when a row is opened.
    using qv::shell::Defter;
    // Turns an opener set into a ledger callback. The set is captured by reference, so it has to
    // outlive the registration, as the globals below do. If the wanted function is empty, the
    // callback opens nothing and returns false.
    auto fis = [](qv::shell::FisAcicilari& acicilar) {
        return [&acicilar](QWidget* parent, qint64 id, bool incele) {
            const auto& ac = incele ? acicilar.incele : acicilar.duzenle;
            return ac ? ac(parent, id) : false;
        };
    };
    // The slots are positional: new, edit, view, copy. The callbacks made by fis read just edit
    // and view.
    Kasa_Fis_Acicilari = {Kasa_Fis_Yeni, Kasa_Fis_Duzenle, Kasa_Fis_Incele, Kasa_Fis_Kopyala};
    Banka_Fis_Acicilari = {Banka_Fis_Yeni, Banka_Fis_Duzenle, Banka_Fis_Incele, Banka_Fis_Kopyala};
    // A source code has meaning only within its ledger: "14" opens a cash voucher from the cash
    // ledger, but a payroll from the account and bank ledgers further down.
    qv::shell::kaynakAciciKaydet(Defter::Cari, QStringLiteral("3"), fis(Kasa_Fis_Acicilari));
    qv::shell::kaynakAciciKaydet(Defter::Cari, QStringLiteral("13"), fis(Banka_Fis_Acicilari));
    qv::shell::kaynakAciciKaydet(Defter::Kasa, QStringLiteral("14"), fis(Kasa_Fis_Acicilari));
    qv::shell::kaynakAciciKaydet(Defter::Kasa, QStringLiteral("13"), fis(Banka_Fis_Acicilari));
    qv::shell::kaynakAciciKaydet(Defter::Banka, QStringLiteral("1"), fis(Banka_Fis_Acicilari));
    registerAccountReports();
    // Payrolls: the list makes them, the account and bank movement lists
    // open the payroll a row came from.
    t.setHandler(QStringLiteral("CekSenet"), QStringLiteral("Çek/Senet Bordroları"), [] { Cs_Fis_Liste_Ac(); });
    t.setHandler(QStringLiteral("CekSenet"), QStringLiteral("Çek ve Senetler"), [] { Cs_Liste_Ac(); });
    // The table checks DEGISTIR first.
    t.setHandler(QStringLiteral("CekSenet"), QStringLiteral("Senet Ayarları"), [] { Senet_Ayar_Ac(Frm_Ana_Form); });
    // Payrolls get no copy function. The two registrations below work without it, because fis does
    // not read that slot.
    Cs_Bordro_Acicilari = {Cs_Bordro_Yeni, Cs_Bordro_Duzenle, Cs_Bordro_Incele, {}};
    qv::shell::kaynakAciciKaydet(Defter::Cari, QStringLiteral("14"), fis(Cs_Bordro_Acicilari));
    qv::shell::kaynakAciciKaydet(Defter::Banka, QStringLiteral("14"), fis(Cs_Bordro_Acicilari));
}

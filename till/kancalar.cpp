/*
 * Stores the functions through which the till and the main window open the till's dialogs.
 * registerTillDialogs only sets lambdas; they read the data module when they are called, so the
 * values are those of the current row at that moment. Several dialogs take their input from global
 * variables, which must be set before the opener runs, and the price change answers through one as
 * well.
 */
#include "till/kancalar.h"

#include "data/dataset.h"
#include "edocs/gib_sorgu.h"
#include "platform/dialogs.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "till/bekleyen.h"
#include "till/fatura_baslik.h"
#include "till/fiyat_analiz.h"
#include "till/fiyat_okut.h"
#include "till/hizli_satis.h"
#include "till/indirim.h"
#include "till/musteri_ekrani.h"
#include "till/satir_diyalog.h"

using qv::data::DataSet;

namespace {

qv::data::Numeric satirDegeri(const char* kolon)
{
    const QVariant v = Frm_DataModule->Tbl_Fatura_Satir->value(QString::fromLatin1(kolon));
    return v.isNull() ? qv::data::Numeric(0, 0) : v.value<qv::data::Numeric>();
}

// The line's quantity and price are copied before the dialog opens, with null taken as 0.
void miktarDiyalogu(int modu)
{
    MiktarGiris_Modu = modu;
    MiktarGiris_Yedek_Miktar = satirDegeri("MIKTAR");
    MiktarGiris_Yedek_Fiyat = satirDegeri("FIYAT");
    MiktarGiris_Ac();
}

} // namespace

void registerTillDialogs()
{
    qv::till::TillKancalari& k = qv::till::kancalar();
    // The sale's header is the data module's invoice row, so the invoice's
    // registry query writes into it as it does for the invoice window.
    Fatura_Baslik_Gib_Sorgu = [](QWidget* parent, const QString& vkn) {
        FaturaSorgu_Modu = 1;
        FaturaSorgu_Vkn = vkn;
        FaturavnkSorgu_Goster(parent);
    };
    k.miktarGiris = [] { miktarDiyalogu(0); };
    k.karoMiktari = [] { miktarDiyalogu(1); };
    k.fiyatGiris = [] {
        FiyatGiris_Yedek_Fiyat = satirDegeri("FIYAT");
        FiyatGiris_Ac();
    };
    k.karoFiyati = [](qint64 stokId) {
        Fiyat_Degistir_Urun = stokId;
        // The flag is global and keeps its last answer. Without this reset, a dialog left without
        // a change could still report the change made before it.
        Fiyat_Degisti = 0;
        Fiyat_Degistir_Ac();
        return Fiyat_Degisti == 1;
    };
    k.indirim = [] { Indirim_Ac(); };
    k.gosterildi = [] { Musteri_Ekrani_Ac(); };
    k.fiyatGor = [] { Fiyat_Okut_Ac(); };
    k.alinanUrunler = [] {
        DataSet* s = Frm_DataModule->Tbl_Fatura_Satir;
        if (!s->isActive() || s->isEmpty()) {
            qv::platform::dialogs().warning(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Uyarı"));
            return;
        }
        Fiyat_Analiz_Modu = 1;
        Fiyat_Analiz_Ac();
    };
    k.faturaBilgisi = [] {
        DataSet* h = Frm_DataModule->Tbl_Fatura;
        // edit makes sure there is something to post, post stores the header, and the second edit
        // leaves the row ready for the window's editors.
        h->edit();
        h->post();
        h->edit();
        Fatura_Baslik_Goster();
    };
    k.beklet = [] { qv::till::Beklet(); };
    k.bekleyen = [] {
        Bekleyen_Goster();
        // The banner follows the kind of a recalled sale.
        if (Frm_Hizli_Satis)
            Frm_Hizli_Satis->IadeModuGuncel();
    };
    // The main window's price check, the same window the till's "FİYAT GÖR"
    // opens.
    qv::shell::commands().setHandler(QStringLiteral("HizliSatis"), QStringLiteral("Fiyat Gör"), [] { Fiyat_Okut_Ac(); });
}

/*
 * Builds one despatch-advice model from the waybill that is open in the data module and passes it
 * to the integrator, as a real send or as a preview. The entry point first settles the receiver's
 * registration, the waybill number and the UUID, because modelKur reads them back from the same
 * dataset row. modelKur then creates the model and has the helpers fill in header, notes,
 * receiver, lines and transport. What the helpers share is the data module's datasets, whose
 * cursors the loops move, and the settings that hide fields.
 */
#include "edocs/eirsaliye_gonder.h"

#include "data/dataset.h"
#include "edocs/ef_tanim.h"
#include "edocs/entegrator.h"
#include "edocs/evrakno_sec.h"
#include "edocs/modeller.h"
#include "shell/datamodule.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>

#include <memory>

using qv::data::DataSet;
using qv::edocs::EBelgePenceresi;
using qv::edocs::Sozlesme;
using namespace qv::edocs::gonderim;

namespace {

namespace tur = qv::edocs::tur;

// The settings passed in work in reverse: a field is shown only when its setting is exactly
// "False". "True", an empty text or another spelling such as "false" hides it.
bool gosterilir(const QString& ayar)
{
    return ayar == QLatin1String("False");
}

// A date column, with the time column added when one is given. A null date
// is left out of the model rather than sent as a made-up day.
void tarihYaz(Sozlesme& s, const char* alan, DataSet* ds, const char* tarihKolonu, const char* saatKolonu = nullptr)
{
    const qv::data::Field t = ds->fieldByName(QString::fromLatin1(tarihKolonu));
    if (t.isNull())
        return;
    // Midnight stands in for a missing time: a null time column and a call without a time column
    // both give 00:00, so the date still goes out.
    QTime saat(0, 0);
    if (saatKolonu) {
        const qv::data::Field z = ds->fieldByName(QString::fromLatin1(saatKolonu));
        if (!z.isNull())
            saat = z.asTime();
    }
    s.set(alan, QDateTime(t.asDate(), saat));
}

void baslikYaz(Sozlesme& b, DataSet* h, bool onizleme)
{
    // The UUID goes out only with a real send. A preview leaves ETTN unset even if the row still
    // holds a value from an earlier attempt.
    if (!onizleme)
        b.set("ETTN", metin(h, "EIRS_UUID"));
    b.set("Irsaliye_No", metin(h, "EVRAK_NO"));
    // TARIH goes out twice, once at midnight as the plain date and once joined with SAAT. 5 March
    // with 14:30 gives 5 March 00:00 and 5 March 14:30; the despatch date below follows the same
    // pattern.
    tarihYaz(b, "Irsaliye_Tarihi", h, "TARIH");
    tarihYaz(b, "Irsaliye_Zamani", h, "TARIH", "SAAT");
    tarihYaz(b, "Sevk_Tarihi", h, "EIRS_SEVK_TARIH");
    tarihYaz(b, "Sevk_Zamani", h, "EIRS_SEVK_TARIH", "EIRS_SEVK_SAAT");
    b.set("Senaryo", "TEMELIRSALIYE")
        .set("Irsaliye_Tipi", metin(h, "EIRS_TIPI"))
        .set("Para_Birimi", "TRY")
        .set("XSLT_Adi", metin(h, "EIRS_XSLT_ADI"))
        .set("Siparis_No", metin(h, "EIRS_SIPARIS_NO"));
    tarihYaz(b, "Siparis_Tarih", h, "EIRS_SIPARIS_TARIHI");
    b.set("Plaka", metin(h, "EIRS_PLAKA"))
        .set("Tasiyici_Vkn", metin(h, "TASIYICI_VKN"))
        .set("Tasiyici_Unvan", metin(h, "TASIYICI_UNVAN"))
        .set("Tasiyici_Adi", metin(h, "TASIYICI_ADI"))
        .set("Tasiyici_Soyadi", metin(h, "TASIYICI_SOYADI"));
    // The total obeys the same setting as the unit prices in kalemleriYaz, so a waybill that hides
    // its prices does not show their sum either.
    if (gosterilir(Eirs_Fiyat_Gosterme))
        b.set("Toplam_Tutar", sayi(h, "TOPLAM_TUTAR"));
}

// Both countries are fixed whatever the row holds. Address parts with no source column are set to
// an empty text, unlike null dates, which tarihYaz leaves out.
void aliciYaz(Sozlesme& a, DataSet* h)
{
    const QString bos;
    a.set("VKN_TCKN", metin(h, "VERGI_NO"))
        .set("Unvani", metin(h, "UNVANI"))
        .set("Vergi_Dairesi", metin(h, "VERGI_DAIRESI"))
        .set("Ulke_Adi", QStringLiteral("TÜRKİYE"))
        .set("Ulke_Kodu", "TR")
        .set("Il", metin(h, "IL"))
        .set("Ilce", metin(h, "ILCE"))
        .set("Cadde", metin(h, "ADRES") + u' ' + metin(h, "ADRES_DEVAMI"))
        .set("Semt", bos)
        .set("Bina", bos)
        .set("Bina_No", bos)
        .set("Daire_No", bos)
        .set("Adres_No", bos)
        .set("Posta_Kodu", metin(h, "POSTA_KODU"))
        .set("E_Posta", metin(h, "EPOSTA"))
        .set("Internet_Sitesi", bos)
        .set("Faks", bos)
        .set("Telefon", metin(h, "TELEFON"))
        .set("Kisi_Adi", metin(h, "ADI"))
        .set("Kisi_Soyadi", metin(h, "SOYADI"))
        .set("Teslimat_Adres_No", bos)
        .set("Teslimat_Bina", metin(h, "TESLIMAT_BINA_ADI"))
        .set("Teslimat_Bina_No", metin(h, "TESLIMAT_BINA_NO"))
        .set("Teslimat_Cadde", metin(h, "TESLIMAT_BLV_CD_SK"))
        .set("Teslimat_Daire_No", metin(h, "TESLIMAT_KAPI_NO"))
        .set("Teslimat_Il", metin(h, "TESLIMAT_IL"))
        .set("Teslimat_Ilce", metin(h, "TESLIMAT_ILCE"))
        .set("Teslimat_Posta_Kodu", metin(h, "TESLIMAT_POSTA_KODU"))
        .set("Teslimat_Semt", bos)
        .set("Teslimat_Ulke_Adi", QStringLiteral("TÜRKİYE"))
        .set("Teslimat_Ulke_Kodu", "TR");
}

// One note entry per line of the text; a closing line break adds none.
void notlariYaz(Sozlesme& irs, DataSet* h)
{
    const QString notlar = metin(h, "NOTLAR");
    if (notlar.isEmpty())
        return;
    // "\r\n" stands first in the pattern so that it counts as one break and not as two.
    static const QRegularExpression satirSonu(QStringLiteral("\r\n|\r|\n"));
    QStringList satirlar = notlar.split(satirSonu);
    // split() leaves an empty last piece when the text ends in a break: "a\n\nb\n" gives a, empty,
    // b, empty. Only that last piece is dropped, so the blank line in the middle still becomes a
    // note.
    if (satirlar.size() > 1 && satirlar.last().isEmpty())
        satirlar.removeLast();
    for (const QString& s : satirlar)
        irs.ekle("Aciklamalar").set("Aciklama", s);
}

void kalemleriYaz(Sozlesme& irs)
{
    DataSet* s = Frm_DataModule->Tbl_Irsaliye_Satir;
    // A line still being edited is posted before the loop moves the cursor, so its pending values
    // are part of what is sent.
    if (s->isEditing())
        s->post();
    // Read once before the loop, so that all lines carry the same set of fields.
    const bool stok = gosterilir(Eirs_Stok_Gosterme), marka = gosterilir(Eirs_Marka_Gosterme),
               model = gosterilir(Eirs_Model_Gosterme), aciklama = gosterilir(Eirs_Aciklama_Gosterme),
               fiyat = gosterilir(Eirs_Fiyat_Gosterme);
    int n = 0;
    for (s->first(); !s->eof(); s->next()) {
        Sozlesme& k = irs.ekle("IrsaliyeKalem");
        k.set("SiraNo", ++n).set("Mal_Adi", metin(s, "STOK_ADI"));
        if (stok)
            k.set("Satici_Mal_Kodu", metin(s, "STOK_KODU"));
        if (marka)
            k.set("Mal_Markasi", metin(s, "MARKA"));
        if (model)
            k.set("Mal_Modeli", metin(s, "MODEL"));
        if (aciklama)
            k.set("Mal_Aciklamasi", metin(s, "ACIKLAMA"));
        k.set("Uretici_Barkodu", metin(s, "BARKOD"))
            .set("Birim", metin(s, "EFKODU"))
            .set("Miktar", sayi(s, "MIKTAR"));
        if (fiyat)
            k.set("Birim_Fiyat", sayi(s, "FIYAT")).set("Mal_Tutari", sayi(s, "TUTAR"));
    }
}

// Adds one entry per driver row and one per trailer row. An empty dataset adds nothing and is not
// refused here.
void tasimayiYaz(Sozlesme& irs)
{
    DataSet* sofor = Frm_DataModule->Tbl_Irsaliye_Sofor;
    TFrm_DataModule::ensureOpen(sofor);
    for (sofor->first(); !sofor->eof(); sofor->next())
        irs.ekle("SoforBilgileri")
            .set("Ad", metin(sofor, "ADI"))
            .set("Soyad", metin(sofor, "SOYADI"))
            .set("TCKN", metin(sofor, "TC"));
    DataSet* plaka = Frm_DataModule->Tbl_Irsaliye_Plaka;
    TFrm_DataModule::ensureOpen(plaka);
    for (plaka->first(); !plaka->eof(); plaka->next())
        irs.ekle("DorsePlaka").set("Plaka", metin(plaka, "PLAKA"));
}

// The returned pointer owns the whole model; the nested objects filled below are parts of it and
// live only as long as it does.
std::unique_ptr<Sozlesme> modelKur(DataSet* h, int appType, bool hatali, bool onizleme)
{
    auto girdi = std::make_unique<Sozlesme>(tur::InputDespatchAdviceModel());
    girdi->set("AppType", appType);
    const QString kullanici = metin(h, "EIRS_KULLANICISI");
    // A registered receiver is addressed by its own tax number and mailbox, an unregistered one
    // through the shared constants. With any other value, such as an empty one, no destination is
    // set.
    if (kullanici == QLatin1String("True"))
        girdi->set("DestinationIdentifier", metin(h, "VERGI_NO")).set("DestinationUrn", metin(h, "EIRS_ETIKET"));
    else if (kullanici == QLatin1String("False"))
        girdi->set("DestinationIdentifier", kSanalAliciVkn).set("DestinationUrn", kSanalAliciEtiketi);
    girdiSecenekleri(*girdi, "EIRSALIYE_GONDERICI_ETIKET", hatali, onizleme);

    Sozlesme& irs = girdi->nesne("irsaliye");
    baslikYaz(irs.nesne("IrsaliyeBaslik"), h, onizleme);
    notlariYaz(irs, h);
    aliciYaz(irs.nesne("AliciBilgileri"), h);
    kalemleriYaz(irs);
    tasimayiYaz(irs);
    return girdi;
}

} // namespace

void eirsaliye_gonder(const EBelgePenceresi& pencere, int deger)
{
    DataSet* h = Frm_DataModule->Tbl_Irsaliye;
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_EfTanim);
    const std::unique_ptr<qv::edocs::IntegratorClient> servis = Servis_Baglan();

    const QString kullanici = metin(h, "EIRS_KULLANICISI");
    const bool etiketsiz = metin(h, "EIRS_ETIKET").isEmpty();
    // Only a row with "True" and a mailbox skips this query; "False", an empty value or a missing
    // mailbox leads to it. A hit ends the call before a number or UUID is given out, and the
    // message asks the user to send again.
    if (kullanici == QLatin1String("False") || kullanici.isEmpty() || (kullanici == QLatin1String("True") && etiketsiz)) {
        if (gibListeliyor(*servis, 5, metin(h, "VERGI_NO"), pencere,
                          QStringLiteral("eİRSALİYE kullanıcısı gönderimi tekrar yapınız.")))
            return;
    }

    // Only a real send needs a number. A preview goes on without one, and a waybill that already
    // has one keeps its stored type.
    if (deger == 0 && metin(h, "EVRAK_NO").isEmpty()) {
        if (metin(h, "EIRS_FATURA_TIPI") != QLatin1String("5")) {
            // The type is posted before the number dialog opens; edit() then puts the row back
            // into edit mode for what follows.
            duzenle(h);
            h->fieldByName(QStringLiteral("EIRS_FATURA_TIPI")).setValue(5);
            h->post();
            h->edit();
        }
        EvrakNo_Turu = 5;
        // Without a proposal the dialog says why and does not open.
        EvrakNo_Ver_Goster(pencere.pencere);
        // A waybill never goes out without a number, not even as a resend.
        if (metin(h, "EVRAK_NO").trimmed().isEmpty())
            return;
    }
    // Read only now, because the block above may just have changed the type to 5.
    const int appType = tamsayi(h, "EIRS_FATURA_TIPI");
    // Has to run before modelKur, which copies EIRS_UUID into the header of a real send.
    if (deger == 0)
        uuidVer(h, "EIRS_UUID");

    const auto sonuc = servis->SendDespatchAdviceModel(modelKur(h, appType, pencere.hataliGonder, deger == 1));
    cevabiIsle(*sonuc, h, deger, "EI_GONDERIM_DURUM", QStringLiteral("irs_onizleme"), pencere);
}

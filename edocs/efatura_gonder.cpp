/*
 * Builds the integrator's invoice request from the current row of Tbl_Fatura and its related
 * datasets, then sends it or asks for a preview. The entry point settles the receiver's
 * registration and the document number first, because the header copies EVRAK_NO from the row. A
 * nested Sozlesme tree is then filled part by part, and the service's answer is handed on together
 * with the dataset. The helpers read whatever row a dataset stands on, and those for lines, code
 * descriptions, returns and waybills move that dataset's cursor. A required value that is missing
 * is reported while the tree is being built, before the send call is made.
 */
#include "edocs/efatura_gonder.h"

#include "data/dataset.h"
#include "edocs/ef_tanim.h"
#include "edocs/entegrator.h"
#include "edocs/evrakno_sec.h"
#include "edocs/modeller.h"
#include "platform/displayformat.h"
#include "shell/datamodule.h"
#include "shell/numbering.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTime>

#include <memory>
#include <stdexcept>

using qv::data::DataSet;
using qv::data::Numeric;
using qv::edocs::Sozlesme;

namespace {

namespace tur = qv::edocs::tur;
using namespace qv::edocs::gonderim;

// A date column as the window shows it ("dd.mm.yyyy"); empty when null.
QString tarihMetni(DataSet* ds, const char* kolon)
{
    const qv::data::Field f = ds->fieldByName(QString::fromLatin1(kolon));
    return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Gives a date column as midnight of that day, for contract fields that take a date-time. A null
// is handed to donusumHatasi, so callers use this just for dates the document has to carry.
QDateTime tarihSaat(DataSet* ds, const char* kolon)
{
    const qv::data::Field f = ds->fieldByName(QString::fromLatin1(kolon));
    if (f.isNull())
        donusumHatasi(QString(), "tarih");
    return QDateTime(f.asDate(), QTime(0, 0));
}

// Reads a value that may not be empty. With `tarih` true the column is read as a date and checked
// in its dd.MM.yyyy form, otherwise as plain text; donusumHatasi gets the matching word for its
// message.
QString dolu(DataSet* ds, const char* kolon, bool tarih = false)
{
    const QString m = tarih ? tarihMetni(ds, kolon) : metin(ds, kolon);
    if (m.isEmpty())
        donusumHatasi(m, tarih ? "tarih" : "değer");
    return m;
}

// The description of a code in a code table; empty for a code it does not hold.
QString kodAciklamasi(DataSet* tablo, const char* kodKolonu, const QString& kod)
{
    TFrm_DataModule::ensureOpen(tablo);
    // The lookup moves the table's cursor. On a miss the row it stands on belongs to another code,
    // so nothing is read from it.
    if (!tablo->locate(QString::fromLatin1(kodKolonu), kod))
        return {};
    return metin(tablo, "ACIKLAMA");
}

// Joins the optional remarks and the user's own notes into one text. Each piece brings its own
// carriage return in front, so the pieces can be left out independently, and the result starts
// with one even when NOTLAR stands alone.
QString notMetni(DataSet* f)
{
    const QChar cr(13);
    QString n;
    if (metin(f, "EF_IRSALIYE_YGECER") == QLatin1String("True"))
        n += cr + QStringLiteral("İrsaliye yerine geçer.");
    // The text "False" is what adds this line; with another value it is left out. The balance line
    // below follows the same rule. A null due date leaves the label with nothing after it.
    if (Ef_Vade_Gosterme == QLatin1String("False"))
        n += cr + QStringLiteral("Fatura Vade: ") + tarihMetni(f, "VADE_TARIHI");
    if (Ef_Bakiye_Gosterme == QLatin1String("False")) {
        DataSet* b = Frm_DataModule->Tbl_Bakiye;
        // The balance is read only from an open dataset that has a row. Otherwise the line is
        // still written, with a default Numeric.
        const Numeric bakiye = b->isActive() && !b->isEmpty() ? sayi(b, "BAKIYE") : Numeric();
        n += cr + QStringLiteral("Bu Fatura Dahil Son Bakiyeniz: ")
             + qv::platform::formatPicture(QStringLiteral("#,#0.00"), bakiye.units(), bakiye.scale())
             + QStringLiteral(" TL");
    }
    n += cr + metin(f, "NOTLAR");
    return n;
}

// Fills one payment entry; callers pass an empty text for what their case does not have. The
// currency is fixed to TRY, like the header's. The parameter is `not_` because `not` is an
// operator word in C++.
void odemeYaz(Sozlesme& p, const QString& kod, const QString& not_, const QString& kanal, const QString& hesap,
              const QDateTime& vade)
{
    p.set("PaymentMeansCode", kod)
        .set("InstructionNote", not_)
        .set("PaymentChannelCode", kanal)
        .set("PayeeFinancialAccount", hesap)
        .set("PayeeFinancialCurrencyCode", "TRY")
        .set("PaymentDueDate", vade);
}

// Writes the document's identity, totals and notes. EF_UUID and EVRAK_NO must already stand in the
// row, since they are copied as they are. IssueTime takes the clock at the moment of building,
// joined to the invoice's own day.
void baslikYaz(Sozlesme& h, DataSet* f, bool earsiv, bool internet)
{
    // TARIH is a date; its display text is cut into the xsd form.
    const QString t = tarihMetni(f, "TARIH");
    // The cuts go by position: "07.03.2031" gives "2031" from 6, "03" from 3 and "07" from 0, so
    // "2031-03-07". TARIH has to be set, since an empty text would leave just the two dashes.
    const QString gun = t.mid(6, 4) + u'-' + t.mid(3, 2) + u'-' + t.mid(0, 2);
    h.set("UUID", metin(f, "EF_UUID"))
        .set("Invoice_ID", metin(f, "EVRAK_NO"))
        .set("IssueDate", gun)
        .set("IssueTime", gun + u' ' + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")))
        .set("ProfileID", earsiv ? QStringLiteral("EARSIVFATURA") : metin(f, "EF_SENARYO"))
        .set("InvoiceTypeCode", metin(f, "EF_FATURA_TURU"))
        .set("XSLT_Adi", metin(f, "EF_XSLT_ADI"))
        .set("DocumentCurrencyCode", "TRY")
        .set("LineExtensionAmount", sayi(f, "TOPLAM"))
        .set("AllowanceTotalAmount", sayi(f, "ISKONTO_TOPLAM"))
        .set("TaxInclusiveAmount", sayi(f, "MATRAH") + sayi(f, "KDV_TOPLAM"))
        .set("PayableAmount", sayi(f, "GENEL_TOPLAM"))
        .set("CalculationRate", Numeric::fromInteger(1))
        .set("Note", notMetni(f))
        .set("OrderReferenceId", metin(f, "EF_SIPARIS_NO"))
        .set("OrderReferenceDate", tarihMetni(f, "EF_SIPARIS_TARIHI"));
    // Set for e-archive internet sales alone. The payment means and the carrier's date go through
    // `dolu` and so are required; the carrier's name, title and tax number may be empty.
    if (internet) {
        h.set("IsInternetSale", true)
            .set("IsInternet_PaymentMeansCode", dolu(f, "EF_ODEME_SEKLI"))
            .set("IsInternet_InstructionNote", metin(f, "EF_ODEME_SEKLI_DIGER"))
            .set("IsInternet_WebsiteURI", metin(f, "EF_SATIS_WEB_SITE"))
            .set("IsInternet_ActualDespatchDate", dolu(f, "EF_TASIYICI_TARIH", true))
            .set("IsInternet_Delivery_FamilyName", metin(f, "EF_TASIYICI_SOYADI"))
            .set("IsInternet_Delivery_FirstName", metin(f, "EF_TASIYICI_ADI"))
            .set("IsInternet_Delivery_PartyName", metin(f, "EF_TASIYICI_UNVAN"))
            .set("IsInternet_Delivery_TcknVkn", metin(f, "EF_TASIYICI_TCVKN"));
    }
}

// The buyer's details come from the invoice dataset itself, so the document carries what the
// invoice shows. The country is a constant.
void aliciYaz(Sozlesme& c, DataSet* f)
{
    c.set("IdentificationID", metin(f, "VERGI_NO"))
        .set("PartyName", metin(f, "UNVANI"))
        .set("TaxSchemeName", metin(f, "VERGI_DAIRESI"))
        .set("CountryName", QStringLiteral("TÜRKİYE"))
        .set("CityName", metin(f, "IL"))
        .set("CitySubdivisionName", metin(f, "ILCE"))
        .set("StreetName", metin(f, "ADRES") + u' ' + metin(f, "ADRES_DEVAMI"))
        .set("ElectronicMail", metin(f, "EPOSTA"))
        .set("WebsiteURI", metin(f, "WEB"))
        .set("Telefax", metin(f, "FAKS"))
        .set("Telephone", metin(f, "TELEFON"))
        .set("Person_FirstName", metin(f, "ADI"))
        .set("Person_FamilyName", metin(f, "SOYADI"));
}

// Fills one tax entry for either VAT or withholding. What counts as the base differs between the
// two, so the caller chooses it.
void vergiYaz(Sozlesme& v, const char* kod, const char* ad, const Numeric& matrah, const Numeric& oran,
              const Numeric& tutar, const QString& muafiyet, const QString& muafiyetKodu)
{
    v.set("Tax_Code", kod)
        .set("Tax_Name", ad)
        .set("Tax_Base", matrah)
        .set("Tax_Perc", oran)
        .set("Tax_Amnt", tutar)
        .set("Tax_Exem", muafiyet)
        .set("Tax_Exem_Code", muafiyetKodu);
}

void satirlariYaz(Sozlesme& model)
{
    DataSet* s = Frm_DataModule->Tbl_Fatura_Satir;
    // A line still being edited is stored first, so the loop below reads its new values and does
    // not move off a pending edit.
    if (s->isEditing())
        s->post();
    model.bosListe("invoiceLines");
    // Each flag is true when its setting is "False", and then the matching column is sent. The
    // settings are compared once here and hold for the whole invoice.
    const bool gizli[] = {Ef_Stok_Gosterme == QLatin1String("False"), Ef_Aciklama_Gosterme == QLatin1String("False"),
                          Ef_Marka_Gosterme == QLatin1String("False"), Ef_Model_Gosterme == QLatin1String("False")};
    int n = 0;
    for (s->first(); !s->eof(); s->next()) {
        Sozlesme& l = model.ekle("invoiceLines");
        // Line numbers are counted here from 1 in the dataset's order, not taken from a column.
        l.set("ID", ++n).set("Item_Name", metin(s, "STOK_ADI"));
        if (gizli[0])
            l.set("Item_ID_Seller", metin(s, "STOK_KODU"));
        if (gizli[1])
            l.set("LineNote", metin(s, "ACIKLAMA"));
        if (gizli[2])
            l.set("Item_Brand", metin(s, "MARKA"));
        if (gizli[3])
            l.set("Item_Model", metin(s, "MODEL"));
        l.set("Quantity_Amount", sayi(s, "MIKTAR"))
            .set("Quantity_Unit_User", metin(s, "EFKODU"))
            .set("Price_Amount", sayi(s, "SATIR_FIYAT"))
            .set("Allowance_Percent", sayi(s, "ISKONTO_ORANI"))
            .set("Allowance_Amount", sayi(s, "ISK_TUTAR"))
            .set("Price_Total", sayi(s, "SATIR_TUTAR"));

        const QString tevkifat = metin(s, "TEVKIFAT_KODU");
        const QString istisna = metin(s, "KDV_ISTISNA_KODU");
        // A withholding line sends no exemption, even when it has a code.
        const bool muaf = tevkifat.isEmpty() && !istisna.isEmpty();
        // Each line gets its VAT entry, whatever its codes. The exemption's text and code are
        // filled under the same condition, so one is not sent for a line that should have neither.
        vergiYaz(l.ekle("lineTaxes"), "0015", "KDV", sayi(s, "MATRAH"), sayi(s, "KDV_ORANI"), sayi(s, "KDV_TUTARI"),
                 muaf ? kodAciklamasi(Frm_DataModule->Tbl_Istisna, "KODU", istisna) : QString(),
                 muaf ? istisna : QString());
        // Withholding is a second entry, and its base is the VAT amount, not the line's. For a
        // base of 1000 at 20% VAT the first entry says 1000, 20, 200; half of that withheld gives
        // 200, 50, 100.
        if (!tevkifat.isEmpty())
            vergiYaz(l.ekle("lineTaxes"), "9015", "KDV TEVKİFATI", sayi(s, "KDV_TUTARI"), sayi(s, "TEVKIFAT_ORAN"),
                     sayi(s, "TEVKIFAT_TUTAR"), kodAciklamasi(Frm_DataModule->Tbl_Tevkifat_Kodu, "KOD", tevkifat),
                     tevkifat);
    }
}

// Builds the whole request and passes its ownership to the caller. The references taken from it
// while filling point into that one tree. EF_FATURA_TIPI decides the branches: "1" is an
// e-invoice, "3" an e-archive invoice, and the internet part counts only under "3".
std::unique_ptr<Sozlesme> modelKur(DataSet* f, int appType, bool hatali, bool onizleme)
{
    const bool earsiv = metin(f, "EF_FATURA_TIPI") == QLatin1String("3");
    const bool efatura = metin(f, "EF_FATURA_TIPI") == QLatin1String("1");
    const bool internet = earsiv && metin(f, "EF_INTERNET_SATIS") == QLatin1String("True");

    auto girdi = std::make_unique<Sozlesme>(tur::InputInvoiceModel());
    girdi->set("AppType", appType)
        .set("DestinationIdentifier", metin(f, "VERGI_NO"))
        .set("DestinationUrn", metin(f, "EF_ETIKET"));
    girdiSecenekleri(*girdi, "GONDERICI_BIRIM_ETIKET", hatali, onizleme);

    Sozlesme& model = girdi->nesne("InvoiceModel");
    // Has to come before the header, which copies EF_UUID from the row.
    uuidVer(f, "EF_UUID");
    baslikYaz(model.nesne("invoiceheader"), f, earsiv, internet);
    aliciYaz(model.nesne("customer"), f);

    // A public-sector e-invoice names the public body as a separate buyer beside the customer
    // written above.
    if (efatura && metin(f, "EF_SENARYO") == QLatin1String("KAMU")) {
        model.nesne("buyerCustomer")
            .set("IdentificationID", metin(f, "EF_KAMU_VKN"))
            .set("PartyName", metin(f, "EF_KAMU_UNVAN"))
            .set("CountryName", QStringLiteral("TÜRKİYE"))
            .set("CityName", metin(f, "EF_KAMU_IL"));
    }
    // The chosen payment means of an e-invoice replaces the public body's.
    if (efatura && !metin(f, "EF_ODEME_SEKLI").isEmpty())
        odemeYaz(model.ekle("paymentMeans"), metin(f, "EF_ODEME_SEKLI"), metin(f, "EF_ODEME_SEKLI_DIGER"),
                 metin(f, "EF_ODEME_KANALI"), metin(f, "EF_IBAN"), tarihSaat(f, "EF_ODEME_TARIHI"));
    else if (efatura && metin(f, "EF_SENARYO") == QLatin1String("KAMU"))
        odemeYaz(model.ekle("paymentMeans"), QStringLiteral("ZZZ"), QString(), QString(), metin(f, "EF_IBAN"),
                 tarihSaat(f, "EF_ODEME_TARIHI"));
    else if (internet)
        odemeYaz(model.ekle("paymentMeans"), metin(f, "EF_ODEME_SEKLI"), metin(f, "EF_ODEME_SEKLI_DIGER"), QString(),
                 QString(), tarihSaat(f, "EF_ODEME_TARIHI"));

    // A return lists the invoices it refers to, one reference for each row; other invoice types do
    // not touch that table.
    if (metin(f, "EF_FATURA_TURU") == QLatin1String("IADE")) {
        DataSet* iade = Frm_DataModule->Tbl_Fatura_iade;
        TFrm_DataModule::ensureOpen(iade);
        for (iade->first(); !iade->eof(); iade->next())
            model.ekle("billingReferences")
                .set("DocumentTypeCode", "IADE")
                .set("ID", metin(iade, "FATURA_NO"))
                .set("IssueDate", tarihMetni(iade, "TARIH"));
    }
    // Linked waybills are added for all invoice types. With no rows the loop adds nothing.
    DataSet* irs = Frm_DataModule->Tbl_Bagli_Irsaliyeler;
    TFrm_DataModule::ensureOpen(irs);
    for (irs->first(); !irs->eof(); irs->next())
        model.ekle("despatchs")
            .set("DespatchDocumentID", metin(irs, "EVRAK_NO"))
            .set("DespatchDocumentIssueDate", tarihMetni(irs, "TARIH"));

    satirlariYaz(model);
    return girdi;
}

} // namespace

// Runs the checks in order and returns without sending as soon as one stops it. The number has to
// be in the row before modelKur is called.
void efatura_gonder(const EFaturaPenceresi& pencere, int deger)
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* f = dm->Tbl_Fatura;
    DataSet* tanim = dm->Tbl_EfTanim;
    TFrm_DataModule::ensureOpen(tanim);
    const std::unique_ptr<qv::edocs::IntegratorClient> servis = Servis_Baglan();

    const QString vkn = metin(f, "VERGI_NO");
    // A receiver marked as no e-invoice user, or without an alias, is looked up at the integrator.
    // If the lookup finds it listed, this send ends and the user is told to repeat it.
    if (metin(f, "EF_KULLANICISI") == QLatin1String("False") || metin(f, "EF_ETIKET").isEmpty()) {
        if (gibListeliyor(*servis, 1, vkn, pencere, QStringLiteral("eFATURA kullanıcısı gönderimi tekrar yapınız.")))
            return;
    }

    const int appType = tamsayi(f, "EF_FATURA_TIPI");
    // Taken before a number can be given below, so it tells how the invoice came in.
    const bool numarasiz = metin(f, "EVRAK_NO").isEmpty();
    if (deger == 0) {
        // Only this send's dialog counts, not one opened earlier in the run.
        EvrakNo_Verildi = 0;
        if (numarasiz) {
            Verilen_EvrakNo_Turu = 0;
            const QString tipi = metin(f, "EF_FATURA_TIPI");
            // The number type is set before the dialog opens: "1" gives 1, "3" gives 2 or, for an
            // internet sale, 3, and other types give 0.
            EvrakNo_Turu = tipi == QLatin1String("1") ? 1 : tipi == QLatin1String("3") ? 2 : 0;
            if (tipi == QLatin1String("3") && metin(f, "EF_INTERNET_SATIS") == QLatin1String("True"))
                EvrakNo_Turu = 3;
            EvrakNo_Ver_Goster(pencere.pencere);
        }
        // An invoice that already has a number skips the dialog, so EvrakNo_Verildi is still 0 and
        // it goes on only when hataliGonder is set. A dialog closed without giving a number stops
        // here the same way.
        if (EvrakNo_Verildi != 1 && !pencere.hataliGonder)
            return;
        // An e-invoice never goes out without a number, not even as a resend.
        if (metin(f, "EVRAK_NO").trimmed().isEmpty())
            return;
    } else if (deger == 2 && numarasiz) {
        // Reached just for an unnumbered invoice; one with a number keeps it. A preview enters
        // neither branch and may go without a number.
        const bool efatura = metin(f, "EF_FATURA_TIPI") == QLatin1String("1");
        const auto son = servis->GetLastInvoiceIdAndDate(efatura ? 1 : 3,
                                                         metin(tanim, efatura ? "EFATURA_NO" : "EARSIV_NO"));
        // Without the integrator's last number any number would be a guess.
        const SonBelgeNo no = sonBelgeNo(*son);
        if (!no.hata.isEmpty()) {
            mesaj(no.hata);
            return;
        }
        // The row must be in edit before the number is set. modelKur then reads it back from the
        // same row, without a post in between.
        duzenle(f);
        f->fieldByName(QStringLiteral("EVRAK_NO")).setValue(Sonraki_No(no.no));
    }

    // The model is built as the argument, so a conversion error thrown there leaves the service
    // uncalled. Only `deger` 1 marks the request as a preview.
    const auto sonuc = servis->SendInvoiceModel(modelKur(f, appType, pencere.hataliGonder, deger == 1));
    cevabiIsle(*sonuc, f, deger, "EF_GONDERIM_DURUM", QStringLiteral("onizleme"), pencere);
}

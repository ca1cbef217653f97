/*
 * Describes the two document models as data: each table gives a type's name, its XML namespace and
 * its fields in order. The tables form two trees, one rooted at InputInvoiceModel and one at
 * InputDespatchAdviceModel, in which a nested field points at the function of another table. Some
 * tables serve several fields, so a change to them reaches each place: Customer describes the
 * supplier and both agents as well as the customer, and AliciBilgileri, FirmaBigisi and Tanitici
 * are shared within the waybill. A table is built when its function is first called and then stays
 * the same object.
 */
#include "edocs/modeller.h"

#include "edocs/sozlesmeler.h"

namespace qv::edocs::tur {

// Defines the function of one table. The function's name is also the table's name text through
// #ADI, so renaming the function, odd spellings included, changes the described type. Braces do
// not shield commas from the preprocessor, so the field list arrives as many arguments and
// __VA_ARGS__ puts it together again. Nested tables are given as &Function and not called, so a
// table can refer to one defined further down. Fields stand in byte order, capitals before "_"
// before small letters: "IsInternetSale" precedes "IsInternet_WebsiteURI", and "invoiceLines"
// precedes "invoiceheader". A new field belongs at its place in that order.
#define QV_TUR(ADI, NS, ...)                                        \
    const TurBilgisi& ADI()                                         \
    {                                                               \
        static const TurBilgisi t(#ADI, NS, __VA_ARGS__);           \
        return t;                                                   \
    }

// ---- invoice model --------------------------------------------------------

QV_TUR(InputInvoiceModel, kServicesNs,
       {I("AppType"), M("DestinationIdentifier"), M("DestinationUrn"), N("InvoiceModel", &InvoiceModel),
        B("IsDraft"), B("IsDraftSend"), B("IsPreview"), M("LocalId"), M("SourceUrn"), B("UpdateDocument")})

QV_TUR(InvoiceModel, kInvoiceNs,
       {L("additionalDocumentReferences", &AdditionalDocumentReference, "AdditionalDocumentReference"),
        L("allowanceCharges", &AllowanceCharge, "AllowanceCharge"),
        L("billingReferences", &BillingReference, "BillingReference"), N("buyerCustomer", &BuyerCustomerParty),
        N("customer", &Customer), N("customerAgent", &CustomerAgentParty), L("despatchs", &Despatchs, "Despatchs"),
        L("invoiceLines", &InvoiceLine, "InvoiceLine"), N("invoiceheader", &InvoiceHeader),
        L("paymentMeans", &PaymentMeans, "PaymentMeans"), N("supplier", &Supplier),
        N("supplierAgent", &SupplierAgentParty), N("taxRepresentative", &TaxRepresentativeParty)})

QV_TUR(InvoiceHeader, kInvoiceNs,
       {D("AllowanceTotalAmount"), D("CalculationRate"), D("ChargeTotalAmount"), M("DestinationUrn"),
        M("DocumentCurrencyCode"), M("EArchiveSendType"), M("InvoiceTypeCode"), M("Invoice_ID"), B("IsInternetSale"),
        M("IsInternet_ActualDespatchDate"), M("IsInternet_Delivery_FamilyName"), M("IsInternet_Delivery_FirstName"),
        M("IsInternet_Delivery_PartyName"), M("IsInternet_Delivery_TcknVkn"), M("IsInternet_InstructionNote"),
        M("IsInternet_PaymentDueDate"), M("IsInternet_PaymentMeansCode"), M("IsInternet_WebsiteURI"), M("IssueDate"),
        M("IssueTime"), B("Kdv_Statu"), D("LineExtensionAmount"), M("LocalReferenceId"), M("Note"),
        L("Notes", &NoteModel, "NoteModel"), M("OrderReferenceDate"), M("OrderReferenceId"), D("PayableAmount"),
        M("Prefix"), M("ProfileID"), M("Sgk_AccountingCost"), M("Sgk_DosyaNo"), M("Sgk_Mukellef_Adi"),
        M("Sgk_Mukellef_Kodu"), M("Sgk_Period_EndDate"), M("Sgk_Period_StartDate"), M("SourceUrn"), I("SubeKodu"),
        D("TaxInclusiveAmount"), L("Taxes", &LineTax, "LineTax"), M("UUID"), B("UpdateDocument"), M("XSLT_Adi"),
        B64("XSLT_Doc")})

QV_TUR(NoteModel, kInvoiceNs, {M("Note")})

QV_TUR(InvoiceLine, kInvoiceNs,
       {D("Allowance_Amount"), D("Allowance_Percent"), M("Allowance_Reason"), I("ID"), M("Item_Brand"),
        M("Item_Classification"), M("Item_Description"), M("Item_ID_Buyer"), M("Item_ID_Seller"), M("Item_Model"),
        M("Item_Name"), M("LineCurrencyCode"), M("LineNote"), M("Manufacturers_ItemIdentification"),
        D("Price_Amount"), D("Price_Total"), D("Quantity_Amount"), M("Quantity_Unit_User"),
        N("exportLine", &ExportLine), L("itemIdentifications", &ItemIdentification, "ItemIdentification"),
        L("lineAllowanceCharges", &AllowanceCharge, "AllowanceCharge"), L("lineTaxes", &LineTax, "LineTax")})

QV_TUR(LineTax, kInvoiceNs,
       {D("Tax_Amnt"), D("Tax_Base"), M("Tax_Code"), M("Tax_Exem"), M("Tax_Exem_Code"), M("Tax_Name"), D("Tax_Perc")})

QV_TUR(ItemIdentification, kInvoiceNs, {M("Value"), M("schemeID")})

QV_TUR(AllowanceCharge, kInvoiceNs,
       {M("AllowanceChargeReason"), D("Amount"), D("BaseAmount"), B("ChargeIndicator"), D("MultiplierFactorNumeric")})

QV_TUR(ExportLine, kInvoiceNs,
       {M("ActualPackageID"), M("ActualPackagePackagingTypeCode"), M("ActualPackagePackagingTypeName"),
        D("ActualPackageQuantity"), M("CityName"), M("CitySubdivisionName"), M("Country"),
        D("DeclaredForCarriageValueAmount"), M("DeliveryTermsID"), M("DeliveryTermsSpecialTerms"),
        D("GrossWeightMeasure"), D("InsuranceValueAmount"), D("NetWeightMeasure"), M("PartName"),
        M("RequiredCustomsID"), M("ShipmentTransportDetail"), M("StreetName"), M("TransportModeCode")})

QV_TUR(Customer, kInvoiceNs,
       {M("BuildingName"), M("BuildingNumber"), M("CityName"), M("CitySubdivisionName"), M("CountryName"),
        M("ElectronicMail"), M("IdentificationID"), B("ManuelCityAndSubdivision"), M("PartyName"),
        M("Person_FamilyName"), M("Person_FirstName"), M("PostalZone"), M("Room"), M("StreetName"),
        M("TaxSchemeName"), M("Telefax"), M("Telephone"), M("WebsiteURI"),
        L("customerIdentificationsOther", &Customer_Identification, "Customer_Identification")})

QV_TUR(Customer_Identification, kInvoiceNs, {M("SchemeID"), M("Value")})

QV_TUR(BuyerCustomerParty, kInvoiceNs,
       {M("AccountID"), M("BankName"), M("BranchName"), M("CityName"), M("CitySubdivisionName"), M("CountryCode"),
        M("CountryName"), M("CurrencyCode"), M("FamilyName"), M("FirstName"), M("IdentificationID"),
        M("NationalityID"), M("PartyName"), M("PasaportDate"), M("PasaportNo"), M("PaymentNote")})

QV_TUR(PaymentMeans, kInvoiceNs,
       {M("InstructionNote"), M("PayeeFinancialAccount"), M("PayeeFinancialCurrencyCode"), M("PaymentChannelCode"),
        T("PaymentDueDate"), M("PaymentMeansCode")})

QV_TUR(BillingReference, kInvoiceNs, {M("DocumentTypeCode"), M("ID"), M("IssueDate")})

QV_TUR(Despatchs, kInvoiceNs,
       {M("DespatchDocumentID"), M("DespatchDocumentIssueDate"), M("ReferenceDespatchToInvoiceUUID")})

QV_TUR(AdditionalDocumentReference, kInvoiceNs, {M("DocumentType"), M("DocumentTypeCode"), M("ID"), M("IssueDate")})

QV_TUR(Supplier, kInvoiceNs, {N("supplierParty", &Customer)})
QV_TUR(SupplierAgentParty, kInvoiceNs, {N("supplierAgentParty", &Customer)})
QV_TUR(CustomerAgentParty, kInvoiceNs, {N("customerAgentParty", &Customer)})

QV_TUR(TaxRepresentativeParty, kInvoiceNs,
       {M("CityName"), M("CitySubdivisionName"), M("CountryName"), M("Etiket"), M("VKN")})

// ---- despatch-advice model ------------------------------------------------

QV_TUR(InputDespatchAdviceModel, kServicesNs,
       {I("AppType"), M("DestinationIdentifier"), M("DestinationUrn"), B("IsDraft"), B("IsDraftSend"),
        B("IsPreview"), M("LocalId"), M("SourceUrn"), B("UpdateDocument"), N("irsaliye", &Irsaliye)})

QV_TUR(Irsaliye, kIrsaliyeNs,
       {L("Aciklamalar", &Aciklamalar, "Aciklamalar"), N("AliciBilgileri", &AliciBilgileri),
        N("AliciSubeBilgileri", &FirmaBigisi), L("AliciSubeTanitici", &Tanitici, "Tanitici"),
        L("AliciTanitici", &Tanitici, "Tanitici"), N("AsilAliciBilgileri", &AliciBilgileri),
        N("AsilSaticiBilgileri", &AliciBilgileri), L("DorsePlaka", &DorsePlaka, "DorsePlaka"),
        N("IrsaliyeBaslik", &IrsaliyeBaslik), L("IrsaliyeKalem", &IrsaliyeKalemleri, "IrsaliyeKalemleri"),
        N("IslemleriBaslatanBilgileri", &AliciBilgileri), N("SaticiBilgileri", &FirmaBigisi),
        N("SaticiSubeBilgileri", &FirmaBigisi), L("SaticiTanitici", &Tanitici, "Tanitici"),
        L("SoforBilgileri", &SoforBilgileri, "SoforBilgileri")})

QV_TUR(IrsaliyeBaslik, kIrsaliyeNs,
       {M("DestinationUrn"), D("Doviz_Kuru"), M("ETTN"), M("Irsaliye_No"), T("Irsaliye_Tarihi"), M("Irsaliye_Tipi"),
        T("Irsaliye_Zamani"), M("LocalReferenceId"), M("Para_Birimi"), M("Plaka"), M("Prefix"), M("Senaryo"),
        T("Sevk_Tarihi"), T("Sevk_Zamani"), M("Siparis_No"), T("Siparis_Tarih"), M("SourceUrn"), I("SubeKodu"),
        M("Tasiyici_Adi"), M("Tasiyici_Soyadi"), M("Tasiyici_Unvan"), M("Tasiyici_Vkn"), D("Toplam_Tutar"),
        B("UpdateDocument"), M("XSLT_Adi")})

QV_TUR(AliciBilgileri, kIrsaliyeNs,
       {M("Adres_No"), L("AliciTanitici", &Tanitici, "Tanitici"), M("Bina"), M("Bina_No"), M("Cadde"),
        M("Daire_No"), M("E_Posta"), M("Faks"), M("Il"), M("Ilce"), M("Internet_Sitesi"), M("Kisi_Adi"),
        M("Kisi_Soyadi"), B("ManuelCityAndSubdivision"), M("Posta_Kodu"), M("Semt"), M("Telefon"),
        M("Teslimat_Adres_No"), M("Teslimat_Bina"), M("Teslimat_Bina_No"), M("Teslimat_Cadde"),
        M("Teslimat_Daire_No"), M("Teslimat_Il"), M("Teslimat_Ilce"), M("Teslimat_Posta_Kodu"), M("Teslimat_Semt"),
        M("Teslimat_Ulke_Adi"), M("Teslimat_Ulke_Kodu"), M("Ulke_Adi"), M("Ulke_Kodu"), M("Unvani"), M("VKN_TCKN"),
        M("Vergi_Dairesi")})

QV_TUR(FirmaBigisi, kIrsaliyeNs,
       {M("Adres_No"), M("Bina"), M("Bina_No"), M("Cadde"), M("Daire_No"), M("E_Posta"), M("Faks"), M("Il"),
        M("Ilce"), M("Internet_Sitesi"), M("Kisi_Adi"), M("Kisi_Soyadi"), M("Posta_Kodu"), M("Semt"),
        L("Tanitici", &Tanitici, "Tanitici"), M("Telefon"), M("Ulke_Adi"), M("Ulke_Kodu"), M("Unvani"),
        M("VKN_TCKN"), M("Vergi_Dairesi")})

QV_TUR(Tanitici, kIrsaliyeNs, {M("TaniticiDeger"), M("TaniticiKod")})

QV_TUR(IrsaliyeKalemleri, kIrsaliyeNs,
       {M("Alici_Mal_Kodu"), M("Birim"), D("Birim_Fiyat"), M("Mal_Aciklamasi"), M("Mal_Adi"), M("Mal_Markasi"),
        M("Mal_Modeli"), M("Mal_Sinifi"), D("Mal_Tutari"), D("Miktar"), M("Para_Birimi"), M("Satici_Mal_Kodu"),
        M("Satir_Notu"), I("SiraNo"), D("Sonra_Gonderilecek_Miktar"), M("Uretici_Barkodu")})

QV_TUR(SoforBilgileri, kIrsaliyeNs, {M("Ad"), M("Soyad"), M("TCKN")})
QV_TUR(DorsePlaka, kIrsaliyeNs, {M("Plaka")})
QV_TUR(Aciklamalar, kIrsaliyeNs, {M("Aciklama")})

#undef QV_TUR

std::vector<const TurBilgisi*> modeller()
{
    // Lists all 30 tables in the order they are defined above: 20 of the invoice, then 10 of the
    // waybill. The list is kept by hand, so a new QV_TUR needs an entry here as well as its
    // declaration in the header. Calling this builds each table not yet built. The pointers lead
    // to function-local statics, so they stay valid while the program runs and must not be
    // deleted; only the vector belongs to the caller.
    return {&InputInvoiceModel(),  &InvoiceModel(),        &InvoiceHeader(),
            &NoteModel(),          &InvoiceLine(),         &LineTax(),
            &ItemIdentification(), &AllowanceCharge(),     &ExportLine(),
            &Customer(),           &Customer_Identification(), &BuyerCustomerParty(),
            &PaymentMeans(),       &BillingReference(),    &Despatchs(),
            &AdditionalDocumentReference(), &Supplier(),   &SupplierAgentParty(),
            &CustomerAgentParty(), &TaxRepresentativeParty(), &InputDespatchAdviceModel(),
            &Irsaliye(),           &IrsaliyeBaslik(),      &AliciBilgileri(),
            &FirmaBigisi(),        &Tanitici(),            &IrsaliyeKalemleri(),
            &SoforBilgileri(),     &DorsePlaka(),          &Aciklamalar()};
}

} // namespace qv::edocs::tur

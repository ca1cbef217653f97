/*
 * Defines the field tables that drive the reading and writing of contracts. Each type function
 * builds its table as a static on the first call and returns the same object from then on, which
 * matters because contracts keep its address and compare types by it. Answer types name
 * ResponseMessage as their base and so begin with its success flag and message. Lists refer to
 * their item type by function, so that table is built when first needed. hepsi gathers these
 * tables and those of modeller.
 */
#include "edocs/sozlesmeler.h"

#include "edocs/modeller.h"

namespace qv::edocs::tur {

// "Message_" is the name the code uses and "Message" the element in the XML. Types with this base
// inherit the pair.
const TurBilgisi& ResponseMessage()
{
    static const TurBilgisi t("ResponseMessage", kServicesNs,
                              {B("IsSucceeded"), {"Message_", Tip::Metin, nullptr, nullptr, "Message"}});
    return t;
}

// Shares its type name with ResponseMessage but lives in another namespace and adds MessageCode,
// so the two cannot stand in for each other.
const TurBilgisi& ModelsResponseMessage()
{
    static const TurBilgisi t("ResponseMessage", kModelsNs,
                              {B("IsSucceeded"), {"Message_", Tip::Metin, nullptr, nullptr, "Message"}, M("MessageCode")});
    return t;
}

// The names serve as lookup keys and as element names, so they must keep their spelling,
// "Messsage" included. They stand in byte order, capitals before small letters, which puts
// IsTransferred before IssueDate; yaz writes them in this order.
const TurBilgisi& Document()
{
    static const TurBilgisi t(
        "Document", kServicesNs,
        {I("AppResGibResult"), M("AppResGibResultExp"), I("AppType"), T("CancelDate"), B("CancelOption"),
         T("CreatedDate"), M("DocumentCurrencyCode"), M("DocumentId"), M("DocumentTypeCode"), M("EMailDate"),
         M("EnvelopeExp"), I("EnvelopeStatus"), M("EnvelopeUUID"), B("HasEMail"), B("IsAccount"), B("IsArchive"),
         B("IsInternetSale"), B("IsInvoiced"), B("IsPrinted"), B("IsRead"), B("IsTransferred"), M("IssueDate"),
         M("KdvStr"), M("LocalReferenceId"), M("Messsage"), D("PayableAmount"), M("PrefixAndYear"), M("ProfileId"),
         M("SendType"), M("SourceAlias"), I("Status"), M("StatusExp"), I("SubeKodu"), M("TargetAlias"),
         M("TargetIdentifier"), M("TargetTitle"), D("TaxTotal"), M("UUID")});
    return t;
}

const TurBilgisi& DocumentList()
{
    // "documents" is the field and "Document" the element of each item; oku passes over children
    // with another name.
    static const TurBilgisi t("DocumentList", kServicesNs, {L("documents", &Document, "Document")}, &ResponseMessage);
    return t;
}

const TurBilgisi& DocumentContent()
{
    // The content travels as Base64 text, while bytes() returns it decoded.
    static const TurBilgisi t("DocumentContent", kServicesNs, {B64("DocumentFile")}, &ResponseMessage);
    return t;
}

const TurBilgisi& GibUser()
{
    static const TurBilgisi t("GibUser", kServicesNs,
                              {M("Alias"), T("AliasCreationTime"), T("FirstCreationTime"), M("Identifier"), M("Title"),
                               {"Type_", Tip::Metin, nullptr, nullptr, "Type"}});
    return t;
}

const TurBilgisi& GibUserList()
{
    static const TurBilgisi t("GibUserList", kServicesNs, {L("gibUserLists", &GibUser, "GibUser")}, &ResponseMessage);
    return t;
}

const TurBilgisi& ApplicationReponseDocumentInfo()
{
    // The spelling "Reponse" recurs in the item name that SendApplicationResponse uses. That item
    // name is what appears in the XML.
    static const TurBilgisi t("ApplicationReponseDocumentInfo", kServicesNs,
                              {T("DocumentDate"), M("DocumentId"), M("DocumentUUID")});
    return t;
}

const TurBilgisi& SendApplicationResponse()
{
    // Has no base, so a contract of this type has no IsSucceeded field, and asking for one throws.
    static const TurBilgisi t(
        "SendApplicationResponse", kServicesNs,
        {I("AppType"), M("DestinationUrn"),
         L("Documents", &ApplicationReponseDocumentInfo, "ApplicationReponseDocumentInfo"), M("ResponseCode"),
         M("ResponseDescription"), M("SourceUrn")});
    return t;
}

const TurBilgisi& InvoiceIdAndDateModel()
{
    static const TurBilgisi t("InvoiceIdAndDateModel", kServicesNs,
                              {T("InvoiceDate"), M("InvoiceId"), M("NextDocumentId")}, &ResponseMessage);
    return t;
}

const TurBilgisi& OutputInvoiceModel()
{
    static const TurBilgisi t("OutputInvoiceModel", kServicesNs, {M("HtmlContent")}, &ResponseMessage);
    return t;
}

const TurBilgisi& OutputDespatchAdviceModel()
{
    // Has the same fields as OutputInvoiceModel but is a table of its own, so a contract of one
    // type is refused where the other is expected.
    static const TurBilgisi t("OutputDespatchAdviceModel", kServicesNs, {M("HtmlContent")}, &ResponseMessage);
    return t;
}

const TurBilgisi& LoginInput()
{
    static const TurBilgisi t("LoginInput", kServicesNs, {M("apiKey"), M("password"), M("username")});
    return t;
}

const TurBilgisi& LoginOutput()
{
    static const TurBilgisi t(
        "LoginOutput", kServicesNs,
        {M("Adi"), M("Adres"), B("AktifPasif"), I("CustomerId"), M("Email"), M("Fax"), I("FirmaId"), M("Il"),
         M("Ilce"), M("MusteriAdi"), M("ServicePassword"), M("ServiceUsername"), M("Soyadi"), I("SubeKodu"),
         M("Telefon"), M("Token"), M("Unvan"), M("VergiDairesi"), M("VknTckn"), M("WebSitesi"), M("eFaturaGb"),
         M("eIrsaliyeGb")},
        &ResponseMessage);
    return t;
}

// The list is kept by hand: a type added above must be entered here too, or checks over all types
// miss it. The vector is new on each call, while the tables it points to are shared.
std::vector<const TurBilgisi*> hepsi()
{
    std::vector<const TurBilgisi*> l = {
        &ResponseMessage(), &ModelsResponseMessage(), &Document(), &DocumentList(), &DocumentContent(), &GibUser(),
        &GibUserList(), &ApplicationReponseDocumentInfo(), &SendApplicationResponse(), &InvoiceIdAndDateModel(),
        &OutputInvoiceModel(), &OutputDespatchAdviceModel(), &LoginInput(), &LoginOutput()};
    for (const TurBilgisi* t : modeller())
        l.push_back(t);
    return l;
}

} // namespace qv::edocs::tur

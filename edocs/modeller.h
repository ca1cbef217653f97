/*
 * Gives access to the field tables through one function per type, each returning a reference to a
 * single shared, constant table. A sender starts from one of the two Input tables and reaches the
 * rest through the nested fields. The declarations are needed by the definitions too, since a
 * table may name another that is defined after it.
 */
#pragma once

// The invoice model and the despatch-advice model that the senders build for
// SendInvoiceModel and SendDespatchAdviceModel, as field tables.

#include "edocs/soap.h"

namespace qv::edocs::tur {

// HizliWebApp.Services
const TurBilgisi& InputInvoiceModel();
// Root of the waybill tree; its nested field "irsaliye" leads to the Irsaliye table.
const TurBilgisi& InputDespatchAdviceModel();

// HizliWebApp.Models.InvoiceModels
const TurBilgisi& InvoiceModel();
const TurBilgisi& InvoiceHeader();
const TurBilgisi& NoteModel();
const TurBilgisi& InvoiceLine();
// Used for the taxes of a line and, through "Taxes", for those of the invoice header.
const TurBilgisi& LineTax();
const TurBilgisi& ItemIdentification();
// Used both for the whole invoice and for a single line.
const TurBilgisi& AllowanceCharge();
const TurBilgisi& ExportLine();
// The general party record: Supplier, SupplierAgentParty and CustomerAgentParty each wrap it in
// one field.
const TurBilgisi& Customer();
const TurBilgisi& Customer_Identification();
const TurBilgisi& BuyerCustomerParty();
const TurBilgisi& PaymentMeans();
const TurBilgisi& BillingReference();
const TurBilgisi& Despatchs();
const TurBilgisi& AdditionalDocumentReference();
const TurBilgisi& Supplier();
const TurBilgisi& SupplierAgentParty();
const TurBilgisi& CustomerAgentParty();
const TurBilgisi& TaxRepresentativeParty();

// HizliWebApp.Models.IrsaliyeModel
const TurBilgisi& Irsaliye();
const TurBilgisi& IrsaliyeBaslik();
// Besides the recipient, it describes the original recipient, the original seller and the party
// that started the transaction.
const TurBilgisi& AliciBilgileri();
// Describes the seller, the seller's branch and the recipient's branch.
const TurBilgisi& FirmaBigisi();
const TurBilgisi& Tanitici();
const TurBilgisi& IrsaliyeKalemleri();
const TurBilgisi& SoforBilgileri();
const TurBilgisi& DorsePlaka();
const TurBilgisi& Aciklamalar();

// Each table once, the invoice's before the waybill's, for code that has to go through them all.
std::vector<const TurBilgisi*> modeller();

} // namespace qv::edocs::tur

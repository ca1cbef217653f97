#pragma once

// The contract types of the service that the program's calls send and read.
// Each function returns the one table of its type.

#include "edocs/soap.h"

namespace qv::edocs::tur {

// Shorthands for the field tables.
inline Alan M(const char* ad) { return {ad, Tip::Metin}; }
inline Alan I(const char* ad) { return {ad, Tip::Tamsayi}; }
inline Alan B(const char* ad) { return {ad, Tip::Mantiksal}; }
inline Alan D(const char* ad) { return {ad, Tip::Ondalik}; }
inline Alan T(const char* ad) { return {ad, Tip::TarihSaat}; }
inline Alan B64(const char* ad) { return {ad, Tip::Base64}; }
inline Alan N(const char* ad, TurFn t) { return {ad, Tip::Nesne, t}; }
inline Alan L(const char* ad, TurFn t, const char* oge) { return {ad, Tip::NesneListesi, t, oge}; }

// HizliWebApp.Services
const TurBilgisi& ResponseMessage();
const TurBilgisi& DocumentList();
const TurBilgisi& Document();
const TurBilgisi& DocumentContent();
const TurBilgisi& GibUserList();
const TurBilgisi& GibUser();
const TurBilgisi& SendApplicationResponse();
const TurBilgisi& ApplicationReponseDocumentInfo();
const TurBilgisi& InvoiceIdAndDateModel();
const TurBilgisi& OutputInvoiceModel();
const TurBilgisi& OutputDespatchAdviceModel();
const TurBilgisi& LoginInput();
const TurBilgisi& LoginOutput();
// HizliWebApp.Models
const TurBilgisi& ModelsResponseMessage();

// Every registered type, for checks over all of them.
std::vector<const TurBilgisi*> hepsi();

} // namespace qv::edocs::tur

#pragma once

// The invoice and waybill lists' actions that talk to the integrator: the
// state refresh of the listed documents ("GİB Durum Güncelle") and the
// rendered files of the current row ("Göster", "indir").

#include <QList>
#include <QString>
#include <QVariant>

namespace qv::data {
class DataSet;
}
namespace qv::edocs {
class IntegratorClient;
}

// Where a family of documents keeps its e-document state.
struct EBelgeSatirTanimi {
    const char* tablo;        // "FATURA"
    const char* tipKolonu;    // set on e-documents: "EF_FATURA_TIPI"
    const char* uuidKolonu;   // "EF_UUID"
    const char* durumKolonu;  // sending state: "EF_GONDERIM_DURUM"
    const char* statusKolonu; // document state: "EF_STATUS"
    QList<int> gidenTurler;   // the kinds that are sent
    QList<int> sonDurumlar;   // final sending states, never asked again
    // The service's document kind of a row from its type column; 0 none.
    int (*appType)(const QVariant& tip);
};
const EBelgeSatirTanimi& Fatura_EBelge_Tanimi();
const EBelgeSatirTanimi& Irsaliye_EBelge_Tanimi();

struct GibDurumSonucu {
    int sorulan = 0; // documents asked about
    int degisen = 0; // rows whose states were written
    QString hata;    // why nothing was written; empty on success
};

// Asks the integrator (GetDocumentListGUID) for the states of the listed
// documents that were sent and are not final, and writes the envelope state
// and the document state it gives into each, committed together at the end.
// A document the answer leaves out keeps its states. A refused answer, a
// failed call or write leaves every row as it was, with the reason. The
// documents are asked in groups by their service kind.
GibDurumSonucu Gib_Durum_Guncelle(qv::data::DataSet* liste, const EBelgeSatirTanimi& tanim,
                                  qv::edocs::IntegratorClient& servis);

// Gives the invoice and waybill lists their integrator actions.
void registerEBelgeListeKancalari();

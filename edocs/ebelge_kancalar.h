#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qv::edocs {

// What a caller of the e-mail form gives it about the document to send.
struct EpostaGirdisi {
    QString vkn;           // receiver's VKN/TCKN: finds the address on the account
    QString uuid;          // ETTN of the document whose files are attached
    QString belgeNo;       // document number, names the attachments
    int belgeTuru = 0;     // AppType: 1 incoming, 2 sent e-invoice, 3 e-archive, 4/5 e-waybill
    QString alici;         // recipient given by the caller, may be empty
    int kaynak = 0;        // 1 invoice list, 2 waybill list, 0 the e-document lists
};

// The e-document windows reach the e-mail form and the UBL-TR import through
// these, so the lists build without them; each stays empty until the window
// that serves it registers, and its button stays disabled meanwhile.
inline std::function<void(QWidget* parent, const EpostaGirdisi&)> Eposta_Goster;

// Opens the import on an incoming e-invoice file the list downloaded (the
// supplier party is the counterparty; the import deletes the file when it
// closes). True when the invoice it created was saved.
inline std::function<bool(QWidget* parent, const QString& dosya)> Gelen_Fatura_Aktar;

} // namespace qv::edocs

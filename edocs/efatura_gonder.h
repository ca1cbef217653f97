#pragma once

// Turns the invoice open in the data module's datasets into one integrator
// invoice model and sends it as an e-invoice or e-archive invoice, or asks
// for its preview.

#include <QString>

#include <functional>

class QWidget;

// What the sender needs of the window the invoice is open in.
struct EFaturaPenceresi {
    QWidget* pencere = nullptr;        // parent of the number dialog
    bool hataliGonder = false;         // "Hatalı Fatura Gönder": resend under its number
    // GİB's registry query for a receiver the invoice does not know as
    // registered; may be empty.
    std::function<void(const QString& vkn)> gibSorgu;
    // After a successful send that the user asked for (mode 0).
    std::function<void()> gonderildi;
};

// `deger`: 0 send (number from the number dialog), 1 preview, 2 send with
// an automatic number. Service errors are thrown; the row is left in edit,
// nothing is committed.
void efatura_gonder(const EFaturaPenceresi& pencere, int deger);

// The invoice window's send and preview buttons.
void registerEFaturaGonder();

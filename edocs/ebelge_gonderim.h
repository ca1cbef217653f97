#pragma once

// What the e-invoice and e-waybill senders share: reading the document row,
// the receiver check against GİB's registry, the document's UUID, the
// integrator's answer and the preview file.

#include "data/numeric.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QDateTime;
class QWidget;
struct SonBelgeNo;

namespace qv::data {
class DataSet;
}

namespace qv::edocs {

class IntegratorClient;
class Sozlesme;

// What a sender needs of the window the document is open in.
struct EBelgePenceresi {
    QWidget* pencere = nullptr; // parent of the number dialog
    // "Hatalı Fatura Gönder" / "Hatalı İrsaliye Gönder": resend under its number.
    bool hataliGonder = false;
    // GİB's registry query for a receiver the document does not know as
    // registered; may be empty.
    std::function<void(const QString& vkn)> gibSorgu;
    // After a successful send that the user asked for (mode 0).
    std::function<void()> gonderildi;
};

namespace gonderim {

// The document window a sender is called from: its "Hatalı ... Gönder" box,
// its registry query, and its cancel button, disabled after a send.
EBelgePenceresi pencere(QWidget* w, const QAbstractButton* hatali, QAbstractButton* iptal,
                        std::function<void(const QString& vkn)> gibSorgu);

QString metin(qv::data::DataSet* ds, const char* kolon);
qv::data::Numeric sayi(qv::data::DataSet* ds, const char* kolon);
void duzenle(qv::data::DataSet* ds);

// A column the model needs as a value of its own type: an empty one cannot
// be converted, and ends the send before anything goes out.
[[noreturn]] void donusumHatasi(const QString& deger, const char* tur);
int tamsayi(qv::data::DataSet* ds, const char* kolon);

// The integrator's message, in a box without icon.
void mesaj(const QString& metin);

// The last number of a series from the integrator's answer to
// GetLastInvoiceIdAndDate; a failure or an empty number gives none, with the
// service's message (or ours when it sent none).
SonBelgeNo sonBelgeNo(const Sozlesme& cevap);

// The options every send and preview carries beside its addressing: the
// sender's alias from the settings row, no draft, the resend flag.
void girdiSecenekleri(Sozlesme& girdi, const char* kaynakKolonu, bool hatali, bool onizleme);

// Stores a new UUID (upper case, without braces) when the column is empty:
// a later send of the same document reuses it.
void uuidVer(qv::data::DataSet* ds, const char* kolon);

// Asks GİB's registry whether it lists `vkn` for the document kind; when it
// does, the registry query opens, `mesaj` is shown and the send must stop.
bool gibListeliyor(IntegratorClient& servis, int appType, const QString& vkn, const EBelgePenceresi& pencere,
                   const QString& mesaj);

// The integrator's answer to a send (`deger` 0 or 2) or a preview (1): a
// preview opens the rendered page; a send marks `durumKolonu` on success and
// clears the number on failure (the UUID stays). The message is shown either way.
void cevabiIsle(const Sozlesme& sonuc, qv::data::DataSet* belge, int deger, const char* durumKolonu,
                const QString& onizlemeOnEki, const EBelgePenceresi& pencere);

// The rendered page, its encoding declaration made UTF-8, written as UTF-8
// into a file of its own (`onEk`-<uuid>.html) under `klasor`; the path.
// Preview files of the program older than one day are deleted first.
QString onizlemeYaz(QString html, const QString& onEk, const QString& klasor);
// Deletes the program's preview files in `klasor` last written before
// `sinir`; other files stay.
void eskiOnizlemeleriSil(const QString& klasor, const QDateTime& sinir);

} // namespace gonderim
} // namespace qv::edocs

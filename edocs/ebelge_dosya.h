#pragma once

// The renderings of e-documents (HTML, PDF, XML) fetched from the integrator
// and kept in the program's eFatura folder, shared by every list that shows
// or downloads them.

#include <QByteArray>
#include <QString>

namespace qv::edocs {

class IntegratorClient;

// The program's "eFatura" folder beside its data, created when missing.
// Empty, with `hata` set, when it cannot be made.
QString eFaturaKlasoru(QString* hata = nullptr);

// "HTML", "PDF" or "XML" (any case) to its extension without the dot;
// empty for anything else.
QString belgeUzantisi(const QString& tur);

// The name a document's file gets in the folder: its UUID when that is a
// canonical GUID (8-4-4-4-12 hex digits, nothing around them), else the
// document number with everything but letters, digits, '-' and '_' taken
// out; then the extension of `tur`. Empty (refused) when neither gives a
// name or `tur` is unknown. Whatever the service or the data holds, the
// name never leaves the folder.
QString belgeDosyaAdi(const QString& uuid, const QString& belgeNo, const QString& tur);

// Writes `veri` as `ad` in `klasor` all at once (a reader never sees half a
// file, an old file stays when the write fails). `ad` must be a plain name.
// The path, or empty with `hata` set.
QString klasoreYaz(const QString& klasor, const QString& ad, const QByteArray& veri, QString* hata);

// The decoded bytes of the rendering `tur` of a document (GetDocumentFile).
// Empty, with `hata` set, for a refused answer (the service's message), an
// empty file or a failed call; nothing is thrown.
QByteArray belgeIcerigi(IntegratorClient& servis, int appType, const QString& uuid, const QString& tur,
                        QString* hata);

// A rendering fetched and kept.
struct BelgeDosyasi {
    QString yol;  // the file written, empty on failure
    QString hata; // the reason in Turkish (the service's message when it gave one)
    bool basarili() const { return !yol.isEmpty(); }
};

// Fetches the rendering `tur` ("HTML", "PDF", "XML") of the document
// `uuid` of service kind `appType` with GetDocumentFile and writes its
// decoded bytes into the eFatura folder (or `klasor` when given) under
// belgeDosyaAdi(uuid, belgeNo, tur). A refused answer (IsSucceeded false),
// an empty file, a failed call or write comes back as `hata`; nothing is
// thrown.
BelgeDosyasi belgeDosyasiIndir(IntegratorClient& servis, int appType, const QString& uuid, const QString& tur,
                               const QString& belgeNo = QString(), const QString& klasor = QString());

// Opens a file with the desktop's program for its kind.
bool dosyayiAc(const QString& yol);

} // namespace qv::edocs

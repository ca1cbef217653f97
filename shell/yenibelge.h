#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// New documents of the main window: the command creates the document's
// header row with what its kind fixes, posts it, puts it back in edit and
// opens the document window on it.

namespace qv::shell {

// The window of a family of documents ("Fatura", "Irsaliye", "Siparis",
// "Fis", "HizliSatis", "StokFis", "DepoTransfer", "CariFis", "KasaFis",
// "BankaFis"). Registering it gives every new-document command of that
// window its handler.
struct DocumentWindow {
    std::function<bool()> isOpen;
    std::function<void()> show; // modal
};
void setDocumentWindow(const QString& window, DocumentWindow opener);

// Runs one new-document command by its menu caption (after the command
// table's rights checks). False when nothing was opened. `ekler` are the
// opener's own presets, by column, on top of the kind's.
bool Yeni_Belge(const QString& area, const QString& caption, const QVariantMap& ekler = {});
// The header of that command alone, posted and put back in edit, for a
// window that starts a new document of another kind inside itself.
bool Belge_Basligi_Ekle(const QString& area, const QString& caption, const QVariantMap& ekler = {});

} // namespace qv::shell

#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qv::shell {

// The ledgers whose lists open the document a movement came from.
enum class Defter { Stok, Cari, Kasa, Banka };

// Opens the source document `id` for editing, or read-only when `incele`;
// false when nothing opened (refused, not found, its window already open).
using KaynakAcici = std::function<bool(QWidget* parent, qint64 id, bool incele)>;

// The windows of one voucher kind family as its lists call them: a new
// voucher of a kind, and an existing one edited, viewed or copied. Each is
// false when nothing opened; an empty one opens nothing.
struct FisAcicilari {
    std::function<bool(QWidget* parent, int tipi)> yeni;
    std::function<bool(QWidget* parent, qint64 id)> duzenle;
    std::function<bool(QWidget* parent, qint64 id)> incele;
    std::function<bool(QWidget* parent, qint64 id)> kopyala;
};

// The window of a source family (`ISLEM_YERI` as text) of a ledger, given by
// the part that owns it. `tipi` narrows it to one kind of the family (a
// warehouse transfer among the stock vouchers); 0 serves every kind. An
// empty opener takes the registration back.
void kaynakAciciKaydet(Defter defter, const QString& islemYeri, KaynakAcici acici, int tipi = 0);

// The opener of that family and kind, the kind's own before the family's;
// empty while no window serves it.
KaynakAcici kaynakAcici(Defter defter, const QString& islemYeri, int tipi = 0);

// The right a movement list's "&Düzenle" (DEGISTIR) or "İ&ncele" (INCELE)
// needs, refused with the usual message.
bool kaynakHakki(bool incele);

// Opens the source `id` of a movement of that family and kind. A family whose
// window the program does not have says so (`kaynakAdi` is the list's short
// caption of the family); a missing back-link opens nothing.
bool kaynagiAc(Defter defter, const QString& islemYeri, int tipi, const QString& kaynakAdi, QWidget* parent,
               qint64 id, bool incele);

} // namespace qv::shell

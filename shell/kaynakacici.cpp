/*
 * Keeps a table of functions that open the source document behind a ledger movement. Owners of the
 * windows fill it through kaynakAciciKaydet, and kaynagiAc looks an entry up through kaynakAcici
 * and calls it. The table is shared by the whole program and has no lock.
 */
#include "shell/kaynakacici.h"

#include "platform/dialogs.h"
#include "shell/rights.h"

#include <QHash>

namespace qv::shell {

namespace {

struct Anahtar {
    Defter defter;
    QString islemYeri;
    int tipi;
    friend bool operator==(const Anahtar&, const Anahtar&) = default;
};

size_t qHash(const Anahtar& a, size_t seed = 0)
{
    return qHashMulti(seed, int(a.defter), a.islemYeri, a.tipi);
}

QHash<Anahtar, KaynakAcici>& acicilar()
{
    // Built on first use, so a registration made during static initialisation already finds a
    // table.
    static QHash<Anahtar, KaynakAcici> tablo;
    return tablo;
}

} // namespace

void kaynakAciciKaydet(Defter defter, const QString& islemYeri, KaynakAcici acici, int tipi)
{
    const Anahtar a{defter, islemYeri.trimmed(), tipi};
    if (acici)
        acicilar().insert(a, std::move(acici));
    else
        acicilar().remove(a);
}

KaynakAcici kaynakAcici(Defter defter, const QString& islemYeri, int tipi)
{
    const QString kod = islemYeri.trimmed();
    // With openers under kinds 0 and 5, a request for 5 gets its own and a request for 7 falls
    // through to 0.
    if (tipi != 0) {
        if (auto it = acicilar().constFind({defter, kod, tipi}); it != acicilar().cend())
            return *it;
    }
    return acicilar().value({defter, kod, 0});
}

bool kaynakHakki(bool incele)
{
    return checkRight(incele ? QStringLiteral("INCELE") : QStringLiteral("DEGISTIR"));
}

bool kaynagiAc(Defter defter, const QString& islemYeri, int tipi, const QString& kaynakAdi, QWidget* parent,
               qint64 id, bool incele)
{
    const KaynakAcici acici = kaynakAcici(defter, islemYeri, tipi);
    if (!acici) {
        platform::dialogs().info(
            QStringLiteral("Bu hareketin kaynak belgesi (%1) henüz bu listeden açılamıyor.")
                .arg(kaynakAdi.isEmpty() ? islemYeri.trimmed() : kaynakAdi),
            QStringLiteral("Bilgi"));
        return false;
    }
    // Tested after the opener, so an unserved family is reported even without a usable id.
    if (id <= 0)
        return false;
    return acici(parent, id, incele);
}

} // namespace qv::shell

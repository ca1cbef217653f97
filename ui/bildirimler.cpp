/*
 * Sends row changes through one shared signal, which each listener filters by family.
 */
#include "ui/bildirimler.h"

namespace qv::ui {

Bildirimler& Bildirimler::ortak()
{
    static Bildirimler nesne;
    return nesne;
}

void Bildirimler::bildir(Aile aile, qint64 id)
{
    emit degisti(aile, id);
}

QMetaObject::Connection dinle(QObject* alici, Aile aile, std::function<void(qint64 id)> tepki)
{
    // alici is the connection's context object, so Qt disconnects the lambda when it is destroyed.
    return QObject::connect(&Bildirimler::ortak(), &Bildirimler::degisti, alici,
                            [aile, tepki = std::move(tepki)](Aile a, qint64 id) {
                                if (a == aile)
                                    tepki(id);
                            });
}

} // namespace qv::ui

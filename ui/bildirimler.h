#pragma once

#include <QObject>

#include <functional>

namespace qv::ui {

// The families of rows whose changes open windows follow.
enum class Aile {
    Fatura,
    Irsaliye,
    Siparis,
    Fis,
    Stok,
    Cari,
    Kasa,
    Banka,
    CekSenet,
    Tanim,
    StokFis,
};

// One object every open window listens to: a window that saved, deleted or
// copied rows says so here, and each list showing that family reads itself
// again. Any number of windows may listen at once; a window that closes
// simply stops listening.
class Bildirimler : public QObject {
    Q_OBJECT
public:
    static Bildirimler& ortak();

    // A row of the family was saved, deleted or copied; 0 when it is not
    // one row (a bulk change).
    void bildir(Aile aile, qint64 id = 0);

signals:
    void degisti(qv::ui::Aile aile, qint64 id);

private:
    Bildirimler() = default;
};

// Runs `tepki` for every change of the family for as long as `alici` lives.
QMetaObject::Connection dinle(QObject* alici, Aile aile, std::function<void(qint64 id)> tepki);

// Shorthand for Bildirimler::ortak().bildir().
inline void bildir(Aile aile, qint64 id = 0)
{
    Bildirimler::ortak().bildir(aile, id);
}

} // namespace qv::ui

#pragma once

#include "shell/fispenceresi.h"
#include "shell/kaynakacici.h"
#include "ui/bildirimler.h"
#include "ui/listepenceresi.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QMenu;
class QPushButton;

// The row buttons of a voucher list.
enum class FisEylemi { Duzenle, Kopyala, Incele, Sil };

// What a row button checks before it acts, in this order: the right (none
// where the voucher's opener asks it itself), a list that was read at all
// (else nothing, where `okunmusListe`), a current row (else `bosMesaji`
// under "Bilgi", or nothing where that is empty), then the list's own
// refusal of the row.
struct FisEylemKontrolu {
    QString hak;
    QString bosMesaji = {};
    bool okunmusListe = false;
};

// What a list of vouchers adds to its list, as a table.
struct FisListesiTanimi {
    // The "Yeni" button and its menu: each kind's code and menu caption, a
    // separator after those that ask for one.
    QString yeniBasligi = QStringLiteral("&Yeni");
    QList<FisTuru> yeniler;
    // The submenu of a kind's entry by its code; none: the menu itself.
    QHash<int, QString> altMenuler;
    // The menu hangs on the button, which shows its arrow and runs it, rather
    // than popping up under it.
    bool menuDugmede = false;
    // The voucher windows. Read at each click: the program, or a test, fills
    // them after the list is made.
    const qv::shell::FisAcicilari* acicilar = nullptr;
    // "Sil": the voucher's table and the lists told of a deleted voucher.
    QString tablo;
    QList<qv::ui::Aile> silinince;
    FisEylemKontrolu duzenle{QStringLiteral("DEGISTIR")};
    FisEylemKontrolu kopyala{QStringLiteral("EKLE"), QStringLiteral("Kayıt bulunamadı !")};
    FisEylemKontrolu incele{QStringLiteral("INCELE")};
    FisEylemKontrolu sil{QStringLiteral("SIL"), QStringLiteral("Silinecek kayıt bulunumadı !")};
};

// The voucher actions of a list: "Yeni", a menu of the kinds that is
// disabled at show unless adding is granted, and the row buttons that open
// the current voucher in its window for editing, viewing or as a copy, or
// delete it after a question.
class FisListesiEylemleri {
public:
    QPushButton* bt_yeni = nullptr;
    QMenu* pm_yeni = nullptr;

    // A "Yeni" entry: nothing while "Yeni" is disabled.
    void Yeni(int tipi);
    void Duzenle();
    void Kopyala();
    void Incele();
    void Sil();

protected:
    FisListesiEylemleri(qv::ui::ListePenceresi* liste, FisListesiTanimi tanim);
    virtual ~FisListesiEylemleri();

    // Makes "Yeni" and its menu, where the list's button row wants them.
    void yeniDugmesi();
    // The list's row buttons, each tied to its action.
    void satirDugmeleri(QPushButton* duzenle, QPushButton* kopyala, QPushButton* incele, QPushButton* sil);
    // A row the list refuses to act on: it says why and answers true.
    virtual bool reddet(FisEylemi eylem)
    {
        Q_UNUSED(eylem);
        return false;
    }
    // Only the exact text "True" lets vouchers be started here.
    void ekleHakkiniOku();

private:
    using Acici = std::function<bool(QWidget*, qint64)> qv::shell::FisAcicilari::*;
    bool satirSecili(const FisEylemKontrolu& kontrol, FisEylemi eylem);
    // The current voucher in its window through that opener, once the checks pass.
    void satiriAc(const FisEylemKontrolu& kontrol, FisEylemi eylem, Acici acici);

    qv::ui::ListePenceresi* m_liste;
    FisListesiTanimi m_tanim;
};

// A list of vouchers: the list window `Liste` (the plain one, or a base of
// criteria that a movement list shares) with the voucher actions; "Yeni" is
// enabled at each show from the right to add.
template <class Liste = qv::ui::ListePenceresi>
class TFisListesi : public Liste, public FisListesiEylemleri {
public:
    void FormShow() override
    {
        ekleHakkiniOku();
        Liste::FormShow();
    }

protected:
    template <class... A>
    explicit TFisListesi(FisListesiTanimi tanim, A&&... liste)
        : Liste(std::forward<A>(liste)...)
        , FisListesiEylemleri(this, std::move(tanim))
    {
    }
};

/*
 * Gives a voucher list its "Yeni" menu and its row actions, driven by the table in m_tanim. Each
 * row action passes through satirSecili, which asks for the right, the state of the list and the
 * list's own consent; editing, copying and viewing then call an opener, while deleting goes to
 * Fisi_Sorup_Sil. The button must be made by yeniDugmesi before ekleHakkiniOku or Yeni is called,
 * as both use it unchecked.
 */
#include "shell/fislistesi.h"

#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "shell/rights.h"

#include <QMenu>
#include <QPushButton>

FisListesiEylemleri::FisListesiEylemleri(qv::ui::ListePenceresi* liste, FisListesiTanimi tanim)
    : m_liste(liste)
    , m_tanim(std::move(tanim))
{
}

FisListesiEylemleri::~FisListesiEylemleri() = default;

void FisListesiEylemleri::yeniDugmesi()
{
    bt_yeni = qv::platform::namedButton(m_liste, "bt_yeni", m_tanim.yeniBasligi);
    pm_yeni = fisTurMenusu(m_liste, m_tanim.yeniler, [this](int tipi) { Yeni(tipi); }, m_tanim.altMenuler);
    // A menu set on the button is run by the button itself; otherwise the click has to open it.
    if (m_tanim.menuDugmede)
        bt_yeni->setMenu(pm_yeni);
    else
        QObject::connect(bt_yeni, &QPushButton::clicked, m_liste, [this] { menuyuAc(bt_yeni, pm_yeni); });
}

void FisListesiEylemleri::satirDugmeleri(QPushButton* duzenle, QPushButton* kopyala, QPushButton* incele,
                                         QPushButton* sil)
{
    QObject::connect(duzenle, &QPushButton::clicked, m_liste, [this] { Duzenle(); });
    QObject::connect(kopyala, &QPushButton::clicked, m_liste, [this] { Kopyala(); });
    QObject::connect(incele, &QPushButton::clicked, m_liste, [this] { Incele(); });
    QObject::connect(sil, &QPushButton::clicked, m_liste, [this] { Sil(); });
}

void FisListesiEylemleri::ekleHakkiniOku()
{
    bt_yeni->setEnabled(qv::shell::hasRight(QStringLiteral("EKLE")));
}

bool FisListesiEylemleri::satirSecili(const FisEylemKontrolu& kontrol, FisEylemi eylem)
{
    if (!kontrol.hak.isEmpty() && !qv::shell::checkRight(kontrol.hak))
        return false;
    if (kontrol.okunmusListe && !m_liste->liste()->isActive())
        return false;
    if (!m_liste->hasRows()) {
        if (!kontrol.bosMesaji.isEmpty())
            qv::platform::dialogs().info(kontrol.bosMesaji, QStringLiteral("Bilgi"));
        return false;
    }
    // The list's own refusal is asked last, so reddet can rely on there being a row.
    return !reddet(eylem);
}

void FisListesiEylemleri::Yeni(int tipi)
{
    // Openers may be missing, as a whole or singly; the entry then does nothing.
    if (bt_yeni->isEnabled() && m_tanim.acicilar && m_tanim.acicilar->yeni)
        m_tanim.acicilar->yeni(m_liste, tipi);
}

void FisListesiEylemleri::satiriAc(const FisEylemKontrolu& kontrol, FisEylemi eylem, Acici acici)
{
    // The member pointer picks one opener from the table at the time of the click, so openers
    // filled in later are still found.
    if (satirSecili(kontrol, eylem) && m_tanim.acicilar && m_tanim.acicilar->*acici)
        (m_tanim.acicilar->*acici)(m_liste, m_liste->currentId());
}

void FisListesiEylemleri::Duzenle()
{
    satiriAc(m_tanim.duzenle, FisEylemi::Duzenle, &qv::shell::FisAcicilari::duzenle);
}

void FisListesiEylemleri::Kopyala()
{
    satiriAc(m_tanim.kopyala, FisEylemi::Kopyala, &qv::shell::FisAcicilari::kopyala);
}

void FisListesiEylemleri::Incele()
{
    satiriAc(m_tanim.incele, FisEylemi::Incele, &qv::shell::FisAcicilari::incele);
}

void FisListesiEylemleri::Sil()
{
    if (satirSecili(m_tanim.sil, FisEylemi::Sil))
        Fisi_Sorup_Sil(m_tanim.tablo, m_liste->currentId(), m_tanim.silinince);
}

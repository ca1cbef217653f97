#include "shell/carikutusu.h"

#include "data/statement.h"
#include "shell/cariindeksi.h"
#include "shell/datamodule.h"

#include <QLineEdit>

namespace qv::shell {

ui::AramaKutusu::Ara cariAra()
{
    // A page of accounts by title, as the picker's first screen, from the
    // titles the program holds.
    return [](const QString& metin) {
        QList<ui::AramaKutusu::Satir> satirlar;
        for (const CariIndeksi::Satir& s : CariIndeksi::of(Frm_DataModule->IBDatabase).ara(metin, 50))
            satirlar.append({s.anahtar, s.unvan});
        return satirlar;
    };
}

QString cariMetni(const QVariant& id)
{
    if (id.isNull() || !id.isValid())
        return {};
    TFrm_DataModule* dm = Frm_DataModule;
    const QVariant unvan = data::selectValue(dm->IBDatabase, dm->Tr_List,
                                             QStringLiteral("select coalesce(UNVANI, '') from CARI where ID = ?"), {id});
    if (!unvan.isValid())
        return {};
    // An account without a title is still offered, as an empty item.
    const QString metin = unvan.toString();
    return metin.isNull() ? QStringLiteral("") : metin;
}

void cariAramasi(ui::AramaKutusu* kutu)
{
    kutu->kaynak(cariAra(), &cariMetni);
    kutu->lineEdit()->setMaxLength(250);
}

ui::AramaKutusu* cariKutusu(QWidget* parent, const char* name)
{
    auto* kutu = new ui::AramaKutusu(parent, name, cariAra(), &cariMetni);
    kutu->setMinimumContentsLength(30);
    kutu->lineEdit()->setMaxLength(250);
    return kutu;
}

} // namespace qv::shell

#include "shell/carikutusu.h"

#include "data/criteria.h"
#include "data/statement.h"
#include "shell/datamodule.h"

#include <QLineEdit>

namespace qv::shell {

ui::AramaKutusu::Ara cariAra()
{
    // A page of accounts by title, as the picker's first screen: the index
    // on the collated title serves the order, and the search stops there.
    return [](const QString& metin) {
        QList<ui::AramaKutusu::Satir> satirlar;
        data::Criteria c;
        if (!metin.trimmed().isEmpty()) {
            const QString desen = data::containsPattern(metin.trimmed());
            c.add(QStringLiteral("(") + data::turkishLikeSql(QStringLiteral("UNVANI"), int(desen.size()))
                      + QStringLiteral(" or ") + data::turkishLikeSql(QStringLiteral("KODU"), int(desen.size()))
                      + QStringLiteral(")"),
                  {desen, desen});
        }
        TFrm_DataModule* dm = Frm_DataModule;
        data::Statement st(dm->IBDatabase, dm->Tr_List);
        st.setSql(QStringLiteral("select first 50 ID, UNVANI from CARI") + c.where()
                      + QStringLiteral(" order by UNVANI collate PXW_TURK"),
                  false);
        st.setParams(c.values());
        for (st.execute(); !st.eof(); st.next())
            satirlar.append({st.field(0).value(), st.field(1).asString()});
        st.close();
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

#include "app/eposta_kancalari.h"

#include "data/dataset.h"
#include "documents/fatura_liste.h"
#include "documents/irsaliye_liste.h"
#include "edocs/eposta.h"

using qv::data::DataSet;

namespace {

// What the invoice and waybill lists give the form from their current row.
qv::edocs::EpostaGirdisi satirdan(DataSet* r, int kaynak, const char* uuidKolonu)
{
    qv::edocs::EpostaGirdisi g;
    g.kaynak = kaynak;
    g.alici = r->fieldByName(QStringLiteral("EPOSTA")).asString();
    g.vkn = r->fieldByName(QStringLiteral("VERGI_NO")).asString();
    g.uuid = r->fieldByName(QString::fromLatin1(uuidKolonu)).asString();
    g.belgeNo = r->fieldByName(QStringLiteral("EVRAK_NO")).asString();
    return g;
}

} // namespace

void registerEposta()
{
    qv::edocs::Eposta_Goster = [](QWidget* parent, const qv::edocs::EpostaGirdisi& girdi) {
        Eposta_Goster(parent, girdi);
    };
    // The lists have checked the right kind of row: sent, of an outgoing kind.
    Fatura_Liste_Eposta = [](TFrm_Fatura_Liste& l) {
        qv::edocs::EpostaGirdisi g = satirdan(l.Tbl_Rapor1, 1, "EF_UUID");
        const QString tip = l.Tbl_Rapor1->fieldByName(QStringLiteral("EF_FATURA_TIPI")).asString().trimmed();
        // An e-archive invoice is kind 3 at the integrator, an e-invoice a sent one (2).
        g.belgeTuru = tip == QStringLiteral("3") ? 3 : tip == QStringLiteral("1") ? 2 : 0;
        Eposta_Goster(&l, g);
    };
    Irsaliye_Liste_Eposta = [](TFrm_Irsaliye_Liste& l) {
        qv::edocs::EpostaGirdisi g = satirdan(l.Tbl_Rapor1, 2, "EIRS_UUID");
        g.belgeTuru = 5;
        Eposta_Goster(&l, g);
    };
}

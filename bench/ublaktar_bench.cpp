/*
 * Times a UBL-TR invoice import end to end and hands three samples to the caller's reporting
 * callback. The steps depend on each other: the supplier's product codes are inserted and
 * committed, a generated invoice is written to a temporary file, and two scripted dialog handlers
 * then drive the import form and the invoice window. The timer starts just before the form is
 * shown and is read as soon as the invoice window's handler runs. The inserted rows are deleted
 * before the outcome is checked, so a failed check still leaves the database tidied.
 */
#include "bench/ublaktar_bench.h"

#include "bench/scalecompany.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "documents/fatura.h"
#include "documents/ubl_aktar.h"
#include "platform/modal.h"
#include "shell/datamodule.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <stdexcept>

namespace qv::bench {

namespace {

// One number sets both the learned codes and the invoice lines; if they differed, some lines would
// have no learned product.
constexpr int kSatir = 1000;


// Builds the invoice as UTF-8 text: a fixed header with the supplier's tax number, then numbered
// lines whose seller codes TED-1, TED-2 and so on must match the codes inserted by
// measureUblAktar.
QByteArray fatura(const QString& vkn, int satirlar)
{
    QByteArray x = QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
                       "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
                       "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
                       "<cbc:ProfileID>TICARIFATURA</cbc:ProfileID><cbc:ID>TED2025000000001</cbc:ID>"
                       "<cbc:UUID>0c1d2e3f-4a5b-6c7d-8e9f-a0b1c2d3e4f5</cbc:UUID><cbc:IssueDate>2025-06-01</cbc:IssueDate>"
                       "<cbc:InvoiceTypeCode>SATIS</cbc:InvoiceTypeCode>"
                       "<cac:AccountingSupplierParty><cac:Party><cac:PartyIdentification>"
                       "<cbc:ID schemeID=\"VKN\">%1</cbc:ID></cac:PartyIdentification><cac:PartyName>"
                       "<cbc:Name>Tedarikçi</cbc:Name></cac:PartyName></cac:Party></cac:AccountingSupplierParty>")
                       .arg(vkn)
                       .toUtf8();
    for (int i = 1; i <= satirlar; ++i)
        x += QStringLiteral("<cac:InvoiceLine><cbc:ID>%1</cbc:ID>"
                            "<cbc:InvoicedQuantity unitCode=\"C62\">%2</cbc:InvoicedQuantity>"
                            "<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator>"
                            "<cbc:MultiplierFactorNumeric>0.05</cbc:MultiplierFactorNumeric></cac:AllowanceCharge>"
                            "<cac:TaxTotal><cac:TaxSubtotal><cbc:Percent>20</cbc:Percent><cac:TaxCategory><cac:TaxScheme>"
                            "<cbc:TaxTypeCode>0015</cbc:TaxTypeCode></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>"
                            "</cac:TaxTotal><cac:Item><cbc:Name>TEDARİKÇİ ÜRÜNÜ %1</cbc:Name>"
                            "<cac:SellersItemIdentification><cbc:ID>TED-%1</cbc:ID></cac:SellersItemIdentification>"
                            "</cac:Item><cac:Price><cbc:PriceAmount currencyID=\"TRY\">%3.50</cbc:PriceAmount></cac:Price>"
                            "</cac:InvoiceLine>")
                 .arg(i)
                 .arg(i % 9 + 1)
                 .arg(i % 300 + 1)
                 .toUtf8();
    return x + "</Invoice>";
}


} // namespace

void measureUblAktar(const ScaleSize& size, const AktarimSatiri& satir)
{
    const qint64 cari = 1;
    data::Transaction tr(Frm_DataModule->IBDatabase);
    data::Statement st(Frm_DataModule->IBDatabase, &tr);
    // The invoice must carry the tax number stored for this account, since the learned codes are
    // filed under the same account.
    const QString vkn =
        data::selectValue(Frm_DataModule->IBDatabase, &tr, QStringLiteral("select VERGI_NO from CARI where ID = ?"), {cari})
            .toString();
    // The supplier's codes learned before, spread over the company's products.
    {
        st.setSql(QStringLiteral("insert into EF_CARI_STOK (CARI_KART_ID, STOK_KART_ID, HEDEF_STOK_KODU, HEDEF_STOK_ADI, "
                                 "KAYNAK_STOK_KODU, KAYNAK_STOK_ADI) select ?, ID, STOK_KODU, STOK_ADI, ?, ? "
                                 "from STOK where ID = ?"));
        for (int i = 1; i <= kSatir; ++i) {
            st.setParams({cari, QStringLiteral("TED-%1").arg(i), QStringLiteral("TEDARİKÇİ ÜRÜNÜ %1").arg(i),
                          qint64(i) * size.products / (kSatir + 1) + 1});
            st.execute();
        }
        // Other transactions see the rows only once they are committed; the retaining commit keeps
        // tr in use for the delete at the end.
        tr.commitRetaining();
    }
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("fatura.xml"));
    {
        // The inner scope closes the file, and so flushes it, before the import opens it.
        QFile f(yol);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("ublaktar: cannot write the invoice file");
        f.write(fatura(vkn, kSatir));
    }

    platform::ScriptedModalRunner modal;
    platform::ModalRunner* eski = platform::setModalRunner(&modal);
    std::vector<double> orneklar;
    // Stays -1 if no invoice window opens, which the check below rejects.
    int satirSayisi = -1;
    for (int tur = 0; tur < 3; ++tur) {
        QElapsedTimer t;
        // Both handlers are queued before the form is shown, because the show call runs the
        // dialogs itself.
        modal.queue(QStringLiteral("Frm_EFAktar"), [](QDialog& d) { static_cast<TFrm_EFAktar&>(d).bt_aktar->click(); });
        modal.queue(QStringLiteral("Frm_Fatura"), [&](QDialog& d) {
            // The sample is taken first, so counting the rows and cancelling stay out of it.
            orneklar.push_back(double(t.nsecsElapsed()) / 1e6);
            auto& w = static_cast<TFrm_Fatura&>(d);
            satirSayisi = w.satirlar()->recordCount();
            w.bt_iptal->click();
        });
        // The import call takes no file or type, so its input goes through these globals, set anew
        // for each round.
        Aktarim_Kaynagi = 2;
        Aktar_Dosya = yol;
        Aktar_Tipi = 70;
        Aktar_Giris_Cikis = 1;
        Taraf_Dugumu = 1;
        Aktar_Fatura_Tipi = 1;
        t.start();
        EFAktar_Goster(nullptr);
    }
    platform::setModalRunner(eski);
    st.setSql(QStringLiteral("delete from EF_CARI_STOK where CARI_KART_ID = ?"));
    st.setParams({cari});
    st.execute();
    tr.commit();
    // Each round must give one sample, and the last invoice must hold all 1,000 lines; otherwise
    // the figures would describe an incomplete import.
    if (!modal.problems().isEmpty() || orneklar.size() != 3 || satirSayisi != kSatir)
        throw std::runtime_error(("ublaktar: " + modal.problems().join(u'\n')).toStdString());
    // The aim of 2000 is in milliseconds, like the samples.
    satir(QStringLiteral("UBL-TR invoice import: %L1 learned lines, show → invoice window").arg(kSatir),
          std::move(orneklar), 2000, QStringLiteral("≤ 2 s"));
}

} // namespace qv::bench

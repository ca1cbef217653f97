/*
 * Saves one sales invoice through its own window and then walks back to it from the stock movement
 * list and from the account movement list. The invoice ID taken inside the window links the steps,
 * since the window is gone once it is saved. For each list the handler has to be queued before the
 * button is clicked, because the click opens the invoice window and the handler is what closes it
 * again.
 */
#include "accounts/cari_hareket.h"
#include "app/program.h"
#include "data/dataset.h"
#include "documents/fatura.h"
#include "shell/belgemodlari.h"
#include "shell/kaynakacici.h"
#include "stock/stok_hareket.h"
#include "tests/documents/faturafixture.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

using qv::data::DataSet;

// The movements a saved invoice posted, opened from both movement lists into
// the invoice window itself.
class HareketKaynak : public qv::test::FaturaFixture {
protected:
    HareketKaynak() { qv::app::registerMovementLists(); }
    ~HareketKaynak() override
    {
        for (QWidget* w : std::initializer_list<QWidget*>{Frm_Stok_Hareket, Frm_Cari_Hareket})
            if (w)
                w->close();
        // Deletion that close() defers waits for an event loop, so it is flushed here, before the
        // base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Empty openers replace the registered ones, so none carries over into a later test.
        for (const char* yer : {"2", "3", "16"})
            qv::shell::kaynakAciciKaydet(qv::shell::Defter::Stok, QString::fromLatin1(yer), {});
        for (const char* yer : {"2", "16"})
            qv::shell::kaynakAciciKaydet(qv::shell::Defter::Cari, QString::fromLatin1(yer), {});
    }

    // The invoice window the next modal run shows: its key and mode.
    void expectInvoice(qint64 id, int mod)
    {
        onModal(QStringLiteral("Frm_Fatura"), [id, mod](QDialog& d) {
            auto& f = static_cast<TFrm_Fatura&>(d);
            EXPECT_EQ(f.baslik()->value(QStringLiteral("ID")).toLongLong(), id);
            EXPECT_EQ(Fatura_Modu, mod);
            f.bt_iptal->click();
        });
    }
};

TEST_F(HareketKaynak, AnInvoicesMovementsOpenTheInvoiceFromBothLists)
{
    const qint64 cari = addAccount(QStringLiteral("Çağlar Ltd."));
    const qint64 urun = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Kalem"), 20, QStringLiteral("10"));
    qint64 id = 0;
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("2"));
        id = w.baslik()->value(QStringLiteral("ID")).toLongLong();
        w.bt_kaydet->click();
    });
    ASSERT_GT(id, 0);

    Stok_Hareket_Urun(urun);
    ASSERT_NE(Frm_Stok_Hareket, nullptr);
    ASSERT_EQ(Frm_Stok_Hareket->Tbl_Stok_Liste->recordCount(), 1);
    EXPECT_EQ(Frm_Stok_Hareket->Tbl_Stok_Liste->value(QStringLiteral("ISLEM_YERI")).toString().trimmed(),
              QStringLiteral("3"));
    // The stock list is expected to open the invoice in mode 3, the account list below in mode 0.
    expectInvoice(id, 3);
    Frm_Stok_Hareket->cxButton3->click();

    Cari_Hareket_Hesap(cari);
    ASSERT_NE(Frm_Cari_Hareket, nullptr);
    ASSERT_EQ(Frm_Cari_Hareket->Tbl_Rapor1->recordCount(), 1);
    expectInvoice(id, 0);
    Frm_Cari_Hareket->cxButton25->click();
    EXPECT_EQ(modal.pendingHandlers(), 0);
    expectQuiet();
}

} // namespace

/*
 * Checks in the running windows that a long product or account name fits its grid column and that
 * the captions beside it fit too. The fixture logs in, registers the commands and creates one
 * account, one product and a warehouse. The test then saves an invoice so that the lists have
 * rows, drives the two pickers and walks a table of list windows. Pickers and lists both end in
 * adOkunur, which waits for the name before it measures. The order matters, because the lists
 * query what the earlier steps wrote to the database.
 */
#include "tests/documents/faturafixture.h"
#include "tests/support/kucukekran.h"
#include "tests/support/yazitipi.h"

#include "accounts/accountcommands.h"
#include "accounts/bakiye_listeleri.h"
#include "accounts/cari_hareket.h"
#include "accounts/cari_liste.h"
#include "accounts/cari_sec.h"
#include "accounts/cs_liste.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "documents/fatura.h"
#include "documents/fatura_satir.h"
#include "documents/fatura_liste.h"
#include "documents/satir_liste.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "stock/stok_bakiye.h"
#include "stock/stok_hareket.h"
#include "stock/stok_liste.h"
#include "stock/stok_sec.h"
#include "stock/stockcommands.h"
#include "ui/listepenceresi.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// Names of about thirty letters, the wide Turkish ones among them, as a
// shop's products and accounts carry.
const QString kUrunAdi = QStringLiteral("Çikolatalı Gofret Fındık Kremalı");
// Serves as the account's title and as the BORCLU of the cheque row, so the portfolio list is
// checked with the same text as the account lists.
const QString kCariAdi = QStringLiteral("Yılmaz Gıda Tekstil San. Tic. Ltd. Şti.");

class AdKolonu : public qv::test::FaturaFixture {
protected:
    AdKolonu()
    {
        // The invoice's rights and the cheques' for the portfolio.
        loginWith({QStringLiteral("FATURA"), QStringLiteral("STOK"), QStringLiteral("CARI"), QStringLiteral("CS"),
                   QStringLiteral("EKLE"), QStringLiteral("DEGISTIR"), QStringLiteral("SIL"),
                   QStringLiteral("INCELE")});
        // komut() looks its actions up by menu and caption, so the registrations have to be done
        // before a test body triggers one.
        registerStockCommands();
        registerAccountCommands();
        registerDocumentLineLists();
        cari = addAccount(kCariAdi);
        addProduct(QStringLiteral("G1"), kUrunAdi, 20, QStringLiteral("12.50"));
        exec(QStringLiteral("update tanimlar set depo_id = ?"), {addWarehouse(QStringLiteral("Merkez"))});
        // Closing and opening makes the dataset fetch its row again, now with the depo_id that the
        // update above wrote past it.
        Frm_DataModule->Tbl_Tanimlar->close();
        Frm_DataModule->Tbl_Tanimlar->open();
    }

    // The grid shows `ad` under the field's column whole, and every visible
    // caption whole beside it.
    static void adOkunur(const QTableView* grid, int kolon, const QString& ad)
    {
        const QAbstractItemModel* m = grid->model();
        // A negative column ends the check before index() is asked for it. ASSERT leaves this
        // helper only: a caller driving a picker still goes on to the clicks that close it.
        ASSERT_GE(kolon, 0);
        // The rows may arrive after the key press, so events are processed until the name is in
        // the column. Without the wait the loop below could match no row and pass with nothing
        // measured.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, kolon).data().toString() == ad)
                    return true;
            return false;
        }));
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->index(r, kolon).data().toString() == ad) {
                EXPECT_TRUE(qv::test::hucreSigar(*grid, m->index(r, kolon)));
            }
        }
        const QHeaderView* baslik = grid->horizontalHeader();
        for (int k = 0; k < baslik->count(); ++k) {
            if (!baslik->isSectionHidden(k)) {
                EXPECT_TRUE(qv::test::basligiSigar(*baslik, k)) << k;
            }
        }
    }

    // A list window: shown, queried with F5, its name checked, closed.
    template <class W> static void liste(W* w, const char* alan, const QString& ad)
    {
        ASSERT_NE(w, nullptr);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QTest::keyClick(w->cxGrid1, Qt::Key_F5);
        adOkunur(w->cxGrid1, w->model()->columnOf(QString::fromLatin1(alan)), ad);
        w->close();
        // Delivers pending deleteLater calls at once, so a window that deletes itself on close is
        // gone before the next table entry opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void komut(const char* alan, const char* baslik)
    {
        qv::shell::commands().action(QString::fromUtf8(alan), QString::fromUtf8(baslik))->trigger();
    }

    qint64 cari = 0;
};

// On a 1024×768 screen every list and picker with a name column shows a
// name of some thirty letters whole, its figures and codes taking what
// their captions need.
TEST_F(AdKolonu, EveryListShowsAUsualNameWholeOnASmallScreen)
{
    const qv::test::KucukEkran ekran;
    // A sale, through the product picker, makes the movements and the
    // invoice the lists show.
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        // Queued before bt_ekle is clicked, because the click opens the picker modally and returns
        // only when the picker has closed.
        modal.queue(QStringLiteral("Frm_Stok_Sec"), [](QDialog& d) {
            auto& p = static_cast<TFrm_Stok_Sec&>(d);
            SCOPED_TRACE("the product picker");
            QTest::keyClicks(p.Sorgu_STOK_KODU, QStringLiteral("G1"));
            QTest::keyClick(p.Sorgu_STOK_KODU, Qt::Key_F5);
            adOkunur(p.cxGrid1, p.model()->columnOf(QStringLiteral("STOK_ADI")), kUrunAdi);
            p.edmiktar->setText(QStringLiteral("2"));
            p.cxButton9->click();
            p.cxButton8->click();
        });
        w.satirPaneli->bt_ekle->click();
        w.bt_kaydet->click();
    });
    onModal(QStringLiteral("Frm_Cari_Sec"), [](QDialog& d) {
        auto& p = static_cast<TFrm_Cari_Sec&>(d);
        SCOPED_TRACE("the account picker");
        QTest::keyClick(p.Sorgu_KODU, Qt::Key_F5);
        adOkunur(p.cxGrid1, p.model()->columnOf(QStringLiteral("UNVANI")), kCariAdi);
        p.cxButton8->click();
    });
    Cari_Sec_Ata(nullptr, Frm_DataModule->Tbl_Tanimlar, QStringLiteral("HIZLI_SATIS_CARI"));
    // The pick served only to bring the dialog up, so what it left pending in this transaction is
    // dropped.
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
    exec(QStringLiteral("insert into CEKSENET (TIP, DURUM, DEVIR, DEVIRDURUM, VADE, TUTAR, BORCLU) "
                        "values (1, 1, 1, 1, ?, 10, ?)"),
         {QDate::currentDate(), kCariAdi});

    // Each window is opened by its own lambda when its turn comes. The globals such as
    // Frm_Stok_Liste are read inside the lambda, after the command has run; read while the table
    // is built, they would not yet point to the window. Three lists are constructed directly
    // instead of through a command.
    const struct {
        const char* pencere;
        std::function<void()> ac;
    } pencereler[] = {
        {"the product list", [] { komut("Stok", "Ürün Listesi"); liste(Frm_Stok_Liste, "STOK_ADI", kUrunAdi); }},
        {"the stock balance list",
         [] { komut("Stok", "Ürün Durum Listesi"); liste(Frm_Stok_Bakiye, "STOK_ADI", kUrunAdi); }},
        {"the stock movement list", [] { liste(new TFrm_Stok_Hareket, "STOK_ADI", kUrunAdi); }},
        {"the account list", [] { komut("Cari", "Cari Hesap Listesi"); liste(Frm_Cari_Liste, "UNVANI", kCariAdi); }},
        {"the account movement list", [] { liste(new TFrm_Cari_Hareket, "UNVANI", kCariAdi); }},
        {"the invoice list",
         [] { komut("Fatura", "Fatura Listesi"); liste(Frm_Fatura_Liste, "CARI_UNVANI", kCariAdi); }},
        {"the portfolio list", [] { komut("CekSenet", "Çek ve Senetler"); liste(Frm_Cs_Liste, "BORCLU", kCariAdi); }},
        {"the invoice line list",
         [] {
             komut("Fatura", "Fatura Satır Listesi");
             liste(Frm_Fatura_Liste_Stok, "STOK_ADI", kUrunAdi);
         }},
        {"the account balance list", [] { liste(new TFrm_Cari_Bakiye, "UNVANI", kCariAdi); }},
    };
    for (const auto& p : pencereler) {
        // The entries share the same helpers and so fail at the same places; the trace tells which
        // list it was.
        SCOPED_TRACE(p.pencere);
        p.ac();
    }
    expectQuiet();
}

} // namespace

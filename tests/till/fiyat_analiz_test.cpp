/*
 * Checks the window that lists what the sale's customer bought earlier, and the price check opened
 * from the main window. The fixture writes invoices of two customers straight into the database; a
 * test then opens a till sale, picks a customer, scans a product and presses the button. Window
 * handlers are queued before the click that opens the window, and the grid is compared as the text
 * it displays. The history depends on two things in the open sale: its customer, and for the
 * second tab the product of its line.
 */
#include "tests/till/tillfixture.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "shell/datamodule.h"
#include "shell/commands.h"
#include "till/fiyat_analiz.h"
#include "till/fiyat_okut.h"
#include "till/hizli_satis.h"
#include "till/kancalar.h"

#include <QComboBox>
#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace qv::test {
namespace {

// Holds two products and the earlier invoices of two customers. Only Ahmet's id is kept, since
// Mehmet's rows exist to be left out.
class PurchaseHistory : public TillFixture {
protected:
    PurchaseHistory()
    {
        registerTillDialogs();
        elma = urun(QStringLiteral("1001"), QStringLiteral("ELMA"), QStringLiteral("10"));
        armut = urun(QStringLiteral("1002"), QStringLiteral("ARMUT"), QStringLiteral("20"));
        ahmet = addAccount(QStringLiteral("AHMET YILMAZ"));
        const qint64 mehmet = addAccount(QStringLiteral("MEHMET KAYA"));
        // Ahmet's earlier invoices (a quick sale and a sales invoice), and
        // someone else's that must not show.
        fatura(ahmet, 80, "HS-1", QDate(2026, 1, 10), {{elma, "2", "10"}});
        // The apple line is inserted after the pear line and so gets the higher id; the window
        // must list it first, which checks the order within one invoice.
        fatura(ahmet, 72, "SF-7", QDate(2026, 2, 3), {{armut, "1", "19.5"}, {elma, "3", "9"}});
        fatura(mehmet, 80, "HS-2", QDate(2026, 2, 5), {{elma, "9", "10"}});
    }
    ~PurchaseHistory() override { qv::till::kancalar() = {}; }

    // Quantity and price are texts, so decimals such as 19.5 reach the database without passing
    // through a binary floating-point number.
    struct Satir {
        qint64 stok;
        const char* miktar;
        const char* fiyat;
    };
    // Inserts a header and its lines by SQL. The account, date and type are repeated on the lines,
    // so the history can be read by account from FATURA_SATIR.
    void fatura(qint64 cari, int tipi, const char* fisNo, const QDate& tarih, std::initializer_list<Satir> satirlar)
    {
        // The id is drawn first because the lines must refer to it. A Firebird generator is not
        // rolled back, so a drawn number is not handed out again.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_FATURA_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into FATURA (ID, TIPI, GIRIS_CIKIS, CARI_ID, FIS_NO, TARIH) values (?, ?, 2, ?, ?, ?)"),
             {id, tipi, cari, QString::fromLatin1(fisNo), tarih});
        for (const Satir& s : satirlar)
            exec(QStringLiteral("insert into FATURA_SATIR (ID, FATURA_ID, TIPI, GIRIS_CIKIS, CARI_ID, TARIH, STOK_ID, "
                                "MIKTAR, FIYAT, KDV_DURUM, KULLANICI) values (gen_id(GEN_FATURA_SATIR_ID, 1), ?, ?, 2, ?, "
                                "?, ?, ?, ?, 1, 'KASİYER')"),
                 {id, tipi, cari, tarih, s.stok, QString::fromLatin1(s.miktar), QString::fromLatin1(s.fiyat)});
    }

    // The grid as shown: document number, product, quantity and price.
    static QStringList satirlar(TFrm_Fiyat_Analiz& w)
    {
        // Reads the model behind the grid, so the result follows the current tab and filter. The
        // trimming removes padding round the numbers.
        QStringList l;
        QAbstractItemModel* m = w.cxGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << QStringLiteral("%1 %2 %3 %4")
                     .arg(m->index(r, 1).data().toString(), m->index(r, 3).data().toString(),
                          m->index(r, 4).data().toString().trimmed(), m->index(r, 5).data().toString().trimmed());
        return l;
    }

    qint64 elma = 0;
    qint64 armut = 0;
    qint64 ahmet = 0;
};

// Ahmet has three earlier lines. The first tab shows them all, the second only the two for apples,
// the product just scanned; the scanned line itself appears in neither.
TEST_F(PurchaseHistory, BothTabsListTheCustomersEarlierLinesNewestFirst)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        w.Lkp_Cari->setCurrentIndex(w.Lkp_Cari->findData(ahmet));
        // setCurrentIndex does not emit activated, the signal a user's choice sends, so it is
        // emitted by hand for the till to take the customer.
        emit w.Lkp_Cari->activated(w.Lkp_Cari->currentIndex());
        okut(w, QStringLiteral("1001"));
        ASSERT_TRUE(w.bt_alinan->isEnabled());
        bool acildi = false;
        modal.queue(QStringLiteral("Frm_Fiyat_Analiz"), [&](QDialog& d) {
            acildi = true;
            auto& a = static_cast<TFrm_Fiyat_Analiz&>(d);
            EXPECT_EQ(a.windowTitle(), QStringLiteral("Daha önce satın alınan ürünler"));
            EXPECT_EQ(a.sekmeler->currentIndex(), 0);
            // both tabs read the account's lines through its index, in the
            // order shown
            auto plan = [&a] {
                // Prepares the window's own query to read its plan. Firebird writes SORT there
                // when it has to order rows itself, so its absence shows that the order comes from
                // an index. Called once per tab.
                data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
                st.setSql(a.Tbl_Fiyat_Analiz->selectSql());
                const QString p = st.plan();
                EXPECT_TRUE(p.contains(QStringLiteral("FATURA_SATIR_CARI_TARIH_DESC"))) << p.toStdString();
                EXPECT_FALSE(p.contains(QStringLiteral("SORT"))) << p.toStdString();
            };
            plan();
            EXPECT_EQ(satirlar(a), (QStringList{QStringLiteral("SF-7 ELMA 3,00 9,00"), QStringLiteral("SF-7 ARMUT 1,00 19,50"),
                                                QStringLiteral("HS-1 ELMA 2,00 10,00")}));
            a.sekmeler->setCurrentIndex(1);
            EXPECT_EQ(satirlar(a), (QStringList{QStringLiteral("SF-7 ELMA 3,00 9,00"), QStringLiteral("HS-1 ELMA 2,00 10,00")}));
            plan();
            // the filter row narrows what is shown, and is cleared on close
            a.ed_filtre->setText(QStringLiteral("hs-1"));
            // The filter was typed in lower case and still has to find HS-1.
            EXPECT_EQ(satirlar(a), QStringList{QStringLiteral("HS-1 ELMA 2,00 10,00")});

            a.bt_kapat->click();
        });
        w.bt_alinan->click();
        EXPECT_TRUE(acildi);
        EXPECT_EQ(Fiyat_Analiz_Modu, 0);
        EXPECT_EQ(Frm_Fiyat_Analiz, nullptr);
    });
    expectQuiet();
}

// Covers the two empty cases: a sale without a line gets a message and no window, a customer
// without history gets the window with no rows on either tab.
TEST_F(PurchaseHistory, NoLineNoHistoryAndANewCustomerShowsNothing)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        // the button waits for a line; its step answers without one
        EXPECT_FALSE(w.bt_alinan->isEnabled());
        // Called directly because a disabled button ignores click().
        qv::till::kancalar().alinanUrunler();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kayıt bulunamadı !")});
        EXPECT_EQ(Fiyat_Analiz_Modu, 0);
        dialogs.clear();

        // the walk-in customer has bought nothing before
        okut(w, QStringLiteral("1002"));
        modal.queue(QStringLiteral("Frm_Fiyat_Analiz"), [&](QDialog& d) {
            auto& a = static_cast<TFrm_Fiyat_Analiz&>(d);
            EXPECT_EQ(a.cxGrid1->model()->rowCount(), 0);
            a.sekmeler->setCurrentIndex(1);
            EXPECT_EQ(a.cxGrid1->model()->rowCount(), 0);
            a.close();
        });
        w.bt_alinan->click();
    });
    expectQuiet();
}

// The main window's "Fiyat Gör" is the till's price check, with no sale open.
TEST_F(PurchaseHistory, TheMainWindowOpensThePriceCheck)
{
    // Filled inside the handler and compared after the window has closed; it stays empty, and the
    // comparison fails, if the window never opened.
    QString ad;
    modal.queue(QStringLiteral("Frm_Fiyat_Okut"), [&](QDialog& d) {
        auto& f = static_cast<TFrm_Fiyat_Okut&>(d);
        f.Ed_Barkod->setText(QStringLiteral("1002"));
        QTest::keyClick(f.Ed_Barkod, Qt::Key_Return);
        ad = f.lbl_stok_adi->text();
        EXPECT_TRUE(f.isVisible());
        f.close();
    });
    // Runs the menu action as the main window would; trigger returns once the handler above has
    // closed the price check.
    qv::shell::commands().action(QStringLiteral("HizliSatis"), QStringLiteral("Fiyat Gör"))->trigger();
    EXPECT_EQ(ad, QStringLiteral("ARMUT"));
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    expectQuiet();
}

} // namespace
} // namespace qv::test

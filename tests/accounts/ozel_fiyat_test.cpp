/*
 * Drives the special price window the way a user would, through the account card that opens it,
 * and then reads OZEL_FIYAT to see what was kept. The fixture signs in, adds two products and two
 * accounts, and gives the second account a price of its own, so that a change reaching past the
 * card's account shows up. onPrices nests the two windows, and the button that closes the card
 * decides whether the price rows stay. The last test needs no window and asks Ozel_Fiyat_Bul about
 * rows inserted directly.
 */
#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "accounts/ozel_fiyat.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/accountsfixture.h"

#include <QIdentityProxyModel>
#include <QPushButton>
#include <QTest>

namespace {

using qv::data::Numeric;

class SpecialPrices : public qv::test::AccountsFixture {
protected:
    SpecialPrices()
    {
        loginWith(kKullaniciYetkiColumns);
        exec(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI) values (1, 'S1', 'Zeytinyağı')"));
        exec(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI) values (2, 'S2', 'Ayçiçek Yağı')"));
        cari = addAccount(QStringLiteral("M1"), QStringLiteral("Müşteri"), QStringLiteral("1234567890"));
        diger = addAccount(QStringLiteral("M2"), QStringLiteral("Başka"), QStringLiteral("1234567891"));
        exec(QStringLiteral("insert into OZEL_FIYAT (CARI_ID, STOK_ID, ALIS_FIYAT, SATIS_FIYAT) values (?, 1, 5, 7)"),
             {diger});
    }

    // Opens the account's card, its special prices inside it, and leaves the
    // card by "Kaydet" or "İptal".
    void onPrices(bool save, std::function<void(TFrm_Ozel_Fiyat&)> drive)
    {
        // Each handler is registered before the call that opens its window, because a modal window
        // holds its caller until it is closed. The inner one therefore comes before the click on
        // bt_ozelfiyat, and the card is saved or cancelled after the price window is done.
        onModal(QStringLiteral("Frm_Cari_Kart"), [this, save, drive](QDialog& d) {
            auto& card = static_cast<TFrm_Cari_Kart&>(d);
            onModal(QStringLiteral("Frm_Ozel_Fiyat"), [drive](QDialog& p) { drive(static_cast<TFrm_Ozel_Fiyat&>(p)); });
            card.bt_ozelfiyat->click();
            (save ? card.bt_kaydet : card.cxButton8)->click();
        });
        Cari_Kart_Duzenle(nullptr, cari);
        expectModalRunsClean();
    }

    // Adds a row with the window's own button and fills it through the grid model, taking the new
    // row to be the last one. Column 0 takes the product's id, columns 1 and 2 the two prices as
    // text with a decimal comma.
    static void addPrice(TFrm_Ozel_Fiyat& w, qint64 product, const char* alis, const char* satis)
    {
        w.cxButton3->click();
        w.cxGrid1->commitEditing();
        QAbstractItemModel* m = w.gridModel();
        const int row = m->rowCount() - 1;
        m->setData(m->index(row, 0), product);
        m->setData(m->index(row, 1), QString::fromLatin1(alis));
        m->setData(m->index(row, 2), QString::fromLatin1(satis));
    }

    int prices(qint64 account)
    {
        return committed(QStringLiteral("select count(*) from OZEL_FIYAT where CARI_ID = ?"), {account}).toInt();
    }

    qint64 cari = 0;
    qint64 diger = 0;
};

TEST_F(SpecialPrices, KeptByTheCardsSaveAndDroppedByItsCancel)
{
    onPrices(false, [](TFrm_Ozel_Fiyat& w) {
        addPrice(w, 1, "10,5", "12");
        w.cxButton2->click();
    });
    // The price window was left by its own button, yet the row is gone, because the card around it
    // was cancelled.
    EXPECT_EQ(prices(cari), 0);

    onPrices(true, [](TFrm_Ozel_Fiyat& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Özel Fiyat"));
        addPrice(w, 2, "10,5", "1234,75");
        // The grid shows the product by name.
        EXPECT_EQ(w.gridModel()->index(0, 0).data().toString(), QStringLiteral("Ayçiçek Yağı"));
        // The dot groups thousands, the comma marks decimals, and the trailing blank belongs to
        // the displayed text.
        EXPECT_EQ(w.gridModel()->index(0, 2).data().toString(), QStringLiteral("1.234,75 "));
        // A row without a product stays, matching no line.
        w.cxButton3->click();
        w.cxGrid1->commitEditing();
        w.cxButton2->click();
    });
    // One row has product 2 and one has no product; the row from the cancelled round is not among
    // them.
    EXPECT_EQ(prices(cari), 2);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OZEL_FIYAT where CARI_ID = ? and STOK_ID is null"), {cari})
                  .toInt(),
              1);
    // Numeric is built from the digits and the number of decimals, so 10.5 is 105000 with 4. The
    // last argument of the lookup picks the price: 1 for ALIS_FIYAT, 2 for SATIS_FIYAT.
    EXPECT_EQ(Ozel_Fiyat_Bul(cari, 2, 1), Numeric(105000, 4));
    EXPECT_EQ(Ozel_Fiyat_Bul(cari, 2, 2), Numeric(12347500, 4));
    EXPECT_EQ(Ozel_Fiyat_Bul(cari, 1, 2), std::nullopt);
}

TEST_F(SpecialPrices, DeletingTouchesOnlyThisAccountsRows)
{
    exec(QStringLiteral("insert into OZEL_FIYAT (CARI_ID, STOK_ID, SATIS_FIYAT) values (?, 1, 3)"), {cari});
    exec(QStringLiteral("insert into OZEL_FIYAT (CARI_ID, STOK_ID, SATIS_FIYAT) values (?, 2, 4)"), {cari});
    onPrices(true, [this](TFrm_Ozel_Fiyat& w) {
        ASSERT_EQ(w.gridModel()->rowCount(), 2);
        // The three answers meet the three questions in order: the single delete is accepted,
        // deleting all is refused once and then accepted, so the rows go 2, 1, 1, 0. The last
        // click finds an empty grid and brings a notice instead of a question.
        dialogs.queueAnswers({true, false, true});
        w.cxButton4->click();
        EXPECT_EQ(w.gridModel()->rowCount(), 1);
        w.cxButton1->click();
        EXPECT_EQ(w.gridModel()->rowCount(), 1);
        w.cxButton1->click();
        EXPECT_EQ(w.gridModel()->rowCount(), 0);
        w.cxButton4->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                                QStringLiteral("Tüm kayıtları silmek istiyor musunuz?"),
                                                QStringLiteral("Tüm kayıtları silmek istiyor musunuz?"),
                                                QStringLiteral("Silinecek kayıt bulunamadı !")}));
        w.cxButton2->click();
    });
    EXPECT_EQ(prices(cari), 0);
    // The other account's row from the fixture survives the delete of all rows.
    EXPECT_EQ(prices(diger), 1);
}

TEST_F(SpecialPrices, ProductCardButtonsWaitForTheProductCard)
{
    onPrices(false, [](TFrm_Ozel_Fiyat& w) {
        EXPECT_FALSE(w.cxButton5->isEnabled());
        EXPECT_FALSE(w.cxButton6->isEnabled());
        w.cxButton2->click();
    });
    qint64 shown = 0;
    // The round above has to run before this assignment, while the buttons are still disabled; the
    // window opened after it finds cxButton6 enabled.
    Ozel_Fiyat_Urun_Incele = [&shown](QWidget*, qint64 id) { shown = id; };
    exec(QStringLiteral("insert into OZEL_FIYAT (CARI_ID, STOK_ID) values (?, 2)"), {cari});
    onPrices(false, [](TFrm_Ozel_Fiyat& w) {
        EXPECT_TRUE(w.cxButton6->isEnabled());
        w.cxButton6->click();
        w.cxButton2->click();
    });
    EXPECT_EQ(shown, 2);
}

// What a document line takes: the row's price for its direction, 0 included.
TEST_F(SpecialPrices, LookupTakesTheRowsPriceForTheLinesDirection)
{
    exec(QStringLiteral("insert into OZEL_FIYAT (CARI_ID, STOK_ID, ALIS_FIYAT, SATIS_FIYAT) values (?, 1, 0, null)"),
         {cari});
    // Three outcomes have to stay apart: a stored 0 is a price, a null price gives an empty
    // Numeric, and a missing row gives nullopt.
    EXPECT_EQ(Ozel_Fiyat_Bul(cari, 1, 1), Numeric(0, 4));
    EXPECT_EQ(Ozel_Fiyat_Bul(cari, 1, 2), Numeric());
    EXPECT_EQ(Ozel_Fiyat_Bul(diger, 1, 2), Numeric(70000, 4));
    EXPECT_EQ(Ozel_Fiyat_Bul(diger, 2, 2), std::nullopt);
    // An account's prices go with it.
    exec(QStringLiteral("delete from CARI where ID = ?"), {diger});
    EXPECT_EQ(Ozel_Fiyat_Bul(diger, 1, 2), std::nullopt);
}

} // namespace

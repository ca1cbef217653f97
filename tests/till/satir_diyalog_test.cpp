/*
 * Exercises the till's small dialogs for a line's quantity and price, a tile's stored prices and a
 * price lookup. Inside an open sale the tests compare the line, read through inside, with the
 * product card, read through committed, because a line belongs to the running sale while a card
 * price is saved on its own. Each dialog's handler is queued before the click, key or call that
 * opens it. The tile price dialog is reached through the hook table kancalar().
 */
#include "tests/till/tillfixture.h"

#include "data/dataset.h"
#include "shell/datamodule.h"
#include "till/hizli_satis.h"
#include "till/kancalar.h"
#include "till/fiyat_okut.h"
#include "till/satir_diyalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qv::test {
namespace {

class LineDialogs : public TillFixture {
protected:
    LineDialogs()
    {
        registerTillDialogs();
        elma = urun(QStringLiteral("1001"), QStringLiteral("ELMA"), QStringLiteral("10"));
    }
    // The hook table is reached through a function and outlives the fixture, so it is emptied here
    // for the next test.
    ~LineDialogs() override { qv::till::kancalar() = {}; }

    static data::DataSet* satirlar() { return Frm_DataModule->Tbl_Fatura_Satir; }
    QString satir()
    {
        return text(inside(QStringLiteral("select list(MIKTAR || ' ' || FIYAT, '/') from FATURA_SATIR")));
    }
    static void yaz(QLineEdit* e, const char* metin)
    {
        // Selecting first makes the typed text replace the old value: over 2, typing 5 gives 5,
        // not 25.
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(metin));
    }

    qint64 elma = 0;
};

TEST_F(LineDialogs, QuantityDialogKeepsCancelsOrRemovesTheLine)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        // a tile's line cancelled in its quantity dialog is gone again
        modal.queue(QStringLiteral("Frm_MiktarGiris"),
                    [](QDialog& d) { static_cast<TFrm_MiktarGiris&>(d).bt_iptal->click(); });
        w.UrunEkle(elma);
        EXPECT_EQ(satirlar()->recordCount(), 0);
        EXPECT_EQ(MiktarGiris_Modu, 0);

        // Quantity 2 goes in before the scan, so the line starts as 2 pieces at 10.
        w.Ed_Miktar->setText(QStringLiteral("2"));
        okut(w, QStringLiteral("1001"));
        // "İptal" from "MİKTAR" puts both values back
        modal.queue(QStringLiteral("Frm_MiktarGiris"), [](QDialog& d) {
            auto& m = static_cast<TFrm_MiktarGiris&>(d);
            EXPECT_EQ(m.Ed_Miktar->text(), QStringLiteral("2"));
            yaz(m.Ed_Miktar, "5");
            yaz(m.Ed_Fiyat, "8");
            QTest::keyClick(&m, Qt::Key_F3);
        });
        w.bt_miktar->click();
        // The cancel may leave the row in edit mode; posting sends it to the database, which is
        // where satir reads.
        if (satirlar()->isEditing())
            satirlar()->post();
        EXPECT_EQ(satir(), QStringLiteral("2.0000 10.0000"));

        modal.queue(QStringLiteral("Frm_MiktarGiris"), [](QDialog& d) {
            auto& m = static_cast<TFrm_MiktarGiris&>(d);
            yaz(m.Ed_Miktar, "3,5");
            QTest::keyClick(m.Ed_Miktar, Qt::Key_Return);
        });
        w.bt_miktar->click();
        // The comma is the decimal sign as typed; 3.5 pieces at the untouched price of 10 make the
        // total 35.
        EXPECT_EQ(satir(), QStringLiteral("3.5000 10.0000"));
        EXPECT_EQ(text(baslikDegeri("GENEL_TOPLAM")), QStringLiteral("35.0000"));
    });
    expectQuiet();
}

TEST_F(LineDialogs, APriceWritesTheCardOnlyWhenTickedAndAboveZero)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        okut(w, QStringLiteral("1001"));
        // The two passes share one line and one card. Price 0 reaches the line but leaves the card
        // at 10 without a message; 12,5 then reaches both.
        for (const char* fiyat : {"0", "12,5"}) {
            modal.queue(QStringLiteral("Frm_FiyatGiris"), [fiyat](QDialog& d) {
                auto& f = static_cast<TFrm_FiyatGiris&>(d);
                // The box opens unticked on each pass, so the single click below ticks it.
                EXPECT_FALSE(f.cb_guncelle->isChecked());
                yaz(f.Ed_Fiyat, fiyat);
                f.cb_guncelle->click();
                QTest::keyClick(&f, Qt::Key_F2);
            });
            w.bt_fiyat->click();
            // Checked inside the loop because the second pass overwrites both prices.
            if (QByteArray(fiyat) == "0") {
                EXPECT_EQ(satir(), QStringLiteral("1.0000 0.0000"));
                EXPECT_EQ(text(committed(QStringLiteral("select HIZLI_SATIS_FIYAT from STOK where ID = ?"), {elma})),
                          QStringLiteral("10.0000"));
                EXPECT_TRUE(dialogs.texts().isEmpty());
            }
        }
        EXPECT_EQ(satir(), QStringLiteral("1.0000 12.5000"));
        // committed at once, whatever becomes of the sale
        EXPECT_EQ(text(committed(QStringLiteral("select HIZLI_SATIS_FIYAT from STOK where ID = ?"), {elma})),
                  QStringLiteral("12.5000"));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Fiyat Güncellendi.")});

        // "İptal" puts the price back
        modal.queue(QStringLiteral("Frm_FiyatGiris"), [](QDialog& d) {
            auto& f = static_cast<TFrm_FiyatGiris&>(d);
            yaz(f.Ed_Fiyat, "99");
            f.bt_iptal->click();
        });
        w.bt_fiyat->click();
        if (satirlar()->isEditing())
            satirlar()->post();
        EXPECT_EQ(satir(), QStringLiteral("1.0000 12.5000"));
    });
}

TEST_F(LineDialogs, TilePriceDialogWritesOnlyThePricesGiven)
{
    struct Durum {
        const char* hizli;
        const char* alis;
        bool degisti;
        const char* kart;
    };
    // The rows build on each other: the second leaves the purchase price at 7, which the third
    // must keep while it changes the quick-sale price to 11. An empty box means that price is left
    // alone.
    const Durum durumlar[] = {{"", "", false, "10.0000/0.0000"},
                              {"", "7", true, "10.0000/7.0000"},
                              {"11", "", true, "11.0000/7.0000"},
                              {"12", "8", true, "12.0000/8.0000"}};
    exec(QStringLiteral("update STOK set ALIS_FIYAT = 0 where ID = ?"), {elma});
    for (const Durum& d : durumlar) {
        modal.queue(QStringLiteral("Frm_Fiyat_Degistir"), [&d](QDialog& p) {
            auto& f = static_cast<TFrm_Fiyat_Degistir&>(p);
            f.Ed_Hizli->setText(QString::fromLatin1(d.hizli));
            f.Ed_Alis->setText(QString::fromLatin1(d.alis));
            f.bt_guncelle->click();
        });
        // The hook answers whether a price was written, so two empty boxes give false even though
        // the update button was pressed.
        EXPECT_EQ(qv::till::kancalar().karoFiyati(elma), d.degisti) << d.hizli << "/" << d.alis;
        EXPECT_EQ(text(committed(QStringLiteral("select HIZLI_SATIS_FIYAT || '/' || ALIS_FIYAT from STOK where ID = ?"),
                                 {elma})),
                  QString::fromLatin1(d.kart));
        EXPECT_EQ(Fiyat_Degistir_Urun, -1);
    }
    modal.queue(QStringLiteral("Frm_Fiyat_Degistir"),
                [](QDialog& p) { static_cast<TFrm_Fiyat_Degistir&>(p).bt_kapat->click(); });
    EXPECT_FALSE(qv::till::kancalar().karoFiyati(elma));
    EXPECT_EQ(Fiyat_Degisti, -1);
}

// A scanner types the code and Enter into whatever has the focus: the price
// stays on screen and the box waits for the next code, until Esc.
TEST_F(LineDialogs, PriceCheckStaysForTheNextScan)
{
    // Three different prices and a fourth that reads zero show that each label takes its own
    // value: 10, 9, 8.5, 0.
    exec(QStringLiteral("update STOK set FIYAT_1 = 9, FIYAT_2 = 8.5 where ID = ?"), {elma});
    tillAc([&](TFrm_Hizli_Satis& w) {
        modal.queue(QStringLiteral("Frm_Fiyat_Okut"), [](QDialog& d) {
            auto& f = static_cast<TFrm_Fiyat_Okut&>(d);
            auto fiyatlar = [&f] {
                QStringList l;
                for (QLabel* e : f.lbl_fiyatlar)
                    l << e->text().trimmed();
                return l.join(u'|');
            };
            for (const char* kod : {"1001", "9999"}) {
                SCOPED_TRACE(kod);
                // Keys go to the focused widget, as from a scanner, so the focus is asserted
                // first; a failure leaves this handler before keys reach the wrong widget.
                ASSERT_EQ(QApplication::focusWidget(), f.Ed_Barkod);
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(kod));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                EXPECT_TRUE(f.isVisible());
                EXPECT_TRUE(f.Ed_Barkod->text().isEmpty());
                // The known code is checked here, inside the loop, since the unknown one after it
                // replaces the name and zeroes the prices.
                if (QByteArray(kod) == "1001") {
                    EXPECT_EQ(f.lbl_stok_adi->text(), QStringLiteral("ELMA"));
                    EXPECT_EQ(fiyatlar(), QStringLiteral("10,00|9,00|8,50|0,00"));
                }
            }
            EXPECT_EQ(f.lbl_stok_adi->text(), QStringLiteral("Ürün Bulunamadı !"));
            EXPECT_EQ(fiyatlar(), QStringLiteral("0,00|0,00|0,00|0,00"));
            // Enter on the empty box changes nothing
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(f.isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(f.isVisible());
        });
        QTest::keyClick(w.Ed_Barkod, Qt::Key_F12);
        // No handler left waiting shows that F12 did open the window and that its handler was run.
        EXPECT_EQ(modal.pendingHandlers(), 0);
        // A lookup must not add a line to the sale.
        EXPECT_EQ(Frm_DataModule->Tbl_Fatura_Satir->recordCount(), 0);
    });
}

} // namespace
} // namespace qv::test

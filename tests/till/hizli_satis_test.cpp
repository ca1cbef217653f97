/*
 * Drives the quick sale window as a cashier does, by scans, keys, buttons and tiles, and checks
 * the result on screen and in the database. The checks run inside the function given to tillAc,
 * while the window is open. The sale's rows are read through the shared data module or with
 * queries inside the open sale, while separate queries show what has been committed. Windows that
 * open on top block the call that opens them, so their handlers and the answers to questions must
 * be queued before the scan, key or click.
 */
#include "tests/till/tillfixture.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/displayformat.h"
#include "shell/datamodule.h"
#include "shell/belgemodlari.h"
#include "shell/mainform.h"
#include "stock/stok_kart.h"
#include "till/hizli_satis.h"
#include "till/odeme.h"
#include "tests/support/aramakutusu.h"
#include "tests/support/ekran.h"
#include "tests/support/yazitipi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <limits>

using qv::data::Numeric;

namespace qv::test {
namespace {

// Gives each test two products with known prices, so that a sale's lines and totals can be worked
// out by hand.
class Till : public TillFixture {
protected:
    Till()
    {
        // The second code, 12345, has five characters so that it can also be the product code
        // inside a weighed item's barcode, as in 27 12345 01234 7.
        elma = urun(QStringLiteral("8690000000011"), QStringLiteral("ELMA"), QStringLiteral("10"));
        peynir = urun(QStringLiteral("12345"), QStringLiteral("BEYAZ PEYNİR"), QStringLiteral("200"));
    }

    // The lines of the open sale: product, quantity, price.
    QStringList satirlar(TFrm_Hizli_Satis&)
    {
        // The rows come from the data module's line table, not from the grid, in the order of the
        // table. A product that stands on two lines therefore appears twice.
        QStringList l;
        data::DataSet* s = Frm_DataModule->Tbl_Fatura_Satir;
        for (int r = 0; r < s->recordCount(); ++r)
            l << QStringLiteral("%1 %2 %3")
                     .arg(s->valueAt(r, s->fieldIndex(QStringLiteral("STOK_ID"))).toLongLong())
                     .arg(text(s->valueAt(r, s->fieldIndex(QStringLiteral("MIKTAR")))),
                          text(s->valueAt(r, s->fieldIndex(QStringLiteral("FIYAT")))));
        return l;
    }
    // Builds an expected line in the format satirlar returns. The two are compared as text, so
    // quantity and price must be written with four decimals: "5.0000", not "5".
    QString satir(qint64 stok, const char* miktar, const char* fiyat)
    {
        return QStringLiteral("%1 %2 %3").arg(stok).arg(QString::fromLatin1(miktar), QString::fromLatin1(fiyat));
    }

    qint64 elma = 0;
    qint64 peynir = 0;
};

TEST_F(Till, ScanningAddsLinesAndARepeatedProductAddsToItsFirstLine)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Hızlı Satış Ekranı"));
        // no product group: no tiles, and scanning still works
        EXPECT_TRUE(w.gruppaneller.isEmpty());
        EXPECT_TRUE(w.ServerPanelleri.isEmpty());
        // An empty sale can't be paid but can be turned into a return; the first line reverses
        // both, as checked after the scans.
        EXPECT_FALSE(w.bt_nakit->isEnabled());
        EXPECT_TRUE(w.bt_iade->isEnabled());
        okut(w, QStringLiteral("8690000000011"));
        w.Ed_Miktar->setText(QStringLiteral("3"));
        okut(w, QStringLiteral("12345"));
        // The box went back to 1 after the last scan, so the quantity is typed again. The apples
        // add up to 1 + 3 + 1 = 5, which makes 5 x 10 + 3 x 200 = 650.
        w.Ed_Miktar->setText(QStringLiteral("3"));
        okut(w, QStringLiteral("8690000000011"));
        // an empty quantity box counts as 1, on a repeated scan too
        w.Ed_Miktar->clear();
        okut(w, QStringLiteral("8690000000011"));
        EXPECT_EQ(satirlar(w), (QStringList{satir(elma, "5.0000", "10.0000"), satir(peynir, "3.0000", "200.0000")}));
        EXPECT_EQ(w.Ed_Miktar->text(), QStringLiteral("1"));
        EXPECT_TRUE(w.Ed_Barkod->text().isEmpty());
        EXPECT_EQ(w.Ed_Toplam->text(), QStringLiteral("650,00 "));
        EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Satır : 2"));
        EXPECT_TRUE(w.bt_nakit->isEnabled());
        EXPECT_FALSE(w.bt_iade->isEnabled());
        // the line carries the scanned code, the till's warehouse and the walk-in customer
        EXPECT_EQ(text(inside(QStringLiteral("select BARKOD || '/' || DEPO_ID || '/' || CARI_ID || '/' || TIPI "
                                             "from FATURA_SATIR where STOK_ID = ?"),
                              {peynir})),
                  QStringLiteral("12345/%1/%2/80").arg(depo).arg(perakende));
        // an empty box does nothing
        okut(w, QString());
        EXPECT_EQ(satirlar(w).size(), 2);
    });
    expectQuiet();
}

// The red total is asked by a name Debian lacks; whatever fonts the machine
// has (the URW fonts printing brings included), it writes the amount, whole,
// in large type, on a small screen too: the totals scanned up to, and the
// widest the sale's NUMERIC(18,4) total can hold (its 64-bit limit at four
// decimals, negative); and the lines' product names beside it.
TEST_F(Till, TheTotalIsWrittenWholeInDigits)
{
    const qv::test::KucukEkran ekran;
    // The prices are chosen for the running total: 175.50, then + 1234392.39 = 1234567.89, then +
    // 13580362.29 = 14814930.18. The scans below must keep this order.
    urun(QStringLiteral("1750"), QStringLiteral("ÇAY"), QStringLiteral("175.50"), 0);
    urun(QStringLiteral("1751"), QStringLiteral("FIRIN"), QStringLiteral("1234392.39"), 0);
    urun(QStringLiteral("1752"), QStringLiteral("Çikolatalı Gofret Fındık 36 gr"), QStringLiteral("13580362.29"), 0);
    tillAc([&](TFrm_Hizli_Satis& w) {
        EXPECT_TRUE(metniYazar(w.Ed_Toplam->font(), QStringLiteral("-0123456789,.")));
        EXPECT_GE(w.Ed_Toplam->font().pointSize(), 28);
        // The first pair scans nothing, so the empty sale's 0,00 is measured too. The blank after
        // each amount comes from the display picture and is part of the text.
        for (auto [barkod, toplam] :
             {std::pair{"", "0,00 "}, {"1750", "175,50 "}, {"1751", "1.234.567,89 "}, {"1752", "14.814.930,18 "}}) {
            SCOPED_TRACE(toplam);
            okut(w, QString::fromLatin1(barkod));
            EXPECT_EQ(w.Ed_Toplam->text(), QString::fromLatin1(toplam));
            EXPECT_TRUE(qv::test::metniSigar(*w.Ed_Toplam));
        }
        qv::test::expectFits(w, qv::test::kKucukEkran);
        // Beside them the lines grid keeps a product's name whole.
        for (int satir = 0; satir < 3; ++satir)
            EXPECT_TRUE(qv::test::hucreSigar(*w.cxGrid1, w.cxGrid1->model()->index(satir, 0)));

        // No test sale reaches it by scanning: the box is given its text as
        // the till gives it every total.
        const QString enGenis = platform::formatPicture(QStringLiteral(",0.00 ;-,0.00 "),
                                                        std::numeric_limits<qint64>::min(), 4);
        // The smallest 64-bit number is -9223372036854775808; at four decimals that is
        // -922337203685477.5808, shown with two.
        EXPECT_EQ(enGenis, QStringLiteral("-922.337.203.685.477,58 "));
        w.Ed_Toplam->setText(enGenis);
        EXPECT_TRUE(qv::test::metniSigar(*w.Ed_Toplam));
    });
}

TEST_F(Till, WeighedItemsTakeTheirQuantityOrPriceFromTheCode)
{
    // Mark 27 carries a quantity with three decimals, mark 28 a price with two. Both lead to the
    // product 12345.
    tanim("27", 1, 5, 5, 3);
    tanim("28", 2, 5, 5, 2);
    tillAc([&](TFrm_Hizli_Satis& w) {
        okut(w, QStringLiteral("2712345012347"));
        okut(w, QStringLiteral("2712345012347"));
        // Each scan carries 01234, that is 1.234, and the second adds to the first line: 2.468.
        // The price stays the card's 200.
        EXPECT_EQ(satirlar(w), QStringList{satir(peynir, "2.4680", "200.0000")});
        // Cancelling empties the sale; otherwise the price codes below would meet the line already
        // there for the same product.
        w.bt_satis_iptal->click();

        w.Ed_Miktar->setText(QStringLiteral("2"));
        okut(w, QStringLiteral("2812345012507"));
        okut(w, QStringLiteral("2812345099997"));
        // The first code brings 2 pieces at 12.50. The second says 99.99, but the product already
        // has a line, so it adds 1 piece and the line keeps its first price and barcode.
        EXPECT_EQ(satirlar(w), QStringList{satir(peynir, "3.0000", "12.5000")});
        // the code is kept whole on the line
        EXPECT_EQ(text(inside(QStringLiteral("select BARKOD from FATURA_SATIR where STOK_ID = ?"), {peynir})),
                  QStringLiteral("2812345012507"));

        // a code of another length under a mark: refused, kept in the box, nothing looked up
        okut(w, QStringLiteral("27123450123"));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Barkod bilgisi özel barkod tanımına uygun değil.")});
        EXPECT_EQ(w.Ed_Barkod->text(), QStringLiteral("27123450123"));
        EXPECT_EQ(satirlar(w).size(), 1);
    });
    EXPECT_TRUE(ses.played().isEmpty());
}

TEST_F(Till, AnUnknownCodeSoundsOnlyForADigitMarkAndOffersACard)
{
    // The file is left empty: the test counts the recorded plays and does not look at the sound's
    // content.
    QFile wav(QDir(programFolder()).filePath(QStringLiteral("hata.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.close();
    tillAc([&](TFrm_Hizli_Satis& w) {
        // The sound depends on the first two characters, or on the one there is: "12" and "5" are
        // digits and sound, "AB" and "X" stay silent. The question about a new card comes in all
        // four cases.
        struct Case {
            const char* barkod;
            bool ses;
        } cases[] = {{"AB123", false}, {"1234", true}, {"5", true}, {"X", false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.barkod);
            // Plays add up over the loop, so each case compares with the count before its own
            // scan.
            const int once = int(ses.played().size());
            dialogs.clear();
            // Answers the question with no, so no card opens.
            dialogs.queueAnswer(false);
            okut(w, QString::fromLatin1(c.barkod));
            EXPECT_EQ(int(ses.played().size()) - once, c.ses ? 1 : 0);
            // Stops here if there is not exactly one message, as the next checks read the first
            // entry.
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Ürün Bulunamadı !\nYeni stok kartı açılsın mı ?"));
            EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Uyarı"));
            // After a no the box is emptied, unlike the code of a wrong length, which stays there
            // for correction.
            EXPECT_TRUE(w.Ed_Barkod->text().isEmpty());
        }
        EXPECT_TRUE(satirlar(w).isEmpty());
    });
}

TEST_F(Till, ASavedNewCardForAnUnknownCodeIsScannedAgain)
{
    tanim("27", 1, 5, 5, 3);
    tillAc([&](TFrm_Hizli_Satis& w) {
        // a weighed item's card gets only its product code; the whole code is scanned again
        dialogs.queueAnswer(true);
        // The code splits into 27, 55555, 00500 and 7: the card is offered 55555, and the second
        // scan takes 0.500 as the quantity. The handler saves the card, and only then can that
        // scan find the product.
        onModal(QStringLiteral("Frm_Stok_Kart"), [](QDialog& d) {
            auto& k = static_cast<TFrm_Stok_Kart&>(d);
            EXPECT_EQ(k.DB_BARKOD->text(), QStringLiteral("55555"));
            k.DB_STOK_KODU->setText(QStringLiteral("KIYMA"));
            k.DB_STOK_ADI->setText(QStringLiteral("DANA KIYMA"));
            k.bt_kaydet->click();
        });
        okut(w, QStringLiteral("2755555005007"));
        ASSERT_EQ(satirlar(w).size(), 1);
        // The blanks on both sides make the match cover the whole quantity, not the end of a
        // longer number.
        EXPECT_TRUE(satirlar(w)[0].contains(QStringLiteral(" 0.5000 ")));
        EXPECT_TRUE(w.Ed_Barkod->text().isEmpty());
    });
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Ürün Bulunamadı !\nYeni stok kartı açılsın mı ?")});
    dialogs.clear();
    expectQuiet();
}

TEST_F(Till, OpensAtStartWhenTheSettingsSaySo)
{
    exec(QStringLiteral("update TANIMLAR set ACILIS_HIZLISATIS = 'True'"));
    // The settings row was changed by a direct statement, so the data module's table must be read
    // again before the main form looks at it.
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();
    Uyari_Durum.clear();
    // Set by the handler. Without it the test would pass if the till never opened, because the
    // handler's checks would not run at all.
    bool acildi = false;
    modal.queue(QStringLiteral("Frm_Hizli_Satis"), [&](QDialog& d) {
        acildi = true;
        auto& w = static_cast<TFrm_Hizli_Satis&>(d);
        EXPECT_EQ(baslikDegeri("TIPI").toInt(), 80);
        EXPECT_EQ(Hizli_Satis_Modu, 1);
        // The till is modal, so Ana_Form_Ac returns only after it is closed.
        w.bt_kapat->click();
    });
    Ana_Form_Ac();
    EXPECT_TRUE(acildi);
    EXPECT_EQ(Hizli_Satis_Modu, 0);
    delete Frm_Ana_Form;
    // Objects given to deleteLater are destroyed here, while the test's surroundings still exist,
    // and not in the middle of a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expectQuiet();
}

TEST_F(Till, KapatAndACancelledSaleLeaveNothingBehind)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        okut(w, QStringLiteral("12345"));
        okut(w, QStringLiteral("8690000000011"));
        // nothing of the open sale is committed: a till that dies here loses nothing paid
        EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from STOK_HAREKET")).toInt(), 0);
        w.bt_kapat->click();
        EXPECT_FALSE(w.isVisible());
    });
    // These counts are taken inside the program's own transaction, so rows left behind without a
    // commit would show up too. The table's name is added to a failure.
    for (const char* t : {"FATURA", "FATURA_SATIR", "STOK_HAREKET", "CARI_HAREKET", "KAPALI_FATURA"})
        EXPECT_EQ(inside(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(t))).toInt(), 0) << t;
}

// A sale has TIPI 80 and GIRIS_CIKIS 2, a return 81 and 1. Turning the document into a return and
// back must change both fields, the panel and the button's caption together, while the receipt
// number stays.
TEST_F(Till, SatisIptalOnAReturnStartsASaleWithTheSameNumber)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        const QString no = baslikDegeri("FIS_NO").toString();
        EXPECT_FALSE(no.isEmpty());
        EXPECT_EQ(w.lbl_fis_no->text(), no);
        w.bt_iade->click();
        EXPECT_TRUE(w.Pnl_Iade->isVisibleTo(&w));
        EXPECT_EQ(w.bt_iade->text(), QStringLiteral("SATIŞ"));
        EXPECT_EQ(baslikDegeri("TIPI").toInt(), 81);
        EXPECT_EQ(baslikDegeri("GIRIS_CIKIS").toInt(), 1);
        okut(w, QStringLiteral("12345"));
        // A line takes its type from the document as it is scanned, so the return must be switched
        // on first.
        EXPECT_EQ(inside(QStringLiteral("select TIPI from FATURA_SATIR")).toInt(), 81);
        w.bt_satis_iptal->click();
        EXPECT_EQ(baslikDegeri("TIPI").toInt(), 80);
        EXPECT_EQ(baslikDegeri("GIRIS_CIKIS").toInt(), 2);
        EXPECT_EQ(baslikDegeri("FIS_NO").toString(), no);
        EXPECT_FALSE(w.Pnl_Iade->isVisibleTo(&w));
        EXPECT_EQ(w.bt_iade->text(), QStringLiteral("İADE"));
        EXPECT_TRUE(satirlar(w).isEmpty());
        // One header remains: cancelling must not leave the return's header beside the new sale's.
        EXPECT_EQ(inside(QStringLiteral("select count(*) from FATURA")).toInt(), 1);
    });
    expectQuiet();
}

TEST_F(Till, TheKeyMapActsInItsOrderAndOnlyOnEnabledButtons)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        // The table is built inside the open window because its focus targets are the window's own
        // widgets. The cases share one sale, and the modifier cases show that Ctrl and Shift do
        // not change what a function key does.
        struct Case {
            const char* name;
            bool satirli;
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            QString modal;       // the window the key opens, empty for none
            QWidget* odak;       // where the focus ends, null to skip
        } cases[] = {
            {"F6 ends in the barcode box", false, Qt::Key_F6, Qt::NoModifier, {}, w.Ed_Barkod},
            {"F7 the quantity box", false, Qt::Key_F7, Qt::NoModifier, {}, w.Ed_Miktar},
            {"F2 on an empty sale", false, Qt::Key_F2, Qt::NoModifier, {}, nullptr},
            {"Alt+D on an empty sale", false, Qt::Key_D, Qt::AltModifier, {}, nullptr},
            {"Ctrl+F10 on an empty sale is F10", false, Qt::Key_F10, Qt::ControlModifier,
             QStringLiteral("Frm_Stok_Sec"), nullptr},
            {"F2 with lines takes cash", true, Qt::Key_F2, Qt::NoModifier, QStringLiteral("Frm_Nakit_Satis"), nullptr},
            {"Shift+F3 with lines takes a card", true, Qt::Key_F3, Qt::ShiftModifier,
             QStringLiteral("Frm_KKarti_Satis"), nullptr},
            {"F4 with lines on account", true, Qt::Key_F4, Qt::NoModifier, QStringLiteral("Frm_Veresiye_Satis"),
             nullptr},
            {"Alt+P with lines splits", true, Qt::Key_P, Qt::AltModifier, QStringLiteral("Frm_Parcali_Odeme"), nullptr},
            {"Alt+P on an empty sale", false, Qt::Key_P, Qt::AltModifier, {}, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Brings the sale into the state the case needs. Lines stay from one case to the next,
            // as the payment windows are dismissed, not completed.
            if (c.satirli && satirlar(w).isEmpty())
                okut(w, QStringLiteral("12345"));
            if (!c.satirli && !satirlar(w).isEmpty())
                w.bt_satis_iptal->click();
            const int once = int(modal.runs().size());
            // A handler is queued only where a window is expected; it rejects the window, which
            // leaves the sale unpaid and the till open.
            if (!c.modal.isEmpty())
                modal.queue(c.modal, [](QDialog& d) { d.reject(); });
            // Keys go to the barcode box wherever the previous case left the focus, so F7 moving
            // it does not affect the next case.
            QTest::keyClick(w.Ed_Barkod, c.key, c.mods);
            EXPECT_EQ(int(modal.runs().size()) - once, c.modal.isEmpty() ? 0 : 1);
            if (c.odak) {
                EXPECT_EQ(QApplication::focusWidget(), c.odak);
            }
            EXPECT_TRUE(w.isVisible());
        }
        // F5 closes the till
        QTest::keyClick(w.Ed_Barkod, Qt::Key_F5);
        EXPECT_FALSE(w.isVisible());
    });
    expectQuiet();
}

TEST_F(Till, TilesShowTheFirstGroupAndAddTheirProduct)
{
    const qint64 grup = committed(QStringLiteral("select gen_id(GEN_STOK_GRUP_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_NAME) values (?, 'MEYVE VE SEBZE REYONU')"), {grup});
    exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_NAME) values (?, 'İÇECEK')"), {grup + 1});
    // KISAYOL and the group put the two products on tiles. They are sorted by name, so BEYAZ
    // PEYNİR comes first although its card was added second.
    exec(QStringLiteral("update STOK set KISAYOL = '1', STOK_GRUP_ID = ? where ID in (?, ?)"), {grup, elma, peynir});
    tillAc([&](TFrm_Hizli_Satis& w) {
        ASSERT_EQ(w.gruppaneller.size(), 2);
        EXPECT_EQ(w.gruppaneller[0]->objectName(), QStringLiteral("_%1").arg(grup));
        // The caption wraps at fifteen characters: "MEYVE VE SEBZE" is 14, and the next word would
        // pass the limit.
        EXPECT_EQ(w.gruppaneller[0]->findChild<QLabel*>()->text(), QStringLiteral("MEYVE VE SEBZE\nREYONU"));
        // the first group's products, by name
        ASSERT_EQ(w.ServerPanelleri.size(), 2);
        // A tile's object name holds the product's ID and its place in the group, counted from 1.
        EXPECT_EQ(w.ServerPanelleri[0]->objectName(), QStringLiteral("_%1_1").arg(peynir));
        EXPECT_EQ(w.ServerPanelleri[1]->objectName(), QStringLiteral("_%1_2").arg(elma));
        QTest::mouseClick(w.ServerPanelleri[1], Qt::LeftButton);
        QTest::mouseClick(w.ServerPanelleri[1], Qt::LeftButton);
        // a tile always adds a line of its own
        EXPECT_EQ(satirlar(w), (QStringList{satir(elma, "1.0000", "10.0000"), satir(elma, "1.0000", "10.0000")}));
        // another group shows its own (none here)
        QTest::mouseClick(w.gruppaneller[1], Qt::LeftButton);
        EXPECT_TRUE(w.ServerPanelleri.isEmpty());
    });
    expectQuiet();
}

// The customer box searches the accounts instead of offering them all: the
// sale's customer is shown although no first page offers it, an account is
// found by part of its title or its code, and the one chosen goes onto the
// sale; Delete edits what is being typed and clears the choice otherwise.
TEST_F(Till, TheCustomerBoxFindsAccountsByPartOfTheirTitleOrCode)
{
    // The 55 accounts are more than the 51 entries allowed below, so a box that simply listed
    // every account would fail.
    for (int i = 0; i < 55; ++i)
        addAccount(QStringLiteral("ARA HESAP %1").arg(i, 2, 10, QChar(u'0')));
    const qint64 zeynep = addAccount(QStringLiteral("ZEYNEP ÇİÇEKÇİLİK"));
    tillAc([&](TFrm_Hizli_Satis& w) {
        EXPECT_EQ(w.Lkp_Cari->currentData().toLongLong(), perakende);
        EXPECT_EQ(w.Lkp_Cari->currentText(), QStringLiteral("PERAKENDE MÜŞTERİ"));
        EXPECT_LE(w.Lkp_Cari->count(), 51);
        EXPECT_FALSE(qv::test::teklifler(w.Lkp_Cari).contains(zeynep));
        okut(w, QStringLiteral("12345"));
        // The first text is in small letters and from the middle of the title, so the search must
        // fold Turkish letters; the second is the account's code.
        for (const QString& parca : {QStringLiteral("çiçekç"), QStringLiteral("C%1").arg(zeynep)}) {
            SCOPED_TRACE(parca.toStdString());
            w.Lkp_Cari->setFocus();
            qv::test::aramaylaSec(w.Lkp_Cari, parca, zeynep);
            EXPECT_EQ(baslikDegeri("CARI_ID").toLongLong(), zeynep);
            EXPECT_EQ(inside(QStringLiteral("select count(*) from FATURA_SATIR where CARI_ID = ?"), {zeynep}).toInt(), 1);
            EXPECT_EQ(w.Lkp_Cari->currentText(), QStringLiteral("ZEYNEP ÇİÇEKÇİLİK"));
            // Clears the customer again, so the next search has to put it on the sale itself and
            // can't pass on the earlier choice.
            QTest::keyClick(w.Lkp_Cari, Qt::Key_Delete);
            EXPECT_TRUE(baslikDegeri("CARI_ID").isNull());
        }
        // While text is being typed, Delete after Home removes just the "z" and leaves "ey".
        // Typing alone puts no customer on the sale.
        QTest::keyClicks(w.Lkp_Cari->lineEdit(), QStringLiteral("zey"));
        QTest::keyClick(w.Lkp_Cari, Qt::Key_Home);
        QTest::keyClick(w.Lkp_Cari, Qt::Key_Delete);
        EXPECT_EQ(w.Lkp_Cari->currentText(), QStringLiteral("ey"));
        EXPECT_TRUE(baslikDegeri("CARI_ID").isNull());
    });
    expectQuiet();
}

TEST_F(Till, AnotherCustomerTakesEveryLineAndDeleteClearsIt)
{
    const qint64 ahmet = addAccount(QStringLiteral("AHMET YILMAZ"));
    tillAc([&](TFrm_Hizli_Satis& w) {
        EXPECT_EQ(w.Lkp_Cari->currentData().toLongLong(), perakende);
        okut(w, QStringLiteral("12345"));
        okut(w, QStringLiteral("8690000000011"));
        w.Lkp_Cari->setCurrentIndex(w.Lkp_Cari->findData(ahmet));
        // Setting the index from code does not send activated, which Qt keeps for a choice by the
        // user, so the test sends it itself.
        emit w.Lkp_Cari->activated(w.Lkp_Cari->currentIndex());
        // Both lines must follow the header to the new customer, and both lose it again after
        // Delete; a line left behind would belong to another account than its document.
        EXPECT_EQ(inside(QStringLiteral("select count(*) from FATURA_SATIR where CARI_ID = ?"), {ahmet}).toInt(), 2);
        EXPECT_EQ(inside(QStringLiteral("select UNVANI from FATURA")).toString(), QStringLiteral("AHMET YILMAZ"));
        QTest::keyClick(w.Lkp_Cari, Qt::Key_Delete);
        EXPECT_TRUE(baslikDegeri("CARI_ID").isNull());
        EXPECT_EQ(inside(QStringLiteral("select count(*) from FATURA_SATIR where CARI_ID is null")).toInt(), 2);
        // With no customer on the sale there is no account to show, so the button answers with a
        // message.
        w.bt_cari_bilgi->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kayıt bulunumadı !")});
    });
    dialogs.clear();
    expectQuiet();
}

} // namespace
} // namespace qv::test

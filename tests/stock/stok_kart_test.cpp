/*
 * Drives the product card as a user would and then checks what reached the STOK table. Each card
 * is modal: a test first queues a callback through onCard, then calls an opener or a menu command,
 * which shows the card, runs the callback and returns once the card is closed. Database checks
 * outside the callback therefore see the final result. Openers report the saved product through
 * the global Kaydedilen_ strings, and the card works on a data set of the shared data module,
 * which must be closed and writable again afterwards.
 */
#include "data/dataset.h"
#include "platform/choosers.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "stock/barkod.h"
#include "stock/birim.h"
#include "ui/resimedit.h"
#include "stock/stockcommands.h"
#include "stock/stok_kart.h"
#include "ui/tanimpenceresi.h"
#include "tests/stock/stockfixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Card = TFrm_Stok_Kart;

// Fixture for the card tests. It adds the checks on global state after each test and short helpers
// for scripting the card and reading single columns.
class ProductCard : public qv::test::StockFixture {
protected:
    void TearDown() override
    {
        StockFixture::TearDown();
        // Whatever happened, a closed card leaves nothing behind.
        EXPECT_EQ(Frm_Stok_Kart, nullptr);
        // The mode and the data set outlive the card. If a view-only card left them changed, the
        // next card would open in the wrong mode or refuse edits.
        EXPECT_EQ(Kart_Modu, 0);
        EXPECT_FALSE(Frm_DataModule->Tbl_Stok_Kart->isActive());
        EXPECT_TRUE(Frm_DataModule->Tbl_Stok_Kart->canModify());
    }

    // Only queues the callback under the window's name; nothing opens until the test calls an
    // opener. The callbacks capture locals by reference, which works because they run while that
    // opener call is still active.
    void onCard(std::function<void(Card&)> drive) { expectWindow<Card>(QStringLiteral("Frm_Stok_Kart"), drive); }

    // Replaces the content of an editor: everything is selected first, so the typed text
    // overwrites the old value instead of being added to it.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        typeText(edit, text);
    }

    // Reads one value of a committed row. The name is pasted into the SQL, so it may also be an
    // expression such as cast(SATIS_FIYAT * 100 as integer), which lets prices be compared as
    // whole numbers. Only the key is bound as a parameter.
    QVariant column(qint64 id, const QString& name)
    {
        return committed(QStringLiteral("select %1 from STOK where ID = ?").arg(name), {id});
    }
};

TEST_F(ProductCard, NewCardFromTheMainWindowKeepsTurkishTextPricesAndGivesVatZero)
{
    registerStockCommands();
    exec(QStringLiteral("insert into BIRIM (ID, BIRIM, EFKODU) values (1, 'Adet', 'C62')"));
    exec(QStringLiteral("insert into BIRIM (ID, BIRIM) values (2, 'Koli')")); // no code: not offered
    exec(QStringLiteral("update TANIMLAR set OZEL_FIYAT_1 = 'Bayi Fiyatı'"));
    // The update above went past the data set, so it is read again; otherwise the card would take
    // its price labels from the old values.
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();
    const QString ad = QStringLiteral("Şekerli Çörek İĞÜŞÖÇ ığüşöç");
    const QString not_ = QStringLiteral("Kuru ve serin yerde saklayınız.\nSon tüketim: 12.08.2025");

    onCard([&](Card& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Ürün Kartı"));
        EXPECT_EQ(w.cxPageControl1->currentIndex(), 0);
        EXPECT_TRUE(w.bt_yeni->isEnabled());
        // A price name from the settings is shown as it stands, while the second price, which has
        // none here, falls back to its numbered label.
        EXPECT_EQ(w.lb_fiyat1->text(), QStringLiteral("Bayi Fiyatı"));
        EXPECT_EQ(w.lb_fiyat2->text(), QStringLiteral("Fiyat 2 :"));
        EXPECT_EQ(w.DB_BIRIM->findText(QStringLiteral("Koli")), -1);
        type(w.DB_STOK_ADI, ad);
        // Enter moves on like Tab.
        QTest::keyClick(w.DB_STOK_ADI, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.DB_STOK_KODU);
        type(w.DB_STOK_KODU, QStringLiteral("ÇRK-01"));
        choose(w.DB_BIRIM, QStringLiteral("Adet"));
        // Typed in Turkish notation, with a point between thousands and a comma before decimals.
        // It must be stored as 1234.5, which the check below reads as 12345 after multiplying by
        // 10.
        type(w.DB_SATIS_FIYAT, QStringLiteral("1.234,5"));
        choose(w.DB_SATIS_KDV_DURUM, QStringLiteral("DAHİL"));
        type(w.DB_MINIMUM, QStringLiteral("3"));
        w.DB_KISAYOL->click();
        w.DB_NOTLAR->setPlainText(not_);
        // F2 saves and closes the card although the focus is in an ordinary field.
        QTest::keyClick(w.DB_STOK_KODU, Qt::Key_F2);
    });
    // Returns only after the card has closed, so the checks that follow see the finished save.
    qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün Tanımla"))->trigger();
    expectQuiet();

    ASSERT_EQ(count(QStringLiteral("STOK")), 1);
    const qint64 id = committed(QStringLiteral("select ID from STOK")).toLongLong();
    EXPECT_EQ(Kaydedilen_Stok_Id, QString::number(id));
    EXPECT_EQ(Kaydedilen_Stok_Kodu, QStringLiteral("ÇRK-01"));
    EXPECT_EQ(Kaydedilen_Stok_Adi, ad);
    EXPECT_EQ(column(id, QStringLiteral("STOK_ADI")).toString(), ad);
    EXPECT_EQ(column(id, QStringLiteral("NOTLAR")).toString(), not_);
    // The lookup shows the unit's name, but the product stores its code: "Adet" becomes C62.
    EXPECT_EQ(column(id, QStringLiteral("BIRIM")).toString(), QStringLiteral("C62"));
    EXPECT_EQ(column(id, QStringLiteral("KDV")).toInt(), 0);
    EXPECT_EQ(column(id, QStringLiteral("cast(SATIS_FIYAT * 10 as integer)")).toInt(), 12345);
    EXPECT_EQ(column(id, QStringLiteral("SATIS_KDV_DURUM")).toInt(), 2);
    EXPECT_EQ(column(id, QStringLiteral("cast(\"MINIMUM\" as integer)")).toInt(), 3);
    EXPECT_EQ(column(id, QStringLiteral("KISAYOL")).toString(), QStringLiteral("1"));
}

TEST_F(ProductCard, CancelRollsBackTheNewRowAndThoseAddedWithYeni)
{
    Kaydedilen_Stok_Id = QStringLiteral("99"); // left over from an earlier card
    onCard([&](Card& w) {
        type(w.DB_STOK_ADI, QStringLiteral("Birinci"));
        // Insert does the work of the Yeni button: it leaves "Birinci" behind as a pending row and
        // starts a second one. F3 then cancels the card, and a count of 0 shows that moving on had
        // not committed the first row.
        QTest::keyClick(w.DB_STOK_ADI, Qt::Key_Insert);
        type(w.DB_STOK_ADI, QStringLiteral("İkinci"));
        QTest::keyClick(w.DB_STOK_ADI, Qt::Key_F3);
    });
    Stok_Kart_Yeni();
    expectQuiet();
    EXPECT_EQ(count(QStringLiteral("STOK")), 0);
    // The stale 99 must be gone as well; an opener that reads these strings after a cancel would
    // otherwise take the earlier product for the result.
    EXPECT_TRUE(Kaydedilen_Stok_Id.isEmpty());
    EXPECT_TRUE(Kaydedilen_Stok_Kodu.isEmpty());
    EXPECT_TRUE(Kaydedilen_Stok_Adi.isEmpty());
}

TEST_F(ProductCard, DuplicateCodeOrBarcodeIsRefusedAndNothingIsSaved)
{
    addProduct(QStringLiteral("A-1"), QStringLiteral("Var olan"), QStringLiteral("8690000000005"));
    // One refused save: what is typed as code and barcode, and the message expected. An empty
    // barcode marks the case in which the code is the duplicate.
    struct Case {
        const char* code;
        const char* barcode;
        const char* message;
    };
    // The existing product has code A-1 and a barcode. The first case repeats only the code, the
    // second uses the free code B-1 and repeats only the barcode, so each message has a single
    // cause.
    for (const Case& c :
         {Case{"A-1", "", "Ürün Kodu Mevcut !"}, Case{"B-1", "8690000000005", "Barkod Kodu Mevcut !"}}) {
        dialogs.clear();
        onCard([&](Card& w) {
            type(w.DB_STOK_ADI, QStringLiteral("Yeni ürün"));
            type(w.DB_STOK_KODU, QString::fromUtf8(c.code));
            type(w.DB_BARKOD, QString::fromLatin1(c.barcode));
            // The focus is put on the name first, so finding it on the code or barcode later
            // proves that the refusal moved it there.
            w.DB_STOK_ADI->setFocus();
            w.bt_kaydet->click();
            // Refused: the card stays open on the offending field.
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Bilgi"));
            EXPECT_EQ(w.focusWidget(), *c.barcode ? w.DB_BARKOD : w.DB_STOK_KODU);
            EXPECT_TRUE(w.isVisible());
            // The refused card is still open and modal, so it has to be cancelled for the opener
            // below to return.
            w.cxButton8->click();
        });
        Stok_Kart_Yeni();
        // The one row is the product added at the start.
        EXPECT_EQ(count(QStringLiteral("STOK")), 1) << c.message;
        EXPECT_TRUE(Kaydedilen_Stok_Id.isEmpty());
    }
}

TEST_F(ProductCard, EditSavesTheRowAndAnUnchangedCodeIsNotTested)
{
    // Two products already share a code: saving one of them unchanged is no new duplicate.
    const qint64 id = addProduct(QStringLiteral("ESKİ"), QStringLiteral("Eski ad"));
    addProduct(QStringLiteral("ESKİ"), QStringLiteral("İkizi"));
    onCard([&](Card& w) {
        EXPECT_EQ(w.DB_STOK_KODU->text(), QStringLiteral("ESKİ"));
        type(w.DB_STOK_ADI, QStringLiteral("Yeni ad"));
        w.bt_kaydet->click();
    });
    // The card changes the name only. That no message appears, as expectQuiet confirms, shows that
    // the unchanged code was not compared with its twin.
    ASSERT_TRUE(Stok_Kart_Ac(id));
    expectQuiet();
    EXPECT_EQ(column(id, QStringLiteral("STOK_ADI")).toString(), QStringLiteral("Yeni ad"));
    EXPECT_EQ(Kaydedilen_Stok_Id, QString::number(id));
    EXPECT_FALSE(Stok_Kart_Ac(id + 100)); // gone: no card
}

TEST_F(ProductCard, ViewOnlyCardIgnoresEditsAndCannotSave)
{
    const qint64 id = addProduct(QStringLiteral("G-1"), QStringLiteral("Gösterilen"));
    onCard([&](Card& w) {
        EXPECT_FALSE(w.bt_kaydet->isEnabled());
        EXPECT_FALSE(w.bt_yeni->isEnabled());
        // Typed without the helper, so nothing is selected first. If the editor took the keys,
        // "xyz" would show up in the name.
        typeText(w.DB_STOK_ADI, QStringLiteral("xyz"));
        EXPECT_EQ(w.DB_STOK_ADI->text(), QStringLiteral("Gösterilen"));
        // On an editable card this button fills in a generated barcode; here the field must stay
        // empty.
        w.cxButton7->click();
        w.DB_KISAYOL->click();
        EXPECT_FALSE(w.DB_KISAYOL->isChecked());
        EXPECT_TRUE(w.DB_BARKOD->text().isEmpty());
        QTest::keyClick(w.DB_STOK_ADI, Qt::Key_F2); // disabled: nothing
        QTest::keyClick(w.DB_STOK_ADI, Qt::Key_Insert);
        // Still open after F2 and Insert, so neither key had an effect. F3 must keep working, as
        // it is the way out of a card that cannot save.
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(w.DB_STOK_ADI, Qt::Key_F3);
    });
    // The second argument opens the card for viewing only.
    ASSERT_TRUE(Stok_Kart_Ac(id, true));
    expectQuiet();
    EXPECT_EQ(column(id, QStringLiteral("STOK_ADI")).toString(), QStringLiteral("Gösterilen"));
    EXPECT_EQ(count(QStringLiteral("STOK")), 1);
}

TEST_F(ProductCard, CopyKeepsEveryColumnButMustGetItsOwnCodeAndBarcode)
{
    const qint64 source = addProduct(QStringLiteral("K-1"), QStringLiteral("Kaynak"), QStringLiteral("8691234567890"));
    // A small picture, stored through ResimEdit::jpeg. The check at the end compares bytes, so the
    // copy must carry over the stored data unchanged.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    exec(QStringLiteral("update STOK set SATIS_FIYAT = 7.25, URUN_RESMI = ?, MARKA = 'Marka' where ID = ?"),
         {ResimEdit::jpeg(image), source});

    onCard([&](Card& w) {
        EXPECT_EQ(w.DB_STOK_ADI->text(), QStringLiteral("Kaynak"));
        EXPECT_FALSE(w.DB_URUN_RESMI->bos());
        // Saved as copied, it would be a second product with the same code.
        w.bt_kaydet->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Ürün Kodu Mevcut !")});
        type(w.DB_STOK_KODU, QStringLiteral("K-2"));
        w.bt_kaydet->click();
        // Code and barcode are both duplicates at first, but one save reports only the code. The
        // barcode is reported once the code is free; last() is used because the first message is
        // still in the list.
        EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Barkod Kodu Mevcut !"));
        dialogs.clear();
        w.cxButton7->click(); // a generated barcode of its own
        w.bt_kaydet->click();
    });
    ASSERT_TRUE(Stok_Kart_Kopyala(source));
    expectQuiet();

    ASSERT_EQ(count(QStringLiteral("STOK")), 2);
    // For a copy the reported key must be that of the new row, not of the product it was made
    // from.
    const qint64 copy = Kaydedilen_Stok_Id.toLongLong();
    EXPECT_NE(copy, source);
    EXPECT_EQ(column(copy, QStringLiteral("STOK_KODU")).toString(), QStringLiteral("K-2"));
    EXPECT_EQ(column(copy, QStringLiteral("STOK_ADI")).toString(), QStringLiteral("Kaynak"));
    EXPECT_EQ(column(copy, QStringLiteral("MARKA")).toString(), QStringLiteral("Marka"));
    EXPECT_EQ(column(copy, QStringLiteral("cast(SATIS_FIYAT * 100 as integer)")).toInt(), 725);
    EXPECT_EQ(column(copy, QStringLiteral("URUN_RESMI")).toByteArray(), ResimEdit::jpeg(image));
    const QString barcode = column(copy, QStringLiteral("BARKOD")).toString();
    EXPECT_TRUE(barcode.startsWith(QStringLiteral("869")) && barcode.size() == 13) << barcode.toStdString();
    // The last digit of an EAN-13 code is computed from the first twelve. For 869123456789 the
    // digits weighted 1 and 3 in turn add up to 130, already a multiple of ten, so the check digit
    // is 0.
    EXPECT_EQ(Ean_Kontrol_Hanesi(barcode.left(12)), barcode.right(1).toInt());
    EXPECT_EQ(column(source, QStringLiteral("STOK_KODU")).toString(), QStringLiteral("K-1"));
}

TEST_F(ProductCard, YeniTestsTheCardShownSoFarBeforeMovingOn)
{
    const qint64 first = addProduct(QStringLiteral("P-1"), QStringLiteral("Bir"));
    addProduct(QStringLiteral("P-2"), QStringLiteral("İki"));
    onCard([&](Card& w) {
        type(w.DB_STOK_KODU, QStringLiteral("P-2"));
        w.bt_yeni->click();
        // Not moved on: the duplicate would have gone out with the next save.
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Ürün Kodu Mevcut !")});
        // The data set still stands on the row the card was opened with, so the refused click has
        // not started a new row.
        EXPECT_EQ(Frm_DataModule->Tbl_Stok_Kart->fieldByName(QStringLiteral("ID")).asInteger(), first);
        dialogs.clear();
        type(w.DB_STOK_KODU, QStringLiteral("P-3"));
        // With the free code P-3 the same click goes through and leaves an empty card for the next
        // product.
        w.bt_yeni->click();
        EXPECT_TRUE(w.DB_STOK_KODU->text().isEmpty());
        type(w.DB_STOK_ADI, QStringLiteral("Üç"));
        type(w.DB_STOK_KODU, QStringLiteral("P-4"));
        // A single save stores both rows: the changed first product and the new one. The check on
        // P-3 below depends on this.
        w.bt_kaydet->click();
    });
    ASSERT_TRUE(Stok_Kart_Ac(first));
    expectQuiet();
    EXPECT_EQ(column(first, QStringLiteral("STOK_KODU")).toString(), QStringLiteral("P-3"));
    // The saved product reported to the opener is the one on the card, not the one it opened on.
    EXPECT_EQ(Kaydedilen_Stok_Kodu, QStringLiteral("P-4"));
    EXPECT_EQ(Kaydedilen_Stok_Adi, QStringLiteral("Üç"));
    EXPECT_EQ(column(Kaydedilen_Stok_Id.toLongLong(), QStringLiteral("STOK_ADI")).toString(), QStringLiteral("Üç"));
}

TEST_F(ProductCard, OpenersPrefillAndReadTheSavedProduct)
{
    // As the e-document import and the till open it: columns filled before the card shows.
    onCard([&](Card& w) {
        EXPECT_EQ(w.DB_BARKOD->text(), QStringLiteral("4006381333931"));
        w.bt_kaydet->click();
    });
    // The callback gets the card's data set before the window is shown, so the values it sets
    // appear in the editors like typed ones.
    Stok_Kart_Yeni([](qv::data::DataSet& ds) {
        ds.fieldByName(QStringLiteral("BARKOD")).setValue(QStringLiteral("4006381333931"));
        ds.fieldByName(QStringLiteral("STOK_ADI")).setValue(QStringLiteral("Gelen satır"));
    });
    expectQuiet();
    EXPECT_EQ(Kaydedilen_Stok_Adi, QStringLiteral("Gelen satır"));

    // The same prefilled barcode a second time is a duplicate although the card never changed it.
    onCard([&](Card& w) {
        // Nothing is typed before this save, so the refusal must come from the prefilled value
        // itself. The card is then cancelled, and the count stays at the one product saved before.
        w.bt_kaydet->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Barkod Kodu Mevcut !")});
        w.cxButton8->click();
    });
    Stok_Kart_Yeni([](qv::data::DataSet& ds) {
        ds.fieldByName(QStringLiteral("BARKOD")).setValue(QStringLiteral("4006381333931"));
    });
    EXPECT_EQ(count(QStringLiteral("STOK")), 1);
}

TEST_F(ProductCard, PicturesAreStoredAsJpegAndAnUnreadableFileChangesNothing)
{
    qv::platform::ScriptedChoosers choosers;
    // Replaces the file dialogs with scripted answers. The scripted object lives on the stack, so
    // the previous one is kept and put back once the card is closed.
    auto* old = qv::platform::setChoosers(&choosers);
    QTemporaryDir dir;
    QImage png(20, 10, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    ASSERT_TRUE(png.save(dir.filePath(QStringLiteral("resim.png"))));
    QFile text(dir.filePath(QStringLiteral("notlar.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("resim degil");
    text.close();
    // Answers are handed out in the order they are queued: the first load gets the picture, the
    // second the text file. The two triggers in the callback must keep that order.
    choosers.queueAnswer(dir.filePath(QStringLiteral("resim.png")));
    choosers.queueAnswer(dir.filePath(QStringLiteral("notlar.txt")));

    onCard([&](Card& w) {
        type(w.DB_STOK_ADI, QStringLiteral("Resimli"));
        w.DB_URUN_RESMI->act_yukle->trigger();
        w.DB_RESIM->act_yukle->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seçilen dosya resim olarak okunamadı.")});
        EXPECT_TRUE(w.DB_RESIM->bos());
        dialogs.clear();
        w.bt_kaydet->click();
    });
    Stok_Kart_Yeni();
    qv::platform::setChoosers(old);
    expectQuiet();

    const QByteArray stored = column(Kaydedilen_Stok_Id.toLongLong(), QStringLiteral("URUN_RESMI")).toByteArray();
    ASSERT_TRUE(stored.startsWith("\xFF\xD8")) << "not JPEG";
    const QImage back = QImage::fromData(stored, "JPG");
    EXPECT_EQ(back.size(), QSize(20, 10));
    // Transparent parts come back white, not black.
    EXPECT_GT(qGray(back.pixel(10, 5)), 240);
    // The failed load left no data behind: the column is NULL, not an empty picture.
    EXPECT_TRUE(column(Kaydedilen_Stok_Id.toLongLong(), QStringLiteral("RESIM")).isNull());
}

TEST_F(ProductCard, SmallButtonsOpenTheDefinitionsAndTheLookupOffersWhatWasAdded)
{
    onCard([&](Card& w) {
        type(w.DB_STOK_ADI, QStringLiteral("Birimli"));
        // Queued from inside the card's own callback because the unit window opens on top of the
        // card. It has to be in place before cxButton5 is clicked below.
        expectWindow<TFrm_Birim>(QStringLiteral("Frm_Birim"), [](TFrm_Birim& b) {
            b.cxButton3->click();
            // The new row is edited in place in the grid. acikEditor returns the editor now open,
            // and acikEditoruYaz writes its text to the data set, so the name is there before the
            // code is set.
            auto* editor = qobject_cast<QLineEdit*>(b.delegate()->acikEditor());
            ASSERT_NE(editor, nullptr);
            typeText(editor, QStringLiteral("Kilogram"));
            b.delegate()->acikEditoruYaz();
            b.dataSet()->edit();
            // A unit without a code is not offered on the card, so the name alone would leave the
            // lookup below without "Kilogram".
            b.dataSet()->fieldByName(QStringLiteral("EFKODU")).setValue(QStringLiteral("KGM"));
            b.dataSet()->post();
            QTest::keyClick(b.cxGrid1, Qt::Key_F2);
        });
        w.cxButton5->click();
        // What was typed before stays; the new unit can be chosen.
        EXPECT_EQ(w.DB_STOK_ADI->text(), QStringLiteral("Birimli"));
        choose(w.DB_BIRIM, QStringLiteral("Kilogram"));
        // Enter in a lookup goes back to the barcode.
        w.cxPageControl1->setCurrentWidget(w.cxTabSheet2);
        // Pressed on the second page, so the return to the barcode also has to switch the page
        // back.
        QTest::keyClick(w.DB_MARKA, Qt::Key_Return);
        EXPECT_EQ(w.cxPageControl1->currentWidget(), w.cxTabSheet1);
        EXPECT_EQ(w.focusWidget(), w.DB_BARKOD);
        w.bt_kaydet->click();
    });
    Stok_Kart_Yeni();
    expectQuiet();
    EXPECT_EQ(column(Kaydedilen_Stok_Id.toLongLong(), QStringLiteral("BIRIM")).toString(), QStringLiteral("KGM"));
    EXPECT_FALSE(Frm_DataModule->Tbl_Birim->isActive()); // closed with the card
}

TEST_F(ProductCard, DeletingAProductWithMovementsIsRefused)
{
    const qint64 moved = addProduct(QStringLiteral("H-1"), QStringLiteral("Hareketli"));
    const qint64 idle = addProduct(QStringLiteral("H-2"), QStringLiteral("Hareketsiz"));
    exec(QStringLiteral("insert into STOK_HAREKET (STOK_ID, GIRIS_CIKIS, MIKTAR) values (?, 1, 5)"), {moved});

    EXPECT_FALSE(Stok_Kart_Sil(moved));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Hareket gören kayıt silinemez !\r\nÖncelikle hareketleri siliniz.")});
    // The movements are checked before the user is asked: the refusal appears without any
    // confirmation question.
    EXPECT_EQ(dialogs.unscriptedQuestions(), 0);
    dialogs.clear();

    // Answers for the confirmation are queued one at a time. "No" keeps the product and returns
    // false, "yes" deletes it and returns true, and the same question is recorded twice.
    dialogs.queueAnswer(false);
    EXPECT_FALSE(Stok_Kart_Sil(idle));
    dialogs.queueAnswer(true);
    EXPECT_TRUE(Stok_Kart_Sil(idle));
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                           QStringLiteral("Seçili kaydı silmek istiyor musunuz ?")}));
    EXPECT_EQ(count(QStringLiteral("STOK")), 1);
    EXPECT_TRUE(column(moved, QStringLiteral("ID")).isValid());
}

TEST_F(ProductCard, MainWindowCommandsNeedTheirRights)
{
    registerStockCommands();
    // This user has STOK and EKLE but not YONETICI: the Tanımlar menu is closed to them.
    qv::shell::commands().action(QStringLiteral("Tanimlar"), QStringLiteral("Ürün Grubu"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    dialogs.clear();

    // The depot window is scripted to be closed with its cancel button. Exactly one modal run at
    // the end shows that the refused command before it opened no window.
    modal.queue(QStringLiteral("Frm_Depo"), qv::platform::ScriptedModalRunner::clicking(QStringLiteral("İptal")));
    qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Depo Tanımla"))->trigger();
    expectQuiet();
    EXPECT_EQ(modal.runs().size(), 1);
}

// The fixture for a user who may change products but not add any, so the card opens for editing
// while each way to a new product is refused.
class ProductCardWithoutEkle : public ProductCard {
protected:
    QStringList rights() const override { return {QStringLiteral("STOK"), QStringLiteral("DEGISTIR")}; }
};

TEST_F(ProductCardWithoutEkle, NoNewCardAndNoYeni)
{
    registerStockCommands();
    qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün Tanımla"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    // No modal run means that the right is checked before the card is created, not on the card.
    EXPECT_EQ(modal.runs().size(), 0);
    dialogs.clear();

    const qint64 id = addProduct(QStringLiteral("D-1"), QStringLiteral("Düzenlenen"));
    onCard([&](Card& w) {
        // Unlike on a view-only card, the button can be clicked here and answers with a message.
        // The card stays usable, and the save below closes it without adding a row.
        w.bt_yeni->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
        dialogs.clear();
        w.bt_kaydet->click();
    });
    ASSERT_TRUE(Stok_Kart_Ac(id));
    expectQuiet();
    EXPECT_EQ(count(QStringLiteral("STOK")), 1);
}

} // namespace

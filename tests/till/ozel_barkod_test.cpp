/*
 * Drives the window that lists special barcode layouts and the card that adds or changes one, then
 * reads OZEL_BARKOD back to see what was saved. A card blocks the click that opens it, so a test
 * first queues what the card should do with kart, then presses the list's button. Messages gather
 * in dialogs, which a test clears before it expects a new set.
 */
#include "tests/till/tillfixture.h"

#include "data/dataset.h"
#include "till/ozel_barkod.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace qv::test {
namespace {

class ScaleCodes : public TillFixture {
protected:
    // Drives the list; `kart` works each card it opens, in order.
    void liste(std::function<void(TFrm_Ozel_Barkod&)> drive)
    {
        ac<TFrm_Ozel_Barkod>([] {
            Ozel_Barkod_Ac();
            return true;
        }, std::move(drive));
    }
    void kart(std::function<void(TFrm_OzelBarkod_Kart&)> drive)
    {
        modal.queue(QStringLiteral("Frm_OzelBarkod_Kart"),
                    [drive](QDialog& d) { drive(static_cast<TFrm_OzelBarkod_Kart&>(d)); });
    }
    // Setting an index in code does not emit activated, which Qt keeps for the user's choice, so
    // it is emitted by hand to run whatever listens for it. A mark missing from the list gives
    // index -1, no choice.
    static void doldur(TFrm_OzelBarkod_Kart& k, const char* isaret, int p, int f, int d)
    {
        k.DB_ISARET_KODU->setCurrentIndex(k.DB_ISARET_KODU->findText(QString::fromLatin1(isaret)));
        emit k.DB_ISARET_KODU->activated(k.DB_ISARET_KODU->currentIndex());
        k.DB_FIYAT_MIKTAR->setCurrentIndex(1);
        emit k.DB_FIYAT_MIKTAR->activated(1);
        k.DB_PLU_UZUNLUK->setValue(p);
        k.DB_FM_UZUNLUK->setValue(f);
        k.DB_ONDALIK_UZUNLUK->setValue(d);
    }
    // Each row reads mark, colon, then four fields run together: mark 27, kind 1 and lengths 5, 5
    // and 3 give "27:1553".
    QString kayitlar()
    {
        return committed(QStringLiteral("select list(ISARET_KODU || ':' || FIYAT_MIKTAR || PLU_UZUNLUK || FM_UZUNLUK || "
                                        "ONDALIK_UZUNLUK, ' ') from (select * from OZEL_BARKOD order by ID)"))
            .toString();
    }
};

TEST_F(ScaleCodes, AMarkIsUsedOnceAndACancelledCardLeavesNothing)
{
    liste([&](TFrm_Ozel_Barkod& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Özel Barkod Tanımları"));
        kart([](TFrm_OzelBarkod_Kart& k) {
            doldur(k, "27", 5, 5, 3);
            k.cxButton1->click();
        });
        w.cxButton1->click();
        EXPECT_EQ(w.cxGrid1->model()->rowCount(), 1);
        EXPECT_EQ(w.cxGrid1->model()->index(0, 1).data().toString(), QStringLiteral("Miktar"));

        // the same mark again: refused, the card stays until cancelled
        kart([&](TFrm_OzelBarkod_Kart& k) {
            doldur(k, "27", 6, 4, 2);
            k.cxButton1->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Aynı işaret kodlu kayıt mevcut.")});
            EXPECT_TRUE(k.isVisible());
            k.cxButton2->click();
        });
        w.cxButton1->click();

        // no mark at all
        dialogs.clear();
        kart([&](TFrm_OzelBarkod_Kart& k) {
            k.cxButton1->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("İşaret kodu seçiniz.")});
            k.cxButton2->click();
        });
        w.cxButton1->click();

        // changing a layout without changing its mark saves
        kart([](TFrm_OzelBarkod_Kart& k) {
            k.DB_ONDALIK_UZUNLUK->setValue(0);
            k.cxButton1->click();
        });
        w.cxGrid1->selectRow(0);
        w.cxButton2->click();
        w.cxButton4->click();
    });
    // The first card's 5 and 5 remain, the last card's 0 replaced the 3, and the refused 6, 4, 2
    // left no row.
    EXPECT_EQ(kayitlar(), QStringLiteral("27:1550"));
    dialogs.clear();
    expectQuiet();
}

TEST_F(ScaleCodes, ChangingOrDeletingALayoutTakesTheRightToDelete)
{
    tanim("27", 1, 5, 5, 3);
    loginWith({QStringLiteral("EKLE"), QStringLiteral("DEGISTIR")});
    liste([&](TFrm_Ozel_Barkod& w) {
        // No card is queued: both clicks must be refused before a card opens, though the user
        // holds DEGISTIR.
        w.cxButton2->click();
        w.cxButton3->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Giriş Yetkiniz Yok !"), QStringLiteral("Giriş Yetkiniz Yok !")}));
        w.cxButton4->click();
    });
    EXPECT_EQ(kayitlar(), QStringLiteral("27:1553"));
    dialogs.clear();
    expectQuiet();
}

} // namespace
} // namespace qv::test

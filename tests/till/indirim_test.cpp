#include "tests/till/tillfixture.h"

#include "data/dataset.h"
#include "shell/datamodule.h"
#include "till/hizli_satis.h"
#include "till/indirim.h"
#include "till/kancalar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qv::test {
namespace {

class Discounts : public TillFixture {
protected:
    Discounts()
    {
        registerTillDialogs();
        urun(QStringLiteral("1001"), QStringLiteral("ELMA"), QStringLiteral("10"));
        urun(QStringLiteral("1002"), QStringLiteral("ARMUT"), QStringLiteral("20"));
        urun(QStringLiteral("1003"), QStringLiteral("İNCİR"), QStringLiteral("30"));
    }
    ~Discounts() override { qv::till::kancalar() = {}; }

    // Types a value into an editor and leaves it with Enter.
    static void gir(QLineEdit* e, const char* deger)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(deger));
        QTest::keyClick(e, Qt::Key_Return);
    }
    void indirim(TFrm_Hizli_Satis& w, std::function<void(TFrm_Indirim&)> f)
    {
        modal.queue(QStringLiteral("Frm_Indirim"), [f](QDialog& d) {
            auto& i = static_cast<TFrm_Indirim&>(d);
            f(i);
            if (i.isVisible())
                i.bt_kapat->click();
        });
        w.bt_indirim->click();
    }
    QString oranlar()
    {
        return text(inside(QStringLiteral("select list(coalesce(ISKONTO_ORANI, 0) || ':' || TUTAR, ' ') "
                                          "from (select * from FATURA_SATIR order by ID)")));
    }
    QString genel() { return text(baslikDegeri("GENEL_TOPLAM")); }
};

TEST_F(Discounts, LineAndDocumentDiscountsAndRounding)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        for (const char* b : {"1001", "1002", "1003"})
            okut(w, QString::fromLatin1(b));
        EXPECT_EQ(genel(), QStringLiteral("60.0000"));

        // a line rate on the second line only
        Frm_DataModule->Tbl_Fatura_Satir->moveTo(1);
        indirim(w, [](TFrm_Indirim& i) {
            EXPECT_EQ(i.lbl_stok_adi->text(), QStringLiteral("ARMUT"));
            gir(i.Ed_Satir_Oran, "10");
            EXPECT_EQ(i.lbl_genel_toplam->text(), QStringLiteral("58,00 "));
        });
        EXPECT_EQ(genel(), QStringLiteral("58.0000"));
        // the footer shows what is due, as the total does, not the lines' amounts before the discount
        EXPECT_EQ(w.lbl_tutar_toplam->text(), QStringLiteral("58,00 "));
        const QString satirIndirimli = oranlar();
        EXPECT_TRUE(satirIndirimli.startsWith(QStringLiteral("0.0000:")));
        EXPECT_TRUE(satirIndirimli.contains(QStringLiteral(" 10.0000:")));

        // a document rate spreads over every line and goes again at 0
        indirim(w, [](TFrm_Indirim& i) { gir(i.Ed_Alt_Oran, "50"); });
        EXPECT_EQ(genel(), QStringLiteral("29.0000"));
        EXPECT_EQ(text(inside(QStringLiteral("select count(*) from FATURA_SATIR where ALT_ISK_TUTAR = 0"))),
                  QStringLiteral("0"));
        EXPECT_EQ(baslikDegeri("ISLEM").toInt(), 0);
        indirim(w, [](TFrm_Indirim& i) { gir(i.Ed_Alt_Oran, "0"); });
        EXPECT_EQ(genel(), QStringLiteral("58.0000"));
        EXPECT_EQ(oranlar(), satirIndirimli);

        // a rate above 100 would turn a price negative: refused, the editor shows the row's rate again
        indirim(w, [](TFrm_Indirim& i) {
            gir(i.Ed_Alt_Oran, "150");
            EXPECT_EQ(i.Ed_Alt_Oran->text(), QStringLiteral("0"));
            gir(i.Ed_Satir_Oran, "100,01");
            EXPECT_EQ(i.Ed_Satir_Oran->text(), QStringLiteral("10"));
        });
        EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("İskonto oranı 100'den büyük olamaz.")));
        EXPECT_EQ(genel(), QStringLiteral("58.0000"));

        // rounding changes the total, not the line rates; a cleared line rate is 0
        indirim(w, [](TFrm_Indirim& i) {
            gir(i.Ed_Yuvarla, "-3");
            EXPECT_FALSE(i.isVisible());
        });
        EXPECT_EQ(genel(), QStringLiteral("55.0000"));
        EXPECT_EQ(w.lbl_tutar_toplam->text(), QStringLiteral("55,00 "));
        EXPECT_EQ(baslikDegeri("ISLEM").toInt(), 0);
        indirim(w, [](TFrm_Indirim& i) {
            i.Ed_Satir_Oran->setFocus();
            i.Ed_Satir_Oran->clear();
            QTest::keyClick(i.Ed_Satir_Oran, Qt::Key_Return);
            EXPECT_EQ(i.Ed_Satir_Oran->text(), QStringLiteral("0"));
        });
    });
}

// The cashier opens the dialog with Alt+D and types into whatever has the
// focus: Enter walks line rate, document rate, amount and rounding, and
// closes from the rounding. A negative rate is a surcharge.
TEST_F(Discounts, EnterWalksTheEditorsAndANegativeRateIsASurcharge)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        okut(w, QStringLiteral("1002"));
        modal.queue(QStringLiteral("Frm_Indirim"), [](QDialog& d) {
            auto& i = static_cast<TFrm_Indirim&>(d);
            tusla(i, {{"-10", i.Ed_Satir_Oran, i.Ed_Alt_Oran},
                      {"", i.Ed_Alt_Oran, i.Ed_Alt_Tutar},
                      {"", i.Ed_Alt_Tutar, i.Ed_Yuvarla}});
            EXPECT_EQ(i.Ed_Satir_Oran->text(), QStringLiteral("-10"));
            EXPECT_EQ(i.lbl_genel_toplam->text(), QStringLiteral("22,00 "));
            QTest::keyClick(i.Ed_Yuvarla, Qt::Key_Return);
            EXPECT_FALSE(i.isVisible());
        });
        QTest::keyClick(w.Ed_Barkod, Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(modal.pendingHandlers(), 0);
        EXPECT_EQ(genel(), QStringLiteral("22.0000"));
        EXPECT_EQ(w.Ed_Toplam->text(), QStringLiteral("22,00 "));
    });
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
} // namespace qv::test

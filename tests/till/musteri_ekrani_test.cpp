/*
 * Checks the customer display against made-up screen layouts: with one screen there is none, and
 * with two it shows the total panel only while the sale's total is not 0. The fixture swaps the
 * platform's screen source for its own before a till opens and puts the old one back afterwards.
 * The display is reached through the global Frm_Musteri_Ekrani, which stays alive when a till
 * closes.
 */
#include "tests/till/tillfixture.h"

#include "platform/screens.h"
#include "till/hizli_satis.h"
#include "till/kancalar.h"
#include "till/musteri_ekrani.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace qv::test {
namespace {

class CustomerDisplay : public TillFixture {
protected:
    // setScreens hands back the source it replaces, kept in m_eski for the destructor. ekranlar is
    // declared before m_eski, so it is already constructed when its address is passed here.
    CustomerDisplay()
        : m_eski(platform::setScreens(&ekranlar))
    {
        registerTillDialogs();
        urun(QStringLiteral("1001"), QStringLiteral("ELMA"), QStringLiteral("10"));
        urun(QStringLiteral("1002"), QStringLiteral("BEDAVA"), QStringLiteral("0"));
    }
    ~CustomerDisplay() override
    {
        // Closing a till does not delete the display, so it is deleted here, while ekranlar is
        // still the active screen source.
        delete Frm_Musteri_Ekrani;
        platform::setScreens(m_eski);
        qv::till::kancalar() = {};
    }

    platform::FixedScreens ekranlar;

private:
    platform::Screens* m_eski;
};

TEST_F(CustomerDisplay, NoneWithOneScreen)
{
    ekranlar.setScreens({{QStringLiteral("A"), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740), true}});
    tillAc([&](TFrm_Hizli_Satis&) { EXPECT_EQ(Frm_Musteri_Ekrani, nullptr); });
}

TEST_F(CustomerDisplay, ASecondScreenShowsTheSaleWhileItHasATotal)
{
    ekranlar.setScreens({{QStringLiteral("A"), QRect(0, 0, 1600, 900), QRect(0, 0, 1600, 870), true},
                         {QStringLiteral("B"), QRect(1600, 0, 800, 600), QRect(1600, 0, 800, 600), false}});
    tillAc([&](TFrm_Hizli_Satis& w) {
        ASSERT_NE(Frm_Musteri_Ekrani, nullptr);
        TFrm_Musteri_Ekrani* e = Frm_Musteri_Ekrani;
        EXPECT_EQ(e->olcek(), 2);
        EXPECT_TRUE(e->lbl_hosgeldin->text().endsWith(QStringLiteral("\nHOŞGELDİNİZ")));
        EXPECT_FALSE(e->Pnl_Toplam->isVisible());
        // a free item leaves the total at 0
        okut(w, QStringLiteral("1002"));
        EXPECT_FALSE(e->Pnl_Toplam->isVisible());
        okut(w, QStringLiteral("1001"));
        EXPECT_TRUE(e->Pnl_Toplam->isVisible());
        EXPECT_TRUE(e->cxGrid1->isVisible());
        EXPECT_EQ(e->lbl_toplam->text(), QStringLiteral("10,00 "));
        EXPECT_EQ(e->cxGrid1->rowCount(), 4);
        EXPECT_EQ(e->cxGrid1->item(2, 0)->text(), QStringLiteral("ELMA"));
        w.bt_satis_iptal->click();
        EXPECT_FALSE(e->Pnl_Toplam->isVisible());
    });
    // it outlives the till, and a second till makes no second display
    TFrm_Musteri_Ekrani* ilk = Frm_Musteri_Ekrani;
    ASSERT_NE(ilk, nullptr);
    tillAc([&](TFrm_Hizli_Satis&) { EXPECT_EQ(Frm_Musteri_Ekrani, ilk); });
}

} // namespace
} // namespace qv::test

#pragma once

// A logged-in company as ParaFisFixture gives it, with the ways a user
// drives the cheque and note windows: a payroll from the payroll list's
// "&Yeni" menu and a customer's cheque on the card window.

#include "accounts/cs_bordro.h"
#include "accounts/cs_fis_liste.h"
#include "accounts/cs_kart.h"
#include "platform/widgets.h"
#include "tests/cash/parafisfixture.h"

#include <QDateEdit>
#include <QMenu>
#include <QPushButton>

namespace qv::test {

class CsFixture : public ParaFisFixture {
protected:
    ~CsFixture() override { delete Frm_Cs_Fis_Liste; }

    // A new payroll of that kind from the list's "&Yeni" menu, driven while open.
    void newPayroll(int tur, const std::function<void(TFrm_Cs_Bordro&)>& drive)
    {
        if (!Frm_Cs_Fis_Liste)
            qv::shell::commands().action(QStringLiteral("CekSenet"), QStringLiteral("Çek/Senet Bordroları"))->trigger();
        ASSERT_NE(Frm_Cs_Fis_Liste, nullptr);
        onModal(QStringLiteral("Frm_Cs_Bordro"), [drive](QDialog& d) { drive(static_cast<TFrm_Cs_Bordro&>(d)); });
        auto* act = Frm_Cs_Fis_Liste->pm_yeni->findChild<QAction*>(QStringLiteral("act_%1").arg(tur));
        ASSERT_NE(act, nullptr);
        act->trigger();
        expectModalRunsClean();
        EXPECT_EQ(Frm_Cs_Bordro, nullptr);
    }

    // The card window as it comes up for a new customer cheque: every field
    // a cheque needs filled with `amount`, then "Kaydet".
    void fillCheque(const char* amount)
    {
        onModal(QStringLiteral("Frm_Cs_Kart"), [amount](QDialog& d) {
            auto& k = static_cast<TFrm_Cs_Kart&>(d);
            qv::platform::setOptionalDate(k.DB_VADE, QDate(2024, 9, 1));
            for (auto [e, t] : {std::pair{k.DB_ODEMEYERI, "İSTANBUL"}, {k.DB_BANKAADI, "AKBANK"}, {k.DB_BANKASUBE, "KADIKÖY"}})
                typeAmount(e, QString::fromUtf8(t));
            typeAmount(k.DB_TUTAR, QString::fromLatin1(amount));
            k.bt_kaydet->click();
        });
    }
};

} // namespace qv::test

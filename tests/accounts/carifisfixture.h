#pragma once

// A logged-in company with every right, the account commands registered and
// two accounts to put vouchers on.

#include "accounts/accountcommands.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/accountsfixture.h"

#include <QComboBox>

namespace qv::test {

class VoucherFixture : public AccountsFixture {
protected:
    VoucherFixture()
    {
        loginWith(kKullaniciYetkiColumns);
        registerAccountCommands();
        a = addAccount(QStringLiteral("A1"), QStringLiteral("Akdeniz Gıda"));
        b = addAccount(QStringLiteral("B1"), QStringLiteral("Başak Ticaret"));
    }

    // An account chosen in a lookup box as the user does.
    static void choose(QComboBox* box, qint64 id)
    {
        box->setCurrentIndex(box->findData(id));
        emit box->activated(box->currentIndex());
    }

    qint64 a = 0;
    qint64 b = 0;
};

} // namespace qv::test

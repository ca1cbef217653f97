#pragma once

// A logged-in company for the account windows: a user with every right, the
// company database open, and helpers to put rows in and read them back as
// another copy of the program would see them (committed only).

#include "tests/shell/shellfixture.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QDialog;
class QWidget;

namespace qv::test {

// Types the text into a widget key by key, Turkish letters included (the
// test library's own typing knows only ASCII).
void typeText(QWidget* widget, const QString& text);

class AccountsFixture : public ShellFixture {
protected:
    AccountsFixture();
    ~AccountsFixture() override;

    // Logs in as a user with the given rights (every right by default).
    void loginWith(const QStringList& rights);

    qint64 addAccount(const QString& kodu, const QString& unvani, const QString& vergiNo = {});
    // A posted ledger row of an account: BORC and ALACAK as given.
    void addMovement(qint64 cariId, const QString& borc, const QString& alacak);

    // Queues a handler for the next modal window of that object name.
    void onModal(const QString& objectName, std::function<void(QDialog&)> drive);
    // Nothing unexpected happened in modal runs.
    void expectModalRunsClean();
};

} // namespace qv::test

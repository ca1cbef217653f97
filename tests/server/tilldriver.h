#pragma once

// A cashier at the program's till, for a program started with its own login
// (runProgram): the till opened through the main window's command, products
// scanned into the barcode box, each sale paid in cash or by card through the
// payment dialog's "Tamam", as the cashier's keys do. Every message the
// program shows is recorded; an error while a sale closes leaves it open, and
// the cashier cancels it ("SATIŞ İPTAL") and goes on with the next.

#include "data/numeric.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "tests/support/scriptedlogin.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TFrm_Hizli_Satis;

namespace qv::test {

struct TillPlan {
    int sales = 0;
    // The barcode of a sale's n-th scan; an empty one ends the sale's scans.
    std::function<QString(int sale, int scan)> barcode;
    // Paid by card rather than in cash.
    std::function<bool(int sale)> card;
    // Called once the till is open, before the first scan.
    std::function<void()> ready;
    // The cashier's own time before each scan and before each payment
    // (reaching for the next item, taking the money); none when unset.
    std::function<void()> pause;
};

struct TillSale {
    bool paid = false;
    // The close failed on another copy's lock (the database's conflict).
    bool conflict = false;
    bool card = false;
    qint64 id = 0;
    data::Numeric total;
    double closeMs = 0;
    QStringList barcodes;
    QStringList messages;
};

struct TillResult {
    std::vector<double> scanMs;
    // The processor time the till's own thread spent on each scan, in ms:
    // what is left of a scan's time was spent waiting (for the server, for
    // a processor).
    std::vector<double> scanCpuMs;
    std::vector<TillSale> sales;
    // Messages shown outside a sale's close (a scan's, the till's own).
    QStringList messages;
    // The till did not open.
    bool opened = false;
};

class TillDriver : public platform::ModalRunner, public platform::Dialogs {
public:
    // The program's modal runner from now on (the login answered as
    // ScriptedLoginRunner answers it) and, while it sells, its message boxes;
    // other messages go to the Dialogs installed before.
    TillDriver(const QString& user, const QString& password);
    ~TillDriver() override;
    TillDriver(const TillDriver&) = delete;
    TillDriver& operator=(const TillDriver&) = delete;

    // Opens the till as the main window's "Hızlı Satış" does, sells the plan
    // and closes the till ("KAPAT"). The program must be logged in.
    TillResult sell(const TillPlan& plan);

    int run(QDialog& dialog) override;
    platform::Answer show(const platform::Message& message) override;

private:
    void drive(TFrm_Hizli_Satis& till);
    TillSale closeSale(TFrm_Hizli_Satis& till, bool card);

    ScriptedLoginRunner m_login;
    platform::ModalRunner* m_oldRunner = nullptr;
    platform::Dialogs* m_oldDialogs = nullptr;
    const TillPlan* m_plan = nullptr;
    TillResult m_result;
    // Where shown messages go now.
    QStringList* m_shown = nullptr;
    bool m_conflict = false;
};

} // namespace qv::test

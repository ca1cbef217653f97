/*
 * Sells scripted sales through the program's real till window and times every scan and close. The
 * constructor installs the driver as modal runner and message box provider. sell() then runs the
 * till command, and when the window goes modal control returns through run() to drive(), which
 * scans the goods and leaves each payment to closeSale(). The payment dialog enters run() a second
 * time, while the till's own run is still on the stack. m_plan is set only during sell() and tells
 * show() and run() that a sale is on, while m_shown decides whether a message belongs to the
 * closing sale or to the whole result.
 */
#include "tests/server/tilldriver.h"

#include "data/dataset.h"
#include "data/dberror.h"
#include "platform/application.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "till/hizli_satis.h"
#include "till/odeme.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <ctime>

namespace qv::test {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double threadCpuMs()
{
    // Counts the calling thread's processor time only, so time spent waiting does not show. For
    // example, 1 s and 500000000 ns give 1500 ms.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

data::DataSet* header()
{
    return Frm_DataModule->Tbl_Fatura;
}

} // namespace

TillDriver::TillDriver(const QString& user, const QString& password) : m_login(user, password)
{
    m_oldRunner = platform::setModalRunner(this);
    m_oldDialogs = platform::setDialogs(this);
}

TillDriver::~TillDriver()
{
    // Puts back what the constructor found, so nested drivers have to be destroyed in the reverse
    // order of their making.
    platform::setModalRunner(m_oldRunner);
    platform::setDialogs(m_oldDialogs);
}

platform::Answer TillDriver::show(const platform::Message& m)
{
    // Not selling: the program's messages go where they went before.
    if (!m_plan && m_oldDialogs)
        return m_oldDialogs->show(m);
    const QString text = QString(m.text).replace(u'\n', u' ');
    if (m_shown)
        *m_shown << text;
    else
        m_result.messages << text;
    // Matched against the whole text. closeSale() clears the flag before it pays, so a conflict
    // met during a scan is not charged to the sale.
    if (text == data::DbError::conflictText())
        m_conflict = true;
    return m.kind == platform::MessageKind::Question ? platform::Answer::No : platform::Answer::Ok;
}

int TillDriver::run(QDialog& dialog)
{
    const QString name = dialog.objectName();
    // Local to each call, because the payment dialog is run from inside the till's run and needs a
    // queue of its own.
    platform::ScriptedModalRunner scripted;
    if (name == QStringLiteral("Frm_Hizli_Satis") && m_plan) {
        scripted.queue([this](QDialog& d) {
            m_result.opened = true;
            drive(static_cast<TFrm_Hizli_Satis&>(d));
        });
    } else if (name == QStringLiteral("Frm_Nakit_Satis") || name == QStringLiteral("Frm_KKarti_Satis")) {
        scripted.queue([](QDialog& d) {
            auto& payment = static_cast<TOdemePenceresi&>(d);
            // A failure is shown as the program's own handler of the click
            // shows it, and the dialog stays open until "İptal".
            try {
                payment.cxButton1->click();
            } catch (const std::exception& e) {
                platform::showException(e);
            }
            // A payment that went through has already closed the dialog. One still visible must be
            // cancelled, or its modal run would not end.
            if (d.isVisible())
                payment.cxButton2->click();
        });
    } else {
        return m_login.run(dialog);
    }
    return scripted.run(dialog);
}

TillResult TillDriver::sell(const TillPlan& plan)
{
    // Only borrowed: the plan and its callbacks must live until sell() returns.
    m_plan = &plan;
    m_result = {};
    shell::CommandTable& table = shell::commands();
    // A failure on the way is shown as the program shows it, and reported.
    try {
        table.run(table.command(QStringLiteral("HizliSatis"), QStringLiteral("Hızlı Satış")));
    } catch (const std::exception& e) {
        platform::showException(e);
    }
    m_plan = nullptr;
    return std::move(m_result);
}

void TillDriver::drive(TFrm_Hizli_Satis& till)
{
    if (m_plan->ready)
        m_plan->ready();
    for (int sale = 0; sale < m_plan->sales; ++sale) {
        QStringList barcodes;
        for (int scan = 0;; ++scan) {
            const QString code = m_plan->barcode(sale, scan);
            if (code.isEmpty())
                break;
            barcodes << code;
            if (m_plan->pause)
                m_plan->pause();
            till.Ed_Barkod->setText(code);
            // Started after the pause and the filling of the box, so the figure covers the key
            // handler and the repaint, not the cashier's own time.
            const auto t = Clock::now();
            const double cpu = threadCpuMs();
            try {
                till.Ed_BarkodKeyPress();
            } catch (const std::exception& e) {
                platform::showException(e);
            }
            // What the event loop paints next: the regions the scan marked.
            QApplication::processEvents();
            m_result.scanMs.push_back(msSince(t));
            m_result.scanCpuMs.push_back(threadCpuMs() - cpu);
        }
        if (m_plan->pause)
            m_plan->pause();
        TillSale s = closeSale(till, m_plan->card && m_plan->card(sale));
        s.barcodes = barcodes;
        // An unpaid sale is still open on the till and has to be cancelled before the next one is
        // scanned.
        if (!s.paid)
            till.bt_satis_iptal->click();
        m_result.sales.push_back(std::move(s));
    }
    till.bt_kapat->click();
}

TillSale TillDriver::closeSale(TFrm_Hizli_Satis& till, bool card)
{
    TillSale s;
    s.card = card;
    // Read before the click, since a paid sale moves the header on to the next one.
    s.id = header()->value(QStringLiteral("ID")).toLongLong();
    s.total = header()->fieldByName(QStringLiteral("GENEL_TOPLAM")).asNumeric();
    m_conflict = false;
    m_shown = &s.messages;
    const auto t = Clock::now();
    try {
        (card ? till.bt_kkarti : till.bt_nakit)->click();
    } catch (const std::exception& e) {
        platform::showException(e);
    }
    QApplication::processEvents();
    s.closeMs = msSince(t);
    // It points into the local s, so it must be cleared before s is returned. Later messages go to
    // the overall result again.
    m_shown = nullptr;
    s.conflict = m_conflict;
    // Paid: the till has gone on to the next sale's header.
    s.paid = s.messages.isEmpty() && header()->value(QStringLiteral("ID")).toLongLong() != s.id;
    return s;
}

} // namespace qv::test

/*
 * Times windows from the call that opens them to the click that leaves them, and hands the samples
 * in milliseconds to the caller's `satir`. acilis() carries the opening stages: it swaps in a
 * scripted modal runner with the iptalle() handler queued, runs the opener under the clock and
 * puts the former runner back. The account box search and the invoice list filter are timed
 * directly, without a modal window. The invoice stage reads through the global Frm_DataModule,
 * which must be set and its database open before measureAcilis() is called.
 */
#include "bench/acilis_bench.h"

#include "accounts/accountsui.h"
#include "accounts/cari_fis_coklu.h"
#include "accounts/cs_bordro.h"
#include "accounts/cs_kart.h"
#include "accounts/kasa_fis.h"
#include "bench/scalecompany.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "documents/belgepenceresi.h"
#include "documents/fatura.h"
#include "documents/fatura_liste.h"
#include "platform/modal.h"
#include "shell/datamodule.h"
#include "shell/fispenceresi.h"
#include "shell/tanimlar.h"
#include "stock/uretim_emri.h"
#include "till/hizli_satis.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace qv::bench {

namespace {

// Runs per window and rounds of the list filter. faturaPenceresi() also picks this many invoices,
// one for each run.
constexpr int kRuns = 7;

// Elapsed time of one call: nanoseconds over 1e6, so 2,500,000 ns comes back as 2.5. An exception
// from `once` passes through and yields no sample.
double timed(const std::function<void()>& once)
{
    QElapsedTimer t;
    t.start();
    once();
    return double(t.nsecsElapsed()) / 1e6;
}

// The window shown and painted, then left through the button of that name
// ("İptal" unless said otherwise).
platform::ScriptedModalRunner::Handler iptalle(const QString& dugme = QStringLiteral("bt_iptal"))
{
    // The name is captured by copy because the handler runs later, inside the opener, when the
    // argument may be gone.
    return [dugme](QDialog& d) {
        // repaint() paints before it returns, where update() would merely post a request; this
        // keeps the painting inside the measured time.
        d.repaint();
        auto* iptal = d.findChild<QPushButton*>(dugme);
        if (!iptal)
            throw std::runtime_error("the window has no button to leave it by");
        // click() runs the connected slots before it returns, so the work of leaving the window is
        // measured too.
        iptal->click();
    };
}

// A window opened by its opener (true when it opened), painted and left by
// its button, kRuns times.
void acilis(const AktarimSatiri& satir, const QString& ad, const QString& dugme, const std::function<bool()>& ac)
{
    std::vector<double> ornekler;
    for (int i = 0; i < kRuns; ++i) {
        // A fresh runner for each run, so that problems() speaks of this opening alone.
        platform::ScriptedModalRunner modal;
        modal.queue(iptalle(dugme));
        // Swapped in before the clock starts and out after it stops, so the sample holds the
        // opener's work and not the set-up.
        platform::ModalRunner* onceki = platform::setModalRunner(&modal);
        bool acildi = false;
        ornekler.push_back(timed([&] { acildi = ac(); }));
        platform::setModalRunner(onceki);
        // Several openers return true whatever happens, and for those the runner's problems are
        // the real check. The throw comes before satir(), so a window that fails in one run
        // reports no figure at all.
        if (!acildi || !modal.problems().isEmpty())
            throw std::runtime_error(("the window did not open: " + ad + u' ' + modal.problems().join(u'|')).toStdString());
    }
    satir(ad, ornekler, 100, QStringLiteral("≤ 100 ms"));
}

// The windows whose account boxes search the accounts, each opened on the
// whole company's accounts.
void cariKutulari(const ScaleSize& size, const AktarimSatiri& satir)
{
    const QString hesaplar = QStringLiteral(" with its account box over %1 accounts (opened, painted, left)").arg(size.accounts);
    // The button to leave by differs between windows (Btn_Iptal here, bt_kapat at the till), and
    // findChild() compares object names with case.
    acilis(satir, QStringLiteral("settings window") + hesaplar, QStringLiteral("Btn_Iptal"), [] {
        Tanimlar_Ac();
        return true;
    });
    acilis(satir, QStringLiteral("multi-line account voucher") + hesaplar, QStringLiteral("bt_iptal"), [] {
        Coklu_Cari_Fis_Ac(nullptr, 1);
        return true;
    });
    acilis(satir, QStringLiteral("new cheque entry payroll") + hesaplar, QStringLiteral("bt_iptal"),
           [] { return Cs_Bordro_Yeni(nullptr, 141); });
    acilis(satir, QStringLiteral("carried-over cheque card") + hesaplar, QStringLiteral("bt_iptal"), [] {
        Devir_Cs_Kart_Goster(nullptr);
        return true;
    });
    acilis(satir, QStringLiteral("new production order") + hesaplar, QStringLiteral("bt_iptal"), [] {
        stock::Uretim_Emri_Yeni(nullptr);
        return true;
    });
    acilis(satir, QStringLiteral("till (Hızlı Satış) on an empty sale") + hesaplar, QStringLiteral("bt_kapat"), [] {
        qv::till::Hizli_Satis_Baslik(2, 80);
        Hizli_Satis_Goster(nullptr);
        return true;
    });
}

// Opens a different invoice in each run, so that no run profits from an invoice that an earlier
// one has read.
void faturaPenceresi(const ScaleSize& size, const AktarimSatiri& satir)
{
    TFrm_DataModule* dm = Frm_DataModule;
    const qint64 ilk = data::selectValue(dm->IBDatabase, dm->Tr_List, QStringLiteral("select min(ID) from FATURA")).toLongLong();
    const qint64 son = data::selectValue(dm->IBDatabase, dm->Tr_List, QStringLiteral("select max(ID) from FATURA")).toLongLong();
    // Invoices spread over the year, none read before; picked before the clock runs.
    std::vector<qint64> idler;
    // Takes the middle of each of kRuns equal slices of the ID range: with IDs 1 to 1401 the
    // targets are 101, 301 and so on up to 1301. The query takes the first ID at or above the
    // target, so gaps in the numbering do no harm.
    for (int i = 0; i < kRuns; ++i)
        idler.push_back(data::selectValue(dm->IBDatabase, dm->Tr_List,
                                          QStringLiteral("select first 1 ID from FATURA where ID >= ? order by ID"),
                                          {ilk + (son - ilk) * (2 * i + 1) / (2 * kRuns)})
                            .toLongLong());
    // Moves on once per opener call. acilis() calls the opener kRuns times, exactly the length of
    // `idler`; a further call would read past its end.
    std::size_t sira = 0;
    acilis(satir, QStringLiteral("invoice window on one of %1 invoices (opened, painted, closed)").arg(size.invoices),
           QStringLiteral("bt_iptal"), [&] { return Fatura_Incele(nullptr, idler[sira++]); });
}

void kasaFisi(const ScaleSize& size, const AktarimSatiri& satir)
{
    // The program registers the voucher window with the main window's commands.
    registerKasaFisWindow();
    acilis(satir,
           QStringLiteral("new cash voucher with its account box over %1 accounts (opened, painted, cancelled)")
               .arg(size.accounts),
           QStringLiteral("bt_iptal"), [] { return Kasa_Fis_Yeni(nullptr, 90); });

    // Three letters typed into the box, a different text each time.
    std::unique_ptr<ui::AramaKutusu> kutu(accounts::cariKutusu(nullptr, "ed_cari"));
    const QString harfler = QStringLiteral("ABCDEFGHIKLMNOPRSTUVYZ");
    std::vector<double> aramalar;
    for (int i = 0; i < 50; ++i) {
        const QString metin = QString(harfler[i % harfler.size()]) + harfler[(i * 7 + 3) % harfler.size()]
                              + harfler[(i * 11 + 5) % harfler.size()];
        aramalar.push_back(timed([&] { kutu->ara(metin); }));
    }
    // The percentile is read by position, so the samples must be in ascending order first.
    std::sort(aramalar.begin(), aramalar.end());
    // Nearest rank: 0.95 * 49 + 0.5 = 47.05, cut to index 47, the 48th of the 50 sorted times.
    // That one value is the whole sample list.
    satir(QStringLiteral("account box search, the p95 of 50 different 3-letter texts"),
          {aramalar[std::size_t(0.95 * double(aramalar.size() - 1) + 0.5)]}, 20, QStringLiteral("p95 ≤ 20 ms"));
}

// Splits the filter's cost in two: what the user waits for at the keystroke, and the fetching of
// the remaining rows afterwards.
void faturaFiltresi(const ScaleSize& size, const AktarimSatiri& satir)
{
    auto liste = std::make_unique<TFrm_Fatura_Liste>();
    TFrm_Fatura_Liste& w = *liste;
    w.Sorgu_ftarih->setDate(QDate(size.year, 1, 1));
    w.Sorgu_etarih->setDate(QDate(size.year, 12, 31));
    std::vector<double> ilk;
    std::vector<double> tamami;
    int getirilen = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Filter emptied and query run again before each keystroke, outside the clock, so that
        // every round starts from a newly run query.
        w.ed_filtre->clear();
        w.Sorgula();
        // The first keystroke: a digit of the year, shown in every row.
        ilk.push_back(timed([&] { w.ed_filtre->setText(QString::number(size.year % 10)); }));
        // Read right after the keystroke and before the loop below fetches more; the report shows
        // the last round's count.
        getirilen = w.Tbl_Rapor1->fetchedCount();
        // The rest arrives through the event loop, so events are processed until the grid has all
        // its rows; without that the loop would never end.
        tamami.push_back(timed([&] {
            while (!w.Tbl_Rapor1->allFetched())
                QApplication::processEvents();
        }));
    }
    w.ed_filtre->clear();
    satir(QStringLiteral("invoice list filter, first keystroke before the year's rows were fetched (%1 rows then)")
              .arg(getirilen),
          ilk, 100, QStringLiteral("≤ 100 ms"));
    satir(QStringLiteral("invoice list filter, the rest of the year met in the background"), tamami, 0,
          QStringLiteral("no aim (the window goes on)"));
}

} // namespace

// Nothing is caught here: a stage that throws ends the run, and the stages after it are not
// measured.
void measureAcilis(const ScaleSize& size, const AktarimSatiri& satir)
{
    cariKutulari(size, satir);
    faturaPenceresi(size, satir);
    kasaFisi(size, satir);
    faturaFiltresi(size, satir);
}

} // namespace qv::bench

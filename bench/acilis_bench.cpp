#include "bench/acilis_bench.h"

#include "accounts/accountsui.h"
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

constexpr int kRuns = 7;

double timed(const std::function<void()>& once)
{
    QElapsedTimer t;
    t.start();
    once();
    return double(t.nsecsElapsed()) / 1e6;
}

// The window shown and painted, then left through its "İptal".
platform::ScriptedModalRunner::Handler iptalle()
{
    return [](QDialog& d) {
        d.repaint();
        auto* iptal = d.findChild<QPushButton*>(QStringLiteral("bt_iptal"));
        if (!iptal)
            throw std::runtime_error("the window has no \"İptal\"");
        iptal->click();
    };
}

void faturaPenceresi(const ScaleSize& size, const AktarimSatiri& satir)
{
    TFrm_DataModule* dm = Frm_DataModule;
    const qint64 ilk = data::selectValue(dm->IBDatabase, dm->Tr_List, QStringLiteral("select min(ID) from FATURA")).toLongLong();
    const qint64 son = data::selectValue(dm->IBDatabase, dm->Tr_List, QStringLiteral("select max(ID) from FATURA")).toLongLong();
    std::vector<double> ornekler;
    for (int i = 0; i < kRuns; ++i) {
        // Invoices spread over the year, none read before.
        const qint64 id = data::selectValue(dm->IBDatabase, dm->Tr_List,
                                            QStringLiteral("select first 1 ID from FATURA where ID >= ? order by ID"),
                                            {ilk + (son - ilk) * (2 * i + 1) / (2 * kRuns)})
                              .toLongLong();
        platform::ScriptedModalRunner modal;
        modal.queue(iptalle());
        platform::ModalRunner* onceki = platform::setModalRunner(&modal);
        bool acildi = false;
        ornekler.push_back(timed([&] { acildi = Fatura_Incele(nullptr, id); }));
        platform::setModalRunner(onceki);
        if (!acildi || !modal.problems().isEmpty())
            throw std::runtime_error("the invoice window did not open on its invoice");
    }
    satir(QStringLiteral("invoice window on one of %1 invoices (opened, painted, closed)").arg(size.invoices),
          ornekler, 100, QStringLiteral("≤ 100 ms"));
}

void kasaFisi(const ScaleSize& size, const AktarimSatiri& satir)
{
    std::vector<double> ornekler;
    for (int i = 0; i < kRuns; ++i) {
        platform::ScriptedModalRunner modal;
        modal.queue(iptalle());
        platform::ModalRunner* onceki = platform::setModalRunner(&modal);
        bool acildi = false;
        ornekler.push_back(timed([&] { acildi = Kasa_Fis_Yeni(nullptr, 90); }));
        platform::setModalRunner(onceki);
        if (!acildi || !modal.problems().isEmpty())
            throw std::runtime_error("the cash voucher did not open");
    }
    satir(QStringLiteral("new cash voucher with its account box over %1 accounts (opened, painted, cancelled)")
              .arg(size.accounts),
          ornekler, 100, QStringLiteral("≤ 100 ms"));

    // Three letters typed into the box, a different text each time.
    std::unique_ptr<ui::AramaKutusu> kutu(accounts::cariKutusu(nullptr, "ed_cari"));
    const QString harfler = QStringLiteral("ABCDEFGHIKLMNOPRSTUVYZ");
    std::vector<double> aramalar;
    for (int i = 0; i < 50; ++i) {
        const QString metin = QString(harfler[i % harfler.size()]) + harfler[(i * 7 + 3) % harfler.size()]
                              + harfler[(i * 11 + 5) % harfler.size()];
        aramalar.push_back(timed([&] { kutu->ara(metin); }));
    }
    std::sort(aramalar.begin(), aramalar.end());
    satir(QStringLiteral("account box search, the p95 of 50 different 3-letter texts"),
          {aramalar[std::size_t(0.95 * double(aramalar.size() - 1) + 0.5)]}, 20, QStringLiteral("p95 ≤ 20 ms"));
}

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
        w.ed_filtre->clear();
        w.Sorgula();
        // The first keystroke: a digit of the year, shown in every row.
        ilk.push_back(timed([&] { w.ed_filtre->setText(QString::number(size.year % 10)); }));
        getirilen = w.Tbl_Rapor1->fetchedCount();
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

void measureAcilis(const ScaleSize& size, const AktarimSatiri& satir)
{
    faturaPenceresi(size, satir);
    kasaFisi(size, satir);
    faturaFiltresi(size, satir);
}

} // namespace qv::bench

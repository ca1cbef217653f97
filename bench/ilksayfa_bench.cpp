#include "bench/ilksayfa_bench.h"

#include "accounts/cari_rapor.h"
#include "bench/olcek.h"
#include "bench/scalecompany.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/widgets.h"
#include "report/preview.h"
#include "reports/kzrapor.h"
#include "shell/datamodule.h"
#include "stock/stok_rapor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace qv::bench {

namespace {

constexpr double kIlkSayfaMs = 1000;
// A slice of the layout between the user's events.
constexpr double kTurMs = 50;

struct Olcum {
    std::vector<double> ilk;   // to the first page painted
    std::vector<double> hepsi; // to the last page known
    std::vector<double> tur;   // the longest event-loop turn meanwhile
};

// "Raporla" `runs` times; with `sonuna` the preview is left open until its
// last page is known.
Olcum olc(TRaporPenceresi& w, int runs, bool sonuna)
{
    Olcum o;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        double hepsi = 0;
        double tur = 0;
        const std::optional<double> ms = untilModalPainted([&] { w.Raporla(); }, [&](QDialog& d) {
            if (!sonuna)
                return;
            auto& p = static_cast<report::PreviewDialog&>(d);
            QElapsedTimer aralik;
            aralik.start();
            while (!p.layoutFinished()) {
                QCoreApplication::processEvents();
                tur = std::max(tur, double(aralik.nsecsElapsed()) / 1e6);
                aralik.restart();
                if (t.elapsed() > 600000)
                    throw std::runtime_error("a preview did not finish its layout in ten minutes");
            }
            hepsi = double(t.nsecsElapsed()) / 1e6;
        });
        if (!ms)
            throw std::runtime_error("a report found no rows: no preview was shown");
        o.ilk.push_back(*ms);
        o.hepsi.push_back(hepsi);
        o.tur.push_back(tur);
    }
    return o;
}

// The account with the most movements of the year (by the kept months),
// its title and its count.
std::pair<QString, qint64> enYogunCari(const ScaleSize& size)
{
    TFrm_DataModule* dm = Frm_DataModule;
    data::Transaction tr(dm->IBDatabase);
    data::Statement st(dm->IBDatabase, &tr);
    st.setSql(QStringLiteral("select first 1 c.UNVANI, k.N from (select CARI_ID, sum(SAYI) as N from CARI_AYLIK_TOPLAM "
                             "where AY >= ? and AY <= ? group by CARI_ID) k join CARI c on (c.ID = k.CARI_ID) "
                             "order by k.N desc, c.ID"));
    st.setParams({QDate(size.year, 1, 1), QDate(size.year, 12, 1)});
    st.execute();
    if (st.eof())
        throw std::runtime_error("the company has no account movements");
    const std::pair<QString, qint64> out{st.value(QStringLiteral("UNVANI")).toString(),
                                         st.value(QStringLiteral("N")).toLongLong()};
    st.close();
    tr.commit();
    return out;
}

} // namespace

void measureIlkSayfa(const ScaleSize& size, int runs, const AktarimSatiri& satir)
{
    const QDate bas(size.year, 1, 1);
    const QDate son(size.year, 12, 31);
    const auto yil = [&](TRaporPenceresi& w) {
        platform::setOptionalDate(w.Sorgu_ftarih, bas);
        platform::setOptionalDate(w.Sorgu_etarih, son);
    };
    const QString ilkSayfa = QStringLiteral("≤ 1 s");
    // A launcher of the kind, its criteria the year's: "Raporla" to the
    // first page.
    const auto ilkSayfasi = [&](TRaporPenceresi& w, const QString& ad) {
        satir(ad + QStringLiteral(", first page painted"), olc(w, runs, false).ilk, kIlkSayfaMs, ilkSayfa);
        w.FormClose();
    };
    // The same, and on until the last page is known: how long the window
    // waits at most on a slice of the layout meanwhile.
    const auto butunu = [&](TRaporPenceresi& w, const QString& ad) {
        Olcum o = olc(w, runs, true);
        satir(ad + QStringLiteral(", first page painted"), std::move(o.ilk), kIlkSayfaMs, ilkSayfa);
        satir(ad + QStringLiteral(", its last page known"), std::move(o.hepsi), 0,
              QStringLiteral("no aim (laid out while shown)"));
        satir(ad + QStringLiteral(", longest wait of the window meanwhile"), std::move(o.tur), kTurMs,
              QStringLiteral("≤ 50 ms"));
        w.FormClose();
    };

    {
        const auto [unvan, hareket] = enYogunCari(size);
        Cari_Rapor_Turu = 4;
        TFrm_Cari_Rapor w;
        w.FormShow();
        yil(w);
        w.Sorgu_UNVANI->setText(unvan);
        butunu(w, QStringLiteral("account statement, the busiest account (%1 movements) for a year").arg(hareket));
    }
    // A launcher of kind `tur` (its kind variable `turu`), its criteria the
    // year's and whatever `ek` adds.
    // With `sonuna` on until its last page is known.
    const auto yillik = [&](auto* tip, int& turu, int tur, const QString& ad, const auto& ek, bool sonuna = false) {
        using W = std::remove_pointer_t<decltype(tip)>;
        turu = tur;
        W w;
        w.FormShow();
        yil(w);
        ek(w);
        if (sonuna)
            butunu(w, ad);
        else
            ilkSayfasi(w, ad);
    };
    const auto sonAlis = [](TFrm_KZRapor& w) {
        w.cb_maliyet->setCurrentIndex(w.cb_maliyet->findText(QStringLiteral("EN SON ALIŞ FİYATI")));
    };
    const auto hicbiri = [](TRaporPenceresi&) {};
    yillik(static_cast<TFrm_Cari_Rapor*>(nullptr), Cari_Rapor_Turu, 4,
           QStringLiteral("account statement, every account for a year"), hicbiri);
    yillik(static_cast<TFrm_KZRapor*>(nullptr), KZRapor_Turu, 1,
           QStringLiteral("profit and loss by document, a year (last purchase price)"), sonAlis, true);
    yillik(static_cast<TFrm_KZRapor*>(nullptr), KZRapor_Turu, 2,
           QStringLiteral("profit and loss by account and product, a year (last purchase price)"), sonAlis, true);
    // The inventory value at the year's end by the average sale: every
    // product a row, its average from its months.
    yillik(static_cast<TFrm_Stok_Rapor*>(nullptr), Stok_Rapor_Turu, 8,
           QStringLiteral("stock report 8 STOKENVANTER, the year's end, average sale"),
           [&](TFrm_Stok_Rapor& w) {
               platform::setOptionalDate(w.Sorgu_ftarih, son);
               w.Sorgu_diger->setCurrentIndex(w.Sorgu_diger->findData(2));
           },
           true);
    yillik(static_cast<TFrm_Stok_Rapor*>(nullptr), Stok_Rapor_Turu, 3,
           QStringLiteral("stock report 3 \"Stok Hareket-1\", a year"), hicbiri);
    yillik(static_cast<TFrm_Stok_Rapor*>(nullptr), Stok_Rapor_Turu, 5,
           QStringLiteral("stock report 5 \"Stok Ektresi\", every product for a year"), hicbiri);
}

} // namespace qv::bench

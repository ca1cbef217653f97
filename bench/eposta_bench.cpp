/*
 * Builds the same message five times and hands the durations to the caller's row printer. The
 * message and its attachment are prepared once, outside the timed part, and nothing is sent.
 */
#include "bench/eposta_bench.h"

#include "edocs/eposta_smtp.h"

#include <chrono>

namespace qv::bench {

void measureEposta(const AktarimSatiri& satir)
{
    qv::edocs::EpostaMesaji m;
    m.gonderenAdres = QStringLiteral("satis@firma.test");
    m.gonderenAd = QStringLiteral("Doğu Ticaret");
    m.aliciAdres = QStringLiteral("musteri@alici.test");
    m.konu = QStringLiteral("Fatura ABC2026000000001");
    m.htmlGovde = QStringLiteral("<p>Faturanız ektedir.</p>");
    QByteArray pdf(5 * 1024 * 1024, Qt::Uninitialized);
    // Fills the uninitialized buffer with the same bytes on each run: index 1 gives 16, index 2
    // gives 32.
    for (qsizetype i = 0; i < pdf.size(); ++i)
        pdf[i] = char((i * 131) >> 3);
    m.ekler.append({QStringLiteral("ABC2026000000001.pdf"), "application/pdf", pdf});
    std::vector<double> ornekler;
    qsizetype boy = 0;
    for (int i = 0; i < 5; ++i) {
        const auto t = std::chrono::steady_clock::now();
        // Adding up the sizes puts each built message to use.
        boy += qv::edocs::mimeOlustur(m).size();
        ornekler.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
    }
    (void)boy;
    satir(QStringLiteral("e-mail: message with a 5 MB attachment built"), std::move(ornekler), 200,
          QStringLiteral("<= 200 ms"));
}

} // namespace qv::bench

#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace qv::bench {

struct ScaleSize;

// A measured operation: its samples in ms, its aim in ms and the aim's text.
using AktarimSatiri =
    std::function<void(const QString& operation, std::vector<double> samples, double aimMs, const QString& aimText)>;

// The imports and the label queue on the scale company: a sheet of as many
// products as the company has imported as new products and then again as
// price updates, the company's count of accounts imported, every product
// queued for labels, and 1,000 labels printed to PDF. Writes on the bench's
// copy of the company and takes its rows away again where they would skew
// later rows.
// How long one call takes, in ms.
double timed(const std::function<void()>& once);

void measureAktarim(const ScaleSize& size, const QString& raporKlasoru, const AktarimSatiri& satir);

} // namespace qv::bench

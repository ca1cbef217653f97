/*
 * Runs the given query on each oku() and queues changed values with their times, raising the floor
 * once a value is g_gecikmeMs old.
 */
#include "data/degisimsayaci.h"

#include "data/statement.h"

#include <algorithm>

namespace qv::data {

namespace {

qint64 g_gecikmeMs = 5000;

} // namespace

DegisimSayaci::DegisimSayaci(Database* db, Transaction* tr, const QString& sql)
    : m_st(std::make_unique<Statement>(db, tr))
{
    m_st->setSql(sql, false);
    m_saat.start();
}

DegisimSayaci::~DegisimSayaci() = default;

void DegisimSayaci::gecikmeyiAyarla(qint64 ms)
{
    g_gecikmeMs = ms;
}

DegisimSayaci::Okuma DegisimSayaci::oku()
{
    m_st->execute();
    const qint64 simdi = m_st->field(0).asInteger();
    m_st->close();
    const qint64 an = m_saat.elapsed();
    if (m_gorulen.empty() || m_gorulen.back().second != simdi)
        m_gorulen.push_back({an, simdi});
    // With 5000 ms, 10 seen at 0 and 12 at 3000, a read at 6000 returns floor 10.
    while (!m_gorulen.empty() && an - m_gorulen.front().first >= g_gecikmeMs) {
        m_taban = std::max(m_taban, m_gorulen.front().second);
        // The newest value stays queued, or the next read would time it afresh.
        if (m_gorulen.size() == 1)
            break;
        m_gorulen.pop_front();
    }
    return {simdi, m_taban};
}

} // namespace qv::data

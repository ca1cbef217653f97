/*
 * Answers account searches from memory: a search first compares the change counter with the one
 * noted at the last read, reads the CARI table again if needed, and then scans the folded titles
 * and codes. Counter and table are read through one read-only transaction that the index owns.
 * Closing the database drops the list and the counter, so the next search starts from nothing.
 */
#include "shell/cariindeksi.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace qv::shell {

CariIndeksi& CariIndeksi::of(data::Database* db)
{
    if (auto* i = db->findChild<CariIndeksi*>(QString(), Qt::FindDirectChildrenOnly))
        return *i;
    return *new CariIndeksi(db);
}

CariIndeksi::CariIndeksi(data::Database* db) : QObject(db), m_db(db)
{
    data::TransactionOptions options;
    options.readOnly = true;
    m_tr = new data::Transaction(db, options, this);
    // Another company, or the same file opened again: built afresh.
    connect(db, &data::Database::aboutToClose, this, &CariIndeksi::sifirla);
}

CariIndeksi::~CariIndeksi() = default;

void CariIndeksi::sifirla()
{
    m_sayac.reset();
    std::vector<Cari>().swap(m_cariler);
    m_kurulu = false;
}

void CariIndeksi::insaEt(const data::DegisimSayaci::Okuma& sayac)
{
    // A re-read after a mere change of accounts keeps the folding tables; they are read again
    // after sifirla.
    if (!m_kurulu)
        m_katlama.oku(m_db, m_tr);
    std::vector<Cari> cariler;
    // The box's order is the title's collated index, which puts namesakes
    // in its own order: read along it, as the box's query read them.
    data::Statement st(m_db, m_tr);
    st.setSql(QStringLiteral("select ID, UNVANI, KODU from CARI order by UNVANI collate PXW_TURK"), false);
    for (st.execute(); !st.eof(); st.next()) {
        Cari c;
        c.anahtar = st.field(0).value();
        const data::FieldValue unvan = st.field(1);
        const data::FieldValue kodu = st.field(2);
        c.unvan = unvan.asString();
        c.unvanVar = !unvan.isNull();
        c.koduVar = !kodu.isNull();
        if (c.unvanVar)
            m_katlama.katla(c.unvan, c.katliUnvan);
        if (c.koduVar)
            m_katlama.katla(kodu.asString(), c.katliKodu);
        cariler.push_back(std::move(c));
    }
    st.close();
    // Replaced once the whole table is read: if the query throws, the earlier list and its counter
    // stay, and the next search tries again.
    m_cariler = std::move(cariler);
    m_okunan = sayac.simdi;
    m_okunanTaban = sayac.taban;
    m_kurulu = true;
}

void CariIndeksi::yetis()
{
    if (!m_sayac)
        m_sayac = std::make_unique<data::DegisimSayaci>(
            m_db, m_tr, QStringLiteral("select gen_id(GEN_CARI_DEGISIM, 0) from rdb$database"));
    const data::DegisimSayaci::Okuma sayac = m_sayac->oku();
    // Read at counter 12 with the floor at 10, the list is read once more when the floor reaches
    // 12, even if the counter still stands at 12. The floor noted then is no longer below 12, so
    // further searches reuse the list.
    if (!m_kurulu || sayac.simdi != m_okunan || (m_okunanTaban < m_okunan && sayac.taban >= m_okunan))
        insaEt(sayac);
}

std::vector<CariIndeksi::Satir> CariIndeksi::ara(const QString& metin, int enFazla)
{
    yetis();
    const QString aranan = metin.trimmed();
    const data::TurkceKatlama::Desen desen = m_katlama.desen(aranan);
    std::vector<Satir> out;
    for (const Cari& c : m_cariler) {
        if (int(out.size()) >= enFazla)
            break;
        // A NULL title or code holds nothing, not even an empty piece.
        if (aranan.isEmpty() || (c.unvanVar && desen.uyar(c.katliUnvan)) || (c.koduVar && desen.uyar(c.katliKodu)))
            out.push_back({c.anahtar, c.unvan});
    }
    return out;
}

} // namespace qv::shell

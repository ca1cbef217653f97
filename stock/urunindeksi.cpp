#include "stock/urunindeksi.h"

#include "data/criteria.h"
#include "data/database.h"
#include "data/rowsink.h"
#include "data/statement.h"
#include "data/turkcedesen.h"
#include "data/transaction.h"
#include "platform/win1254.h"
#include "ui/bildirimler.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>

namespace qv::stock {

using data::Statement;

namespace {

constexpr std::size_t kDilimBoyu = std::size_t(4) << 20;
// An attachment that only sorts the table reads each page once.
constexpr int kAyriBaglantiSayfasi = 256;
std::size_t g_dilimBoyu = kDilimBoyu;
// From this many products the code's order is read on an attachment of its own.
constexpr std::size_t kAyriOkumaEsigi = 200000;
std::size_t g_ayriOkumaEsigi = kAyriOkumaEsigi;

const QString kAlanlar = QStringLiteral(
    "STOK.ID, STOK.STOK_KODU, STOK.STOK_ADI, STOK.BARKOD, STOK.URETICI_KODU, STOK.OZELKOD1, STOK.OZELKOD2, "
    "STOK.OZELKOD3, STOK.STOK_GRUP_ID");

} // namespace

UrunIndeksi& UrunIndeksi::of(data::Database* db)
{
    if (auto* i = db->findChild<UrunIndeksi*>(QString(), Qt::FindDirectChildrenOnly))
        return *i;
    return *new UrunIndeksi(db);
}

UrunIndeksi::UrunIndeksi(data::Database* db) : QObject(db), m_db(db)
{
    data::TransactionOptions options;
    options.readOnly = true;
    m_tr = new data::Transaction(db, options, this);
    // Another company, or the same file opened again: built afresh.
    connect(db, &data::Database::aboutToClose, this, &UrunIndeksi::sifirla);
    ui::dinle(this, ui::Aile::Stok, [this](qint64 id) {
        if (id)
            m_bekleyen.insert(id);
        else if (!m_degisimDefteri)
            m_hepsiniOku = true;
    });
}

UrunIndeksi::~UrunIndeksi() = default;

void UrunIndeksi::sifirla()
{
    m_degisim.reset();
    m_degisenler.reset();
    m_tekUrun.reset();
    m_kodKarsilastir.reset();
    m_adKarsilastir.reset();
    m_yerlesecek.clear();
    m_kurulu = false;
    m_urunler.clear();
    m_urunler.shrink_to_fit();
    std::vector<qint64>().swap(m_idler);
    // Swapped out: a text store assigned an empty one would keep its buffer.
    std::array<Depo, AlanSayisi>().swap(m_depolar);
    m_kodSirasi.clear();
    m_adSirasi.clear();
    m_idSirasi.clear();
    std::vector<std::uint8_t>().swap(m_isaret);
    m_bekleyen.clear();
    m_hepsiniOku = false;
}

Statement& UrunIndeksi::hazir(std::unique_ptr<Statement>& slot, const QString& sql)
{
    if (!slot) {
        slot = std::make_unique<Statement>(m_db, m_tr);
        slot->setSql(sql, false);
    }
    return *slot;
}

void UrunIndeksi::hazirla()
{
    if (!m_kurulu)
        insaEt();
}

void UrunIndeksi::dilimBoyu(std::size_t bayt)
{
    g_dilimBoyu = bayt ? bayt : kDilimBoyu;
}

void UrunIndeksi::ayriOkumaEsigi(std::size_t urun)
{
    g_ayriOkumaEsigi = urun ? urun : kAyriOkumaEsigi;
}

int UrunIndeksi::urunSayisi() const
{
    return int(m_idSirasi.size());
}

std::size_t UrunIndeksi::siraImzasi(std::string_view kod, std::string_view ad)
{
    return qHashMulti(0, QByteArrayView(kod.data(), qsizetype(kod.size())),
                      QByteArrayView(ad.data(), qsizetype(ad.size())));
}

// Every product of the whole read straight from the engine's rows: a head
// office's million products, seven texts each, are folded from their bytes
// with no QVariant or QString on the way.
class UrunIndeksi::TopluOkuyucu final : public data::RowSink {
public:
    explicit TopluOkuyucu(UrunIndeksi& ix) : m_ix(ix) {}

    void beginRow() override
    {
        m_urun = Urun();
        m_yer = int(m_ix.m_urunler.size());
        m_kod = {};
        m_ad = {};
    }
    void null(int column) override
    {
        if (column >= 1 && column <= AlanSayisi)
            m_urun.giris[size_t(column - 1)] = -1;
    }
    void integer(int column, qint64 units, int) override
    {
        if (column == 0) {
            m_urun.id = units;
        } else if (column == AlanSayisi + 1) {
            m_urun.grup = units;
            m_urun.grupVar = true;
        }
    }
    void text(int column, const char* win1254, qsizetype size) override
    {
        const int a = column - 1;
        Depo& d = m_ix.m_depolar[size_t(a)];
        m_urun.giris[size_t(a)] = int(d.yer.size());
        const std::size_t bas = d.bayt.size();
        d.bayt.resize(bas + std::size_t(size) + 1);
        char* p = d.bayt.data() + bas;
        for (qsizetype i = 0; i < size; ++i)
            p[i] = static_cast<char>(m_ix.m_katlama.bayt(static_cast<unsigned char>(win1254[i])));
        p[size] = '\0';
        d.bas.push_back(std::uint32_t(d.bayt.size()));
        d.yer.push_back(m_yer);
        if (a == Kod)
            m_kod = std::string_view(win1254, std::size_t(size));
        else if (a == Ad)
            m_ad = std::string_view(win1254, std::size_t(size));
    }
    void bytes(int, const char*, qsizetype) override {}
    void date(int, qint64) override {}
    void variant(int, const QVariant&) override {}
    void endRow() override
    {
        // The texts' bytes stay in the engine's row until the next one.
        m_urun.siraImzasi = siraImzasi(m_kod, m_ad);
        m_ix.m_urunler.push_back(m_urun);
        m_ix.m_idler.push_back(m_urun.id);
        m_ix.m_idSirasi.push_back(m_yer);
    }

private:
    UrunIndeksi& m_ix;
    Urun m_urun;
    int m_yer = 0;
    std::string_view m_kod;
    std::string_view m_ad;
};

void UrunIndeksi::insaEt()
{
    sifirla();
    // After folding, the contains-match compares bytes.
    m_katlama.oku(m_db, m_tr);
    m_degisimDefteri = data::selectValue(m_db, m_tr,
                                         QStringLiteral("select count(*) from rdb$relations "
                                                        "where rdb$relation_name = 'STOK_DEGISIM'"))
                           .toInt()
                       > 0;
    // Read before the products: what changes while they are read is read again.
    m_degisim = std::make_unique<data::DegisimSayaci>(
        m_db, m_tr,
        m_degisimDefteri ? QStringLiteral("select gen_id(GEN_STOK_DEGISIM, 0) from rdb$database")
                         : QStringLiteral("select gen_id(GEN_STOK_ID, 0) from rdb$database"));
    // What the products read below hold is the floor from here on.
    m_taban = m_degisim->oku().simdi;

    // Read as the table lies, which is far cheaper than along an index; the
    // two orders are then read as keys alone.
    Statement st(m_db, m_tr);
    st.setSql(QStringLiteral("select %1 from STOK").arg(kAlanlar), false);
    TopluOkuyucu okuyucu(*this);
    st.executeInto(okuyucu);
    std::sort(m_idSirasi.begin(), m_idSirasi.end(),
              [this](int a, int b) { return m_urunler[size_t(a)].id < m_urunler[size_t(b)].id; });
    siralariOku();
    // Grown by doubling while read: held for the company's whole session,
    // so without the spare half.
    m_urunler.shrink_to_fit();
    m_idler.shrink_to_fit();
    for (Depo& d : m_depolar) {
        d.bayt.shrink_to_fit();
        d.bas.shrink_to_fit();
        d.yer.shrink_to_fit();
    }
    m_idSirasi.shrink_to_fit();
    m_kurulu = true;
}

UrunIndeksi::Urun UrunIndeksi::urunOku(const Statement& st, int ilk, int yer)
{
    Urun u;
    u.id = st.field(ilk).asInteger();
    for (int a = 0; a < AlanSayisi; ++a) {
        const data::FieldValue f = st.field(ilk + 1 + a);
        if (f.isNull()) {
            u.giris[size_t(a)] = -1;
            continue;
        }
        Depo& d = m_depolar[size_t(a)];
        u.giris[size_t(a)] = int(d.yer.size());
        m_katlama.katla(f.asString(), d.bayt);
        d.bayt += '\0';
        d.bas.push_back(std::uint32_t(d.bayt.size()));
        d.yer.push_back(yer);
    }
    const data::FieldValue grup = st.field(ilk + 1 + AlanSayisi);
    u.grupVar = !grup.isNull();
    u.grup = u.grupVar ? grup.asInteger() : 0;
    // Case alone moves a text in the collation's order.
    // The bytes the whole read signs; a text that cannot be given back as
    // them only costs a needless move in the orders.
    const auto bayt = [](const QString& text) {
        QByteArray b;
        return platform::encodeWin1254(text, b) < 0 ? b : text.toUtf8();
    };
    const QByteArray kod = bayt(st.field(ilk + 1 + Kod).asString());
    const QByteArray ad = bayt(st.field(ilk + 1 + Ad).asString());
    u.siraImzasi = siraImzasi(std::string_view(kod.constData(), size_t(kod.size())),
                              std::string_view(ad.constData(), size_t(ad.size())));
    return u;
}

void UrunIndeksi::olur(const Urun& u)
{
    for (int a = 0; a < AlanSayisi; ++a) {
        const int e = u.giris[size_t(a)];
        if (e < 0)
            continue;
        m_depolar[size_t(a)].yer[size_t(e)] = -1;
        ++m_depolar[size_t(a)].olu;
    }
}

void UrunIndeksi::sikistir()
{
    for (int a = 0; a < AlanSayisi; ++a) {
        Depo& eski = m_depolar[size_t(a)];
        if (eski.olu * 2 <= int(eski.yer.size()))
            continue;
        Depo yeni;
        for (int e = 0; e < int(eski.yer.size()); ++e) {
            const int yer = eski.yer[size_t(e)];
            if (yer < 0)
                continue;
            m_urunler[size_t(yer)].giris[size_t(a)] = int(yeni.yer.size());
            yeni.bayt += eski.giris(e);
            yeni.bayt += '\0';
            yeni.bas.push_back(std::uint32_t(yeni.bayt.size()));
            yeni.yer.push_back(yer);
        }
        eski = std::move(yeni);
    }
}

std::vector<int>::const_iterator UrunIndeksi::idYeri(qint64 id) const
{
    return std::lower_bound(m_idSirasi.begin(), m_idSirasi.end(), id,
                            [this](int yer, qint64 aranan) { return m_urunler[size_t(yer)].id < aranan; });
}

int UrunIndeksi::yeri(qint64 id) const
{
    const auto it = idYeri(id);
    return it != m_idSirasi.end() && m_urunler[size_t(*it)].id == id ? *it : -1;
}

void UrunIndeksi::uygula(qint64 id, const Statement* st, int ilk)
{
    const auto it = idYeri(id);
    const bool var = it != m_idSirasi.end() && m_urunler[size_t(*it)].id == id;
    if (!st) {
        if (var) {
            Urun& u = m_urunler[size_t(*it)];
            olur(u);
            u.canli = false;
            m_idSirasi.erase(it);
        }
        return;
    }
    if (var) {
        Urun& eski = m_urunler[size_t(*it)];
        olur(eski);
        Urun u = urunOku(*st, ilk, *it);
        if (eski.siraImzasi != u.siraImzasi)
            yerlesecek(*it, *st, ilk);
        eski = u;
        return;
    }
    const int yer = int(m_urunler.size());
    m_idSirasi.insert(it, yer);
    m_urunler.push_back(urunOku(*st, ilk, yer));
    m_idler.push_back(id);
    yerlesecek(yer, *st, ilk);
}

void UrunIndeksi::yerlesecek(int yer, const Statement& st, int ilk)
{
    // A few find their places by a handful of comparisons in the database;
    // many at once are cheaper read again in order.
    constexpr int kEnFazla = 32;
    if (m_kodBozuk && m_adBozuk)
        return;
    m_yerlesecek.push_back({yer, st.field(ilk + 1 + Kod).value(), st.field(ilk + 1 + Ad).value()});
    if (m_yerlesecek.size() > kEnFazla) {
        m_yerlesecek.clear();
        m_kodBozuk = m_adBozuk = true;
    }
}

void UrunIndeksi::yerlestir()
{
    if (m_yerlesecek.empty())
        return;
    QSet<int> tasinan;
    for (const Yerlesecek& y : m_yerlesecek)
        tasinan.insert(y.yer);
    for (const UrunSirasi sira : {UrunSirasi::Kod, UrunSirasi::Ad}) {
        if (sira == UrunSirasi::Kod ? m_kodBozuk : m_adBozuk)
            continue;
        std::vector<int>& sirasi = sira == UrunSirasi::Kod ? m_kodSirasi : m_adSirasi;
        std::erase_if(sirasi, [&](int yer) { return tasinan.contains(yer) || !m_urunler[size_t(yer)].canli; });
        for (const Yerlesecek& y : m_yerlesecek)
            if (m_urunler[size_t(y.yer)].canli)
                sirasi.insert(sirasi.begin() + yerBul(sira, sirasi, sira == UrunSirasi::Kod ? y.kod : y.ad), y.yer);
    }
    m_yerlesecek.clear();
}

qsizetype UrunIndeksi::yerBul(UrunSirasi sira, const std::vector<int>& sirasi, const QVariant& anahtar)
{
    // NULLs come first in the database's ascending order.
    if (!anahtar.isValid() || anahtar.isNull())
        return 0;
    // How many products sort before the text: asked of the database for up
    // to kSayfa of them at once, narrowing down to the place.
    constexpr int kSayfa = 64;
    Statement& st = hazir(sira == UrunSirasi::Kod ? m_kodKarsilastir : m_adKarsilastir, [&] {
        const QString kolon = sira == UrunSirasi::Kod ? QStringLiteral("STOK_KODU") : QStringLiteral("STOK_ADI");
        QString marks = QStringLiteral("?");
        for (int i = 1; i < kSayfa; ++i)
            marks += QStringLiteral(",?");
        return QStringLiteral("select count(*) from STOK where ID in (%1) and (%2 is null or %2 collate PXW_TURK < "
                              "cast(? as varchar(250) character set WIN1254) collate PXW_TURK)")
            .arg(marks, kolon);
    }());
    qsizetype lo = 0;
    qsizetype hi = qsizetype(sirasi.size());
    while (lo < hi) {
        const qsizetype m = std::min<qsizetype>(kSayfa, hi - lo);
        std::vector<qsizetype> pivot(static_cast<std::size_t>(m));
        QVariantList params;
        for (qsizetype j = 0; j < kSayfa; ++j) {
            if (j < m) {
                pivot[size_t(j)] = lo + j * (hi - lo) / m;
                params << m_urunler[size_t(sirasi[size_t(pivot[size_t(j)])])].id;
            } else {
                params << QVariant();
            }
        }
        params << anahtar;
        st.setParams(params);
        st.execute();
        const qsizetype once = st.field(0).asInteger();
        st.close();
        const qsizetype yeniLo = once == 0 ? lo : pivot[size_t(once - 1)] + 1;
        const qsizetype yeniHi = once == m ? hi : pivot[size_t(once)];
        lo = yeniLo;
        hi = std::max(yeniLo, yeniHi);
    }
    return lo;
}

void UrunIndeksi::yetis()
{
    if (!m_kurulu || m_hepsiniOku) {
        insaEt();
        return;
    }
    // Another copy's changes: one read of the generator, and the rows above
    // the floor only when it moved.
    // Rows above the floor as it stood are read before it is raised: a change
    // that became visible just now, numbered at the new floor, is among them.
    const data::DegisimSayaci::Okuma sayac = m_degisim->oku();
    if (sayac.simdi > m_taban) {
        Statement& st = hazir(m_degisenler,
                              m_degisimDefteri
                                  ? QStringLiteral("select d.STOK_ID, %1 from STOK_DEGISIM d "
                                                   "left join STOK on STOK.ID = d.STOK_ID where d.DEGISIM_NO > ?")
                                        .arg(kAlanlar)
                                  : QStringLiteral("select STOK.ID, %1 from STOK where STOK.ID > ?").arg(kAlanlar));
        st.setParams({m_taban});
        for (st.execute(); !st.eof(); st.next()) {
            const qint64 id = st.field(0).asInteger();
            uygula(id, st.field(1).isNull() ? nullptr : &st, 1);
            m_bekleyen.remove(id);
        }
        st.close();
    }
    m_taban = std::max(m_taban, sayac.taban);
    // This copy's own saves, told by the notices.
    if (!m_bekleyen.isEmpty()) {
        Statement& st = hazir(m_tekUrun, QStringLiteral("select %1 from STOK where STOK.ID = ?").arg(kAlanlar));
        for (const qint64 id : std::as_const(m_bekleyen)) {
            st.setParams({id});
            st.execute();
            uygula(id, st.eof() ? nullptr : &st, 0);
            st.close();
        }
        m_bekleyen.clear();
    }
    sikistir();
}

void UrunIndeksi::siraOku(UrunSirasi sira)
{
    (sira == UrunSirasi::Kod ? m_kodSirasi : m_adSirasi) = siraListesi(m_db, m_tr, sira);
    (sira == UrunSirasi::Kod ? m_kodBozuk : m_adBozuk) = false;
}

std::vector<int> UrunIndeksi::siraListesi(data::Database* db, data::Transaction* tr, UrunSirasi sira) const
{
    // The collation's order is the database's to give. Sorted from the table
    // read as it lies: along the index every product is a read of its own
    // page, and in name order those pages come in no order at all (several
    // times slower at a million products).
    std::vector<int> hedef;
    hedef.reserve(m_idSirasi.size());
    // Keys are mostly drawn one after the other: a place by key is then a
    // step into an array, not a search through the products.
    std::vector<int> yerler;
    const qint64 enBuyuk = m_idSirasi.empty() ? 0 : m_urunler[size_t(m_idSirasi.back())].id;
    if (!m_idSirasi.empty() && m_urunler[size_t(m_idSirasi.front())].id >= 0
        && enBuyuk <= 4 * qint64(m_idSirasi.size()) + 1024) {
        yerler.assign(size_t(enBuyuk) + 1, -1);
        for (const int yer : m_idSirasi)
            yerler[size_t(m_urunler[size_t(yer)].id)] = yer;
    }
    // A million keys, each handed over as the engine gives it.
    struct Anahtarlar final : data::RowSink {
        std::function<void(qint64)> al;
        void null(int) override {}
        void integer(int, qint64 id, int) override { al(id); }
        void text(int, const char*, qsizetype) override {}
        void bytes(int, const char*, qsizetype) override {}
        void date(int, qint64) override {}
        void variant(int, const QVariant&) override {}
    } anahtarlar;
    anahtarlar.al = [&](qint64 id) {
        const int yer = yerler.empty() ? yeri(id) : id >= 0 && id <= enBuyuk ? yerler[size_t(id)] : -1;
        if (yer >= 0)
            hedef.push_back(yer);
    };
    Statement st(db, tr);
    st.setSql(sira == UrunSirasi::Kod
                  ? QStringLiteral("select ID from STOK plan (STOK natural) order by STOK_KODU collate PXW_TURK")
                  : QStringLiteral("select ID from STOK plan (STOK natural) order by STOK_ADI collate PXW_TURK"),
              false);
    st.executeInto(anahtarlar);
    return hedef;
}

void UrunIndeksi::siralariOku()
{
    // A head office's two sorts take seconds each in the engine: the code's
    // is read on an attachment of its own meanwhile. Each order is still read
    // after the products, as the changes read later assume.
    std::optional<std::vector<int>> kod;
    std::thread okuyan;
    if (m_idSirasi.size() >= g_ayriOkumaEsigi) {
        try {
            okuyan = std::thread([this, &kod] {
                try {
                    const auto db = m_db->attachAgain(kAyriBaglantiSayfasi);
                    data::TransactionOptions options;
                    options.readOnly = true;
                    data::Transaction tr(db.get(), options);
                    kod = siraListesi(db.get(), &tr, UrunSirasi::Kod);
                } catch (const std::exception&) {
                    // read here afterwards
                }
            });
        } catch (const std::system_error&) {
        }
    }
    siraOku(UrunSirasi::Ad);
    if (okuyan.joinable())
        okuyan.join();
    if (kod) {
        m_kodSirasi = std::move(*kod);
        m_kodBozuk = false;
    } else {
        siraOku(UrunSirasi::Kod);
    }
}

const std::vector<int>& UrunIndeksi::sirali(UrunSirasi sira)
{
    if (sira != UrunSirasi::Anahtar)
        yerlestir();
    switch (sira) {
    case UrunSirasi::Kod:
        if (m_kodBozuk)
            siraOku(sira);
        return m_kodSirasi;
    case UrunSirasi::Ad:
        if (m_adBozuk)
            siraOku(sira);
        return m_adSirasi;
    case UrunSirasi::Anahtar:
        break;
    }
    return m_idSirasi;
}

void UrunIndeksi::esles(const Desen& d, std::vector<std::uint8_t>& isaret, std::uint8_t bit) const
{
    const Depo& dp = m_depolar[size_t(d.alan)];
    const int girisler = int(dp.yer.size());
    auto isaretle = [&](int e) {
        const int yer = dp.yer[size_t(e)];
        if (yer >= 0)
            isaret[size_t(yer)] |= bit;
    };
    // The longest piece without '_' is looked for in the whole store at once;
    // only the texts holding it are matched in full.
    const data::TurkceKatlama::Parca* capa = d.parcalar.capa();
    if (!capa) {
        for (int e = 0; e < girisler; ++e)
            if (d.parcalar.parcalar.empty() || d.parcalar.uyar(dp.giris(e)))
                isaretle(e);
        return;
    }
    const bool tek = d.parcalar.parcalar.size() == 1;
    const char* bas = dp.bayt.data();
    // The entries [ilk, son): the bytes of a slice of whole texts.
    auto tara = [&](int ilk, int son) {
        const std::size_t boy = dp.bas[size_t(son)];
        std::size_t from = dp.bas[size_t(ilk)];
        int e = ilk;
        while (from < boy) {
            const char* hit = data::ilkYer(bas + from, boy - from, capa->bayt.data(), capa->bayt.size());
            if (!hit)
                break;
            const std::size_t at = std::size_t(hit - bas);
            while (dp.bas[size_t(e) + 1] <= at)
                ++e;
            if (tek || d.parcalar.uyar(dp.giris(e)))
                isaretle(e);
            from = dp.bas[size_t(e) + 1];
        }
    };
    // A head office's names are tens of megabytes: searched in slices at
    // once. Each slice marks products of its own (a product has one live
    // text in a field), so the slices share nothing they write.
    static const unsigned cekirdek = std::max(1u, std::thread::hardware_concurrency());
    const int dilim = int(std::min<std::size_t>({dp.bayt.size() / g_dilimBoyu + 1, cekirdek, 4}));
    // Slice k's first entry; one slice is the whole store, searched here.
    auto sinir = [&](int k) { return int(qint64(girisler) * k / dilim); };
    std::vector<std::thread> yardimcilar;
    for (int k = 1; k < dilim; ++k) {
        // A system out of threads: this one searches the slice itself.
        try {
            yardimcilar.emplace_back(tara, sinir(k), sinir(k + 1));
        } catch (const std::system_error&) {
            tara(sinir(k), sinir(k + 1));
        }
    }
    tara(0, sinir(1));
    for (std::thread& y : yardimcilar)
        y.join();
}

QVector<qint64> UrunIndeksi::ara(const UrunKriteri& kriter, UrunSirasi sira)
{
    const std::pair<Alan, const QString*> metinler[] = {
        {Kod, &kriter.stokKodu},  {UreticiKodu, &kriter.ureticiKodu}, {Ad, &kriter.stokAdi},
        {Barkod, &kriter.barkod}, {Ozel1, &kriter.ozelKod1},          {Ozel2, &kriter.ozelKod2},
        {Ozel3, &kriter.ozelKod3},
    };
    yetis();
    // Kept from search to search: a megabyte at a head office, which drawn
    // afresh each time costs more in the system's page faults than the
    // search itself.
    std::vector<std::uint8_t>& isaret = m_isaret;
    std::uint8_t hepsi = 0;
    for (const auto& [alan, metin] : metinler) {
        if (metin->isEmpty())
            continue;
        if (!hepsi)
            isaret.assign(m_urunler.size(), 0);
        const std::uint8_t bit = std::uint8_t(1u << alan);
        esles({alan, m_katlama.desen(*metin)}, isaret, bit);
        hepsi |= bit;
    }
    const bool grupli = kriter.grupId.isValid() && !kriter.grupId.isNull();
    const qint64 grup = grupli ? kriter.grupId.toLongLong() : 0;

    // The matches are picked out in order by their marks, each mark asked
    // for a few steps ahead of its turn, and only their keys are read: a
    // piece most names hold matches a large share of the products, whose
    // own rows are far bigger and spread over the memory in that order. A
    // product deleted or read again has no live text left to be marked.
    const std::vector<int>& sirasi = sirali(sira);
    QVector<qint64> out;
    if (hepsi) {
        constexpr std::size_t kOnden = 16;
        const std::size_t n = sirasi.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kOnden < n)
                __builtin_prefetch(&isaret[size_t(sirasi[i + kOnden])]);
            const auto yer = size_t(sirasi[i]);
            if (isaret[yer] != hepsi)
                continue;
            if (grupli && (!m_urunler[yer].grupVar || m_urunler[yer].grup != grup))
                continue;
            out.push_back(m_idler[yer]);
        }
        return out;
    }
    out.reserve(qsizetype(sirasi.size()));
    for (const int yer : sirasi)
        out.push_back(yer);
    qsizetype kalan = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (i + 8 < out.size())
            __builtin_prefetch(&m_urunler[size_t(out[i + 8])]);
        const Urun& u = m_urunler[size_t(out[i])];
        if (!u.canli || (grupli && (!u.grupVar || u.grup != grup)))
            continue;
        out[kalan++] = u.id;
    }
    out.resize(kalan);
    return out;
}

std::optional<qint64> barkoduOlanUrun(data::Database* db, data::Transaction* tr, const QString& barkod)
{
    if (barkod.isEmpty())
        return std::nullopt;
    const QVariant id =
        data::selectValue(db, tr, QStringLiteral("select first 1 ID from STOK where BARKOD = ?"), {barkod});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

} // namespace qv::stock

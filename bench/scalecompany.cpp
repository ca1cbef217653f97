#include "bench/scalecompany.h"

#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "db/templatebuilder.h"
#include "shell/bakiyebakimi.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace qv::bench {

namespace {

// A fixed-seed generator of our own: the standard distributions may differ
// between library versions, and the company must be the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        // splitmix64
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
    template <class T> const T& pick(const QList<T>& list) { return list.at(below(int(list.size()))); }

private:
    std::uint64_t m_state;
};

const QStringList kUrunler{
    QStringLiteral("Toz Şeker"),    QStringLiteral("Küp Şeker"),     QStringLiteral("Çay"),
    QStringLiteral("Türk Kahvesi"), QStringLiteral("Ayçiçek Yağı"),  QStringLiteral("Zeytinyağı"),
    QStringLiteral("Pirinç"),       QStringLiteral("Bulgur"),        QStringLiteral("Mercimek"),
    QStringLiteral("Nohut"),        QStringLiteral("Un"),            QStringLiteral("Makarna"),
    QStringLiteral("Süt"),          QStringLiteral("Yoğurt"),        QStringLiteral("Beyaz Peynir"),
    QStringLiteral("Kaşar Peyniri"), QStringLiteral("Tereyağı"),     QStringLiteral("Yumurta"),
    QStringLiteral("Sucuk"),        QStringLiteral("Salça"),         QStringLiteral("Şampuan"),
    QStringLiteral("Sıvı Sabun"),   QStringLiteral("Deterjan"),      QStringLiteral("Çamaşır Suyu"),
    QStringLiteral("Islak Mendil"), QStringLiteral("Kağıt Havlu"),   QStringLiteral("Diş Macunu"),
    QStringLiteral("Bisküvi"),      QStringLiteral("Çikolata"),      QStringLiteral("Lokum"),
    QStringLiteral("Helva"),        QStringLiteral("Şekerleme"),     QStringLiteral("Gazoz"),
    QStringLiteral("Maden Suyu"),   QStringLiteral("Ayran"),         QStringLiteral("Meyve Suyu"),
    QStringLiteral("Vida"),         QStringLiteral("Ampul"),         QStringLiteral("Pil"),
    QStringLiteral("Uzatma Kablosu"),
};
const QStringList kMarkalar{
    QStringLiteral("Akdağ"),  QStringLiteral("Başak"),  QStringLiteral("Çınar"),   QStringLiteral("Doğan"),
    QStringLiteral("Ege"),    QStringLiteral("Gökçe"),  QStringLiteral("Ilgaz"),   QStringLiteral("İnci"),
    QStringLiteral("Kuzey"),  QStringLiteral("Meltem"), QStringLiteral("Öztürk"),  QStringLiteral("Pınar"),
    QStringLiteral("Sağlam"), QStringLiteral("Şahin"),  QStringLiteral("Toros"),   QStringLiteral("Uğur"),
    QStringLiteral("Ülker"),  QStringLiteral("Yıldız"), QStringLiteral("Zirve"),   QStringLiteral("Güneş"),
};
const QStringList kOlculer{
    QStringLiteral("250 g"), QStringLiteral("500 g"), QStringLiteral("1 kg"),  QStringLiteral("5 kg"),
    QStringLiteral("200 ml"), QStringLiteral("1 lt"), QStringLiteral("2,5 lt"), QStringLiteral("10'lu"),
    QStringLiteral("Büyük"), QStringLiteral("Küçük"), QStringLiteral("Ekonomik"), QStringLiteral("Aile Boyu"),
};
const QStringList kSoyadlar{
    QStringLiteral("Yılmaz"), QStringLiteral("Kaya"),   QStringLiteral("Demir"),  QStringLiteral("Şahin"),
    QStringLiteral("Çelik"),  QStringLiteral("Yıldız"), QStringLiteral("Aydın"),  QStringLiteral("Öztürk"),
    QStringLiteral("Arslan"), QStringLiteral("Doğan"),  QStringLiteral("Koç"),    QStringLiteral("Kılıç"),
    QStringLiteral("Aslan"),  QStringLiteral("Çetin"),  QStringLiteral("Kara"),   QStringLiteral("Özdemir"),
    QStringLiteral("Güneş"),  QStringLiteral("Erdoğan"), QStringLiteral("Işık"),  QStringLiteral("Uçar"),
};
const QStringList kFirmaTurleri{
    QStringLiteral("Gıda"),  QStringLiteral("Ticaret"), QStringLiteral("İnşaat"), QStringLiteral("Tekstil"),
    QStringLiteral("Market"), QStringLiteral("Nakliyat"), QStringLiteral("Kırtasiye"), QStringLiteral("Otomotiv"),
};
const QStringList kSirketEkleri{QStringLiteral("Ltd. Şti."), QStringLiteral("A.Ş."), QStringLiteral("San. ve Tic.")};
const QStringList kIller{QStringLiteral("İstanbul"), QStringLiteral("Ankara"), QStringLiteral("İzmir"),
                         QStringLiteral("Bursa"), QStringLiteral("Şanlıurfa"), QStringLiteral("Muğla")};

constexpr int kBatch = 10000;

// With forced writes off the engine leaves its pages to the system, and a
// head office's build piles up gigabytes of them: the filesystem's journal
// then makes every other program's synchronous write on the machine wait
// behind them. Pushed out every second and settled every few, they stay few.
class WritebackPacer {
public:
    explicit WritebackPacer(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY))
    {
        if (m_fd >= 0)
            m_thread = std::thread([this] { run(); });
    }
    ~WritebackPacer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WritebackPacer(const WritebackPacer&) = delete;
    WritebackPacer& operator=(const WritebackPacer&) = delete;

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (int turn = 1; !m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stop; }); ++turn) {
            lock.unlock();
            if (turn % 5 == 0)
                ::fdatasync(m_fd);
            else
                ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            lock.lock();
        }
    }

    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

// A hard commit, not a retaining one: a retained transaction holds back the
// garbage collection of the folded balance rows, and every later fold then
// walks the dead versions of its key.
void commitBatch(data::Transaction* tr)
{
    tr->commit();
    tr->start();
}

// `block`: a PSQL block, whose ':name' are its own variables.
void exec(data::Database* db, data::Transaction* tr, const QString& sql, const QVariantList& params = {},
          bool block = false)
{
    data::Statement st(db, tr);
    st.setSql(sql, !block);
    st.setParams(params);
    st.execute();
}

// The highest value of `column` in `table`, 0 when it is empty.
qint64 highest(data::Database* db, data::Transaction* tr, const char* table, const char* column)
{
    data::Statement st(db, tr);
    st.setSql(QStringLiteral("select coalesce(max(%1), 0) from %2").arg(QLatin1String(column), QLatin1String(table)));
    st.execute();
    return st.field(0).value().toLongLong();
}

// The highest key `table` holds: every batch is one committed transaction,
// so a resumed build carries on after it with the rows it would have written.
int highestKey(data::Database* db, data::Transaction* tr, const char* table)
{
    return int(highest(db, tr, table, "ID"));
}

void progress(const char* what, int done, int total, const QElapsedTimer& t)
{
    std::fprintf(stderr, "\r  %-10s %9d / %9d  %6.1f s", what, done, total, t.elapsed() / 1000.0);
    if (done == total)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

void fillProducts(data::Database* db, data::Transaction* tr, const ScaleSize& s, Random& rnd,
                  const QElapsedTimer& t)
{
    data::Statement st(db, tr);
    st.setSql(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, BARKOD, BIRIM, KDV, ALIS_FIYAT, "
                             "ALIS_KDV_DURUM, SATIS_FIYAT, SATIS_KDV_DURUM, MARKA, OZELKOD1) "
                             "values (?, ?, ?, ?, ?, ?, ?, 0, ?, 1, ?, ?)"));
    const QList<int> kdvs{1, 10, 20, 20, 20};
    // The values of the rows already there are drawn all the same: the later
    // rows and the accounts take theirs from the one sequence.
    const int done = highestKey(db, tr, "STOK");
    for (int id = 1; id <= s.products; ++id) {
        const QString marka = rnd.pick(kMarkalar);
        const QString ad = marka + u' ' + rnd.pick(kUrunler) + u' ' + rnd.pick(kOlculer);
        const int kurus = 100 + rnd.below(200000); // 1.00 to 2,000.99
        // Prices as decimal text: never through floating point.
        const QString alis = QStringLiteral("%1.%2").arg(kurus * 8 / 1000).arg(kurus * 8 / 10 % 100, 2, 10, QChar(u'0'));
        const QString satis = QStringLiteral("%1.%2").arg(kurus / 100).arg(kurus % 100, 2, 10, QChar(u'0'));
        const int kdv = rnd.pick(kdvs);
        const QString ozelKod = QStringLiteral("R%1").arg(rnd.below(50));
        if (id <= done)
            continue;
        st.setParams({id, QStringLiteral("STK-%1").arg(id, 6, 10, QChar(u'0')), ad, productBarcode(id),
                      id % 7 == 0 ? QStringLiteral("KG") : QStringLiteral("ADET"), kdv, alis, satis, marka, ozelKod});
        st.execute();
        if (id % kBatch == 0 || id == s.products) {
            commitBatch(tr);
            progress("products", id, s.products, t);
        }
    }
}

void fillAccounts(data::Database* db, data::Transaction* tr, const ScaleSize& s, Random& rnd,
                  const QElapsedTimer& t)
{
    data::Statement st(db, tr);
    st.setSql(QStringLiteral("insert into CARI (ID, KODU, UNVANI, VERGI_NO, SEHIR, TELEFON_1) values (?, ?, ?, ?, ?, ?)"));
    const int done = highestKey(db, tr, "CARI");
    for (int id = 1; id <= s.accounts; ++id) {
        const QString unvan = rnd.pick(kSoyadlar) + u' ' + rnd.pick(kFirmaTurleri) + u' ' + rnd.pick(kSirketEkleri);
        const QString vergiNo = QStringLiteral("%1").arg(1000000000LL + qint64(rnd.next() % 8999999999ULL));
        const QString sehir = rnd.pick(kIller);
        const QString telefon = QStringLiteral("0212 %1").arg(rnd.below(10000000), 7, 10, QChar(u'0'));
        if (id <= done)
            continue;
        st.setParams({id, QStringLiteral("C%1").arg(id, 5, 10, QChar(u'0')),
                      id == s.busyAccount() ? kBusyAccountTitle : unvan, vergiNo, sehir, telefon});
        st.execute();
        if (id % kBatch == 0 || id == s.accounts) {
            commitBatch(tr);
            progress("accounts", id, s.accounts, t);
        }
    }
}

// The next line's product, drawn from h: a tenth of the lines on the top
// sellers, a fifth on the next ones, the rest over every product; the
// sellers' keys spread by a step prime to the product count.
const QString kSkewedProduct = QStringLiteral(R"(
      h = mod(h * 48271 + 11, 2147483647);
      r = mod(h, 100);
      if (r < 10) then
        p = 1 + mod((1 + mod(h / 100, top_sellers)) * 7919, products);
      else if (r < 30) then
        p = 1 + mod((1 + top_sellers + mod(h / 100, maxvalue(1, minvalue(best_sellers, products) - top_sellers)))
                    * 7919, products);
      else
        p = 1 + mod(h / 100, products);
)");

// One server-side loop per batch: the header and its lines go through the
// same triggers as a posted invoice (line amounts, header totals, stock and
// account movements), without a round trip per row. One in five is a
// purchase; dates run through the year in order of the invoice number. An
// invoice has 1 to max_lines lines, the square of an even draw making the
// small ones many and the big ones few. The lines fall on the products as a
// shop's sales do (see kTopSellers) and a quarter of them on the second
// warehouse.
const QString kInvoiceBlock = QStringLiteral(R"(execute block (
  first_id integer = ?, last_id integer = ?, total integer = ?, max_lines integer = ?,
  products integer = ?, accounts integer = ?, year_start date = ?, top_sellers integer = ?,
  best_sellers integer = ?)
as
  declare i integer;
  declare l integer;
  declare lines integer;
  declare r integer;
  declare p integer;
  declare h bigint;
  declare tipi integer;
  declare gc smallint;
  declare d date;
begin
  i = first_id;
  while (i <= last_id) do
  begin
    h = mod(i * 2654435761, 2147483647);
    tipi = iif(mod(h, 5) = 0, 70, 74);
    gc = iif(tipi = 70, 1, 2);
    d = dateadd(((i - 1) * 365) / total day to year_start);
    r = mod(h / 13, 1000);
    lines = 1 + (max_lines * r * r) / 1000000;
    insert into FATURA (ID, TIPI, GIRIS_CIKIS, EVRAK_NO, TARIH, SAAT, CARI_ID, STOK_ISLE, CARI_ISLE,
                        EF_GONDERIM_DURUM, KULLANICI)
      values (:i, :tipi, :gc, 'F' || lpad(:i, 9, '0'), :d, '12:00:00', 1 + mod(:h, :accounts), 'True', 'True',
              iif(:tipi = 70, 4, 0), 'admin');
    l = 0;
    while (l < lines) do
    begin
%1      insert into FATURA_SATIR (FATURA_ID, STOK_ID, DEPO_ID, MIKTAR, FIYAT, KDV_DURUM, KDV_ORANI, STOK_ISLE)
        values (:i, :p, iif(mod(:h / 1000, 4) = 0, 2, 1), 1 + mod(:h / 7, 12),
                cast(100 + mod(:h / 97, 50000) as numeric(18,4)) / 100, 0, 20, 'True');
      l = l + 1;
    end
    i = i + 1;
  end
end)").arg(kSkewedProduct);

// The till's sales of the busy month, after the invoices' keys: 1 to 6
// lines each on the same skewed products, from the first warehouse, no
// account, through the day from 09:00, the month's days in order.
const QString kTillSaleBlock = QStringLiteral(R"(execute block (
  first_id integer = ?, last_id integer = ?, first_sale integer = ?, total integer = ?, products integer = ?,
  month_start date = ?, days integer = ?, top_sellers integer = ?, best_sellers integer = ?)
as
  declare i integer;
  declare k integer;
  declare l integer;
  declare lines integer;
  declare r integer;
  declare p integer;
  declare h bigint;
begin
  i = first_id;
  while (i <= last_id) do
  begin
    k = i - first_sale;
    h = mod(i * 2654435761, 2147483647);
    lines = 1 + mod(h / 7, 6);
    insert into FATURA (ID, TIPI, GIRIS_CIKIS, EVRAK_NO, TARIH, SAAT, STOK_ISLE, CARI_ISLE, KULLANICI)
      values (:i, 80, 2, 'H' || lpad(:k, 9, '0'), dateadd((:k * :days) / :total day to :month_start),
              dateadd(mod(:k * :days, :total) * 43200 / :total second to time '09:00:00'), 'True', 'False',
              'admin');
    l = 0;
    while (l < lines) do
    begin
%1      insert into FATURA_SATIR (FATURA_ID, STOK_ID, DEPO_ID, MIKTAR, FIYAT, KDV_DURUM, KDV_ORANI, STOK_ISLE)
        values (:i, :p, 1, 1 + mod(:h / 7, 3), cast(100 + mod(:h / 97, 20000) as numeric(18,4)) / 100, 0, 20, 'True');
      l = l + 1;
    end
    i = i + 1;
  end
end)").arg(kSkewedProduct);

void fillTillSales(data::Database* db, data::Transaction* tr, const ScaleSize& s, const QElapsedTimer& t)
{
    if (s.tillSales <= 0)
        return;
    data::Statement st(db, tr);
    st.setSql(kTillSaleBlock, false);
    const QDate month(s.year, kBusyTillMonth, 1);
    const int firstSale = s.invoices + 1;
    const int lastSale = s.invoices + s.tillSales;
    const int batch = 1000;
    for (int first = std::max(highestKey(db, tr, "FATURA"), s.invoices) + 1; first <= lastSale; first += batch) {
        const int last = std::min(lastSale, first + batch - 1);
        st.setParams({first, last, firstSale, s.tillSales, s.products, month, month.daysInMonth(), kTopSellers,
                      kBestSellers});
        st.execute();
        commitBatch(tr);
        progress("till sales", last - s.invoices, s.tillSales, t);
    }
}

void fillInvoices(data::Database* db, data::Transaction* tr, const ScaleSize& s, const QElapsedTimer& t)
{
    data::Statement st(db, tr);
    st.setSql(kInvoiceBlock, false);
    const int batch = 500;
    for (int first = highestKey(db, tr, "FATURA") + 1; first <= s.invoices; first += batch) {
        const int last = std::min(s.invoices, first + batch - 1);
        st.setParams({first, last, s.invoices, s.maxLinesPerInvoice, s.products, s.accounts, QDate(s.year, 1, 1),
                      kTopSellers, kBestSellers});
        st.execute();
        commitBatch(tr);
        if (last % 5000 == 0 || last == s.invoices)
            progress("invoices", last, s.invoices, t);
    }
    fillTillSales(db, tr, s, t);
    // The generators carry on after the rows written with their own keys.
    for (const auto& [gen, value] : {std::pair{QStringLiteral("GEN_STOK_ID"), s.products},
                                     std::pair{QStringLiteral("GEN_CARI_ID"), s.accounts},
                                     std::pair{QStringLiteral("GEN_FATURA_ID"), s.invoices + s.tillSales},
                                     std::pair{QStringLiteral("GEN_DEPO_ID"), kWarehouses}})
        exec(db, tr, QStringLiteral("set generator %1 to %2").arg(gen).arg(value));
    commitBatch(tr);
}

// Account vouchers as the voucher window posts them (debit and credit notes,
// collections and payments), spread over the accounts and through the year,
// every busy_share-th on the busy customer: the voucher's trigger writes its
// ledger row and the kept balance follows.
const QString kAccountVoucherBlock = QStringLiteral(R"(execute block (
  first_id integer = ?, last_id integer = ?, total integer = ?, accounts integer = ?, year_start date = ?,
  busy_share integer = ?, busy integer = ?)
as
  declare i integer;
  declare h bigint;
  declare tipi integer;
  declare d date;
begin
  i = first_id;
  while (i <= last_id) do
  begin
    h = mod(i * 2246822519, 2147483647);
    tipi = 1 + mod(h, 4);
    d = dateadd(((i - 1) * 365) / total day to year_start);
    insert into CARI_FIS (ID, TIPI, BORC_ALACAK, CARI_ID, TARIH, SAAT, EVRAK_NO, TUTAR, VADE_TARIHI, ACIKLAMA)
      values (:i, :tipi, iif(:tipi in (1, 4), 1, 2), iif(mod(:i, :busy_share) = 0, :busy, 1 + mod(:h / 3, :accounts)),
              :d, '10:00:00',
              'CF' || lpad(:i, 9, '0'), cast(100 + mod(:h / 11, 500000) as numeric(18,4)) / 100, :d, 'Dekont');
    i = i + 1;
  end
end)");

void fillAccountMovements(data::Database* db, data::Transaction* tr, const ScaleSize& s, const QElapsedTimer& t)
{
    data::Statement st(db, tr);
    st.setSql(kAccountVoucherBlock, false);
    const int batch = 20000;
    for (int first = highestKey(db, tr, "CARI_FIS") + 1; first <= s.accountMovements; first += batch) {
        const int last = std::min(s.accountMovements, first + batch - 1);
        st.setParams({first, last, s.accountMovements, s.accounts, QDate(s.year, 1, 1), s.busyAccountShare,
                      s.busyAccount()});
        st.execute();
        commitBatch(tr);
        progress("vouchers", last, s.accountMovements, t);
    }
    exec(db, tr, QStringLiteral("set generator GEN_CARI_FIS_ID to %1").arg(s.accountMovements));
    commitBatch(tr);
}

// Payrolls of kinds 141 and 142 taken in from the accounts, each with two or
// three new papers due through the year, posted line by line through the
// same triggers as the payroll window's (states, totals, account rows).
const QString kChequeBlock = QStringLiteral(R"(execute block (
  first_id integer = ?, last_id integer = ?, total integer = ?, cheques integer = ?,
  accounts integer = ?, year_start date = ?)
as
  declare i integer;
  declare k integer;
  declare n integer;
  declare c integer;
  declare tur integer;
  declare h bigint;
begin
  i = first_id;
  while (i <= last_id) do
  begin
    h = mod(i * 2654435761, 2147483647);
    tur = iif(mod(i, 2) = 0, 142, 141);
    insert into CSBORDRO (ID, TUR, TIP, TARIH, BORDRONO, CARI_ID, VADE_ORANI)
      values (:i, :tur, :tur - 140, dateadd(((:i - 1) * 365) / :total day to :year_start),
              'B' || lpad(:i, 9, '0'), 1 + mod(:h, :accounts), 24);
    -- the papers spread evenly: payroll i holds those from (i-1)*cheques/total on
    n = ((i - 1) * cheques) / total;
    k = (i * cheques) / total;
    while (n < k) do
    begin
      n = n + 1;
      h = mod(h * 48271 + 11, 2147483647);
      insert into CEKSENET (ID, PORTFOYNO, TIP, DURUM, TANZIMTARIHI, VADE, BORCLU, ODEMEYERI, BANKAADI,
                            BANKASUBE, TUTAR)
        values (:n, lpad(:n, 9, '0'), :tur - 140, 1, dateadd(((:i - 1) * 365) / :total day to :year_start),
                dateadd(mod(:h, 365) day to :year_start), 'BORÇLU ' || mod(:h, 997), 'İSTANBUL', 'BANKA',
                'ŞUBE', cast(100 + mod(:h / 13, 900000) as numeric(18,4)) / 10)
        returning ID into :c;
      insert into CSBORDRODETAY (BORDRO_ID, CEKSENET_ID) values (:i, :c);
    end
    i = i + 1;
  end
end)");

void fillCheques(data::Database* db, data::Transaction* tr, const ScaleSize& s, const QElapsedTimer& t)
{
    data::Statement st(db, tr);
    st.setSql(kChequeBlock, false);
    const int batch = 1000;
    for (int first = highestKey(db, tr, "CSBORDRO") + 1; first <= s.payrolls; first += batch) {
        const int last = std::min(s.payrolls, first + batch - 1);
        st.setParams({first, last, s.payrolls, s.cheques, s.accounts, QDate(s.year, 1, 1)});
        st.execute();
        commitBatch(tr);
        if (last % 5000 == 0 || last == s.payrolls)
            progress("payrolls", last, s.payrolls, t);
    }
    for (const auto& [gen, value] : {std::pair{QStringLiteral("GEN_CSBORDRO_ID"), s.payrolls},
                                     std::pair{QStringLiteral("GEN_CEKSENET_ID"), s.cheques}})
        exec(db, tr, QStringLiteral("set generator %1 to %2").arg(gen).arg(value));
    commitBatch(tr);
}

// The keys the triggers draw from a generator while the company is filled.
// A batch cut off by a stop drew them too, so a resumed build first sets
// each back to its highest key committed, as an unbroken build has it there.
struct DrawnKey {
    const char* generator;
    const char* table;
    const char* column;
};
constexpr DrawnKey kDrawnKeys[] = {
    {"GEN_STOK_DEGISIM", "STOK_DEGISIM", "DEGISIM_NO"},  {"GEN_FATURA_SATIR_ID", "FATURA_SATIR", "ID"},
    {"GEN_STOK_HAREKET_ID", "STOK_HAREKET", "ID"},       {"GEN_CARI_HAREKET_ID", "CARI_HAREKET", "ID"},
    {"GEN_KASA_FIS_ID", "KASA_FIS", "ID"},               {"GEN_KASA_HAREKET_ID", "KASA_HAREKET", "ID"},
    {"GEN_BANKA_HAREKET_ID", "BANKA_HAREKET", "ID"},     {"GEN_CSBORDRODETAY_ID", "CSBORDRODETAY", "ID"},
};

void rewindDrawnKeys(data::Database* db, data::Transaction* tr)
{
    for (const DrawnKey& k : kDrawnKeys)
        exec(db, tr, QStringLiteral("set generator %1 to %2")
                         .arg(QLatin1String(k.generator))
                         .arg(highest(db, tr, k.table, k.column)));
    commitBatch(tr);
}

// The kept rows the batches left folded a range of keys at a time, each range
// committed: at a head office one fold of every key is most of an hour in one
// transaction, which a stopped build would lose whole. A key folded is left
// with one row, so a build carried on passes over it.
void foldInRanges(data::Database* db, data::Transaction* tr, const ScaleSize& s, const QElapsedTimer& t)
{
    struct Kept {
        const char* table;
        const char* keys;
        const char* procedure;
        int highest; // 0: the keys are few, one range
        const char* having;
    };
    const Kept kept[] = {
        {"STOK_BAKIYE", "STOK_ID, DEPO_ID", "SP_STOK_BAKIYE_TOPLA", s.products, "count(*) > 1"},
        {"CARI_BAKIYE", "CARI_ID", "SP_CARI_BAKIYE_TOPLA", s.accounts, "count(*) > 1"},
        {"BANKA_BAKIYE", "BANKA_ID", "SP_BANKA_BAKIYE_TOPLA", 0, "count(*) > 1"},
        {"KASA_BAKIYE", "KASA_ID", "SP_KASA_BAKIYE_TOPLA", 0, "count(*) > 1"},
        {"STOK_AYLIK", "STOK_ID, YIL", "SP_STOK_AYLIK_TOPLA", s.products, "count(*) > 1"},
        {"STOK_AYLIK_TOPLAM", "STOK_ID, DEPO_ID, AY", "SP_STOK_AYLIK_TOPLAM_TOPLA", s.products, "count(*) > 1"},
        {"CARI_AYLIK_TOPLAM", "CARI_ID, AY", "SP_CARI_AYLIK_TOPLAM_TOPLA", s.accounts,
         "count(*) > 1 or max(SILINEN) > 0"},
    };
    constexpr int kRange = 20000;
    for (const Kept& k : kept) {
        const QStringList keys = QString::fromLatin1(k.keys).split(QStringLiteral(", "));
        QString declares;
        QStringList into;
        for (int i = 0; i < keys.size(); ++i) {
            declares += QStringLiteral("declare k%1 %2; ")
                            .arg(i)
                            .arg(keys[i] == QStringLiteral("AY") ? QStringLiteral("date") : QStringLiteral("integer"));
            into << QStringLiteral(":k%1").arg(i);
        }
        const QString block =
            QStringLiteral("execute block (a integer = ?, b integer = ?) as %1begin "
                           "for select %2 from %3 where %4 between :a and :b group by %2 having %5 into %6 do "
                           "execute procedure %7 (%6); end")
                .arg(declares, QLatin1String(k.keys), QLatin1String(k.table), keys.first(), QLatin1String(k.having),
                     into.join(QStringLiteral(", ")), QLatin1String(k.procedure));
        if (!k.highest) {
            exec(db, tr, block, {0, std::numeric_limits<int>::max()}, true);
            commitBatch(tr);
            continue;
        }
        for (int a = 0; a <= k.highest; a += kRange) {
            const int b = std::min(a + kRange - 1, k.highest);
            exec(db, tr, block, {a, b}, true);
            commitBatch(tr);
            progress(k.table, b, k.highest, t);
        }
    }
}

// The triggers that keep the balances and monthly sums from each ledger row.
// The bulk load runs without them, and the kept rows are written from the
// finished ledgers once, as the fold of what the triggers would have written
// leaves them: one row per key holding its ledger's sums.
constexpr const char* kKeptTotalTriggers[] = {
    "STOK_HAREKET_BAKIYE", "STOK_HAREKET_AYLIK", "STOK_HAREKET_AYLIK_TOPLAM", "CARI_HAREKET_BAKIYE",
    "CARI_HAREKET_AYLIK_TOPLAM", "BANKA_HAREKET_BAKIYE", "KASA_HAREKET_BAKIYE",
};

// Before the rows go in: every ledger row would otherwise fold into five
// kept tables, a good part of the build's time. The indexes stay as they
// are: one built again over the rows would carry statistics a company whose
// indexes were made on its empty tables does not have, and the benchmarks
// measure the plans those give.
void beginBulkLoad(data::Database* db, data::Transaction* tr)
{
    for (const char* trigger : kKeptTotalTriggers)
        exec(db, tr, QStringLiteral("alter trigger %1 inactive").arg(QLatin1String(trigger)));
    commitBatch(tr);
}

// The kept balances of the finished ledgers, one row per key in the writing
// transaction, as the triggers' rows folded leave them: a movement without a
// product or an account keeps nothing, a stock key counts every movement, and
// a row of no amount adds nothing to an account or to a product's months.
struct KeptFill {
    const char* table;
    const char* sql;
};
constexpr KeptFill kKeptFills[] = {
    {"STOK_BAKIYE",
     "insert into STOK_BAKIYE (STOK_ID, DEPO_ID, TX_NO, MIKTAR, GIRIS, CIKIS, SAYI) "
     "select STOK_ID, coalesce(DEPO_ID, 0), current_transaction, sum(GIRIS - CIKIS), sum(GIRIS), sum(CIKIS), count(*) "
     "from STOK_HAREKET where STOK_ID is not null group by STOK_ID, coalesce(DEPO_ID, 0)"},
    {"CARI_BAKIYE",
     "insert into CARI_BAKIYE (CARI_ID, TX_NO, BORC, ALACAK) "
     "select CARI_ID, current_transaction, sum(BORC), sum(ALACAK) from CARI_HAREKET "
     "where CARI_ID is not null and (BORC <> 0 or ALACAK <> 0) group by CARI_ID"},
    {"STOK_AYLIK",
     "insert into STOK_AYLIK (STOK_ID, YIL, TX_NO, G1, G2, G3, G4, G5, G6, G7, G8, G9, G10, G11, G12, "
     "C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C11, C12) "
     "select STOK_ID, extract(year from TARIH), current_transaction, "
     "sum(iif(extract(month from TARIH) = 1, GIRIS, 0)), sum(iif(extract(month from TARIH) = 2, GIRIS, 0)), "
     "sum(iif(extract(month from TARIH) = 3, GIRIS, 0)), sum(iif(extract(month from TARIH) = 4, GIRIS, 0)), "
     "sum(iif(extract(month from TARIH) = 5, GIRIS, 0)), sum(iif(extract(month from TARIH) = 6, GIRIS, 0)), "
     "sum(iif(extract(month from TARIH) = 7, GIRIS, 0)), sum(iif(extract(month from TARIH) = 8, GIRIS, 0)), "
     "sum(iif(extract(month from TARIH) = 9, GIRIS, 0)), sum(iif(extract(month from TARIH) = 10, GIRIS, 0)), "
     "sum(iif(extract(month from TARIH) = 11, GIRIS, 0)), sum(iif(extract(month from TARIH) = 12, GIRIS, 0)), "
     "sum(iif(extract(month from TARIH) = 1, CIKIS, 0)), sum(iif(extract(month from TARIH) = 2, CIKIS, 0)), "
     "sum(iif(extract(month from TARIH) = 3, CIKIS, 0)), sum(iif(extract(month from TARIH) = 4, CIKIS, 0)), "
     "sum(iif(extract(month from TARIH) = 5, CIKIS, 0)), sum(iif(extract(month from TARIH) = 6, CIKIS, 0)), "
     "sum(iif(extract(month from TARIH) = 7, CIKIS, 0)), sum(iif(extract(month from TARIH) = 8, CIKIS, 0)), "
     "sum(iif(extract(month from TARIH) = 9, CIKIS, 0)), sum(iif(extract(month from TARIH) = 10, CIKIS, 0)), "
     "sum(iif(extract(month from TARIH) = 11, CIKIS, 0)), sum(iif(extract(month from TARIH) = 12, CIKIS, 0)) "
     "from STOK_HAREKET where STOK_ID is not null and TARIH is not null and (GIRIS <> 0 or CIKIS <> 0) "
     "group by 1, 2"},
    {"STOK_AYLIK_TOPLAM",
     "insert into STOK_AYLIK_TOPLAM (STOK_ID, DEPO_ID, AY, TX_NO, GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR, SAYI) "
     "select STOK_ID, coalesce(DEPO_ID, 0), dateadd(1 - extract(day from TARIH) day to TARIH), current_transaction, "
     "sum(GIRIS), sum(CIKIS), sum(GIRIS_TUTAR), sum(CIKIS_TUTAR), count(*) "
     "from STOK_HAREKET where STOK_ID is not null and TARIH is not null group by 1, 2, 3"},
    {"CARI_AYLIK_TOPLAM",
     "insert into CARI_AYLIK_TOPLAM (CARI_ID, AY, TX_NO, BORC, ALACAK, SAYI, SON_TARIH, SILINEN) "
     "select CARI_ID, dateadd(1 - extract(day from TARIH) day to TARIH), current_transaction, sum(BORC), sum(ALACAK), "
     "count(*), max(TARIH), 0 from CARI_HAREKET where CARI_ID is not null and TARIH is not null group by 1, 2"},
};

// After the last row: the triggers back, and the kept rows written from the
// ledgers in one statement a table (the statements the program's check fills
// an empty monthly table with); the build's last step, that check, proves
// them. A table a stopped build had already filled, or one an older build
// left with rows per batch, is mended by the check here instead, and its log
// of those mends, no shop's history, goes.
void endBulkLoad(data::Database* db, data::Transaction* tr, const QElapsedTimer& t)
{
    bool mend = false;
    for (const KeptFill& fill : kKeptFills) {
        const bool empty = data::selectValue(db, tr, QStringLiteral("select count(*) from (select first 1 1 X from %1)")
                                                         .arg(QLatin1String(fill.table)))
                               .toInt()
                           == 0;
        if (empty)
            exec(db, tr, QString::fromLatin1(fill.sql));
        mend = mend || !empty;
    }
    for (const char* trigger : kKeptTotalTriggers)
        exec(db, tr, QStringLiteral("alter trigger %1 active").arg(QLatin1String(trigger)));
    const qint64 logged = data::selectValue(db, tr, QStringLiteral("select gen_id(GEN_BAKIYE_ONARIM_ID, 0) from RDB$DATABASE"))
                              .toLongLong();
    commitBatch(tr);
    if (mend) {
        if (!shell::bakiyeleriDenetle(*db))
            throw std::runtime_error("another copy was checking the generated company's balances");
        exec(db, tr, QStringLiteral("delete from BAKIYE_ONARIM"));
        exec(db, tr, QStringLiteral("set generator GEN_BAKIYE_ONARIM_ID to %1").arg(logged));
        commitBatch(tr);
    }
    std::fprintf(stderr, "  kept balances written from their ledgers %6.1f s\n", t.elapsed() / 1000.0);
}

// Fills the company at `path`, or carries on filling it when `resume`.
void build(const QString& path, const ScaleSize& s, bool resume)
{
    QElapsedTimer t;
    t.start();
    std::fprintf(stderr, "%s the company %s\n", resume ? "resuming" : "building", qPrintable(path));
    const WritebackPacer pacer(path);
    data::Database db;
    db.setDatabaseName(path);
    db.open();
    {
        data::Transaction tr(&db);
        exec(&db, &tr, QStringLiteral("update or insert into DEPO (ID, DEPO_KODU, DEPO_ADI) values (1, ?, ?) matching (ID)"),
             {QStringLiteral("MRK"), QStringLiteral("Merkez Depo")});
        exec(&db, &tr, QStringLiteral("update or insert into DEPO (ID, DEPO_KODU, DEPO_ADI) values (2, ?, ?) matching (ID)"),
             {QStringLiteral("SUB"), QStringLiteral("Şube Depo")});
        commitBatch(&tr);
        if (resume)
            rewindDrawnKeys(&db, &tr);
        beginBulkLoad(&db, &tr);
        Random rnd(20240611);
        fillProducts(&db, &tr, s, rnd, t);
        fillAccounts(&db, &tr, s, rnd, t);
        fillInvoices(&db, &tr, s, t);
        fillAccountMovements(&db, &tr, s, t);
        fillCheques(&db, &tr, s, t);
        endBulkLoad(&db, &tr, t);
        // A shop's kept balances have been folded in the background as it
        // went: a file a build before this one's bulk load left half filled
        // may still hold a row per key and batch. The last turn finds them
        // folded and sets where the program's next one starts.
        foldInRanges(&db, &tr, s, t);
        exec(&db, &tr, QStringLiteral("select KATLANAN from SP_BAKIYE_TOPLA(1)"));
        commitBatch(&tr);
        // and the versions the fold left were collected as the shop's lists
        // read on: the first reader of a fresh copy would pay for them all
        for (const char* t : {"STOK_BAKIYE", "CARI_BAKIYE", "BANKA_BAKIYE", "KASA_BAKIYE", "STOK_AYLIK",
                              "CARI_AYLIK_TOPLAM"})
            exec(&db, &tr, QStringLiteral("select count(*) from %1").arg(QLatin1String(t)));
        tr.commit();
    }
    // Every kept balance must be its ledger's sum, as the program's own
    // check at a company open finds it: a company the posting got wrong
    // would measure lists over wrong figures.
    const auto mended = shell::bakiyeleriDenetle(db);
    if (!mended || !mended->isEmpty()) {
        for (const shell::BakiyeOnarimi& m : mended.value_or(QList<shell::BakiyeOnarimi>{}))
            std::fprintf(stderr, "  kept balance differed: %s %s %s\n", qPrintable(m.tablo), qPrintable(m.anahtar),
                         qPrintable(m.aciklama));
        throw std::runtime_error("the generated company's kept balances were not their ledgers' sums");
    }
    std::fprintf(stderr, "  kept balances checked against their ledgers in %.1f s total\n", t.elapsed() / 1000.0);
    db.close();
    std::fprintf(stderr, "built in %.1f s\n", t.elapsed() / 1000.0);
}

} // namespace

ScaleSize ScaleSize::scaled(int divisor)
{
    ScaleSize s;
    if (divisor <= 1)
        return s;
    s.products = std::max(100, s.products / divisor);
    s.accounts = std::max(20, s.accounts / divisor);
    s.invoices = std::max(100, s.invoices / divisor);
    s.accountMovements = std::max(1000, s.accountMovements / divisor);
    s.cheques = std::max(50, s.cheques / divisor);
    s.payrolls = std::max(20, s.payrolls / divisor);
    s.tillSales = std::max(30, s.tillSales / divisor);
    return s;
}

ScaleSize ScaleSize::times(int factor)
{
    ScaleSize s;
    if (factor <= 1)
        return s;
    s.products *= factor;
    s.accounts *= factor;
    s.invoices *= factor;
    s.accountMovements *= factor;
    s.cheques *= factor;
    s.payrolls *= factor;
    s.tillSales *= factor;
    return s;
}

std::optional<ScaleSize> ScaleSize::fromOption(const QString& option)
{
    const bool kat = option.startsWith(u'x');
    bool ok = false;
    const int n = (kat ? option.mid(1) : option).toInt(&ok);
    if (!ok || n < 1 || (kat && n > 100))
        return std::nullopt;
    return kat ? times(n) : scaled(n);
}

QStringList pickerTexts()
{
    QStringList out;
    QStringList seen;
    for (const QStringList* words : {&kUrunler, &kMarkalar, &kOlculer})
        for (const QString& phrase : *words)
            for (const QString& word : phrase.split(u' ', Qt::SkipEmptyParts))
                for (qsizetype i = 0; i + 3 <= word.size(); i += 2) {
                    const QString piece = word.mid(i, 3);
                    if (std::all_of(piece.begin(), piece.end(), [](QChar c) { return c.isLetter(); })
                        && !seen.contains(piece.toLower())) {
                        seen.append(piece.toLower());
                        out.append(piece);
                    }
                }
    // Every third piece keeps both ends of the vocabulary; three that no
    // name holds finish the fifty.
    QStringList picked;
    for (qsizetype i = 0; i < out.size() && picked.size() < 47; i += std::max<qsizetype>(1, out.size() / 47))
        picked.append(out.at(i));
    picked << QStringLiteral("QXZ") << QStringLiteral("ĞĞŞ") << QStringLiteral("WQW");
    return picked;
}

QString productBarcode(int id)
{
    const QString digits = QStringLiteral("869%1").arg(id, 9, 10, QChar(u'0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return digits + QString::number((10 - sum % 10) % 10);
}

QString scaleCompanyFile(const QString& cacheDir, const ScaleSize& s)
{
    return QDir(cacheDir).filePath(QStringLiteral("SCALE_v%1_%2p_%3a_%4i_%5l")
                                       .arg(kScaleCompanyVersion)
                                       .arg(s.products)
                                       .arg(s.accounts)
                                       .arg(s.invoices)
                                       .arg(s.maxLinesPerInvoice)
                                       + QStringLiteral("_%1m_%2b_%3c_%4t.FDB")
                                             .arg(s.accountMovements)
                                             .arg(s.busyAccountShare)
                                             .arg(s.cheques)
                                             .arg(s.tillSales));
}

QString scaleCompany(const QString& cacheDir, const ScaleSize& size)
{
    QDir().mkpath(cacheDir);
    const QString path = scaleCompanyFile(cacheDir, size);
    if (QFile::exists(path)) {
        std::fprintf(stderr, "reusing the company %s\n", qPrintable(path));
        return path;
    }
    // Built under a temporary name: an interrupted build is never reused as
    // it is, but the next call carries on filling it. The template is made
    // under a name of its own first, so the partial file always has it whole.
    const QString partial = path + QStringLiteral(".part");
    const bool resume = QFile::exists(partial);
    if (!resume) {
        const QString empty = partial + QStringLiteral(".new");
        QFile::remove(empty);
        db::buildTemplate(db::Template::Data, empty, {});
        // Nothing here needs synchronous writes: a committed batch stays
        // when the process stops, and only the machine's crash loses it.
        data::Database::setForcedWrites(empty, QStringLiteral("SYSDBA"), {}, false);
        if (!QFile::rename(empty, partial))
            throw std::runtime_error("cannot move the company's template into place");
    }
    build(partial, size, resume);
    if (!QFile::rename(partial, path))
        throw std::runtime_error("cannot move the built company into place");
    return path;
}

} // namespace qv::bench

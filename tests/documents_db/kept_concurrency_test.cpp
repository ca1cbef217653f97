// Copies of the program posting at once on the same cards: whatever one
// copy's posting meets of another's uncommitted work, every kept table must
// equal its ledger as each copy sees it and once all have committed or
// rolled back, and no posting may fail on a kept row another copy holds.

#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "tests/documents_db/company.h"
#include "tests/documents_db/kept.h"

#include <QMap>
#include <QRegularExpression>

#include <atomic>

#include <iostream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace qv::test;
using qv::data::Database;
using qv::data::DbError;
using qv::data::Statement;
using qv::data::Transaction;

namespace {

// One more copy of the program on the company file, in its transaction mode
// (read committed, record version, no wait).
struct Copy {
    explicit Copy(const QString& path)
    {
        db.setDatabaseName(path);
        db.open();
    }
    QVariant exec(const QString& sql, const QVariantList& params = {})
    {
        Statement st(&db, &tr);
        st.setSql(sql);
        st.setParams(params);
        st.execute();
        rows = st.rowsAffected();
        return st.eof() || st.fieldCount() == 0 ? QVariant() : st.field(0).value();
    }
    // A debit note on the account, posted as the account voucher window saves it.
    void debit(int account, const char* amount)
    {
        exec(QStringLiteral("insert into CARI_FIS (TIPI, CARI_ID, TARIH, TUTAR) values (1, ?, '2024-05-01', ?)"),
             {account, QString::fromLatin1(amount)});
    }

    Database db;
    Transaction tr{&db};
    unsigned rows = 0;
};

class KeptConcurrency : public Company {};

TEST_F(KeptConcurrency, AFoldThatMeetsARowAnotherCopyHoldsLosesNothingItTook)
{
    const int account = addAccount(QStringLiteral("PERAKENDE"));
    Copy h(path()), b(path()), c(path());
    // as a copy that posts nothing sees the company, and as the poster does
    auto expectKept = [&](const char* step, Copy* poster) {
        SCOPED_TRACE(step);
        const std::string seen = keptMismatches(db(), tr);
        EXPECT_TRUE(seen.empty()) << seen;
        if (poster) {
            const std::string posted = keptMismatches(poster->db, poster->tr);
            EXPECT_TRUE(posted.empty()) << "as the poster sees it:\n" << posted;
        }
    };

    h.debit(account, "10");
    expectKept("one copy posts and stays open", &h);
    b.debit(account, "20");
    b.tr.commit();
    expectKept("another posts and commits", &b);
    h.tr.commitRetaining();
    expectKept("the first commits and goes on", &h);

    // The first copy's next posting folds the account's committed rows into
    // its own and has taken the newest when the third copy posts: by hand
    // here, the one delete such a fold makes of that row.
    h.exec(QStringLiteral("delete from CARI_BAKIYE where CARI_ID = ? and TX_NO = "
                          "(select max(TX_NO) from CARI_BAKIYE where CARI_ID = ?)"),
           {account, account});
    ASSERT_EQ(h.rows, 1u);
    ASSERT_NO_THROW(c.debit(account, "1"));
    expectKept("a third copy posts while the row is held", &c);
    c.tr.commit();
    expectKept("the third commits", nullptr);

    h.tr.rollback();
    expectKept("the first copy rolls its fold back", nullptr);
    b.debit(account, "5");
    b.tr.commit();
    expectKept("a later posting", &b);
    EXPECT_EQ(sum(QStringLiteral("select BAKIYE from SP_CARI_BAKIYE where CARI_KART_ID = ?"), {account}), num("36"));
}

// ---------------------------------------------------------------- at random

enum class Family { Fatura, Irsaliye, Fis, Siparis, StokFis, CariFis, KasaFis, BankaFis };
constexpr int kFamilies = 8;

struct Tables {
    const char* header;
    const char* lines; // none for the vouchers
    const char* link;
};

const Tables kTables[kFamilies] = {
    {"FATURA", "FATURA_SATIR", "FATURA_ID"},   {"IRSALIYE", "IRSALIYE_SATIR", "IRSALIYE_ID"},
    {"FIS", "FIS_SATIR", "FIS_ID"},             {"SIPARIS", "SIPARIS_SATIR", "SIPARIS_ID"},
    {"STOK_FIS", "STOK_FIS_SATIR", "FIS_ID"},   {"CARI_FIS", nullptr, nullptr},
    {"KASA_FIS", nullptr, nullptr},             {"BANKA_FIS", nullptr, nullptr},
};

const Tables& tables(Family f)
{
    return kTables[static_cast<int>(f)];
}

struct Cards {
    QList<int> accounts, products, warehouses;
    int bank = 0;
    int box = 0;
};

struct Own {
    Family family;
    int id;
    int kind;
};

// Where the server says a conflict happened: the innermost procedure or
// trigger, else the statement's own table.
QString placeOf(const DbError& e, const QString& sql)
{
    static const QRegularExpression at(QStringLiteral("At (procedure|trigger) '([^']+)'"));
    const auto m = at.match(e.message());
    return m.hasMatch() ? m.captured(2) : sql.section(u' ', 0, 2);
}

// A place that writes a kept table.
bool keptPlace(const QString& place)
{
    for (const char* k : {"BAKIYE", "AYLIK", "BELGE_KDV", "SATIR_KDV"})
        if (place.contains(QLatin1String(k)))
            return true;
    return false;
}

// One copy of the program at work: documents and vouchers of every family
// on the shared cards, written as plain statements the triggers post from;
// it edits and deletes only what it wrote itself. A conflict on a row that
// is not a kept balance is what a user of the program meets: the save is
// rolled back and the work goes on; it is counted. Any other error is a
// fault.
class Writer {
public:
    Writer(const QString& path, const Cards& cards, unsigned seed) : m_cards(cards), m_rnd(seed)
    {
        m_db.setDatabaseName(path);
        m_db.open();
    }

    // Runs in a thread of its own: the attachment is used by one thread at a time.
    void run(int transactions)
    {
        for (int t = 0; t < transactions; ++t) {
            // a save holds its transaction over one to four documents, and
            // one in five is cancelled
            const bool keep = !chance(20);
            try {
                for (int n = 1 + pick(4); n > 0; --n)
                    operate();
                if (keep) {
                    m_tr.commit();
                    m_committed = m_live;
                } else {
                    m_tr.rollback();
                    m_live = m_committed;
                }
            } catch (const DbError& e) {
                noteError(e);
                rollBack();
            } catch (const std::exception& e) {
                faults << m_sql + QStringLiteral(": ") + QString::fromStdString(e.what());
                rollBack();
            }
        }
    }

    int conflicts = 0;
    // place -> how often, and the first message seen there
    QMap<QString, int> conflictPlaces;
    QMap<QString, QString> conflictTexts;
    QStringList faults;

private:
    int pick(int n) { return int(m_rnd() % unsigned(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    int account() { return m_cards.accounts[pick(int(m_cards.accounts.size()))]; }
    int product() { return m_cards.products[pick(int(m_cards.products.size()))]; }
    int warehouse() { return m_cards.warehouses[pick(int(m_cards.warehouses.size()))]; }
    QString flag(int percent) { return chance(percent) ? QStringLiteral("True") : QStringLiteral("False"); }
    // over two years, so the monthly sums meet both
    QDate someDay() { return QDate(2024 + pick(2), 1 + pick(12), 1 + pick(28)); }
    QString quantity()
    {
        static const char* q[] = {"1", "2", "2.5", "0.125", "12"};
        return QString::fromLatin1(q[pick(5)]);
    }
    QString amount()
    {
        static const char* a[] = {"10", "20", "12.34", "99.99", "250", "0.05"};
        return QString::fromLatin1(a[pick(6)]);
    }
    QVariant vatRate()
    {
        // mostly the product's own, at times one the user typed
        static const int r[] = {0, 1, 10, 20};
        return chance(25) ? QVariant(r[pick(4)]) : QVariant();
    }

    QVariant exec(const QString& sql, const QVariantList& params = {})
    {
        m_sql = sql;
        Statement st(&m_db, &m_tr);
        st.setSql(sql);
        st.setParams(params);
        st.execute();
        return st.eof() || st.fieldCount() == 0 ? QVariant() : st.field(0).value();
    }
    QList<int> ids(const QString& sql, const QVariantList& params)
    {
        m_sql = sql;
        Statement st(&m_db, &m_tr);
        st.setSql(sql);
        st.setParams(params);
        QList<int> out;
        for (st.execute(); !st.eof(); st.next())
            out << st.field(0).asInt();
        return out;
    }

    void rollBack()
    {
        try {
            m_tr.rollback();
        } catch (const DbError& e) {
            faults << QStringLiteral("rollback: ") + e.message();
        }
        m_live = m_committed;
    }

    void noteError(const DbError& e)
    {
        if (!e.isConflict()) {
            faults << m_sql + QStringLiteral(": ") + e.message();
            return;
        }
        const QString place = placeOf(e, m_sql);
        if (keptPlace(place)) {
            faults << QStringLiteral("conflict on a kept balance: ") + e.message();
            return;
        }
        ++conflicts;
        ++conflictPlaces[place];
        if (!conflictTexts.contains(place))
            conflictTexts.insert(place, m_sql + QStringLiteral("\n") + e.message());
    }

    void operate()
    {
        if (m_live.isEmpty() || chance(40)) {
            create(static_cast<Family>(pick(kFamilies)));
            return;
        }
        const int i = pick(int(m_live.size()));
        if (chance(20)) {
            exec(QStringLiteral("delete from %1 where ID = ?").arg(QLatin1String(tables(m_live[i].family).header)),
                 {m_live[i].id});
            m_live.removeAt(i);
            return;
        }
        edit(m_live[i]);
    }

    void create(Family f)
    {
        Own doc{f, 0, 0};
        switch (f) {
        case Family::Fatura: {
            static const int kinds[] = {70, 71, 72, 73, 74, 75, 80, 81};
            doc.kind = kinds[pick(8)];
            const bool till = doc.kind >= 80;
            const bool paid = !till && chance(25);
            doc.id = exec(QStringLiteral("insert into FATURA (TIPI, GIRIS_CIKIS, TARIH, SAAT, CARI_ID, STOK_ISLE, "
                                         "CARI_ISLE, KAPALI_FATURA, KASA_ID, ISLEM_YERI) "
                                         "values (?, ?, ?, '10:30', ?, ?, ?, ?, ?, ?) returning ID"),
                          {doc.kind, presetDirection(doc.kind), someDay(), account(), flag(90), flag(90),
                           paid ? QStringLiteral("True") : QStringLiteral("False"),
                           paid ? QVariant(m_cards.box) : QVariant(), till ? QVariant(2) : QVariant()})
                         .toInt();
            addLines(doc);
            // the till's sale is paid in cash as it is saved
            if (till)
                exec(QStringLiteral("insert into KAPALI_FATURA (FATURA_ID, TIPI, KASA_ID, CARI_ID, TARIH, TUTAR) "
                                    "select ID, 1, ?, CARI_ID, TARIH, GENEL_TOPLAM from FATURA where ID = ?"),
                     {m_cards.box, doc.id});
            break;
        }
        case Family::Irsaliye: {
            static const int kinds[] = {50, 51, 54, 55};
            doc.kind = kinds[pick(4)];
            doc.id = exec(QStringLiteral("insert into IRSALIYE (TIPI, GIRIS_CIKIS, TARIH, SAAT, CARI_ID, STOK_ISLE) "
                                         "values (?, ?, ?, '10:30', ?, ?) returning ID"),
                          {doc.kind, presetDirection(doc.kind), someDay(), account(), flag(90)})
                         .toInt();
            addLines(doc);
            break;
        }
        case Family::Fis: {
            doc.kind = 161 + pick(4);
            const bool paid = chance(25);
            doc.id = exec(QStringLiteral("insert into FIS (TIPI, GIRIS_CIKIS, TARIH, SAAT, CARI_ID, STOK_ISLE, "
                                         "CARI_ISLE, KAPALI_FIS, KASA_ID) "
                                         "values (?, ?, ?, '10:30', ?, ?, ?, ?, ?) returning ID"),
                          {doc.kind, presetDirection(doc.kind), someDay(), account(), flag(90), flag(90),
                           paid ? QStringLiteral("True") : QStringLiteral("False"),
                           paid ? QVariant(m_cards.box) : QVariant()})
                         .toInt();
            addLines(doc);
            break;
        }
        case Family::Siparis:
            doc.kind = 100 + pick(2);
            doc.id = exec(QStringLiteral("insert into SIPARIS (TIPI, GIRIS_CIKIS, TARIH, CARI_ID) "
                                         "values (?, ?, ?, ?) returning ID"),
                          {doc.kind, presetDirection(doc.kind), someDay(), account()})
                         .toInt();
            addLines(doc);
            break;
        case Family::StokFis: {
            doc.kind = 1 + pick(10);
            const int from = pick(2);
            doc.id = exec(QStringLiteral("insert into STOK_FIS (TIPI, TARIH, SAAT, DEPO_ID, TRANSFER_DEPO_ID) "
                                         "values (?, ?, '10:30', ?, ?) returning ID"),
                          {doc.kind, someDay(), m_cards.warehouses[from],
                           doc.kind == 10 ? QVariant(m_cards.warehouses[1 - from]) : QVariant()})
                         .toInt();
            addLines(doc);
            break;
        }
        case Family::CariFis: {
            doc.kind = 1 + pick(9);
            const int debtor = pick(int(m_cards.accounts.size()));
            const int creditor = (debtor + 1 + pick(int(m_cards.accounts.size()) - 1)) % int(m_cards.accounts.size());
            doc.id = exec(QStringLiteral("insert into CARI_FIS (TIPI, CARI_ID, VIRMAN_CARI_ID, TARIH, TUTAR) "
                                         "values (?, ?, ?, ?, ?) returning ID"),
                          {doc.kind, m_cards.accounts[debtor],
                           doc.kind == 9 ? QVariant(m_cards.accounts[creditor]) : QVariant(), someDay(), amount()})
                         .toInt();
            break;
        }
        case Family::KasaFis:
            doc.kind = 90 + pick(2);
            doc.id = exec(QStringLiteral("insert into KASA_FIS (TIPI, GIRIS_CIKIS, KASA_ID, CARI_ID, TARIH, SAAT, "
                                         "TUTAR) values (?, ?, ?, ?, ?, '10:30', ?) returning ID"),
                          {doc.kind, doc.kind - 89, m_cards.box, account(), someDay(), amount()})
                         .toInt();
            break;
        case Family::BankaFis:
            doc.kind = 131 + pick(4);
            doc.id = exec(QStringLiteral("insert into BANKA_FIS (TIPI, BORC_ALACAK, BANKA_ID, CARI_ID, TARIH, TUTAR) "
                                         "values (?, ?, ?, ?, ?, ?) returning ID"),
                          {doc.kind, 2 - doc.kind % 2, m_cards.bank, account(), someDay(), amount()})
                         .toInt();
            break;
        }
        m_live << doc;
    }

    void addLines(const Own& doc)
    {
        for (int n = 1 + pick(3); n > 0; --n)
            addLine(doc);
    }

    void addLine(const Own& doc)
    {
        const Tables& t = tables(doc.family);
        QString cols = QStringLiteral("%1, STOK_ID, MIKTAR, FIYAT").arg(QLatin1String(t.link));
        QVariantList params{doc.id, product(), quantity(), amount()};
        // a stock voucher's lines move stock in its header's warehouses
        if (doc.family != Family::StokFis) {
            cols += QStringLiteral(", DEPO_ID");
            params << warehouse();
        }
        if (doc.family == Family::Fatura || doc.family == Family::Siparis) {
            cols += QStringLiteral(", KDV_ORANI");
            params << vatRate();
        }
        QStringList marks;
        for (int i = 0; i < params.size(); ++i)
            marks << QStringLiteral("?");
        exec(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(QLatin1String(t.lines), cols, marks.join(QStringLiteral(", "))),
             params);
    }

    void edit(const Own& doc)
    {
        const Tables& t = tables(doc.family);
        const QString header = QLatin1String(t.header);
        if (!t.lines) {
            switch (pick(3)) {
            case 0:
                exec(QStringLiteral("update %1 set TUTAR = ? where ID = ?").arg(header), {amount(), doc.id});
                break;
            case 1:
                exec(QStringLiteral("update %1 set CARI_ID = ? where ID = ?").arg(header), {account(), doc.id});
                break;
            default:
                exec(QStringLiteral("update %1 set TARIH = ? where ID = ?").arg(header), {someDay(), doc.id});
                break;
            }
            return;
        }

        const QString lines = QLatin1String(t.lines);
        const QList<int> own = ids(
            QStringLiteral("select ID from %1 where %2 = ? order by ID").arg(lines, QLatin1String(t.link)), {doc.id});
        const int what = pick(10);
        if (own.isEmpty() || what == 0) {
            addLine(doc);
            return;
        }
        const int line = own[pick(int(own.size()))];
        auto setLine = [&](const char* column, const QVariant& value) {
            exec(QStringLiteral("update %1 set %2 = ? where ID = ?").arg(lines, QLatin1String(column)), {value, line});
        };
        auto setHeader = [&](const char* column, const QVariant& value) {
            exec(QStringLiteral("update %1 set %2 = ? where ID = ?").arg(header, QLatin1String(column)), {value, doc.id});
        };
        switch (what) {
        case 1:
            exec(QStringLiteral("delete from %1 where ID = ?").arg(lines), {line});
            break;
        case 2:
            setLine("MIKTAR", quantity());
            break;
        case 3:
            setLine("STOK_ID", product());
            break;
        case 4:
            setLine("FIYAT", amount());
            break;
        case 5:
            if (doc.family == Family::StokFis)
                setHeader("TARIH", someDay());
            else
                setLine("DEPO_ID", warehouse());
            break;
        case 6:
            if (doc.family == Family::Fatura || doc.family == Family::Siparis) {
                const QVariant rate = vatRate();
                setLine("KDV_ORANI", rate.isValid() ? rate : QVariant(18));
            } else
                setLine("MIKTAR", quantity());
            break;
        case 7:
            setHeader("TARIH", someDay());
            break;
        case 8:
            setHeader("CARI_ID", account());
            break;
        default:
            // what the header posts to: its flags, or an invoice's cancellation
            if (doc.family == Family::Fatura && doc.kind < 80 && chance(30))
                exec(QStringLiteral("update FATURA set IPTAL_DURUMU = 1, CARI_ISLE = 'False', STOK_ISLE = 'False' "
                                    "where ID = ?"),
                     {doc.id});
            else if (doc.family == Family::Fatura || doc.family == Family::Fis)
                setHeader(chance(50) ? "STOK_ISLE" : "CARI_ISLE", flag(70));
            else if (doc.family == Family::Irsaliye)
                setHeader("STOK_ISLE", flag(70));
            else
                setLine("MIKTAR", quantity());
            break;
        }
    }

    Cards m_cards;
    std::mt19937 m_rnd;
    Database m_db;
    Transaction m_tr{&m_db};
    QString m_sql;
    // its documents as last committed, and as its open transaction has them
    QList<Own> m_committed;
    QList<Own> m_live;
};

TEST_F(KeptConcurrency, CopiesPostingEveryFamilyAtOnceKeepEveryTableEqualToItsLedger)
{
    constexpr int kWriters = 4;
    // a fold that loses an amount did so within the first four batches in
    // every run seen
    constexpr int kBatches = 30;
    constexpr int kTransactions = 15;

    Cards cards;
    for (int i = 0; i < 3; ++i)
        cards.accounts << addAccount(QStringLiteral("HESAP %1").arg(i));
    const int rates[] = {1, 10, 20, 20};
    for (int i = 0; i < 4; ++i)
        cards.products << addProduct(QStringLiteral("U%1").arg(i), rates[i],
                                     {{QStringLiteral("SATIS_KDV_DURUM"), 1 + i % 2}});
    cards.warehouses << m_depo << addWarehouse(QStringLiteral("ŞUBE DEPO"));
    cards.box = addCashBox(QStringLiteral("KASA"));
    cards.bank = scalar(QStringLiteral("insert into BANKA (BANKA_ADI) values ('BANKA') returning ID")).toInt();
    // no transaction of this test stays open while the copies work, or the
    // versions their folds leave could never be collected
    tr.commit();

    std::vector<std::unique_ptr<Writer>> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.push_back(std::make_unique<Writer>(path(), cards, 7919u * unsigned(i + 1)));
    // the program's background fold, on an attachment of its own, turning
    // while the copies post
    Copy folder(path());
    QStringList foldFaults;
    int folds = 0;

    for (int batch = 0; batch < kBatches; ++batch) {
        std::atomic<bool> posting{true};
        std::thread folding([&] {
            qv::data::TransactionOptions snapshot;
            snapshot.isolation = qv::data::TransactionOptions::Isolation::Concurrency;
            for (int turn = 0; posting; ++turn) {
                Transaction t(&folder.db, snapshot);
                try {
                    qv::data::selectValue(&folder.db, &t,
                                          QStringLiteral("select KATLANAN from SP_BAKIYE_TOPLA(?)"), {turn % 5 == 0});
                    t.commit();
                    ++folds;
                } catch (const DbError& e) {
                    t.rollback();
                    foldFaults << e.message();
                }
            }
        });
        std::vector<std::thread> threads;
        for (auto& w : writers)
            threads.emplace_back([&w] { w->run(kTransactions); });
        for (auto& t : threads)
            t.join();
        posting = false;
        folding.join();
        EXPECT_TRUE(foldFaults.isEmpty()) << "batch " << batch << ":\n" << foldFaults.join(u'\n').toStdString();
        foldFaults.clear();
        for (auto& w : writers) {
            EXPECT_TRUE(w->faults.isEmpty()) << "batch " << batch << ":\n" << w->faults.join(u'\n').toStdString();
            w->faults.clear();
        }
        Transaction check(&db());
        const std::string seen = keptMismatches(db(), check);
        check.commit();
        // an amount lost stays lost: the first batch that shows it is enough
        if (!seen.empty()) {
            ADD_FAILURE() << "after batch " << batch << ":\n" << seen;
            break;
        }
    }

    int conflicts = 0;
    QMap<QString, int> places;
    QMap<QString, QString> texts;
    for (auto& w : writers) {
        conflicts += w->conflicts;
        for (auto it = w->conflictPlaces.begin(); it != w->conflictPlaces.end(); ++it)
            places[it.key()] += it.value();
        for (auto it = w->conflictTexts.begin(); it != w->conflictTexts.end(); ++it)
            texts.insert(it.key(), it.value());
    }
    std::cout << "saves rolled back on a conflict with another copy: " << conflicts << "\n";
    for (auto it = places.begin(); it != places.end(); ++it)
        std::cout << "  " << it.value() << " at " << it.key().toStdString() << "\n"
                  << texts.value(it.key()).toStdString() << "\n";

    EXPECT_GT(folds, kBatches);
    // and the program's check finds nothing to mend
    {
        Transaction check(&db());
        EXPECT_EQ(qv::data::selectValue(&db(), &check, QStringLiteral("select count(*) from SP_BAKIYE_DENETLE")).toInt(),
                  0);
        check.rollback();
    }

    // every ledger and kept table had work to do
    for (const char* t : {"STOK_HAREKET", "CARI_HAREKET", "BANKA_HAREKET", "KASA_HAREKET", "BELGE_KDV"})
        EXPECT_GT(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0) << t;
}

} // namespace

/*
 * Builds a test company in its own database and gives tests helpers that post documents and read
 * them back. Each document family has a header dataset and a line dataset tied to it as its
 * detail, both working in the transaction `tr`. Cards and settings use short transactions of their
 * own, committed before the helper returns. Call newDocument first: addLine and the edit helpers
 * act on whichever row is current. No amount is calculated here; values are posted and the results
 * read back from the datasets or by SQL.
 */
#include "tests/documents_db/company.h"

#include "data/database.h"
#include "data/statement.h"

#include <QTime>

#include <stdexcept>

namespace qv::data {
// Must stay in Numeric's namespace, because GoogleTest finds PrintTo by argument-dependent lookup.
void PrintTo(const Numeric& n, std::ostream* os)
{
    *os << n.toString().toStdString();
}
} // namespace qv::data

namespace qv::test {

using data::DataSet;
using data::Numeric;
using data::Statement;
using data::Transaction;

// Text that does not parse throws, so a mistyped expected amount stops the test instead of being
// compared.
Numeric num(const char* text)
{
    const auto n = Numeric::parse(QString::fromLatin1(text));
    if (!n)
        throw std::invalid_argument(text);
    return *n;
}

// The listed kinds give 1 and every other number gives 2, unknown kinds included: 70 gives 1, 74
// gives 2.
int presetDirection(int kind)
{
    switch (kind) {
    case 50: case 53: case 55: case 70: case 73: case 75: case 81: case 101: case 161: case 164:
        return 1;
    default:
        return 2;
    }
}

namespace {

struct Family {
    const char* header;
    const char* line;
    const char* link;
};

// The order must match the Doc enumerators: family() indexes with the enumerator's value, and the
// constructor fills m_headers and m_lines by the same position.
const Family kFamilies[] = {
    {"FATURA", "FATURA_SATIR", "FATURA_ID"},
    {"IRSALIYE", "IRSALIYE_SATIR", "IRSALIYE_ID"},
    {"SIPARIS", "SIPARIS_SATIR", "SIPARIS_ID"},
    {"FIS", "FIS_SATIR", "FIS_ID"},
};

const Family& family(Doc d)
{
    return kFamilies[static_cast<int>(d)];
}

// Firebird pads the names in its system tables with blanks, hence the trim. The table name must be
// spelled as the catalogue stores it, here in upper case.
QStringList columnsOf(data::Database* db, Transaction* tr, const QString& table)
{
    Statement st(db, tr);
    st.setSql(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                             "where rdb$relation_name = ? order by rdb$field_position"));
    st.setParam(0, table);
    st.execute();
    QStringList cols;
    for (; !st.eof(); st.next())
        cols << st.field(0).asString();
    return cols;
}

// Names, markers and parameters all follow the map's key order, so each value meets its own
// column. Table and column names go into the SQL text as they are; only the values are bound. The
// commit here is independent of the document transaction.
int insertCard(data::Database* db, const QString& table, QVariantMap values)
{
    Transaction cards(db);
    Statement st(db, &cards);
    QStringList names = values.keys();
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    st.setSql(QStringLiteral("insert into %1 (%2) values (%3) returning ID")
                  .arg(table, names.join(u','), marks.join(u',')));
    QVariantList params;
    for (const QString& n : names)
        params << values.value(n);
    st.setParams(params);
    st.execute();
    const int id = st.field(0).asInt();
    cards.commit();
    return id;
}

} // namespace

// Members are destroyed in reverse order of declaration: lines, headers, `tr`, then the database.
// Keep that order in the class, since each is built on the ones declared before it.
Company::Company() : m_tdb(dataTemplate()), tr(&m_tdb.db())
{
    for (int i = 0; i < 4; ++i) {
        const Family& f = kFamilies[i];
        auto h = std::make_unique<DataSet>(&db(), &tr);
        h->setSelectSql(QStringLiteral("select * from %1 order by ID").arg(QLatin1String(f.header)));
        data::setTableStatements(*h, QLatin1String(f.header), columnsOf(&db(), &tr, QLatin1String(f.header)));
        h->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_%1_ID").arg(QLatin1String(f.header)));

        auto l = std::make_unique<DataSet>(&db(), &tr);
        l->setSelectSql(QStringLiteral("select * from %1 where %2 = :ID order by ID")
                            .arg(QLatin1String(f.line), QLatin1String(f.link)));
        data::setTableStatements(*l, QLatin1String(f.line), columnsOf(&db(), &tr, QLatin1String(f.line)));
        l->setKeyField(QStringLiteral("ID"), QStringLiteral("GEN_%1_ID").arg(QLatin1String(f.line)));
        l->setMaster(h.get());
        l->setRefreshMasterOnPost(true);
        m_headers[i] = std::move(h);
        m_lines[i] = std::move(l);
    }
    tr.commitRetaining();
    m_depo = addWarehouse(QStringLiteral("MERKEZ"));
}

int Company::addAccount(const QString& title, const QVariantMap& more)
{
    QVariantMap v = more;
    v.insert(QStringLiteral("UNVANI"), title);
    return insertCard(&db(), QStringLiteral("CARI"), v);
}

int Company::addProduct(const QString& code, int vatRate, const QVariantMap& more)
{
    QVariantMap v = more;
    v.insert(QStringLiteral("STOK_KODU"), code);
    v.insert(QStringLiteral("STOK_ADI"), code);
    v.insert(QStringLiteral("KDV"), vatRate);
    return insertCard(&db(), QStringLiteral("STOK"), v);
}

int Company::addWarehouse(const QString& name)
{
    return insertCard(&db(), QStringLiteral("DEPO"), {{QStringLiteral("DEPO_ADI"), name}});
}

int Company::addCashBox(const QString& name)
{
    return insertCard(&db(), QStringLiteral("KASA"), {{QStringLiteral("KASA"), name}});
}

// The update has no where clause, so every row of TANIMLAR takes the value. The column name is
// spliced into the SQL, not bound.
void Company::setSetting(const QString& column, const QVariant& value)
{
    Transaction settings(&db());
    Statement st(&db(), &settings);
    st.setSql(QStringLiteral("update TANIMLAR set %1 = ?").arg(column));
    st.setParam(0, value);
    st.execute();
    settings.commit();
}

DataSet& Company::header(Doc d)
{
    return *m_headers[static_cast<int>(d)];
}

DataSet& Company::lines(Doc d)
{
    return *m_lines[static_cast<int>(d)];
}

// `more` is applied after the presets and can replace any of them, the direction included. The
// lines are opened only once the header is posted, as they are selected by its ID.
int Company::newDocument(Doc d, int kind, const QVariant& account, const QVariantMap& more)
{
    DataSet& h = header(d);
    if (!h.isActive())
        h.open();
    h.append();
    h.fieldByName(QStringLiteral("TIPI")).setValue(kind);
    h.fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(presetDirection(kind));
    h.fieldByName(QStringLiteral("TARIH")).setValue(QDate(2024, 5, 1));
    h.fieldByName(QStringLiteral("SAAT")).setValue(QTime(10, 30));
    h.fieldByName(QStringLiteral("CARI_ID")).setValue(account);
    for (auto it = more.begin(); it != more.end(); ++it)
        h.fieldByName(it.key()).setValue(it.value());
    h.post();
    DataSet& l = lines(d);
    if (!l.isActive())
        l.open();
    return h.fieldByName(QStringLiteral("ID")).asInt();
}

// The first post inserts the line without the price given here and the second updates it, so the
// amounts a test reads come from an update. `more` follows the price and can replace even that.
int Company::addLine(Doc d, int product, const char* qty, const char* price, const QVariantMap& more)
{
    DataSet& h = header(d);
    DataSet& l = lines(d);
    l.append();
    l.fieldByName(QLatin1String(family(d).link)).setValue(h.value(QStringLiteral("ID")));
    for (const char* c : {"GIRIS_CIKIS", "TARIH", "CARI_ID", "EVRAK_NO", "TIPI", "OZEL_ALAN1", "OZEL_ALAN2",
                          "OZEL_ALAN3"})
        l.fieldByName(QLatin1String(c)).setValue(h.value(QLatin1String(c)));
    if (d == Doc::Fatura || d == Doc::Fis)
        l.fieldByName(QStringLiteral("STOK_ISLE")).setValue(h.value(QStringLiteral("STOK_ISLE")));
    l.fieldByName(QStringLiteral("STOK_ID")).setValue(product);
    l.fieldByName(QStringLiteral("MIKTAR")).setValue(QString::fromLatin1(qty));
    l.fieldByName(QStringLiteral("DEPO_ID")).setValue(m_depo);
    l.post();
    l.edit();
    l.fieldByName(QStringLiteral("FIYAT")).setValue(QString::fromLatin1(price));
    for (auto it = more.begin(); it != more.end(); ++it)
        l.fieldByName(it.key()).setValue(it.value());
    l.post();
    return l.fieldByName(QStringLiteral("ID")).asInt();
}

void Company::editHeader(Doc d, const QVariantMap& values)
{
    DataSet& h = header(d);
    h.edit();
    for (auto it = values.begin(); it != values.end(); ++it)
        h.fieldByName(it.key()).setValue(it.value());
    h.post();
}

void Company::editLine(Doc d, const QVariantMap& values)
{
    DataSet& l = lines(d);
    l.edit();
    for (auto it = values.begin(); it != values.end(); ++it)
        l.fieldByName(it.key()).setValue(it.value());
    l.post();
}

// The given values and ISLEM = 1 go out in one post. Only the current line is posted again; what
// the database changed in the others reaches the dataset through the closing fullRefresh.
void Company::handshake(Doc d, const QVariantMap& values)
{
    DataSet& h = header(d);
    DataSet& l = lines(d);
    // The editor's change is posted with the switch on ...
    h.edit();
    for (auto it = values.begin(); it != values.end(); ++it)
        h.fieldByName(it.key()).setValue(it.value());
    h.fieldByName(QStringLiteral("ISLEM")).setValue(1);
    h.post();
    // ... the header re-read and posted again, the current line re-posted ...
    h.refresh();
    h.edit();
    h.post();
    if (!l.isEmpty()) {
        l.refresh();
        l.edit();
        l.post();
    }
    // ... and the switch turned off; then everything is read again.
    h.edit();
    h.fieldByName(QStringLiteral("ISLEM")).setValue(0);
    h.post();
    l.fullRefresh();
}

Numeric Company::headerNum(Doc d, const char* field)
{
    return header(d).fieldByName(QLatin1String(field)).asNumeric();
}

Numeric Company::lineNum(Doc d, const char* field)
{
    return lines(d).fieldByName(QLatin1String(field)).asNumeric();
}

QVariant Company::scalar(const QString& sql, const QVariantList& params)
{
    return data::selectValue(&db(), &tr, sql, params);
}

// In SQL a sum over no rows is null, which becomes a default Numeric here, as does text that does
// not parse. Other types are converted through their text form.
Numeric Company::sum(const QString& sql, const QVariantList& params)
{
    const QVariant v = scalar(sql, params);
    if (v.metaType() == QMetaType::fromType<Numeric>())
        return v.value<Numeric>();
    if (!v.isValid() || v.isNull())
        return Numeric();
    return Numeric::parse(v.toString()).value_or(Numeric());
}

qint64 Company::count(const QString& sql, const QVariantList& params)
{
    return scalar(sql, params).toLongLong();
}

// The change stays in the document transaction until commit() is called.
void Company::exec(const QString& sql, const QVariantList& params)
{
    Statement st(&db(), &tr);
    st.setSql(sql);
    st.setParams(params);
    st.execute();
}

} // namespace qv::test

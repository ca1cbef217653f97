#pragma once

// A fresh company database per test, with the document datasets set up the
// way the windows use them: fixed statements that write every column of the
// table (computed ones included, as read last), lines as details of their
// header that re-read it after each post, all in one document transaction.

#include "data/dataset.h"
#include "data/numeric.h"
#include "data/transaction.h"
#include "tests/support/testdb.h"

#include <QDate>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace qv::data {
// Readable failures for amounts.
void PrintTo(const Numeric& n, std::ostream* os);
} // namespace qv::data

namespace qv::test {

data::Numeric num(const char* text);

enum class Doc { Fatura, Irsaliye, Siparis, Fis };

// The direction the main window presets for a document kind.
int presetDirection(int kind);

class Company : public ::testing::Test {
protected:
    Company();

    data::Database& db() { return m_tdb.db(); }
    const QString& path() const { return m_tdb.path(); }

    // Cards and settings, committed at once as their windows do.
    int addAccount(const QString& title, const QVariantMap& more = {});
    int addProduct(const QString& code, int vatRate, const QVariantMap& more = {});
    int addWarehouse(const QString& name);
    int addCashBox(const QString& name);
    void setSetting(const QString& column, const QVariant& value);

    data::DataSet& header(Doc d);
    data::DataSet& lines(Doc d);

    // A header inserted with its kind, preset direction, date and time and
    // posted at once, then left current; lines open on it.
    int newDocument(Doc d, int kind, const QVariant& account, const QVariantMap& more = {});
    // A line as the product picker adds it: the header's repeated columns,
    // product, quantity and warehouse posted, then the price (and anything in
    // `more`) posted again.
    int addLine(Doc d, int product, const char* qty, const char* price, const QVariantMap& more = {});
    void editHeader(Doc d, const QVariantMap& values);
    void editLine(Doc d, const QVariantMap& values);
    // The window's recomputation handshake after a header discount or rounding change.
    void handshake(Doc d, const QVariantMap& values);

    data::Numeric headerNum(Doc d, const char* field);
    data::Numeric lineNum(Doc d, const char* field);

    // Reads in the document transaction (so they see what is posted).
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    data::Numeric sum(const QString& sql, const QVariantList& params = {});
    qint64 count(const QString& sql, const QVariantList& params = {});
    void exec(const QString& sql, const QVariantList& params = {});

    void commit() { tr.commitRetaining(); }

    TestDatabase m_tdb;
    // the document transaction of the windows
    data::Transaction tr;
    int m_depo = 0;
    std::unique_ptr<data::DataSet> m_headers[4];
    std::unique_ptr<data::DataSet> m_lines[4];
};

} // namespace qv::test

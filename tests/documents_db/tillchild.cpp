/*
 * Records an invoice header, its line and its cash payment over a connection of its own, and turns
 * the outcome into an exit code. The header goes first because the line and the payment both need
 * its returned ID, and nothing is kept until the commit at the end.
 */
#include "tests/documents_db/tillchild.h"

#include "data/database.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <cstdio>

int runOtherTill(const char* path, const char* account, const char* product, const char* box)
{
    using namespace qv::data;
    try {
        Database db;
        db.setDatabaseName(QString::fromLocal8Bit(path));
        db.open();
        Transaction tr(&db);
        Statement st(&db, &tr);
        // toInt gives 0 for text that is not a number, so a bad argument shows up only in the
        // database.
        const int cari = QByteArray(account).toInt();
        st.setSql(QStringLiteral("insert into FATURA (TIPI, GIRIS_CIKIS, ISLEM_YERI, TARIH, CARI_ID) "
                                 "values (80, 2, 2, current_date, ?) returning ID"));
        st.setParams({cari});
        st.execute();
        const int sale = st.field(0).asInt();
        st.setSql(QStringLiteral("insert into FATURA_SATIR (FATURA_ID, STOK_ID, MIKTAR, FIYAT) values (?, ?, 1, 10)"));
        st.setParams({sale, QByteArray(product).toInt()});
        st.execute();
        // The amount has to match the line above, 1 x 10.
        st.setSql(QStringLiteral("insert into KAPALI_FATURA (FATURA_ID, TIPI, KASA_ID, CARI_ID, GIRIS_CIKIS, TUTAR) "
                                 "values (?, 1, ?, ?, 2, 10)"));
        st.setParams({sale, QByteArray(box).toInt(), cari});
        st.execute();
        tr.commit();
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stdout, "%s\n", e.message().toUtf8().constData());
        return e.isConflict() ? 3 : 4;
    }
}

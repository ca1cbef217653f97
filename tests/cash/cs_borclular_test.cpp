// The picker's debtor box reads a kept list of the papers' debtors: it must
// list what sorting every paper listed (each debtor once, in the database's
// order, a paper without one as an empty text) through every change of the
// papers, the fold, the check's mends and two copies entering papers at once.

#include "accounts/cs_bordro.h"
#include "data/database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/bakiyebakimi.h"
#include "shell/datamodule.h"
#include "tests/cash/csfixture.h"
#include "tests/documents_db/kept.h"

#include <memory>

namespace {

class CsBorclular : public qv::test::CsFixture {
protected:
    // The folds and checks here are the tests' own: the upkeep's, which
    // would mend what a test breaks or hold the check row, is stopped.
    CsBorclular() { Frm_DataModule->Bakim->durdur(); }

    qv::data::Database* db() { return Frm_DataModule->IBDatabase; }

    // What the box listed before the kept list: every paper sorted, as `tr` sees them.
    QStringList sorted(qv::data::Transaction* tr)
    {
        qv::data::Statement st(db(), tr);
        st.setSql(QStringLiteral("select distinct BORCLU from CEKSENET"));
        QStringList out;
        for (st.execute(); !st.eof(); st.next())
            out << st.field(0).asString();
        return out;
    }
    void expectAsSorted()
    {
        qv::data::Transaction tr(db());
        EXPECT_EQ(qv::accounts::csBorclular(db(), &tr), sorted(&tr));
        tr.commit();
    }
    qint64 paper(const QVariant& borclu)
    {
        return committed(QStringLiteral("insert into CEKSENET (TIP, DURUM, TUTAR, VADE, BORCLU) "
                                        "values (1, 1, 100, '2024-09-01', ?) returning ID"),
                         {borclu})
            .toLongLong();
    }
    int keptRows() { return committed(QStringLiteral("select count(*) from CEKSENET_BORCLU")).toInt(); }
    // The check as the upkeep runs it.
    QList<qv::shell::BakiyeOnarimi> check()
    {
        const auto mends = qv::shell::bakiyeleriDenetle(*db());
        EXPECT_TRUE(mends.has_value());
        return mends.value_or(QList<qv::shell::BakiyeOnarimi>{});
    }
};

// Papers come, change debtor, go, and change otherwise, each committed on
// its own; after each the list is the sorted one, and again once folded
// (a row a debtor) and checked (nothing to mend).
TEST_F(CsBorclular, TheListFollowsThePapersThroughEveryChangeAndTheFold)
{
    QMap<QString, qint64> ids;
    for (const char* borclu : {"Cem", "Ayhan", "Başak", "ayhan", "Çağrı", "İsmail", "Işık", "ıhlamur", "Öznur", "Şule",
                               "Üzeyir", "Ğ Ltd", "Zeki", ""})
        ids[QString::fromUtf8(borclu)] = paper(QString::fromUtf8(borclu));
    const qint64 ikinciAyhan = paper(QStringLiteral("Ayhan"));
    const qint64 bos = paper(QVariant());
    paper(QVariant());
    expectAsSorted();
    {
        qv::data::Transaction tr(db());
        const QStringList list = qv::accounts::csBorclular(db(), &tr);
        EXPECT_EQ(list.size(), 15); // null and empty both, as the sorted list has them
        EXPECT_EQ(list.count(QStringLiteral("Ayhan")), 1);
        tr.commit();
    }
    const struct {
        const char* what;
        QString sql;
        QVariantList params;
    } steps[] = {
        {"Cem's only paper goes to Ceren", QStringLiteral("update CEKSENET set BORCLU = 'Ceren' where ID = ?"),
         {ids[QStringLiteral("Cem")]}},
        {"one of Ayhan's two papers goes", QStringLiteral("delete from CEKSENET where ID = ?"), {ikinciAyhan}},
        {"Başak's only paper goes", QStringLiteral("delete from CEKSENET where ID = ?"),
         {ids[QString::fromUtf8("Başak")]}},
        {"a paper without a debtor gets one", QStringLiteral("update CEKSENET set BORCLU = 'Çağrı' where ID = ?"),
         {bos}},
        {"the empty debtor becomes none", QStringLiteral("update CEKSENET set BORCLU = null where ID = ?"),
         {ids[QString()]}},
        {"a paper's state and amount change", QStringLiteral("update CEKSENET set DURUM = 2, TUTAR = 5 where ID = ?"),
         {ids[QStringLiteral("Zeki")]}},
        // the longer name's type pads the shorter: 'Şule ' is a text of its own
        {"two papers swap their debtors in one statement",
         QStringLiteral("update CEKSENET set BORCLU = iif(BORCLU = 'Öznur', 'Şule', 'Öznur') "
                        "where BORCLU in ('Öznur', 'Şule')"),
         {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        exec(s.sql, s.params);
        expectAsSorted();
    }
    {
        qv::data::Transaction tr(db());
        const QStringList list = qv::accounts::csBorclular(db(), &tr);
        EXPECT_FALSE(list.contains(QStringLiteral("Cem")));
        EXPECT_FALSE(list.contains(QString::fromUtf8("Başak")));
        EXPECT_TRUE(list.contains(QStringLiteral("Ayhan")));
        tr.commit();
    }
    foldKeptRows();
    expectAsSorted();
    EXPECT_EQ(keptRows(), committed(QStringLiteral("select count(*) from (select distinct BORCLU, "
                                                   "octet_length(BORCLU) as U from CEKSENET)"))
                              .toInt());
    EXPECT_EQ(qv::test::debtorMismatches(*db(), *Frm_DataModule->Tr_Edit), QStringList());
    EXPECT_TRUE(check().isEmpty());
}

// A debtor the payroll's own transaction has typed and not committed is
// listed to it, as the sorted list read in that transaction listed it.
TEST_F(CsBorclular, APaperOfTheOpenPayrollIsListedToItsOwnTransaction)
{
    paper(QStringLiteral("Ayhan"));
    qv::data::Transaction* edit = Frm_DataModule->Tr_Edit;
    qv::data::Statement st(db(), edit);
    st.setSql(QStringLiteral("insert into CEKSENET (TIP, DURUM, TUTAR, VADE, BORCLU) "
                             "values (1, 1, 100, '2024-09-01', 'Yeni Müşteri')"));
    st.execute();
    st.close();
    EXPECT_EQ(qv::accounts::csBorclular(db(), edit), (QStringList{QStringLiteral("Ayhan"),
                                                                  QString::fromUtf8("Yeni Müşteri")}));
    EXPECT_EQ(qv::accounts::csBorclular(db(), edit), sorted(edit));
    edit->rollback();
    expectAsSorted();
}

// Two copies enter papers of the same new debtor at once, and a fold runs
// while one is still open: both commit, the debtor is listed once and the
// fold leaves it one row of both papers.
TEST_F(CsBorclular, TwoCopiesEnteringPapersOfTheSameNewDebtorBothCommit)
{
    paper(QStringLiteral("Eski"));
    const std::unique_ptr<qv::data::Database> birinci = db()->attachAgain(0);
    const std::unique_ptr<qv::data::Database> ikinci = db()->attachAgain(0);
    qv::data::Transaction t1(birinci.get()), t2(ikinci.get());
    const QString sql = QStringLiteral("insert into CEKSENET (TIP, DURUM, TUTAR, VADE, BORCLU) "
                                       "values (1, 1, 100, '2024-09-01', 'Ortak Borçlu')");
    for (auto [d, t] : {std::pair{birinci.get(), &t1}, {ikinci.get(), &t2}}) {
        qv::data::Statement st(d, t);
        st.setSql(sql);
        ASSERT_NO_THROW(st.execute());
    }
    t1.commit();
    foldKeptRows();
    expectAsSorted();
    ASSERT_NO_THROW(t2.commit());
    expectAsSorted();
    foldKeptRows();
    EXPECT_EQ(committed(QStringLiteral("select count(*) || '/' || sum(SAYI) from CEKSENET_BORCLU "
                                       "where BORCLU = 'Ortak Borçlu'"))
                  .toString(),
              QStringLiteral("1/2"));
    expectAsSorted();
}

// The check finds a debtor the list lost, one it holds with no paper and
// a list emptied whole, mends each from the papers and logs it; a second
// check finds nothing.
TEST_F(CsBorclular, TheCheckMendsTheListFromThePapers)
{
    for (const char* borclu : {"Ayhan", "Başak", "Başak", "Cem"})
        paper(QString::fromUtf8(borclu));
    paper(QVariant());
    exec(QStringLiteral("delete from CEKSENET_BORCLU where BORCLU = 'Başak'"));
    exec(QStringLiteral("delete from CEKSENET_BORCLU where BORCLU is null"));
    exec(QStringLiteral("insert into CEKSENET_BORCLU (BORCLU, TX_NO, SAYI) values ('Hayalet', 1, 1)"));
    QStringList keys;
    for (const auto& m : check())
        if (m.tablo == QStringLiteral("CEKSENET_BORCLU"))
            keys << m.anahtar;
    EXPECT_EQ(keys, (QStringList{QStringLiteral("BORCLU (boş)"), QString::fromUtf8("BORCLU Başak"),
                                 QStringLiteral("BORCLU Hayalet")}));
    expectAsSorted();
    EXPECT_TRUE(check().isEmpty());

    exec(QStringLiteral("delete from CEKSENET_BORCLU"));
    const auto mends = check();
    ASSERT_EQ(mends.size(), 1);
    EXPECT_EQ(mends[0].aciklama, QString::fromUtf8("Çek/senet borçluları kartlardan dolduruldu: 4 borçlu"));
    expectAsSorted();
    EXPECT_TRUE(check().isEmpty());
}

} // namespace

// Two copies of the program on one company file: each has its own
// attachment, and neither may silently undo or lose the other's work.

#include "data/database.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "tests/data/layerschema.h"
#include "tests/support/testdb.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace qv::data;

namespace {

// Plays both copies in one process. Copy A is the database in tdb with trA and the dataset ds;
// copy B is a second attachment, other, with trB. The tests let A read a row, let B change it, and
// then check what A's post does.
class TwoCopies : public ::testing::Test {
protected:
    TwoCopies() : tdb(qv::test::layerTemplate()), trA(&tdb.db()), ds(&tdb.db(), &trA), trB(&other)
    {
        other.setDatabaseName(tdb.path());
        other.open();
        // The row goes in committed before ds.open(), so copy A starts from these values, with
        // TARIH and RESIM null.
        b("insert into BELGE (ID, ACIKLAMA, TARIH, NOTLAR, ORAN) values (1, 'ilk', null, 'not', 1.5)");
        ds.setSelectSql(QStringLiteral("select * from BELGE order by ID"));
        setTableStatements(ds, QStringLiteral("BELGE"),
                           {QStringLiteral("ACIKLAMA"), QStringLiteral("TARIH"), QStringLiteral("NOTLAR"),
                            QStringLiteral("RESIM"), QStringLiteral("ORAN")});
        ds.open();
    }

    // The other copy runs a statement; committed unless asked otherwise.
    void b(const char* sql, bool commit = true)
    {
        // With commit false, trB stays open and holds the row until the test commits it.
        Statement st(&other, &trB);
        st.setSql(QString::fromUtf8(sql));
        st.execute();
        if (commit)
            trB.commit();
    }

    // The other copy writes one column of the row, committed.
    void bSet(const QString& column, const QVariant& value)
    {
        // The value travels as a parameter, so nulls, long texts and raw bytes need no quoting.
        // The column name is put into the SQL itself and must be a plain identifier.
        Statement st(&other, &trB);
        st.setSql(QStringLiteral("update BELGE set %1 = ? where ID = 1").arg(column));
        st.setParams({value});
        st.execute();
        trB.commit();
    }

    // Reads through the other attachment in a new transaction, so it sees committed data only;
    // copy A's work has to be committed before it is checked here.
    QVariant stored(const char* column)
    {
        Transaction look(&other);
        return selectValue(&other, &look, QStringLiteral("select %1 from BELGE where ID = 1").arg(QLatin1String(column)));
    }

    // Passes only if the write throws a DbError marked as a changed row with exactly this message.
    // FAIL leaves this helper but not the test that called it.
    void expectRowChanged(const std::function<void()>& write)
    {
        try {
            write();
            FAIL() << "the write reported success";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isRowChanged());
            EXPECT_EQ(e.message(), QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş ya da silinmiş."));
        }
    }

    // Members are built in this order whatever the initializer list says, so other exists before
    // trB takes its address.
    qv::test::TestDatabase tdb;
    Transaction trA;
    DataSet ds;
    Database other;
    Transaction trB;
};

TEST_F(TwoCopies, AnEditWritesOnlyItsColumnsAndKeepsTheOthersCommittedChange)
{
    // Copy A read the row in the constructor, so it still holds a null TARIH and 1.5 in ORAN. A
    // post that wrote every column would put those old values back.
    b("update BELGE set TARIH = '2026-03-01', ORAN = 2.25 where ID = 1");
    ds.edit();
    ds.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("benim"));
    ds.fieldByName(QStringLiteral("NOTLAR")).setValue(QStringLiteral("yeni not"));
    ds.post();
    trA.commitRetaining();
    EXPECT_EQ(stored("ACIKLAMA").toString(), QStringLiteral("benim"));
    EXPECT_EQ(stored("NOTLAR").toString(), QStringLiteral("yeni not"));
    EXPECT_EQ(stored("TARIH").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(stored("ORAN").toDouble(), 2.25);

    // An empty column read as NULL matches the stored NULL.
    b("update BELGE set TARIH = null where ID = 1");
    // Makes copy A read the null before it edits TARIH. In SQL null = null is not true, so a check
    // with a plain = would refuse this post although nobody changed the column.
    ds.refresh();
    ds.edit();
    ds.fieldByName(QStringLiteral("TARIH")).setValue(QDate(2026, 4, 2));
    ds.fieldByName(QStringLiteral("ORAN")).setValue(3.5);
    ds.post();
    trA.commitRetaining();
    EXPECT_EQ(stored("TARIH").toDate(), QDate(2026, 4, 2));
    EXPECT_EQ(stored("ACIKLAMA").toString(), QStringLiteral("benim"));
}

TEST_F(TwoCopies, AColumnTheOtherCopyChangedIsRefusedAndTheEditKept)
{
    b("update BELGE set ACIKLAMA = 'öteki' where ID = 1");
    ds.edit();
    ds.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("benim"));
    // The refusal must leave the dataset in Edit with the typed value, so the user loses nothing.
    expectRowChanged([&] { ds.post(); });
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    EXPECT_EQ(ds.value(QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("benim"));
    EXPECT_EQ(stored("ACIKLAMA").toString(), QStringLiteral("öteki"));

    // Re-reading shows what the other copy wrote under the typed value; the
    // user's save then goes through knowingly.
    ds.refresh();
    // The same edit is posted again; it passes now because the refresh replaced the value the
    // check compares with.
    ds.post();
    trA.commitRetaining();
    EXPECT_EQ(stored("ACIKLAMA").toString(), QStringLiteral("benim"));
}

// Notes are blobs, long ones beyond a varchar's 32 KB, and are held to the
// same rule as every other column.
TEST_F(TwoCopies, ANoteTheOtherCopyChangedIsRefusedAndAnUnchangedOneSaves)
{
    // 27 characters repeated 1500 times, 40,500 in all.
    const QString longNote = QStringLiteral("Çalışma şartları ğüşıöç İ. ").repeated(1500); // ~40,000 characters
    const QByteArray picture(70000, '\xd8');
    struct Case {
        const char* name;
        QString column;
        QVariant read;  // what copy A read
        QVariant other; // what copy B then committed
    };
    // The pairs are picked to slip past a loose comparison. The long ones differ in their last
    // character at equal length, so neither the length nor the beginning gives them away, and
    // SQL's = on varchars ignores trailing blanks, so "not" and "not " would count as equal. Nulls
    // are tried on both sides.
    const Case cases[] = {
        {"short note", QStringLiteral("NOTLAR"), QStringLiteral("not"), QStringLiteral("başka not")},
        {"empty note", QStringLiteral("NOTLAR"), QVariant(), QStringLiteral("başka not")},
        {"note emptied", QStringLiteral("NOTLAR"), QStringLiteral("not"), QVariant()},
        {"long note, last character", QStringLiteral("NOTLAR"), longNote, longNote.chopped(1) + u'x'},
        {"trailing blank", QStringLiteral("NOTLAR"), QStringLiteral("not"), QStringLiteral("not ")},
        {"binary", QStringLiteral("RESIM"), picture, picture.chopped(1) + 'x'},
    };
    const QString mine = QStringLiteral("benim notum");
    // The binary column is given bytes and the text column a string, so the stored value can be
    // compared in its own type.
    auto typed = [&](const Case& c) { return c.column == u"RESIM" ? QVariant(mine.toUtf8()) : QVariant(mine); };
    auto expectStored = [&](const QString& column, const QVariant& want) {
        const QVariant got = stored(column.toLatin1().constData());
        if (want.isNull())
            EXPECT_TRUE(got.isNull());
        else
            EXPECT_EQ(got, want);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from a known state: the last one left "yine benim" in ACIKLAMA. The
        // refresh must come before the other copy's change, so that copy A holds the older value.
        bSet(c.column, c.read);
        bSet(QStringLiteral("ACIKLAMA"), QStringLiteral("ilk"));
        ds.refresh();
        bSet(c.column, c.other);

        // The note alone, and the note with another column: nothing written.
        ds.edit();
        ds.fieldByName(c.column).setValue(typed(c));
        expectRowChanged([&] { ds.post(); });
        // The refused post left the dataset in Edit with the note still typed, so this adds a
        // second column to the same edit.
        ds.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("benim"));
        expectRowChanged([&] { ds.post(); });
        ds.cancel();
        // Neither column may have changed: a post refused for the note must not store ACIKLAMA on
        // its own.
        expectStored(c.column, c.other);
        EXPECT_EQ(stored("ACIKLAMA").toString(), QStringLiteral("ilk"));

        // Another column alone is written and leaves the other copy's note.
        ds.edit();
        ds.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("benim"));
        ds.post();
        // Copy A must commit before the other copy writes the row again, because an open update
        // holds the row against it.
        trA.commitRetaining();
        expectStored(c.column, c.other);
        EXPECT_EQ(stored("ACIKLAMA").toString(), QStringLiteral("benim"));

        // Nobody changed the note since it was read: it saves.
        bSet(c.column, c.read);
        ds.refresh();
        ds.edit();
        ds.fieldByName(c.column).setValue(typed(c));
        ds.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("yine benim"));
        ds.post();
        trA.commitRetaining();
        expectStored(c.column, typed(c));
        EXPECT_EQ(stored("ACIKLAMA").toString(), QStringLiteral("yine benim"));
    }
}

// Runs the same steps on ds, whose statements come from setTableStatements, and on fixed, whose
// handwritten ones look for the ID alone. SQL reports no error for an update or delete that finds
// no row, so the dataset has to notice it.
TEST_F(TwoCopies, SavingOrDeletingARowTheOtherCopyDeletedFails)
{
    DataSet fixed(&tdb.db(), &trA);
    fixed.setSelectSql(QStringLiteral("select * from BELGE order by ID"));
    fixed.setUpdateSql(QStringLiteral("update BELGE set ACIKLAMA = :ACIKLAMA where ID = :OLD_ID"));
    fixed.setDeleteSql(QStringLiteral("delete from BELGE where ID = :OLD_ID"));
    fixed.open();
    // Both datasets are open by now and still hold the deleted row.
    b("delete from BELGE where ID = 1");

    for (DataSet* d : {&ds, &fixed}) {
        d->edit();
        d->fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("benim"));
        expectRowChanged([&] { d->post(); });
        EXPECT_EQ(d->state(), DataSet::State::Edit);
        d->cancel();
        // Even an edit that changed nothing notices the row is gone.
        d->edit();
        expectRowChanged([&] { d->post(); });
        d->cancel();
        expectRowChanged([&] { d->remove(); });
        // A refused delete keeps the row in the dataset.
        EXPECT_EQ(d->recordCount(), 1);
    }
}

TEST_F(TwoCopies, AnUncommittedChangeOfTheOtherCopyIsAConflictInTurkish)
{
    b("update BELGE set ACIKLAMA = 'yazılıyor' where ID = 1", false);
    ds.edit();
    // The other copy is changing a different column, but Firebird detects conflicts by row, so
    // this write still collides.
    ds.fieldByName(QStringLiteral("ORAN")).setValue(4);
    try {
        ds.post();
        FAIL() << "the write went through another copy's lock";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
        EXPECT_STREQ(e.what(), "Kayıt başka bir kullanıcı tarafından değiştiriliyor. Lütfen daha sonra tekrar deneyiniz.");
    }
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    trB.commit();
    // Once the other copy has committed, the same edit goes through: ORAN is as copy A read it,
    // and the other copy's ACIKLAMA stays.
    ds.post();
    trA.commitRetaining();
    EXPECT_EQ(stored("ORAN").toDouble(), 4.0);
    EXPECT_EQ(stored("ACIKLAMA").toString(), QStringLiteral("yazılıyor"));
}

} // namespace

/*
 * Checks the way from a table to the screen and back: a DataSet reads rows, DataSetModel shows
 * them as a grid or Binder puts the current row into widgets, and edits return through the
 * dataset's post. DataSetFilterModel sits on the grid model, and its rows are compared with those
 * found by a plain string search or by a second filter. The tests set SQL, columns and bindings
 * first, then open the dataset and fetch until the rows they need have arrived.
 */
#include "data/binder.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/displayformat.h"
#include "platform/formats.h"
#include "tests/data/layerschema.h"
#include "tests/support/testdb.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv::data;

namespace {

// Gives each test 600 BELGE rows and a dataset that has its SQL but is still closed, so a test can
// replace the SQL or attach models and editors before opening it. Row i holds the text "belge i"
// and the amount i * 1000 + 0.5, so ID 2 has 2000.5.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() : tdb(qv::test::layerTemplate()), tr(&tdb.db()), ds(&tdb.db(), &tr)
    {
        Statement st(&tdb.db(), &tr);
        st.setSql(QStringLiteral("insert into BELGE (ID, ACIKLAMA, TOPLAM) values (?, ?, ?)"));
        for (int i = 1; i <= 600; ++i) {
            st.setParams({i, QStringLiteral("belge %1").arg(i), QStringLiteral("%1.5").arg(i * 1000)});
            st.execute();
        }
        // Commits the rows but keeps the transaction going, since the dataset and the tests' own
        // statements use the same one.
        tr.commitRetaining();
        ds.setSelectSql(QStringLiteral("select ID, ACIKLAMA, TOPLAM from BELGE order by ID"));
        // ACIKLAMA is the one column this writes: a value put into TOPLAM is not stored by a post.
        ds.setUpdateSql(QStringLiteral("update BELGE set ACIKLAMA = :ACIKLAMA where ID = :OLD_ID"));
        ds.setRefreshSql(QStringLiteral("select ID, ACIKLAMA, TOPLAM from BELGE where ID = :ID"));
    }

    // The order of these members counts: tr points at the database inside tdb, and ds points at
    // both. Destruction runs backwards, so the dataset goes first and the database last.
    qv::test::TestDatabase tdb;
    Transaction tr;
    DataSet ds;
};

TEST_F(ModelTest, RowsArriveInBatchesAndAmountsFollowTheSharedFormat)
{
    DataSetModel model(&ds);
    // In Fatal mode the tester aborts the run as soon as the model breaks a rule of Qt's item
    // models, also during the fetches and edits below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    qv::platform::DisplayFormat money(2);
    model.setColumns({{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), nullptr, true},
                      {QStringLiteral("TOPLAM"), QStringLiteral("Toplam"), &money, false}});
    // Less than the 600 rows of the fixture, so the open must leave some for the fetchMore loop.
    model.setBatchSize(250);
    ds.open();
    EXPECT_LT(model.rowCount(), 600);
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 600);
    // Model row 1 is ID 2, so 2000.5 shows as "2.000,50 "; the trailing blank belongs to the
    // format.
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("2.000,50 "));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Toplam"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Changing the shared format must reach the model by itself, with one dataChanged signal
    // rather than one for each row. Without decimals 2000.5 rounds up to "2.001 ".
    money.setFormats(0, QStringLiteral(",0 ;-,0 "), QStringLiteral(",0;-,0"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("2.001 "));

    // A grid edit is posted at once and only that row repaints.
    changed.clear();
    EXPECT_TRUE(model.setData(model.index(4, 0), QStringLiteral("düzeltildi")));
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(model.data(model.index(4, 0)).toString(), QStringLiteral("düzeltildi"));
    ASSERT_GE(changed.count(), 1);
    // Other signals may come first, but the last one has to name the edited row.
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 4);
    EXPECT_FALSE(model.flags(model.index(4, 1)) & Qt::ItemIsEditable);

    ds.fullRefresh();
    // The edit left the dataset on row 4, counted from zero like the model's rows, and a full
    // refresh must not move it.
    EXPECT_EQ(ds.recNo(), 4);
}

// Two editors share one column here, so a write by either can be checked against what the other
// shows. The dataset is a separate one of two rows, enough to move away and come back.
TEST_F(ModelTest, EditorsShowTheRowAndWriteIntoIt)
{
    QLineEdit text;
    QCheckBox flag;
    DataSet flags(&tdb.db(), &tr);
    flags.setSelectSql(QStringLiteral("select ID, ACIKLAMA from BELGE where ID <= 2 order by ID"));
    flags.setUpdateSql(QStringLiteral("update BELGE set ACIKLAMA = :ACIKLAMA where ID = :OLD_ID"));
    Binder binder(&flags);
    binder.bind(&text, QStringLiteral("ACIKLAMA"));
    binder.bind(&flag, QStringLiteral("ACIKLAMA"));
    flags.open();
    EXPECT_EQ(text.text(), QStringLiteral("belge 1"));
    EXPECT_FALSE(flag.isChecked()); // only the exact text "True" ticks

    text.setFocus();
    QTest::keyClicks(&text, QStringLiteral(" ek"));
    // The first key is enough to put the dataset into Edit; no edit() call is made.
    EXPECT_EQ(flags.state(), DataSet::State::Edit);
    flags.post(); // what was typed reaches the row before the post
    EXPECT_EQ(flags.fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("belge 1 ek"));

    // A value written by one editor keeps what is still being typed in another.
    flags.edit();
    QTest::keyClicks(&text, QStringLiteral(" yarim"));
    // The click writes ACIKLAMA, the column the line edit is bound to as well, while " yarim" is
    // still only in the editor. The reload this causes must leave the typed text alone.
    flag.click();
    EXPECT_EQ(text.text(), QStringLiteral("belge 1 ek yarim"));
    // Cancel drops both the click and the unfinished typing, so the editor goes back to the last
    // posted text.
    flags.cancel();
    EXPECT_EQ(text.text(), QStringLiteral("belge 1 ek"));

    flag.click();
    EXPECT_EQ(flags.fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("True"));
    flags.post();
    // Leaving the row and coming back reloads the editors from the row, so the tick seen
    // afterwards comes from the posted "True" and not from the earlier click.
    flags.next();
    EXPECT_EQ(text.text(), QStringLiteral("belge 2"));
    flags.prior();
    EXPECT_TRUE(flag.isChecked());

    // View only: typing is refused silently and the editor shows the row again.
    flags.setCanModify(false);
    QTest::keyClicks(&text, QStringLiteral("x"));
    EXPECT_EQ(flags.state(), DataSet::State::Browse);
    EXPECT_EQ(text.text(), QStringLiteral("True"));
}

// A window that answers an editor being loaded by writing another field
// reloads the editors from inside a reload; a value the program writes later
// must still reach the row, not what an editor showed before.
TEST_F(ModelTest, AFieldWrittenWhileEditorsReloadIsNotOverwrittenAtThePost)
{
    QLineEdit toplam;
    QPlainTextEdit notlar;
    Binder binder(&ds);
    binder.bind(&toplam, QStringLiteral("TOPLAM"));
    binder.bind(&notlar, QStringLiteral("ACIKLAMA"));
    // Lets the handler write once: setting 7 changes the editor's text again and would otherwise
    // call the handler from within itself without end.
    bool yazildi = false;
    QObject::connect(&toplam, &QLineEdit::textChanged, [&] {
        // The isEditing test keeps the handler quiet while open() loads the editors for the first
        // time.
        if (ds.isEditing() && !yazildi) {
            yazildi = true;
            ds.fieldByName(QStringLiteral("TOPLAM")).setValue(7);
        }
    });
    ds.open();
    ds.edit();
    // Starts the nested reload: the editor takes 3, its textChanged handler writes 7, and that
    // write reloads the editors before the first reload has finished. The write to ACIKLAMA on the
    // next line must still be shown and survive the post.
    ds.fieldByName(QStringLiteral("TOPLAM")).setValue(3);
    ds.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("ikinci"));
    EXPECT_EQ(notlar.toPlainText(), QStringLiteral("ikinci"));
    ds.post();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("ikinci"));
}

TEST_F(ModelTest, TextEditorsTakeNoMoreThanTheirColumnHolds)
{
    QLineEdit text;
    QLineEdit number;
    QComboBox combo;
    // A combo box has a line edit, and so a length to limit, only when it is editable.
    combo.setEditable(true);
    Binder binder(&ds);
    binder.bind(&text, QStringLiteral("ACIKLAMA"));
    binder.bind(&number, QStringLiteral("TOPLAM"));
    binder.bind(&combo, QStringLiteral("ACIKLAMA"));
    ds.open();
    EXPECT_EQ(text.maxLength(), 100);
    EXPECT_EQ(combo.lineEdit()->maxLength(), 100);
    // 32767 is QLineEdit's own default: a numeric column sets no text length, while ACIKLAMA is a
    // varchar(100).
    EXPECT_EQ(number.maxLength(), 32767);
    text.setFocus();
    // Of 120 typed characters the editor keeps the first 100, so the post has nothing too long for
    // the column.
    QTest::keyClicks(&text, QString(120, u'x'));
    EXPECT_EQ(text.text().size(), 100);
    ds.post();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ACIKLAMA")).asString().size(), 100);
}

// A QDateEdit cannot hold "no date", so its minimum date stands for an empty column: it shows as
// blank and is posted as NULL.
TEST_F(ModelTest, AnEmptyDateShowsBlankAndStaysEmpty)
{
    QDateEdit date;
    DataSet row(&tdb.db(), &tr);
    row.setSelectSql(QStringLiteral("select ID, TARIH from BELGE where ID <= 2 order by ID"));
    row.setUpdateSql(QStringLiteral("update BELGE set TARIH = :TARIH where ID = :OLD_ID"));
    row.setRefreshSql(QStringLiteral("select ID, TARIH from BELGE where ID = :ID"));
    Binder binder(&row);
    binder.bind(&date, QStringLiteral("TARIH"));
    row.open();
    EXPECT_EQ(date.text().trimmed(), QString());

    // Setting the date from code counts as an edit too, so the post that follows has something to
    // write.
    date.setDate(QDate(2025, 3, 14));
    row.post();
    EXPECT_EQ(row.fieldByName(QStringLiteral("TARIH")).asDate(), QDate(2025, 3, 14));
    EXPECT_EQ(date.text(), QStringLiteral("14.03.2025"));

    // Cleared back to blank, the column is empty again, not a day of 1900.
    date.setDate(date.minimumDate());
    row.post();
    EXPECT_TRUE(row.fieldByName(QStringLiteral("TARIH")).isNull());
    row.next();
    EXPECT_EQ(date.text().trimmed(), QString());
}

// The filter box upper-cases both sides as the Turkish locale does, whether
// a text holds only the letters it maps at once or any other character.
TEST_F(ModelTest, TheFilterMatchesAsTheTurkishLocaleUpperCasesBothSides)
{
    // The texts cover the cases where upper-casing differs: dotted and dotless i, and ß, which
    // becomes two letters. Typed "i" turns into İ and finds istanbul, Çiğdem and İzmir, while "I"
    // finds only the IŞIK row. Both "ss" and "ß" find straße, since it folds to STRASSE.
    const QStringList texts{QStringLiteral("istanbul"), QStringLiteral("IŞIK ışık"), QStringLiteral("Çiğdem Öğüt"),
                            QStringLiteral("İzmir"), QStringLiteral("straße"), QStringLiteral("café µ ÿ")};
    Statement st(&tdb.db(), &tr);
    st.setSql(QStringLiteral("insert into BELGE (ID, ACIKLAMA) values (?, ?)"));
    for (int i = 0; i < texts.size(); ++i) {
        // IDs from 1001 up stay clear of the fixture's 1 to 600, and the select below takes just
        // these rows.
        st.setParams({1001 + i, texts.at(i)});
        st.execute();
    }
    ds.setSelectSql(QStringLiteral("select ID, ACIKLAMA from BELGE where ID > 1000 order by ID"));
    DataSetModel model(&ds);
    model.setColumns({{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
    DataSetFilterModel filter(&model);
    filter.setMatchedColumns({0});
    ds.open();
    while (model.canFetchMore({}))
        model.fetchMore({});
    // From here on tr is the locale and hides the fixture's transaction of the same name.
    const QLocale tr = qv::platform::forcedLocale();
    for (const QString& typed : {QStringLiteral("i"), QStringLiteral("I"), QStringLiteral("ı"), QStringLiteral("İ"),
                                 QStringLiteral("şık"), QStringLiteral("ğdem ö"), QStringLiteral("ss"),
                                 QStringLiteral("ß"), QStringLiteral("É"), QStringLiteral("µ"), QStringLiteral("Ÿ")}) {
        filter.setFilterText(typed);
        QStringList shown;
        for (int row = 0; row < filter.rowCount(); ++row)
            shown << filter.index(row, 0).data().toString();
        QStringList expected;
        // The texts were inserted in ID order and the select sorts by ID, so the two lists can be
        // compared in order as well as in content.
        for (const QString& t : texts)
            if (tr.toUpper(t).contains(tr.toUpper(typed)))
                expected << t;
        EXPECT_EQ(shown, expected) << typed.toStdString();
    }
}

// A filter on a budget of nothing: a text typed over rows fetched without
// one shows none of them at once and each as matchPending reaches it. With
// rows that change and rows that arrive meanwhile, it ends with exactly the
// rows a filter without a budget shows; a text after that, every row folded,
// is matched at once.
TEST_F(ModelTest, AFilterOnABudgetEndsWithTheRowsOfOneWithout)
{
    DataSetModel model(&ds);
    model.setColumns({{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), nullptr, true}});
    model.setBatchSize(250);
    // Both filters sit on one model, so each sees the same edits and arrivals, and the one without
    // a budget supplies the expected rows.
    DataSetFilterModel butceli(&model);
    DataSetFilterModel butcesiz(&model);
    QAbstractItemModelTester tester(&butceli, QAbstractItemModelTester::FailureReportingMode::Fatal);
    butceli.setMatchedColumns({0});
    butcesiz.setMatchedColumns({0});
    butceli.setFoldBudget(0);
    ds.open();
    // At least 300 rows are loaded before typing, which includes rows 1 and 100 edited below.
    while (model.rowCount() < 300)
        model.fetchMore({});
    // Lists the dataset rows behind the filter's rows, so two filters are compared by which rows
    // they show and not by how many.
    const auto satirlar = [](const DataSetFilterModel& f) {
        QList<int> rows;
        for (int row = 0; row < f.rowCount(); ++row)
            rows << f.dataSetRow(row);
        return rows;
    };
    const auto yaz = [&](const QString& text) {
        butceli.setFilterText(text);
        butcesiz.setFilterText(text);
    };
    yaz(QStringLiteral("e 1"));
    EXPECT_EQ(butceli.rowCount(), 0);
    ASSERT_TRUE(butceli.hasPending());
    // The deadline has already passed, yet the call must decide some rows, or a caller looping on
    // hasPending would never finish. Fewer than 100 decided rows leave row 100 still waiting when
    // it is edited.
    butceli.matchPending(QDeadlineTimer(0));
    EXPECT_GT(butceli.decidedRows(), 0);
    EXPECT_LT(butceli.decidedRows(), 100);
    // "belge 2", matched already, comes to show the text; "belge 101", still
    // waiting, stops showing it; the rest of the rows arrive after it.
    ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("belge 1 değişti")));
    ASSERT_TRUE(model.setData(model.index(100, 0), QStringLiteral("yok")));
    while (model.canFetchMore({}))
        model.fetchMore({});
    // The limit of 1000 turns a filter that makes no progress into a failed test instead of a
    // hang. More than 10 steps shows that the work really was split up.
    int adim = 0;
    for (; butceli.hasPending() && adim < 1000; ++adim)
        butceli.matchPending(QDeadlineTimer(0));
    EXPECT_GT(adim, 10);
    EXPECT_FALSE(butceli.hasPending());
    EXPECT_EQ(satirlar(butceli), satirlar(butcesiz));
    EXPECT_TRUE(satirlar(butceli).contains(1));
    EXPECT_FALSE(satirlar(butceli).contains(100));
    EXPECT_EQ(butceli.decidedRows(), 600);

    yaz(QStringLiteral("ge 59"));
    EXPECT_FALSE(butceli.hasPending());
    EXPECT_EQ(satirlar(butceli), satirlar(butcesiz));
    // "ge 59" is in "belge 59" and in "belge 590" to "belge 599", which makes 11 rows.
    EXPECT_EQ(butceli.rowCount(), 11);
}

// A big list's folded texts: unique texts, texts many rows share (kept once
// and referred to), empty cells between them and control characters in a
// text. Rows match exactly when one of their cells shows the text, also rows
// that arrive after the text is typed and rows changed after they matched.
TEST_F(ModelTest, TheFilterOverABigListMatchesExactlyWhatItsCellsShow)
{
    Statement st(&tdb.db(), &tr);
    st.setSql(QStringLiteral("insert into BELGE (ID, ACIKLAMA, TOPLAM, TARIH, SAAT, NOTLAR) values (?, ?, ?, ?, ?, ?)"));
    const int adet = 24000; // a few MB folded
    const QString dolgu(60, QChar(u'ş'));
    for (int i = 0; i < adet; ++i) {
        // Every fourth row has no note, and most others share theirs: i % 1200 gives rows 1 and
        // 1201 the same "hesap 1 ığüşöç". The multiples of 97 that are left get a tab and a line
        // break, as row 97 does with the number 2.
        const QVariant not_ = i % 4 == 0 ? QVariant()
                              : i % 97 == 0 ? QVariant(QStringLiteral("çizgi\tsekme\n%1").arg(i % 5))
                                            : QVariant(QStringLiteral("hesap %1 ığüşöç").arg(i % 1200));
        // The padding varies from 54 to 60 letters so the folded texts differ in length. The
        // amount is 7 * i with i % 100 as two decimals, so row 5 gets 35.05.
        st.setParams({10001 + i, QStringLiteral("satır %1 ").arg(i) + dolgu.left(60 - i % 7),
                      QStringLiteral("%1.%2").arg(i * 7).arg(i % 100, 2, 10, QChar(u'0')),
                      QDate(2025, 1, 1).addDays(i % 40), i % 50 == 0 ? QVariant(QTime(9, i % 60)) : QVariant(),
                      not_});
        st.execute();
    }
    ds.setSelectSql(QStringLiteral("select ID, ACIKLAMA, TOPLAM, TARIH, SAAT, cast(NOTLAR as varchar(100)) NOTLAR "
                                   "from BELGE where ID > 10000 order by ID"));
    // The fixture's refresh statement reads three columns only, so it is replaced together with
    // the select for the rows edited at the end.
    ds.setRefreshSql(QStringLiteral("select ID, ACIKLAMA, TOPLAM, TARIH, SAAT, cast(NOTLAR as varchar(100)) NOTLAR "
                                    "from BELGE where ID = :ID"));
    DataSetModel model(&ds);
    model.setColumns({{QStringLiteral("NOTLAR"), QStringLiteral("Not")},
                      {QStringLiteral("SAAT"), QStringLiteral("Saat")},
                      {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), nullptr, true},
                      {QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                      {QStringLiteral("TOPLAM"), QStringLiteral("Toplam")},
                      {QStringLiteral("NOTLAR"), QStringLiteral("Not")}});
    DataSetFilterModel filter(&model);
    // Column 0 is left out, but column 5 shows the same NOTLAR field, so notes are still matched.
    filter.setMatchedColumns({1, 2, 3, 4, 5});
    ds.open();
    filter.setFilterText(QStringLiteral("hesap 7 "));
    while (model.canFetchMore({}))
        model.fetchMore({});
    ASSERT_EQ(model.rowCount(), adet);

    const QLocale tr = qv::platform::forcedLocale();
    // Upper-cases the 120,000 matched cells once, rather than again for each typed text.
    QList<QStringList> hucreler(adet);
    for (int row = 0; row < adet; ++row)
        for (int col = 1; col <= 5; ++col)
            hucreler[row] << tr.toUpper(model.index(row, col).data().toString());
    const auto gosterilen = [&] {
        QList<int> rows;
        for (int row = 0; row < filter.rowCount(); ++row)
            rows << filter.dataSetRow(row);
        return rows;
    };
    // Works out the rows by searching each cell separately for the text without its outer blanks.
    // "ŞŞŞŞ 01.01.2025" therefore finds nothing: its halves stand in neighbouring cells, and a
    // match must not run from one cell into the next.
    const auto beklenen = [&](const QString& typed) {
        QList<int> rows;
        for (int row = 0; row < adet; ++row)
            if (std::any_of(hucreler[row].cbegin(), hucreler[row].cend(),
                            [&](const QString& h) { return h.contains(tr.toUpper(typed.trimmed())); }))
                rows << row;
        return rows;
    };
    // typed before most rows arrived
    EXPECT_EQ(gosterilen(), beklenen(QStringLiteral("hesap 7 ")));
    EXPECT_FALSE(gosterilen().isEmpty());
    for (const QString& typed :
         {QStringLiteral("HESAP 12"), QStringLiteral("ığüş"), QStringLiteral("ş"), QStringLiteral("03.02.2025"),
          QStringLiteral("SATIR 0 "), QStringLiteral("satır 23999 "), QStringLiteral("sekme"),
          QStringLiteral("çizgi\tsekme"), QStringLiteral("09:1"), QStringLiteral("1.234"),
          QStringLiteral("ŞŞŞŞ 01.01.2025"), QStringLiteral("ç 01.01"), QStringLiteral("yok böyle"),
          QStringLiteral("hesap 1199 "), QStringLiteral("hesap 850 "), QStringLiteral("hesap 9 ı")}) {
        filter.setFilterText(typed);
        EXPECT_EQ(gosterilen(), beklenen(typed)) << typed.toStdString();
    }

    // Rows changed after folding are matched by their new text only.
    for (int row : {1, 11000, 23998})
        ASSERT_TRUE(model.setData(model.index(row, 2), QStringLiteral("değişti %1").arg(row)));
    filter.setFilterText(QStringLiteral("DEĞİŞTİ"));
    EXPECT_EQ(gosterilen(), (QList<int>{1, 11000, 23998}));
    // The old text stood in that row's ACIKLAMA alone, so a hit here would come from a folded text
    // left over from before the edit.
    filter.setFilterText(QStringLiteral("satır 11000 "));
    EXPECT_TRUE(gosterilen().isEmpty());
    // The row next to an edited one must still be found by its own text.
    filter.setFilterText(QStringLiteral("satır 11001 "));
    EXPECT_EQ(gosterilen(), QList<int>{11001});
}

} // namespace

/*
 * Checks the stock movement window by inserting committed rows into STOK_HAREKET, opening the
 * window directly or through its opener functions, and reading back its data set, editors and
 * dialogs. The fixture supplies the depot that inserted rows refer to and resets the global state
 * that tests touch: the window pointer, the two filter flags and the source openers. Rows and
 * recording openers go in before the window is opened or clicked. The last test looks at the
 * server's query plan instead of at rows.
 */
#include "data/dataset.h"
#include "data/statement.h"
#include "shell/datamodule.h"
#include "shell/kaynakacici.h"
#include "stock/stok_bakiye.h"
#include "stock/stok_hareket.h"
#include "stock/stok_liste.h"
#include "accounts/cari_liste.h"
#include "tests/stock/stockfixture.h"
#include "tests/support/ekran.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace {

using qv::data::DataSet;
using qv::shell::Defter;

class StockMovements : public qv::test::StockFixture {
protected:
    // The base set-up runs first because the statements after it already use the database. The
    // depot key comes from the generator, so it cannot clash with a key drawn from the same
    // generator later.
    void SetUp() override
    {
        StockFixture::SetUp();
        depo = committed(QStringLiteral("select gen_id(GEN_DEPO_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into DEPO (ID, DEPO_ADI) values (?, 'Merkez')"), {depo});
    }

    void TearDown() override
    {
        // Closing leaves the actual destruction to a deferred delete event. No event loop runs
        // between tests, so the event is delivered by hand; otherwise the pointer checked next
        // could still be set.
        if (Frm_Stok_Hareket) {
            Frm_Stok_Hareket->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(Frm_Stok_Hareket, nullptr);
        EXPECT_EQ(Urun_Filtreli, 0);
        EXPECT_EQ(Cari_Filtreli, 0);
        // Openers registered by a test capture its local variables by reference. They are replaced
        // by empty ones so that no later click can call into a finished test.
        for (const char* yer : {"1", "2", "3", "4", "16"})
            qv::shell::kaynakAciciKaydet(Defter::Stok, QString::fromLatin1(yer), {});
        // The opener registered for kind 10 of family 1 is an entry of its own, so the loop above
        // does not clear it.
        qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("1"), {}, 10);
        StockFixture::TearDown();
    }

    // Adds a committed account whose code and title are both the given text, and returns its key
    // for use in Satir::cari.
    qint64 addAccount(const QString& unvani)
    {
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_CARI_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, ?, ?)"), {id, unvani, unvani});
        return id;
    }

    // Describes one ledger row for move(). The tests fill it by position, so the order of the
    // fields matters: {armut, 74, "3", 5, ali, date, 2} sets product, kind, family, back-link,
    // account, date and direction. Fields left out keep their defaults.
    struct Satir {
        qint64 stok;
        int tipi;
        QString islemYeri = QStringLiteral("1");
        qint64 ref = 0; // the back-link of the family
        qint64 cari = 0;
        QDate tarih = QDate(2025, 3, 1);
        int yon = 1;
        QString miktar = QStringLiteral("1");
        // Read only when the family is not "3". It lets a waybill row carry the key of its invoice
        // next to its own back-link.
        qint64 faturaRef = 0;
    };

    // A committed ledger row as the posting would leave it; returns its key.
    qint64 move(const Satir& s)
    {
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_STOK_HAREKET_ID, 1) from rdb$database")).toLongLong();
        // A key of 0 stands for "none" and is stored as NULL, so an unset link never looks like a
        // reference to row 0.
        auto orNull = [](qint64 v) { return v ? QVariant(v) : QVariant(); };
        const QString yer = s.islemYeri;
        // The family decides which column receives ref: "1" STOK_REF, "2" IRSALIYE_REF, "3"
        // FATURA_REF, "16" FIS_REF. With family "2", ref 801 and faturaRef 900 the row gets
        // IRSALIYE_REF 801 and FATURA_REF 900. Another family, such as "4", stores no ref. The
        // quantity travels as text and is cast by the server, which avoids a binary rounding on
        // the way.
        exec(QStringLiteral("insert into STOK_HAREKET (ID, STOK_ID, DEPO_ID, CARI_ID, TARIH, TIPI, GIRIS_CIKIS, MIKTAR, "
                            "ISLEM_YERI, STOK_REF, IRSALIYE_REF, FATURA_REF, FIS_REF, EVRAK_NO) "
                            "values (?, ?, ?, ?, ?, ?, ?, cast(? as numeric(18,4)), ?, ?, ?, ?, ?, ?)"),
             {id, s.stok, depo, orNull(s.cari), s.tarih, s.tipi, s.yon, s.miktar, yer,
              orNull(yer == QStringLiteral("1") ? s.ref : 0), orNull(yer == QStringLiteral("2") ? s.ref : 0),
              orNull(yer == QStringLiteral("3") ? s.ref : s.faturaRef), orNull(yer == QStringLiteral("16") ? s.ref : 0),
              QStringLiteral("E-%1").arg(id)});
        return id;
    }

    // Callers get a reference and must not delete the window; TearDown closes whatever
    // Frm_Stok_Hareket still points to.
    TFrm_Stok_Hareket& open()
    {
        auto* w = new TFrm_Stok_Hareket;
        w->show();
        return *w;
    }

    // The listed rows' keys, in the list's order.
    static QList<qint64> keys(DataSet* ds)
    {
        QList<qint64> out;
        for (int row = 0; row < ds->recordCount(); ++row)
            out << ds->valueAt(row, ds->fieldIndex(QStringLiteral("ID"))).toLongLong();
        return out;
    }

    // Returns the distinct kinds in ascending order. The sort has to come before std::unique,
    // which drops only neighbouring duplicates.
    static QList<int> kinds(DataSet* ds)
    {
        QList<int> out;
        for (int row = 0; row < ds->recordCount(); ++row)
            out << ds->valueAt(row, ds->fieldIndex(QStringLiteral("TIPI"))).toInt();
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    // Makes the row with this key the current one, which the source buttons then act on. A failed
    // ASSERT leaves only this helper, so the calling test carries on after reporting it.
    static void focus(TFrm_Stok_Hareket& w, qint64 id)
    {
        ASSERT_TRUE(w.Tbl_Stok_Liste->locate(QStringLiteral("ID"), id));
    }

    // Key of the depot inserted by SetUp; move() writes it into every row.
    qint64 depo = 0;
};

TEST_F(StockMovements, TheTickedKindsListOnlyRowsOfThoseKinds)
{
    const qint64 p = addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    // One row for each of seven kinds. Kind 51 is left out on purpose so that ticking it must give
    // an empty list.
    for (int tipi : {1, 10, 54, 74, 75, 161, 80})
        move({p, tipi});
    TFrm_Stok_Hareket& w = open();
    ASSERT_EQ(w.cb_tipi->count(), 24);

    // The criterion text is a blank followed by the ticked tags, joined by commas in the
    // selector's order. There 161 stands before 80, while kinds() sorts by number, so the third
    // case expects " 10,161,80" but lists 10, 80, 161. With nothing ticked the text is a lone
    // blank and all kinds are listed.
    const struct {
        QList<int> ticked;
        QString secilen;
        QList<int> listed;
    } cases[] = {
        {{74, 75}, QStringLiteral(" 74,75"), {74, 75}},
        {{1}, QStringLiteral(" 1"), {1}},
        {{10, 161, 80}, QStringLiteral(" 10,161,80"), {10, 80, 161}},
        {{51}, QStringLiteral(" 51"), {}},
        {{}, QStringLiteral(" "), {1, 10, 54, 74, 75, 80, 161}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secilen.toStdString());
        // One window serves all cases, so the ticks of the previous case are removed first.
        for (int tag : w.cb_tipi->tickedTags())
            w.cb_tipi->setTicked(tag, false);
        for (int tag : c.ticked)
            w.cb_tipi->setTicked(tag, true);
        w.cb_tipi->hidePopup();
        // The selector's order, not the order of ticking.
        EXPECT_EQ(w.Secilen_Tipler, c.secilen);
        // Ticking alone does not prove anything about the rows; this button reads the list again
        // with the new criterion.
        w.cxButton2->click();
        EXPECT_EQ(kinds(w.Tbl_Stok_Liste), c.listed);
    }
    expectQuiet();
}

TEST_F(StockMovements, FitsASmallScreen)
{
    // Created before the window is opened, and alive until the check is over, so the window is
    // both built and measured under the small screen.
    qv::test::KucukEkran ekran;
    qv::test::expectFits(open(), qv::test::kKucukEkran);
}

TEST_F(StockMovements, OpenersFilterByProductAccountOrCodeAndLockTheirEditors)
{
    const qint64 armut = addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    const qint64 elma = addProduct(QStringLiteral("E-1"), QStringLiteral("Elma"));
    const qint64 ali = addAccount(QStringLiteral("Ali"));
    // The dates differ so that newest first has one right answer: the product gives a2 (5
    // February) before a1 (5 January), the account gives e1 (6 January) before a1. The fourth row
    // has no account and must stay out of Ali's list, but it counts as the second row of E-1.
    const qint64 a1 = move({armut, 74, QStringLiteral("3"), 5, ali, QDate(2025, 1, 5), 2});
    const qint64 a2 = move({armut, 1, QStringLiteral("1"), 6, 0, QDate(2025, 2, 5)});
    const qint64 e1 = move({elma, 74, QStringLiteral("3"), 5, ali, QDate(2025, 1, 6), 2});
    move({elma, 70, QStringLiteral("3"), 7, 0, QDate(2025, 1, 7)});

    // Newest first, one product's rows only, its editors locked.
    Stok_Hareket_Urun(armut);
    ASSERT_NE(Frm_Stok_Hareket, nullptr);
    TFrm_Stok_Hareket& w = *Frm_Stok_Hareket;
    EXPECT_EQ(Urun_Filtreli, 1);
    EXPECT_EQ(keys(w.Tbl_Stok_Liste), (QList<qint64>{a2, a1}));
    EXPECT_FALSE(w.Sorgu_urun_kodu->isEnabled());
    EXPECT_FALSE(w.Sorgu_urun_adi->isEnabled());
    EXPECT_TRUE(w.Sorgu_cari->isEnabled());
    // "Temizle" leaves the product the list is for.
    w.cxButton4->click();
    w.cxButton2->click();
    EXPECT_EQ(keys(w.Tbl_Stok_Liste), (QList<qint64>{a2, a1}));
    // The window must really be gone before the next opener runs, so that the next checks look at
    // a fresh window and not at this one's locks.
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Urun_Filtreli, 0);

    Stok_Hareket_Cari(ali);
    ASSERT_NE(Frm_Stok_Hareket, nullptr);
    EXPECT_EQ(keys(Frm_Stok_Hareket->Tbl_Stok_Liste), (QList<qint64>{e1, a1}));
    EXPECT_FALSE(Frm_Stok_Hareket->Sorgu_cari->isEnabled());
    EXPECT_FALSE(Frm_Stok_Hareket->cxButton1->isEnabled());
    EXPECT_TRUE(Frm_Stok_Hareket->Sorgu_urun_kodu->isEnabled());
    Frm_Stok_Hareket->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The status list hands over a code and a name: typed criteria that stay
    // editable.
    Stok_Hareket_Urun_Kodu(QStringLiteral("E-1"), QStringLiteral("Elma"));
    ASSERT_NE(Frm_Stok_Hareket, nullptr);
    EXPECT_EQ(Frm_Stok_Hareket->Tbl_Stok_Liste->recordCount(), 2);
    EXPECT_TRUE(Frm_Stok_Hareket->Sorgu_urun_kodu->isEnabled());
    // The footer counts what is listed, once the first screen is shown.
    EXPECT_TRUE(Frm_Stok_Hareket->lbl_kayit_sayisi->text().isEmpty());
    // The text is filled in only after events have run, so the wait spins the event loop until it
    // appears. The two rows of E-1 make it "2".
    EXPECT_TRUE(QTest::qWaitFor([] { return !Frm_Stok_Hareket->lbl_kayit_sayisi->text().isEmpty(); }));
    EXPECT_EQ(Frm_Stok_Hareket->lbl_kayit_sayisi->text(), QStringLiteral("2"));
    expectQuiet();
}

TEST_F(StockMovements, TheOtherListsButtonsOpenTheList)
{
    // Registration comes first: the movement button of the product list is expected to be enabled
    // as soon as that list shows, and the two hooks asserted further down are expected to be set.
    registerStockMovementList();
    const qint64 p = addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    const qint64 ali = addAccount(QStringLiteral("Ali"));
    const qint64 m = move({p, 74, QStringLiteral("3"), 5, ali});
    // A second product without movements, so the list has more than one row and the button must
    // work on the one located.
    addProduct(QStringLiteral("B-1"), QStringLiteral("Boş"));

    auto* liste = new TFrm_Stok_Liste;
    liste->show();
    EXPECT_TRUE(liste->cxButton24->isEnabled());
    liste->cxButton2->click();
    ASSERT_TRUE(liste->liste()->locate(QStringLiteral("ID"), p));
    liste->cxButton24->click();
    ASSERT_NE(Frm_Stok_Hareket, nullptr);
    EXPECT_EQ(keys(Frm_Stok_Hareket->Tbl_Stok_Liste), QList<qint64>{m});
    // Both windows are closed before the events are sent, so one pass disposes of both.
    liste->close();
    Frm_Stok_Hareket->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(Stok_Hareket_Cari_Goster);
    ASSERT_TRUE(Stok_Bakiye_Urun_Hareket);
    Stok_Hareket_Cari_Goster(ali);
    ASSERT_NE(Frm_Stok_Hareket, nullptr);
    EXPECT_EQ(keys(Frm_Stok_Hareket->Tbl_Stok_Liste), QList<qint64>{m});
    // The hooks are global function pointers. They are cleared so that later tests do not find
    // this list registered.
    Stok_Hareket_Cari_Goster = nullptr;
    Stok_Bakiye_Urun_Hareket = nullptr;
    expectQuiet();
}

TEST_F(StockMovements, ARowOpensItsSourceByFamilyInTheModeOfTheButton)
{
    const qint64 p = addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    QStringList opened;
    // Builds an opener that opens nothing and only notes its name, the key it got and the mode,
    // "i" for viewing or "d" for editing, as in "fis 11 i". Returning true reports the source as
    // opened.
    auto recorder = [&opened](const char* ne) {
        return [&opened, ne](QWidget*, qint64 id, bool incele) {
            opened << QStringLiteral("%1 %2 %3").arg(QLatin1String(ne)).arg(id).arg(incele ? QStringLiteral("i") : QStringLiteral("d"));
            return true;
        };
    };
    qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("1"), recorder("fis"));
    // The last argument limits this opener to kind 10. Within family 1, the row of kind 1 must
    // reach "fis" and the row of kind 10 "transfer".
    qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("1"), recorder("transfer"), 10);
    qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("2"), recorder("irsaliye"));
    qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("3"), recorder("fatura"));
    qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("16"), recorder("perakende"));

    // An invoiced waybill and its invoice.
    exec(QStringLiteral("insert into FATURA (ID, TIPI, GIRIS_CIKIS, TARIH) values (900, 74, 2, current_date)"));
    exec(QStringLiteral("insert into IRSALIYE (ID, TIPI, GIRIS_CIKIS, TARIH) values (800, 54, 2, current_date)"));
    // Waybill 801 points to invoice 900 and waybill 800 to none. That link is the whole difference
    // between the two waybill cases below.
    exec(QStringLiteral("insert into IRSALIYE (ID, TIPI, GIRIS_CIKIS, TARIH, FATURA_ID) "
                        "values (801, 54, 2, current_date, 900)"));

    // Each case holds a row, the note expected from the view button, the one from the edit button,
    // and the messages of both clicks together. The invoiced waybill leads to invoice 900 either
    // way and says so at each click, hence the same message twice.
    const struct {
        Satir satir;
        QString incele;
        QString duzenle;
        QStringList mesajlar;
    } cases[] = {
        {{p, 1, QStringLiteral("1"), 11}, QStringLiteral("fis 11 i"), QStringLiteral("fis 11 d"), {}},
        {{p, 10, QStringLiteral("1"), 12}, QStringLiteral("transfer 12 i"), QStringLiteral("transfer 12 d"), {}},
        {{p, 54, QStringLiteral("2"), 800}, QStringLiteral("irsaliye 800 i"), QStringLiteral("irsaliye 800 d"), {}},
        {{p, 54, QStringLiteral("2"), 801, 0, QDate(2025, 3, 1), 2, QStringLiteral("1"), 900},
         QStringLiteral("fatura 900 i"),
         QStringLiteral("fatura 900 d"),
         {QStringLiteral("İrsaliye faturalandırılmış !"), QStringLiteral("İrsaliye faturalandırılmış !")}},
        {{p, 74, QStringLiteral("3"), 900}, QStringLiteral("fatura 900 i"), QStringLiteral("fatura 900 d"), {}},
        {{p, 162, QStringLiteral("16"), 13}, QStringLiteral("perakende 13 i"), QStringLiteral("perakende 13 d"), {}},
    };
    // Runs parallel to cases: ids[i] is the key of the row made from cases[i].
    QList<qint64> ids;
    for (const auto& c : cases)
        ids << move(c.satir);
    const qint64 uretim = move({p, 7, QStringLiteral("4")});

    TFrm_Stok_Hareket& w = open();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].incele.toStdString());
        opened.clear();
        dialogs.clear();
        focus(w, ids[i]);
        w.cxButton3->click();
        // Located again so that the second click does not depend on where the first one left the
        // list.
        focus(w, ids[i]);
        w.cxButton25->click();
        EXPECT_EQ(opened.join(u'|').toStdString(), (cases[i].incele + u'|' + cases[i].duzenle).toStdString());
        EXPECT_EQ(dialogs.texts().join(u'|').toStdString(), cases[i].mesajlar.join(u'|').toStdString());
    }

    // A family whose window the program lacks says so and opens nothing.
    opened.clear();
    dialogs.clear();
    focus(w, uretim);
    w.cxButton3->click();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("URT")));
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Bilgi"));
}

// The same fixture for a user who may view but not edit, given by the rights handed to the base
// fixture.
class StockMovementsViewOnly : public StockMovements {
protected:
    QStringList rights() const override { return {QStringLiteral("STOK"), QStringLiteral("INCELE")}; }
};

TEST_F(StockMovementsViewOnly, EditingIsRefusedWhileViewingStillOpens)
{
    const qint64 p = addProduct(QStringLiteral("A-1"), QStringLiteral("Armut"));
    move({p, 74, QStringLiteral("3"), 900});
    QList<bool> opened;
    qv::shell::kaynakAciciKaydet(Defter::Stok, QStringLiteral("3"), [&](QWidget*, qint64, bool incele) {
        opened << incele;
        return true;
    });
    TFrm_Stok_Hareket& w = open();
    // Editing comes first: it must be refused before any opener is called, so opened is still
    // empty. The single true at the end then stems from the view button alone.
    w.cxButton25->click();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Giriş Yetkiniz Yok !"));
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Uyarı"));
    w.cxButton3->click();
    EXPECT_EQ(opened, QList<bool>{true});
}

TEST_F(StockMovements, OneProductOrADateRangeIsReadThroughAnIndexInTheListsOrder)
{
    // The first screen must not wait for a sort of the whole result.
    TFrm_Stok_Hareket& w = open();
    // Prepares the list's current SQL in a statement of its own and returns the server's access
    // plan. In that text ORDER followed by an index name means rows are read in index order, and
    // SORT means the result is sorted first.
    const auto plan = [&] {
        qv::data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        st.setSql(w.Tbl_Stok_Liste->selectSql(), false);
        return st.plan();
    };
    // The cases build on one window in this order, so a setter first clears the criterion of the
    // case before it. Key 1 need not exist, because only the plan is examined, not the rows. A
    // date range is expected to use the same index as the unfiltered list.
    const struct {
        const char* what;
        std::function<void()> set;
        QString index;
    } cases[] = {
        {"all", [] {}, QStringLiteral("STOK_HAREKET_TARIH_ID_DESC")},
        {"product", [&] { w.urunIcin(1); }, QStringLiteral("STOK_HAREKET_STOK_TARIH_DESC")},
        {"account", [&] { w.Sorgu_stok_id.clear(); w.cariIcin(1); }, QStringLiteral("STOK_HAREKET_CARI_TARIH_DESC")},
        {"dates",
         [&] {
             w.Sorgu_cari_id.clear();
             w.Sorgu_ftarih->setDate(QDate(2025, 1, 1));
             w.Sorgu_etarih->setDate(QDate(2025, 12, 31));
         },
         QStringLiteral("STOK_HAREKET_TARIH_ID_DESC")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        // The button puts the new criteria into the SQL, so the plan is taken only afterwards.
        w.cxButton2->click();
        const QString p = plan();
        EXPECT_TRUE(p.contains(QStringLiteral("ORDER ") + c.index)) << p.toStdString();
        EXPECT_FALSE(p.contains(QStringLiteral("SORT"))) << p.toStdString();
    }
    expectQuiet();
}

} // namespace

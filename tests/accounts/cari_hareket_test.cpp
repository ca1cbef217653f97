/*
 * Exercises the account movement window through its widgets, against rows inserted straight into
 * CARI_HAREKET. A test writes its accounts and rows, opens the window, presses its buttons and
 * compares the grid's texts, the record count or the messages with values worked out by hand. The
 * open window, its mode and the openers registered for source documents are program-wide state, so
 * the fixtures' destructors put them back between tests. The last test checks the database's query
 * plan instead of the rows.
 */
#include "accounts/cari_hareket.h"
#include "accounts/cari_liste.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "platform/displayformat.h"
#include "shell/datamodule.h"
#include "shell/kaynakacici.h"
#include "tests/accounts/accountsfixture.h"
#include "tests/support/ekran.h"
#include "ui/bildirimler.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using qv::shell::Defter;

class AccountMovements : public qv::test::AccountsFixture {
protected:
    AccountMovements()
    {
        // DEGISTIR is needed next to INCELE because ARowOpensItsSourceByFamily presses the edit
        // button too; AccountMovementsViewOnly shows the refusal without it.
        loginWith({QStringLiteral("CARI"), QStringLiteral("DEGISTIR"), QStringLiteral("INCELE")});
    }

    ~AccountMovements() override
    {
        // Closing merely schedules the window's deletion, and no event loop runs here to carry it
        // out. Delivering the deferred deletes by hand destroys the window now, before the checks
        // below look at the globals.
        if (Frm_Cari_Hareket) {
            Frm_Cari_Hareket->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(Frm_Cari_Hareket, nullptr);
        EXPECT_EQ(Cari_Hareket_Modu, 0);
        // The recorders registered by a test hold a reference to its local list, which is gone by
        // now. Empty functions replace them so that a later test cannot call into it.
        for (const char* yer : {"1", "2", "3", "13", "14", "16"})
            qv::shell::kaynakAciciKaydet(Defter::Cari, QString::fromLatin1(yer), {});
    }

    // One ledger row to insert. The amounts are text, so a value such as 5.55 reaches the
    // database's numeric cast without passing through a double.
    struct Satir {
        qint64 cari;
        QString borc;
        QString alacak;
        QDate tarih;
        QDate vade = {};
        int islemYeri = 1;
        const char* bag = "CARI_FIS_ID";
        qint64 ref = 0;
        int tipi = 1;
    };

    // Draws the id first so that callers can find the row again with locate(). An unset due date
    // and a zero ref are stored as null. BORC_ALACAK comes from comparing the debit text with "0":
    // debit "0" and credit "30" store 2, debit "50" stores 1. A zero debit must therefore be
    // written exactly "0", not "0.00".
    qint64 move(const Satir& s)
    {
        const qint64 id =
            committed(QStringLiteral("select gen_id(GEN_CARI_HAREKET_ID, 1) from rdb$database")).toLongLong();
        // The back-link column is one of the test's own names.
        exec(QStringLiteral("insert into CARI_HAREKET (ID, CARI_ID, TARIH, VADE_TARIHI, TIPI, ISLEM_YERI, BORC_ALACAK, "
                            "BORC, ALACAK, %1) values (?, ?, ?, ?, ?, ?, ?, cast(? as numeric(18,4)), "
                            "cast(? as numeric(18,4)), ?)")
                 .arg(QLatin1String(s.bag)),
             {id, s.cari, s.tarih, s.vade.isValid() ? QVariant(s.vade) : QVariant(), s.tipi, s.islemYeri,
              s.borc == QStringLiteral("0") ? 2 : 1, s.borc, s.alacak, s.ref ? QVariant(s.ref) : QVariant()});
        return id;
    }

    // The caller does not delete the window; the fixture's destructor closes it through
    // Frm_Cari_Hareket.
    TFrm_Cari_Hareket& open()
    {
        auto* w = new TFrm_Cari_Hareket;
        w->show();
        return *w;
    }

    // The running balances the grid shows, top to bottom.
    static QStringList bakiyeler(TFrm_Cari_Hareket& w)
    {
        // Rows come from the grid's own model, so the filter box takes effect, while the column
        // number comes from w.model(). The two models must therefore number their columns alike.
        QAbstractItemModel* m = w.cxGrid1->model();
        const int col = w.model()->columnOf(QStringLiteral("BAKIYE"));
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->index(row, col).data().toString();
        return out;
    }

    // Asks the database for the balance instead of the window, formatted like the grid's text so
    // that the two compare as strings: 9755500 units at scale 4 give "975,55".
    QString balanceOf(qint64 cari)
    {
        const QVariant v = committed(QStringLiteral("select BAKIYE from SP_CARI_BAKIYE where CARI_KART_ID = ?"), {cari});
        return qv::platform::formatPicture(QStringLiteral(",0.00"), v.value<qv::data::Numeric>().units(),
                                           v.value<qv::data::Numeric>().scale());
    }
};

// A row's balance is the one above it plus its debit minus its credit: 1000, then +50 = 1050, -30
// = 1020, -20 = 1000, +5.55 = 1005.55.
TEST_F(AccountMovements, TheRunningBalanceFollowsTheShownRowsAndEndsAtTheAccountsBalance)
{
    const qint64 ahmet = addAccount(QStringLiteral("A1"), QStringLiteral("Ahmet Ticaret"));
    const qint64 berk = addAccount(QStringLiteral("B1"), QStringLiteral("Berk Gıda"));
    move({ahmet, QStringLiteral("1000"), QStringLiteral("0"), QDate(2025, 1, 1), QDate(2025, 3, 1)});
    move({berk, QStringLiteral("50"), QStringLiteral("0"), QDate(2025, 1, 2), QDate(2025, 1, 2)});
    move({ahmet, QStringLiteral("0"), QStringLiteral("30"), QDate(2025, 1, 3), QDate(2025, 1, 3)});
    move({berk, QStringLiteral("0"), QStringLiteral("20"), QDate(2025, 1, 4), QDate(2025, 1, 4)});
    move({ahmet, QStringLiteral("5.55"), QStringLiteral("0"), QDate(2025, 1, 5), QDate(2025, 1, 5)});

    TFrm_Cari_Hareket& w = open();
    EXPECT_EQ(bakiyeler(w), (QStringList{QStringLiteral("1.000,00"), QStringLiteral("1.050,00"),
                                          QStringLiteral("1.020,00"), QStringLiteral("1.000,00"),
                                          QStringLiteral("1.005,55")}));

    // The filter box keeps one account's rows: they add up alone, to the
    // balance the account has, and the footer sums what is shown.
    w.ed_filtre->setText(QStringLiteral("ahmet"));
    // Lower-case "ahmet" matches "Ahmet Ticaret". With Berk's rows hidden the sum starts afresh:
    // 1000, 1000 - 30 = 970, 970 + 5.55 = 975.55.
    EXPECT_EQ(bakiyeler(w), (QStringList{QStringLiteral("1.000,00"), QStringLiteral("970,00"),
                                          QStringLiteral("975,55")}));
    EXPECT_EQ(bakiyeler(w).last(), balanceOf(ahmet));
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("3"));
    w.ed_filtre->clear();
    EXPECT_EQ(bakiyeler(w).last(), QStringLiteral("1.005,55"));

    // By due date the balance adds up in that order.
    w.Sorgu_SIRALA->setCurrentIndex(w.Sorgu_SIRALA->findData(2));
    // Ahmet's first row is dated 1 January but due on 1 March, so it moves from first to last. The
    // sums become 50, 50 - 30 = 20, 20 - 20 = 0, 5.55 and 1005.55.
    w.cxButton2->click();
    EXPECT_EQ(bakiyeler(w), (QStringList{QStringLiteral("50,00"), QStringLiteral("20,00"), QStringLiteral("0,00"),
                                          QStringLiteral("5,55"), QStringLiteral("1.005,55")}));

    // A saved invoice tells the lists; this one reads itself again.
    move({berk, QStringLiteral("0"), QStringLiteral("5.55"), QDate(2025, 1, 6), QDate(2025, 1, 6), 2, "FATURA_ID"});
    // No button is pressed here; the notification alone must bring in the new row. It is due on 6
    // January and lands above the March row, so the last balance is still the total: 1005.55 -
    // 5.55 = 1000.
    qv::ui::bildir(qv::ui::Aile::Fatura, 1);
    EXPECT_EQ(bakiyeler(w).last(), QStringLiteral("1.000,00"));
    expectModalRunsClean();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AccountMovements, FitsASmallScreen)
{
    qv::test::KucukEkran ekran;
    qv::test::expectFits(open(), qv::test::kKucukEkran);
}

TEST_F(AccountMovements, OpenedForOneAccountListsItAloneWithItsCriteriaLocked)
{
    registerAccountMovementList();
    const qint64 ahmet = addAccount(QStringLiteral("A1"), QStringLiteral("Ahmet Ticaret"));
    const qint64 berk = addAccount(QStringLiteral("B1"), QStringLiteral("Berk Gıda"));
    move({ahmet, QStringLiteral("10"), QStringLiteral("0"), QDate(2025, 1, 1)});
    move({berk, QStringLiteral("20"), QStringLiteral("0"), QDate(2025, 1, 2)});
    move({ahmet, QStringLiteral("0"), QStringLiteral("4"), QDate(2025, 1, 3)});

    auto* liste = new TFrm_Cari_Liste;
    liste->show();
    ASSERT_TRUE(liste->cxButton24->isEnabled());
    liste->cxButton1->click();
    // The movement button works on the list's current row, so Ahmet has to be made current before
    // it is clicked.
    ASSERT_TRUE(liste->liste()->locate(QStringLiteral("ID"), ahmet));
    liste->cxButton24->click();
    liste->close();
    ASSERT_NE(Frm_Cari_Hareket, nullptr);
    TFrm_Cari_Hareket& w = *Frm_Cari_Hareket;
    EXPECT_EQ(Cari_Hareket_Modu, 1);
    // Two of the three rows are Ahmet's, and they end at 10 - 4 = 6.
    EXPECT_EQ(w.Tbl_Rapor1->recordCount(), 2);
    EXPECT_EQ(bakiyeler(w).last(), balanceOf(ahmet));
    for (QWidget* locked : std::initializer_list<QWidget*>{w.Sorgu_cari, w.cxButton1, w.Sorgu_grup_id, w.Sorgu_bolge_id})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    // Further queries keep to the account.
    w.cxButton2->click();
    EXPECT_EQ(w.Tbl_Rapor1->recordCount(), 2);
    // The fixture's destructor does not reset this global, so the test does.
    Cari_Hareket_Goster = nullptr;
}

// ISLEM_YERI selects the opener and the back-link column supplies the id handed to it. A row with
// 2 and FATURA_ID 900 must call the opener of "2" with 900.
TEST_F(AccountMovements, ARowOpensItsSourceByFamily)
{
    const qint64 ahmet = addAccount(QStringLiteral("A1"), QStringLiteral("Ahmet Ticaret"));
    // The documents the ledger's back-links must name.
    exec(QStringLiteral("insert into FATURA (ID, TIPI, GIRIS_CIKIS, TARIH) values (900, 74, 2, current_date)"));
    exec(QStringLiteral("insert into FIS (ID, TIPI, GIRIS_CIKIS, TARIH) values (700, 162, 2, current_date)"));
    exec(QStringLiteral("insert into KASA_FIS (ID, TIPI, GIRIS_CIKIS, TARIH) values (600, 90, 1, current_date)"));
    // Vouchers without an account or bank post nothing of their own.
    exec(QStringLiteral("insert into CARI_FIS (ID, TIPI, TARIH) values (11, 1, current_date)"));
    exec(QStringLiteral("insert into BANKA_FIS (ID, TIPI, TARIH) values (13, 133, current_date)"));

    QStringList opened;
    for (const char* yer : {"1", "2", "3", "13", "14", "16"}) {
        // Notes each call as place:id:mode, with "i" for viewing and "d" for editing, so one
        // string comparison covers the opener, the id, the mode and the number of calls.
        qv::shell::kaynakAciciKaydet(Defter::Cari, QString::fromLatin1(yer), [&opened, yer](QWidget*, qint64 id, bool incele) {
            opened << QStringLiteral("%1:%2:%3").arg(QLatin1String(yer)).arg(id).arg(incele ? QStringLiteral("i") : QStringLiteral("d"));
            return true;
        });
    }
    const struct {
        int yer;
        const char* bag;
        qint64 ref;
    } cases[] = {{1, "CARI_FIS_ID", 11}, {2, "FATURA_ID", 900}, {3, "KASA_FIS_ID", 600},
                 {13, "BANKA_FIS_ID", 13}, {14, "CS_ID", 14}, {16, "FIS_ID", 700}};
    QList<qint64> ids;
    // Keeps ids in step with cases, so ids[i] is the row made from cases[i]; the check at the end
    // relies on ids[3] being the BANKA_FIS_ID row.
    for (const auto& c : cases)
        ids << move({ahmet, QStringLiteral("1"), QStringLiteral("0"), QDate(2025, 1, 1), {}, c.yer, c.bag, c.ref});

    TFrm_Cari_Hareket& w = open();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].bag);
        opened.clear();
        ASSERT_TRUE(w.Tbl_Rapor1->locate(QStringLiteral("ID"), ids[i]));
        // Viewing comes first and editing second, which fixes the expected text, for example
        // "2:900:i|2:900:d".
        w.cxButton3->click();
        w.cxButton25->click();
        const QString beklenen = QStringLiteral("%1:%2:").arg(cases[i].yer).arg(cases[i].ref);
        EXPECT_EQ(opened.join(u'|').toStdString(), (beklenen + u'i' + u'|' + beklenen + u'd').toStdString());
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // A family the program has no window for yet says so and opens nothing.
    qv::shell::kaynakAciciKaydet(Defter::Cari, QStringLiteral("13"), {});
    opened.clear();
    ASSERT_TRUE(w.Tbl_Rapor1->locate(QStringLiteral("ID"), ids[3]));
    w.cxButton3->click();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("BNK")));
}

class AccountMovementsViewOnly : public qv::test::AccountsFixture {
protected:
    AccountMovementsViewOnly() { loginWith({QStringLiteral("CARI"), QStringLiteral("INCELE")}); }
    // The window is deleted outright rather than closed, so the mode is set back by hand. The
    // opener goes too, since it refers to a list local to the test.
    ~AccountMovementsViewOnly() override
    {
        delete Frm_Cari_Hareket;
        Cari_Hareket_Modu = 0;
        qv::shell::kaynakAciciKaydet(Defter::Cari, QStringLiteral("1"), {});
    }
};

TEST_F(AccountMovementsViewOnly, EditingIsRefusedWithTheMessage)
{
    const qint64 ahmet = addAccount(QStringLiteral("A1"), QStringLiteral("Ahmet Ticaret"));
    exec(QStringLiteral("insert into CARI_FIS (ID, TIPI, TARIH) values (5, 1, current_date)"));
    exec(QStringLiteral("insert into CARI_HAREKET (ID, CARI_ID, TARIH, ISLEM_YERI, CARI_FIS_ID, BORC) "
                        "values (1, ?, current_date, 1, 5, 1)"),
         {ahmet});
    QList<bool> opened;
    qv::shell::kaynakAciciKaydet(Defter::Cari, QStringLiteral("1"), [&](QWidget*, qint64, bool incele) {
        opened << incele;
        return true;
    });
    // The single row inserted above needs no locate() before the buttons are pressed.
    auto* w = new TFrm_Cari_Hareket;
    w->show();
    w->cxButton25->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Giriş Yetkiniz Yok !"));
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Uyarı"));
    w->cxButton3->click();
    // One entry, from the view button: the refused edit click did not reach the opener.
    EXPECT_EQ(opened, QList<bool>{true});
}

// In a Firebird plan, ORDER with an index name means the rows are read along that index, and SORT
// means they are fetched first and sorted afterwards. The four cases pair both orders with and
// without an account. Account 1 need not exist, because the plan belongs to the statement and not
// to its rows.
TEST_F(AccountMovements, EachOrderIsReadThroughAnIndexInThatOrder)
{
    TFrm_Cari_Hareket& w = open();
    const struct {
        int sirala;
        qint64 cari;
        const char* index;
    } cases[] = {{1, 0, "CARI_HAREKET_TARIH_ID"}, {2, 0, "CARI_HAREKET_VADE_ID"},
                 {1, 1, "CARI_HAREKET_CARI_TARIH"}, {2, 1, "CARI_HAREKET_CARI_VADE"}};
    w.Sorgu_ftarih->setDate(QDate(2025, 1, 1));
    w.Sorgu_etarih->setDate(QDate(2025, 12, 31));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        w.Sorgu_SIRALA->setCurrentIndex(w.Sorgu_SIRALA->findData(c.sirala));
        w.Sorgu_cari_id = c.cari ? QVariant(c.cari) : QVariant();
        // Runs the query with the criteria just set, so that selectSql() below returns the
        // statement for this case.
        w.cxButton2->click();
        qv::data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        st.setSql(w.Tbl_Rapor1->selectSql(), false);
        const QString plan = st.plan();
        EXPECT_TRUE(plan.contains(QStringLiteral("ORDER ") + QLatin1String(c.index))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("SORT"))) << plan.toStdString();
    }
}

} // namespace

/*
 * Drives the account list window the way a user would, through its command, criteria fields and
 * buttons, and checks the grid text, labels, dialogs and committed rows that result. A test stores
 * its accounts and movements first, opens the window, then clicks cxButton1 to run the query,
 * because opening alone lists nothing. The window is reached through the global Frm_Cari_Liste and
 * its rows through Frm_DataModule->Tbl_Cari_Liste, so the helpers work only while the window is
 * open. Dialog answers, file choices and handlers for modal cards are set up before the click that
 * needs them.
 */
#include "accounts/accountcommands.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_liste.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/choosers.h"
#include "platform/gridlayout.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/accountsfixture.h"
#include "tests/support/ekran.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using qv::data::DataSet;
using qv::data::FieldValue;

class AccountList : public qv::test::AccountsFixture {
protected:
    // Runs before each test body, because the list's buttons check the rights of the logged-in
    // user and would otherwise answer with a refusal.
    AccountList() { loginWith(kKullaniciYetkiColumns); }

    // Goes through the registered command, so the wiring of the command is exercised too. The
    // reference is valid until closeList(); a later call then yields a new window.
    TFrm_Cari_Liste& open()
    {
        registerAccountCommands();
        qv::shell::commands().action(QStringLiteral("Cari"), QStringLiteral("Cari Hesap Listesi"))->trigger();
        EXPECT_NE(Frm_Cari_Liste, nullptr);
        return *Frm_Cari_Liste;
    }

    // The shown column of a field, row by row.
    QStringList column(const QString& field)
    {
        // Reads the display text, not the raw value: a balance comes back as "750,25 " with its
        // trailing space, and a missing one as an empty string.
        qv::data::DataSetModel* m = Frm_Cari_Liste->model();
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->displayText(row, m->columnOf(field));
        return out;
    }

    // Closes the list as the user does; it is gone before the next event.
    void closeList()
    {
        Frm_Cari_Liste->close();
        // Deferred deletes are not handled by a plain processEvents() call, so they are delivered
        // explicitly here. Without this the global would still be set when the next open() runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Frm_Cari_Liste, nullptr);
    }

    // The row buttons act on the dataset's current row, so this chooses their target. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void moveTo(const QString& title)
    {
        ASSERT_TRUE(Frm_DataModule->Tbl_Cari_Liste->locate(QStringLiteral("UNVANI"), title));
    }
};

TEST_F(AccountList, OpensEmptyOnceAndListsByTitleOrDescendingCode)
{
    // Stored as B2, A1, C3, which matches neither expected listing, so the order checked below
    // cannot come from the order of insertion.
    addAccount(QStringLiteral("B2"), QStringLiteral("Çınar"));
    addAccount(QStringLiteral("A1"), QStringLiteral("Zeytin"));
    addAccount(QStringLiteral("C3"), QStringLiteral("Ceviz"));
    TFrm_Cari_Liste& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cari Hesaplar"));
    // Three accounts are stored, yet none shows until the query button is clicked.
    EXPECT_EQ(w.model()->rowCount(), 0);
    EXPECT_EQ(w.Sorgu_SIRALA->currentText(), QStringLiteral("Ünvana Göre"));
    // A second command keeps the one list.
    qv::shell::commands().action(QStringLiteral("Cari"), QStringLiteral("Cari Hesap Listesi"))->trigger();
    EXPECT_EQ(Frm_Cari_Liste, &w);

    w.cxButton1->click();
    // Turkish order: C, Ç, Z.
    EXPECT_EQ(column(QStringLiteral("UNVANI")),
              (QStringList{QStringLiteral("Ceviz"), QStringLiteral("Çınar"), QStringLiteral("Zeytin")}));
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("3"));
    w.Sorgu_SIRALA->setCurrentIndex(w.Sorgu_SIRALA->findText(QStringLiteral("Koda Göre")));
    w.cxButton1->click();
    EXPECT_EQ(column(QStringLiteral("KODU")),
              (QStringList{QStringLiteral("C3"), QStringLiteral("B2"), QStringLiteral("A1")}));
}

// Typed criteria are values bound to the statement: a quote is just a
// character, and Turkish letters match whatever their case.
TEST_F(AccountList, CriteriaMatchQuotesAndTurkishLettersAsTyped)
{
    addAccount(QStringLiteral("K'1"), QStringLiteral("O'NEİL TİCARET"), QStringLiteral("1234567890"));
    addAccount(QStringLiteral("K2"), QStringLiteral("IŞIK Elektrik"), QStringLiteral("9876543210"));
    addAccount(QStringLiteral("K3"), QStringLiteral("İnci Şekerleme"), QStringLiteral("12345678901"));
    addAccount(QStringLiteral("K4"), QStringLiteral("Oneil Gıda"));
    TFrm_Cari_Liste& w = open();
    // Each case names one field, the text typed into it and the titles expected in Turkish order.
    // The VKN case shows that a match may lie anywhere in the value: 4567890 ends 1234567890 and
    // sits inside 12345678901, but is not in 9876543210. The case with no titles holds SQL text
    // that no title contains.
    const struct {
        QLineEdit* editor;
        const char* text;
        QStringList titles;
    } cases[] = {
        {w.Sorgu_UNVANI, "o'neil", {QStringLiteral("O'NEİL TİCARET")}},
        {w.Sorgu_UNVANI, "ışık", {QStringLiteral("IŞIK Elektrik")}},
        {w.Sorgu_UNVANI, "inci ş", {QStringLiteral("İnci Şekerleme")}},
        {w.Sorgu_UNVANI, "') or 1=1 --", {}},
        {w.Sorgu_KODU, "k'", {QStringLiteral("O'NEİL TİCARET")}},
        {w.Sorgu_VKN, "4567890", {QStringLiteral("İnci Şekerleme"), QStringLiteral("O'NEİL TİCARET")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // All three fields are emptied, since text left by the previous case could still narrow
        // this one.
        for (QLineEdit* e : {w.Sorgu_KODU, w.Sorgu_UNVANI, w.Sorgu_VKN})
            e->clear();
        // The case texts are narrow UTF-8 literals; reading them as Latin-1 would garble letters
        // such as ı and ş.
        qv::test::typeText(c.editor, QString::fromUtf8(c.text));
        w.cxButton1->click();
        EXPECT_EQ(column(QStringLiteral("UNVANI")), c.titles);
    }
}

TEST_F(AccountList, GroupAndRegionCriteriaNarrowTheList)
{
    exec(QStringLiteral("insert into CARI_GRUP (PR_ID, PR_NAME) values (1, 'Bayiler')"));
    exec(QStringLiteral("insert into CARI_BOLGE (ID, BOLGE) values (7, 'Ege')"));
    const qint64 bayi = addAccount(QStringLiteral("1"), QStringLiteral("Bayi"));
    const qint64 egeli = addAccount(QStringLiteral("2"), QStringLiteral("Egeli"));
    addAccount(QStringLiteral("3"), QStringLiteral("Diğer"));
    // One account gets only a group, another only a region and the third neither, so each
    // criterion has exactly one right answer.
    exec(QStringLiteral("update CARI set CARI_GRUP_ID = 1 where ID = ?"), {bayi});
    exec(QStringLiteral("update CARI set BOLGE_ID = 7 where ID = ?"), {egeli});
    TFrm_Cari_Liste& w = open();
    w.Sorgu_GRUP_ID->setCurrentIndex(w.Sorgu_GRUP_ID->findText(QStringLiteral("Bayiler")));
    w.cxButton1->click();
    EXPECT_EQ(column(QStringLiteral("UNVANI")), QStringList{QStringLiteral("Bayi")});
    // The name is not stored on the account; it is looked up in CARI_GRUP through CARI_GRUP_ID.
    EXPECT_EQ(column(QStringLiteral("PR_NAME")), QStringList{QStringLiteral("Bayiler")});
    // Delete clears a lookup criterion.
    QTest::keyClick(w.Sorgu_GRUP_ID, Qt::Key_Delete);
    // Egeli has no group, so it can appear below only if the group criterion was really cleared by
    // the key.
    w.Sorgu_bolge_id->setCurrentIndex(w.Sorgu_bolge_id->findText(QStringLiteral("Ege")));
    w.cxButton1->click();
    EXPECT_EQ(column(QStringLiteral("UNVANI")), QStringList{QStringLiteral("Egeli")});
    EXPECT_EQ(column(QStringLiteral("BOLGE")), QStringList{QStringLiteral("Ege")});
}

TEST_F(AccountList, BalanceIsDebitsMinusCreditsOfThePostedMovements)
{
    const qint64 borclu = addAccount(QStringLiteral("1"), QStringLiteral("Borçlu"));
    const qint64 alacakli = addAccount(QStringLiteral("2"), QStringLiteral("Alacaklı"));
    addAccount(QStringLiteral("3"), QStringLiteral("Hareketsiz"));
    // Borçlu comes to 1000.50 - 250.25 = 750.25 and Alacaklı to 100 - 1234.10 = -1134.10.
    // Hareketsiz has no movements, and its balance is blank rather than zero.
    addMovement(borclu, QStringLiteral("1000.50"), QStringLiteral("0"));
    addMovement(borclu, QStringLiteral("0"), QStringLiteral("250.25"));
    addMovement(alacakli, QStringLiteral("100"), QStringLiteral("1234.10"));
    TFrm_Cari_Liste& w = open();
    w.cxButton1->click();
    // Title order: Alacaklı, Borçlu, Hareketsiz.
    EXPECT_EQ(column(QStringLiteral("BAKIYE")),
              (QStringList{QStringLiteral("-1.134,10 "), QStringLiteral("750,25 "), QString()}));
    for (const qint64 id : {borclu, alacakli}) {
        // fieldByName() reads the current row, so the dataset has to be moved to the account
        // first.
        ASSERT_TRUE(Frm_DataModule->Tbl_Cari_Liste->locate(QStringLiteral("ID"), id));
        // Compares the exact numeric with the one from SP_CARI_BAKIYE, which the rounded and
        // formatted grid text could not prove.
        EXPECT_EQ(Frm_DataModule->Tbl_Cari_Liste->fieldByName(QStringLiteral("BAKIYE")).asNumeric(),
                  committed(QStringLiteral("select BAKIYE from SP_CARI_BAKIYE where CARI_KART_ID = ?"), {id})
                      .value<qv::data::Numeric>());
    }
    // 750.25 - 1134.10 = -383.85; the blank balance adds nothing.
    EXPECT_EQ(w.lbl_bakiye_toplam->text(), QStringLiteral("-383,85 "));
}

// The list reads the kept balance rows; the statement it replaced summed each
// account's whole ledger. Both list the same accounts in the same order with
// the same balances, empty ones included, and the same total.
TEST_F(AccountList, KeptBalancesListWhatTheLedgerSumsListed)
{
    // The six accounts cover the ways a balance can arise: positive, negative, never moved,
    // movements deleted, a movement of zero, and debits equal to credits.
    const qint64 borclu = addAccount(QStringLiteral("10"), QStringLiteral("Borçlu"));
    addMovement(borclu, QStringLiteral("1000.50"), QStringLiteral("0"));
    addMovement(borclu, QStringLiteral("0"), QStringLiteral("250.25"));
    addMovement(addAccount(QStringLiteral("20"), QStringLiteral("Alacaklı")), QStringLiteral("100"),
                QStringLiteral("1234.10"));
    addAccount(QStringLiteral("30"), QStringLiteral("Hareketsiz"));
    // Its kept rows stay, back at zero: still no balance, as before.
    const qint64 silinen = addAccount(QStringLiteral("40"), QStringLiteral("Hareketleri Silinen"));
    addMovement(silinen, QStringLiteral("75"), QStringLiteral("0"));
    exec(QStringLiteral("delete from CARI_HAREKET where CARI_ID = ?"), {silinen});
    // A movement of nothing keeps no row, yet the ledger's sum is zero.
    addMovement(addAccount(QStringLiteral("50"), QStringLiteral("Sıfır Tutarlı")), QStringLiteral("0"),
                QStringLiteral("0"));
    // 40 - 40 gives a real zero, shown as "0,00 ", because the movements still exist. The account
    // whose movements were deleted shows a blank instead.
    const qint64 kapanan = addAccount(QStringLiteral("60"), QStringLiteral("Kapanan"));
    addMovement(kapanan, QStringLiteral("40"), QStringLiteral("0"));
    addMovement(kapanan, QStringLiteral("0"), QStringLiteral("40"));

    // The reference result. A SUM over no rows is null, so an account without movements gets a
    // null balance here, while one whose movements cancel out gets zero. The outer joins keep
    // accounts that have no group or region.
    const QString eski = QStringLiteral(
        "SELECT cari.*,cari_grup.pr_name , cari_bolge.bolge, "
        "(select sum(BORC)-sum(ALACAK) from CARI_HAREKET where cari_id=cari.id) as BAKIYE "
        " from CARI left outer join cari_grup on (cari.cari_grup_id = cari_grup.pr_id) "
        "left outer join cari_bolge on (cari.bolge_id = cari_bolge.id) ");
    const QStringList alanlar = {QStringLiteral("ID"), QStringLiteral("KODU"), QStringLiteral("UNVANI"),
                                 QStringLiteral("PR_NAME"), QStringLiteral("BOLGE"), QStringLiteral("BAKIYE")};
    // Turns a dataset into one text line per row, so that two datasets can be compared in content
    // and order at once. Null is written as "<null>" to keep it apart from zero and from empty
    // text.
    auto satirlar = [&](DataSet& ds) {
        QStringList out;
        for (int row = 0; row < ds.recordCount(); ++row) {
            QStringList satir;
            for (const QString& alan : alanlar) {
                const QVariant v = ds.valueAt(row, ds.fieldIndex(alan));
                satir << (v.isNull() ? QStringLiteral("<null>") : FieldValue(&ds.fieldDef(ds.fieldIndex(alan)), v).asString());
            }
            out << satir.join(u'|');
        }
        return out;
    };
    TFrm_Cari_Liste& w = open();
    // Pairs each choice in the sort box with the ORDER BY it must equal. The first text holds
    // Turkish letters and is decoded as UTF-8; the second is plain ASCII.
    for (const auto& [siralama, order] : {std::pair{"Koda Göre", " order by kodu collate pxw_turk DESC"},
                                          std::pair{"Ünvana Göre", " order by UNVANI collate pxw_turk"}}) {
        SCOPED_TRACE(siralama);
        w.Sorgu_SIRALA->setCurrentIndex(w.Sorgu_SIRALA->findText(QString::fromUtf8(siralama)));
        w.cxButton1->click();
        DataSet once(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        // The same ordering has to be appended, as the rows are compared position by position.
        once.setSelectSql(eski + QString::fromLatin1(order));
        once.open();
        EXPECT_EQ(satirlar(*Frm_DataModule->Tbl_Cari_Liste), satirlar(once));
        EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("6"));
        // Only two accounts contribute, 750.25 and -1134.10; the others are zero or null, so the
        // total is the same under both orders.
        EXPECT_EQ(w.lbl_bakiye_toplam->text(), QStringLiteral("-383,85 "));
    }
    // The last pass left the list in title order: Alacaklı, Borçlu, Hareketleri Silinen,
    // Hareketsiz, Kapanan, Sıfır Tutarlı. The two blanks are the accounts with no movements left,
    // the two zeros those whose movements sum to nothing.
    EXPECT_EQ(column(QStringLiteral("BAKIYE")),
              (QStringList{QStringLiteral("-1.134,10 "), QStringLiteral("750,25 "), QString(), QString(),
                           QStringLiteral("0,00 "), QStringLiteral("0,00 ")}));
}

// The document windows' balance panel: the kept rows give what the ledger's
// sums gave, zero for an account without movements.
TEST_F(AccountList, DocumentBalancePanelReadsTheKeptBalances)
{
    const qint64 cari = addAccount(QStringLiteral("1"), QStringLiteral("Borçlu"));
    addMovement(cari, QStringLiteral("300"), QStringLiteral("0"));
    addMovement(cari, QStringLiteral("0"), QStringLiteral("120.5"));
    const qint64 bos = addAccount(QStringLiteral("2"), QStringLiteral("Hareketsiz"));
    DataSet* panel = Frm_DataModule->Tbl_Fatura_Bakiye;
    // 300 - 120.5 = 179.5, compared at four decimals. Unlike the list, which leaves the balance
    // blank, the panel must give zeros for the account without movements.
    for (const auto& [id, borc, alacak, bakiye] :
         {std::tuple{cari, "300.0000", "120.5000", "179.5000"}, std::tuple{bos, "0.0000", "0.0000", "0.0000"}}) {
        // Closed before the parameter changes, so that open() runs the statement again for the new
        // account.
        panel->close();
        panel->setParam(QStringLiteral("cari_id"), id);
        panel->open();
        EXPECT_EQ(panel->fieldByName(QStringLiteral("TBORC")).asNumeric().toString(), QString::fromLatin1(borc));
        EXPECT_EQ(panel->fieldByName(QStringLiteral("TALACAK")).asNumeric().toString(), QString::fromLatin1(alacak));
        EXPECT_EQ(panel->fieldByName(QStringLiteral("BAKIYE")).asNumeric().toString(), QString::fromLatin1(bakiye));
    }
    // The dataset belongs to the data module, not to this test, so it is not left open.
    panel->close();
}

// With four decimals, 900000000000000 is held as 9.0e18, just below the signed 64-bit limit of
// about 9.22e18. Two of them make 1.8e19, which no longer fits.
TEST_F(AccountList, BalanceTotalBeyondTheNumberRangeIsAnErrorNotAWrappedSum)
{
    // each balance fits NUMERIC(18,4); their sum does not
    for (const char* code : {"1", "2"})
        addMovement(addAccount(QString::fromLatin1(code), QString::fromLatin1(code)), QStringLiteral("900000000000000"),
                    QStringLiteral("0"));
    TFrm_Cari_Liste& w = open();
    // the database sums the footer: its own overflow error, never a wrapped figure
    EXPECT_ANY_THROW(w.cxButton1->click());
    // A sum wrapped at 64 bits would come out negative, about -44674407370955.16, so a leading
    // minus sign would give it away.
    EXPECT_FALSE(w.lbl_bakiye_toplam->text().startsWith(u'-'));
}

TEST_F(AccountList, AccountWithMovementsIsNotDeletedUntilTheyAreGone)
{
    const qint64 id = addAccount(QStringLiteral("1"), QStringLiteral("Hareketli"));
    addAccount(QStringLiteral("2"), QStringLiteral("Kalan"));
    addMovement(id, QStringLiteral("10"), QStringLiteral("0"));
    TFrm_Cari_Liste& w = open();
    w.cxButton1->click();
    // Title order puts Hareketli before Kalan, but the target is chosen by name so that the test
    // does not depend on the row the query leaves current.
    moveTo(QStringLiteral("Hareketli"));
    w.cxButton4->click();
    // The refusal is the very first message: with movements present, the user is not asked to
    // confirm a deletion.
    EXPECT_EQ(dialogs.messages().value(0),
              (qv::platform::Message{qv::platform::MessageKind::Info,
                                     QStringLiteral("Hareket gören kayıt silinemez !\nÖncelikle hareketleri siliniz."),
                                     QStringLiteral("Bilgi"), qv::platform::MessageIcon::Information}));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI")).toInt(), 2);

    exec(QStringLiteral("delete from CARI_HAREKET where CARI_ID = ?"), {id});
    // Drops the recorded refusal, so that the texts compared further down hold just the two
    // questions.
    dialogs.clear();
    // The first click is answered no and must leave both accounts in place; the second is answered
    // yes and deletes.
    dialogs.queueAnswers({false, true});
    w.cxButton4->click();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI")).toInt(), 2);
    w.cxButton4->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                            QStringLiteral("Seçili kaydı silmek istiyor musunuz ?")}));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI where ID = ?"), {id}).toInt(), 0);
    // The query button is not clicked again, so the deletion itself has to bring the list up to
    // date.
    EXPECT_EQ(column(QStringLiteral("UNVANI")), QStringList{QStringLiteral("Kalan")});
}

TEST_F(AccountList, AccountNamedByADocumentIsKeptWithAClearMessage)
{
    const qint64 id = addAccount(QStringLiteral("1"), QStringLiteral("Siparişli"));
    // The account has no movements, so the movement check lets it through; what holds it is this
    // order row that names it.
    exec(QStringLiteral("insert into SIPARIS (ID, CARI_ID, TIPI, GIRIS_CIKIS) values (1, ?, 100, 2)"), {id});
    TFrm_Cari_Liste& w = open();
    w.cxButton1->click();
    dialogs.queueAnswer(true);
    w.cxButton4->click();
    // Entry 0 is the confirmation, answered yes above. The refusal comes after it as entry 1,
    // whereas an account with movements is refused before any question.
    EXPECT_EQ(dialogs.texts().value(1), QStringLiteral("Bu cari hesap belgelerde kullanıldığı için silinemez."));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI")).toInt(), 1);
}

TEST_F(AccountList, ButtonsNeedARowAndTheirRight)
{
    addAccount(QStringLiteral("1"), QStringLiteral("Tek"));
    TFrm_Cari_Liste& w = open();
    // Nothing queried yet: no row to work on.
    for (QPushButton* b : {w.cxButton36, w.cxButton2, w.cxButton3, w.cxButton4})
        b->click();
    // One message per button, and no card may have been opened for a row that does not exist.
    EXPECT_EQ(dialogs.texts(), QStringList(4, QStringLiteral("Kayıt bulunamadı !")));
    EXPECT_TRUE(modal.runs().isEmpty());

    dialogs.clear();
    // This user holds just the rights CARI and INCELE, enough to query the list and open a card
    // with cxButton3 but not for the other four buttons.
    addUser(QStringLiteral("bakan"), QStringLiteral("x"), {QStringLiteral("CARI"), QStringLiteral("INCELE")});
    loginAs(QStringLiteral("DEMO"), QStringLiteral("bakan"));
    // Queried first, so that a row exists and the messages below can come only from the missing
    // rights.
    w.cxButton1->click();
    for (QPushButton* b : {w.cxButton7, w.cxButton36, w.cxButton2, w.cxButton4})
        b->click();
    EXPECT_EQ(dialogs.texts(), QStringList(4, QStringLiteral("Giriş Yetkiniz Yok !")));
    // Registered before the click, because the handler runs while the card is open.
    onModal(QStringLiteral("Frm_Cari_Kart"), [](QDialog& d) { static_cast<TFrm_Cari_Kart&>(d).cxButton8->click(); });
    w.cxButton3->click();
    expectModalRunsClean();
    EXPECT_EQ(modal.runs().size(), 1);
}

TEST_F(AccountList, CopyKeepsTheCodeSoItIsRefusedUntilChanged)
{
    const qint64 id = addAccount(QStringLiteral("A1"), QStringLiteral("Asıl"), QStringLiteral("1234567890"));
    exec(QStringLiteral("update CARI set SEHIR = 'İzmir' where ID = ?"), {id});
    TFrm_Cari_Liste& w = open();
    w.cxButton1->click();
    onModal(QStringLiteral("Frm_Cari_Kart"), [this, id](QDialog& d) {
        auto& card = static_cast<TFrm_Cari_Kart&>(d);
        // The card already carries an ID of its own, so saving it adds an account instead of
        // overwriting the one copied.
        EXPECT_NE(Frm_DataModule->Tbl_Cari_Kart->fieldByName(QStringLiteral("ID")).asInteger(), id);
        EXPECT_EQ(card.DB_SEHIR->text(), QStringLiteral("İzmir"));
        // Saved unchanged at first: the code is still A1, so the save is refused, and the card
        // stays open for the correction below.
        card.bt_kaydet->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cari Kod Mevcut !")});
        card.DB_KODU->setFocus();
        // Selects the old code so that the typed A2 replaces it rather than being added to it.
        card.DB_KODU->selectAll();
        qv::test::typeText(card.DB_KODU, QStringLiteral("A2"));
        card.bt_kaydet->click();
    });
    w.cxButton36->click();
    expectModalRunsClean();
    // The original and its copy, which took the city over. The refused first save must not have
    // left a third row.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI where SEHIR = 'İzmir'")).toInt(), 2);
    // The list shows the saved copy at once.
    EXPECT_EQ(column(QStringLiteral("KODU")).size(), 2);
}

TEST_F(AccountList, LayoutIsStoredOnCloseAndRestoredOnOpenUnlessShiftIsHeld)
{
    bool shift = false;
    // The window asks this source whether Shift is held, so flipping the variable stands for
    // pressing or releasing the key.
    qv::platform::setShiftHeldSource([&shift] { return shift; });
    const QString file = QDir(programFolder()).filePath(QStringLiteral("Ayarlar/CariListe"));
    // Goes through the global on every call, because the window is destroyed and created again
    // several times in this test.
    auto unvanWidth = [] {
        QTableView* g = Frm_Cari_Liste->cxGrid1;
        return g->horizontalHeader()->sectionSize(Frm_Cari_Liste->model()->columnOf(QStringLiteral("UNVANI")));
    };

    TFrm_Cari_Liste* w = &open();
    QHeaderView* header = w->cxGrid1->horizontalHeader();
    // This is the logical column, which stays the same when sections are moved; moveSection()
    // takes visual positions, hence the conversion.
    const int bakiye = w->model()->columnOf(QStringLiteral("BAKIYE"));
    header->moveSection(header->visualIndex(bakiye), 0);
    header->resizeSection(w->model()->columnOf(QStringLiteral("UNVANI")), 333);
    // I_ISIM is hidden in the grid as built, so showing it is a change that the stored layout has
    // to carry.
    w->cxGrid1->setColumnHidden(w->model()->columnOf(QStringLiteral("I_ISIM")), false);
    closeList();
    ASSERT_TRUE(QFile::exists(file));

    // The previous window was deleted by closeList(), so both the window and the header pointer
    // must be fetched again.
    w = &open();
    header = w->cxGrid1->horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), bakiye);
    EXPECT_EQ(unvanWidth(), 333);
    EXPECT_FALSE(w->cxGrid1->isColumnHidden(w->model()->columnOf(QStringLiteral("I_ISIM"))));
    // Closed with Shift: the stored layout stays as it was.
    header->resizeSection(w->model()->columnOf(QStringLiteral("UNVANI")), 120);
    shift = true;
    closeList();
    // Released before reopening, since Shift held while opening would skip the restore. The width
    // must then be the stored 333, not the 120 set just before closing.
    shift = false;
    w = &open();
    EXPECT_EQ(unvanWidth(), 333);
    closeList();

    // Opened with Shift: the grid as built.
    shift = true;
    w = &open();
    // The layout file still has BAKIYE first and I_ISIM shown, so the original order and the
    // hidden column prove that it was not applied.
    EXPECT_EQ(w->cxGrid1->horizontalHeader()->logicalIndex(0), 0);
    EXPECT_TRUE(w->cxGrid1->isColumnHidden(w->model()->columnOf(QStringLiteral("I_ISIM"))));
}

TEST_F(AccountList, ExportWritesTheShownColumnsToAnXlsxFile)
{
    qv::platform::ScriptedChoosers choosers;
    // Keeps the previous choosers, because the scripted ones live on this test's stack.
    qv::platform::Choosers* old = qv::platform::setChoosers(&choosers);
    addAccount(QStringLiteral("1"), QStringLiteral("Aktarılan"));
    TFrm_Cari_Liste& w = open();
    w.cxButton1->click();
    const QString chosen = QDir(programFolder()).filePath(QStringLiteral("liste.xls"));
    choosers.queueAnswer(chosen);
    w.cxButton26->click();
    // Put back before the first ASSERT, which would end the test early and leave the global
    // pointing at a destroyed object.
    qv::platform::setChoosers(old);
    ASSERT_EQ(choosers.requests().size(), 1);
    EXPECT_EQ(choosers.requests()[0].filter, QStringLiteral("Microsoft Excel Belgesi (*.xlsx)|*.xlsx"));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    // The user picked liste.xls, but the export must write liste.xlsx so that the name agrees with
    // the format.
    QFile out(chosen + u'x');
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // A zip file: the spreadsheet's package.
    EXPECT_TRUE(out.read(2) == "PK");
}

} // namespace

namespace {

TEST_F(AccountList, F5QueriesAndTheWindowFitsASmallScreen)
{
    // Set up before the window is opened, so that the window is built for the small screen, and
    // kept until the test ends.
    qv::test::KucukEkran ekran;
    addAccount(QStringLiteral("1"), QStringLiteral("Tek"));
    TFrm_Cari_Liste& w = open();
    qv::test::expectFits(w, qv::test::kKucukEkran);
    // Made as small as it goes, its wrapped button rows still all show.
    w.resize(1, 1);
    // Lets the layout settle after the resize; the fit check would otherwise measure stale
    // positions.
    QCoreApplication::processEvents();
    qv::test::expectFits(w, qv::test::kKucukEkran);
    // Sent to a criteria field, where the user's focus would be. The query button is not clicked
    // in this test, so the row can come only from F5.
    QTest::keyClick(w.Sorgu_UNVANI, Qt::Key_F5);
    EXPECT_EQ(column(QStringLiteral("UNVANI")), QStringList{QStringLiteral("Tek")});
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("1"));
}

} // namespace

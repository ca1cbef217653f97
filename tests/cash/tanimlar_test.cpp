// The cash-box definitions, the bank card and the bank account list.

#include "accounts/accountcommands.h"
#include "accounts/banka_kart.h"
#include "accounts/banka_liste.h"
#include "accounts/kasa_kart.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/accountsfixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using qv::data::DataSet;

// Both deletion tests compare this with everything the dialogs said, so the cash-box window and
// the bank list must refuse with the identical text, line break included.
const QString kHareketGoren = QStringLiteral("Hareket gören kayıt silinemez !\nÖncelikle hareketleri siliniz.");

// Each test gets a freshly built fixture with its own login. Helpers put rows straight into the
// tables, the tests then drive the real windows, and results are checked both in the window's rows
// and by separate queries.
class CashBankDefinitions : public qv::test::AccountsFixture {
protected:
    CashBankDefinitions() { loginWith(kKullaniciYetkiColumns); }
    // The bank list is not modal and outlives the test body. This destructor runs before the base
    // fixture's, so the window goes first; deleting a null pointer is harmless in tests that never
    // open it.
    ~CashBankDefinitions() override { delete Frm_Banka_Liste; }

    // The key is drawn from the generator before the insert so that it can be returned and used as
    // KASA_ID in a voucher.
    qint64 addBox(const QString& name)
    {
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_KASA_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into KASA (ID, KASA) values (?, ?)"), {id, name});
        return id;
    }
    qint64 addBank(const QString& code, const QString& name)
    {
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_BANKA_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into BANKA (ID, BANKA_KODU, BANKA_ADI) values (?, ?, ?)"), {id, code, name});
        return id;
    }
    // In the balance test kind 131 adds to the account and 132 takes away. The amount is passed as
    // text, so no binary floating-point value is involved.
    void bankVoucher(qint64 bank, int kind, const char* amount)
    {
        exec(QStringLiteral("insert into BANKA_FIS (BANKA_ID, TIPI, TUTAR) values (?, ?, ?)"),
             {bank, kind, QString::fromLatin1(amount)});
    }
    // A table name cannot be a bound parameter, hence the text substitution. Rows posted but not
    // yet committed are not counted, which the tests of separate saving depend on.
    qint64 count(const char* table)
    {
        return committed(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toLongLong();
    }

    // The handler has to be registered before the window opens, because a modal window holds the
    // call until it is closed. The cast is unchecked, so the name given here must belong to a
    // TFrm_Kasa_Kart.
    void boxes(std::function<void(TFrm_Kasa_Kart&)> drive)
    {
        onModal(QStringLiteral("Frm_Kasa_Kart"), [drive](QDialog& d) { drive(static_cast<TFrm_Kasa_Kart&>(d)); });
        Kasa_Kart_Ac();
        expectModalRunsClean();
    }

    // The reference stays good until the fixture's destructor deletes the window.
    TFrm_Banka_Liste& bankList()
    {
        registerAccountCommands();
        qv::shell::commands().action(QStringLiteral("Banka"), QStringLiteral("Banka Hesap Listesi"))->trigger();
        EXPECT_NE(Frm_Banka_Liste, nullptr);
        return *Frm_Banka_Liste;
    }
    // Returns the text as displayed, in row order, so a comparison checks sorting and formatting
    // together, as with "70,00 " and its trailing space.
    QStringList column(const QString& field)
    {
        qv::data::DataSetModel* m = Frm_Banka_Liste->model();
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->displayText(row, m->columnOf(field));
        return out;
    }
    // Moves the dataset's current row, which the window's buttons act on. A failed ASSERT leaves
    // only this helper, not the calling test.
    void selectRow(const QString& code)
    {
        DataSet* ds = Frm_DataModule->Tbl_Banka_Liste;
        ASSERT_TRUE(ds->locate(QStringLiteral("BANKA_KODU"), code));
    }
};

// Saving the boxes commits their own rows only: a voucher left unsaved in a
// shared transaction by the window that opened them stays unsaved.
TEST_F(CashBankDefinitions, BoxesAreSavedAloneAndTheVoucherThatOpenedThemStaysOpen)
{
    DataSet* voucher = Frm_DataModule->Tbl_Banka_Fis;
    voucher->open();
    voucher->insert();
    voucher->fieldByName(QStringLiteral("TIPI")).setValue(131);
    // Posting writes the row into the open transaction without committing it, so the count of
    // BANKA_FIS below is still 0.
    voucher->post();

    boxes([](TFrm_Kasa_Kart& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Kasa Tanımları"));
        w.cxButton3->click();
        w.dataSet()->edit();
        w.dataSet()->fieldByName(QStringLiteral("KASA")).setValue(QStringLiteral("MERKEZ KASA"));
        w.cxButton1->click();
    });
    EXPECT_EQ(count("KASA"), 1);
    EXPECT_EQ(count("BANKA_FIS"), 0);
    voucher->transaction()->rollbackRetaining();
    voucher->close();
    // Counted again after the rollback: the box would be gone if it had been saved within the
    // voucher's transaction.
    EXPECT_EQ(count("KASA"), 1);
}

TEST_F(CashBankDefinitions, ABoxWithMovementsIsNotDeleted)
{
    const qint64 used = addBox(QStringLiteral("KULLANILAN"));
    addBox(QStringLiteral("BOŞ"));
    exec(QStringLiteral("insert into KASA_FIS (KASA_ID, TIPI, GIRIS_CIKIS, TUTAR) values (?, 92, 1, 5)"), {used});
    boxes([this](TFrm_Kasa_Kart& w) {
        DataSet* ds = w.dataSet();
        ASSERT_TRUE(ds->locate(QStringLiteral("KASA"), QStringLiteral("KULLANILAN")));
        w.cxButton4->click();
        EXPECT_EQ(dialogs.texts(), QStringList{kHareketGoren});
        ASSERT_TRUE(ds->locate(QStringLiteral("KASA"), QStringLiteral("BOŞ")));
        // The answer must be queued before the click, since the question is asked while the click
        // is being handled.
        dialogs.queueAnswer(true);
        w.cxButton4->click();
        // In this window the deletion is saved by a separate click; in the bank list the delete
        // button alone is enough.
        w.cxButton1->click();
    });
    EXPECT_EQ(count("KASA"), 1);
}

TEST_F(CashBankDefinitions, TheListShowsEachAccountsBalance)
{
    // Added as B2, B1, B3, so the expected code order cannot come from insertion order. B2 lands
    // in row 1 with 100 - 30 = 70, and B1 in row 0 with no balance.
    const qint64 used = addBank(QStringLiteral("B2"), QStringLiteral("Ziraat"));
    addBank(QStringLiteral("B1"), QStringLiteral("Çağdaş Bank"));
    addBank(QStringLiteral("B3"), QStringLiteral("Akbank"));
    bankVoucher(used, 131, "100");
    bankVoucher(used, 132, "30");

    TFrm_Banka_Liste& w = bankList();
    EXPECT_EQ(column(QStringLiteral("BANKA_KODU")), (QStringList{"B1", "B2", "B3"}));
    // 100 debit, 30 credit; an account without movements shows no balance
    EXPECT_EQ(column(QStringLiteral("BAKIYE"))[1], QStringLiteral("70,00 "));
    EXPECT_TRUE(column(QStringLiteral("BAKIYE"))[0].trimmed().isEmpty());
    EXPECT_TRUE(w.cxButton24->isEnabled());

    // The order is picked by the item's data, not its position, and applies on the next click. Ç
    // must sort before Z, which a plain comparison of character codes would not give.
    w.Sorgu_SIRALA->setCurrentIndex(w.Sorgu_SIRALA->findData(2));
    w.cxButton1->click();
    EXPECT_EQ(column(QStringLiteral("BANKA_ADI")),
              (QStringList{QStringLiteral("Akbank"), QStringLiteral("Çağdaş Bank"), QStringLiteral("Ziraat")}));

    // Lower-case "çağ" has to find "Çağdaş Bank", so the name search ignores case for Turkish
    // letters too.
    w.Sorgu_ADI->setText(QStringLiteral("çağ"));
    w.cxButton1->click();
    EXPECT_EQ(column(QStringLiteral("BANKA_KODU")), QStringList{"B1"});
}

TEST_F(CashBankDefinitions, AnAccountWithMovementsIsNotDeleted)
{
    const qint64 used = addBank(QStringLiteral("B1"), QStringLiteral("Garanti"));
    addBank(QStringLiteral("B2"), QStringLiteral("Boş"));
    bankVoucher(used, 131, "10");
    TFrm_Banka_Liste& w = bankList();
    selectRow(QStringLiteral("B1"));
    w.cxButton4->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kHareketGoren});
    selectRow(QStringLiteral("B2"));
    dialogs.queueAnswer(true);
    w.cxButton4->click();
    EXPECT_EQ(count("BANKA"), 1);
    EXPECT_EQ(column(QStringLiteral("BANKA_KODU")), QStringList{"B1"});
}

TEST_F(CashBankDefinitions, TheCardSavesAloneAndAViewedCardCannotBeSaved)
{
    TFrm_Banka_Liste& w = bankList();
    // a row of a voucher window pending in the shared transaction
    DataSet* voucher = Frm_DataModule->Tbl_Kasa_Fis;
    voucher->open();
    voucher->insert();
    voucher->post();

    onModal(QStringLiteral("Frm_Banka_Kart"), [](QDialog& d) {
        auto& card = static_cast<TFrm_Banka_Kart&>(d);
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Banka Hesap Kartı"));
        qv::test::typeText(card.DB_BANKA_KODU, QStringLiteral("B9"));
        qv::test::typeText(card.DB_BANKA_ADI, QStringLiteral("İş Bankası"));
        card.bt_kaydet->click();
    });
    w.cxButton7->click();
    expectModalRunsClean();
    EXPECT_EQ(committed(QStringLiteral("select BANKA_ADI from BANKA where BANKA_KODU = 'B9'")).toString(),
              QStringLiteral("İş Bankası"));
    EXPECT_EQ(count("KASA_FIS"), 0);
    voucher->transaction()->rollbackRetaining();
    voucher->close();
    // the list read itself again
    EXPECT_EQ(column(QStringLiteral("BANKA_KODU")), QStringList{"B9"});

    selectRow(QStringLiteral("B9"));
    // This handler serves the viewing button; the card is left by cancelling because saving and
    // starting a new one are both disabled.
    onModal(QStringLiteral("Frm_Banka_Kart"), [](QDialog& d) {
        auto& card = static_cast<TFrm_Banka_Kart&>(d);
        EXPECT_FALSE(card.bt_kaydet->isEnabled());
        EXPECT_FALSE(card.bt_yeni->isEnabled());
        card.bt_iptal->click();
    });
    w.cxButton3->click();
    expectModalRunsClean();
    // The viewing state is kept in globals shared by every opening of the card, so closing must
    // restore both or the next card would open locked.
    EXPECT_TRUE(Frm_DataModule->Tbl_Banka_Kart->canModify());
    EXPECT_EQ(Banka_Kart_Modu, 0);
}

// Only the exact text "True" lets a user start a new account.
TEST_F(CashBankDefinitions, ANewAccountNeedsTheAddRightExactly)
{
    qv::data::Transaction tr(Frm_DataModule_Firma->IBDatabase);
    qv::data::Statement st(Frm_DataModule_Firma->IBDatabase, &tr);
    // Differs from the accepted text only in the case of its first letter. Without a where clause
    // it covers whichever user is logged in.
    st.setSql(QStringLiteral("update KULLANICI set EKLE = 'true'"));
    st.execute();
    tr.commit();
    // The user rows were already loaded at login, so they are read again after the commit for the
    // changed right to be seen.
    Frm_DataModule_Firma->Tbl_Kullanicilar->refresh();
    TFrm_Banka_Liste& w = bankList();
    w.cxButton7->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    EXPECT_EQ(count("BANKA"), 0);
}

} // namespace

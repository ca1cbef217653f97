/*
 * Drives the settings window and the about box with real key presses and clicks, then checks what
 * reached the TANIMLAR table and the data module. Each test queues a function under the window's
 * name, and the scripted modal runner calls it when the window opens. Expectations inside that
 * function see the open window; those after it see the committed row, the number formats and the
 * next document number.
 */
#include "data/database.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/displayformat.h"
#include "shell/datamodule.h"
#include "shell/hakkinda.h"
#include "shell/passwords.h"
#include "shell/tanimlar.h"
#include "tests/support/aramakutusu.h"
#include "tests/shell/shellfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Logs in to a fresh company and opens its settings before each test, so every test starts from
// the template's values.
class SettingsWindow : public qv::test::ShellFixture {
protected:
    void SetUp() override
    {
        // The user and the company must be there before loginAs, which looks both up.
        addUser(QStringLiteral("admin"), qv::shell::hashPassword(QStringLiteral("x")), {QStringLiteral("YONETICI")});
        addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
        loginAs(QStringLiteral("DEMO"), QStringLiteral("admin"));
        // What the main window's start does.
        Frm_DataModule->Tbl_Tanimlar->open();
        Frm_DataModule->Para_Ondalik();
        Frm_DataModule->Miktar_Ondalik();
    }

    void exec(const QString& sql, const QVariantList& params = {})
    {
        qv::data::Transaction tr(Frm_DataModule->IBDatabase);
        qv::data::Statement st(Frm_DataModule->IBDatabase, &tr);
        st.setSql(sql);
        st.setParams(params);
        st.execute();
        tr.commit();
    }

    // Takes a column name, unlike the base's committed, which takes a whole statement and is
    // hidden by this one. There is no where clause, so the value is the first row's.
    QVariant committed(const QString& column)
    {
        qv::data::Transaction tr(Frm_DataModule->IBDatabase);
        // The column is one of this test's own names.
        const QVariant v =
            qv::data::selectValue(Frm_DataModule->IBDatabase, &tr, QStringLiteral("select %1 from TANIMLAR").arg(column));
        tr.commit();
        return v;
    }

    // Opens the window, lets drive work in it and checks that it closed cleanly: the window's
    // global is null again, the warehouse lookup is closed and no message box was shown. A test
    // that expects a message cannot use it as it is.
    void runSettings(std::function<void(TFrm_Tanimlar&)> drive)
    {
        // Queued before the open, because Tanimlar_Ac returns only after the modal run. The cast
        // relies on the queued name belonging to this window class.
        modal.queue(QStringLiteral("Frm_Tanimlar"), [drive](QDialog& d) { drive(static_cast<TFrm_Tanimlar&>(d)); });
        Tanimlar_Ac();
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
        EXPECT_EQ(Frm_Tanimlar, nullptr);
        EXPECT_FALSE(Frm_DataModule->Tbl_Depo_Lkp->isActive());
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    }
};

TEST_F(SettingsWindow, KaydetAppliesTheNewDecimalsAtOnce)
{
    ASSERT_EQ(Frm_DataModule->para_ondalik_format->decimals(), 2);
    runSettings([](TFrm_Tanimlar& w) {
        EXPECT_EQ(w.DB_PARA_ONDALIK->currentText(), QStringLiteral("2"));
        EXPECT_EQ(w.DB_PARA_ONDALIK->count(), 7);
        EXPECT_EQ(w.DB_MIKTAR_ONDALIK->count(), 5);
        // Each Down moves one item, so 2 becomes 3 and then 4; the single Up below takes the
        // quantity decimals to 1.
        QTest::keyClick(w.DB_PARA_ONDALIK, Qt::Key_Down);
        QTest::keyClick(w.DB_PARA_ONDALIK, Qt::Key_Down);
        EXPECT_EQ(w.DB_PARA_ONDALIK->currentText(), QStringLiteral("4"));
        QTest::keyClick(w.DB_MIKTAR_ONDALIK, Qt::Key_Up);
        w.Btn_Kaydet->click();
    });
    EXPECT_EQ(Frm_DataModule->para_ondalik_format->decimals(), 4);
    // Four decimals turn 1234.5 into 1.234,5000, with a dot for thousands and a comma for
    // decimals; the closing space is part of the format.
    EXPECT_EQ(Frm_DataModule->para_ondalik_format->format(1234.5), QStringLiteral("1.234,5000 "));
    EXPECT_EQ(Frm_DataModule->miktar_ondalik_format->decimals(), 1);
    EXPECT_EQ(committed(QStringLiteral("PARA_ONDALIK")).toInt(), 4);
    EXPECT_EQ(committed(QStringLiteral("MIKTAR_ONDALIK")).toInt(), 1);
}

TEST_F(SettingsWindow, CounterIsKeptBySaveOnlyAndNumberingGoesOnFromIt)
{
    // The cancelled round must come first: it expects the counter to be null still, which would no
    // longer hold after the saved one.
    for (const bool save : {false, true}) {
        runSettings([save](TFrm_Tanimlar& w) {
            w.DB_FATURA_NO->setFocus();
            QTest::keyClicks(w.DB_FATURA_NO, QStringLiteral("A00099"));
            // Enter moves on like Tab.
            QTest::keyClick(w.DB_FATURA_NO, Qt::Key_Return);
            EXPECT_EQ(w.focusWidget(), w.DB_IRSALIYE_NO);
            // F2 saves and F3 cancels. The key goes to the box that now has the focus, so it must
            // work from inside a box and not just from the buttons.
            QTest::keyClick(w.DB_IRSALIYE_NO, save ? Qt::Key_F2 : Qt::Key_F3);
        });
        auto* tanimlar = Frm_DataModule->Tbl_Tanimlar;
        // Both ways out must leave no edit pending on the shared settings dataset.
        EXPECT_EQ(tanimlar->state(), qv::data::DataSet::State::Browse);
        if (!save) {
            // Checked in the dataset and in the table, since the typed text could linger in the
            // open row without having been written.
            EXPECT_TRUE(tanimlar->fieldByName(QStringLiteral("FATURA_NO")).isNull());
            EXPECT_TRUE(committed(QStringLiteral("FATURA_NO")).isNull());
        } else {
            EXPECT_EQ(committed(QStringLiteral("FATURA_NO")).toString(), QStringLiteral("A00099"));
            // No_Turu is a global that Fis_No goes by, so it is set before the call. A00099 gives
            // A00100: the carry runs through the digits, and the letter and the width stay.
            No_Turu = 1;
            EXPECT_EQ(Frm_DataModule->Fis_No(), QStringLiteral("A00100"));
        }
    }
}

TEST_F(SettingsWindow, AClearedBoxIsStoredAsNullSoDefaultsComeBack)
{
    exec(QStringLiteral("update TANIMLAR set FATURA_NO = '000041', OZEL_FIYAT_1 = 'Bayi'"));
    // The update went past the open dataset, so it has to be read again before the window shows
    // the new values.
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();
    runSettings([](TFrm_Tanimlar& w) {
        EXPECT_EQ(w.DB_FATURA_NO->text(), QStringLiteral("000041"));
        for (QLineEdit* box : {w.DB_FATURA_NO, w.DB_OZEL_FIYAT_1}) {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        }
        w.Btn_Kaydet->click();
    });
    EXPECT_TRUE(committed(QStringLiteral("FATURA_NO")).isNull());
    EXPECT_TRUE(committed(QStringLiteral("OZEL_FIYAT_1")).isNull());
    No_Turu = 1;
    // With the counter null, numbering starts at 000001 and does not go on from the old 000041.
    EXPECT_EQ(Frm_DataModule->Fis_No(), QStringLiteral("000001"));
}

TEST_F(SettingsWindow, LookupsOfferWarehousesAccountsAndCashBoxesByName)
{
    // Merkez goes in before Ana Depo, so the order checked in the window can only come from the
    // names. IDs differ between the tables, so a box storing a row of the wrong table would show.
    exec(QStringLiteral("insert into DEPO (ID, DEPO_ADI) values (?, ?)"), {11, QStringLiteral("Merkez")});
    exec(QStringLiteral("insert into DEPO (ID, DEPO_ADI) values (?, ?)"), {12, QStringLiteral("Ana Depo")});
    exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, ?, ?)"),
         {21, QStringLiteral("P"), QStringLiteral("Perakende Müşteri")});
    // More accounts than the account box offers at first; the stored one
    // comes last by title and is shown all the same.
    for (int i = 0; i < 55; ++i)
        exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, ?, ?)"),
             {100 + i, QStringLiteral("A%1").arg(i), QStringLiteral("Ara Hesap %1").arg(i, 2, 10, QChar(u'0'))});
    exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, ?, ?)"), {22, QStringLiteral("Z"), QStringLiteral("Zafer Gıda")});
    exec(QStringLiteral("insert into KASA (ID, KASA) values (?, ?)"), {31, QStringLiteral("Merkez Kasa")});
    exec(QStringLiteral("insert into KASA (ID, KASA) values (?, ?)"), {32, QStringLiteral("POS")});
    exec(QStringLiteral("update TANIMLAR set HIZLI_SATIS_DEPO = 12, HIZLI_SATIS_CARI = 22"));
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();

    runSettings([](TFrm_Tanimlar& w) {
        EXPECT_EQ(w.DB_DEPO_ID->itemText(0), QStringLiteral("Ana Depo"));
        EXPECT_EQ(w.DB_DEPO_ID->itemText(1), QStringLiteral("Merkez"));
        EXPECT_EQ(w.DB_HIZLI_SATIS_DEPO->currentText(), QStringLiteral("Ana Depo"));
        // DEPO_ID was left null, so its box has nothing selected, while the quick sale box beside
        // it shows warehouse 12.
        EXPECT_EQ(w.DB_DEPO_ID->currentIndex(), -1);
        EXPECT_EQ(w.DB_HIZLI_SATIS_CARI->currentText(), QStringLiteral("Zafer Gıda"));
        // At least 57 accounts exist by now: 55 fillers and two named ones. The box must hold only
        // part of them, and account 21, which sorts after the fillers, is not offered until it is
        // searched for.
        EXPECT_LE(w.DB_HIZLI_SATIS_CARI->count(), 51);
        EXPECT_FALSE(qv::test::teklifler(w.DB_HIZLI_SATIS_CARI).contains(21));
        QTest::keyClicks(w.DB_DEPO_ID, QStringLiteral("Mer"));
        // The text is from the middle of Perakende Müşteri and in small letters, so the search
        // must match inside a title and ignore case.
        qv::test::aramaylaSec(w.DB_HIZLI_SATIS_CARI, QStringLiteral("akende m"), 21);
        QTest::keyClicks(w.DB_KREDI_KARTI_KASA, QStringLiteral("POS"));
        w.Btn_Kaydet->click();
    });
    // The boxes show names but store IDs: typing Mer picked Merkez, kept as 11. The quick sale
    // warehouse was not touched and must still be 12 after the save.
    EXPECT_EQ(committed(QStringLiteral("DEPO_ID")).toInt(), 11);
    EXPECT_EQ(committed(QStringLiteral("HIZLI_SATIS_DEPO")).toInt(), 12);
    EXPECT_EQ(committed(QStringLiteral("HIZLI_SATIS_CARI")).toInt(), 21);
    EXPECT_EQ(committed(QStringLiteral("KREDI_KARTI_KASA")).toInt(), 32);
    // A box left empty must stay null when the others are saved.
    EXPECT_TRUE(committed(QStringLiteral("NAKIT_KASA")).isNull());
}

using AboutBox = qv::test::ShellFixture;

TEST_F(AboutBox, ClosesWithEscAndWithKapat)
{
    // The second round also shows that the box can be opened again after it was closed.
    for (const bool esc : {true, false}) {
        modal.queue(QStringLiteral("FRMHAKKINDA"), [esc](QDialog& d) {
            auto& w = static_cast<TFRMHAKKINDA&>(d);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Hakkında"));
            // The frame has no close button, so Esc and Kapat are the ways out tried here.
            EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
            if (esc)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                w.Btn_Kapat->click();
            // Checked while the driver still runs, so the key or the click itself must have hidden
            // the window, not the end of the modal run.
            EXPECT_FALSE(w.isVisible());
        });
        Hakkinda_Ac();
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
        EXPECT_EQ(FRMHAKKINDA, nullptr);
    }
}

} // namespace

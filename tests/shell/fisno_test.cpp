/*
 * Checks how document numbers are drawn from the counters in the single TANIMLAR row, and how that
 * row's decimal settings reach the display formats. A test sets No_Turu, then calls Fis_No, which
 * returns the next number and also leaves it in Yeni_No under the same index. The counter itself
 * moves when a number is written back and Tr_Edit1 is committed. Reads through a second
 * transaction tell committed values from those merely posted.
 */
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/displayformat.h"
#include "shell/datamodule.h"
#include "shell/numbering.h"
#include "tests/shell/shellfixture.h"

namespace {

class FisNo : public qv::test::ShellFixture {
protected:
    FisNo()
    {
        addCompany(QStringLiteral("01"), QStringLiteral("2025_10_00_00"));
        addUser(QStringLiteral("u"), QStringLiteral("p"));
        loginAs(QStringLiteral("01"), QStringLiteral("u"));
    }

    // A separate transaction does not see what Tr_Edit1 has posted but not committed. The column
    // name is pasted into the SQL because an identifier cannot be bound as a parameter.
    QString committedCounter(const QString& column)
    {
        qv::data::Transaction other(Frm_DataModule->IBDatabase);
        return qv::data::selectValue(Frm_DataModule->IBDatabase, &other,
                                     QStringLiteral("select %1 from TANIMLAR").arg(column))
            .toString();
    }

    // Stands in for saving a document: the number Fis_No left in Yeni_No becomes the counter. Call
    // Fis_No for the same kind first. The retaining commit keeps the transaction and the open
    // table usable.
    void writeBack(int kind)
    {
        auto* t = Frm_DataModule->Tbl_Tanimlar;
        t->edit();
        t->fieldByName(counterColumn(kind)).setValue(Yeni_No[size_t(kind)]);
        t->post();
        Frm_DataModule->Tr_Edit1->commitRetaining();
    }
};

TEST_F(FisNo, AnEmptyCounterIsSeededAndNothingIsReservedUntilASave)
{
    No_Turu = 1;
    EXPECT_EQ(Frm_DataModule->Fis_No(), QStringLiteral("000001"));
    EXPECT_EQ(Frm_DataModule->Tbl_Tanimlar->fieldByName(QStringLiteral("FATURA_NO")).asString(), QStringLiteral("000000"));
    EXPECT_TRUE(committedCounter(QStringLiteral("FATURA_NO")).isEmpty()); // posted, not committed
    // Two documents numbered before either is saved get the same number.
    EXPECT_EQ(Frm_DataModule->Fis_No(), QStringLiteral("000001"));
    // Commits the seed and the number together, so the next call counts on from 000001 and gives
    // 000002.
    writeBack(1);
    EXPECT_EQ(committedCounter(QStringLiteral("FATURA_NO")), QStringLiteral("000001"));
    EXPECT_EQ(Frm_DataModule->Fis_No(), QStringLiteral("000002"));

    // A rollback takes an uncommitted seed away again.
    No_Turu = 2;
    EXPECT_EQ(Frm_DataModule->Fis_No(), QStringLiteral("000001"));
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
    // The rollback changes the database, not the row the table has already loaded, so the row must
    // be read again before the check.
    Frm_DataModule->Tbl_Tanimlar->fullRefresh();
    EXPECT_TRUE(Frm_DataModule->Tbl_Tanimlar->fieldByName(QStringLiteral("IRSALIYE_NO")).isNull());

    // Kinds run from 1 to 8; values on either side give an empty number.
    for (int kind : {0, 9, -1}) {
        No_Turu = kind;
        EXPECT_EQ(Frm_DataModule->Fis_No(), QString()) << kind;
    }
}

TEST_F(FisNo, EachKindHasItsOwnCounterAndAnEditedCounterCarriesOn)
{
    auto* t = Frm_DataModule->Tbl_Tanimlar;
    TFrm_DataModule::ensureOpen(t);
    t->edit();
    // The counter has a letter in front: A00099 carries to A00100, keeping both prefix and length.
    t->fieldByName(QStringLiteral("SIPARIS_NO")).setValue(QStringLiteral("A00099"));
    t->post();
    const char* columns[] = {"FATURA_NO", "IRSALIYE_NO", "SIPARIS_NO", "PORTFOYNO",
                             "BORDRONO",  "FIS_NO",      "HIZLI_SATIS_NO", "URETIM_NO"};
    for (int kind = 1; kind <= 8; ++kind) {
        // Kinds start at 1 and the array at 0, hence the shift by one.
        EXPECT_EQ(counterColumn(kind), QString::fromLatin1(columns[kind - 1]));
        No_Turu = kind;
        const QString expected = kind == 3 ? QStringLiteral("A00100") : QStringLiteral("000001");
        EXPECT_EQ(Frm_DataModule->Fis_No(), expected) << kind;
        EXPECT_EQ(Yeni_No[size_t(kind)], expected);
    }
}

TEST_F(FisNo, ACounterAnotherCopyMovedIsReadBeforeItMovesAgain)
{
    auto* t = Frm_DataModule->Tbl_Tanimlar;
    exec(QStringLiteral("update TANIMLAR set FATURA_NO = '000005', SIPARIS_NO = '000001'"));
    // The table loads 000005 here, before the next update. Counting from that loaded copy would
    // give 000006 instead of the expected 000011.
    TFrm_DataModule::ensureOpen(t);
    // Another copy saves invoices and orders meanwhile.
    exec(QStringLiteral("update TANIMLAR set FATURA_NO = '000010', SIPARIS_NO = '000003'"));

    No_Turu = 1;
    EXPECT_EQ(Frm_DataModule->Fis_No(), QStringLiteral("000011"));
    // FATURA_NO moves again behind the loaded row. Writing SIPARIS_NO must leave it at 000012;
    // saving the whole loaded row would put the older value back.
    exec(QStringLiteral("update TANIMLAR set FATURA_NO = '000012'"));
    Sayac_Yaz(t, QStringLiteral("SIPARIS_NO"), QStringLiteral("000004"));
    Frm_DataModule->Tr_Edit1->commitRetaining();
    EXPECT_EQ(committed(QStringLiteral("select FATURA_NO from TANIMLAR")).toString(), QStringLiteral("000012"));
    EXPECT_EQ(committed(QStringLiteral("select SIPARIS_NO from TANIMLAR")).toString(), QStringLiteral("000004"));

    // A saved number moves the counter only forward, and only in its shape.
    const struct {
        const char* number;
        bool moves;
        const char* after;
    } steps[] = {{"000011", false, "000012"},           {"000020", true, "000020"},
                 {"GIB2026000000001", false, "000020"}, {"00002A", false, "000020"},
                 {"000021", true, "000021"}};
    for (const auto& st : steps) {
        EXPECT_EQ(Sayac_Ilerlet(t, QStringLiteral("FATURA_NO"), QString::fromLatin1(st.number)), st.moves) << st.number;
        Frm_DataModule->Tr_Edit1->commitRetaining();
        EXPECT_EQ(committed(QStringLiteral("select FATURA_NO from TANIMLAR")).toString(), QString::fromLatin1(st.after))
            << st.number;
    }
    // An empty counter counts as 000000.
    EXPECT_TRUE(Sayac_Ilerlet(t, QStringLiteral("IRSALIYE_NO"), QStringLiteral("000003")));
}

TEST_F(FisNo, DecimalsComeFromTheSettingsRow)
{
    auto* t = Frm_DataModule->Tbl_Tanimlar;
    TFrm_DataModule::ensureOpen(t);
    // The order of the cases matters: the second expects the 4 and 3 that the first one set.
    const struct {
        QVariant money;
        QVariant quantity;
        int moneyDecimals;
        int quantityDecimals;
    } cases[] = {
        {4, 3, 4, 3},
        {7, 5, 4, 3},         // out of range: the formats stay as they were
        {QVariant(), QVariant(), 0, 0}, // NULL reads as 0
    };
    for (const auto& c : cases) {
        t->edit();
        t->fieldByName(QStringLiteral("PARA_ONDALIK")).setValue(c.money);
        t->fieldByName(QStringLiteral("MIKTAR_ONDALIK")).setValue(c.quantity);
        t->post();
        // The formats follow the row when these two are called, so they come after the post.
        Frm_DataModule->Para_Ondalik();
        Frm_DataModule->Miktar_Ondalik();
        EXPECT_EQ(Frm_DataModule->para_ondalik_format->decimals(), c.moneyDecimals);
        EXPECT_EQ(Frm_DataModule->miktar_ondalik_format->decimals(), c.quantityDecimals);
    }
    // The last case left 0 decimals. The number 123456789 with scale 2 is 1234567.89, which rounds
    // to 1.234.568, followed by a space.
    EXPECT_EQ(Frm_DataModule->para_ondalik_format->format(123456789, 2), QStringLiteral("1.234.568 "));
}

} // namespace

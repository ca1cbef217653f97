#include "shell/yenibelge.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/shell/shellfixture.h"

#include <QAction>

namespace {

using qv::shell::commands;

class NewDocuments : public qv::test::ShellFixture {
protected:
    // The two users differ in their rights: satis holds EKLE and both document rights, while bakan
    // holds FATURA alone and is the one to be refused.
    NewDocuments()
    {
        addCompany(QStringLiteral("01"), QStringLiteral("2025_10_00_00"));
        addUser(QStringLiteral("satis"), QStringLiteral("p"),
                {QStringLiteral("EKLE"), QStringLiteral("FATURA"), QStringLiteral("SIPARIS")}, QStringLiteral("Ayşe Kaya"));
        addUser(QStringLiteral("bakan"), QStringLiteral("p"), {QStringLiteral("FATURA")});
        for (const char* w : {"Fatura", "Siparis", "HizliSatis"}) {
            // Both callbacks capture this, so a test can change windowOpen after registration and
            // the next command sees the new value.
            qv::shell::setDocumentWindow(QString::fromLatin1(w), {[this] { return windowOpen; }, [this, w] {
                                                                       shown << QString::fromLatin1(w);
                                                                   }});
        }
        // The mode variables are globals and keep their values from one test to the next.
        Fatura_Modu = Siparis_Modu = Hizli_Satis_Modu = 0;
    }
    // The registry outlives the fixture, so empty entries replace callbacks that would point at a
    // destroyed object.
    ~NewDocuments() override
    {
        for (const char* w : {"Fatura", "Siparis", "HizliSatis"})
            qv::shell::setDocumentWindow(QString::fromLatin1(w), {});
    }

    void run(const char* area, const char* caption)
    {
        commands().action(QString::fromUtf8(area), QString::fromUtf8(caption))->trigger();
    }

    qlonglong rows(const QString& table)
    {
        // The header is posted in the open transaction, so count there.
        return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit,
                                     QStringLiteral("select count(*) from ") + table)
            .toLongLong();
    }

    QString column(qv::data::DataSet* ds, const char* name) { return ds->fieldByName(QString::fromLatin1(name)).asString(); }

    bool windowOpen = false;
    QStringList shown;
};

TEST_F(NewDocuments, EachKindPostsItsPresetsAndOpensItsWindowInEdit)
{
    loginAs(QStringLiteral("01"), QStringLiteral("satis"));
    auto* f = Frm_DataModule->Tbl_Fatura;
    // Rows differ where a mix-up is likely: 73 and 75 are both returns with direction 1 and mode
    // 0, yet they take different EF_GONDERIM_DURUM and EF_FATURA_TURU values.
    const struct {
        const char* caption;
        const char* tipi;
        const char* direction;
        const char* efDurum;
        const char* efTuru;
        int mode;
    } cases[] = {
        {"Alış Faturası", "70", "1", "4", "", 0},       {"Alış İade Faturası", "71", "2", "0", "IADE", 1},
        {"Satış Faturası", "74", "2", "0", "", 1},      {"Satış İade Faturası", "75", "1", "4", "IADE", 0},
        {"Toptan Satış İade Faturası", "73", "1", "0", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Cleared before each command, so that a 1 left by the previous kind cannot stand in for
        // one the command failed to set.
        Fatura_Modu = 0;
        run("Fatura", c.caption);
        ASSERT_EQ(shown.size(), 1);
        shown.clear();
        EXPECT_EQ(f->state(), qv::data::DataSet::State::Edit);
        EXPECT_EQ(column(f, "TIPI"), QString::fromLatin1(c.tipi));
        EXPECT_EQ(column(f, "GIRIS_CIKIS"), QString::fromLatin1(c.direction));
        EXPECT_EQ(f->fieldByName(QStringLiteral("TARIH")).asDate(), QDate::currentDate());
        EXPECT_FALSE(f->fieldByName(QStringLiteral("SAAT")).isNull());
        EXPECT_EQ(column(f, "EF_GONDERIM_DURUM"), QString::fromLatin1(c.efDurum));
        EXPECT_EQ(column(f, "EF_FATURA_TURU"), QString::fromLatin1(c.efTuru));
        EXPECT_TRUE(column(f, "EVRAK_NO").isEmpty()); // a number comes only with the wholesale invoice
        EXPECT_EQ(Fatura_Modu, c.mode);
        // Drops only the edit that was opened on the posted header; the row stays in the
        // transaction, which is why five rows are counted after the loop.
        f->cancel();
    }
    EXPECT_EQ(rows(QStringLiteral("FATURA")), 5);
    // Rolling back empties the table again, which shows that none of the commands committed its
    // header.
    Frm_DataModule->Tr_Edit->rollbackRetaining();
    EXPECT_EQ(rows(QStringLiteral("FATURA")), 0);
}

TEST_F(NewDocuments, NumberedKindsTakeTheNextNumberWithoutReservingIt)
{
    loginAs(QStringLiteral("01"), QStringLiteral("satis"));
    run("Fatura", "Toptan Satış Faturası");
    EXPECT_EQ(column(Frm_DataModule->Tbl_Fatura, "EVRAK_NO"), QStringLiteral("000001"));
    EXPECT_EQ(Fatura_Modu, 1);
    run("Siparis", "Alınan Sipariş (Satış)");
    EXPECT_EQ(column(Frm_DataModule->Tbl_Siparis, "EVRAK_NO"), QStringLiteral("000001"));
    EXPECT_EQ(column(Frm_DataModule->Tbl_Siparis, "TIPI"), QStringLiteral("100"));
    // The order shows 000001 while the stored counter still reads 000000: the number is the
    // counter plus one, and creating the document does not write it back.
    EXPECT_EQ(column(Frm_DataModule->Tbl_Tanimlar, "SIPARIS_NO"), QStringLiteral("000000"));
    EXPECT_EQ(Siparis_Modu, 1);

    // The till's sale: the user's full name, the quick-sale counter, and no
    // account when the settings name none (a row 0 would name nothing).
    run("HizliSatis", "Hızlı Satış");
    auto* f = Frm_DataModule->Tbl_Fatura;
    EXPECT_EQ(column(f, "TIPI"), QStringLiteral("80"));
    EXPECT_EQ(column(f, "ISLEM_YERI"), QStringLiteral("2"));
    EXPECT_EQ(column(f, "KULLANICI"), QStringLiteral("Ayşe Kaya"));
    EXPECT_EQ(column(f, "FIS_NO"), QStringLiteral("000001"));
    EXPECT_TRUE(f->fieldByName(QStringLiteral("CARI_ID")).isNull());
    EXPECT_EQ(Hizli_Satis_Modu, 1);
    // The list is not cleared between the three commands, so it also checks that each opened its
    // own window once and in this order.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Fatura"), QStringLiteral("Siparis"), QStringLiteral("HizliSatis")}));
}

TEST_F(NewDocuments, ARefusedRightOrAnOpenWindowCreatesNoRow)
{
    loginAs(QStringLiteral("01"), QStringLiteral("bakan"));
    run("Fatura", "Satış Faturası");
    run("Fatura", "Toptan Satış Faturası"); // the hidden menu's entry checks EKLE too
    // One message per refused command. bakan does hold FATURA, so it is the lack of EKLE that
    // stops both.
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Giriş Yetkiniz Yok !"), QStringLiteral("Giriş Yetkiniz Yok !")}));
    EXPECT_TRUE(shown.isEmpty());

    loginAs(QStringLiteral("01"), QStringLiteral("satis"));
    // satis has every right needed here, so the open window alone must stop the command.
    windowOpen = true;
    run("Fatura", "Satış Faturası");
    EXPECT_TRUE(shown.isEmpty());
    // Counted in the edit transaction, this covers the refused commands as well as the one stopped
    // by the open window.
    EXPECT_EQ(rows(QStringLiteral("FATURA")), 0);
}

} // namespace

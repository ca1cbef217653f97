/*
 * Checks that each report number leads to the right menu command, and that the report tree and the
 * template chooser act on it. The tree tests run as a user with rights to two areas only, and put
 * handlers into the shared command table that append their number to one list. A test picks nodes
 * by caption, presses the button or Return, and compares that list and the recorded messages with
 * what should have happened. The chooser test works on empty template files in the fixture's
 * program folder.
 */
#include "shell/commands.h"
#include "shell/passwords.h"
#include "shell/raporlar.h"
#include "shell/tanimlirapor.h"
#include "tests/shell/shellfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using qv::shell::commands;

// The numbers of the tree and the menu command each opens: the commands set
// their windows' kinds (stock report 8 for node 27, account report 7 for the
// fifth node of its group).
TEST(RaporAgaci, EachNumberOpensItsMenuCommand)
{
    const struct {
        int numara;
        const char* alan;
        const char* komut;
    } tablo[] = {
        {1, "CariRapor", "Cari Hesap Listesi"},       {7, "CariRapor", "Cari Hesap Ekstresi(Stoklu)"},
        {5, "CariRapor", "Bakiye Listesi"},           {8, "CariRapor", "Cari Hesap Özeti"},
        {20, "StokRapor", "Stok Listesi"},            {27, "StokRapor", "Stok Değer "},
        {29, "StokRapor", "Stok Sayım Listesi"},      {51, "IrsaliyeRapor", "İrsaliye Listesi (Detaylı)"},
        {73, "FaturaRapor", "Kdv Raporu -2"},         {74, "FaturaRapor", "Kdv İcmal"},
        {92, "KasaRapor", "Kasa Bakiye"},             {136, "BankaRapor", "Banka Hesap Özeti"},
    };
    for (const auto& t : tablo) {
        const RaporDugumu d = raporDugumu(t.numara);
        // Areas are plain ASCII, but captions hold Turkish letters, so the two need different
        // conversions.
        EXPECT_EQ(d.alan, QString::fromLatin1(t.alan)) << t.numara;
        EXPECT_EQ(d.komut, QString::fromUtf8(t.komut)) << t.numara;
    }
    // Most of these sit directly after a number the table maps, such as 9 after 8 or 93 after 92,
    // so a lookup that spills past its group is caught.
    for (int bos : {-1, 0, 9, 30, 75, 93, 137})
        EXPECT_TRUE(raporDugumu(bos).alan.isEmpty()) << bos;
}

class RaporAgaciPenceresi : public qv::test::ShellFixture {
protected:
    void SetUp() override
    {
        // No right for the cash area: the refusal test depends on that.
        addUser(QStringLiteral("u"), qv::shell::hashPassword(QStringLiteral("x")),
                {QStringLiteral("CARI"), QStringLiteral("STOK")});
        addCompany(QStringLiteral("DEMO"), QStringLiteral("DEMO"));
        loginAs(QStringLiteral("DEMO"), QStringLiteral("u"));
        // n is captured by value because the handler runs long after the loop has ended.
        for (int n : {1, 7, 20, 21, 27})
            ac(n, [this, n] { acilan << n; });
        // Account report 2 has no window yet.
        ac(2, nullptr);
    }
    void TearDown() override
    {
        // The handlers hold this fixture's pointer while the command table outlives it, so they
        // must be cleared here. 90 is in the list because the refusal test registers it.
        for (int n : {1, 7, 20, 21, 27, 90})
            ac(n, nullptr);
    }
    void ac(int n, std::function<void()> f)
    {
        const RaporDugumu d = raporDugumu(n);
        commands().setHandler(d.alan, d.komut, std::move(f));
    }
    QTreeWidgetItem* dugum(TFrm_Raporlar& w, const QString& baslik)
    {
        // Reports sit below their groups, hence the recursive search; an unknown caption gives
        // null.
        const auto l = w.TreeView1->findItems(baslik, Qt::MatchExactly | Qt::MatchRecursive);
        return l.isEmpty() ? nullptr : l.first();
    }
    QList<int> acilan;
};

TEST_F(RaporAgaciPenceresi, OpensTheSelectedReportAndGroupsSelectTheirFirst)
{
    TFrm_Raporlar w;
    w.show();
    EXPECT_EQ(w.TreeView1->currentItem()->text(0), QStringLiteral("Cari Hesap Listesi"));
    QTest::keyClick(w.TreeView1, Qt::Key_Return);
    EXPECT_EQ(acilan, QList<int>{1});

    w.TreeView1->setCurrentItem(dugum(w, QStringLiteral("Ürün")));
    EXPECT_EQ(w.TreeView1->currentItem()->text(0), QStringLiteral("Stok Listesi"));
    // Moving to another group folds the one that was left.
    EXPECT_FALSE(dugum(w, QStringLiteral("Cari Hesap"))->isExpanded());
    w.TreeView1->setCurrentItem(dugum(w, QStringLiteral("Stok Değer ")));
    w.bt_raporla->click();
    w.TreeView1->setCurrentItem(dugum(w, QStringLiteral("Cari Hesap Ekstresi(Stoklu)")));
    w.bt_raporla->click();
    // The list is cumulative: 1 came from the Return key, 27 and 7 from the button.
    EXPECT_EQ(acilan, (QList<int>{1, 27, 7}));

    // A report without its window is greyed and opens nothing; the cheque
    // group has none.
    EXPECT_FALSE(dugum(w, QStringLiteral("Cari Fiş Listesi"))->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(dugum(w, QStringLiteral("Stok Fiş Listesi"))->flags() & Qt::ItemIsEnabled);
    w.TreeView1->setCurrentItem(dugum(w, QStringLiteral("Çek/Senet")));
    // -1 means that no report is selected, so the click below must leave the count at 3.
    EXPECT_EQ(w.seciliNumara(), -1);
    w.bt_raporla->click();
    EXPECT_EQ(acilan.size(), 3);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

// The rights of the report's area are checked as the menu checks them.
TEST_F(RaporAgaciPenceresi, AReportOfAnAreaTheUserMayNotEnterIsRefused)
{
    // With a handler in place the report does have a window, so only the missing right can stop
    // it.
    const RaporDugumu kasa = raporDugumu(90);
    commands().setHandler(kasa.alan, kasa.komut, [this] { acilan << 90; });
    TFrm_Raporlar w;
    w.show();
    w.TreeView1->setCurrentItem(dugum(w, QStringLiteral("Kasa Hareket")));
    w.bt_raporla->click();
    EXPECT_TRUE(acilan.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
}

// The chooser lists the program's templates only, the label folder first
// for the label printer.
TEST_F(RaporAgaciPenceresi, TheChooserListsTheTemplatesOfTheRaporFolder)
{
    const QDir program(programFolder());
    program.mkpath(QStringLiteral("Rapor/Barkod"));
    for (const char* ad : {"Rapor/Fatura.fr3", "Rapor/Barkod/barkod1.fr3", "Rapor/Barkod/hizlibarkod.fr3",
                           "Rapor/Barkod/notlar.txt"}) {
        // Empty files are enough, since only names and folders are compared here.
        QFile f(program.filePath(QString::fromLatin1(ad)));
        f.open(QIODevice::WriteOnly);
    }
    // Has to be set before the window is built, which starts in the label folder because of it.
    Tasarim_Turu = 1;
    auto* w = new TFRMTANIMLIRAPOR();
    w->show();
    EXPECT_EQ(w->FileListBox1->count(), 2);
    EXPECT_EQ(w->seciliDosya(), program.filePath(QStringLiteral("Rapor/Barkod/barkod1.fr3")));
    // This path resolves to the program folder itself, above Rapor, where nothing may be listed.
    w->klasoreGit(program.filePath(QStringLiteral("Rapor/Barkod/../..")));
    EXPECT_EQ(w->FileListBox1->count(), 0);
    w->klasoreGit(program.filePath(QStringLiteral("Rapor")));
    EXPECT_EQ(w->seciliDosya(), program.filePath(QStringLiteral("Rapor/Fatura.fr3")));
    w->bt_kapat->click();
    // The closed window is deleted through the event loop; this runs the deletion now, and w must
    // not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tasarim_Turu, 0);
}

} // namespace

#include "ui/akislayout.h"
#include "ui/bildirimler.h"
#include "ui/pencere.h"
#include "tests/support/ekran.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using qv::ui::Aile;

namespace {

class Deneme;
Deneme* Frm_Deneme = nullptr;

class Deneme : public qv::ui::Pencere<QWidget> {
public:
    Deneme() = default;
    void FormShow() override { ++gosterim; }
    void FormClose() override { ++kapanis; }
    bool FormCloseQuery() override { return kapanabilir; }

    int gosterim = 0;
    int kapanis = 0;
    bool kapanabilir = true;

    using Pencere::kapanisiBitir;

private:
    qv::ui::TekOrnek<Deneme> m_tek{Frm_Deneme, this};
};

} // namespace

TEST(Pencere, ShowsOnceClosesOnceAndClearsItsPointer)
{
    auto w = std::make_unique<Deneme>();
    EXPECT_EQ(Frm_Deneme, w.get());
    w->show();
    w->hide();
    w->show();
    EXPECT_EQ(w->gosterim, 1);

    w->kapanabilir = false;
    EXPECT_FALSE(w->close());
    EXPECT_EQ(w->kapanis, 0);
    w->kapanabilir = true;
    EXPECT_TRUE(w->close());
    w->show();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(w->kapanis, 1);

    w.reset();
    EXPECT_EQ(Frm_Deneme, nullptr);
}

TEST(Pencere, AWindowFreedWithoutACloseStillRunsFormCloseOnce)
{
    Deneme w;
    w.kapanabilir = false;
    w.kapanisiBitir();
    w.kapanisiBitir();
    EXPECT_EQ(w.kapanis, 1);
    w.kapanabilir = true;
    EXPECT_TRUE(w.close());
    EXPECT_EQ(w.kapanis, 1);
}

TEST(Pencere, AnOlderWindowLeavesANewerOnesPointer)
{
    auto eski = std::make_unique<Deneme>();
    auto yeni = std::make_unique<Deneme>();
    eski.reset();
    EXPECT_EQ(Frm_Deneme, yeni.get());
}

TEST(Pencere, APointerTakenLateOrOnlyWhenFreeIsClearedOnlyByItsHolder)
{
    QObject* genel = nullptr;
    {
        QObject ilk;
        qv::ui::TekOrnek<QObject> ilkTek(genel);
        EXPECT_EQ(genel, nullptr); // not before the window is built
        ilkTek.tut(&ilk, true);
        EXPECT_EQ(genel, &ilk);
        {
            QObject ikinci;
            qv::ui::TekOrnek<QObject> ikinciTek(genel);
            ikinciTek.tut(&ikinci, true);
            EXPECT_EQ(genel, &ilk); // taken already: left alone
        }
        EXPECT_EQ(genel, &ilk);
    }
    EXPECT_EQ(genel, nullptr);
}

TEST(Bildirimler, EveryListenerOfTheFamilyHearsUntilItIsGone)
{
    std::vector<qint64> birinci, ikinci;
    auto a = std::make_unique<QObject>();
    auto b = std::make_unique<QObject>();
    qv::ui::dinle(a.get(), Aile::Fatura, [&](qint64 id) { birinci.push_back(id); });
    qv::ui::dinle(b.get(), Aile::Fatura, [&](qint64 id) { ikinci.push_back(id); });
    qv::ui::dinle(b.get(), Aile::Stok, [&](qint64) { ADD_FAILURE() << "another family"; });

    qv::ui::bildir(Aile::Fatura, 7);
    a.reset();
    qv::ui::bildir(Aile::Fatura, 8);
    qv::ui::bildir(Aile::Cari, 9);

    EXPECT_EQ(birinci, (std::vector<qint64>{7}));
    EXPECT_EQ(ikinci, (std::vector<qint64>{7, 8}));
}

namespace {

class Secici : public qv::ui::DialogPencere<> {
public:
    void FormClose() override { ++kapanis; }
    bool FormCloseQuery() override { return kapanabilir; }
    int kapanis = 0;
    bool kapanabilir = true;
};

} // namespace

TEST(Pencere, ADialogLeftThroughDoneRunsTheSameCloseRules)
{
    Secici d;
    d.show();
    d.kapanabilir = false;
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.kapanis, 0);
    d.kapanabilir = true;
    d.accept();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    d.show();
    d.close();
    EXPECT_EQ(d.kapanis, 1);
}

// A window given the whole work area and then kept on top (Qt moves a window
// again, by its frame, when a flag changes) is mapped with its own corner
// where the frame was reckoned: a window manager frames it there, its bottom
// row on the screen.
TEST(Pencere, AFullScreenWindowKeptOnTopIsMappedWhereItsFrameWasReckoned)
{
    const qv::test::KucukEkran ekran;
    const qv::test::MappedPlaces eslenen;
    Deneme w;
    qv::ui::ekranaSigdir(&w);
    w.setWindowFlag(Qt::WindowStaysOnTopHint);
    w.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(qv::test::MappedPlaces::of(w), qv::test::kKucukEkran.marginsRemoved(qv::platform::windowFrameMargins(&w)));
    qv::test::expectFits(w, qv::test::kKucukEkran);
}

// A list window's wrapping button row under a grid that takes what room is
// left: made as small as it lets itself be, at any width, every button is
// still whole inside it, and once wide again it may be low again.
TEST(AkisLayout, AWindowMadeSmallKeepsEveryButtonOfItsWrappedRow)
{
    const qv::test::KucukEkran ekran;
    Deneme w;
    auto* duzen = new QVBoxLayout(&w);
    duzen->addWidget(new QTableView(&w), 1);
    auto* akis = new qv::ui::AkisLayout;
    for (int i = 1; i <= 12; ++i)
        akis->addWidget(new QPushButton(QStringLiteral("Düğme %1 Göster").arg(i), &w));
    auto* satir = new QHBoxLayout;
    satir->addLayout(akis, 1);
    satir->addWidget(new QPushButton(QStringLiteral("KAPAT"), &w), 0, Qt::AlignTop);
    duzen->addLayout(satir);
    qv::ui::ekranaSigdir(&w);
    w.show();
    QCoreApplication::processEvents();

    int enDar = 0;
    for (const int genislik : {1, 400, 700, 1012}) {
        w.resize(genislik, 1);
        QCoreApplication::processEvents();
        SCOPED_TRACE(genislik);
        qv::test::expectFits(w, qv::test::kKucukEkran);
        if (genislik == 1)
            enDar = w.height();
    }
    // One row of buttons at the full width: the window need not stay as high
    // as the narrowest one.
    EXPECT_LT(w.height(), enDar);
}

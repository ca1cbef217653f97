#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/transaction.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/accountsfixture.h"
#include "ui/bildirimler.h"
#include "ui/listepenceresi.h"
#include "ui/tipkutusu.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The smallest list: accounts by title with their movements' debits and the
// debit total, re-read when an account changes.
class BorcListesi : public qv::ui::ListePenceresi {
public:
    BorcListesi()
        : ListePenceresi(nullptr, new qv::data::DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                         {QStringLiteral("BorcListesi"), 90, QStringLiteral("Borçlar"), {qv::ui::Aile::Cari}})
    {
        liste()->setParent(this);
        unvan = metinKriteri("unvan", 250, QStringLiteral("cari.UNVANI"));
        auto* model = new qv::data::DataSetModel(liste(), this);
        model->setColumns({{QStringLiteral("UNVANI"), QStringLiteral("Ünvan")}, {QStringLiteral("BORC"), QStringLiteral("Borç")}});
        model->setBatchSize(2);
        setModel(model);
        setSorgu(QStringLiteral("cari.ID, cari.UNVANI, h.BORC"),
                 QStringLiteral("from CARI cari left join CARI_HAREKET h on (h.CARI_ID = cari.ID)"),
                 [] { return QStringLiteral(" order by cari.ID"); });
        sorgula = new QPushButton(QStringLiteral("Sorgula"), this);
        connect(sorgula, &QPushButton::clicked, this, &ListePenceresi::Sorgula);
        sorguDugmesi(sorgula);
        kayitSayisi(sayi = new QLabel(this), [](const qv::data::Numeric& n) { return n.toString(); });
        toplam(QStringLiteral("h.BORC"), QStringLiteral("BORC"), borc = new QLabel(this),
               [](const qv::data::Numeric& n) { return n.rescaled(2).toString(); });
        gridEnter([this] { ++secilen; });
        filtre = filtreKutusu("filtre");
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(unvan), static_cast<QWidget*>(sorgula), static_cast<QWidget*>(filtre),
                           static_cast<QWidget*>(cxGrid1)})
            layout->addWidget(w);
    }

    QLineEdit* unvan;
    QPushButton* sorgula;
    QLineEdit* filtre;
    QLabel* sayi;
    QLabel* borc;
    int secilen = 0;
};

// The same list with a kind box whose choice the subclass keeps, as the
// movement lists do.
class TipliBorcListesi : public BorcListesi {
public:
    TipliBorcListesi()
    {
        tip = tipKriteri("tip", QStringLiteral("h.TIPI"), &Secilen_Tipler);
        tip->addTip(QStringLiteral("Borç"), 1);
        layout()->addWidget(tip);
    }
    QString Secilen_Tipler;
    TTipKutusu* tip;
};

// The list whose footer is read once its first screen is shown, over a
// source that makes the aggregate slow: `YAVAS` busy-loops before its row.
class YavasToplamliListe : public BorcListesi {
public:
    YavasToplamliListe()
    {
        toplamlarEkrandanSonra();
        setSorgu(QStringLiteral("cari.ID, cari.UNVANI, h.BORC"),
                 QStringLiteral("from CARI cari left join CARI_HAREKET h on (h.CARI_ID = cari.ID)"),
                 [] { return QStringLiteral(" order by cari.ID"); },
                 QStringLiteral("from YAVAS y, CARI cari left join CARI_HAREKET h on (h.CARI_ID = cari.ID)"));
    }
};

class ListePenceresiTest : public qv::test::AccountsFixture {
protected:
    ListePenceresiTest() { loginWith(kKullaniciYetkiColumns); }
};

// A long result's footer is read beside the window: the turns after the
// first screen's paint go on while its aggregate runs (read in the window's
// thread, the second of them would hold it), its figures arrive whole, and a
// window closed meanwhile stops the read instead of waiting for it.
TEST_F(ListePenceresiTest, ALongResultsFooterIsReadWhileTheWindowGoesOn)
{
    // Each run of YAVAS loops `tur` times (a million take some 80 ms).
    const auto yavas = [this](qint64 tur) {
        exec(QStringLiteral("create or alter procedure YAVAS returns (R integer) as declare i bigint = 0; "
                            "begin while (i < %1) do i = i + 1; r = 1; suspend; end")
                 .arg(tur));
    };
    yavas(3000000);
    for (int i = 1; i <= 5; ++i)
        addMovement(addAccount(QString::number(i), QStringLiteral("Müşteri %1").arg(i)), QStringLiteral("10.25"),
                    QStringLiteral("0"));
    auto* w = new YavasToplamliListe;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->sorgula->click();
    for (int tur = 0; tur < 5; ++tur)
        QCoreApplication::processEvents();
    EXPECT_TRUE(w->sayi->text().isEmpty());
    EXPECT_EQ(w->liste()->fetchedCount(), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->sayi->text().isEmpty(); }, 60000));
    EXPECT_EQ(w->sayi->text(), QStringLiteral("5"));
    EXPECT_EQ(w->borc->text(), QStringLiteral("51.25"));

    // A read of minutes, stopped by the close.
    yavas(2000000000);
    w->sorgula->click();
    QTest::qWait(300);
    ASSERT_TRUE(w->sayi->text().isEmpty());
    QElapsedTimer kapanis;
    kapanis.start();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(kapanis.elapsed(), 20000);
    QTest::qWait(50);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(ListePenceresiTest, FooterComesFromTheDatabaseWhileRowsArriveInBatches)
{
    for (int i = 1; i <= 5; ++i)
        addMovement(addAccount(QString::number(i), QStringLiteral("Müşteri %1").arg(i)), QStringLiteral("10.25"),
                    QStringLiteral("0"));
    auto* w = new BorcListesi;
    w->show();
    QTest::keyClick(w->unvan, Qt::Key_F5);
    // The grid holds a first batch; the footer counts and sums every row.
    EXPECT_LT(w->liste()->fetchedCount(), 5);
    EXPECT_EQ(w->sayi->text(), QStringLiteral("5"));
    EXPECT_EQ(w->borc->text(), QStringLiteral("51.25"));

    // The criteria narrow the footer's aggregate too, their values bound.
    for (const auto& [metin, sayi, borc] :
         {std::tuple{"müşteri 3", "1", "10.25"}, std::tuple{"' or 1=1 --", "0", "0.00"}}) {
        SCOPED_TRACE(metin);
        w->unvan->setText(QString::fromUtf8(metin));
        w->sorgula->click();
        EXPECT_EQ(w->sayi->text(), QString::fromLatin1(sayi));
        EXPECT_EQ(w->borc->text(), QString::fromLatin1(borc));
    }

    // A change notice of its family reads it again; another family's does not.
    w->unvan->clear();
    w->sorgula->click();
    addAccount(QStringLiteral("6"), QStringLiteral("Yeni"));
    qv::ui::bildir(qv::ui::Aile::Stok);
    EXPECT_EQ(w->sayi->text(), QStringLiteral("5"));
    qv::ui::bildir(qv::ui::Aile::Cari);
    EXPECT_EQ(w->sayi->text(), QStringLiteral("6"));

    // Enter in the grid is the window's own action.
    QTest::keyClick(w->cxGrid1, Qt::Key_Return);
    EXPECT_EQ(w->secilen, 1);

    // A disabled query button leaves F5 alone.
    w->sorgula->setEnabled(false);
    addAccount(QStringLiteral("7"), QStringLiteral("Daha Yeni"));
    QTest::keyClick(w->cxGrid1, Qt::Key_F5);
    EXPECT_EQ(w->sayi->text(), QStringLiteral("6"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The filter box keeps the rows that show the text in a visible column,
// whatever the case of its Turkish letters; the footer then counts and sums
// what the grid shows, and clearing the box brings every row back.
TEST_F(ListePenceresiTest, FilterKeepsMatchingRowsAndTheFooterFollowsThem)
{
    const QStringList unvanlar{QStringLiteral("Işık Elektrik"), QStringLiteral("İlker Kırtasiye"),
                               QStringLiteral("Çınar Ltd"), QStringLiteral("ışıklı Market"), QStringLiteral("Zeytin")};
    for (int i = 0; i < unvanlar.size(); ++i)
        addMovement(addAccount(QString::number(i + 1), unvanlar[i]), QStringLiteral("%1.50").arg(i + 1),
                    QStringLiteral("0"));
    auto* w = new BorcListesi;
    QLineEdit* filtre = w->filtre;
    w->show();
    w->sorgula->click();
    ASSERT_LT(w->liste()->fetchedCount(), 5);
    auto gorunen = [w] {
        QStringList out;
        for (int row = 0; row < w->cxGrid1->model()->rowCount(); ++row)
            out << w->cxGrid1->model()->index(row, 0).data().toString();
        return out;
    };

    for (const auto& [metin, satirlar, sayi, borc] :
         {std::tuple{"IŞIK", QStringList{unvanlar[0], unvanlar[3]}, "2", "6.00"},
          std::tuple{"ışık", QStringList{unvanlar[0], unvanlar[3]}, "2", "6.00"},
          // a small i is a dotted capital: not the I of "Işık" or "Kırtasiye"
          std::tuple{"i", QStringList{unvanlar[0], unvanlar[1], unvanlar[4]}, "3", "9.50"},
          // the debit column is matched as it shows
          std::tuple{"3,5", QStringList{unvanlar[2]}, "1", "3.50"},
          std::tuple{"yok böyle", QStringList{}, "0", "0.00"}}) {
        SCOPED_TRACE(metin);
        qv::test::typeText(filtre, QString::fromUtf8(metin));
        EXPECT_EQ(gorunen(), satirlar);
        EXPECT_EQ(w->sayi->text(), QString::fromLatin1(sayi));
        EXPECT_EQ(w->borc->text(), QString::fromLatin1(borc));
        filtre->clear();
    }
    EXPECT_EQ(gorunen(), unvanlar);
    EXPECT_EQ(w->sayi->text(), QStringLiteral("5"));
    EXPECT_EQ(w->borc->text(), QStringLiteral("17.50"));

    // A hidden column is not looked in; shown again, it is.
    w->cxGrid1->setColumnHidden(1, true);
    qv::test::typeText(filtre, QStringLiteral("3,5"));
    EXPECT_EQ(gorunen(), QStringList());
    w->cxGrid1->setColumnHidden(1, false);
    w->applyFilter();
    EXPECT_EQ(gorunen(), QStringList{unvanlar[2]});

    // The current row moves with the grid's rows, filtered or not.
    w->cxGrid1->selectRow(0);
    EXPECT_EQ(w->liste()->value(QStringLiteral("UNVANI")).toString(), unvanlar[2]);
    filtre->clear();
    w->cxGrid1->selectRow(4);
    EXPECT_EQ(w->liste()->value(QStringLiteral("UNVANI")).toString(), unvanlar[4]);

    // A re-read with the filter set meets it again, the new row included.
    qv::test::typeText(filtre, QStringLiteral("market"));
    addMovement(addAccount(QStringLiteral("6"), QStringLiteral("Ege Market")), QStringLiteral("1"), QStringLiteral("0"));
    qv::ui::bildir(qv::ui::Aile::Cari);
    EXPECT_EQ(gorunen(), (QStringList{unvanlar[3], QStringLiteral("Ege Market")}));
    EXPECT_EQ(w->sayi->text(), QStringLiteral("2"));
    EXPECT_EQ(w->borc->text(), QStringLiteral("5.50"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The rows a filter still needs are fetched a turn of the event loop at a
// time: the keystroke returns before them, the window's own events run in
// between, and the footer adds each turn's rows up to every matching one.
TEST_F(ListePenceresiTest, FilterFetchesTheRestBetweenTurnsOfTheEventLoop)
{
    for (int i = 1; i <= 100; ++i)
        addMovement(addAccount(QString::number(i), QStringLiteral("Müşteri %1").arg(i)), QStringLiteral("1"),
                    QStringLiteral("0"));
    // No time a turn: one batch each.
    qv::ui::arkaPlanDilimi(0);
    auto* w = new BorcListesi;
    w->show();
    w->sorgula->click();
    qv::test::typeText(w->filtre, QStringLiteral("9"));
    EXPECT_FALSE(w->liste()->allFetched());
    bool arada = false;
    QTimer::singleShot(0, w, [&] { arada = !w->liste()->allFetched(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->liste()->allFetched(); }));
    EXPECT_TRUE(arada);
    // 9, 19, ..., 89 and 90 to 99.
    EXPECT_EQ(w->cxGrid1->model()->rowCount(), 19);
    EXPECT_EQ(w->sayi->text(), QStringLiteral("19"));
    EXPECT_EQ(w->borc->text(), QStringLiteral("19.00"));
    qv::ui::arkaPlanDilimi(-1);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The footer's figures read once stay right: a filter typed while the rest
// is still arriving, cleared and typed again, and a row whose figure changes
// after it was summed.
TEST_F(ListePenceresiTest, FilteredFooterFollowsRowsReadAgain)
{
    for (int i = 1; i <= 100; ++i)
        addMovement(addAccount(QString::number(i), QStringLiteral("%1 %2").arg(i % 3 ? "Ege" : "Ada").arg(i)),
                    QStringLiteral("%1").arg(i), QStringLiteral("0"));
    qv::ui::arkaPlanDilimi(0);
    auto* w = new BorcListesi;
    w->liste()->setRefreshSql(QStringLiteral("select cari.ID, cari.UNVANI, h.BORC from CARI cari left join "
                                             "CARI_HAREKET h on (h.CARI_ID = cari.ID) where cari.ID = :ID"));
    w->show();
    w->sorgula->click();
    qv::test::typeText(w->filtre, QStringLiteral("d"));
    ASSERT_FALSE(w->liste()->allFetched());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->liste()->allFetched(); }));
    // 3, 6, ..., 99.
    EXPECT_EQ(w->sayi->text(), QStringLiteral("33"));
    EXPECT_EQ(w->borc->text(), QStringLiteral("1683.00"));
    w->filtre->clear();
    qv::test::typeText(w->filtre, QStringLiteral("ege"));
    EXPECT_EQ(w->sayi->text(), QStringLiteral("67"));
    EXPECT_EQ(w->borc->text(), QStringLiteral("3367.00"));

    // Account 3's debit becomes 103 and its row is read again.
    Frm_DataModule->Tr_List->commit();
    exec(QStringLiteral("update CARI_HAREKET set BORC = 103 where BORC = 3"));
    w->cxGrid1->selectRow(0);
    w->filtre->clear();
    ASSERT_TRUE(w->liste()->locate(QStringLiteral("UNVANI"), QStringLiteral("Ada 3")));
    w->liste()->refresh();
    qv::test::typeText(w->filtre, QStringLiteral("ada"));
    EXPECT_EQ(w->sayi->text(), QStringLiteral("33"));
    EXPECT_EQ(w->borc->text(), QStringLiteral("1783.00"));
    qv::ui::arkaPlanDilimi(-1);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every row fetched before a text is typed: a keystroke that may fold none
// of them shows none at once, and the window's turns match the rest; the
// grid and the footer end as a keystroke with no bound leaves them.
TEST_F(ListePenceresiTest, AKeystrokeOverRowsNotMatchedYetEndsWithTheSameRowsAndFooter)
{
    for (int i = 1; i <= 100; ++i)
        addMovement(addAccount(QString::number(i), QStringLiteral("%1 %2").arg(i % 3 ? "Işık" : "İnci").arg(i)),
                    QStringLiteral("%1").arg(i), QStringLiteral("0"));
    auto* w = new BorcListesi;
    w->show();
    const auto gorunen = [w] {
        QStringList out;
        for (int row = 0; row < w->cxGrid1->model()->rowCount(); ++row)
            out << w->cxGrid1->model()->index(row, 0).data().toString();
        return out;
    };
    const auto bekleyen = [w] { return static_cast<qv::data::DataSetFilterModel*>(w->cxGrid1->model())->hasPending(); };
    QStringList tumu;
    QStringList ayak;
    // First a keystroke whose fold no clock cuts short, however slow the
    // machine (a day's budget), then one that may fold none.
    constexpr qint64 kSinirsiz = 24 * 3600 * 1000;
    for (const qint64 dilim : {kSinirsiz, qint64(0)}) {
        SCOPED_TRACE(dilim);
        qv::ui::tusDilimi(dilim);
        qv::ui::arkaPlanDilimi(dilim);
        w->filtre->clear();
        w->sorgula->click();
        w->liste()->recordCount();
        // "İnci 3, 6, ..." and "Işık 1, 2, ...": a small i is the dotted one.
        qv::test::typeText(w->filtre, QStringLiteral("i"));
        if (dilim == 0) {
            EXPECT_TRUE(bekleyen());
            EXPECT_TRUE(gorunen().isEmpty());
            bool arada = false;
            QTimer::singleShot(0, w, [&] { arada = bekleyen(); });
            ASSERT_TRUE(QTest::qWaitFor([&] { return !bekleyen(); }, 60000));
            EXPECT_TRUE(arada);
            EXPECT_EQ(gorunen(), tumu);
            EXPECT_EQ(QStringList({w->sayi->text(), w->borc->text()}), ayak);
        } else {
            EXPECT_FALSE(bekleyen());
            tumu = gorunen();
            ayak = {w->sayi->text(), w->borc->text()};
            EXPECT_EQ(tumu.size(), 33);
            EXPECT_EQ(ayak, QStringList({QStringLiteral("33"), QStringLiteral("1683.00")}));
        }
    }
    qv::ui::tusDilimi(-1);
    qv::ui::arkaPlanDilimi(-1);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Rows that arrive in batches while a text is set are matched as they come,
// and a row whose values change is matched by its new texts.
TEST_F(ListePenceresiTest, FilterModelMatchesArrivingAndChangedRows)
{
    for (int i = 1; i <= 6; ++i)
        addAccount(QString::number(i), i % 2 ? QStringLiteral("Tek %1").arg(i) : QStringLiteral("Çift %1").arg(i));
    qv::data::DataSet ds(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
    ds.setSelectSql(QStringLiteral("select ID, UNVANI from CARI order by ID"));
    ds.setUpdateTable(QStringLiteral("CARI"));
    qv::data::DataSetModel model(&ds);
    model.setColumns({{QStringLiteral("UNVANI"), QStringLiteral("Ünvan")}});
    model.setBatchSize(2);
    qv::data::DataSetFilterModel filtre(&model);
    filtre.setMatchedColumns({0});
    ds.open();
    filtre.setFilterText(QStringLiteral(" çİFT "));
    auto gorunen = [&] {
        QStringList out;
        for (int row = 0; row < filtre.rowCount(); ++row)
            out << filtre.index(row, 0).data().toString();
        return out;
    };
    EXPECT_EQ(gorunen(), QStringList());
    model.fetchMore({});
    EXPECT_EQ(gorunen(), QStringList{QStringLiteral("Çift 2")});
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(gorunen(), (QStringList{QStringLiteral("Çift 2"), QStringLiteral("Çift 4"), QStringLiteral("Çift 6")}));
    EXPECT_EQ(ds.valueAt(filtre.dataSetRow(1), 1).toString(), QStringLiteral("Çift 4"));

    ASSERT_TRUE(ds.locate(QStringLiteral("UNVANI"), QStringLiteral("Tek 5")));
    ds.edit();
    ds.fieldByName(QStringLiteral("UNVANI")).setValue(QStringLiteral("Artık çift 5"));
    ds.post();
    EXPECT_EQ(gorunen(), (QStringList{QStringLiteral("Çift 2"), QStringLiteral("Çift 4"), QStringLiteral("Artık çift 5"),
                                      QStringLiteral("Çift 6")}));
    filtre.setFilterText(QString());
    EXPECT_EQ(filtre.rowCount(), 6);
    Frm_DataModule->Tr_List->rollback();
}

// Destroyed with its kind box's drop-down open, the window must not write the
// choice into its already destroyed subclass (AddressSanitizer shows it).
TEST_F(ListePenceresiTest, AWindowDestroyedWithItsKindBoxOpenIsQuiet)
{
    auto* w = new TipliBorcListesi;
    w->show();
    w->tip->showPopup();
    ASSERT_TRUE(w->tip->view()->isVisible());
    w->tip->setTicked(1, true);
    delete w;
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace

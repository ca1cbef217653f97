#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/accountsfixture.h"
#include "ui/bildirimler.h"
#include "ui/listepenceresi.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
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
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(unvan), static_cast<QWidget*>(sorgula), static_cast<QWidget*>(cxGrid1)})
            layout->addWidget(w);
    }

    QLineEdit* unvan;
    QPushButton* sorgula;
    QLabel* sayi;
    QLabel* borc;
    int secilen = 0;
};

class ListePenceresiTest : public qv::test::AccountsFixture {
protected:
    ListePenceresiTest() { loginWith(kKullaniciYetkiColumns); }
};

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

} // namespace

#include "platform/gridlayout.h"

#include "platform/paths.h"

#include "support.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class GridLayoutTest : public ::testing::Test {
protected:
    GridLayoutTest()
    {
        old_ = qv::platform::programFolder();
        qv::platform::setProgramFolder(dir_.path());
    }
    ~GridLayoutTest() override { qv::platform::setProgramFolder(old_); }

    // A grid with the given column captions.
    std::unique_ptr<QTableView> grid(const QStringList& captions)
    {
        auto* model = new QStandardItemModel(0, int(captions.size()));
        model->setHorizontalHeaderLabels(captions);
        auto view = std::make_unique<QTableView>();
        model->setParent(view.get());
        view->setModel(model);
        return view;
    }

    static QStringList visualOrder(const QTableView& v)
    {
        QStringList out;
        const QHeaderView* h = v.horizontalHeader();
        for (int i = 0; i < h->count(); ++i)
            out << v.model()->headerData(h->logicalIndex(i), Qt::Horizontal).toString();
        return out;
    }

    QTemporaryDir dir_;
    QString old_;
};

TEST_F(GridLayoutTest, OrderWidthsAndHiddenColumnsComeBack)
{
    auto a = grid({QStringLiteral("Kodu"), QStringLiteral("Ünvanı"), QStringLiteral("Bakiye")});
    a->horizontalHeader()->moveSection(2, 0);
    a->horizontalHeader()->resizeSection(1, 240);
    a->setColumnHidden(0, true);
    ASSERT_TRUE(qv::platform::storeGridLayout(*a, QStringLiteral("CariListe")));
    EXPECT_TRUE(QFile::exists(QDir(dir_.path()).filePath(QStringLiteral("Ayarlar/CariListe"))));

    auto b = grid({QStringLiteral("Kodu"), QStringLiteral("Ünvanı"), QStringLiteral("Bakiye")});
    ASSERT_TRUE(qv::platform::restoreGridLayout(*b, QStringLiteral("CariListe")));
    EXPECT_EQ(visualOrder(*b), visualOrder(*a));
    EXPECT_EQ(b->horizontalHeader()->sectionSize(1), 240);
    EXPECT_TRUE(b->isColumnHidden(0));
    EXPECT_FALSE(b->isColumnHidden(1));
}

TEST_F(GridLayoutTest, ColumnsTheFileDoesNotKnowKeepTheirPlaceAfterTheKnownOnes)
{
    auto a = grid({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Eski")});
    a->horizontalHeader()->moveSection(1, 0);
    ASSERT_TRUE(qv::platform::storeGridLayout(*a, QStringLiteral("Liste")));
    // A later version of the list: "Eski" is gone and "Yeni" has come.
    auto b = grid({QStringLiteral("A"), QStringLiteral("Yeni"), QStringLiteral("B")});
    ASSERT_TRUE(qv::platform::restoreGridLayout(*b, QStringLiteral("Liste")));
    EXPECT_EQ(visualOrder(*b), (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("Yeni")}));
}

TEST_F(GridLayoutTest, MissingBrokenOrOddFilesLeaveTheGridAsBuilt)
{
    auto v = grid({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_FALSE(qv::platform::restoreGridLayout(*v, QStringLiteral("Yok")));
    QDir(dir_.path()).mkpath(QStringLiteral("Ayarlar"));
    QFile broken(QDir(dir_.path()).filePath(QStringLiteral("Ayarlar/Bozuk")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[{\"kolon\": \"B\",");
    broken.close();
    EXPECT_FALSE(qv::platform::restoreGridLayout(*v, QStringLiteral("Bozuk")));
    EXPECT_EQ(visualOrder(*v), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Only a plain name: the layout never lands outside Ayarlar.
    EXPECT_FALSE(qv::platform::storeGridLayout(*v, QStringLiteral("../CariListe")));
    EXPECT_FALSE(QFile::exists(QDir(dir_.path()).filePath(QStringLiteral("CariListe"))));
}

} // namespace

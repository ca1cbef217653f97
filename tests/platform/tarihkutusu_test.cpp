#include "platform/dialogs.h"
#include "platform/tarihkutusu.h"
#include "platform/widgets.h"
#include "tests/platform/support.h"
#include "tests/support/tarihkutusu.h"

#include <gtest/gtest.h>

#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using qv::platform::TarihKutusu;
using qv::test::Secim;

class TarihKutusuTest : public ::testing::Test {
protected:
    TarihKutusuTest()
    {
        m_eski = qv::platform::setDialogs(&dialogs);
        auto* l = new QVBoxLayout(&pencere);
        kutu = qv::platform::optionalDateEdit(&pencere, "kutu");
        sonraki = new QLineEdit(&pencere);
        l->addWidget(kutu);
        l->addWidget(sonraki);
        pencere.show();
        pencere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&pencere));
    }
    ~TarihKutusuTest() override { qv::platform::setDialogs(m_eski); }

    qv::platform::ScriptedDialogs dialogs;
    QWidget pencere;
    TarihKutusu* kutu;
    QLineEdit* sonraki;

private:
    qv::platform::Dialogs* m_eski;
};

// Whatever way the text is chosen or typed, the date kept is the one typed; a
// text that is no date is refused and the box keeps what it had.
TEST_F(TarihKutusuTest, TheDateTypedIsTheDateKept)
{
    const QDate dolu(2026, 12, 17);
    const struct {
        const char* ad;
        QDate once;
        Secim secim;
        const char* yazilan;
        QDate beklenen;
        bool mesaj;
    } durumlar[] = {
        {"over the whole box, dotted", dolu, Secim::Tumu, "15.11.2026", {2026, 11, 15}, false},
        {"over the whole box, no dots", dolu, Secim::Tumu, "25122026", {2026, 12, 25}, false},
        {"a two-digit year", dolu, Secim::Tumu, "151126", {2026, 11, 15}, false},
        {"over a mouse-drag selection", dolu, Secim::Surukle, "05.10.2026", {2026, 10, 5}, false},
        {"clicked into a filled box", dolu, Secim::Tikla, "03.04.2027", {2027, 4, 3}, false},
        {"into an empty box, short day and month", {}, Secim::Tikla, "1.2.2027", {2027, 2, 1}, false},
        {"no such day", dolu, Secim::Tumu, "31.02.2026", dolu, true},
        {"too few digits", dolu, Secim::Tumu, "1234", dolu, true},
        {"no such day into an empty box", {}, Secim::Tikla, "32122026", {}, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dialogs.clear();
        qv::platform::setOptionalDate(kutu, d.once);
        const QString gorunen = qv::test::ustuneYaz(kutu, d.secim, d.yazilan, sonraki);
        EXPECT_EQ(qv::platform::optionalDate(kutu), d.beklenen.isValid() ? QVariant(d.beklenen) : QVariant());
        EXPECT_EQ(gorunen.trimmed(), d.beklenen.toString(QStringLiteral("dd.MM.yyyy")));
        ASSERT_EQ(dialogs.messages().size(), d.mesaj ? 1 : 0);
        if (d.mesaj) {
            EXPECT_TRUE(dialogs.texts().first().contains(QString::fromUtf8(d.yazilan)))
                << dialogs.texts().first().toStdString();
        }
    }
}

// A box entered with Tab is typed over whole, and Tab leaves it with the
// date rather than walking its day, month and year.
TEST_F(TarihKutusuTest, TabEntersAndLeavesTheBoxWhole)
{
    qv::platform::setOptionalDate(kutu, QDate(2026, 12, 17));
    sonraki->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(sonraki, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), kutu);
    QTest::keyClicks(kutu, QStringLiteral("15.11.2026"));
    QTest::keyClick(kutu, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sonraki);
    EXPECT_EQ(kutu->date(), QDate(2026, 11, 15));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// An optional date empties and stays empty; a mandatory one refuses with its
// message and keeps its date.
TEST_F(TarihKutusuTest, OptionalDatesClearMandatoryOnesRefuse)
{
    const QDate dolu(2026, 12, 17);
    qv::platform::setOptionalDate(kutu, dolu);
    EXPECT_EQ(qv::test::sil(kutu, sonraki), QStringLiteral(" "));
    EXPECT_FALSE(qv::platform::optionalDate(kutu).isValid());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    kutu->setZorunlu(QStringLiteral("Vade Tarihi Girişi Yapınız !"), QStringLiteral("Bilgi"));
    qv::platform::setOptionalDate(kutu, dolu);
    EXPECT_EQ(qv::test::sil(kutu, sonraki), QStringLiteral("17.12.2026"));
    EXPECT_EQ(kutu->date(), dolu);
    EXPECT_EQ(dialogs.messages(), (QList<qv::platform::Message>{{qv::platform::MessageKind::Info,
                                                                  QStringLiteral("Vade Tarihi Girişi Yapınız !"),
                                                                  QStringLiteral("Bilgi"),
                                                                  qv::platform::MessageIcon::Information}}));
}

// A grid cell that holds a date is edited by the same editor: the first key
// opens it and the whole typed date is what the cell keeps; emptied, the
// cell holds no date.
TEST_F(TarihKutusuTest, AGridCellKeepsTheWholeTypedDate)
{
    QTableWidget grid(2, 1);
    for (int r = 0; r < 2; ++r) {
        auto* item = new QTableWidgetItem;
        item->setData(Qt::EditRole, r == 0 ? QDate() : QDate(2026, 12, 17));
        grid.setItem(r, 0, item);
    }
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    for (const char* yazilan : {"15.02.2027", "15022027"}) {
        SCOPED_TRACE(yazilan);
        for (int r = 0; r < 2; ++r) {
            grid.setCurrentCell(r, 0);
            qv::test::hucreyeYaz(&grid, QString::fromLatin1(yazilan));
            EXPECT_EQ(grid.item(r, 0)->data(Qt::EditRole), QVariant(QDate(2027, 2, 15))) << r;
        }
    }
    grid.setCurrentCell(1, 0);
    grid.edit(grid.currentIndex());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(grid.item(1, 0)->data(Qt::EditRole).toDate().isValid());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

} // namespace

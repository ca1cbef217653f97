#include "ui/tipkutusu.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace {

const QList<TipTanimi> kTipler{{1, "Giriş Bordrosu", "Giriş"}, {2, "Çıkış Bordrosu", "Çıkış"}};

// The label area of the box as it is painted.
QImage etiket(TTipKutusu& kutu)
{
    QStyleOptionComboBox opt;
    opt.initFrom(&kutu);
    opt.editable = false;
    const QRect alan =
        kutu.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &kutu);
    return kutu.grab(alan).toImage();
}

// Nothing ticked, a check list shows and paints "Tümü", whole in its box;
// a tick shows the ticked names instead.
TEST(TipKutusu, ShowsTumuWhileNothingIsTicked)
{
    TTipKutusu kutu;
    kutu.addTipler(kTipler);
    kutu.resize(kutu.sizeHint());
    kutu.show();
    QApplication::processEvents();

    EXPECT_EQ(kutu.shownText(), QStringLiteral("Tümü"));
    const QImage tumu = etiket(kutu);
    EXPECT_LE(QFontMetrics(kutu.font()).horizontalAdvance(QStringLiteral("Tümü")), tumu.width());

    // The same box with nothing to show paints a different label area: the
    // text is really drawn.
    const QString yer = kutu.placeholderText();
    kutu.setPlaceholderText(QString());
    EXPECT_NE(etiket(kutu), tumu);
    kutu.setPlaceholderText(yer);

    kutu.setTicked(2, true);
    EXPECT_EQ(kutu.shownText(), QStringLiteral("Çıkış Bordrosu"));
    EXPECT_EQ(kutu.tickedCodes(), QStringLiteral(" 2"));
}

} // namespace

// Two tills selling at once: every sale writes rows of its own, so neither
// waits for nor conflicts with the other, even for one walk-in customer,
// one product and one cash box.

#include "tests/documents_db/company.h"
#include "tests/documents_db/tillchild.h"

#include <QCoreApplication>
#include <QProcess>

using namespace qv::test;

namespace {

class Tills : public Company {};

TEST_F(Tills, TwoSalesToTheWalkInCustomerAtOnceDoNotConflict)
{
    const int walkIn = addAccount(QStringLiteral("PERAKENDE MÜŞTERİ"));
    const int item = addProduct(QStringLiteral("EKMEK"), 1, {{QStringLiteral("HIZLI_SATIS_KDV_DURUM"), 2}});
    const int box = addCashBox(QStringLiteral("NAKİT"));

    // this till's sale stays open while the other till sells and commits
    const int sale = newDocument(Doc::Fatura, 80, walkIn, {{QStringLiteral("ISLEM_YERI"), 2}});
    addLine(Doc::Fatura, item, "2", "10");
    exec(QStringLiteral("insert into KAPALI_FATURA (FATURA_ID, TIPI, KASA_ID, CARI_ID, GIRIS_CIKIS, TUTAR) "
                        "values (?, 1, ?, ?, 2, 20)"),
         {sale, box, walkIn});

    QProcess other;
    other.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kTillChildSwitch), path(), QString::number(walkIn), QString::number(item),
                 QString::number(box)});
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();

    commit();
    EXPECT_EQ(count(QStringLiteral("select count(*) from FATURA")), 2);
    EXPECT_EQ(sum(QStringLiteral("select sum(GELIR_TUTAR - GIDER_TUTAR) from KASA_HAREKET where KASA_ID = ?"), {box}),
              num("30"));
    EXPECT_EQ(sum(QStringLiteral("select BAKIYE from SP_CARI_BAKIYE where CARI_KART_ID = ?"), {walkIn}), num("0"));
    EXPECT_EQ(sum(QStringLiteral("select sum(GIRIS - CIKIS) from STOK_HAREKET where STOK_ID = ?"), {item}), num("-3"));
}

} // namespace

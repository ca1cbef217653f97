/*
 * Seeds the till's database rows and program-wide settings before a test and takes its sound,
 * receipt and window hooks out again afterwards. The constructor inserts the account, warehouse
 * and cash boxes first, because the settings row then stores their ids. A test adds products and
 * barcode layouts, opens the till through tillAc and works it inside the callback with scans and
 * keystrokes. Printed receipts gather in a list the test can read.
 */
#include "tests/till/tillfixture.h"

#include "data/dataset.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"
#include "shell/yenibelge.h"
#include "till/hizli_satis.h"
#include "till/odeme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qv::test {

// ses is declared before m_oldSound, so it is already built when its address is handed over here.
TillFixture::TillFixture()
    : m_oldSound(platform::setSound(&ses))
{
    perakende = addAccount(QStringLiteral("PERAKENDE MÜŞTERİ"));
    depo = addWarehouse(QStringLiteral("MAĞAZA"));
    exec(QStringLiteral("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), 'NAKİT KASA')"));
    kasa = committed(QStringLiteral("select ID from KASA where KASA = 'NAKİT KASA'")).toLongLong();
    exec(QStringLiteral("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), 'POS 1')"));
    pos = committed(QStringLiteral("select ID from KASA where KASA = 'POS 1'")).toLongLong();
    exec(QStringLiteral("insert into KASA (ID, KASA) values (gen_id(GEN_KASA_ID, 1), 'POS 2')"));
    pos2 = committed(QStringLiteral("select ID from KASA where KASA = 'POS 2'")).toLongLong();
    exec(QStringLiteral("update TANIMLAR set HIZLI_SATIS_CARI = ?, HIZLI_SATIS_DEPO = ?, NAKIT_KASA = ?, "
                        "KREDI_KARTI_KASA = ?"),
         {perakende, depo, kasa, pos});
    // The update went around this dataset, so it is reopened to read the new settings.
    Frm_DataModule->Tbl_Tanimlar->close();
    Frm_DataModule->Tbl_Tanimlar->open();
    registerTillWindow();
    Hizli_Satis_Modu = 0;
    Fiyat_Turu = 1;
    Odeme_Sonrasi_Kapat = false;
    Fis_Yazici = [this](const report::PreparedReport& r) {
        basilanlar << r;
        return true;
    };
    QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
    // QFile::copy does not overwrite: a receipt layout already in the folder stays, and the false
    // result is ignored.
    QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/Satis_Fisi.fr3")),
                QDir(programFolder()).filePath(QStringLiteral("Rapor/Satis_Fisi.fr3")));
}

TillFixture::~TillFixture()
{
    qv::shell::setDocumentWindow(QStringLiteral("HizliSatis"), {});
    // The lambda holds this fixture's address, so it must not outlive the fixture.
    Fis_Yazici = nullptr;
    platform::setSound(m_oldSound);
    EXPECT_EQ(Frm_Hizli_Satis, nullptr);
}

// The id is drawn before the insert so that it can also form the stock code: id 7 gives S7. The
// one price fills both the quick-sale and the normal sale column.
qint64 TillFixture::urun(const QString& barkod, const QString& ad, const QString& fiyat, int kdv)
{
    const qint64 id = committed(QStringLiteral("select gen_id(GEN_STOK_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, BARKOD, KDV, HIZLI_SATIS_FIYAT, "
                        "HIZLI_SATIS_KDV_DURUM, SATIS_FIYAT, SATIS_KDV_DURUM) values (?, ?, ?, ?, ?, ?, 2, ?, 2)"),
         {id, QStringLiteral("S%1").arg(id), ad, barkod, kdv, fiyat, fiyat});
    return id;
}

void TillFixture::tanim(const char* isaret, int fiyatMiktar, int p, int f, int d)
{
    exec(QStringLiteral("insert into OZEL_BARKOD (ISARET_KODU, FIYAT_MIKTAR, PLU_UZUNLUK, FM_UZUNLUK, "
                        "ONDALIK_UZUNLUK) values (?, ?, ?, ?, ?)"),
         {QString::fromLatin1(isaret), fiyatMiktar, p, f, d});
}

void TillFixture::tillAc(std::function<void(TFrm_Hizli_Satis&)> drive)
{
    ac<TFrm_Hizli_Satis>(
        [] { return qv::shell::Yeni_Belge(QStringLiteral("HizliSatis"), QStringLiteral("Hızlı Satış")); },
        [drive](TFrm_Hizli_Satis& w) {
            drive(w);
            // Whatever the test left open goes as "KAPAT" takes it.
            if (w.isVisible())
                w.bt_kapat->click();
        });
}

void TillFixture::okut(TFrm_Hizli_Satis& w, const QString& barkod)
{
    w.Ed_Barkod->setText(barkod);
    QTest::keyClick(w.Ed_Barkod, Qt::Key_Return);
}

void TillFixture::tusla(const QWidget& pencere, std::initializer_list<Tuslama> adimlar)
{
    for (const Tuslama& a : adimlar) {
        SCOPED_TRACE(a.odak->objectName().toStdString());
        // A wrong focus ends tusla here, so later steps are not typed into the wrong field; the
        // calling test itself goes on.
        ASSERT_EQ(QApplication::focusWidget(), a.odak);
        QTest::keyClicks(a.odak, QString::fromLatin1(a.yazilan));
        QTest::keyClick(a.odak, Qt::Key_Return);
        EXPECT_TRUE(pencere.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), a.sonraki);
    }
}

QVariant TillFixture::baslikDegeri(const char* kolon)
{
    return Frm_DataModule->Tbl_Fatura->value(QString::fromLatin1(kolon));
}

} // namespace qv::test

/*
 * Drives the reminder window through its own pages, buttons and footers, and checks what its grids
 * list. Each test first writes ledger, stock or waybill rows straight into the database, then
 * opens the window and compares grid columns as text. Dates are set relative to today, so the
 * expected lists hold on whatever day the tests run. Rows go in before the window opens, or before
 * a button runs the page's query again, because the grid shows the result of the last query.
 */
#include "tests/documents/irsaliyefixture.h"

#include "data/dataset.h"
#include "documents/uyari.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "shell/giris.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Holds a logged-in session, one account and at most one open window, which is reached through the
// global Frm_Uyari.
class Hatirlatici : public qv::test::IrsaliyeFixture {
protected:
    Hatirlatici()
    {
        loginWith({QStringLiteral("YONETICI"), QStringLiteral("INCELE"), QStringLiteral("EKLE"),
                   QStringLiteral("IRSALIYE"), QStringLiteral("FATURA")});
        registerReminders();
        cari = addAccount(QStringLiteral("Şahin Ambalaj A.Ş."));
    }
    ~Hatirlatici() override
    {
        // A test may have closed the window itself, which leaves the pointer null. Otherwise it is
        // closed here, and its deferred delete is run at once so that the window is gone before
        // the base fixture is torn down.
        if (Frm_Uyari) {
            Frm_Uyari->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The reference is good only until the closed window's deferred delete has run.
    TFrm_Uyari& ac()
    {
        Uyari_Ac();
        EXPECT_NE(Frm_Uyari, nullptr);
        return *Frm_Uyari;
    }

    // The texts of a column, row by row, as the page's grid shows them.
    static QStringList kolon(TFrm_Uyari& w, TFrm_Uyari::Sayfa s, const QString& baslik)
    {
        // Columns are found by their header text, so a test does not depend on their order. An
        // unknown header gives an empty list, and an empty baslik picks the columns that have no
        // header text.
        const QAbstractItemModel* m = w.grid(s)->model();
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == baslik)
                for (int r = 0; r < m->rowCount(); ++r)
                    out << m->index(r, c).data().toString().trimmed();
        return out;
    }

    // TARIH is today for every row, so only vade decides which rows a due-date query finds.
    // Without a faturaId the row points at no invoice.
    void hareket(const QDate& vade, int tipi, int islemYeri, const char* evrakNo, int borc, const QVariant& faturaId = {})
    {
        exec(QStringLiteral("insert into CARI_HAREKET (CARI_ID, TARIH, VADE_TARIHI, TIPI, ISLEM_YERI, EVRAK_NO, BORC, "
                            "FATURA_ID) values (?, ?, ?, ?, ?, ?, ?, ?)"),
             {cari, QDate::currentDate(), vade, tipi, islemYeri, QString::fromLatin1(evrakNo), borc, faturaId});
    }

    // The account that both the ledger rows and the waybills of these tests are booked on.
    qint64 cari = 0;
    const QDate bugun = QDate::currentDate();
};

TEST_F(Hatirlatici, TheAccountPageListsWhatFallsDueTodayOrInTheRange)
{
    // Due today, in three days, yesterday and in ten days: one row for today's list, two more for
    // the range below, and one outside both.
    hareket(bugun, 74, 2, "F-1", 100);
    hareket(bugun.addDays(3), 1, 1, "D-1", 50);
    hareket(bugun.addDays(-1), 162, 16, "S-1", 20);
    hareket(bugun.addDays(10), 131, 13, "B-1", 5);
    TFrm_Uyari& w = ac();
    // No button has been pressed yet: the account page runs its query for today as the window
    // opens.
    EXPECT_EQ(kolon(w, TFrm_Uyari::Cari, QStringLiteral("Evrak No")), QStringList{QStringLiteral("F-1")});
    EXPECT_EQ(kolon(w, TFrm_Uyari::Cari, QString()), QStringList{QStringLiteral("FTR")});
    EXPECT_EQ(kolon(w, TFrm_Uyari::Cari, QStringLiteral("İşlem Türü")), QStringList{QStringLiteral("Satış Faturası")});
    EXPECT_TRUE(w.alt(TFrm_Uyari::Cari)->text().startsWith(QStringLiteral("Kayıt: 1 "))) << w.alt(TFrm_Uyari::Cari)->text().toStdString();

    // Both ends of the range count: yesterday's S-1 and D-1 in three days are in, B-1 in ten days
    // is out. The rows come by due date, not in the order they were inserted.
    w.Vade_Araligi(1, bugun.addDays(-1), bugun.addDays(3));
    EXPECT_EQ(kolon(w, TFrm_Uyari::Cari, QStringLiteral("İşlem Türü")),
              (QStringList{QStringLiteral("Satış Fişi"), QStringLiteral("Satış Faturası"), QStringLiteral("Borç Dekontu")}));
    // 20 + 100 + 50 from the three listed rows; the 5 of B-1 stays out.
    EXPECT_TRUE(w.alt(TFrm_Uyari::Cari)->text().contains(QStringLiteral("Borç: 170,00")));
    // Empty dates give an empty list.
    w.Vade_Araligi(1, QVariant(), bugun);
    EXPECT_EQ(w.grid(TFrm_Uyari::Cari)->model()->rowCount(), 0);

    // Another page shows nothing until its own query runs.
    w.cxPageControl1->setCurrentIndex(TFrm_Uyari::Kasa);
    EXPECT_EQ(w.grid(TFrm_Uyari::Kasa)->model()->rowCount(), 0);
    // An empty grid alone could also mean a query that found nothing, so the dataset's state is
    // what tells the two apart.
    EXPECT_FALSE(w.Tbl_Rapor1->isActive());
    w.dugme(TFrm_Uyari::Kasa, QStringLiteral("Vadesi Bu Gün"))->click();
    EXPECT_TRUE(w.Tbl_Rapor1->isActive());
    EXPECT_TRUE(w.alt(TFrm_Uyari::Kasa)->text().startsWith(QStringLiteral("Kayıt: 0 ")));
}

TEST_F(Hatirlatici, InceleSaysSoWhenTheSourceIsGoneAndPassesBankRowsOver)
{
    // An invoice row with no FATURA_ID, so there is no document for the button to open.
    hareket(bugun, 74, 2, "F-9", 100);
    TFrm_Uyari& w = ac();
    w.dugme(TFrm_Uyari::Cari, QStringLiteral("İncele"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kayıt bulunamadı !")});
    // Cleared so that the check at the end sees only what the bank row causes.
    dialogs.clear();
    exec(QStringLiteral("delete from CARI_HAREKET"));
    hareket(bugun, 131, 13, "B-1", 5);
    // Runs the query again, as the grid still holds the deleted row.
    w.dugme(TFrm_Uyari::Cari, QStringLiteral("Vadesi Bu Gün"))->click();
    w.dugme(TFrm_Uyari::Cari, QStringLiteral("İncele"))->click();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(modal.problems().isEmpty());
}

// Per product and warehouse: under its minimum in one warehouse only.
TEST_F(Hatirlatici, ProductsToReorderArePerWarehouse)
{
    const qint64 kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Koli Bandı"));
    const qint64 bos = addProduct(QStringLiteral("ZRF-01"), QStringLiteral("Zarf"));
    exec(QStringLiteral("update STOK set \"MINIMUM\" = 10 where ID = ?"), {kalem});
    exec(QStringLiteral("update STOK set \"MINIMUM\" = 0 where ID = ?"), {bos});
    const qint64 merkez = addWarehouse(QStringLiteral("Merkez"));
    const qint64 sube = addWarehouse(QStringLiteral("Şube"));
    // Merkez ends at 5 and Şube at 20 - 25 = -5, while the second product has no movements at all.
    for (const auto& [depo, giris, cikis] : {std::tuple{merkez, 5, 0}, std::tuple{sube, 20, 0}, std::tuple{sube, 0, 25}})
        exec(QStringLiteral("insert into STOK_HAREKET (STOK_ID, DEPO_ID, TARIH, GIRIS, CIKIS) values (?, ?, ?, ?, ?)"),
             {kalem, depo, bugun, giris, cikis});
    TFrm_Uyari& w = ac();
    w.cxPageControl1->setCurrentIndex(TFrm_Uyari::Urun);
    w.dugme(TFrm_Uyari::Urun, QStringLiteral("Minimum Seviye"))->click();
    // KLM-01 is listed once per warehouse, as 5 and -5 are both under 10. ZRF-01 has nothing on
    // hand against a minimum of 0, so reaching the minimum is enough, and with no movements its
    // warehouse is blank.
    EXPECT_EQ(kolon(w, TFrm_Uyari::Urun, QStringLiteral("Ürün Kodu")),
              (QStringList{QStringLiteral("KLM-01"), QStringLiteral("KLM-01"), QStringLiteral("ZRF-01")}));
    EXPECT_EQ(kolon(w, TFrm_Uyari::Urun, QStringLiteral("Depo")),
              (QStringList{QStringLiteral("Merkez"), QStringLiteral("Şube"), QString()}));
    w.dugme(TFrm_Uyari::Urun, QStringLiteral("Ekside Olan"))->click();
    EXPECT_EQ(kolon(w, TFrm_Uyari::Urun, QStringLiteral("Depo")), QStringList{QStringLiteral("Şube")});
    w.dugme(TFrm_Uyari::Urun, QStringLiteral("Mevcut Sıfır"))->click();
    // KLM-01 adds up to 5 - 5 = 0 over both warehouses but is not listed, because each warehouse
    // is judged by itself.
    EXPECT_EQ(kolon(w, TFrm_Uyari::Urun, QStringLiteral("Ürün Kodu")), QStringList{QStringLiteral("ZRF-01")});
}

TEST_F(Hatirlatici, WaybillsToInvoiceAreOutgoingOnesNotInvoicedYet)
{
    const struct {
        int tipi;
        const char* evrak;
        const char* fatura;
        QVariant sevk;
    } irsaliyeler[] = {
        {54, "I-8", "I", bugun.addDays(-8)}, {54, "I-2", "I", bugun.addDays(-2)}, {51, "I-Y", "I", bugun.addDays(2)},
        {54, "I-0", "I", QVariant()},       {54, "F-1", "F", bugun},             {50, "A-1", "I", bugun},
    };
    // All waybills carry today's TARIH, so only the dispatch date can tell them apart in the
    // seven-day list.
    for (const auto& i : irsaliyeler)
        exec(QStringLiteral("insert into IRSALIYE (TIPI, GIRIS_CIKIS, CARI_ID, TARIH, EVRAK_NO, FATURA_IRSALIYE, "
                            "EIRS_SEVK_TARIH) values (?, ?, ?, ?, ?, ?, ?)"),
             {i.tipi, i.tipi == 50 ? 1 : 2, cari, bugun, QString::fromLatin1(i.evrak), QString::fromLatin1(i.fatura), i.sevk});
    TFrm_Uyari& w = ac();
    w.cxPageControl1->setCurrentIndex(TFrm_Uyari::Irsaliye);
    w.dugme(TFrm_Uyari::Irsaliye, QStringLiteral("Faturalandırılacak İrsaliyeler"))->click();
    // F-1 drops out by its "F" mark and A-1 as an incoming waybill. I-0 stays, since this list
    // does not need a dispatch date.
    EXPECT_EQ(kolon(w, TFrm_Uyari::Irsaliye, QStringLiteral("Evrak No")),
              (QStringList{QStringLiteral("I-8"), QStringLiteral("I-2"), QStringLiteral("I-Y"), QStringLiteral("I-0")}));
    EXPECT_EQ(kolon(w, TFrm_Uyari::Irsaliye, QStringLiteral("İrsaliye Tipi")).first(), QStringLiteral("SATIŞ"));
    // Eight days back is too late; a dispatch date ahead still counts.
    w.dugme(TFrm_Uyari::Irsaliye, QStringLiteral("7 Gün İçinde Faturalandırılacak"))->click();
    // I-0 is missing here: without a dispatch date it cannot fall within the seven days.
    EXPECT_EQ(kolon(w, TFrm_Uyari::Irsaliye, QStringLiteral("Evrak No")),
              (QStringList{QStringLiteral("I-2"), QStringLiteral("I-Y")}));
}

// The start-up flag: clear on a first start, written privately at close, by
// Esc as by "Kapat".
TEST_F(Hatirlatici, TheStartUpFlagIsWrittenOwnerOnlyWhenTheWindowCloses)
{
    const QString ini = qv::platform::resolvePath(kAcilisIni);
    // A file left by an earlier run would otherwise decide the state of the check box.
    QFile::remove(ini);
    TFrm_Uyari& w = ac();
    EXPECT_FALSE(w.cb_acilis->isChecked());
    w.cb_acilis->setChecked(true);
    // Esc pressed in the list closes the window as "Kapat" does.
    QTest::keyClick(w.grid(TFrm_Uyari::Cari), Qt::Key_Escape);
    // Closing only schedules the delete, and no event loop is running to carry it out. From here
    // on w must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frm_Uyari, nullptr);
    EXPECT_EQ(qv::platform::IniFile(ini).readString(QStringLiteral("UYARI"), QStringLiteral("DURUM")), QStringLiteral("True"));
    // The mask keeps only the group and other bits for reading and writing, and none may be set;
    // the owner's own bits are not checked.
    EXPECT_EQ(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

} // namespace

/*
 * Drives the till window through holding a sale, recalling it, and then paying, cancelling or
 * holding it again. Steps run inside tillAc, and what a dialog should do is queued before the
 * click that opens it. Results are read from two sides: committed() for held and paid rows in the
 * database, inside() for the lines of a sale still open. The later tests add a second till, once
 * as a separate process that gets killed and once as a second attachment in this process.
 */
#include "tests/till/tillfixture.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/dbsettings.h"
#include "till/bekleyen.h"
#include "till/hizli_satis.h"
#include "till/kancalar.h"
#include "till/odeme.h"
#include "tests/till/cagirankasa.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace qv::test {
namespace {

// Each test gets a fresh fixture: three products with different prices and one customer, whose ids
// go into the expected strings.
class HeldSales : public TillFixture {
protected:
    HeldSales()
    {
        registerTillDialogs();
        elma = urun(QStringLiteral("1001"), QStringLiteral("ELMA"), QStringLiteral("10"));
        armut = urun(QStringLiteral("1002"), QStringLiteral("ARMUT"), QStringLiteral("20"));
        incir = urun(QStringLiteral("1003"), QStringLiteral("İNCİR"), QStringLiteral("30"));
        musteri = addAccount(QStringLiteral("AYŞE YILMAZ"));
    }
    // The hooks live outside the fixture, so they are emptied here to keep one test's hooks from
    // reaching the next.
    ~HeldSales() override { qv::till::kancalar() = {}; }

    static data::DataSet* satirlar() { return Frm_DataModule->Tbl_Fatura_Satir; }
    // Writes one header field of the open sale. The post stores the value in the record, and the
    // closing edit() leaves the header in edit state for whatever the window does next.
    static void baslikYaz(const char* kolon, const QVariant& v)
    {
        data::DataSet* h = Frm_DataModule->Tbl_Fatura;
        if (!h->isEditing())
            h->edit();
        h->fieldByName(QString::fromLatin1(kolon)).setValue(v);
        h->post();
        h->edit();
    }
    // The recall window driven: the first held sale recalled.
    void cagir(TFrm_Hizli_Satis& w)
    {
        // The handler must be in the queue before the click, since the click is what opens the
        // window it acts on.
        modal.queue(QStringLiteral("Frm_Bekleyen"), [](QDialog& d) { static_cast<TFrm_Bekleyen&>(d).bt_cagir->click(); });
        w.bt_bekleyen->click();
    }
    // The sale paid in cash.
    void nakit(TFrm_Hizli_Satis& w)
    {
        modal.queue(QStringLiteral("Frm_Nakit_Satis"), [](QDialog& d) { static_cast<TFrm_Nakit_Satis&>(d).cxButton1->click(); });
        w.bt_nakit->click();
    }
    // A sale another till held: four ELMA at 10, committed.
    qint64 tut()
    {
        // TIPI 80 with GIRIS_CIKIS 2 marks a sale; a return carries 81 and 1. The header goes in
        // first because its line needs the id.
        exec(QStringLiteral("insert into BEKLET (KULLANICI, TARIH, GIRIS_CIKIS, ISLEM_YERI, TIPI, CARI_ID) "
                            "values ('KASA 2', current_timestamp, 2, 2, 80, ?)"),
             {musteri});
        // The highest id is the row just inserted, as nothing else holds a sale between the two
        // statements.
        const qint64 id = committed(QStringLiteral("select max(ID) from BEKLET")).toLongLong();
        exec(QStringLiteral("insert into BEKLET_STOK (BEKLET_ID, STOK_ID, DEPO_ID, MIKTAR, FIYAT, KDV_DURUM) "
                            "values (?, ?, ?, 4, 10, 2)"),
             {id, elma, depo});
        return id;
    }
    // Held sales and their lines as "sales/lines". The left join keeps a sale that has no lines,
    // and distinct stops a sale with several lines from counting more than once: one sale of three
    // lines reads 1/3, an empty table 0/0.
    QString tutulan()
    {
        return text(committed(QStringLiteral("select count(distinct BEKLET.ID) || '/' || count(BEKLET_STOK.ID) "
                                             "from BEKLET left join BEKLET_STOK on BEKLET_STOK.BEKLET_ID = BEKLET.ID")));
    }

    qint64 elma = 0, armut = 0, incir = 0, musteri = 0;
};

// Quantities, the line discount and the customer must survive the round trip, while the receipt
// number must not move on because a sale was held.
TEST_F(HeldSales, HoldingEmptiesTheSaleAndRecallBringsItBack)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        // The two buttons exclude each other: an empty sale can only recall, and a sale with lines
        // can only be held.
        EXPECT_FALSE(w.bt_beklet->isEnabled());
        EXPECT_TRUE(w.bt_bekleyen->isEnabled());
        const QString fisNo = baslikDegeri("FIS_NO").toString();
        okut(w, QStringLiteral("1001"));
        // The quantity applies to the next scan alone: ARMUT gets 2, and INCIR after it is back to
        // 1.
        w.Ed_Miktar->setText(QStringLiteral("2"));
        okut(w, QStringLiteral("1002"));
        okut(w, QStringLiteral("1003"));
        // The first line is ELMA, so the 10 percent discount belongs to it in the strings below.
        satirlar()->first();
        satirlar()->edit();
        satirlar()->fieldByName(QStringLiteral("ISKONTO_ORANI")).setValue(10);
        satirlar()->post();
        // Three header values that differ from an empty sale's, so anything left behind by the
        // hold shows up.
        baslikYaz("CARI_ID", musteri);
        baslikYaz("ALT_ISK_ORAN", 5);
        baslikYaz("EF_FATURA_TURU", QStringLiteral("ISTISNA"));
        EXPECT_FALSE(w.bt_bekleyen->isEnabled());

        w.bt_beklet->click();
        // the copy is committed, the till's sale is empty and belongs to the walk-in customer again
        EXPECT_EQ(text(committed(QStringLiteral("select count(*) || '/' || max(CARI_ID) || '/' || max(TIPI) from BEKLET"))),
                  QStringLiteral("1/%1/80").arg(musteri));
        // Each line reads product:quantity:discount, with a missing discount shown as 0. The inner
        // order by fixes the order in which list() joins them, which is the order of scanning.
        EXPECT_EQ(text(committed(QStringLiteral("select list(STOK_ID || ':' || MIKTAR || ':' || coalesce(ISK_ORAN, 0), ' ') "
                                                "from (select * from BEKLET_STOK order by ID)"))),
                  QStringLiteral("%1:1.0000:10.0000 %2:2.0000:0.0000 %3:1.0000:0.0000").arg(elma).arg(armut).arg(incir));
        EXPECT_EQ(satirlar()->recordCount(), 0);
        EXPECT_EQ(baslikDegeri("FIS_NO").toString(), fisNo);
        EXPECT_EQ(baslikDegeri("CARI_ID").toLongLong(), perakende);
        EXPECT_TRUE(baslikDegeri("ALT_ISK_ORAN").isNull());
        EXPECT_TRUE(baslikDegeri("EF_FATURA_TURU").isNull());
        EXPECT_TRUE(w.bt_bekleyen->isEnabled());

        cagir(w);
        // held until the sale that recalled it is paid
        EXPECT_EQ(tutulan(), QStringLiteral("1/3"));
        EXPECT_EQ(baslikDegeri("CARI_ID").toLongLong(), musteri);
        // The fourth part checks that the recalled customer is on every line, not just on the
        // header.
        EXPECT_EQ(text(inside(QStringLiteral("select list(STOK_ID || ':' || MIKTAR || ':' || coalesce(ISKONTO_ORANI, 0) "
                                             "|| ':' || CARI_ID, ' ') from (select * from FATURA_SATIR order by ID)")))
                      .toStdString(),
                  QStringLiteral("%1:1.0000:10.0000:%4 %2:2.0000:0.0000:%4 %3:1.0000:0.0000:%4")
                      .arg(elma).arg(armut).arg(incir).arg(musteri).toStdString());
        EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Satır : 3"));
        // ELMA 10 less 10 percent is 9, two ARMUT are 40 and one INCIR is 30, which makes 79. The
        // 5 written to ALT_ISK_ORAN before the hold has no part in it.
        EXPECT_EQ(baslikDegeri("GENEL_TOPLAM").value<data::Numeric>().toString(), QStringLiteral("79.0000"));
        nakit(w);
    });
    // Payment settles both sides together: the held copy is gone and the three lines are
    // committed.
    EXPECT_EQ(tutulan(), QStringLiteral("0/0"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA_SATIR")).toInt(), 3);
    expectQuiet();
}

// Until it is paid, the recalled sale is only lent to the open sale: a
// cancelled sale gives it back, the till's own list does not offer it twice,
// and holding the sale again replaces it, so no rollback leaves two.
TEST_F(HeldSales, ARecalledSaleIsHeldUntilPaidAndHeldOnceWhenHeldAgain)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        const QString fisNo = baslikDegeri("FIS_NO").toString();
        okut(w, QStringLiteral("1001"));
        okut(w, QStringLiteral("1002"));
        w.bt_beklet->click();
        cagir(w);
        w.bt_satis_iptal->click();
        EXPECT_EQ(satirlar()->recordCount(), 0);
        EXPECT_EQ(tutulan(), QStringLiteral("1/2"));

        cagir(w);
        ASSERT_EQ(satirlar()->recordCount(), 2);
        // One confirmation for each of the two lines removed below.
        dialogs.queueAnswers({true, true});
        // Removing the lines one by one empties the sale without cancelling it, so the recalled
        // sale still belongs to it and the list must come up empty.
        w.bt_urun_iptal->click();
        w.bt_urun_iptal->click();
        modal.queue(QStringLiteral("Frm_Bekleyen"), [](QDialog& d) {
            auto& b = static_cast<TFrm_Bekleyen&>(d);
            EXPECT_EQ(b.cxGrid1->model()->rowCount(), 0);
            b.bt_kapat->click();
        });
        w.bt_bekleyen->click();

        // Three lines this time, against two before: 1/3 can only be the replacement, while a
        // second held sale beside the old one would read 2/5.
        for (const char* kod : {"1001", "1002", "1003"})
            okut(w, QString::fromLatin1(kod));
        w.bt_beklet->click();
        EXPECT_EQ(tutulan(), QStringLiteral("1/3"));
        EXPECT_EQ(satirlar()->recordCount(), 0);
        EXPECT_EQ(baslikDegeri("FIS_NO").toString(), fisNo);
        EXPECT_EQ(baslikDegeri("TIPI").toInt(), 80);
        EXPECT_TRUE(w.bt_bekleyen->isEnabled());
    });
    // Counted again after the window has closed, so a rollback on closing that revived the older
    // copy would show.
    EXPECT_EQ(tutulan(), QStringLiteral("1/3"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
}

// The till dies between the recall and the payment (a power cut): its claim
// dies with it and the sale is still held, whole, for the next till. While
// the first till lives, no other takes it.
TEST_F(HeldSales, ATillThatDiesBeforePaymentLeavesTheRecalledSaleHeld)
{
    const qint64 id = tut();
    const QString kullanici = Frm_DataModule_Firma->Tbl_Kullanicilar->value(QStringLiteral("KULLANICI_ADI")).toString();
    // a counter to number from, so neither till seeds it (uncommitted) for the other
    exec(QStringLiteral("update TANIMLAR set HIZLI_SATIS_NO = '000100'"));
    // The other till is this same test program, started with a switch. It has to be a real
    // process, because it is killed later while its sale is open.
    QProcess kasa;
    kasa.start(QCoreApplication::applicationFilePath(),
               {QString::fromLatin1(kCagiranKasaSwitch), programFolder(), QStringLiteral("01"), kullanici});
    ASSERT_TRUE(kasa.waitForStarted());
    QByteArray cikti;
    // Ends at the first full line, when the child exits, or after 60 seconds without output. In
    // the last two cases the check below fails and prints the child's error output.
    while (!cikti.contains('\n') && kasa.state() == QProcess::Running && kasa.waitForReadyRead(60000))
        cikti += kasa.readAllStandardOutput();
    ASSERT_EQ(cikti, QByteArray("READY 1\n")) << kasa.readAllStandardError().toStdString();

    tillAc([&](TFrm_Hizli_Satis& w) {
        modal.queue(QStringLiteral("Frm_Bekleyen"), [](QDialog& d) {
            auto& b = static_cast<TFrm_Bekleyen&>(d);
            b.bt_cagir->click();
            // A refused recall must leave the window open; the cancel is then tried on the same
            // row.
            EXPECT_TRUE(b.isVisible());
            b.bt_iptal->click();
            b.bt_kapat->click();
        });
        // Answers the cancel question with yes, so it is the other till's claim that stops the
        // deletion, not the user.
        dialogs.queueAnswer(true);
        w.bt_bekleyen->click();
        EXPECT_EQ(satirlar()->recordCount(), 0);
    });
    // In order: the recall refused, the cancel question, then the cancel refused as well.
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Seçili bekleyen satış başka bir kasada çağrıldı ya da iptal edildi."),
                                            QStringLiteral("Seçili Beklemeyi İptal Etmek İstiyor musunuz ?"),
                                            QStringLiteral("Seçili bekleyen satış başka bir kasada çağrıldı ya da iptal edildi.")}));
    dialogs.clear();

    ASSERT_TRUE(kasayiMotorDisindaOldur(kasa));
    ASSERT_TRUE(kasa.waitForFinished(30000));
    // A crash exit proves that the child was killed and had no chance to give the sale back in an
    // orderly way.
    EXPECT_EQ(kasa.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(tutulan(), QStringLiteral("1/1"));
    // The till starts again. The embedded engine learns of the dead process
    // when an attachment is made (a no-wait lock asks no one).
    loginAs(QStringLiteral("01"), kullanici);
    Frm_DataModule->Tbl_Tanimlar->close();
    Frm_DataModule->Tbl_Tanimlar->open();
    tillAc([&](TFrm_Hizli_Satis& w) {
        cagir(w);
        // The four ELMA from tut() arrive whole, although the dead till had already recalled them.
        EXPECT_EQ(text(inside(QStringLiteral("select list(STOK_ID || ':' || MIKTAR) from FATURA_SATIR"))),
                  QStringLiteral("%1:4.0000").arg(elma));
        EXPECT_EQ(baslikDegeri("CARI_ID").toLongLong(), musteri);
        nakit(w);
    });
    EXPECT_EQ(tutulan(), QStringLiteral("0/0"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BEKLET where ID = ?"), {id}).toInt(), 0);
    expectQuiet();
}

// A held sale keeps its kind: recalling a return turns a till that is back on sales into a return
// till again.
TEST_F(HeldSales, AHeldReturnComesBackAsAReturnAndCancelDeletesIt)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        w.bt_iade->click();
        okut(w, QStringLiteral("1001"));
        w.bt_beklet->click();
        // the till stays on a return until it is switched back
        w.bt_iade->click();
        EXPECT_EQ(baslikDegeri("TIPI").toInt(), 80);
        EXPECT_FALSE(w.Pnl_Iade->isVisible());
        cagir(w);
        EXPECT_EQ(baslikDegeri("TIPI").toInt(), 81);
        EXPECT_EQ(baslikDegeri("GIRIS_CIKIS").toInt(), 1);
        EXPECT_TRUE(w.Pnl_Iade->isVisible());
        EXPECT_EQ(satirlar()->recordCount(), 1);

        w.bt_beklet->click();
        // The first pass answers no and the held return stays, so the count is 1; the second
        // answers yes and the count drops to 0.
        dialogs.queueAnswers({false, true});
        for (int i = 0; i < 2; ++i) {
            modal.queue(QStringLiteral("Frm_Bekleyen"), [](QDialog& d) {
                auto& b = static_cast<TFrm_Bekleyen&>(d);
                b.bt_iptal->click();
                b.bt_kapat->click();
            });
            w.bt_bekleyen->click();
            EXPECT_EQ(committed(QStringLiteral("select count(*) from BEKLET")).toInt(), i == 0 ? 1 : 0);
        }
        EXPECT_EQ(dialogs.texts().count(QStringLiteral("Seçili Beklemeyi İptal Etmek İstiyor musunuz ?")), 2);
        // recall on an empty list changes nothing
        cagir(w);
        EXPECT_EQ(satirlar()->recordCount(), 0);
    });
}

// Two tills recalling one held sale: the first claim wins, the second is
// told, whether the first till's sale is still open or paid.
TEST_F(HeldSales, OnlyOneTillGetsAHeldSale)
{
    // A second attachment with a transaction of its own plays the other till, so its claim can be
    // left open, committed or rolled back at will.
    data::Database obur;
    obur.setDatabaseName(Frm_DataModule->IBDatabase->databaseName());
    obur.setUserName(shell::kDbUser);
    obur.setPassword(shell::databasePassword());
    obur.open();
    data::Transaction oburTr(&obur);
    data::DataSet* b = qv::till::bekletTablosu();
    if (!b->isActive())
        b->open();

    const qint64 ilk = tut();
    // The claim takes the held rows away inside oburTr, which is still open here; they are gone
    // for everyone once it commits.
    const auto kazanan = qv::till::bekleyeniSahiplen(&obur, &oburTr, ilk);
    ASSERT_TRUE(kazanan);
    ASSERT_EQ(kazanan->satirlar.size(), 1);
    EXPECT_EQ(kazanan->satirlar[0].stokId.toLongLong(), elma);
    // while the other till's sale is open, and once it is paid
    EXPECT_FALSE(qv::till::bekleyeniSahiplen(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit, ilk));
    oburTr.commit();
    EXPECT_FALSE(qv::till::bekleyeniSahiplen(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit, ilk));
    EXPECT_EQ(tutulan(), QStringLiteral("0/0"));

    // through the window: the list still shows a sale another till took
    const qint64 ucuncu = tut();
    tillAc([&](TFrm_Hizli_Satis& w) {
        modal.queue(QStringLiteral("Frm_Bekleyen"), [&](QDialog& d) {
            auto& f = static_cast<TFrm_Bekleyen&>(d);
            // Claimed while the window is already open, so its list still offers a row that has
            // been taken.
            ASSERT_TRUE(qv::till::bekleyeniSahiplen(&obur, &oburTr, ucuncu));
            f.bt_cagir->click();
            EXPECT_TRUE(f.isVisible());
            f.bt_kapat->click();
        });
        w.bt_bekleyen->click();
        EXPECT_EQ(satirlar()->recordCount(), 0);
        EXPECT_EQ(baslikDegeri("CARI_ID").toLongLong(), perakende);
    });
    // A single message, from the window: the two refused direct calls above only return empty and
    // show nothing.
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Seçili bekleyen satış başka bir kasada çağrıldı ya da iptal edildi.")});
    // The claim on the last sale is still pending, and its transaction has to end before the
    // attachment closes.
    oburTr.rollback();
    obur.close();
}

} // namespace
} // namespace qv::test

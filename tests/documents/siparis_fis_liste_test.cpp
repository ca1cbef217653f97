/*
 * Checks what the order and receipt lists do with the selected document: turn it into a waybill,
 * invoice or receipt, copy it, or change its state. A test writes committed headers and lines with
 * baslik and satir, opens a list through its command with listeyiAc, picks a document with sec and
 * clicks a button of the list. The document window that opens is checked and then saved or
 * cancelled inside a lambda. Reads through inside see that window's unsaved work, reads through
 * committed what has been saved.
 */
#include "tests/documents/irsaliyefixture.h"

#include "data/dataset.h"
#include "documents/fatura.h"
#include "documents/fatura_aktar.h"
#include "documents/fis.h"
#include "documents/fis_liste.h"
#include "documents/irsaliye.h"
#include "documents/irsaliye_liste.h"
#include "documents/siparis.h"
#include "documents/siparis_liste.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/yenibelge.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

using qv::data::DataSet;

class SiparisFisListe : public qv::test::IrsaliyeFixture {
protected:
    SiparisFisListe()
    {
        loginWith({QStringLiteral("SIPARIS"), QStringLiteral("FIS"), QStringLiteral("IRSALIYE"),
                   QStringLiteral("FATURA"), QStringLiteral("STOK"), QStringLiteral("CARI"), QStringLiteral("EKLE"),
                   QStringLiteral("DEGISTIR"), QStringLiteral("SIL"), QStringLiteral("INCELE")});
        registerOrderWindow();
        registerReceiptWindow();
        registerOrderList();
        registerReceiptList();
        registerWaybillList();
        // These globals outlive a test; a mode left by the one before would otherwise carry over.
        Siparis_Modu = 0;
        Fis_Modu = 0;
        musteri = addAccount(QStringLiteral("Çağlar Kırtasiye Ltd."), QStringLiteral("1234567890"));
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"), 20, QStringLiteral("10"));
        defter = addProduct(QStringLiteral("DFT-02"), QStringLiteral("Çizgili Defter"), 10, QStringLiteral("22"));
    }
    ~SiparisFisListe() override
    {
        for (QWidget* w : {static_cast<QWidget*>(Frm_Siparis_Liste), static_cast<QWidget*>(Frm_Fis_Liste),
                           static_cast<QWidget*>(Frm_Irsaliye_Liste)})
            if (w)
                w->close();
        // Closed windows may be deleted only when events are processed, so that is done here,
        // before the registrations are cleared and the globals checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The registrations belong to the shell and not to the fixture; empty ones keep this
        // test's windows from reaching the next test.
        qv::shell::setDocumentWindow(QStringLiteral("Siparis"), {});
        qv::shell::setDocumentWindow(QStringLiteral("Fis"), {});
        Siparis_Incele_Ac = nullptr;
        // A document window left open fails the test that left it and not a later one.
        EXPECT_EQ(Frm_Siparis, nullptr);
        EXPECT_EQ(Frm_Fis, nullptr);
    }

    // Draws the key before the insert, so that lines and later queries can use it: SIPARIS_SATIR
    // reads GEN_SIPARIS_SATIR_ID.
    qint64 yeniId(const char* tablo)
    {
        return committed(QStringLiteral("select gen_id(GEN_%1_ID, 1) from rdb$database").arg(QLatin1String(tablo)))
            .toLongLong();
    }
    // A committed header of today.
    qint64 baslik(const char* tablo, int tipi, int yon, const QString& evrakNo, const QVariantMap& more = {})
    {
        // Columns set below replace equal ones in more, except TARIH, where a date given by the
        // caller is kept. That is how a test backdates a header.
        QVariantMap k = more;
        const qint64 id = yeniId(tablo);
        k.insert(QStringLiteral("ID"), id);
        k.insert(QStringLiteral("TIPI"), tipi);
        k.insert(QStringLiteral("GIRIS_CIKIS"), yon);
        k.insert(QStringLiteral("CARI_ID"), musteri);
        if (!k.contains(QStringLiteral("TARIH")))
            k.insert(QStringLiteral("TARIH"), QDate::currentDate());
        k.insert(QStringLiteral("EVRAK_NO"), evrakNo);
        QStringList marks(k.size(), QStringLiteral("?"));
        exec(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(QLatin1String(tablo), k.keys().join(u','), marks.join(u',')),
             k.values());
        return id;
    }
    // Unlike baslik, this needs the name of the link column too, since SIPARIS_SATIR points to its
    // header by SIPARIS_ID and FIS_SATIR by FIS_ID. Quantity and price travel as text, so 12.50
    // reaches the database exactly, without a detour through binary fractions.
    qint64 satir(const char* tablo, const char* baglanti, qint64 belge, qint64 stok, const char* miktar,
                 const char* fiyat, const QVariantMap& more = {})
    {
        QVariantMap k = more;
        const qint64 id = yeniId(tablo);
        k.insert(QStringLiteral("ID"), id);
        k.insert(QString::fromLatin1(baglanti), belge);
        k.insert(QStringLiteral("STOK_ID"), stok);
        k.insert(QStringLiteral("MIKTAR"), QString::fromLatin1(miktar));
        k.insert(QStringLiteral("FIYAT"), QString::fromLatin1(fiyat));
        QStringList marks(k.size(), QStringLiteral("?"));
        exec(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(QLatin1String(tablo), k.keys().join(u','), marks.join(u',')),
             k.values());
        return id;
    }
    // The tests never write BEKLEYEN_MIKTAR. It follows from the line's own quantity and from the
    // waybill lines that name it in SIPARIS_SATIR_ID: 10 ordered and 4 delivered read 6.0000.
    QString bekleyen(qint64 siparisSatiri)
    {
        return text(committed(QStringLiteral("select BEKLEYEN_MIKTAR from SIPARIS_SATIR where ID = ?"), {siparisSatiri}));
    }

    // The pointer comes by reference because the trigger sets it; the list then stays open while
    // the test goes on working with it.
    template <class L> L& listeyiAc(L* const& global, const char* alan, const char* komut)
    {
        qv::shell::commands().action(QString::fromLatin1(alan), QString::fromUtf8(komut))->trigger();
        EXPECT_NE(global, nullptr);
        return *global;
    }
    // Makes the row current, which is what the list's buttons act on. ASSERT_TRUE needs a function
    // returning void, and on failure it leaves only sec, not the test.
    static void sec(TBelgeListesi& w, const QString& evrakNo)
    {
        ASSERT_TRUE(w.Tbl_Rapor1->locate(QStringLiteral("EVRAK_NO"), evrakNo)) << evrakNo.toStdString();
    }

    qint64 musteri = 0;
    qint64 kalem = 0;
    qint64 defter = 0;
};

// Line a has 6 of 10 still pending, line b is closed with its 3 undelivered. The waybill may take
// the 6 and nothing of b; after it, an invoice from the same order has nothing to take.
TEST_F(SiparisFisListe, AnOrderConvertsItsPendingQuantitiesOnlyAndNothingWhenNothingIsPending)
{
    const qint64 siparis = baslik("SIPARIS", 100, 2, QStringLiteral("S-1"));
    const qint64 a = satir("SIPARIS_SATIR", "SIPARIS_ID", siparis, kalem, "10", "5");
    const qint64 b = satir("SIPARIS_SATIR", "SIPARIS_ID", siparis, defter, "3", "8");
    // Partly delivered already; the second line given up by hand.
    const qint64 irs = baslik("IRSALIYE", 54, 2, QStringLiteral("ONCEKI"));
    // SIPARIS_SATIR_ID is what books these 4 against line a; without it the line would stay at 10.
    satir("IRSALIYE_SATIR", "IRSALIYE_ID", irs, kalem, "4", "5", {{QStringLiteral("SIPARIS_SATIR_ID"), a}});
    exec(QStringLiteral("update SIPARIS_SATIR set STATU = 2 where ID = ?"), {b});
    ASSERT_EQ(bekleyen(a), QStringLiteral("6.0000"));

    TFrm_Siparis_Liste& w = listeyiAc(Frm_Siparis_Liste, "Siparis", "Sipariş Listesi");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sipariş Listesi"));
    sec(w, QStringLiteral("S-1"));
    qint64 yeni = 0;
    // click() comes back only when the waybill window has closed, so the checks on the open window
    // have to run in the second lambda.
    ac<TFrm_Irsaliye>([&] { w.cxButton6->click(); return true; },
                      [&](TFrm_Irsaliye& i) {
                          DataSet* h = i.baslik();
                          yeni = h->value(QStringLiteral("ID")).toLongLong();
                          EXPECT_EQ(h->value(QStringLiteral("TIPI")).toInt(), 54);
                          EXPECT_EQ(h->value(QStringLiteral("EIRS_SIPARIS_NO")).toString(), QStringLiteral("S-1"));
                          // A single string checks the number of lines, the quantity and the link
                          // at once: a second line would add another entry after a comma. The cast
                          // drops the decimals, so 6.0000 reads 6.
                          EXPECT_EQ(inside(QStringLiteral("select list(cast(MIKTAR as integer) || ':' || SIPARIS_SATIR_ID) "
                                                          "from IRSALIYE_SATIR where IRSALIYE_ID = ?"),
                                           {yeni})
                                        .toString(),
                                    QStringLiteral("6:%1").arg(a));
                          i.bt_kaydet->click();
                      });
    EXPECT_EQ(bekleyen(a), QStringLiteral("0.0000"));
    // The header counts as closed although b was never delivered: a is used up, 4 + 6 = 10, and b
    // was closed by hand.
    EXPECT_EQ(committed(QStringLiteral("select KAPANDI from SIPARIS where ID = ?"), {siparis}).toInt(), 2);

    // Nothing is pending any more: the new invoice's header is taken back.
    dialogs.clear();
    // The count of windows run so far; if it is unchanged after the click, no invoice window
    // appeared.
    const auto acilanlar = modal.runs().size();
    // The list was filled before the waybill was saved, so it is queried again and the row picked
    // anew.
    w.Listeyi_Yenile();
    sec(w, QStringLiteral("S-1"));
    w.cxButton7->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bekleyen Sipariş Bulunamadı.")});
    EXPECT_EQ(modal.runs().size(), acilanlar);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
    // Zero in both views: the invoice header was neither saved nor left behind in the open
    // transaction.
    EXPECT_EQ(inside(QStringLiteral("select count(*) from FATURA")).toInt(), 0);

    // Deleting the waybill from its list gives the quantity back.
    TFrm_Irsaliye_Liste& il = listeyiAc(Frm_Irsaliye_Liste, "Irsaliye", "İrsaliye Listesi");
    ASSERT_TRUE(il.Tbl_Rapor1->locate(QStringLiteral("ID"), yeni));
    // Queued before the click, since the question is asked while click() runs.
    dialogs.queueAnswer(true);
    il.bt_sil->click();
    // Only the 6 of the deleted waybill come back; the 4 of ONCEKI stay delivered.
    EXPECT_EQ(bekleyen(a), QStringLiteral("6.0000"));
}

// A received order (100) becomes sales invoice 74 and receipt 162, a placed one (101) purchase
// invoice 70. Each window is cancelled, so nothing may be saved in the end.
TEST_F(SiparisFisListe, EachTargetTakesTheOrdersPricesAsItsKindSays)
{
    exec(QStringLiteral("update CARI set EF_KULLANICISI = 'True' where ID = ?"), {musteri});
    const qint64 alinan = baslik("SIPARIS", 100, 2, QStringLiteral("AL-1"), {{QStringLiteral("NOTLAR"), QStringLiteral("acele")}});
    satir("SIPARIS_SATIR", "SIPARIS_ID", alinan, kalem, "2", "12.50", {{QStringLiteral("ISKONTO_ORANI"), 10}});
    const qint64 verilen = baslik("SIPARIS", 101, 1, QStringLiteral("VR-1"));
    satir("SIPARIS_SATIR", "SIPARIS_ID", verilen, defter, "3", "7");
    TFrm_Siparis_Liste& w = listeyiAc(Frm_Siparis_Liste, "Siparis", "Sipariş Listesi");

    sec(w, QStringLiteral("AL-1"));
    ac<TFrm_Fatura>([&] { w.cxButton7->click(); return true; },
                    [&](TFrm_Fatura& f) {
                        DataSet* h = f.baslik();
                        EXPECT_EQ(h->value(QStringLiteral("TIPI")).toInt(), 74);
                        EXPECT_EQ(h->value(QStringLiteral("EF_SIPARIS_NO")).toString(), QStringLiteral("AL-1"));
                        EXPECT_EQ(h->value(QStringLiteral("EF_FATURA_TIPI")).toString(), QStringLiteral("1"));
                        EXPECT_EQ(h->value(QStringLiteral("NOTLAR")).toString(), QStringLiteral("acele"));
                        EXPECT_EQ(Fatura_Modu, 1);
                        // Price and discount arrive in their own columns: 12.50 with 10 percent,
                        // not a net 11.25.
                        EXPECT_EQ(inside(QStringLiteral("select FIYAT || '|' || ISKONTO_ORANI from FATURA_SATIR "
                                                        "where FATURA_ID = ?"),
                                         {h->value(QStringLiteral("ID"))})
                                      .toString(),
                                  QStringLiteral("12.5000|10.0000"));
                        f.bt_iptal->click();
                    });
    ac<TFrm_Fis>([&] { w.cxButton9->click(); return true; },
                 [&](TFrm_Fis& f) {
                     DataSet* h = f.baslik();
                     EXPECT_EQ(h->value(QStringLiteral("TIPI")).toInt(), 162);
                     EXPECT_FALSE(h->value(QStringLiteral("EVRAK_NO")).toString().isEmpty());
                     EXPECT_EQ(Fis_Modu, 1);
                     EXPECT_EQ(text(inside(QStringLiteral("select FIYAT from FIS_SATIR where FIS_ID = ?"),
                                           {h->value(QStringLiteral("ID"))})),
                               QStringLiteral("12.5000"));
                     f.bt_iptal->click();
                 });
    sec(w, QStringLiteral("VR-1"));
    ac<TFrm_Fatura>([&] { w.cxButton7->click(); return true; },
                    [&](TFrm_Fatura& f) {
                        DataSet* h = f.baslik();
                        EXPECT_EQ(h->value(QStringLiteral("TIPI")).toInt(), 70);
                        EXPECT_EQ(h->value(QStringLiteral("GIRIS_CIKIS")).toInt(), 1);
                        EXPECT_TRUE(h->value(QStringLiteral("EF_SIPARIS_NO")).toString().isEmpty());
                        EXPECT_TRUE(h->value(QStringLiteral("EVRAK_NO")).toString().isEmpty());
                        // Mode 0 goes with the purchase side: EVRAK_NO is left empty, to be typed
                        // in, and the order's number is not carried over.
                        EXPECT_EQ(Fatura_Modu, 0);
                        f.bt_iptal->click();
                    });
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FIS")).toInt(), 0);
}

TEST_F(SiparisFisListe, ApprovalAndCopyOfAnOrder)
{
    const qint64 siparis = baslik("SIPARIS", 100, 2, QStringLiteral("S-7"),
                                  {{QStringLiteral("TESLIM_YERI"), QStringLiteral("Depo")}});
    // Dated two days back, so that the copy can be seen to keep the line's date and not take
    // today's.
    const qint64 a = satir("SIPARIS_SATIR", "SIPARIS_ID", siparis, kalem, "10", "5",
                           {{QStringLiteral("TARIH"), QDate::currentDate().addDays(-2)}});
    const qint64 irs = baslik("IRSALIYE", 54, 2, QStringLiteral("I-1"));
    satir("IRSALIYE_SATIR", "IRSALIYE_ID", irs, kalem, "4", "5", {{QStringLiteral("SIPARIS_SATIR_ID"), a}});
    TFrm_Siparis_Liste& w = listeyiAc(Frm_Siparis_Liste, "Siparis", "Sipariş Listesi");
    sec(w, QStringLiteral("S-7"));
    // Picked by position: the second entry of the state menu sets STATU 2. An entry added before
    // it would move it.
    w.pm_durum->actions().at(1)->trigger();
    EXPECT_EQ(committed(QStringLiteral("select STATU from SIPARIS where ID = ?"), {siparis}).toInt(), 2);
    EXPECT_EQ(w.Tbl_Rapor1->value(QStringLiteral("STATU")).toInt(), 2);

    // The copy is a new order: its own number, STATU 1 although the source has 2, and no delivery
    // place. Its pending quantity starts at 10, not at the source's 6.
    ac<TFrm_Siparis>([&] { w.bt_kopyala->click(); return true; },
                     [&](TFrm_Siparis& s) {
                         DataSet* h = s.baslik();
                         EXPECT_EQ(Siparis_Modu, 1);
                         EXPECT_NE(h->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("S-7"));
                         EXPECT_FALSE(h->value(QStringLiteral("EVRAK_NO")).toString().isEmpty());
                         EXPECT_EQ(h->value(QStringLiteral("STATU")).toInt(), 1);
                         EXPECT_TRUE(h->value(QStringLiteral("TESLIM_YERI")).toString().isEmpty());
                         // the whole quantity pending again; the line keeps its date
                         EXPECT_EQ(inside(QStringLiteral("select cast(BEKLEYEN_MIKTAR as integer) || '|' || TARIH "
                                                         "from SIPARIS_SATIR where SIPARIS_ID = ?"),
                                          {h->value(QStringLiteral("ID"))})
                                       .toString(),
                                   QStringLiteral("10|") + QDate::currentDate().addDays(-2).toString(Qt::ISODate));
                         s.bt_kaydet->click();
                     });
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SIPARIS")).toInt(), 2);
    EXPECT_EQ(bekleyen(a), QStringLiteral("6.0000"));
}

TEST_F(SiparisFisListe, AReceiptBecomesAnInvoiceThatPostsNothingWithItsPrices)
{
    // The two kinds of receipt and what each must become: outgoing 162 gives invoice 74, incoming
    // 161 gives 70.
    const struct {
        int fis;
        int yon;
        int fatura;
        int durum; // EF_GONDERIM_DURUM of the invoice
    } durumlar[] = {{162, 2, 74, 0}, {161, 1, 70, 4}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.fis);
        const QString no = QStringLiteral("F-%1").arg(d.fis);
        const qint64 fis = baslik("FIS", d.fis, d.yon, no);
        // Three different numbers, 12.50, 10 and 5, so that a mix-up of the columns would show.
        satir("FIS_SATIR", "FIS_ID", fis, kalem, "3", "12.50",
              {{QStringLiteral("ISKONTO_ORANI"), 10}, {QStringLiteral("ALT_ISK"), 5}});
        TFrm_Fis_Liste& w = listeyiAc(Frm_Fis_Liste, "Fis", "Fiş Listesi");
        sec(w, no);
        ac<TFrm_Fatura>([&] { w.bt_aktar->click(); return true; },
                        [&](TFrm_Fatura& f) {
                            DataSet* h = f.baslik();
                            EXPECT_EQ(h->value(QStringLiteral("TIPI")).toInt(), d.fatura);
                            EXPECT_EQ(h->value(QStringLiteral("EF_GONDERIM_DURUM")).toInt(), d.durum);
                            // The receipt stands for the stock and account movements; an invoice
                            // with these flags on would count the same goods and debt twice.
                            EXPECT_EQ(h->value(QStringLiteral("CARI_ISLE")).toString(), QStringLiteral("False"));
                            EXPECT_EQ(h->value(QStringLiteral("STOK_ISLE")).toString(), QStringLiteral("False"));
                            f.bt_kaydet->click();
                        });
        // TIPI is enough to find the invoice, because each round makes one of another kind.
        EXPECT_EQ(committed(QStringLiteral("select list(FIYAT || '|' || ISKONTO_ORANI || '|' || ALT_ISK || '|' || "
                                           "s.STOK_ISLE) from FATURA_SATIR s join FATURA f on f.ID = s.FATURA_ID "
                                           "where f.TIPI = ?"),
                            {d.fatura})
                      .toString(),
                  QStringLiteral("12.5000|10.0000|5.0000|False"));
        // The next round inserts its receipt after this list was filled. With the list closed and
        // deleted, the command opens a new one that queries again.
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Neither invoice moved stock or the account: the receipts did.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from STOK_HAREKET where FATURA_REF is not null")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET where FATURA_ID is not null")).toInt(), 0);
}

TEST_F(SiparisFisListe, ACopiedReceiptIsNumberedOnlyWhenItIsOurs)
{
    const qint64 satis = baslik("FIS", 162, 2, QStringLiteral("000007"),
                                {{QStringLiteral("TARIH"), QDate::currentDate().addDays(-1)}});
    satir("FIS_SATIR", "FIS_ID", satis, kalem, "1", "4");
    const qint64 alis = baslik("FIS", 161, 1, QStringLiteral("TEDARIK-1"));
    satir("FIS_SATIR", "FIS_ID", alis, kalem, "1", "4");
    TFrm_Fis_Liste& w = listeyiAc(Frm_Fis_Liste, "Fis", "Fiş Listesi");
    // The sales receipt is dated yesterday, so the start date is moved back and the list queried
    // before the row is looked for.
    w.Sorgu_ftarih->setDate(QDate::currentDate().addDays(-5));
    w.bt_sorgula->click();
    sec(w, QStringLiteral("000007"));
    ac<TFrm_Fis>([&] { w.bt_kopyala->click(); return true; },
                 [&](TFrm_Fis& f) {
                     DataSet* h = f.baslik();
                     EXPECT_EQ(Fis_Modu, 1);
                     EXPECT_FALSE(h->value(QStringLiteral("EVRAK_NO")).toString().isEmpty());
                     EXPECT_NE(h->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("000007"));
                     // The copy keeps the source's date and does not take today's.
                     EXPECT_EQ(h->value(QStringLiteral("TARIH")).toDate(), QDate::currentDate().addDays(-1));
                     f.bt_iptal->click();
                 });
    sec(w, QStringLiteral("TEDARIK-1"));
    ac<TFrm_Fis>([&] { w.bt_kopyala->click(); return true; },
                 [&](TFrm_Fis& f) {
                     // A purchase receipt carries the other party's number, so a copy must not
                     // repeat TEDARIK-1.
                     EXPECT_TRUE(f.baslik()->value(QStringLiteral("EVRAK_NO")).toString().isEmpty());
                     EXPECT_EQ(Fis_Modu, 0);
                     f.bt_iptal->click();
                 });
    // Both copies were cancelled; the two originals remain.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FIS")).toInt(), 2);
}

} // namespace

/*
 * Drives the waybill list as a user does: waybills are inserted straight into the database, the
 * list is opened from its menu command, a row is selected and a button is clicked. The checks
 * cover invoicing from the list, the refusals that follow it, narrowing by invoicing state, and
 * copying. The buttons work on the current row of the list's data set, so a row has to be located
 * before each click. What an open document window has written is read with inside(), and what is
 * left after it closes is read with committed().
 */
#include "tests/documents/irsaliyefixture.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "documents/fatura.h"
#include "documents/fatura_aktar.h"
#include "documents/irsaliye.h"
#include "documents/irsaliye_liste.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace {

using qv::data::DataSet;

class IrsaliyeListe : public qv::test::IrsaliyeFixture {
protected:
    IrsaliyeListe()
    {
        // The user holds the rights for all areas and actions used here, so a refusal seen below
        // comes from the state of the waybill and not from a missing right.
        loginWith({QStringLiteral("IRSALIYE"), QStringLiteral("FATURA"), QStringLiteral("STOK"), QStringLiteral("CARI"),
                   QStringLiteral("EKLE"), QStringLiteral("DEGISTIR"), QStringLiteral("SIL"), QStringLiteral("INCELE")});
        registerWaybillList();
        efaturaci = addAccount(QStringLiteral("Şahin Ambalaj A.Ş."), QStringLiteral("1234567890"));
        // This flag decides the EF_FATURA_TIPI of an outgoing invoice: a waybill of kind 54 gives
        // "1" for this account and "3" for the other one, which stays without it.
        exec(QStringLiteral("update CARI set EF_KULLANICISI = 'True' where ID = ?"), {efaturaci});
        kagitci = addAccount(QStringLiteral("Işık Kırtasiye"));
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Koli Bandı"), 20, QStringLiteral("10"));
    }
    ~IrsaliyeListe() override
    {
        if (Frm_Irsaliye_Liste) {
            Frm_Irsaliye_Liste->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // A committed waybill of this month with one line of `miktar` pens.
    qint64 irsaliye(int tipi, qint64 cari, const QString& evrakNo, const QVariantMap& more = {},
                    const QVariant& siparisSatiri = {})
    {
        // A Firebird generator stands outside transactions, so the number taken here is not handed
        // out again to a window that opens later.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_IRSALIYE_ID, 1) from rdb$database")).toLongLong();
        QVariantMap k = more;
        k.insert(QStringLiteral("ID"), id);
        k.insert(QStringLiteral("TIPI"), tipi);
        // Direction 1 is incoming and 2 outgoing. Kind 54 gives 2, kind 55 gives 1.
        k.insert(QStringLiteral("GIRIS_CIKIS"), (tipi == 50 || tipi == 53 || tipi == 55) ? 1 : 2);
        k.insert(QStringLiteral("CARI_ID"), cari);
        // A date in `more` is kept, while the ID, kind, direction, account and number set here
        // replace entries of the same name.
        if (!k.contains(QStringLiteral("TARIH")))
            k.insert(QStringLiteral("TARIH"), QDate::currentDate());
        k.insert(QStringLiteral("EVRAK_NO"), evrakNo);
        // One placeholder is made for each key. QVariantMap gives keys() and values() in the same
        // sorted order, so columns and values line up.
        QStringList marks(k.size(), QStringLiteral("?"));
        exec(QStringLiteral("insert into IRSALIYE (%1) values (%2)").arg(k.keys().join(u','), marks.join(u',')),
             k.values());
        // Without an order line the link column stays null, which the copy test counts on.
        exec(QStringLiteral("insert into IRSALIYE_SATIR (IRSALIYE_ID, STOK_ID, MIKTAR, FIYAT, SIPARIS_SATIR_ID) "
                            "values (?, ?, 4, 10, ?)"),
             {id, kalem, siparisSatiri});
        return id;
    }

    TFrm_Irsaliye_Liste& open()
    {
        // The reference returned below goes stale once the list is closed and its deferred
        // deletion has run; a test that closes the list has to call open() again.
        qv::shell::commands().action(QStringLiteral("Irsaliye"), QStringLiteral("İrsaliye Listesi"))->trigger();
        EXPECT_NE(Frm_Irsaliye_Liste, nullptr);
        return *Frm_Irsaliye_Liste;
    }
    static void sec(const QString& evrakNo)
    {
        // The list's buttons read the row this leaves current. A failed ASSERT ends this helper
        // alone, not the test that called it.
        ASSERT_TRUE(Frm_Irsaliye_Liste->Tbl_Rapor1->locate(QStringLiteral("EVRAK_NO"), evrakNo)) << evrakNo.toStdString();
    }
    static QStringList numaralar()
    {
        QStringList out;
        // Walking to the end moves the current row, so a test has to select again with sec()
        // afterwards. Sorting makes the result independent of the list's own order; expected
        // values must be written sorted too.
        DataSet* l = Frm_Irsaliye_Liste->Tbl_Rapor1;
        for (l->first(); !l->eof(); l->next())
            out << l->value(QStringLiteral("EVRAK_NO")).toString();
        out.sort();
        return out;
    }

    qint64 efaturaci = 0;
    qint64 kagitci = 0;
    qint64 kalem = 0;
};

// Follows one waybill from pending to invoiced. The first click opens an invoice of kind 74 with
// the line already in it; after the save, the same button and the edit, copy and delete buttons
// each answer with a message.
TEST_F(IrsaliyeListe, InvoicingTakesTheWaybillOnceAndLocksIt)
{
    const qint64 irs = irsaliye(54, efaturaci, QStringLiteral("IRS-1"));
    TFrm_Irsaliye_Liste& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("İrsaliye Listesi"));
    // No integrator here: its actions stay present and disabled.
    for (QPushButton* b : {w.bt_gib_durum, w.bt_eposta, w.bt_xml_indir, w.bt_pdf_indir, w.bt_html_goster,
                           w.bt_pdf_goster})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    sec(QStringLiteral("IRS-1"));

    qint64 fatura = 0;
    // A click returns nothing, so the opener reports true itself; that a window really opened is
    // proved by the `shown` flag inside ac().
    ac<TFrm_Fatura>([&] { w.bt_faturalandir->click(); return true; },
                    [&](TFrm_Fatura& f) {
                        DataSet* h = f.baslik();
                        fatura = h->value(QStringLiteral("ID")).toLongLong();
                        EXPECT_EQ(h->value(QStringLiteral("TIPI")).toInt(), 74);
                        EXPECT_EQ(h->value(QStringLiteral("GIRIS_CIKIS")).toInt(), 2);
                        EXPECT_EQ(h->value(QStringLiteral("EF_SENARYO")).toString(), QStringLiteral("TICARIFATURA"));
                        EXPECT_EQ(h->value(QStringLiteral("EF_FATURA_TIPI")).toString(), QStringLiteral("1"));
                        EXPECT_EQ(Fatura_Modu, 1);
                        // The invoice is still uncommitted here, so its line can be seen only from
                        // within the document transaction.
                        EXPECT_EQ(inside(QStringLiteral("select count(*) from FATURA_SATIR where IRSALIYE_ID = ?"),
                                         {irs})
                                      .toInt(),
                                  1);
                        f.bt_kaydet->click();
                    });
    ASSERT_NE(fatura, 0);
    EXPECT_EQ(committed(QStringLiteral("select FATURA_ID from IRSALIYE where ID = ?"), {irs}).toLongLong(), fatura);

    // The list shows the mark; every action that would change it refuses.
    sec(QStringLiteral("IRS-1"));
    EXPECT_EQ(w.Tbl_Rapor1->value(QStringLiteral("FATURA_IRSALIYE")).toString(), QStringLiteral("F"));
    dialogs.clear();
    // The number of modal windows so far is kept, so that the comparison after the clicks shows
    // that none of the four opened one.
    const auto acilanlar = modal.runs().size();
    // The messages are compared as an ordered list, so this order of buttons has to match the
    // order of the texts below.
    for (QPushButton* b : {w.bt_faturalandir, w.bt_duzenle, w.bt_kopyala, w.bt_sil})
        b->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("İrsaliye faturalandırılmış !"),
                                            QStringLiteral("Faturalandırılan irsaliyede düzenleme yapılamaz !"),
                                            QStringLiteral("Faturalandırılan irsaliye kopyalanamaz !"),
                                            QStringLiteral("Faturalandırılan irsaliye silinemez !")}));
    EXPECT_EQ(modal.runs().size(), acilanlar);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from IRSALIYE")).toInt(), 1);
}

// An invoice made elsewhere that takes over a waybill tells the waybill
// lists: the open list reads the waybill invoiced without being asked.
TEST_F(IrsaliyeListe, AnInvoiceTakingOverAWaybillIsSeenByTheOpenList)
{
    irsaliye(54, kagitci, QStringLiteral("IRS-2"));
    TFrm_Irsaliye_Liste& w = open();
    sec(QStringLiteral("IRS-2"));
    EXPECT_EQ(w.Tbl_Rapor1->value(QStringLiteral("FATURA_IRSALIYE")).toString(), QStringLiteral("I"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& f) {
        cariSec(f, kagitci);
        f.sekmeler->setCurrentWidget(f.aktarim->tab_irsaliyeler);
        f.aktarim->bt_irsaliye_tumu->click();
        f.bt_kaydet->click();
    });
    // The query button is not pressed between the save and this read. The row is located again
    // because a refresh may leave another one current.
    sec(QStringLiteral("IRS-2"));
    EXPECT_EQ(w.Tbl_Rapor1->value(QStringLiteral("FATURA_IRSALIYE")).toString(), QStringLiteral("F"));
}

TEST_F(IrsaliyeListe, EachKindIsInvoicedAsItsInvoiceKind)
{
    // In each row the invoice kind is the waybill kind plus 20, so 51 becomes 71, and the
    // direction is carried over unchanged.
    const struct {
        int irsaliye;
        qint64 cari;
        int fatura;
        int yon;
        const char* tip; // EF_FATURA_TIPI; empty for an incoming invoice
    } durumlar[] = {
        {50, efaturaci, 70, 1, ""},
        {55, kagitci, 75, 1, ""},
        {51, kagitci, 71, 2, "3"},
        {54, kagitci, 74, 2, "3"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.irsaliye);
        const QString no = QStringLiteral("I-%1").arg(d.irsaliye);
        irsaliye(d.irsaliye, d.cari, no);
        TFrm_Irsaliye_Liste& w = open();
        sec(no);
        ac<TFrm_Fatura>([&] { w.bt_faturalandir->click(); return true; },
                        [&](TFrm_Fatura& f) {
                            DataSet* h = f.baslik();
                            EXPECT_EQ(h->value(QStringLiteral("TIPI")).toInt(), d.fatura);
                            EXPECT_EQ(h->value(QStringLiteral("GIRIS_CIKIS")).toInt(), d.yon);
                            EXPECT_EQ(h->value(QStringLiteral("EF_FATURA_TIPI")).toString(),
                                      QString::fromLatin1(d.tip));
                            if (d.yon == 1) {
                                EXPECT_EQ(h->value(QStringLiteral("EF_GONDERIM_DURUM")).toInt(), 4);
                            }
                            // Cancelling drops the invoice and its hold on the waybill, which the
                            // two counts after the loop rely on.
                            f.bt_iptal->click();
                        });
        // The list is closed and destroyed in every round, so the next open() builds a new one
        // that reads the waybill inserted in that round.
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Cancelled invoices leave every waybill pending.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from IRSALIYE where FATURA_IRSALIYE = 'I'")).toInt(), 4);
}

// BEKLEYEN is neither invoiced nor sent, GIDEN is both. Deleting GIDEN has to name the sending,
// although being invoiced alone is already a reason to refuse, so the order of the two checks in
// the window matters.
TEST_F(IrsaliyeListe, InvoicingStateNarrowsTheListAndDeleteSaysTheSendingFirst)
{
    irsaliye(54, kagitci, QStringLiteral("BEKLEYEN"));
    const qint64 f = committed(QStringLiteral("select gen_id(GEN_FATURA_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into FATURA (ID, TIPI, GIRIS_CIKIS, TARIH) values (?, 74, 2, current_date)"), {f});
    irsaliye(54, kagitci, QStringLiteral("GIDEN"),
             {{QStringLiteral("FATURA_ID"), f}, {QStringLiteral("FATURA_IRSALIYE"), QStringLiteral("F")},
              {QStringLiteral("EI_GONDERIM_DURUM"), 1300}});
    TFrm_Irsaliye_Liste& w = open();
    const struct {
        QRadioButton* radyo;
        QStringList beklenen;
    } durumlar[] = {
        {w.rb_faturalasacak, {QStringLiteral("BEKLEYEN")}},
        {w.rb_faturalanan, {QStringLiteral("GIDEN")}},
        {w.rb_tumu, {QStringLiteral("BEKLEYEN"), QStringLiteral("GIDEN")}},
    };
    for (const auto& d : durumlar) {
        d.radyo->setChecked(true);
        // The list is queried after each choice, and the row sets are compared without regard to
        // order.
        w.bt_sorgula->click();
        EXPECT_EQ(numaralar(), d.beklenen) << d.radyo->text().toStdString();
    }
    sec(QStringLiteral("GIDEN"));
    w.bt_sil->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("GİB gönderimi yapılan irsaliye silinemez !")});
}

// The order line asks for 10 and the first waybill delivers 4, so 6.0000 stays pending. The copy
// also holds 4; if it kept the order link, saving it would bring the pending amount down to
// 2.0000.
TEST_F(IrsaliyeListe, CopyOfASaleIsANewUnsentWaybillWithoutOrderLinks)
{
    exec(QStringLiteral("insert into SIPARIS (ID, TIPI, GIRIS_CIKIS, CARI_ID, TARIH) values (1, 100, 2, ?, current_date)"),
         {kagitci});
    exec(QStringLiteral("insert into SIPARIS_SATIR (ID, SIPARIS_ID, STOK_ID, MIKTAR, FIYAT) values (1, 1, ?, 10, 5)"),
         {kalem});
    irsaliye(54, kagitci, QStringLiteral("SATIS"),
             {{QStringLiteral("TARIH"), QDate::currentDate().addDays(-3)}, {QStringLiteral("EI_GONDERIM_DURUM"), 0},
              {QStringLiteral("EIRS_UUID"), QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")}},
             1);
    // Both waybills are dated three days back, so a copy that takes today's date can be told from
    // one that keeps the old date.
    irsaliye(50, kagitci, QStringLiteral("TEDARIKCI-7"), {{QStringLiteral("TARIH"), QDate::currentDate().addDays(-3)}});
    const auto bekleyen = [this] {
        return text(committed(QStringLiteral("select BEKLEYEN_MIKTAR from SIPARIS_SATIR where ID = 1")));
    };
    ASSERT_EQ(bekleyen(), QStringLiteral("6.0000"));
    TFrm_Irsaliye_Liste& w = open();
    // The start date is moved back ten days so that both waybills fall into the list on any day of
    // the month.
    w.Sorgu_ftarih->setDate(QDate::currentDate().addDays(-10));
    w.bt_sorgula->click();

    sec(QStringLiteral("SATIS"));
    ac<TFrm_Irsaliye>([&] { w.bt_kopyala->click(); return true; },
                      [&](TFrm_Irsaliye& k) {
                          DataSet* h = k.baslik();
                          // A copied sale opens in mode 1, like a new outgoing waybill: number and
                          // UUID are emptied because they belong to the original, and the date is
                          // today.
                          EXPECT_EQ(Irsaliye_Modu, 1);
                          EXPECT_TRUE(h->value(QStringLiteral("EVRAK_NO")).toString().isEmpty());
                          EXPECT_TRUE(h->value(QStringLiteral("EIRS_UUID")).toString().isEmpty());
                          EXPECT_EQ(h->value(QStringLiteral("TARIH")).toDate(), QDate::currentDate());
                          k.bt_kaydet->click();
                      });
    // Two lines have no order link: the one of the incoming waybill, inserted without it, and the
    // one of the copy just saved.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from IRSALIYE_SATIR where SIPARIS_SATIR_ID is null")).toInt(),
              2);
    EXPECT_EQ(bekleyen(), QStringLiteral("6.0000"));

    sec(QStringLiteral("TEDARIKCI-7"));
    ac<TFrm_Irsaliye>([&] { w.bt_kopyala->click(); return true; },
                      [&](TFrm_Irsaliye& k) {
                          DataSet* h = k.baslik();
                          // A copied purchase opens in mode 0 and keeps the supplier's number and
                          // date, since that number was not given out here.
                          EXPECT_EQ(Irsaliye_Modu, 0);
                          EXPECT_EQ(h->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("TEDARIKCI-7"));
                          EXPECT_EQ(h->value(QStringLiteral("TARIH")).toDate(), QDate::currentDate().addDays(-3));
                          k.bt_iptal->click();
                      });
    // The two originals and the saved copy of the sale make three; the cancelled copy of the
    // purchase leaves nothing.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from IRSALIYE")).toInt(), 3);
}

} // namespace

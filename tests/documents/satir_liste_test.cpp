/*
 * Drives the windows that list invoice and order lines, from the menu command down to the rows,
 * colours and counts they show. The fixture logs in, registers the windows and creates an account
 * and two products; belge and satir then write documents straight into the tables. Documents have
 * to be written before the query that should find them: the invoice list waits for its button,
 * while the order windows are filled as they open.
 */
#include "tests/documents/faturafixture.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "documents/satir_liste.h"
#include "shell/commands.h"
#include "ui/tipkutusu.h"

#include <QAction>
#include <QBrush>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using qv::data::DataSet;

class SatirListe : public qv::test::FaturaFixture {
protected:
    SatirListe()
    {
        loginWith({QStringLiteral("FATURA"), QStringLiteral("SIPARIS"), QStringLiteral("FIS"), QStringLiteral("STOK"),
                   QStringLiteral("CARI"), QStringLiteral("EKLE"), QStringLiteral("DEGISTIR"), QStringLiteral("INCELE")});
        registerDocumentLineLists();
        cari = addAccount(QStringLiteral("Işık Elektrik"));
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"), 20, QStringLiteral("10"));
        defter = addProduct(QStringLiteral("DFT-02"), QStringLiteral("Çizgili Defter"), 10, QStringLiteral("22"));
    }
    ~SatirListe() override
    {
        // A test opens only some of these windows, so the globals of the others are still null.
        // The casts give the three pointer types a common one for the list.
        for (QWidget* w : {static_cast<QWidget*>(Frm_Fatura_Liste_Stok), static_cast<QWidget*>(Frm_Siparis_Liste_Stok),
                           static_cast<QWidget*>(Frm_Siparis_Stok_Toplam)})
            if (w)
                w->close();
        // Carries out deletions that close() has deferred; no event loop runs here to do it before
        // the fixture is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The ID is drawn from the table's generator first, FATURA giving GEN_FATURA_ID, so that the
    // lines can point to the header. Table names go in as text because SQL cannot bind them.
    qint64 belge(const char* tablo, int tipi, int yon, const QString& no)
    {
        const QString t = QString::fromLatin1(tablo);
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_%1_ID, 1) from rdb$database").arg(t)).toLongLong();
        exec(QStringLiteral("insert into %1 (ID, TIPI, GIRIS_CIKIS, CARI_ID, TARIH, EVRAK_NO) "
                            "values (?, ?, ?, ?, current_date, ?)")
                 .arg(t),
             {id, tipi, yon, cari, no});
        return id;
    }
    // The fixed columns are inserted after more and win over an equal key in it. QVariantMap keeps
    // its keys sorted, and keys() and values() follow the same order, so each mark meets its
    // value: FATURA without extras gives FATURA_ID,FIYAT,MIKTAR,STOK_ID and four marks.
    void satir(const char* tablo, qint64 belgeId, qint64 stok, const char* miktar, const QVariantMap& more = {})
    {
        QVariantMap k = more;
        k.insert(QStringLiteral("%1_ID").arg(QLatin1String(tablo)), belgeId);
        k.insert(QStringLiteral("STOK_ID"), stok);
        k.insert(QStringLiteral("MIKTAR"), QString::fromLatin1(miktar));
        k.insert(QStringLiteral("FIYAT"), QStringLiteral("10"));
        exec(QStringLiteral("insert into %1_SATIR (%2) values (%3)")
                 .arg(QLatin1String(tablo), k.keys().join(u','), QStringList(k.size(), QStringLiteral("?")).join(u',')),
             k.values());
    }
    // Takes the global by reference, since it is the trigger that makes it point to the window; a
    // copy would still hold the null from before.
    template <class L> L& ac(L* const& global, const char* alan, const char* komut)
    {
        qv::shell::commands().action(QString::fromLatin1(alan), QString::fromUtf8(komut))->trigger();
        EXPECT_NE(global, nullptr);
        return *global;
    }
    // Leaves the cursor at the end. Sorting makes the checks independent of row order, but it goes
    // by character code: 10.0000 comes before 3.0000, and Tükenmez before Çizgili.
    static QStringList sutun(TBelgeSatirListesi& w, const char* alan)
    {
        QStringList out;
        DataSet* l = w.liste();
        for (l->first(); !l->eof(); l->next())
            out << text(l->value(QString::fromLatin1(alan)));
        out.sort();
        return out;
    }
    // Old ticks are removed first, so tags is the whole selection and an empty list means no
    // filter. The popup is opened and closed as a user would, so that whatever the window does on
    // closing it runs too.
    static void tikla(TTipKutusu* k, const QList<int>& tags)
    {
        for (int tag : k->tickedTags())
            k->setTicked(tag, false);
        for (int tag : tags)
            k->setTicked(tag, true);
        k->showPopup();
        k->hidePopup();
    }

    qint64 cari = 0;
    qint64 kalem = 0;
    qint64 defter = 0;
};

TEST_F(SatirListe, InvoiceLinesOfTwoKindsAndALoneStartDate)
{
    const qint64 satis = belge("FATURA", 74, 2, QStringLiteral("SF-1"));
    // No TIPI is given here, yet the line has to be found under 74, the kind of its header.
    satir("FATURA", satis, kalem, "1");
    // a line taken from a sales waybill keeps the waybill's kind
    satir("FATURA", satis, defter, "2", {{QStringLiteral("TIPI"), 54}});
    const qint64 alis = belge("FATURA", 70, 1, QStringLiteral("AF-1"));
    satir("FATURA", alis, kalem, "5", {{QStringLiteral("TARIH"), QDate::currentDate().addDays(-60)}});

    auto& w = ac(Frm_Fatura_Liste_Stok, "Fatura", "Fatura Satır Listesi");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fatura Satır Listesi"));
    EXPECT_FALSE(w.liste()->isActive()); // waits for "Sorgula"
    tikla(w.cb_tipi, {74, 54});
    EXPECT_EQ(w.Secilen_Tipler, QStringLiteral(" 74,54"));
    w.bt_sorgula->click();
    EXPECT_EQ(sutun(w, "STOK_ADI"), (QStringList{QStringLiteral("Tükenmez Kalem"), QStringLiteral("Çizgili Defter")}));
    EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral(" 2"));

    tikla(w.cb_tipi, {});
    w.Sorgu_ftarih->setDate(QDate::currentDate().addDays(-1));
    w.bt_sorgula->click();
    // The line dated 60 days back still counts: a start date without an end date does not narrow
    // the list. With both set, yesterday to today leaves two lines.
    EXPECT_EQ(sutun(w, "MIKTAR").size(), 3);
    w.Sorgu_etarih->setDate(QDate::currentDate());
    w.bt_sorgula->click();
    EXPECT_EQ(sutun(w, "MIKTAR").size(), 2);
    expectQuiet();
}

TEST_F(SatirListe, OrderLinesOpenFilledAndTotalsArePerKindAndProduct)
{
    const qint64 alinan = belge("SIPARIS", 100, 2, QStringLiteral("AL-1"));
    satir("SIPARIS", alinan, kalem, "10");
    satir("SIPARIS", alinan, defter, "4", {{QStringLiteral("STATU"), 2}});
    const qint64 verilen = belge("SIPARIS", 101, 1, QStringLiteral("VR-1"));
    satir("SIPARIS", verilen, kalem, "3");

    auto& s = ac(Frm_Siparis_Liste_Stok, "Siparis", "Ürün Bazında Sipariş İzleme");
    EXPECT_EQ(sutun(s, "MIKTAR"), (QStringList{QStringLiteral("10.0000"), QStringLiteral("3.0000"),
                                               QStringLiteral("4.0000")}));
    // the closed line reads in red
    auto* m = s.model();
    // Stays false when no row is red; a row without a colour gives a default brush, which is
    // black.
    bool kirmizi = false;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->data(m->index(r, 0), Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red))
            kirmizi = s.liste()->valueAt(r, s.liste()->fieldIndex(QStringLiteral("STATU"))).toInt() == 2;
    EXPECT_TRUE(kirmizi);

    auto& t = ac(Frm_Siparis_Stok_Toplam, "Siparis", "Ürün Bazında Sipariş Toplam");
    // A summed row is no one order: the totals offer none to open, the lines do.
    for (const char* ad : {"bt_duzenle", "bt_incele"}) {
        EXPECT_EQ(t.findChild<QPushButton*>(QLatin1String(ad)), nullptr) << ad;
        EXPECT_NE(s.findChild<QPushButton*>(QLatin1String(ad)), nullptr) << ad;
    }
    // one product ordered in both kinds: two rows
    EXPECT_EQ(sutun(t, "MIKTARI"), (QStringList{QStringLiteral("10.0000"), QStringLiteral("3.0000"),
                                                QStringLiteral("4.0000")}));
    tikla(t.cb_durum, {1});
    t.bt_sorgula->click();
    // Tag 1 leaves out the line with STATU 2, the 4 notebooks. The other two have had no
    // deliveries, so all of 10 and 3 is pending.
    EXPECT_EQ(sutun(t, "BEKLEYEN"), (QStringList{QStringLiteral("10.0000"), QStringLiteral("3.0000")}));
    EXPECT_EQ(t.lbl_kayit_sayisi->text(), QStringLiteral(" 2"));
    expectQuiet();
}

} // namespace

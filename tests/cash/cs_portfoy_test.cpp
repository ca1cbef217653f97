// The series of papers made from one card, the portfolio list with its kinds,
// deletion rule and opening cards, a paper's history, and the note print
// settings, as a user reaches them.

#include "accounts/cs_bordro.h"
#include "accounts/cs_fis_liste.h"
#include "accounts/cs_kart.h"
#include "accounts/cs_liste.h"
#include "accounts/cs_seri.h"
#include "accounts/cs_tarihce.h"
#include "accounts/senet_ayar.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/widgets.h"
#include "shell/datamodule_firma.h"
#include "tests/cash/csfixture.h"
#include "tests/support/ekran.h"
#include "tests/support/hucreyeyaz.h"
#include "ui/resimedit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <tuple>

namespace {

TEST(CsSeri, DueDatesOfTheCopies)
{
    struct Case {
        const char* what;
        QDate model;
        int adet, herAyin, aralik;
        QList<QDate> expected;
    };
    const Case cases[] = {
        {"31 January monthly clamps to each month's end", QDate(2025, 1, 31), 3, 31, 30,
         {QDate(2025, 2, 28), QDate(2025, 3, 31), QDate(2025, 4, 30)}},
        {"a leap February gives the 29th", QDate(2024, 1, 31), 2, 31, 30, {QDate(2024, 2, 29), QDate(2024, 3, 31)}},
        {"a day every month exists keeps it", QDate(2025, 1, 5), 2, 15, 30, {QDate(2025, 2, 15), QDate(2025, 3, 15)}},
        {"after December comes January of the next year", QDate(2025, 11, 30), 3, 30, 30,
         {QDate(2025, 12, 30), QDate(2026, 1, 30), QDate(2026, 2, 28)}},
        {"no day of the month: the interval", QDate(2025, 1, 31), 3, 0, 30,
         {QDate(2025, 3, 2), QDate(2025, 4, 1), QDate(2025, 5, 1)}},
        {"an interval across the year's end", QDate(2025, 12, 20), 1, 0, 15, {QDate(2026, 1, 4)}},
        {"a negative day keeps the date", QDate(2025, 3, 10), 2, -1, 30, {QDate(2025, 3, 10), QDate(2025, 3, 10)}},
        {"no model date, nothing", QDate(), 3, 31, 30, {}},
        {"no count, nothing", QDate(2025, 1, 1), 0, 31, 30, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::accounts::csSeriVadeleri(c.model, c.adet, c.herAyin, c.aralik), c.expected) << c.what;
}

using qv::data::DataSet;

class CsPortfoy : public qv::test::CsFixture {
protected:
    ~CsPortfoy() override { delete Frm_Cs_Liste; }

    // A customer's note on the card window: due date, serial and amount.
    static void fillNote(TFrm_Cs_Kart& k, const QDate& vade, const char* seri, const char* tutar)
    {
        if (vade.isValid())
            qv::platform::setOptionalDate(k.DB_VADE, vade);
        typeAmount(k.DB_SERINO, QString::fromLatin1(seri));
        typeAmount(k.DB_TUTAR, QString::fromLatin1(tutar));
    }

    // A 141 payroll from account `a` with one cheque of that amount; its card.
    qint64 chequeIn(const char* tutar)
    {
        newPayroll(141, [&](TFrm_Cs_Bordro& w) {
            choose(w.cb_parti, a);
            fillCheque(tutar);
            w.bt_ekle->click();
            w.bt_kaydet->click();
        });
        return committed(QStringLiteral("select max(ID) from CEKSENET")).toLongLong();
    }

    TFrm_Cs_Liste& list()
    {
        if (!Frm_Cs_Liste)
            qv::shell::commands().action(QStringLiteral("CekSenet"), QStringLiteral("Çek ve Senetler"))->trigger();
        EXPECT_NE(Frm_Cs_Liste, nullptr);
        return *Frm_Cs_Liste;
    }

    QStringList listed(TFrm_Cs_Liste& l, const char* column)
    {
        QStringList out;
        DataSet* ds = l.Tbl_Cs_Liste;
        const int k = ds->fieldIndex(QString::fromLatin1(column));
        for (int i = 0; i < ds->recordCount(); ++i)
            out << ds->valueAt(i, k).toString();
        return out;
    }

    void selectKind(TFrm_Cs_Liste& l, int tip) { l.cxTreeList1->setCurrentItem(l.cxTreeList1->topLevelItem(tip)); }
};

// A 142 payroll, one note due 31.01.2024 with serial A19: a series of two on
// every 31st, the second amount edited, gives three papers with month-end
// due dates, serials A19-A21, consecutive portfolio numbers, three lines;
// "İptal" of the payroll would take them all, "Kaydet" keeps them.
TEST_F(CsPortfoy, ASeriesOfNotesFromOneModel)
{
    newPayroll(142, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        onModal(QStringLiteral("Frm_Cs_Kart"), [&](QDialog& d) {
            auto& k = static_cast<TFrm_Cs_Kart&>(d);
            EXPECT_TRUE(k.bt_seri->isVisibleTo(&k));
            fillNote(k, QDate(2024, 1, 31), "A19", "100");
            onModal(QStringLiteral("Frm_Cs_Seri"), [](QDialog& s) {
                auto& seri = static_cast<TFrm_Cs_Seri&>(s);
                seri.bt_olusturClick();
                EXPECT_EQ(seri.cxGrid1->rowCount(), 0);
                seri.TAKSIT_ADET->setValue(2);
                seri.HER_AYIN->setValue(31);
                seri.bt_olustur->click();
                ASSERT_EQ(seri.cxGrid1->rowCount(), 2);
                EXPECT_EQ(seri.cxGrid1->item(0, 0)->text(), QStringLiteral("29.02.2024"));
                EXPECT_EQ(seri.cxGrid1->item(1, 0)->text(), QStringLiteral("31.03.2024"));
                seri.cxGrid1->item(1, 1)->setText(QStringLiteral("250,00"));
                EXPECT_EQ(seri.lbl_adet->text(), QStringLiteral("2"));
                EXPECT_EQ(seri.lbl_toplam->text(), QStringLiteral("350,00"));
                seri.bt_kaydet->click();
            });
            k.bt_seri->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Çek/Senet adedi giriniz.")});
        });
        w.bt_ekle->click();
        EXPECT_EQ(Frm_Cs_Kart, nullptr);
        EXPECT_EQ(w.lbl_satir->text(), QStringLiteral("3"));
        EXPECT_EQ(w.lbl_tutar->text(), money("450"));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select list(VADE || ' ' || SERINO || ' ' || TUTAR || ' ' || PORTFOYNO || ' ' "
                                       "|| BORCLU || ' ' || DURUM, ';') from (select c.* from CEKSENET c join "
                                       "CSBORDRODETAY s on (s.CEKSENET_ID = c.ID) order by s.ID)"))
                  .toString()
                  .split(u';'),
              (QStringList{QStringLiteral("2024-01-31 A19 100.0000 000001 Akdeniz Gıda 1"),
                           QStringLiteral("2024-02-29 A20 100.0000 000002 Akdeniz Gıda 1"),
                           QStringLiteral("2024-03-31 A21 250.0000 000003 Akdeniz Gıda 1")}));
    EXPECT_EQ(committed(QStringLiteral("select PORTFOYNO from TANIMLAR")).toString(), QStringLiteral("000003"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CEKSENET")).toInt(), 3);
}

// Amounts typed into the series as a person types them ("1.000", "3000")
// show in the Turkish form once their cell is left, add up in the footer and
// are saved as those numbers.
TEST_F(CsPortfoy, TypedAmountsOfASeriesShowAsAmountsAndAreSavedAsTyped)
{
    newPayroll(142, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        onModal(QStringLiteral("Frm_Cs_Kart"), [&](QDialog& d) {
            auto& k = static_cast<TFrm_Cs_Kart&>(d);
            fillNote(k, QDate(2024, 1, 31), "A19", "100");
            onModal(QStringLiteral("Frm_Cs_Seri"), [](QDialog& s) {
                auto& seri = static_cast<TFrm_Cs_Seri&>(s);
                seri.TAKSIT_ADET->setValue(2);
                seri.bt_olustur->click();
                ASSERT_EQ(seri.cxGrid1->rowCount(), 2);
                for (auto [satir, yazilan, gorunen] :
                     {std::tuple{0, "1.000", "1.000,00"}, {1, "3000", "3.000,00"}}) {
                    SCOPED_TRACE(yazilan);
                    const QModelIndex hucre = seri.cxGrid1->model()->index(satir, 1);
                    qv::test::hucreyeYaz(seri.cxGrid1, hucre, QString::fromLatin1(yazilan));
                    EXPECT_EQ(qv::test::cizilenMetin(seri.cxGrid1, hucre), QString::fromLatin1(gorunen));
                }
                EXPECT_EQ(seri.lbl_toplam->text(), QStringLiteral("4.000,00"));
                seri.bt_kaydet->click();
            });
            k.bt_seri->click();
        });
        w.bt_ekle->click();
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select list(TUTAR, ';') from (select TUTAR from CEKSENET order by ID)"))
                  .toString(),
              QStringLiteral("100.0000;1000.0000;3000.0000"));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

// A model without a serial gives copies without one; a note let through
// without a due date has nothing to count from and makes no series.
TEST_F(CsPortfoy, ASeriesNeedsTheModelsDueDateAndKeepsAnEmptySerialEmpty)
{
    newPayroll(142, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        onModal(QStringLiteral("Frm_Cs_Kart"), [&](QDialog& d) {
            auto& k = static_cast<TFrm_Cs_Kart&>(d);
            fillNote(k, QDate(), "", "100");
            dialogs.queueAnswer(true);
            k.bt_seri->click();
            EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Vade tarihi olmayan karttan seri oluşturulamaz."));
            qv::platform::setOptionalDate(k.DB_VADE, QDate(2025, 12, 15));
            onModal(QStringLiteral("Frm_Cs_Seri"), [](QDialog& s) {
                auto& seri = static_cast<TFrm_Cs_Seri&>(s);
                seri.TAKSIT_ADET->setValue(1);
                seri.VADE_ARALIK->setValue(20);
                seri.bt_kaydet->click();
            });
            k.bt_seri->click();
        });
        w.bt_ekle->click();
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select list(coalesce(SERINO, '-') || ' ' || VADE, ';') from "
                                       "(select SERINO, VADE from CEKSENET order by ID)"))
                  .toString(),
              QStringLiteral("- 2025-12-15;- 2026-01-04"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CSBORDRODETAY")).toInt(), 2);
}

// The kinds of the tree, the order by due date then key, the delete refused
// for a paper a payroll names and allowed for an unused opening card.
TEST_F(CsPortfoy, ListKindsOrderAndDelete)
{
    const qint64 cek = chequeIn("1500");
    auto opening = [&](int tip, const char* vade) {
        return committed(QStringLiteral("insert into CEKSENET (TIP, DURUM, DEVIR, DEVIRDURUM, VADE, TUTAR, BORCLU) "
                                        "values (?, ?, 1, ?, ?, 10, 'X') returning ID"),
                         {tip, tip <= 2 ? 1 : tip, tip <= 2 ? 1 : tip, QDate::fromString(QString::fromLatin1(vade), Qt::ISODate)})
            .toLongLong();
    };
    const qint64 senet = opening(2, "2024-08-01");
    const qint64 borc = opening(4, "2024-09-01");
    TFrm_Cs_Liste& l = list();
    // Cheque and own note share a due date: by key.
    EXPECT_EQ(listed(l, "ID"), (QStringList{QString::number(senet), QString::number(cek), QString::number(borc)}));
    // The footer is read once the first screen is up.
    EXPECT_TRUE(l.lbl_kayit_sayisi->text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !l.lbl_kayit_sayisi->text().isEmpty(); }));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(l.lbl_kayit_sayisi->text(), QStringLiteral("3"));
    EXPECT_EQ(l.lbl_tutar->text(), money("1520"));
    selectKind(l, 2);
    EXPECT_EQ(listed(l, "ID"), QStringList{QString::number(senet)});
    selectKind(l, 3);
    EXPECT_TRUE(listed(l, "ID").isEmpty());
    selectKind(l, 1);
    ASSERT_EQ(listed(l, "ID"), QStringList{QString::number(cek)});

    l.cxButton4->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Hareket gören kayıt silinemez !\nÖncelikle hareketleri siliniz.")});
    dialogs.clear();
    selectKind(l, 2);
    dialogs.queueAnswer(true);
    l.cxButton4->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CEKSENET where ID = ?"), {senet}).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CEKSENET")).toInt(), 2);
    selectKind(l, 0);
    EXPECT_EQ(listed(l, "ID"), (QStringList{QString::number(cek), QString::number(borc)}));
}

// Notes the paints of one widget.
class Boyamalar : public QObject {
public:
    explicit Boyamalar(QWidget* w) { w->installEventFilter(this); }
    int sayi = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++sayi;
        return false;
    }
};

// The footer's count and sum go over every paper: read in a turn of the
// event loop of their own after the paint that shows the first screen, so
// the rows never wait for them.
TEST_F(CsPortfoy, TheFirstScreenIsPaintedBeforeTheFooterIsRead)
{
    chequeIn("1500");
    TFrm_Cs_Liste& l = list();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l.lbl_kayit_sayisi->text().isEmpty(); }));
    Boyamalar boyamalar(l.cxGrid1->viewport());
    // As a click runs it: the query, then one turn of the loop.
    l.Sorgula();
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(boyamalar.sayi, 0);
    EXPECT_TRUE(l.lbl_kayit_sayisi->text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !l.lbl_kayit_sayisi->text().isEmpty(); }));
    EXPECT_EQ(l.lbl_kayit_sayisi->text(), QStringLiteral("1"));
    EXPECT_EQ(l.lbl_tutar->text(), money("1500"));
}

// Every column of a list starts at least as wide as its caption drawn in
// the header's font (bold, as the header draws it over a selected row), so
// the payroll list's "Banka Hesap No" and "Cari Adı/Ünvanı" show whole; a
// width the user saved still comes back; the payroll list fits a small screen.
TEST_F(CsPortfoy, ListColumnsShowTheirWholeCaptions)
{
    const qv::test::KucukEkran ekran;
    chequeIn("1500");
    ASSERT_NE(Frm_Cs_Fis_Liste, nullptr);
    const auto kesilenler = [](const QTableView* grid) {
        QStringList out;
        const QHeaderView* h = grid->horizontalHeader();
        QFont kalin = h->font();
        kalin.setBold(true);
        const QFontMetrics fm(kalin);
        const int kenarlar = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            const QString baslik = h->model()->headerData(i, Qt::Horizontal).toString();
            if (!h->isSectionHidden(i) && h->sectionSize(i) < fm.horizontalAdvance(baslik) + kenarlar)
                out << QStringLiteral("%1 (%2 px)").arg(baslik).arg(h->sectionSize(i));
        }
        return out;
    };
    const auto bolum = [](const QTableView* grid, const QString& baslik) {
        const QHeaderView* h = grid->horizontalHeader();
        for (int i = 0; i < h->count(); ++i)
            if (h->model()->headerData(i, Qt::Horizontal).toString() == baslik)
                return i;
        return -1;
    };
    Frm_Cs_Fis_Liste->Sorgula();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frm_Cs_Fis_Liste));
    for (const QTableView* grid : {Frm_Cs_Fis_Liste->cxGrid1, list().cxGrid1}) {
        ASSERT_GE(bolum(grid, grid == Frm_Cs_Fis_Liste->cxGrid1 ? QStringLiteral("Cari Adı/Ünvanı")
                                                                 : QStringLiteral("İlgili Hesap")),
                  0);
        EXPECT_TRUE(kesilenler(grid).isEmpty()) << kesilenler(grid).join(u'\n').toStdString();
    }
    qv::test::expectFits(*Frm_Cs_Fis_Liste, qv::test::kKucukEkran);

    // A narrower width the user left is the one the list opens with again.
    const int hesapNo = bolum(Frm_Cs_Fis_Liste->cxGrid1, QStringLiteral("Banka Hesap No"));
    ASSERT_GE(hesapNo, 0);
    Frm_Cs_Fis_Liste->cxGrid1->horizontalHeader()->resizeSection(hesapNo, 40);
    Frm_Cs_Fis_Liste->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Frm_Cs_Fis_Liste, nullptr);
    qv::shell::commands().action(QStringLiteral("CekSenet"), QStringLiteral("Çek/Senet Bordroları"))->trigger();
    ASSERT_NE(Frm_Cs_Fis_Liste, nullptr);
    EXPECT_EQ(Frm_Cs_Fis_Liste->cxGrid1->horizontalHeader()->sectionSize(hesapNo), 40);
}

// "De&vir" makes an opening card of the item's kind, committed by its own
// window; a user whose add right is not exactly "True" cannot.
TEST_F(CsPortfoy, OpeningCardsFromTheDevirMenu)
{
    TFrm_Cs_Liste& l = list();
    EXPECT_TRUE(l.bt_devir->isEnabled());
    onModal(QStringLiteral("Frm_Devir_Cs_Kart"), [&](QDialog& d) {
        auto& k = static_cast<TFrm_Devir_Cs_Kart&>(d);
        EXPECT_TRUE(k.rg_durum[4]->isVisibleTo(&k));
        EXPECT_EQ(k.DB_BORCLU->text(), Frm_DataModule_Firma->Tbl_Firmalar->value(QStringLiteral("UNVANI")).toString());
        qv::platform::setOptionalDate(k.DB_VADE, QDate(2025, 5, 5));
        typeAmount(k.DB_TUTAR, QStringLiteral("300"));
        choose(k.DB_DEVIR_ILGILI, b);
        k.bt_kaydet->click();
    });
    l.pm_devir->findChild<QAction*>(QStringLiteral("act_devir4"))->trigger();
    expectModalRunsClean();
    EXPECT_EQ(committed(QStringLiteral("select TIP || '/' || DURUM || '/' || DEVIR || '/' || I_CARI_ID from CEKSENET"))
                  .toString(),
              QStringLiteral("4/4/1/%1").arg(b));
    EXPECT_EQ(listed(l, "PORTFOYNO"), QStringList{committed(QStringLiteral("select PORTFOYNO from TANIMLAR")).toString()});

    qv::data::Transaction tr(Frm_DataModule_Firma->IBDatabase);
    qv::data::Statement st(Frm_DataModule_Firma->IBDatabase, &tr);
    st.setSql(QStringLiteral("update KULLANICI set EKLE = ''"));
    st.execute();
    tr.commit();
    Frm_DataModule_Firma->Tbl_Kullanicilar->refresh();
    delete Frm_Cs_Liste;
    EXPECT_FALSE(list().bt_devir->isEnabled());
}

// One cheque taken in from A and endorsed to B: its history has both
// payrolls with the state after each and where it went; a paper no payroll
// moved has none.
TEST_F(CsPortfoy, HistoryOfAPaper)
{
    const qint64 cek = chequeIn("1500");
    newPayroll(143, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, b);
        onModal(QStringLiteral("Frm_Cs_Sec"), [](QDialog& d) {
            auto& s = static_cast<TFrm_Cs_Sec&>(d);
            s.bt_aktar->click();
            s.bt_kapat->click();
        });
        w.pm_ekle->findChild<QAction*>(QStringLiteral("pm_ciro_cek"))->trigger();
        w.bt_kaydet->click();
    });
    const qint64 bos = committed(QStringLiteral("insert into CEKSENET (TIP, DURUM, DEVIR, DEVIRDURUM, TUTAR) "
                                                "values (1, 1, 1, 1, 5) returning ID"))
                           .toLongLong();
    TFrm_Cs_Liste& l = list();
    ASSERT_EQ(listed(l, "ID"), (QStringList{QString::number(bos), QString::number(cek)}));
    l.bt_tarihce->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kayıt bulunamadı !")});
    dialogs.clear();

    l.cxGrid1->setCurrentIndex(l.cxGrid1->model()->index(1, 0));
    ASSERT_EQ(l.currentId(), cek);
    onModal(QStringLiteral("Frm_Cs_Tarihce"), [&](QDialog& d) {
        auto& h = static_cast<TFrm_Cs_Tarihce&>(d);
        DataSet* ds = h.Tbl_Cs_Tarihce;
        ASSERT_EQ(ds->recordCount(), 2);
        auto cell = [&](int row, int column) { return h.model()->index(row, column).data().toString(); };
        EXPECT_EQ(cell(0, 0), QStringLiteral("Portföyde"));
        EXPECT_EQ(cell(0, 3), QStringLiteral("ÇEK GİRİŞ"));
        EXPECT_TRUE(cell(0, 5).isEmpty());
        EXPECT_EQ(cell(1, 0), QStringLiteral("Ciro Edildi"));
        EXPECT_EQ(cell(1, 3), QStringLiteral("ÇEK ÇIKIŞ (CARİ HESAP)"));
        EXPECT_EQ(cell(1, 5), QStringLiteral("Başak Ticaret"));
        EXPECT_EQ(ds->valueAt(1, ds->fieldIndex(QStringLiteral("CIKISTARIHI"))).toDate(), QDate::currentDate());
        h.bt_kapat->click();
    });
    l.bt_tarihce->click();
    expectModalRunsClean();
    // The whole table through the procedure, as the documents shape it.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SP_CS where CS_KART_ID = ?"), {cek}).toInt(), 2);
}

// The note settings: the main window asks for the right to change, the
// card does not; "Kaydet" commits the row the payroll prints from, and a
// 142 payroll now reaches the template chooser.
TEST_F(CsPortfoy, NotePrintSettings)
{
    onModal(QStringLiteral("Frm_Senet_Ayar"), [&](QDialog& d) {
        auto& s = static_cast<TFrm_Senet_Ayar&>(d);
        EXPECT_EQ(s.DB_SENEDIM->currentText(), QStringLiteral("in"));
        s.DB_SENEDIM->setCurrentIndex(1);
        emit s.DB_SENEDIM->activated(1);
        typeAmount(s.DB_FIRMA, QStringLiteral("Akdeniz Gıda"));
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(s.DB_LOGO->resimVer(logo));
        s.bt_kaydet->click();
    });
    qv::shell::commands().action(QStringLiteral("CekSenet"), QStringLiteral("Senet Ayarları"))->trigger();
    expectModalRunsClean();
    EXPECT_EQ(committed(QStringLiteral("select SENEDIM || '/' || FIRMA from SENET_AYAR")).toString(),
              QStringLiteral("izin/Akdeniz Gıda"));
    EXPECT_FALSE(committed(QStringLiteral("select LOGO from SENET_AYAR")).toByteArray().isEmpty());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SENET_AYAR")).toInt(), 1);

    newPayroll(142, [&](TFrm_Cs_Bordro& w) {
        onModal(QStringLiteral("Frm_Sablon"), [](QDialog& d) { d.reject(); });
        w.bt_yazdir->click();
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        w.bt_iptal->click();
    });

    addUser(QStringLiteral("okur"), QStringLiteral("x"), {QStringLiteral("CS"), QStringLiteral("INCELE")});
    loginAs(QStringLiteral("DEMO"), QStringLiteral("okur"));
    registerAccountCommands();
    qv::shell::commands().action(QStringLiteral("CekSenet"), QStringLiteral("Senet Ayarları"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
}

} // namespace

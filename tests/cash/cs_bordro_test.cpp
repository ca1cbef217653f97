// The payroll and card windows as a user drives them from the payroll list:
// a customer's cheque taken in, endorsed to a supplier, the line checks, the
// card checks, a cancelled payroll, and the movement lists' way back to a
// payroll.

#include "accounts/cs_bordro.h"
#include "accounts/cs_fis_liste.h"
#include "accounts/cs_kart.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/widgets.h"
#include "shell/kaynakacici.h"
#include "tests/cash/csfixture.h"
#include "tests/documents_db/kept.h"
#include "tests/support/aramakutusu.h"
#include "tests/support/tarihkutusu.h"
#include "tests/support/tiplistesi.h"
#include "ui/satirrengi.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

#include <utility>

using qv::data::DataSet;

namespace {

class CsBordro : public qv::test::CsFixture {
protected:
    QVariant cardOf(const char* column, qint64 id)
    {
        return committed(QStringLiteral("select %1 from CEKSENET where ID = ?").arg(QLatin1String(column)), {id});
    }
    QString amount(const QString& sql, const QVariantList& params)
    {
        return committed(sql, params).value<qv::data::Numeric>().toString();
    }
    QString counter(const char* column)
    {
        return committed(QStringLiteral("select %1 from TANIMLAR").arg(QLatin1String(column))).toString();
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // The payroll's first line, clicked in its grid.
    static void clickFirstLine(TFrm_Cs_Bordro& w)
    {
        const QModelIndex satir = w.Grid_Satir->model()->index(0, 0);
        QTest::mouseClick(w.Grid_Satir->viewport(), Qt::LeftButton, {}, w.Grid_Satir->visualRect(satir).center());
    }
    // A full cheque of that amount through "Kayıt &Ekle".
    void addCheque(TFrm_Cs_Bordro& w, const char* amount)
    {
        fillCheque(amount);
        click(w.bt_ekle);
    }
};

// In with a 141 from A, out with a 143 to B: each card's state and parties,
// the two accounts' rows, the counters; the 141's line then cannot go, and
// the picker no longer offers the endorsed paper.
TEST_F(CsBordro, ACustomersChequeTakenInAndEndorsedToASupplier)
{
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        w.bt_ekle->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cari Hesap Seçiniz.")});
        choose(w.cb_parti, a);
        fillCheque("1500");
        w.bt_ekle->click();
        EXPECT_EQ(w.lbl_satir->text(), QStringLiteral("1"));
        EXPECT_EQ(w.lbl_tutar->text(), money("1500"));
        EXPECT_FALSE(w.cb_parti->isEnabled());
        w.bt_kaydet->click();
    });
    const qint64 card = committed(QStringLiteral("select max(ID) from CEKSENET")).toLongLong();
    EXPECT_EQ(cardOf("DURUM", card).toInt(), 1);
    EXPECT_EQ(cardOf("B_CARI_ID", card).toLongLong(), a);
    EXPECT_EQ(cardOf("BORCLU", card).toString(), QStringLiteral("Akdeniz Gıda"));
    EXPECT_EQ(counter("PORTFOYNO"), cardOf("PORTFOYNO", card).toString());
    EXPECT_EQ(counter("BORDRONO"), committed(QStringLiteral("select BORDRONO from CSBORDRO where TUR = 141")).toString());
    EXPECT_EQ(amount(QStringLiteral("select sum(ALACAK - BORC) from CARI_HAREKET where CARI_ID = ? and ISLEM_YERI = 14"),
                     {a}),
              QStringLiteral("1500.0000"));

    newPayroll(143, [&](TFrm_Cs_Bordro& w) {
        ASSERT_NE(w.pm_ekle, nullptr);
        choose(w.cb_parti, b);
        onModal(QStringLiteral("Frm_Cs_Sec"), [](QDialog& d) {
            auto& s = static_cast<TFrm_Cs_Sec&>(d);
            EXPECT_FALSE(s.Tbl_Sec->isEmpty());
            s.bt_aktar->click();
            // the endorsed paper leaves the picker at once
            EXPECT_TRUE(s.Tbl_Sec->isEmpty());
            s.bt_kapat->click();
        });
        w.pm_ekle->findChild<QAction*>(QStringLiteral("pm_ciro_cek"))->trigger();
        EXPECT_EQ(w.lbl_satir->text(), QStringLiteral("1"));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(cardOf("DURUM", card).toInt(), 2);
    EXPECT_EQ(cardOf("I_CARI_ID", card).toLongLong(), b);
    EXPECT_EQ(amount(QStringLiteral("select sum(BORC - ALACAK) from CARI_HAREKET where CARI_ID = ?"), {b}),
              QStringLiteral("1500.0000"));

    // The 141's line: a later payroll names the paper.
    const qint64 giris = committed(QStringLiteral("select ID from CSBORDRO where TUR = 141")).toLongLong();
    dialogs.clear();
    onModal(QStringLiteral("Frm_Cs_Bordro"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Cs_Bordro&>(d);
        w.bt_sil->click();
        w.bt_iptal->click();
    });
    ASSERT_TRUE(Cs_Bordro_Duzenle(nullptr, giris));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Çek/Senet işlem görmüş silinemez !")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CSBORDRODETAY")).toInt(), 2);

    // The account movement list opens the payroll a row came from.
    onModal(QStringLiteral("Frm_Cs_Bordro"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Cs_Bordro&>(d);
        EXPECT_EQ(Cs_Bordro_Modu, 3);
        EXPECT_FALSE(w.bt_kaydet->isEnabled());
        w.bt_iptal->click();
    });
    const qint64 cikis = committed(QStringLiteral("select ID from CSBORDRO where TUR = 143")).toLongLong();
    EXPECT_TRUE(qv::shell::kaynagiAc(qv::shell::Defter::Cari, QStringLiteral("14"), 143, {}, nullptr, cikis, true));
    expectModalRunsClean();

    // The list keeps the 141 payroll while a later one names its paper; the
    // later one may go, and the paper is back in the portfolio.
    TFrm_Cs_Fis_Liste& list = *Frm_Cs_Fis_Liste;
    list.Sorgula();
    dialogs.clear();
    ASSERT_TRUE(list.Tbl_Rapor1->locate(QStringLiteral("ID"), giris));
    list.Sil();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bordro içinde işlem gören çek/senet var !")});
    dialogs.queueAnswer(true);
    ASSERT_TRUE(list.Tbl_Rapor1->locate(QStringLiteral("ID"), cikis));
    list.Sil();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CSBORDRO")).toInt(), 1);
    EXPECT_EQ(cardOf("DURUM", card).toInt(), 1);
    EXPECT_TRUE(cardOf("I_CARI_ID", card).isNull());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI_HAREKET where CARI_ID = ?"), {b}).toInt(), 0);
}

// The card's checks in order, each with its message and field; a note may go
// without a due date when the user says so.
TEST_F(CsBordro, TheCardChecksStopAtTheFirstMissingField)
{
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        onModal(QStringLiteral("Frm_Cs_Kart"), [&](QDialog& d) {
            auto& k = static_cast<TFrm_Cs_Kart&>(d);
            const struct {
                QWidget* field;
                const char* message;
                std::function<void()> fill;
            } steps[] = {
                {k.DB_VADE, "Vade Tarihi Girişi Yapınız !",
                 [&] { qv::platform::setOptionalDate(k.DB_VADE, QDate(2024, 9, 1)); }},
                {k.DB_ODEMEYERI, "Ödeme Yeri Girişi Yapınız !", [&] { typeAmount(k.DB_ODEMEYERI, QStringLiteral("X")); }},
                {k.DB_BANKAADI, "Banka Girişi Yapınız !", [&] { typeAmount(k.DB_BANKAADI, QStringLiteral("X")); }},
                {k.DB_BANKASUBE, "Banka Şube Girişi Yapınız !", [&] { typeAmount(k.DB_BANKASUBE, QStringLiteral("X")); }},
                {k.DB_TUTAR, "Tutar Girişi Yapınız !", [&] { typeAmount(k.DB_TUTAR, QStringLiteral("-5")); }},
            };
            for (const auto& s : steps) {
                SCOPED_TRACE(s.message);
                dialogs.clear();
                k.bt_kaydet->click();
                EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(s.message)});
                EXPECT_TRUE(k.isVisible());
                EXPECT_EQ(k.focusWidget(), s.field);
                s.fill();
            }
            // a negative amount passes
            dialogs.clear();
            k.bt_kaydet->click();
            EXPECT_TRUE(dialogs.texts().isEmpty());
        });
        w.bt_ekle->click();
        EXPECT_EQ(w.lbl_satir->text(), QStringLiteral("1"));
        w.bt_kaydet->click();
    });

    newPayroll(142, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        onModal(QStringLiteral("Frm_Cs_Kart"), [&](QDialog& d) {
            auto& k = static_cast<TFrm_Cs_Kart&>(d);
            typeAmount(k.DB_TUTAR, QStringLiteral("10"));
            dialogs.clear();
            dialogs.queueAnswers({false, true});
            k.bt_kaydet->click();
            EXPECT_TRUE(k.isVisible());
            EXPECT_EQ(k.focusWidget(), k.DB_VADE);
            k.bt_kaydet->click();
            EXPECT_EQ(dialogs.texts().size(), 2);
        });
        w.bt_ekle->click();
        w.bt_kaydet->click();
    });
    EXPECT_TRUE(committed(QStringLiteral("select VADE from CEKSENET where TIP = 2")).isNull());
}

// The due date of a new card is typed into its empty box, with the dots or
// without them, and stays after the field is left; the box's calendar opens
// on this month, not on the empty date's.
TEST_F(CsBordro, ADueDateTypedIntoTheEmptyBoxIsKept)
{
    const struct {
        const char* yazilan;
        QDate vade;
    } kartlar[] = {{"17.12.2026", QDate(2026, 12, 17)}, {"05012027", QDate(2027, 1, 5)}};
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        for (const auto& kart : kartlar) {
            onModal(QStringLiteral("Frm_Cs_Kart"), [&](QDialog& d) {
                SCOPED_TRACE(kart.yazilan);
                auto& k = static_cast<TFrm_Cs_Kart&>(d);
                ASSERT_FALSE(qv::platform::optionalDate(k.DB_VADE).isValid());
                const QCalendarWidget* takvim = qv::test::takvimiAc(k.DB_VADE);
                ASSERT_NE(takvim, nullptr);
                EXPECT_TRUE(takvim->isVisible());
                EXPECT_EQ(QDate(takvim->yearShown(), takvim->monthShown(), 1),
                          QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
                EXPECT_FALSE(qv::platform::optionalDate(k.DB_VADE).isValid()) << "opening chose no day";
                takvim->window()->hide();

                EXPECT_EQ(qv::test::tarihYaz(k.DB_VADE, kart.yazilan, k.DB_ODEMEYERI),
                          kart.vade.toString(QStringLiteral("dd.MM.yyyy")));
                EXPECT_EQ(qv::platform::optionalDate(k.DB_VADE), QVariant(kart.vade));
                for (auto [e, t] : {std::pair{k.DB_ODEMEYERI, "İSTANBUL"}, {k.DB_BANKAADI, "AKBANK"},
                                    {k.DB_BANKASUBE, "KADIKÖY"}, {k.DB_TUTAR, "100"}})
                    typeAmount(e, QString::fromUtf8(t));
                EXPECT_EQ(k.DB_VADE->date(), kart.vade);
                k.bt_kaydet->click();
                EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
            });
            w.bt_ekle->click();
        }
        EXPECT_EQ(w.lbl_satir->text(), QStringLiteral("2"));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select list(VADE, ';') from (select VADE from CEKSENET order by ID)")).toString(),
              QStringLiteral("2026-12-17;2027-01-05"));
}

// On a cheque's card a date typed over a filled box is the one saved; the
// postponed date, optional, is emptied and saved as none; the due date, which
// a cheque must have, refuses to be emptied with the card's own message.
TEST_F(CsBordro, CardDatesTypedOverOrEmptiedAreSavedAsTyped)
{
    using qv::test::Secim;
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        onModal(QStringLiteral("Frm_Cs_Kart"), [&](QDialog& d) {
            auto& k = static_cast<TFrm_Cs_Kart&>(d);
            qv::test::tarihYaz(k.DB_VADE, "17.12.2026", k.DB_ODEMEYERI);
            EXPECT_EQ(qv::test::ustuneYaz(k.DB_VADE, Secim::Tumu, "15.11.2026", k.DB_ODEMEYERI),
                      QStringLiteral("15.11.2026"));
            EXPECT_EQ(qv::test::ustuneYaz(k.DB_VADE, Secim::Tumu, "25122026", k.DB_ODEMEYERI),
                      QStringLiteral("25.12.2026"));
            EXPECT_EQ(qv::test::ustuneYaz(k.DB_VADE, Secim::Surukle, "05.10.2026", k.DB_ODEMEYERI),
                      QStringLiteral("05.10.2026"));
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();

            EXPECT_EQ(qv::test::sil(k.DB_VADE, k.DB_ODEMEYERI), QStringLiteral("05.10.2026"));
            EXPECT_EQ(dialogs.messages(), (QList<qv::platform::Message>{{qv::platform::MessageKind::Info,
                                                                          QStringLiteral("Vade Tarihi Girişi Yapınız !"),
                                                                          QStringLiteral("Bilgi"),
                                                                          qv::platform::MessageIcon::Information}}));
            dialogs.clear();

            qv::test::tarihYaz(k.DB_ERTELEMETARIHI, "20.12.2026", k.DB_ODEMEYERI);
            EXPECT_EQ(qv::platform::optionalDate(k.DB_ERTELEMETARIHI), QVariant(QDate(2026, 12, 20)));
            EXPECT_EQ(qv::test::sil(k.DB_ERTELEMETARIHI, k.DB_ODEMEYERI).trimmed(), QString());
            for (auto [e, t] : {std::pair{k.DB_ODEMEYERI, "İSTANBUL"}, {k.DB_BANKAADI, "AKBANK"},
                                {k.DB_BANKASUBE, "KADIKÖY"}, {k.DB_TUTAR, "100"}})
                typeAmount(e, QString::fromUtf8(t));
            EXPECT_TRUE(k.DB_ERTELEMETARIHI->findChild<QLineEdit*>()->text().trimmed().isEmpty());
            k.bt_kaydet->click();
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        });
        w.bt_ekle->click();
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select VADE || ';' || coalesce(ERTELEMETARIHI, 'yok') from CEKSENET")).toString(),
              QStringLiteral("2026-10-05;yok"));
}

// "İptal" of a new payroll with two new cards leaves no payroll, line, card
// or ledger row, and both counters as they were.
TEST_F(CsBordro, ACancelledPayrollLeavesNothingBehind)
{
    const QString portfoy = counter("PORTFOYNO");
    const QString bordro = counter("BORDRONO");
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        fillCheque("100");
        w.bt_ekle->click();
        fillCheque("200");
        w.bt_ekle->click();
        EXPECT_EQ(w.lbl_satir->text(), QStringLiteral("2"));
        w.bt_iptal->click();
    });
    for (const char* table : {"CSBORDRO", "CSBORDRODETAY", "CEKSENET", "CARI_HAREKET"})
        EXPECT_EQ(committed(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0) << table;
    EXPECT_EQ(counter("PORTFOYNO"), portfoy);
    EXPECT_EQ(counter("BORDRONO"), bordro);
}

// Cheques taken out of an entry payroll before it is saved: one whose card
// was refused and cancelled, one saved on its card and then deleted as a
// line. Neither is left behind when the payroll is saved; the portfolio
// holds the papers really taken in, each under its own number.
TEST_F(CsBordro, ChequesGivenUpBeforeThePayrollIsSavedLeaveNothingBehind)
{
    // (a) a card refused on "Kaydet", cancelled, then another card
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        onModal(QStringLiteral("Frm_Cs_Kart"), [&](QDialog& d) {
            auto& k = static_cast<TFrm_Cs_Kart&>(d);
            qv::test::tarihYaz(k.DB_VADE, "01.09.2024", k.DB_TUTAR);
            typeAmount(k.DB_TUTAR, QStringLiteral("700"));
            dialogs.clear();
            click(k.bt_kaydet);
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Ödeme Yeri Girişi Yapınız !")});
            click(k.bt_iptal);
        });
        click(w.bt_ekle);
        EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 0"));
        addCheque(w, "300");
        click(w.bt_kaydet);
    });
    // (b) a card saved, its line deleted, then another card
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        addCheque(w, "400");
        clickFirstLine(w);
        dialogs.clear();
        dialogs.queueAnswer(true);
        click(w.bt_sil);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?")});
        addCheque(w, "250");
        click(w.bt_kaydet);
    });
    // and a payroll of two, as the third
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        addCheque(w, "600");
        addCheque(w, "500");
        click(w.bt_kaydet);
    });
    EXPECT_EQ(committed(QStringLiteral("select count(*) || ' ' || sum(TUTAR) from CEKSENET where DURUM = 1")).toString(),
              QStringLiteral("4 1650.0000"));
    EXPECT_EQ(committed(QStringLiteral("select list(TUTAR, ';') from (select cast(TUTAR as integer) as TUTAR "
                                       "from CEKSENET order by ID)"))
                  .toString(),
              QStringLiteral("300;250;600;500"));
    // every paper in a payroll, with the account it came from and its ledger row
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CEKSENET k where B_CARI_ID is null or not exists "
                                       "(select 1 from CSBORDRODETAY s where s.CEKSENET_ID = k.ID)"))
                  .toInt(),
              0);
    EXPECT_EQ(amount(QStringLiteral("select sum(ALACAK - BORC) from CARI_HAREKET where CARI_ID = ?"), {a}),
              QStringLiteral("1650.0000"));
    EXPECT_EQ(committed(QStringLiteral("select count(distinct PORTFOYNO) from CEKSENET")).toInt(), 4);
    EXPECT_EQ(counter("PORTFOYNO"), committed(QStringLiteral("select max(PORTFOYNO) from CEKSENET")).toString());
}

// A number the counter hands out again (set back in the settings) is passed
// over for the next free one; two papers never share a number, whoever
// writes them.
TEST_F(CsBordro, APortfolioNumberInUseIsNeverHandedOutAgain)
{
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        addCheque(w, "100");
        addCheque(w, "200");
        click(w.bt_kaydet);
    });
    exec(QStringLiteral("update TANIMLAR set PORTFOYNO = '000000'"));
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        choose(w.cb_parti, a);
        onModal(QStringLiteral("Frm_Cs_Kart"), [&](QDialog& d) {
            auto& k = static_cast<TFrm_Cs_Kart&>(d);
            EXPECT_EQ(k.DB_PORTFOYNO->text(), QStringLiteral("000003"));
            // A number typed over the proposed one that another paper holds
            // is refused with a message, the card left open on it.
            typeAmount(k.DB_PORTFOYNO, QStringLiteral("000001"));
            qv::platform::setOptionalDate(k.DB_VADE, QDate(2024, 9, 1));
            for (auto [e, t] : {std::pair{k.DB_ODEMEYERI, "İSTANBUL"}, {k.DB_BANKAADI, "AKBANK"}, {k.DB_BANKASUBE, "KADIKÖY"}})
                typeAmount(e, QString::fromUtf8(t));
            typeAmount(k.DB_TUTAR, QStringLiteral("5"));
            dialogs.clear();
            k.bt_kaydet->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Portföy No Mevcut !")});
            EXPECT_TRUE(k.isVisible());
            EXPECT_EQ(k.focusWidget(), k.DB_PORTFOYNO);
            k.bt_iptal->click();
        });
        w.bt_ekle->click();
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select list(PORTFOYNO, ';') from (select PORTFOYNO from CEKSENET order by ID)"))
                  .toString(),
              QStringLiteral("000001;000002"));
    EXPECT_THROW(exec(QStringLiteral("insert into CEKSENET (PORTFOYNO, TIP, DURUM, TUTAR) values ('000002', 1, 1, 5)")),
                 qv::data::DbError);
}

// "Later" is the database's: a cheque added through "&Düzenle" to a payroll
// made before the one that took it in follows that one. Its line, and the
// older payroll with it, can go; the entry's line and payroll, which the
// later line follows, are refused at once with their own messages.
TEST_F(CsBordro, ALineAddedToAnOlderPayrollCanGoAndTheOneItFollowsCannot)
{
    // The list's "&Düzenle" on that payroll, driven while open.
    const auto duzenle = [&](qint64 id, const std::function<void(TFrm_Cs_Bordro&)>& drive) {
        TFrm_Cs_Fis_Liste& list = *Frm_Cs_Fis_Liste;
        list.Sorgula();
        ASSERT_TRUE(list.Tbl_Rapor1->locate(QStringLiteral("ID"), id));
        onModal(QStringLiteral("Frm_Cs_Bordro"), [drive](QDialog& d) { drive(static_cast<TFrm_Cs_Bordro&>(d)); });
        click(list.cxButton25);
        expectModalRunsClean();
    };
    const QString soru = QStringLiteral("Seçili kaydı silmek istiyor musunuz ?");
    const struct {
        const char* path;
        std::function<void(qint64 tahsil)> remove;
    } paths[] = {
        {"its line from the payroll window",
         [&](qint64 tahsil) {
             duzenle(tahsil, [&](TFrm_Cs_Bordro& w) {
                 clickFirstLine(w);
                 dialogs.queueAnswer(true);
                 click(w.bt_sil);
                 click(w.bt_kaydet);
             });
         }},
        {"the older payroll from the list",
         [&](qint64 tahsil) {
             TFrm_Cs_Fis_Liste& list = *Frm_Cs_Fis_Liste;
             list.Sorgula();
             ASSERT_TRUE(list.Tbl_Rapor1->locate(QStringLiteral("ID"), tahsil));
             dialogs.queueAnswer(true);
             click(list.cxButton4);
         }},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        // the older: a collection from the portfolio, saved empty
        newPayroll(1410, [&](TFrm_Cs_Bordro& w) { click(w.bt_kaydet); });
        const qint64 tahsil = committed(QStringLiteral("select max(ID) from CSBORDRO")).toLongLong();
        newPayroll(141, [&](TFrm_Cs_Bordro& w) {
            choose(w.cb_parti, a);
            addCheque(w, "900");
            click(w.bt_kaydet);
        });
        const qint64 giris = committed(QStringLiteral("select max(ID) from CSBORDRO")).toLongLong();
        const qint64 card = committed(QStringLiteral("select max(ID) from CEKSENET")).toLongLong();
        duzenle(tahsil, [&](TFrm_Cs_Bordro& w) {
            onModal(QStringLiteral("Frm_Cs_Sec"), [&](QDialog& d) {
                auto& s = static_cast<TFrm_Cs_Sec&>(d);
                ASSERT_TRUE(s.Tbl_Sec->locate(QStringLiteral("ID"), card));
                click(s.bt_aktar);
                click(s.bt_kapat);
            });
            click(w.bt_ekle);
            EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 1"));
            click(w.bt_kaydet);
        });
        ASSERT_EQ(cardOf("DURUM", card).toInt(), 10);

        // The entry's line and payroll: refused before any question.
        dialogs.clear();
        duzenle(giris, [&](TFrm_Cs_Bordro& w) {
            clickFirstLine(w);
            click(w.bt_sil);
            click(w.bt_iptal);
        });
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Çek/Senet işlem görmüş silinemez !")});
        dialogs.clear();
        Frm_Cs_Fis_Liste->Sorgula();
        ASSERT_TRUE(Frm_Cs_Fis_Liste->Tbl_Rapor1->locate(QStringLiteral("ID"), giris));
        click(Frm_Cs_Fis_Liste->cxButton4);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bordro içinde işlem gören çek/senet var !")});
        EXPECT_EQ(dialogs.messages().value(0).caption, QStringLiteral("Bilgi"));

        // The line that follows goes, asked once; the paper is back in the portfolio.
        dialogs.clear();
        p.remove(tahsil);
        EXPECT_EQ(dialogs.texts(), QStringList{soru});
        EXPECT_EQ(committed(QStringLiteral("select count(*) from CSBORDRODETAY where BORDRO_ID = ?"), {tahsil}).toInt(),
                  0);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from CSBORDRODETAY where BORDRO_ID = ?"), {giris}).toInt(),
                  1);
        EXPECT_EQ(cardOf("DURUM", card).toInt(), 1);
    }
}

// An opening customer cheque deposited with a bank for collection: the
// state asks for its parties; saved, its choices are live. Once a payroll
// has moved it on, saving the opening card again leaves what the payroll set.
TEST_F(CsBordro, AnOpeningCardTakesItsPartiesAndLeavesWhatPayrollsSetLater)
{
    DataSet* k = Frm_DataModule->Tbl_Cs_Kart;
    k->close();
    k->setParam(QStringLiteral("ID"), -1);
    k->open();
    k->append();
    for (auto [kolon, deger] : {std::pair{"TIP", QVariant(1)}, {"DEVIR", 1}, {"DEVIRDURUM", 1}, {"DURUM", 1},
                                {"TANZIMTARIHI", QDate(2024, 1, 2)}})
        k->fieldByName(QString::fromLatin1(kolon)).setValue(deger);
    No_Turu = 4;
    k->fieldByName(QStringLiteral("PORTFOYNO")).setValue(Frm_DataModule->Fis_No());
    k->post();
    k->edit();
    Devir_Cs_Yeni = 1;
    onModal(QStringLiteral("Frm_Devir_Cs_Kart"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Devir_Cs_Kart&>(d);
        EXPECT_EQ(w.lbl_tip->text(), QStringLiteral("DEVİR-MÜŞTERİ ÇEKİ"));
        choose(w.DB_DEVIR_B_CARI_ID, a);
        // the user picks another state: the links go, the bank is asked for
        Devir_Cs_Odak = 1;
        w.findChild<QRadioButton*>(QStringLiteral("rb_durum1_5"))->click();
        EXPECT_EQ(w.lbl_ilgili->text(), QStringLiteral("İlgili Banka"));
        EXPECT_EQ(w.DB_DEVIR_B_CARI_ID->currentIndex(), -1);
        qv::platform::setOptionalDate(w.DB_VADE, QDate(2024, 9, 1));
        for (auto [e, t] : {std::pair{w.DB_ODEMEYERI, "X"}, {w.DB_BANKAADI, "X"}, {w.DB_BANKASUBE, "X"},
                            {w.DB_BORCLU, "X"}, {w.DB_TUTAR, "75"}})
            typeAmount(e, QString::fromLatin1(t));
        dialogs.clear();
        w.bt_kaydet->click();
        choose(w.DB_DEVIR_B_CARI_ID, a);
        w.bt_kaydet->click();
        choose(w.DB_DEVIR_ILGILI, bankaA);
        w.bt_kaydet->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Borçlu Cari Girişi Yapınız !"),
                                                QStringLiteral("İlgili Banka Girişi Yapınız !")}));
    });
    Devir_Cs_Kart_Goster(nullptr);
    expectModalRunsClean();
    const qint64 card = committed(QStringLiteral("select max(ID) from CEKSENET")).toLongLong();
    EXPECT_EQ(cardOf("DURUM", card).toInt(), 5);
    EXPECT_EQ(cardOf("B_CARI_ID", card).toLongLong(), a);
    EXPECT_EQ(cardOf("I_BANKA_ID", card).toLongLong(), bankaA);
    EXPECT_EQ(counter("PORTFOYNO"), committed(QStringLiteral("select PORTFOYNO from CEKSENET where ID = ?"), {card}).toString());

    newPayroll(1411, [&](TFrm_Cs_Bordro& w) {
        onModal(QStringLiteral("Frm_Cs_Sec"), [](QDialog& d) {
            static_cast<TFrm_Cs_Sec&>(d).bt_aktar->click();
            static_cast<TFrm_Cs_Sec&>(d).bt_kapat->click();
        });
        w.bt_ekle->click();
        w.bt_kaydet->click();
    });
    EXPECT_EQ(cardOf("DURUM", card).toInt(), 11);
    EXPECT_EQ(amount(QStringLiteral("select sum(BORC) from BANKA_HAREKET where BANKA_ID = ?"), {bankaA}),
              QStringLiteral("75.0000"));

    const QString before = counter("PORTFOYNO");
    k->close();
    k->setParam(QStringLiteral("ID"), card);
    k->open();
    k->edit();
    Devir_Cs_Modu = 2;
    onModal(QStringLiteral("Frm_Devir_Cs_Kart"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Devir_Cs_Kart&>(d);
        EXPECT_FALSE(w.DB_TUTAR->isEnabled());
        EXPECT_EQ(w.DB_DEVIR_ILGILI->currentData().toLongLong(), bankaA);
        w.bt_kaydet->click();
    });
    Devir_Cs_Kart_Goster(nullptr);
    EXPECT_EQ(cardOf("DURUM", card).toInt(), 11);
    EXPECT_EQ(counter("PORTFOYNO"), before);
}

// The party box searches the accounts: the payroll's account found by part of
// its code among more accounts than the box offers, saved by its key, and
// shown again when the payroll is opened on.
TEST_F(CsBordro, ThePartyBoxFindsAnAccountAndShowsItWhenThePayrollOpensAgain)
{
    for (int i = 0; i < 55; ++i)
        addAccount(QStringLiteral("ARA-%1").arg(i), QStringLiteral("Ara Hesap %1").arg(i));
    const qint64 z = addAccount(QStringLiteral("ZMR-7"), QStringLiteral("Zümrüt Gıda Ltd."));
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        EXPECT_LE(w.cb_parti->count(), 50);
        EXPECT_FALSE(qv::test::teklifler(w.cb_parti).contains(z));
        qv::test::aramaylaSec(w.cb_parti, QStringLiteral("mr-7"), z);
        fillCheque("10");
        w.bt_ekle->click();
        w.bt_kaydet->click();
    });
    const qint64 bordro = committed(QStringLiteral("select max(ID) from CSBORDRO")).toLongLong();
    EXPECT_EQ(committed(QStringLiteral("select CARI_ID from CSBORDRO where ID = ?"), {bordro}).toLongLong(), z);
    onModal(QStringLiteral("Frm_Cs_Bordro"), [&](QDialog& d) {
        auto& w = static_cast<TFrm_Cs_Bordro&>(d);
        EXPECT_EQ(w.cb_parti->currentData().toLongLong(), z);
        EXPECT_EQ(w.cb_parti->currentText(), QStringLiteral("Zümrüt Gıda Ltd."));
        w.bt_iptal->click();
    });
    ASSERT_TRUE(Cs_Bordro_Duzenle(nullptr, bordro));
    expectModalRunsClean();
}

// A name typed whole and Enter choose the account, as in the other account
// boxes, with the drop-down open or closed (Esc).
TEST_F(CsBordro, ThePartyBoxTakesATypedNameAndEnter)
{
    const qint64 z = addAccount(QStringLiteral("ZMR-7"), QStringLiteral("Zümrüt Gıda Ltd."));
    for (const bool acik : {true, false}) {
        SCOPED_TRACE(acik ? "drop-down open" : "drop-down closed");
        newPayroll(141, [&](TFrm_Cs_Bordro& w) {
            w.cb_parti->setFocus();
            for (const QChar c : QStringLiteral("zümrüt gıda ltd."))
                QTest::sendKeyEvent(QTest::Click, w.cb_parti->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
            ASSERT_NE(QApplication::activePopupWidget(), nullptr);
            if (!acik)
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            // The key goes where a keyboard's would: to the open drop-down.
            QWidget* hedef = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                               : QApplication::focusWidget();
            QTest::keyClick(hedef, Qt::Key_Return);
            EXPECT_EQ(w.cb_parti->currentData().toLongLong(), z);
            EXPECT_EQ(w.cb_parti->currentText(), QStringLiteral("Zümrüt Gıda Ltd."));
            w.bt_iptal->click();
        });
    }
}

// The payroll's line grid counts its lines and sums their amounts below it,
// following each line added and deleted down to none.
TEST_F(CsBordro, TheLineFooterCountsAndSumsTheLines)
{
    newPayroll(141, [&](TFrm_Cs_Bordro& w) {
        EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 0"));
        EXPECT_EQ(w.lbl_satir_toplam->text(), QString());
        choose(w.cb_parti, a);
        fillCheque("1500");
        w.bt_ekle->click();
        fillCheque("250");
        w.bt_ekle->click();
        EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 2"));
        EXPECT_EQ(w.lbl_satir_toplam->text(), money("1750").trimmed());
        w.Grid_Satir->setCurrentIndex(w.Grid_Satir->model()->index(0, 0));
        dialogs.queueAnswer(true);
        w.bt_sil->click();
        EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 1"));
        EXPECT_EQ(w.lbl_satir_toplam->text(), money("250").trimmed());
        dialogs.queueAnswer(true);
        w.bt_sil->click();
        EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 0"));
        EXPECT_EQ(w.lbl_satir_toplam->text(), QString());
        w.bt_iptal->click();
    });
}

// The payroll list: "Kayıt Filtrele" puts the focus into the filter box,
// "Filtre İptal" empties it; the show-all button lists every payroll while
// the criteria keep what was typed; rows whose TIP2 is 0 are green and keep
// it in a selected row's focused cell only; the column chooser's button is
// there but out of sight.
// The picker lists the papers its mode may take by due date, the undated
// first and equal dates by key, under its due date and debtor criteria.
TEST_F(CsBordro, ThePickerListsItsPapersByDueDateAndKeyUnderItsCriteria)
{
    const QVariant tarihsiz(QMetaType::fromType<QDate>());
    const struct {
        const char* portfoy;
        int tip;
        int durum;
        QVariant vade;
        const char* borclu;
    } kartlar[] = {{"P1", 1, 1, QDate(2025, 5, 1), "Ayhan"}, {"P2", 1, 14, QDate(2025, 3, 1), "Başak"},
                   {"P3", 1, 1, tarihsiz, "Ayhan"},         {"P4", 2, 1, QDate(2025, 1, 1), "Ayhan"},
                   {"P5", 1, 2, QDate(2025, 1, 1), "Ayhan"}, {"P6", 1, 15, QDate(2025, 3, 1), "Ayhan"}};
    for (const auto& k : kartlar)
        exec(QStringLiteral("insert into CEKSENET (PORTFOYNO, TIP, DURUM, TUTAR, VADE, BORCLU) values (?, ?, ?, 1, ?, ?)"),
             {QString::fromLatin1(k.portfoy), k.tip, k.durum, k.vade, QString::fromUtf8(k.borclu)});
    Cs_Sec_Turu = 1;
    TFrm_Cs_Sec picker;
    const auto listed = [&] {
        picker.bt_bulClick();
        QStringList out;
        DataSet* ds = picker.Tbl_Sec;
        const int rows = ds->recordCount();
        for (int r = 0; r < rows; ++r)
            out << ds->valueAt(r, ds->fieldIndex(QStringLiteral("PORTFOYNO"))).toString();
        return out.join(u' ').toStdString();
    };
    EXPECT_EQ(listed(), "P3 P2 P6 P1");
    qv::platform::setOptionalDate(picker.ed_fvade, QDate(2025, 2, 1));
    qv::platform::setOptionalDate(picker.ed_evade, QDate(2025, 4, 1));
    EXPECT_EQ(listed(), "P2 P6");
    picker.cb_borclu->setEditText(QStringLiteral("ayh"));
    EXPECT_EQ(listed(), "P6");
    Cs_Sec_Turu = 0;
}

// The picker's debtor box holds every debtor of the portfolio once, in the
// database's order, read when the box is first opened or typed into rather
// than at each opening; typing completes from them from the first key, and
// opening the list leaves the box's text as it was.
TEST_F(CsBordro, ThePickersDebtorBoxReadsTheDebtorsWhenFirstUsed)
{
    for (const char* borclu : {"Cem", "Ayhan", "Başak", "Ayhan"})
        exec(QStringLiteral("insert into CEKSENET (TIP, DURUM, TUTAR, VADE, BORCLU) values (1, 1, 1, current_date, ?)"),
             {QString::fromUtf8(borclu)});
    const auto items = [](const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    const QStringList borclular{QStringLiteral("Ayhan"), QStringLiteral("Başak"), QStringLiteral("Cem")};
    Cs_Sec_Turu = 1;
    for (const bool yazarak : {true, false}) {
        SCOPED_TRACE(yazarak ? "typed into" : "opened");
        auto* picker = new TFrm_Cs_Sec;
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
        QComboBox* box = picker->cb_borclu;
        EXPECT_EQ(box->count(), 0);
        box->setFocus();
        if (yazarak) {
            QTest::keyClicks(box, QStringLiteral("ba"));
            EXPECT_EQ(items(box), borclular);
            EXPECT_EQ(box->currentText(), QStringLiteral("başak"));
            EXPECT_EQ(box->lineEdit()->selectedText(), QStringLiteral("şak"));
        } else {
            // On its arrow: a click into the text alone needs no list.
            QStyleOptionComboBox opt;
            opt.initFrom(box);
            opt.editable = true;
            const QRect ok = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
            QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
            EXPECT_EQ(box->count(), 0);
            QTest::mouseClick(box, Qt::LeftButton, {}, ok.center());
            EXPECT_EQ(items(box), borclular);
            EXPECT_EQ(box->currentText(), QString());
            box->hidePopup();
        }
        picker->close();
        QCoreApplication::processEvents();
    }
    Cs_Sec_Turu = 0;
}

TEST_F(CsBordro, TheListFiltersShowsAllAndMarksTheRowsOfTip2ZeroGreen)
{
    const struct {
        const char* no;
        int tur;
        QVariant tip2;
    } bordrolar[] = {{"B-1", 141, 0}, {"B-2", 142, QVariant()}, {"C-3", 1410, 2}};
    for (const auto& b : bordrolar)
        exec(QStringLiteral("insert into CSBORDRO (ID, BORDRONO, TUR, TARIH, TIP2) "
                            "values (gen_id(GEN_CSBORDRO_ID, 1), ?, ?, current_date, ?)"),
             {QString::fromLatin1(b.no), b.tur, b.tip2});
    qv::shell::commands().action(QStringLiteral("CekSenet"), QStringLiteral("Çek/Senet Bordroları"))->trigger();
    ASSERT_NE(Frm_Cs_Fis_Liste, nullptr);
    TFrm_Cs_Fis_Liste& list = *Frm_Cs_Fis_Liste;
    QAbstractItemModel* grid = list.cxGrid1->model();
    ASSERT_EQ(grid->rowCount(), 3);

    const QColor yesil(0, 128, 0);
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QString no = grid->index(r, 0).data().toString();
        const QVariant renk = grid->index(r, 0).data(Qt::ForegroundRole);
        EXPECT_EQ(renk.isValid() ? renk.value<QBrush>().color() : QColor(), no == QStringLiteral("B-1") ? yesil : QColor())
            << no.toStdString();
    }
    EXPECT_NE(dynamic_cast<qv::ui::SatirRengiDelegate*>(list.cxGrid1->itemDelegate()), nullptr);

    // The footer counts the payrolls the query finds, one without a bank or
    // an account too, once the first screen is up.
    const auto sayi = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list.lbl_kayit_sayisi->text().isEmpty(); }));
        return list.lbl_kayit_sayisi->text();
    };
    EXPECT_EQ(sayi(), QStringLiteral("3"));
    list.Sorgu_evrak_no->setText(QStringLiteral("B-"));
    list.cxButton2->click();
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(sayi(), QStringLiteral("2"));
    list.bt_tumu->click();
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(sayi(), QStringLiteral("3"));
    EXPECT_EQ(list.Sorgu_evrak_no->text(), QStringLiteral("B-"));

    list.bt_filtrele->click();
    EXPECT_EQ(list.focusWidget(), list.ed_filtre);
    list.ed_filtre->setText(QStringLiteral("C-3"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("C-3"));
    list.bt_filtre_iptal->click();
    EXPECT_EQ(list.ed_filtre->text(), QString());
    EXPECT_EQ(grid->rowCount(), 3);

    EXPECT_TRUE(list.btn8->isHidden());
    EXPECT_EQ(list.btn8->text(), QStringLiteral("Kolon Gizle/&Göster"));
    EXPECT_EQ(list.bt_tumu->text(), QStringLiteral("Kayıtların\nTümünü\nGöster"));
}

// The press and release that open "Bordro Türü" tick nothing, whatever kind
// the list put under the pointer, and "Kayıt Bul" lists every payroll; a
// click of its own on the kind ticks it and narrows the list to it.
TEST_F(CsBordro, TheClickThatOpensTheKindListTicksNothing)
{
    for (auto [no, tur] : {std::pair{"B-1", 141}, {"B-2", 142}, {"C-3", 1410}})
        exec(QStringLiteral("insert into CSBORDRO (ID, BORDRONO, TUR, TARIH) "
                            "values (gen_id(GEN_CSBORDRO_ID, 1), ?, ?, current_date)"),
             {QString::fromLatin1(no), tur});
    qv::shell::commands().action(QStringLiteral("CekSenet"), QStringLiteral("Çek/Senet Bordroları"))->trigger();
    ASSERT_NE(Frm_Cs_Fis_Liste, nullptr);
    TFrm_Cs_Fis_Liste& list = *Frm_Cs_Fis_Liste;
    QAbstractItemModel* grid = list.cxGrid1->model();
    const int satir = qv::test::tipSatiri(list.cb_tipi, 141);
    ASSERT_GE(satir, 0);

    qv::test::acarakBirak(list.cb_tipi, satir);
    EXPECT_TRUE(list.cb_tipi->view()->isVisible()) << "the list stays open";
    EXPECT_EQ(list.cb_tipi->tickedTags(), QList<int>{});
    qv::test::listeyiKapat(list.cb_tipi);
    EXPECT_EQ(list.cb_tipi->shownText(), QStringLiteral("Tümü"));
    list.cxButton2->click();
    EXPECT_EQ(grid->rowCount(), 3);

    qv::test::acarakBirak(list.cb_tipi, satir);
    qv::test::ogeyeTikla(list.cb_tipi, satir);
    EXPECT_EQ(list.cb_tipi->tickedTags(), QList<int>{141});
    qv::test::listeyiKapat(list.cb_tipi);
    list.cxButton2->click();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("B-1"));
}

} // namespace

// Answers the delete's question after another copy of the program has done
// its part meanwhile, as a user who waits on the dialog lets it.
class Meanwhile : public qv::platform::ScriptedDialogs {
public:
    qv::platform::Answer show(const qv::platform::Message& m) override
    {
        if (m.kind == qv::platform::MessageKind::Question && meanwhile)
            std::exchange(meanwhile, {})();
        return ScriptedDialogs::show(m);
    }
    std::function<void()> meanwhile;
};

// The race of two copies: the window or the list finds no later payroll for
// the endorsed paper and asks; meanwhile another copy returns the paper from
// the supplier in a 1414 and commits; the delete of the 143 line (the
// window, then "Kaydet") or of the 143 payroll (the list) is refused with the
// check's own message, and the 1414's account row and the card stay.
TEST_F(CsBordro, ALaterPayrollAnotherCopyCommitsWhileTheDeleteIsAskedKeepsThe143)
{
    const std::unique_ptr<qv::data::Database> other = Frm_DataModule->IBDatabase->attachAgain(0);
    const auto onOther = [&](const QString& sql, const QVariantList& params) {
        qv::data::Transaction tr(other.get());
        const QVariant v = qv::data::selectValue(other.get(), &tr, sql, params);
        tr.commit();
        return v.toLongLong();
    };
    const auto payroll = [&](int tur, int tip, const QVariant& cari, qint64 card) {
        const qint64 id = committed(QStringLiteral("insert into CSBORDRO (BORDRONO, TUR, TIP, CARI_ID, TARIH) "
                                                   "values (?, ?, ?, ?, '2024-08-01') returning ID"),
                                    {QStringLiteral("B%1").arg(tur), tur, tip, cari})
                               .toLongLong();
        exec(QStringLiteral("insert into CSBORDRODETAY (BORDRO_ID, CEKSENET_ID) values (?, ?)"), {id, card});
        return id;
    };
    Meanwhile meanwhile;
    const struct Put {
        qv::platform::Dialogs* was;
        ~Put() { qv::platform::setDialogs(was); }
    } put{qv::platform::setDialogs(&meanwhile)};
    struct {
        const char* path;
        QString refusal;
        std::function<void(qint64 cikis)> remove;
    } paths[] = {
        {"the payroll window", QStringLiteral("Çek/Senet işlem görmüş silinemez !"),
         [&](qint64 cikis) {
             onModal(QStringLiteral("Frm_Cs_Bordro"), [](QDialog& d) {
                 auto& w = static_cast<TFrm_Cs_Bordro&>(d);
                 w.bt_sil->click();
                 w.bt_kaydet->click();
             });
             ASSERT_TRUE(Cs_Bordro_Duzenle(nullptr, cikis));
             expectModalRunsClean();
         }},
        {"the payroll list", QStringLiteral("Bordro içinde işlem gören çek/senet var !"),
         [&](qint64 cikis) {
             qv::shell::commands().action(QStringLiteral("CekSenet"), QStringLiteral("Çek/Senet Bordroları"))->trigger();
             ASSERT_NE(Frm_Cs_Fis_Liste, nullptr);
             Frm_Cs_Fis_Liste->Sorgula();
             ASSERT_TRUE(Frm_Cs_Fis_Liste->Tbl_Rapor1->locate(QStringLiteral("ID"), cikis));
             Frm_Cs_Fis_Liste->Sil();
         }},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        const qint64 card = committed(QStringLiteral("insert into CEKSENET (PORTFOYNO, TIP, DURUM, TUTAR, VADE, BORCLU) "
                                                     "values (?, 1, 1, 1000, '2024-09-01', 'Akdeniz Gıda') returning ID"),
                                      {QString::fromLatin1(p.path)})
                                .toLongLong();
        payroll(141, 1, a, card);
        const qint64 cikis = payroll(143, 3, b, card);
        ASSERT_EQ(cardOf("I_CARI_ID", card).toLongLong(), b);
        meanwhile.clear();
        meanwhile.queueAnswer(true);
        meanwhile.meanwhile = [&] {
            const qint64 iade = onOther(QStringLiteral("insert into CSBORDRO (BORDRONO, TUR, TIP, TIP2, TARIH) "
                                                       "values ('I1', 1414, 9, 6, '2024-08-05') returning ID"),
                                        {});
            onOther(QStringLiteral("insert into CSBORDRODETAY (BORDRO_ID, CEKSENET_ID) values (?, ?) returning ID"),
                    {iade, card});
        };
        p.remove(cikis);
        EXPECT_EQ(meanwhile.texts(),
                  (QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"), p.refusal}));
        EXPECT_EQ(meanwhile.messages().value(1).caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(committed(QStringLiteral("select count(*) from CSBORDRODETAY where BORDRO_ID = ?"), {cikis}).toInt(), 1);
        // The 1414 gives the paper back from B: B's credit row stands.
        EXPECT_EQ(amount(QStringLiteral("select sum(ALACAK) from CARI_HAREKET where CS_KART_ID = ? and TIPI = 1414 "
                                        "and CARI_ID = ?"),
                         {card, b}),
                  QStringLiteral("1000.0000"));
        EXPECT_EQ(cardOf("DURUM", card).toInt(), 14);
        EXPECT_EQ(cardOf("I_CARI_ID", card).toLongLong(), b);
    }
}

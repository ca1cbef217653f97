// The cash and bank voucher and movement lists: their criteria, the rows
// they refuse to open, and the vouchers they open through the voucher
// windows' openers (fakes here).

#include "accounts/accountcommands.h"
#include "accounts/banka_fis_liste.h"
#include "accounts/banka_hareket.h"
#include "accounts/banka_liste.h"
#include "accounts/kasa_fis_liste.h"
#include "accounts/kasa_hareket.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/accountsfixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

using qv::data::DataSet;

// Each test starts from a logged-in company with two cash boxes, two bank accounts and no
// vouchers. Windows are reached through the registered menu commands, and the openers of the
// voucher windows are replaced by recorders, so a click on a list is checked by what lands in
// `opened` or in `dialogs`, never by a real voucher window.
class CashBankLists : public qv::test::AccountsFixture {
protected:
    CashBankLists()
    {
        loginWith(kKullaniciYetkiColumns);
        registerAccountCommands();
        boxA = addBox(QStringLiteral("MERKEZ"));
        boxB = addBox(QStringLiteral("ŞUBE"));
        bankA = addBank(QStringLiteral("B1"), QStringLiteral("Garanti"));
        bankB = addBank(QStringLiteral("B2"), QStringLiteral("Ziraat"));
        // Builds an opener that notes "ad:id" and reports success. The inner lambda keeps the bare
        // `ad` pointer, so pass only text that outlives the fixture, such as a string literal.
        auto kaydet = [this](const char* ad) {
            return [this, ad](QWidget*, qint64 id) {
                opened << QStringLiteral("%1:%2").arg(QLatin1String(ad)).arg(id);
                return true;
            };
        };
        // The openers are filled by position: new, edit, view, copy. The first takes a voucher
        // kind where the other three take a row's ID, so it needs a recorder of its own.
        Kasa_Fis_Acicilari = {[this](QWidget*, int tipi) {
                                  opened << QStringLiteral("kasa yeni:%1").arg(tipi);
                                  return true;
                              },
                              kaydet("kasa duzenle"), kaydet("kasa incele"), kaydet("kasa kopyala")};
        // The opener for a new bank voucher stays empty here; the test that uses that menu sets it
        // itself.
        Banka_Fis_Acicilari = {{}, kaydet("banka duzenle"), kaydet("banka incele"), kaydet("banka kopyala")};
    }

    // Closes whatever a test left open and resets the globals, which outlive the fixture. The
    // openers capture `this`, so they must be emptied before the object is gone.
    ~CashBankLists() override
    {
        for (QWidget* w : std::initializer_list<QWidget*>{Frm_Kasa_Fis_Liste, Frm_Kasa_Hareket, Frm_Banka_Hareket,
                                                          Frm_Banka_Liste, Frm_Banka_Fis_Liste})
            if (w)
                w->close();
        // No event loop runs between tests, so deletions that were only scheduled by closing are
        // carried out here. Without this the window pointers checked next could still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frm_Kasa_Fis_Liste, nullptr);
        EXPECT_EQ(Frm_Kasa_Hareket, nullptr);
        EXPECT_EQ(Frm_Banka_Hareket, nullptr);
        EXPECT_EQ(Banka_Hareket_Modu, 0);
        Kasa_Fis_Acicilari = {};
        Banka_Fis_Acicilari = {};
    }

    // A committed row of `table` under a fresh key of its generator.
    qint64 add(const char* table, const char* columns, QVariantList values)
    {
        // rdb$database holds exactly one row, so the select draws exactly one key. The generator's
        // name follows the table's: KASA_FIS uses GEN_KASA_FIS_ID.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_%1_ID, 1) from rdb$database")
                                        .arg(QLatin1String(table)))
                              .toLongLong();
        // The key goes in front because the insert names ID first. The marks are counted after
        // that: a bank's three values become four marks.
        values.prepend(id);
        QStringList marks(values.size(), QStringLiteral("?"));
        exec(QStringLiteral("insert into %1 (ID, %2) values (%3)")
                 .arg(QLatin1String(table), QLatin1String(columns), marks.join(u',')),
             values);
        return id;
    }
    qint64 addBox(const QString& name) { return add("KASA", "KASA", {name}); }
    // The account number is derived from the code, so B1 gets B1-HESAP.
    qint64 addBank(const QString& code, const QString& name)
    {
        return add("BANKA", "BANKA_KODU, BANKA_ADI, HESAP_NO", {code, name, code + QStringLiteral("-HESAP")});
    }
    // A voucher of 10 on boxA, numbered after its kind so that rows can be told apart: kind 92 is
    // K-92. `creditorBox` is the second box of a transfer and stays null for the other kinds.
    qint64 cashVoucher(int kind, const QDate& date, const QVariant& creditorBox = {})
    {
        // The direction follows from the kind's parity: 90 and 92 give 1 (income), 93 gives 2
        // (expense). A transfer, kind 98, goes both ways and is stored with null.
        return add("KASA_FIS", "KASA_ID, VIRMAN_KASA_ID, TIPI, GIRIS_CIKIS, TARIH, TUTAR, EVRAK_NO",
                   {boxA, creditorBox, kind, kind == 98 ? QVariant() : QVariant(kind % 2 + 1), date, 10,
                    QStringLiteral("K-%1").arg(kind)});
    }
    // A voucher of 25 on the given account, numbered like the cash ones (B-131). `box` is set only
    // where cash moves too, as in a withdrawal.
    qint64 bankVoucher(qint64 bank, int kind, const QDate& date, const QVariant& box = {})
    {
        return add("BANKA_FIS", "BANKA_ID, KASA_ID, TIPI, TARIH, TUTAR, EVRAK_NO",
                   {bank, box, kind, date, 25, QStringLiteral("B-%1").arg(kind)});
    }

    // Reads a field from top to bottom through the window's model instead of its dataset, so the
    // tests compare the captions and the order the user sees.
    template <class W>
    static QStringList column(W& w, const char* field)
    {
        qv::data::DataSetModel* m = w.model();
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->data(m->index(row, m->columnOf(QString::fromLatin1(field)))).toString();
        return out;
    }

    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a reference. Rows added before this call are in the list at once; later ones need a
    // new query.
    TFrm_Kasa_Fis_Liste& voucherList()
    {
        qv::shell::commands().action(QStringLiteral("Kasa"), QStringLiteral("Kasa Fiş Listesi"))->trigger();
        EXPECT_NE(Frm_Kasa_Fis_Liste, nullptr);
        return *Frm_Kasa_Fis_Liste;
    }
    TFrm_Kasa_Hareket& movementList()
    {
        qv::shell::commands().action(QStringLiteral("Kasa"), QStringLiteral("Kasa Hareket Listesi"))->trigger();
        EXPECT_NE(Frm_Kasa_Hareket, nullptr);
        return *Frm_Kasa_Hareket;
    }

    // The "Yeni" menu as its captions, "-" for a separator.
    static QStringList menu(QMenu* m)
    {
        QStringList out;
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

    // Keys of the boxes and banks, filled by the constructor.
    qint64 boxA = 0;
    qint64 boxB = 0;
    qint64 bankA = 0;
    qint64 bankB = 0;
    // Calls to the fake openers in order, as "name:ID" or, for a new voucher, "name:kind". It is
    // not cleared between steps, so a test either clears it or expects the earlier entries as
    // well.
    QStringList opened;
};

TEST_F(CashBankLists, TheKindFilterKeepsTheTickedKindsOnly)
{
    cashVoucher(90, QDate(2026, 1, 1));
    cashVoucher(92, QDate(2026, 1, 2));
    cashVoucher(98, QDate(2026, 1, 3), boxB);
    TFrm_Kasa_Fis_Liste& w = voucherList();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kasa Fiş Listesi"));
    // Newest first, every kind by its caption.
    EXPECT_EQ(column(w, "TIPI"), (QStringList{QStringLiteral("Kasa Virman"), QStringLiteral("Diğer Tahsilat"),
                                              QStringLiteral("Cariden Tahsilat")}));
    // For a transfer this column shows the name of the creditor box, not its key.
    EXPECT_EQ(column(w, "VIRMAN").first(), QStringLiteral("ŞUBE"));

    // The chosen kinds are kept as a blank followed by a comma-separated list. With nothing ticked
    // only the blank remains, and that means no filter: all three vouchers return.
    const struct {
        QList<int> ticked;
        const char* secilen;
        QStringList rows;
    } cases[] = {
        {{90, 98}, " 90,98", {QStringLiteral("K-98"), QStringLiteral("K-90")}},
        {{92}, " 92", {QStringLiteral("K-92")}},
        {{}, " ", {QStringLiteral("K-98"), QStringLiteral("K-92"), QStringLiteral("K-90")}},
    };
    for (const auto& c : cases) {
        // Every kind is set in each pass, ticked or not, so no tick survives from the case before.
        for (int tipi : {90, 92, 98})
            w.cb_tipi->setTicked(tipi, c.ticked.contains(tipi));
        // Closing the popup ends the choice; the rows are compared only after the query button has
        // been clicked.
        w.cb_tipi->hidePopup();
        EXPECT_EQ(w.Secilen_Tipler, QString::fromLatin1(c.secilen));
        w.cxButton2->click();
        EXPECT_EQ(column(w, "EVRAK_NO"), c.rows) << c.secilen;
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// With only a start date of 15 January the voucher of 1 January is still listed, so half a range
// filters nothing. Adding 1 March as the end leaves just the one of 1 February.
TEST_F(CashBankLists, ADateRangeNeedsBothEnds)
{
    // Only vouchers are inserted; the movements listed below are made from them by the database.
    cashVoucher(92, QDate(2026, 1, 1));
    cashVoucher(93, QDate(2026, 2, 1));
    TFrm_Kasa_Hareket& w = movementList();
    ASSERT_EQ(w.Tbl_Rapor1->recordCount(), 2);
    w.Sorgu_ftarih->setDate(QDate(2026, 1, 15));
    w.cxButton2->click();
    EXPECT_EQ(w.Tbl_Rapor1->recordCount(), 2);
    w.Sorgu_etarih->setDate(QDate(2026, 3, 1));
    w.cxButton2->click();
    EXPECT_EQ(column(w, "EVRAK_NO"), QStringList{QStringLiteral("K-93")});
}

// A bank withdrawal into a box is income for that box, so it stands among the cash movements
// although its voucher belongs to the bank. The list must pick the opener by the row's origin, not
// by the window it is in.
TEST_F(CashBankLists, AWithdrawalIsACashMovementThatOpensTheBankVoucher)
{
    const qint64 kasaFis = cashVoucher(92, QDate(2026, 1, 1));
    const qint64 cekme = bankVoucher(bankA, 1310, QDate(2026, 1, 2), boxA);
    TFrm_Kasa_Hareket& w = movementList();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kasa Hareket Listesi"));
    EXPECT_EQ(column(w, "TIPI"), (QStringList{QStringLiteral("Para Çekme"), QStringLiteral("Diğer Tahsilat")}));
    EXPECT_EQ(column(w, "BANKA_ADI").first(), QStringLiteral("Garanti"));
    EXPECT_EQ(column(w, "GIRIS_CIKIS").first(), QStringLiteral("Gelir"));

    // The newest row is current, here the withdrawal of 2 January, and 13 marks it as the bank's.
    // If another row came first, the clicks below would test the wrong opener.
    ASSERT_EQ(w.Tbl_Rapor1->fieldByName(QStringLiteral("ISLEM_YERI")).asInt(), 13);
    // Edit and view on the bank's row, then edit on the cash voucher below it.
    w.cxButton25->click();
    w.cxButton3->click();
    w.Tbl_Rapor1->next();
    w.cxButton25->click();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("banka duzenle:%1").arg(cekme),
                                   QStringLiteral("banka incele:%1").arg(cekme),
                                   QStringLiteral("kasa duzenle:%1").arg(kasaFis)}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CashBankLists, DocumentRowsAreOnlyViewed)
{
    // What the database makes for a paid invoice and a paid receipt.
    exec(QStringLiteral("insert into KASA_FIS (ID, KASA_ID, TIPI, GIRIS_CIKIS, TARIH, TUTAR, ISLEM_YERI) "
                        "values (500, ?, 92, 1, '2026-01-01', 5, 2)"),
         {boxA});
    // These two movements name no voucher. ISLEM_YERI tells their source: 2 for the invoice, 16
    // for the receipt.
    exec(QStringLiteral("insert into KASA_HAREKET (ID, KASA_ID, TIPI, GIRIS_CIKIS, TARIH, TUTAR, GELIR_TUTAR, "
                        "ISLEM_YERI) values (-1, ?, 74, 1, '2026-01-02', 5, 5, 2)"),
         {boxA});
    exec(QStringLiteral("insert into KASA_HAREKET (ID, KASA_ID, TIPI, GIRIS_CIKIS, TARIH, TUTAR, GELIR_TUTAR, "
                        "ISLEM_YERI) values (-2, ?, 162, 1, '2026-01-03', 5, 5, 16)"),
         {boxA});

    TFrm_Kasa_Fis_Liste& fisler = voucherList();
    ASSERT_TRUE(fisler.liste()->locate(QStringLiteral("ID"), 500));
    // The answer is queued to show that it is not used: deleting must be refused before any
    // question is asked, so one answer is still pending afterwards.
    dialogs.queueAnswer(true);
    // Edit, copy, delete and view, in that order. The first three are refused with a message each
    // and only the last reaches an opener.
    for (QPushButton* b : {fisler.cxButton25, fisler.cxButton36, fisler.cxButton4, fisler.cxButton3})
        b->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Fatura İşlemi Düzenleme Yapılamaz !"),
                                            QStringLiteral("Fatura İşlemi Kopyalama Yapılamaz !"),
                                            QStringLiteral("Fatura İşlemi Silme Yapılamaz !")}));
    EXPECT_EQ(opened, QStringList{QStringLiteral("kasa incele:500")});
    EXPECT_EQ(dialogs.pendingAnswers(), 1);
    dialogs.clear();
    fisler.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TFrm_Kasa_Hareket& w = movementList();
    // Just the two inserted movements are listed; the invoice's voucher 500 adds none.
    ASSERT_EQ(w.Tbl_Rapor1->recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        w.cxButton25->click();
        w.cxButton3->click();
        w.Tbl_Rapor1->next();
    }
    // Newest first, so the receipt of 3 January answers both clicks before the invoice of 2
    // January does.
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Fiş İşlemi Düzenleme Yapılamaz !"),
                                            QStringLiteral("Fiş İşlemi İnceleme Yapılamaz !"),
                                            QStringLiteral("Fatura İşlemi Düzenleme Yapılamaz !"),
                                            QStringLiteral("Fatura İşlemi İnceleme Yapılamaz !")}));
    // Still only the view from the voucher list: the movement list refuses even to view such rows.
    EXPECT_EQ(opened.size(), 1);

    // An empty list says so.
    dialogs.clear();
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The movements were inserted without a voucher, so deleting the vouchers alone would not be
    // relied on to remove them.
    exec(QStringLiteral("delete from KASA_HAREKET"));
    exec(QStringLiteral("delete from KASA_FIS"));
    TFrm_Kasa_Fis_Liste& bos = voucherList();
    bos.cxButton4->click();
    bos.cxButton25->click();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("Silinecek kayıt bulunumadı !"), QStringLiteral("Kayıt bulunamadı !")}));
}

TEST_F(CashBankLists, AVoucherIsDeletedWithItsMovements)
{
    cashVoucher(92, QDate(2026, 1, 1));
    TFrm_Kasa_Fis_Liste& w = voucherList();
    // Answers the confirmation with yes. The list must then be empty without another click on the
    // query button.
    dialogs.queueAnswer(true);
    w.cxButton4->click();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from KASA_FIS")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from KASA_HAREKET")).toInt(), 0);
    EXPECT_EQ(w.Tbl_Rapor1->recordCount(), 0);
}

TEST_F(CashBankLists, TheVoucherListsOfferTheirKindsAndOpenTheCurrentVoucher)
{
    TFrm_Kasa_Fis_Liste& kasa = voucherList();
    EXPECT_EQ(menu(kasa.pm_yeni),
              (QStringList{QStringLiteral("Carden Tahsilat"), QStringLiteral("Cariye Ödeme"), QStringLiteral("-"),
                           QStringLiteral("Diğer Tahsilat"), QStringLiteral("Diğer Ödeme"), QStringLiteral("-"),
                           QStringLiteral("Devir Gelir"), QStringLiteral("Devir Gider"), QStringLiteral("-"),
                           QStringLiteral("Açılış Gelir"), QStringLiteral("Açılış Gider"), QStringLiteral("-"),
                           QStringLiteral("Kasa Virman")}));
    // Each menu action is named after its kind, and that number is what the opener receives.
    kasa.pm_yeni->findChild<QAction*>(QStringLiteral("act_98"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("kasa yeni:98")});
    kasa.close();
    opened.clear();

    // Set after the fixture's own recorders; the destructor empties it with the others.
    Banka_Fis_Acicilari.yeni = [this](QWidget*, int tipi) {
        opened << QStringLiteral("banka yeni:%1").arg(tipi);
        return true;
    };
    qv::shell::commands().action(QStringLiteral("Banka"), QStringLiteral("Banka Fiş Listesi"))->trigger();
    ASSERT_NE(Frm_Banka_Fis_Liste, nullptr);
    TFrm_Banka_Fis_Liste& w = *Frm_Banka_Fis_Liste;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Banka Fiş Listesi"));
    // Unlike the cash menu, this one has no separators.
    EXPECT_EQ(menu(w.pm_yeni),
              (QStringList{QStringLiteral("Gelen Havale/EFT"), QStringLiteral("Giden Havale/EFT"),
                           QStringLiteral("Para Yatırma"), QStringLiteral("Para Çekme"),
                           QStringLiteral("Diğer Borç İşlemi"), QStringLiteral("Diğer Alacak İşlemi"),
                           QStringLiteral("Açılış Borç"), QStringLiteral("Açılış Alacak"), QStringLiteral("Devir Borç"),
                           QStringLiteral("Devir Alacak"), QStringLiteral("Hesap Virman")}));
    w.pm_yeni->findChild<QAction*>(QStringLiteral("act_1311"))->trigger();

    // An empty list: editing and viewing say nothing, copying and deleting
    // say there is no row.
    for (QPushButton* b : {w.cxButton25, w.cxButton3, w.cxButton36, w.cxButton4})
        b->click();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Silinecek kayıt bulunumadı !")}));
    dialogs.clear();

    const qint64 id = bankVoucher(bankA, 133, QDate(2026, 1, 1));
    // The voucher was inserted behind the open list, which shows it only after a new query.
    w.cxButton2->click();
    dialogs.queueAnswer(true);
    // Deleting comes last because the other three need the row. It is also the only one that asks,
    // so a single answer is enough.
    for (QPushButton* b : {w.cxButton25, w.cxButton3, w.cxButton36, w.cxButton4})
        b->click();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("banka yeni:1311"), QStringLiteral("banka duzenle:%1").arg(id),
                                   QStringLiteral("banka incele:%1").arg(id),
                                   QStringLiteral("banka kopyala:%1").arg(id)}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz ?")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BANKA_FIS")).toInt(), 0);
    EXPECT_EQ(w.Tbl_Rapor1->recordCount(), 0);
}

// Bank A has vouchers of 1 and 3 January and bank B one in between, so a list that ignored the
// account would show a third row in the middle.
TEST_F(CashBankLists, TheBankListsMovementsKeepToThatAccount)
{
    const qint64 a1 = bankVoucher(bankA, 131, QDate(2026, 1, 1));
    bankVoucher(bankB, 132, QDate(2026, 1, 2));
    bankVoucher(bankA, 132, QDate(2026, 1, 3));

    qv::shell::commands().action(QStringLiteral("Banka"), QStringLiteral("Banka Hesap Listesi"))->trigger();
    ASSERT_NE(Frm_Banka_Liste, nullptr);
    TFrm_Banka_Liste& liste = *Frm_Banka_Liste;
    ASSERT_TRUE(liste.cxButton24->isEnabled());
    // The movements are opened for the current row of this shared dataset, so it has to stand on
    // bank A before the click.
    ASSERT_TRUE(Frm_DataModule->Tbl_Banka_Liste->locate(QStringLiteral("ID"), bankA));
    liste.cxButton24->click();
    ASSERT_NE(Frm_Banka_Hareket, nullptr);
    TFrm_Banka_Hareket& w = *Frm_Banka_Hareket;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Banka Hareket Listesi"));
    // Mode 1 ties the window to the one account, which is why the account box is disabled.
    EXPECT_EQ(Banka_Hareket_Modu, 1);
    EXPECT_FALSE(w.Sorgu_hesap->isEnabled());
    EXPECT_EQ(column(w, "TIPI"),
              (QStringList{QStringLiteral("Diğer Alacak İşlemi"), QStringLiteral("Diğer Borç İşlemi")}));
    EXPECT_EQ(column(w, "ISLEM_YERI"), (QStringList{QStringLiteral("BH"), QStringLiteral("BH")}));

    // Further queries keep to the account, the kind filter within it.
    w.cb_tipi->setTicked(131, true);
    w.cb_tipi->hidePopup();
    w.cxButton2->click();
    EXPECT_EQ(column(w, "EVRAK_NO"), QStringList{QStringLiteral("B-131")});
    w.cxButton3->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("banka incele:%1").arg(a1)});
    w.close();
    // The mode is a global, and it must be back at 0 once the window is gone; otherwise the next
    // opening from the menu would still be tied to an account.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Banka_Hareket_Modu, 0);

    // Opened from the menu it lists every account.
    qv::shell::commands().action(QStringLiteral("Banka"), QStringLiteral("Banka Hareket Listesi"))->trigger();
    ASSERT_NE(Frm_Banka_Hareket, nullptr);
    // All three vouchers, bank B's included, and the account can be chosen again.
    EXPECT_EQ(Frm_Banka_Hareket->Tbl_Rapor1->recordCount(), 3);
    EXPECT_TRUE(Frm_Banka_Hareket->Sorgu_hesap->isEnabled());
}

} // namespace

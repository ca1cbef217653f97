/*
 * Drives the account card dialog as a user would and checks what reaches the database. A handler
 * registered with onModal() runs while the card is open: it types, then saves or cancels, and
 * control returns to the test. The outcome is then read from the globals Cari_Kaydedildi,
 * Kaydedilen_Cari_Id and Kaydedilen_Cari_Unvan and through committed(), which does not see pending
 * changes. Cards share the data set Tbl_Cari_Kart in the data module, so several tests also check
 * the state a card leaves there. The last test covers a plain position calculation and needs no
 * fixture.
 */
#include "accounts/accountcommands.h"
#include "accounts/cari_kart.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "shell/carikutusu.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/accountsfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using qv::data::DataSet;

class AccountCard : public qv::test::AccountsFixture {
protected:
    // Logs in with the whole kKullaniciYetkiColumns list, so a test about a missing right has to
    // log in again as another user.
    AccountCard() { loginWith(kKullaniciYetkiColumns); }

    // Opens a new card the way the main window's "Hesap Tanımla" does.
    void newCard(std::function<void(TFrm_Cari_Kart&)> drive)
    {
        registerAccountCommands();
        // Registered before the action is triggered, because trigger() does not return until the
        // modal card is closed. The drive function must therefore end by saving or cancelling.
        onModal(QStringLiteral("Frm_Cari_Kart"), [drive](QDialog& d) { drive(static_cast<TFrm_Cari_Kart&>(d)); });
        qv::shell::commands().action(QStringLiteral("Cari"), QStringLiteral("Hesap Tanımla"))->trigger();
        expectModalRunsClean();
        EXPECT_EQ(Frm_Cari_Kart, nullptr);
    }

    // Selecting everything first makes the typed text replace the old content instead of being
    // added to it.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        qv::test::typeText(edit, text);
    }

    // Counts committed rows, so a card that is still pending is not included, even when a handler
    // asks while the card is open.
    qint64 accounts() { return committed(QStringLiteral("select count(*) from CARI")).toLongLong(); }
};

TEST_F(AccountCard, NewCardIsSavedWithF2AndReportedToItsOpener)
{
    newCard([](TFrm_Cari_Kart& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Cari Hesap Kartı"));
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(w.cxPageControl1->currentIndex(), 0);
        // The tax number comes first because it decides whether the title or the names can be
        // typed. Tests enter it before the title for the same reason.
        EXPECT_EQ(w.focusWidget(), w.DB_VERGI_NO);
        // Esc does not close a card: only "Kaydet" and "İptal" do.
        QTest::keyClick(w.DB_VERGI_NO, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        type(w.DB_VERGI_NO, QStringLiteral("1234567890"));
        QTest::keyClick(w.DB_VERGI_NO, Qt::Key_Return);
        type(w.DB_UNVANI, QStringLiteral("Deniz Ticaret Ltd."));
        type(w.DB_KODU, QStringLiteral("C001"));
        type(w.DB_I_EPOSTA, QStringLiteral("Bilgi@Deniz.com"));
        // F2 is pressed while the e-mail box still has the focus, so saving must also take an edit
        // whose box has not been left. The address typed with capitals is stored in lower case.
        QTest::keyClick(w.DB_I_EPOSTA, Qt::Key_F2);
    });
    EXPECT_EQ(Cari_Kaydedildi, 1);
    EXPECT_EQ(Kaydedilen_Cari_Unvan, QStringLiteral("Deniz Ticaret Ltd."));
    EXPECT_EQ(committed(QStringLiteral("select KODU || '|' || UNVANI || '|' || VERGI_NO || '|' || I_EPOSTA "
                                       "from CARI where ID = ?"),
                        {Kaydedilen_Cari_Id})
                  .toString(),
              QStringLiteral("C001|Deniz Ticaret Ltd.|1234567890|bilgi@deniz.com"));
    // The account boxes of every other window find the new account at once.
    bool bulundu = false;
    // Searches by a lower-case piece of the title: "deniz tic" has to find "Deniz Ticaret Ltd.".
    for (const auto& s : qv::shell::cariAra()(QStringLiteral("deniz tic")))
        bulundu = bulundu || s.anahtar.toLongLong() == Kaydedilen_Cari_Id;
    EXPECT_TRUE(bulundu);
    // The shared data set must be closed again once the card is gone.
    EXPECT_FALSE(Frm_DataModule->Tbl_Cari_Kart->isActive());
}

TEST_F(AccountCard, CancelledNewCardLeavesNoRow)
{
    newCard([](TFrm_Cari_Kart& w) {
        type(w.DB_VERGI_NO, QStringLiteral("1234567890"));
        type(w.DB_UNVANI, QStringLiteral("Vazgeçilen"));
        // "Yeni" keeps the first card pending and starts another; F3 drops both.
        QTest::keyClick(w.DB_UNVANI, Qt::Key_Insert);
        type(w.DB_VERGI_NO, QStringLiteral("9876543210"));
        QTest::keyClick(w.DB_VERGI_NO, Qt::Key_F3);
    });
    // Zero tells the opener that nothing was saved, and the count shows that neither the first
    // card nor the second was committed.
    EXPECT_EQ(Cari_Kaydedildi, 0);
    EXPECT_EQ(accounts(), 0);
}

TEST_F(AccountCard, WithoutTheRightToAddNoCardIsCreated)
{
    addUser(QStringLiteral("okur"), QStringLiteral("x"), {QStringLiteral("CARI"), QStringLiteral("INCELE")});
    // Replaces the fixture's login with a user who may view accounts but not add them. The action
    // is triggered directly instead of through newCard(), since no dialog may appear.
    loginAs(QStringLiteral("DEMO"), QStringLiteral("okur"));
    registerAccountCommands();
    qv::shell::commands().action(QStringLiteral("Cari"), QStringLiteral("Hesap Tanımla"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    EXPECT_TRUE(modal.runs().isEmpty());
    EXPECT_EQ(accounts(), 0);
}

// The handler changes the telephone alone. The title and the risk limit must come through the save
// unchanged; the limit reads back as 1500.2500 because the column keeps four decimals.
TEST_F(AccountCard, EditedCardKeepsTheCarriedColumns)
{
    const qint64 id = addAccount(QStringLiteral("K1"), QStringLiteral("Eski Ünvan"), QStringLiteral("1111111119"));
    exec(QStringLiteral("update CARI set RISK_LIMITI = 1500.25, NOTLAR = 'not' where ID = ?"), {id});
    onModal(QStringLiteral("Frm_Cari_Kart"), [](QDialog& d) {
        auto& w = static_cast<TFrm_Cari_Kart&>(d);
        EXPECT_EQ(w.DB_UNVANI->text(), QStringLiteral("Eski Ünvan"));
        EXPECT_EQ(w.DB_NOTLAR->toPlainText(), QStringLiteral("not"));
        type(w.DB_TELEFON_1, QStringLiteral("0212 555 00 00"));
        w.bt_kaydet->click();
    });
    EXPECT_TRUE(Cari_Kart_Duzenle(nullptr, id));
    expectModalRunsClean();
    EXPECT_EQ(committed(QStringLiteral("select TELEFON_1 || '|' || UNVANI || '|' || RISK_LIMITI from CARI where ID = ?"),
                        {id})
                  .toString(),
              QStringLiteral("0212 555 00 00|Eski Ünvan|1500.2500"));
}

TEST_F(AccountCard, ViewOnlyCardNeverWritesAndGivesModificationBack)
{
    const qint64 id = addAccount(QStringLiteral("K1"), QStringLiteral("Salt Okunur"), QStringLiteral("1234567890"));
    onModal(QStringLiteral("Frm_Cari_Kart"), [](QDialog& d) {
        auto& w = static_cast<TFrm_Cari_Kart&>(d);
        // The buttons that could start or store a change are off, while cxButton8 stays usable as
        // the way out.
        for (QPushButton* b : {w.bt_yeni, w.bt_kaydet, w.bt_ozelfiyat, w.cxButton3})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // Typing and clicking are tried on the boxes themselves, because disabled buttons alone
        // would not show that the fields are protected.
        type(w.DB_UNVANI, QStringLiteral("Değişti"));
        EXPECT_EQ(w.DB_UNVANI->text(), QStringLiteral("Salt Okunur"));
        w.DB_EF_KULLANICISI->click();
        EXPECT_FALSE(w.DB_EF_KULLANICISI->isChecked());
        // F2 does nothing while "Kaydet" is disabled.
        QTest::keyClick(w.DB_UNVANI, Qt::Key_F2);
        EXPECT_TRUE(w.isVisible());
        w.cxButton8->click();
    });
    Cari_Kart_Incele(nullptr, id);
    expectModalRunsClean();
    EXPECT_EQ(Cari_Kaydedildi, 0);
    EXPECT_EQ(Cari_Kart_Modu, 0);
    // The next card uses the same data set. If it stayed read-only after a viewing, that card
    // could not be edited.
    EXPECT_TRUE(Frm_DataModule->Tbl_Cari_Kart->canModify());
    EXPECT_EQ(committed(QStringLiteral("select UNVANI from CARI where ID = ?"), {id}).toString(),
              QStringLiteral("Salt Okunur"));
}

// No account is inserted, so id 4711 does not exist. The call has to fail with the message before
// a dialog is shown.
TEST_F(AccountCard, OpeningAnAccountThatIsGoneSaysSo)
{
    EXPECT_FALSE(Cari_Kart_Duzenle(nullptr, 4711));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kayıt bulunamadı !")});
    EXPECT_TRUE(modal.runs().isEmpty());
}

// The tax-number rules, typed into a new card: which of names and title apply.
TEST_F(AccountCard, TaxNumberDecidesBetweenCompanyAndPerson)
{
    // Supplies a factory for the query window that creates none, as the test checks the state of
    // the query button without pressing it.
    GibSorgu_Olustur = [](QWidget*, const QString&) -> QDialog* { return nullptr; };
    // The length of the number decides: ten digits enable the title, eleven enable first name and
    // surname, and other lengths such as 0 or 9 enable neither. The query button is on for ten and
    // eleven. An asterisk in a label marks the boxes that apply. Labels are compared character for
    // character, and their spacing differs, as in "Adı * :" and "Soyadı *:".
    const struct {
        const char* vkn;
        bool names;
        bool title;
        const char* adi;
        const char* soyadi;
        const char* unvan;
        bool query;
    } cases[] = {
        {"", false, false, "Adı :", "Soyadı :", "Ünvan:", false},
        {"123456789", false, false, "Adı :", "Soyadı :", "Ünvan:", false},
        {"1234567890", false, true, "Adı :", "Soyadı :", "Ünvan *:", true},
        {"12345678901", true, false, "Adı * :", "Soyadı *:", "Ünvan :", true},
    };
    newCard([&cases](TFrm_Cari_Kart& w) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.vkn);
            w.DB_VERGI_NO->setFocus();
            w.DB_VERGI_NO->selectAll();
            // The cases share one card, so the number of the previous case is deleted by key
            // first. Typing alone would not clear it for a case with an empty number.
            QTest::keyClick(w.DB_VERGI_NO, Qt::Key_Delete);
            qv::test::typeText(w.DB_VERGI_NO, QString::fromLatin1(c.vkn));
            EXPECT_EQ(w.lbl_vkn_sayac->text(), QString::number(qstrlen(c.vkn)));
            EXPECT_EQ(w.DB_ADI->isEnabled(), c.names);
            EXPECT_EQ(w.DB_SOYADI->isEnabled(), c.names);
            EXPECT_EQ(w.DB_UNVANI->isEnabled(), c.title);
            // The labels hold Turkish letters and are decoded as UTF-8, while Latin-1 is enough
            // for the digits above.
            EXPECT_EQ(w.lbl_adi->text(), QString::fromUtf8(c.adi));
            EXPECT_EQ(w.lbl_soyadi->text(), QString::fromUtf8(c.soyadi));
            EXPECT_EQ(w.lbl_unvani->text(), QString::fromUtf8(c.unvan));
            EXPECT_EQ(w.cxButton3->isEnabled(), c.query);
        }
        w.cxButton8->click();
    });
}

// The number shrinks from eleven digits to ten and then to nine, and the title must outlast both
// steps. With ten digits the names are cleared and the title opens for typing; with nine the title
// is locked but keeps its text.
TEST_F(AccountCard, PersonsTitleFollowsTheNamesAndIsNeverErasedByTheNumber)
{
    newCard([](TFrm_Cari_Kart& w) {
        type(w.DB_VERGI_NO, QStringLiteral("12345678901"));
        type(w.DB_ADI, QStringLiteral("Ayşe"));
        type(w.DB_SOYADI, QStringLiteral("Yılmaz"));
        // Posted while typing: the database's title shows at once.
        EXPECT_EQ(w.DB_UNVANI->text(), QStringLiteral("Ayşe Yılmaz"));
        // Ten digits make it a company: first name and surname go, the title stays.
        w.DB_VERGI_NO->setFocus();
        // Puts the cursor behind the last digit and drops any selection, so Backspace removes one
        // digit and not the whole number.
        w.DB_VERGI_NO->end(false);
        QTest::keyClick(w.DB_VERGI_NO, Qt::Key_Backspace);
        EXPECT_TRUE(w.DB_ADI->text().isEmpty());
        EXPECT_TRUE(w.DB_UNVANI->isEnabled());
        EXPECT_EQ(w.DB_UNVANI->text(), QStringLiteral("Ayşe Yılmaz"));
        // Any other count locks the editors and erases nothing.
        QTest::keyClick(w.DB_VERGI_NO, Qt::Key_Backspace);
        EXPECT_FALSE(w.DB_UNVANI->isEnabled());
        EXPECT_EQ(w.DB_UNVANI->text(), QStringLiteral("Ayşe Yılmaz"));
        w.bt_kaydet->click();
    });
    // The first name is null by now, and joining a null with || makes the whole result null.
    // coalesce turns it into "-" so that the other parts can still be compared.
    EXPECT_EQ(committed(QStringLiteral("select UNVANI || '|' || coalesce(ADI, '-') || '|' || VERGI_NO from CARI "
                                       "where ID = ?"),
                        {Kaydedilen_Cari_Id})
                  .toString(),
              QStringLiteral("Ayşe Yılmaz|-|123456789"));
}

// Covers no number, five digits and eleven digits. The third account is the delicate one: its
// number makes it a person, but it is given a title and no names, so a title rebuilt from the
// names would come out empty.
TEST_F(AccountCard, TitleSurvivesOpeningAndSavingWithAnOddTaxNumber)
{
    const qint64 bos = addAccount(QStringLiteral("B1"), QStringLiteral("Vergi Nosuz Müşteri"));
    const qint64 tek = addAccount(QStringLiteral("B2"), QStringLiteral("Kısa Numaralı"), QStringLiteral("12345"));
    const qint64 kisi = addAccount(QStringLiteral("B3"), QStringLiteral("Ali Veli"), QStringLiteral("12345678901"));
    for (const qint64 id : {bos, tek, kisi}) {
        onModal(QStringLiteral("Frm_Cari_Kart"), [](QDialog& d) {
            auto& w = static_cast<TFrm_Cari_Kart&>(d);
            EXPECT_FALSE(w.DB_UNVANI->text().isEmpty());
            // Changes an unrelated field, so the card has something to save while the title is
            // left untouched.
            type(w.DB_TELEFON_1, QStringLiteral("1"));
            w.bt_kaydet->click();
        });
        // Read before the card opens; afterwards there would be nothing to compare the saved title
        // with.
        const QString before = committed(QStringLiteral("select UNVANI from CARI where ID = ?"), {id}).toString();
        EXPECT_TRUE(Cari_Kart_Duzenle(nullptr, id));
        EXPECT_EQ(committed(QStringLiteral("select UNVANI from CARI where ID = ?"), {id}).toString(), before);
    }
    expectModalRunsClean();
}

TEST_F(AccountCard, DuplicateCodeIsRefusedAndNothingIsCommitted)
{
    addAccount(QStringLiteral("A1"), QStringLiteral("İlk"));
    addAccount(QString(), QStringLiteral("Kodsuz"));
    newCard([this](TFrm_Cari_Kart& w) {
        type(w.DB_VERGI_NO, QStringLiteral("1234567890"));
        type(w.DB_UNVANI, QStringLiteral("İkinci"));
        type(w.DB_KODU, QStringLiteral("A1"));
        w.bt_kaydet->click();
        EXPECT_EQ(dialogs.messages().value(0),
                  (qv::platform::Message{qv::platform::MessageKind::Info, QStringLiteral("Cari Kod Mevcut !"),
                                         QStringLiteral("Bilgi"), qv::platform::MessageIcon::Information}));
        EXPECT_TRUE(w.isVisible());
        // The refusal leaves the card open and brings this tab to the front, so the handler can
        // correct the code and save again.
        EXPECT_EQ(w.cxPageControl1->currentWidget(), w.tab_diger);
        // Still the two accounts added at the start. The corrected save makes three, and the
        // second card without a code makes four.
        EXPECT_EQ(accounts(), 2);
        type(w.DB_KODU, QStringLiteral("A2"));
        w.bt_kaydet->click();
    });
    // An empty code is never checked: a second account without one saves too.
    newCard([this](TFrm_Cari_Kart& w) {
        type(w.DB_VERGI_NO, QStringLiteral("1234567890"));
        type(w.DB_UNVANI, QStringLiteral("Yine Kodsuz"));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(accounts(), 4);
}

// A card opened from a voucher whose rows wait in the shared card
// transaction: the card's "Kaydet" and "İptal" act on the card alone.
TEST_F(AccountCard, SaveAndCancelLeaveTheOpenersPendingRowsAlone)
{
    // Stands in for a voucher's unsaved work: post() writes the number inside the transaction
    // without committing it. committed() must therefore keep reading null, while this data set
    // goes on showing A00042.
    DataSet* tanimlar = Frm_DataModule->Tbl_Tanimlar;
    tanimlar->open();
    tanimlar->edit();
    tanimlar->fieldByName(QStringLiteral("FATURA_NO")).setValue(QStringLiteral("A00042"));
    tanimlar->post();

    // Both ways of closing the card are tried with the same pending row. The saved round adds one
    // account and the cancelled round none, which gives the final count of 1.
    for (const bool save : {true, false}) {
        newCard([save](TFrm_Cari_Kart& w) {
            type(w.DB_VERGI_NO, QStringLiteral("1234567890"));
            type(w.DB_UNVANI, QStringLiteral("Fişten Açılan"));
            (save ? w.bt_kaydet : w.cxButton8)->click();
        });
        EXPECT_TRUE(committed(QStringLiteral("select FATURA_NO from TANIMLAR")).isNull());
        EXPECT_EQ(tanimlar->fieldByName(QStringLiteral("FATURA_NO")).asString(), QStringLiteral("A00042"));
        // Before the refresh the value could come from the data set's own buffer. Reading the row
        // again shows that it still exists in the transaction and was not rolled back with the
        // card.
        tanimlar->refresh();
        EXPECT_EQ(tanimlar->fieldByName(QStringLiteral("FATURA_NO")).asString(), QStringLiteral("A00042"));
    }
    EXPECT_EQ(accounts(), 1);
    // Discards the pending number; the retaining form keeps the transaction open for its data
    // sets.
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
}

TEST_F(AccountCard, RetailAndEInvoiceBoxesSetTheirFields)
{
    newCard([](TFrm_Cari_Kart& w) {
        type(w.DB_VERGI_NO, QStringLiteral("1234567890"));
        // Switching the box on fills in a scenario, empties the delivery field and locks its
        // editor. Switching it off reverses this: the label is cleared and the delivery becomes
        // ELEKTRONIK, although no e-mail has been entered yet.
        w.DB_EF_KULLANICISI->click();
        type(w.DB_EF_ETIKET, QStringLiteral("urn:mail:pk@x"));
        DataSet* ds = Frm_DataModule->Tbl_Cari_Kart;
        EXPECT_EQ(ds->fieldByName(QStringLiteral("EF_SENARYO")).asString(), QStringLiteral("TICARIFATURA"));
        EXPECT_TRUE(ds->fieldByName(QStringLiteral("EA_GONDERIM")).isNull());
        EXPECT_FALSE(w.DB_EA_GONDERIM->isEnabled());
        EXPECT_TRUE(w.DB_EF_SENARYO->isEnabled());

        w.DB_EF_KULLANICISI->click();
        EXPECT_EQ(ds->fieldByName(QStringLiteral("EA_GONDERIM")).asString(), QStringLiteral("ELEKTRONIK"));
        EXPECT_TRUE(ds->fieldByName(QStringLiteral("EF_ETIKET")).isNull());
        EXPECT_FALSE(w.DB_EF_ETIKET->isEnabled());
        // Not an e-invoice user ("False"): the e-mail decides the delivery.
        type(w.DB_I_EPOSTA, QStringLiteral("a"));
        QTest::keyClick(w.DB_I_EPOSTA, Qt::Key_Backspace);
        emit w.DB_I_EPOSTA->editingFinished();
        EXPECT_EQ(ds->fieldByName(QStringLiteral("EA_GONDERIM")).asString(), QStringLiteral("KAGIT"));
        type(w.DB_I_EPOSTA, QStringLiteral("a@b.c"));
        emit w.DB_I_EPOSTA->editingFinished();
        EXPECT_EQ(ds->fieldByName(QStringLiteral("EA_GONDERIM")).asString(), QStringLiteral("ELEKTRONIK"));

        w.DB_EIRS_KULLANICISI->click();
        EXPECT_TRUE(w.DB_EIRS_ETIKET->isEnabled());
        type(w.DB_EIRS_ETIKET, QStringLiteral("urn:irs"));
        // Switching the box off again has to clear the label typed a moment ago.
        w.DB_EIRS_KULLANICISI->click();
        EXPECT_TRUE(ds->fieldByName(QStringLiteral("EIRS_ETIKET")).isNull());

        // A retail customer: a fixed number, no e-document registration.
        w.DB_EA_PERAKENDE->click();
        // The fixed number has eleven digits, so the card is treated as a person and the names are
        // enabled.
        EXPECT_EQ(ds->fieldByName(QStringLiteral("VERGI_NO")).asString(), QStringLiteral("11111111111"));
        for (const char* f : {"EF_KULLANICISI", "EF_ETIKET", "EF_SENARYO", "EIRS_KULLANICISI", "EIRS_ETIKET"})
            EXPECT_TRUE(ds->fieldByName(QString::fromLatin1(f)).isNull()) << f;
        EXPECT_FALSE(w.DB_VERGI_NO->isVisibleTo(&w));
        EXPECT_TRUE(w.DB_VERGI_NO_PERAKENDE->isVisibleTo(&w));
        EXPECT_FALSE(w.DB_EF_KULLANICISI->isEnabled());
        EXPECT_TRUE(w.DB_ADI->isEnabled());
        // Its company form switches the names off.
        w.DB_VERGI_NO_PERAKENDE->setCurrentIndex(1);
        emit w.DB_VERGI_NO_PERAKENDE->activated(1);
        EXPECT_EQ(ds->fieldByName(QStringLiteral("VERGI_NO")).asString(), QStringLiteral("2222222222"));
        EXPECT_FALSE(w.DB_ADI->isEnabled());
        EXPECT_TRUE(w.DB_UNVANI->isEnabled());
        w.cxButton8->click();
    });
}

// The account's e-invoice field was not set, which differs from the "False" left by switching the
// box off in the previous test. In that state finishing the e-mail must leave the delivery null,
// both on the card and after saving.
TEST_F(AccountCard, EMailLeavesDeliveryAloneUnlessTheCardSaysFalse)
{
    const qint64 id = addAccount(QStringLiteral("E1"), QStringLiteral("Belirsiz"), QStringLiteral("1234567890"));
    onModal(QStringLiteral("Frm_Cari_Kart"), [](QDialog& d) {
        auto& w = static_cast<TFrm_Cari_Kart&>(d);
        type(w.DB_I_EPOSTA, QStringLiteral("x@y.z"));
        emit w.DB_I_EPOSTA->editingFinished();
        EXPECT_TRUE(Frm_DataModule->Tbl_Cari_Kart->fieldByName(QStringLiteral("EA_GONDERIM")).isNull());
        w.bt_kaydet->click();
    });
    Cari_Kart_Duzenle(nullptr, id);
    expectModalRunsClean();
    EXPECT_TRUE(committed(QStringLiteral("select EA_GONDERIM from CARI where ID = ?"), {id}).isNull());
}

// The query window goes to the card's right if it fits into the width of 1280, otherwise to its
// left, at the card's top. Case one: 100 + 400 = 500, and 500 + 300 = 800 fits. Case two: 1300 +
// 300 does not fit, so 900 - 300 = 600. Case three: 1200 + 300 does not fit and 100 - 300 = -200
// is raised to 0, so the window overlaps the card.
TEST(GibSorguKonumu, BesideTheCardWithinTheDesktop)
{
    const struct {
        QRect card;
        int queryWidth;
        QPoint expected;
    } cases[] = {
        {QRect(100, 50, 400, 300), 300, QPoint(500, 50)},  // room on the right
        {QRect(900, 50, 400, 300), 300, QPoint(600, 50)},  // flips to the left
        {QRect(100, 70, 1100, 300), 300, QPoint(0, 70)},   // never left of the desktop
    };
    for (const auto& c : cases)
        EXPECT_EQ(gibSorguKonumu(c.card, c.queryWidth, 1280), c.expected);
}

} // namespace

/*
 * Drives the main window the way a user would, through toolbar buttons, menus, tooltips and the
 * close box, and checks the rights, status bar, reports and company switching behind them. A test
 * first writes users into the KULLANICI table, then logs in, then opens the form, because rights
 * and settings have to be stored before the form opens. Message boxes and modal windows are
 * answered from queues, so an answer or script must be queued before the click or trigger that
 * uses it. The command registry, the form pointer and the start hooks outlive a single test body,
 * so whatever a test puts there has to be taken out again.
 */
#include "shell/mainform.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/displayformat.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/firma_degistir.h"
#include "shell/rights.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/ekran.h"
#include "tests/support/yazitipi.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

using qv::shell::commands;

// Offers two companies, so that a switch has somewhere to go, and an admin user holding the whole
// list of right columns. Tests add the restricted user "kisi" themselves.
class MainForm : public qv::test::ShellFixture {
protected:
    MainForm()
    {
        registerShellCommands();
        addCompany(QStringLiteral("01"), QStringLiteral("2025_10_00_00"));
        addCompany(QStringLiteral("02"), QStringLiteral("2025_11_00_00"));
        addUser(QStringLiteral("admin"), QStringLiteral("a"), kKullaniciYetkiColumns);
    }
    ~MainForm() override
    {
        // Runs after the test body has ended. The hooks may hold lambdas that refer to the body's
        // local counters, so they are emptied before another test can call them. Deleting is
        // harmless where the test has already closed the form, since the pointer is null by then.
        delete Frm_Ana_Form;
        Uyari_Goster = nullptr;
        Hizli_Satis_Baslat = nullptr;
        Uyari_Durum.clear();
    }

    // A user with one right column set to any text (or NULL).
    void userWith(const QString& column, const QVariant& value)
    {
        // The row starts with EKLE granted; the update below then overwrites the one column under
        // test, which may be EKLE itself.
        addUser(QStringLiteral("kisi"), QStringLiteral("k"), {QStringLiteral("EKLE")});
        qv::data::Transaction tr(Frm_DataModule_Firma->IBDatabase);
        qv::data::Statement st(Frm_DataModule_Firma->IBDatabase, &tr);
        // A column name cannot be a bound parameter, so it is spliced into the text and must be a
        // plain identifier. The value is bound, which lets an invalid QVariant arrive as NULL.
        st.setSql(QStringLiteral("update KULLANICI set %1 = ? where KULLANICI_ADI = 'kisi'").arg(column));
        st.setParams({value});
        st.execute();
        tr.commit();
    }

    // Logs in to company 01 and opens the form in one step. A test that must change settings
    // between the two calls loginAs and Ana_Form_Ac itself.
    void startAs(const QString& user)
    {
        loginAs(QStringLiteral("01"), user);
        Ana_Form_Ac();
        ASSERT_NE(Frm_Ana_Form, nullptr);
    }

    // Finds an entry of the quick menu that opens a submenu; a plain command with the same text is
    // passed over. Returns null when no caption matches exactly.
    QAction* quickSubmenu(const QString& caption)
    {
        for (QAction* a : Frm_Ana_Form->pm_hizli_islem->actions())
            if (a->menu() && a->text() == caption)
                return a;
        return nullptr;
    }
};

// A right counts only when its column holds exactly "True": other case, a trailing blank, NULL and
// "False" all refuse. Rights grey out the button and the submenu, while the command itself can
// still be triggered and then answers with a message.
TEST_F(MainForm, OnlyTheExactTextTrueGrantsAModule)
{
    const struct {
        QVariant value;
        bool granted;
    } cases[] = {{QStringLiteral("True"), true},
                 {QStringLiteral("true"), false},
                 {QStringLiteral("True "), false},
                 {QVariant(), false},
                 {QStringLiteral("False"), false}};
    bool ran = false;
    // The handler stands in for the product list window, so that ran shows whether the command got
    // past its rights check.
    commands().setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Listesi"), [&] { ran = true; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + (c.value.isValid() ? "" : "NULL"));
        {
            // Removes the user of the previous round, as userWith inserts the same name again; in
            // the first round nothing matches. The block ends this transaction before userWith
            // starts its own.
            qv::data::Transaction tr(Frm_DataModule_Firma->IBDatabase);
            qv::data::Statement st(Frm_DataModule_Firma->IBDatabase, &tr);
            st.setSql(QStringLiteral("delete from KULLANICI where KULLANICI_ADI = 'kisi'"));
            st.execute();
            tr.commit();
        }
        userWith(QStringLiteral("STOK"), c.value);
        startAs(QStringLiteral("kisi"));
        EXPECT_EQ(Frm_Ana_Form->toolButton(QStringLiteral("Ürünler"))->isEnabled(), c.granted);
        EXPECT_EQ(quickSubmenu(QStringLiteral("Stok"))->isEnabled(), c.granted);
        // The hidden main menu reaches the same command, and the command checks too.
        dialogs.clear();
        ran = false;
        Frm_Ana_Form->menu(QStringLiteral("mm_Stok"))->actions().last()->trigger();
        EXPECT_EQ(ran, false); // "Ürün Durum Listesi" has no window yet
        commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün Listesi"))->trigger();
        EXPECT_EQ(ran, c.granted);
        EXPECT_EQ(dialogs.texts(), c.granted ? QStringList{} : QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
        if (!c.granted) {
            EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Uyarı"));
            EXPECT_EQ(dialogs.messages()[0].icon, qv::platform::MessageIcon::Warning);
        }
        // The next round logs in with another value and needs a form built from it.
        delete Frm_Ana_Form;
    }
    // The handler refers to the local ran, so it must be gone from the registry before this
    // function returns.
    commands().setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Listesi"), nullptr);
}

TEST_F(MainForm, AnAdministratorSeesEveryModuleAndCommandsWithoutWindowsAreDisabled)
{
    startAs(QStringLiteral("admin"));
    for (const char* caption : {"Cariler", "Ürünler", "İrsaliye", "Fatura", "Sipariş", "Banka", "Çek-Senet", "Kasa",
                                "Fiş", "Yönetim", "Kar/Zarar", "Üretim", "EBelge", "Hızlı Satış"})
        EXPECT_TRUE(Frm_Ana_Form->toolButton(QString::fromUtf8(caption))->isEnabled()) << caption;
    EXPECT_TRUE(Frm_Ana_Form->btn_ayarlar->isEnabled());
    EXPECT_TRUE(Frm_Ana_Form->btn_tanimlar->isEnabled());
    EXPECT_FALSE(Frm_Ana_Form->btn_hatirlatici->isEnabled()); // no reminder window yet
    // Disabled although the admin holds the right: what is missing is a window behind the command,
    // not permission.
    EXPECT_FALSE(commands().action(QStringLiteral("Cari"), QStringLiteral("Tahsilat"))->isEnabled());
    EXPECT_TRUE(commands().action(QStringLiteral("Tanimlar"), QStringLiteral("Kullanıcılar"))->isEnabled());
    // One command however many menus show it.
    EXPECT_EQ(commands().action(QStringLiteral("Cari"), QStringLiteral("Devir Alacak ")),
              commands().action(QStringLiteral("Cari"), QStringLiteral("Devir Alacak")));
    // The area is part of the key: the same caption under Cari and Banka names two commands.
    EXPECT_NE(commands().action(QStringLiteral("Cari"), QStringLiteral("Açılış Borç")),
              commands().action(QStringLiteral("Banka"), QStringLiteral("Açılış Borç")));
    EXPECT_TRUE(Frm_Ana_Form->menu(QStringLiteral("pm_cariler"))->actions().contains(
        commands().action(QStringLiteral("Cari"), QStringLiteral("Tahsilat"))));
    EXPECT_FALSE(Frm_Ana_Form->mainmenu->isVisible());
    EXPECT_EQ(Frm_Ana_Form->panels[4]->text(), QStringLiteral("Aktif Firma: 01"));
    EXPECT_EQ(Frm_Ana_Form->panels[5]->text(), QStringLiteral("Kullanıcı: admin"));
    // Ten pixels a character plus 100: "admin" has 5 characters, so 5 * 10 + 100 = 150.
    EXPECT_EQ(Frm_Ana_Form->panels[5]->width(), 5 * 10 + 100);
}

// Covers two further checks beyond the module rights: areas kept for administrators, and single
// operations that need a right of their own inside a module the user may enter.
TEST_F(MainForm, AdministratorAreasAndOperationRightsAreCheckedWhereverTheyAreReached)
{
    userWith(QStringLiteral("STOK"), QStringLiteral("True"));
    startAs(QStringLiteral("kisi"));
    EXPECT_FALSE(Frm_Ana_Form->btn_ayarlar->isEnabled());
    EXPECT_FALSE(Frm_Ana_Form->btn_tanimlar->isEnabled());
    bool ran = false;
    // The user does have STOK, so the refusal of this command comes from the operation check,
    // which is why its message is the shorter "Yetkiniz Yok !" and not the one about entry.
    commands().setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Hızlı Güncelleme"), [&] { ran = true; });
    const struct {
        QAction* action;
        const char* message;
    } cases[] = {
        {commands().action(QStringLiteral("Yonetici"), QStringLiteral("Ayarlar")), "Giriş Yetkiniz Yok !"},
        {commands().action(QStringLiteral("Tanimlar"), QStringLiteral("Kullanıcılar")), "Giriş Yetkiniz Yok !"},
        {commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün Hızlı Güncelleme")), "Yetkiniz Yok !"},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        c.action->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_FALSE(ran);
    // The refusal comes before any window is run, not from inside an opened one.
    EXPECT_TRUE(modal.runs().isEmpty());
    commands().setHandler(QStringLiteral("Stok"), QStringLiteral("Ürün Hızlı Güncelleme"), nullptr);
}

TEST_F(MainForm, ExitAsksFirstAndStartHooksFollowTheSettings)
{
    int reminders = 0;
    int tills = 0;
    Uyari_Goster = [&] { ++reminders; };
    Hizli_Satis_Baslat = [&] { ++tills; };
    userWith(QStringLiteral("EKLE"), QStringLiteral("False"));
    // Login and opening are separate here, because ACILIS_HIZLISATIS lives in the company
    // database, which is open only after login, and must be set before the form reads it.
    loginAs(QStringLiteral("01"), QStringLiteral("kisi"));
    {
        qv::data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit1);
        st.setSql(QStringLiteral("update TANIMLAR set ACILIS_HIZLISATIS = 'True'"));
        st.execute();
        // Commits the setting but keeps the transaction active, so the data module can go on using
        // it.
        Frm_DataModule->Tr_Edit1->commitRetaining();
    }
    Uyari_Durum = QStringLiteral("True");
    Ana_Form_Ac();
    // With Uyari_Durum at "True" the reminder hook runs exactly once on opening. The till hook is
    // also switched on by the setting, but the missing EKLE right stops it with a message.
    EXPECT_EQ(reminders, 1);
    EXPECT_EQ(tills, 0); // a new sale at start needs EKLE as its menu entry does
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});

    // Answering No leaves both the form and the database as they were; Yes closes the database at
    // once.
    dialogs.queueAnswer(false);
    Frm_Ana_Form->dxBarLargeButton1->click();
    ASSERT_NE(Frm_Ana_Form, nullptr);
    EXPECT_TRUE(Frm_DataModule->IBDatabase->isOpen());
    dialogs.queueAnswer(true);
    Frm_Ana_Form->dxBarLargeButton1->click();
    EXPECT_EQ(dialogs.messages().last().text, QStringLiteral("Programdan çıkmak istiyor musunuz?"));
    EXPECT_FALSE(Frm_DataModule->IBDatabase->isOpen());
    // The form is only scheduled for deletion by the exit. No event loop runs in the test, so the
    // deferred delete is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frm_Ana_Form, nullptr);
}

TEST_F(MainForm, AltF4AsksTheExitQuestionAndEveryToolbarButtonExplainsItself)
{
    startAs(QStringLiteral("admin"));
    for (QToolBar* bar : {Frm_Ana_Form->tb_custom1, Frm_Ana_Form->tb_sag_menu}) {
        for (QToolButton* b : bar->findChildren<QToolButton*>()) {
            // Hidden buttons and those without text are left out. Visibility is asked relative to
            // the bar, so it does not depend on the window itself being on screen.
            if (b->isVisibleTo(bar) && !b->text().isEmpty()) {
                EXPECT_FALSE(b->toolTip().isEmpty()) << b->text().toStdString();
            }
        }
    }

    dialogs.queueAnswer(false);
    // QWidget::close returns false when the close event is ignored, which is how a No answer shows
    // here.
    EXPECT_FALSE(Frm_Ana_Form->close());
    EXPECT_EQ(dialogs.messages().last(),
              (qv::platform::Message{qv::platform::MessageKind::Question, QStringLiteral("Programdan çıkmak istiyor musunuz?"),
                                     QStringLiteral("Bilgi"), qv::platform::MessageIcon::Information}));
    EXPECT_TRUE(Frm_DataModule->IBDatabase->isOpen());
    dialogs.queueAnswer(true);
    Frm_Ana_Form->close();
    EXPECT_FALSE(Frm_DataModule->IBDatabase->isOpen());
    // Two closes use up the two queued answers, so closing the window asks the question each time.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(MainForm, EveryToolbarButtonHasAPictureOfItsOwn)
{
    startAs(QStringLiteral("admin"));
    QList<QPair<QString, QImage>> seen;
    for (QToolBar* bar : {Frm_Ana_Form->tb_custom1, Frm_Ana_Form->tb_sag_menu}) {
        for (QToolButton* b : bar->findChildren<QToolButton*>()) {
            if (!b->property("iconSlot").isValid())
                continue; // the bar's own overflow button
            ASSERT_FALSE(b->icon().isNull()) << b->text().toStdString();
            // Compares rendered pixels instead of icon objects, so two buttons that load the same
            // picture separately are still caught. Each image is held against all earlier ones.
            const QImage image = b->icon().pixmap(32).toImage();
            for (const auto& [other, picture] : seen)
                EXPECT_NE(image, picture) << b->text().toStdString() << " = " << other.toStdString();
            seen.append({b->text(), image});
        }
    }
    // Guards the loop above: if the iconSlot property went missing, the buttons would be skipped
    // and the comparisons would pass without checking anything. A new button with a slot changes
    // this count.
    EXPECT_EQ(seen.size(), 20);
}

TEST_F(MainForm, BottomBarTooltipsStayOnTheWorkArea)
{
    // Put in place before the form opens, so that the window is laid out for the small screen.
    qv::test::KucukEkran ekran;
    startAs(QStringLiteral("admin"));
    // QToolTip gives no access to its widget, so the tip is found among the top-level windows by
    // its type. The cast on the last return gives both returns the same type, which the lambda
    // needs.
    auto shownTip = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::ToolTip && w->isVisible())
                return w;
        return static_cast<QWidget*>(nullptr);
    };

    // The rightmost button of the bottom bar, the mouse at its lower right corner.
    QToolButton* b = Frm_Ana_Form->btn_firma_degistir;
    const QPoint corner = b->mapToGlobal(QPoint(b->width() - 1, b->height() - 1));
    QToolTip::showText(corner, b->toolTip(), b);
    QWidget* tip = shownTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(qv::test::kKucukEkran.contains(tip->geometry())) << tip->x() << ',' << tip->y();

    // Where Qt leaves it on a real 1024x768 screen: below the cursor, over
    // the task bar and past the right edge.
    tip->hide();
    // On 1024x768 this point leaves 4 pixels to the right and 28 below, too little for a tip. It
    // is moved while hidden, so that showing it is what has to bring it back.
    tip->move(1020, 740);
    tip->show();
    EXPECT_TRUE(qv::test::kKucukEkran.contains(tip->geometry())) << tip->x() << ',' << tip->y();
    QToolTip::hideText();
}

TEST_F(MainForm, TheTopSalesRankingsReadTheLedgersAndPreviewTheirTemplates)
{
    startAs(QStringLiteral("admin"));
    // The previews load their templates from the Rapor folder under the program folder, so the
    // real ones are copied there first.
    QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
    for (const char* f : {"Cok_Satan_Cari.fr3", "Cok_Satan_Stok.fr3"})
        QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/") + QString::fromLatin1(f)),
                    programFolder() + QStringLiteral("/Rapor/") + QString::fromLatin1(f));
    // The warehouse, customer and product rows come first, since the invoices below refer to them
    // by ID 1.
    exec(QStringLiteral("insert into DEPO (ID, DEPO_ADI) values (1, 'Merkez')"));
    exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (1, 'C1', 'Çınar Ltd')"));
    exec(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, KDV) values (1, 'S1', 'Çay', 20)"));
    // One sale (74, GIRIS_CIKIS 2) and one purchase (70, GIRIS_CIKIS 1) with the same customer,
    // product and quantity, so only the type can tell them apart.
    for (int tipi : {74, 70}) {
        auto* f = Frm_DataModule->Tbl_Fatura;
        TFrm_DataModule::ensureOpen(f);
        TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Fatura_Satir);
        f->append();
        f->fieldByName(QStringLiteral("TIPI")).setValue(tipi);
        f->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(tipi == 74 ? 2 : 1);
        f->fieldByName(QStringLiteral("CARI_ID")).setValue(1);
        f->fieldByName(QStringLiteral("TARIH")).setValue(QDate::currentDate());
        // The header is posted before its line is added, because the line takes the header's ID as
        // FATURA_ID.
        f->post();
        auto* l = Frm_DataModule->Tbl_Fatura_Satir;
        l->append();
        l->fieldByName(QStringLiteral("FATURA_ID")).setValue(f->value(QStringLiteral("ID")));
        l->fieldByName(QStringLiteral("STOK_ID")).setValue(1);
        l->fieldByName(QStringLiteral("DEPO_ID")).setValue(1);
        l->fieldByName(QStringLiteral("MIKTAR")).setValue(3);
        l->fieldByName(QStringLiteral("FIYAT")).setValue(10);
        l->post();
    }
    Frm_DataModule->Tr_Edit->commitRetaining();

    for (const char* caption : {"En Çok Satış Yapılan 20 Müşteri", "En Çok Satış Yapılan 20 Ürün"}) {
        SCOPED_TRACE(caption);
        // The script rejects the preview as soon as it opens; without it the trigger would have no
        // scripted answer for the modal window.
        modal.queue(QStringLiteral("frxPreview"), qv::platform::ScriptedModalRunner::rejecting());
        commands().action(QStringLiteral("Yonetim"), QString::fromUtf8(caption))->trigger();
        EXPECT_EQ(modal.runs().size(), 1);
        // Forgets the runs of this round, so that the count of 1 holds for the next caption too.
        modal = {};
        EXPECT_TRUE(dialogs.messages().isEmpty());
        auto* r = Frm_DataModule->Tbl_Rapor;
        // Only the sale counts, not the purchase.
        EXPECT_EQ(r->recordCount(), 1);
    }
    // Tbl_Rapor still holds the product ranking, the last one run. It shows the sale's quantity of
    // 3; counting the purchase as well would give 6.
    EXPECT_EQ(Frm_DataModule->Tbl_Rapor->fieldByName(QStringLiteral("SATIS_ADEDI")).asInteger(), 3);
}

// Starts each test in company 01 as admin, with a second user "kasa" who holds only the KASA
// right, so a completed switch shows in the enabled buttons.
class CompanySwitch : public MainForm {
protected:
    CompanySwitch()
    {
        addUser(QStringLiteral("kasa"), QStringLiteral("k"), {QStringLiteral("KASA")});
        startAs(QStringLiteral("admin"));
    }

    // Queues a script that fills in the dialog and presses its confirm button, then triggers the
    // command that opens it. After a refused attempt the dialog stays open, so those callers pass
    // a then that closes it; a successful switch needs none.
    void switchTo(const char* company, const char* user, const char* password,
                  std::function<void(TFrm_Firma_Degistir&)> then = nullptr)
    {
        modal.queue(QStringLiteral("Frm_Firma_Degistir"), [=](QDialog& d) {
            auto& w = static_cast<TFrm_Firma_Degistir&>(d);
            w.cxComboBox1->setEditText(QString::fromUtf8(company));
            w.cxTextEdit1->setText(QString::fromUtf8(user));
            w.cxTextEdit2->setText(QString::fromUtf8(password));
            w.cxButton1->click();
            if (then)
                then(w);
        });
        commands().action(QStringLiteral("Genel"), QStringLiteral("Firma Değiştir"))->trigger();
    }
};

TEST_F(CompanySwitch, AnotherCompanyAndUserTakeOverRightsAndStatusBar)
{
    EXPECT_EQ(Frm_Ana_Form->panels[4]->width(), 2 * 10 + 100);
    switchTo("02", "kasa", "k");
    // Compared without regard to case, as the file extension is written both as "Fdb" and "FDB".
    EXPECT_TRUE(Frm_DataModule->IBDatabase->databaseName().endsWith(QStringLiteral("2025_11_00_00.Fdb"),
                                                                     Qt::CaseInsensitive));
    EXPECT_EQ(Frm_Ana_Form->panels[4]->text(), QStringLiteral("Aktif Firma: 02"));
    EXPECT_EQ(Frm_Ana_Form->panels[5]->text(), QStringLiteral("Kullanıcı: kasa"));
    // Ten pixels a character and 50, or wider where the text needs it.
    EXPECT_GE(Frm_Ana_Form->panels[5]->width(), 4 * 10 + 50);
    for (int panel : {4, 5})
        EXPECT_TRUE(qv::test::etiketSigar(*Frm_Ana_Form->panels[panel])) << panel;
    // The buttons follow the new user's rights without the form being reopened: kasa gains nothing
    // but the till and loses the administrator's settings.
    EXPECT_TRUE(Frm_Ana_Form->toolButton(QStringLiteral("Kasa"))->isEnabled());
    EXPECT_FALSE(Frm_Ana_Form->toolButton(QStringLiteral("Cariler"))->isEnabled());
    EXPECT_FALSE(Frm_Ana_Form->btn_ayarlar->isEnabled());
    EXPECT_TRUE(Frm_DataModule->Tbl_Tanimlar->isActive());
}

TEST_F(CompanySwitch, ACancelledOrFailedSwitchLeavesTheProgramOnItsCompany)
{
    // Kept to show at the end that the very same database is attached again.
    const QString before = Frm_DataModule->IBDatabase->databaseName();
    // İptal at once: the status bar still names the company and the user.
    modal.queue(QStringLiteral("Frm_Firma_Degistir"),
                [](QDialog& d) { static_cast<TFrm_Firma_Degistir&>(d).cxButton2->click(); });
    commands().action(QStringLiteral("Genel"), QStringLiteral("Firma Değiştir"))->trigger();
    EXPECT_EQ(Frm_Ana_Form->panels[4]->text(), QStringLiteral("Aktif Firma: 01"));
    EXPECT_EQ(Frm_Ana_Form->panels[5]->text(), QStringLiteral("Kullanıcı: admin"));
    for (int panel : {4, 5})
        EXPECT_TRUE(qv::test::etiketSigar(*Frm_Ana_Form->panels[panel])) << panel;

    // A wrong password, then İptal: the earlier company and user stay.
    switchTo("02", "kasa", "yanlış", [](TFrm_Firma_Degistir& w) { w.cxButton2->click(); });
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Yanlış Şifre")});
    // The dialog looks up company 02 and user kasa before it refuses, so the current rows of both
    // tables are checked to be back on 01 and admin.
    EXPECT_EQ(Frm_DataModule_Firma->Tbl_Firmalar->fieldByName(QStringLiteral("FIRMA_KODU")).asString(),
              QStringLiteral("01"));
    EXPECT_EQ(Frm_DataModule_Firma->Tbl_Kullanicilar->fieldByName(QStringLiteral("KULLANICI_ADI")).asString(),
              QStringLiteral("admin"));
    EXPECT_EQ(Frm_Ana_Form->panels[4]->text(), QStringLiteral("Aktif Firma: 01"));

    // Closed by the title bar (where the window manager shows a close box)
    // after a failed attempt: the same as İptal.
    dialogs.clear();
    switchTo("02", "kasa", "yanlış", [](TFrm_Firma_Degistir& w) { w.close(); });
    EXPECT_EQ(Frm_Ana_Form->panels[4]->text(), QStringLiteral("Aktif Firma: 01"));
    EXPECT_EQ(Frm_Ana_Form->panels[5]->text(), QStringLiteral("Kullanıcı: admin"));
    EXPECT_TRUE(Frm_Ana_Form->btn_ayarlar->isEnabled());

    // A company whose database cannot be opened: the previous one is attached again.
    QFile::remove(databaseFolder() + QStringLiteral("/2025_11_00_00.FDB"));
    dialogs.clear();
    switchTo("02", "kasa", "k", [](TFrm_Firma_Degistir& w) {
        EXPECT_TRUE(w.isVisible());
        w.cxButton2->click();
    });
    // Stops the test here if no message came, since the next line reads the first element.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].kind, qv::platform::MessageKind::Error);
    EXPECT_TRUE(Frm_DataModule->IBDatabase->isOpen());
    EXPECT_EQ(Frm_DataModule->IBDatabase->databaseName(), before);
    EXPECT_EQ(Frm_DataModule_Firma->Tbl_Firmalar->fieldByName(QStringLiteral("FIRMA_KODU")).asString(),
              QStringLiteral("01"));
    EXPECT_TRUE(Frm_Ana_Form->btn_ayarlar->isEnabled());
}

} // namespace

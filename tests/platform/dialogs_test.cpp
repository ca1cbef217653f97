#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/service.h"

#include "support.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace qv::platform;

namespace {

// A window shaped like the program's: saving asks first, and "Seç" opens a
// picker modally on top of it.
class EditDialog : public QDialog {
public:
    EditDialog()
    {
        setObjectName(QStringLiteral("TFrm_Deneme"));
        setWindowTitle(QStringLiteral("Deneme"));
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("cxTextEdit1"));
        save = new QPushButton(QStringLiteral("&Kaydet"), this);
        save->setObjectName(QStringLiteral("cxButton1"));
        pick = new QPushButton(QStringLiteral("&Seç"), this);
        pick->setObjectName(QStringLiteral("cxButton2"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(save);
        layout->addWidget(pick);

        connect(save, &QPushButton::clicked, this, [this] {
            if (name->text().isEmpty()) {
                dialogs().warning(QStringLiteral("Ad boş olamaz !"), QStringLiteral("Uyarı"));
                return;
            }
            if (dialogs().question(QStringLiteral("Kaydedilsin mi?"), QStringLiteral("Onay")))
                accept();
            else
                reject();
        });
        connect(pick, &QPushButton::clicked, this, [this] {
            QDialog picker(this);
            picker.setObjectName(QStringLiteral("TFrm_Secim"));
            auto* choice = new QLineEdit(&picker);
            choice->setObjectName(QStringLiteral("secim"));
            if (runModal(picker) == QDialog::Accepted)
                name->setText(choice->text());
        });
    }

    QLineEdit* name;
    QPushButton* save;
    QPushButton* pick;
};

class ModalTest : public ::testing::Test {
protected:
    ScriptedDialogs dialogs_;
    ScriptedModalRunner runner_;
    ScopedOverride<Dialogs> dialogsGuard_{setDialogs, dialogs_};
    ScopedOverride<ModalRunner> runnerGuard_{setModalRunner, runner_};
};

TEST(ScriptedDialogs, RecordsMessagesAndAnswersQuestionsFromItsQueue)
{
    ScriptedDialogs d;
    d.queueAnswers({true, false});

    d.info("Kayıt bulunamadı.", "Bilgi");
    d.warning("Giriş Yetkiniz Yok !", "Uyarı");
    d.warning("Yanlış Şifre", "Uyarı", MessageIcon::Error);
    d.error("Bağlantı koptu", "Qorv Velmora  7.0.4");
    EXPECT_TRUE(d.question("Seçili kaydı silmek istiyor musunuz ?", "Dikkat", MessageIcon::Warning));
    EXPECT_FALSE(d.question("Programdan çıkmak istiyor musunuz?", "Bilgi", MessageIcon::Information));

    const QList<Message> expected{
        {MessageKind::Info, "Kayıt bulunamadı.", "Bilgi", MessageIcon::Information},
        {MessageKind::Warning, "Giriş Yetkiniz Yok !", "Uyarı", MessageIcon::Warning},
        {MessageKind::Warning, "Yanlış Şifre", "Uyarı", MessageIcon::Error},
        {MessageKind::Error, "Bağlantı koptu", "Qorv Velmora  7.0.4", MessageIcon::Error},
        {MessageKind::Question, "Seçili kaydı silmek istiyor musunuz ?", "Dikkat", MessageIcon::Warning},
        {MessageKind::Question, "Programdan çıkmak istiyor musunuz?", "Bilgi", MessageIcon::Information},
    };
    EXPECT_EQ(d.messages(), expected);
    EXPECT_EQ(d.unscriptedQuestions(), 0);
    EXPECT_EQ(d.pendingAnswers(), 0);
}

TEST(ScriptedDialogs, CountsQuestionsAskedBeyondTheScript)
{
    ScriptedDialogs d;
    EXPECT_FALSE(d.question("Emin misiniz?", "Onay"));
    d.setUnscriptedAnswer(true);
    EXPECT_TRUE(d.question("Emin misiniz?", "Onay"));
    EXPECT_EQ(d.unscriptedQuestions(), 2);
}

TEST_F(ModalTest, DrivesARealDialogWithMessagesInside)
{
    dialogs_.queueAnswer(true);
    bool stayedOpen = false;
    runner_.queue("TFrm_Deneme", [&](QDialog& d) {
        auto& w = static_cast<EditDialog&>(d);
        w.save->click(); // empty name: refused, the window stays
        stayedOpen = w.isVisible();
        w.name->setText("Ahmet");
        w.save->click();
    });

    EditDialog w;
    EXPECT_EQ(runModal(w), QDialog::Accepted);
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(dialogs_.texts(), (QStringList{"Ad boş olamaz !", "Kaydedilsin mi?"}));
    ASSERT_EQ(runner_.runs().size(), 1);
    EXPECT_EQ(runner_.runs()[0].objectName, "TFrm_Deneme");
    EXPECT_EQ(runner_.runs()[0].result, QDialog::Accepted);
    EXPECT_TRUE(runner_.problems().isEmpty());
}

TEST_F(ModalTest, NestedModalWindowGetsTheNextHandler)
{
    dialogs_.queueAnswer(false);
    QString picked;
    runner_.queue("TFrm_Deneme", [&](QDialog& d) {
        auto& w = static_cast<EditDialog&>(d);
        w.pick->click(); // runs TFrm_Secim to its end before click() returns
        picked = w.name->text();
        w.save->click();
    });
    runner_.queue("TFrm_Secim", [](QDialog& d) {
        d.findChild<QLineEdit*>("secim")->setText("Seçilen");
        d.accept();
    });

    EditDialog w;
    EXPECT_EQ(runModal(w), QDialog::Rejected);
    EXPECT_EQ(picked, "Seçilen");
    ASSERT_EQ(runner_.runs().size(), 2);
    EXPECT_EQ(runner_.runs()[0].objectName, "TFrm_Deneme");
    EXPECT_EQ(runner_.runs()[1].objectName, "TFrm_Secim");
    EXPECT_EQ(runner_.runs()[1].result, QDialog::Accepted);
    EXPECT_TRUE(runner_.problems().isEmpty());
}

TEST_F(ModalTest, QtDialogsShowsARealMessageBoxWithTurkishButtons)
{
    QtDialogs real;
    ScopedOverride<Dialogs> realDialogs(setDialogs, real);
    QStringList buttons;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    runner_.queue([](QDialog& d) {
        auto& w = static_cast<EditDialog&>(d);
        w.name->setText("Ahmet");
        w.save->click();
    });
    runner_.queue("qv_message_box", [&](QDialog& d) {
        auto& box = dynamic_cast<QMessageBox&>(d);
        for (QAbstractButton* b : box.buttons())
            buttons << b->text();
        title = box.windowTitle() + "|" + box.text();
        icon = box.icon();
        ScriptedModalRunner::clicking("Hayır")(d);
    });

    EditDialog w;
    EXPECT_EQ(runModal(w), QDialog::Rejected);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Evet", "Hayır"}));
    EXPECT_EQ(title, "Onay|Kaydedilsin mi?");
    EXPECT_EQ(icon, QMessageBox::Question);

    runner_.queue(ScriptedModalRunner::clicking("Evet"));
    EXPECT_TRUE(real.question("Sil?", "Dikkat"));

    // Database texts are shown as they are, never as markup.
    runner_.queue([&](QDialog& d) {
        auto& box = dynamic_cast<QMessageBox&>(d);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text(), "<b>ID</b> boş\nolamaz");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        ScriptedModalRunner::clicking("Tamam")(d);
    });
    real.warning("<b>ID</b> boş\r\nolamaz", "Uyarı", MessageIcon::Error);
    EXPECT_TRUE(runner_.problems().isEmpty());
    EXPECT_EQ(runner_.pendingHandlers(), 0);
}

TEST_F(ModalTest, ReportsDialogsTheScriptDidNotExpect)
{
    EditDialog unexpected;
    EXPECT_EQ(runModal(unexpected), QDialog::Rejected);
    EXPECT_FALSE(unexpected.isVisible());

    runner_.queue([](QDialog&) {}); // leaves it open
    EditDialog leftOpen;
    EXPECT_EQ(runModal(leftOpen), QDialog::Rejected);
    EXPECT_FALSE(leftOpen.isVisible());

    bool ran = false;
    runner_.queue("TFrm_Baska", [&](QDialog& d) {
        ran = true;
        d.accept();
    });
    EditDialog misdirected;
    EXPECT_EQ(runModal(misdirected), QDialog::Rejected);
    EXPECT_FALSE(ran);

    EXPECT_EQ(runner_.problems(), (QStringList{"no handler for TFrm_Deneme", "TFrm_Deneme left open",
                                               "expected TFrm_Baska, got TFrm_Deneme"}));
}

TEST_F(ModalTest, DeletesADialogMarkedDeleteOnCloseLikeExec)
{
    QPointer<QDialog> d = new QDialog;
    d->setAttribute(Qt::WA_DeleteOnClose);
    runner_.queue(ScriptedModalRunner::accepting());
    EXPECT_EQ(runModal(*d), QDialog::Accepted);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(runner_.runs()[0].className, "QDialog");
}

} // namespace

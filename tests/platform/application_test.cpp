#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/service.h"

#include "support.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace qv::platform;

namespace {

// Throws from its event handler whatever the test asks for.
class Thrower : public QObject {
public:
    std::function<void()> onEvent;
    int handled = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++handled;
        onEvent();
        return true;
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        title_ = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName("Qorv Velmora  7.0.4");
    }
    void TearDown() override { QGuiApplication::setApplicationDisplayName(title_); }

    ScriptedDialogs dialogs_;
    ScopedOverride<Dialogs> guard_{setDialogs, dialogs_};
    QString title_;
};

TEST_F(ApplicationTest, ShowsAnExceptionEscapingAnEventHandlerAndGoesOn)
{
    ASSERT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
    Thrower t;
    t.onEvent = [] { throw std::runtime_error("Veritabanı dosyası açılamadı: ŞİRKET.FDB"); };

    QEvent direct(QEvent::User);
    QCoreApplication::sendEvent(&t, &direct);
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    EXPECT_EQ(t.handled, 2);
    const Message expected{MessageKind::Error, "Veritabanı dosyası açılamadı: ŞİRKET.FDB", "Qorv Velmora  7.0.4",
                           MessageIcon::Error};
    EXPECT_EQ(dialogs_.messages(), (QList<Message>{expected, expected}));
}

TEST_F(ApplicationTest, AbortIsSilentAndOtherThrowsStillShowAMessage)
{
    Thrower t;
    t.onEvent = [] { throw Abort(); };
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&t, &e);
    EXPECT_TRUE(dialogs_.messages().isEmpty());

    showException(Abort());
    EXPECT_TRUE(dialogs_.messages().isEmpty());

    t.onEvent = [] { throw 42; };
    QCoreApplication::sendEvent(&t, &e);
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_EQ(dialogs_.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(dialogs_.messages()[0].caption, "Qorv Velmora  7.0.4");

    showException(std::invalid_argument("Geçersiz değer"));
    EXPECT_EQ(dialogs_.messages().last().text, "Geçersiz değer");
}

} // namespace

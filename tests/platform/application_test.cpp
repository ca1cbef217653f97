#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/screens.h"
#include "platform/service.h"

#include "support.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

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

namespace {

// Every window the application shows fits the work area of its screen, with
// the frame a desktop draws (reckoned with before it is drawn, as here).
TEST(ApplicationWindows, AShownWindowFitsTheWorkArea)
{
    const QRect screen(0, 0, 1024, 768);
    const QRect area(0, 0, 1024, 728);
    qv::platform::FixedScreens screens({{QStringLiteral("ekran"), screen, area, true}});
    qv::platform::ScopedOverride<qv::platform::Screens> s{qv::platform::setScreens, screens};
    {
        // Before a window manager draws a frame, one with a title bar is
        // reckoned with.
        QWidget probe;
        EXPECT_GT(qv::platform::windowFrameMargins(&probe).top(), 20);
    }
    {
        // Larger than the area: the frame, title bar included, takes the
        // whole of it.
        QWidget w;
        w.setGeometry(300, 200, 1200, 900);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(qv::platform::outerGeometry(&w), area);
    }
    {
        // A minimum larger than the area gives way.
        QWidget w;
        w.setMinimumSize(1100, 800);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(qv::platform::outerGeometry(&w), area);
    }
    {
        // Sticking out, or its title bar above the screen: moved in, its
        // size kept.
        for (const QPoint at : {QPoint(900, 600), QPoint(100, 0)}) {
            QWidget w;
            w.setGeometry(QRect(at, QSize(400, 300)));
            w.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(w.size(), QSize(400, 300));
            EXPECT_TRUE(area.contains(qv::platform::outerGeometry(&w))) << at.y();
        }
    }
    // A window that fits stays where it was put.
    QWidget w;
    w.setGeometry(50, 50, 400, 300);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.geometry(), QRect(50, 50, 400, 300));
}

TEST(ApplicationWindows, TheTitleIsNotQtsDisplayName)
{
    // Qt would append its display name to every window's caption.
    const QString displayName = QGuiApplication::applicationDisplayName();
    qv::platform::setApplicationTitle(QStringLiteral("Qorv Velmora  7.0.4"));
    EXPECT_EQ(qv::platform::applicationTitle(), QStringLiteral("Qorv Velmora  7.0.4"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), displayName);
    qv::platform::setApplicationTitle(QString());
}

} // namespace

#include "tests/app/AppTestSupport.h"

#include "app/MainFrame.h"
#include "app/PanelClock.h"
#include "app/PanelWatch.h"
#include "app/PlanApp.h"
#include "dialogs/ControlId.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/DimmerControls.h"
#include "view/PlanView.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A clock the test moves by hand: nobody waits minutes for a panel to go home.
class CTestClock : public CPanelClock
{
public:
    qint64 Elapsed() const override { return m_elapsed; }
    QTime TimeOfDay() const override { return m_time; }
    void Pass(int seconds)
    {
        m_elapsed += qint64(seconds) * 1000;
        m_time = m_time.addSecs(seconds);
    }

    qint64 m_elapsed = 0;
    QTime m_time{12, 0};
};

class PanelWatchTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Document().AddRoom();
        Document().AddRoom();
        m_switch = Model().AppendActor(Model().Room(0), 100, 100);
        m_dimmer = Model().AppendActor(Model().Room(1), 50, 50);
        m_dimmer->m_kind = ActorKind::Dimmer;
        Model().m_currentRoom = 0;
        m_frame = std::make_unique<CMainFrame>(Model(), Document());
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));

        // The kernel's backlight folder as a stand-in: one device that may be set, one that may not.
        ASSERT_TRUE(m_backlights.isValid());
        QDir(m_backlights.path()).mkpath(QStringLiteral("panel/"));
        WriteBrightness(QStringLiteral("187"));
        m_watch = std::make_unique<CPanelWatch>(*m_frame, View(), m_clock, m_backlights.path());
    }

    void TearDown() override
    {
        m_watch.reset();
        m_frame.reset();
    }

    CPlanView& View() { return m_frame->View(); }

    void WriteBrightness(const QString& value)
    {
        QFile file(m_backlights.filePath(QStringLiteral("panel/brightness")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value.toLatin1() + '\n');
    }
    QString Brightness() const
    {
        QFile file(m_backlights.filePath(QStringLiteral("panel/brightness")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
    }

    void Pass(int seconds)
    {
        m_clock.Pass(seconds);
        m_watch->Check();
        QCoreApplication::processEvents();
    }

    void TapSwitch()
    {
        QTest::mouseClick(&View(), Qt::LeftButton, {}, View().Transform().ToView(QPoint(116, 116)));
    }
    // A finger on the switch, as a touch screen reports it: the plan sees the mouse events Qt
    // makes from it.
    void TouchSwitch()
    {
        static QPointingDevice* const screen = QTest::createTouchDevice();
        const QPoint point = View().mapTo(m_frame.get(), View().Transform().ToView(QPoint(116, 116)));
        QTest::touchEvent(m_frame->windowHandle(), screen).press(0, point);
        QTest::touchEvent(m_frame->windowHandle(), screen).release(0, point);
        QCoreApplication::processEvents();
    }

    // Whether every pixel of the window, as it would reach the screen, is black.
    bool WindowIsBlack()
    {
        const QImage shown = m_frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != qRgb(0, 0, 0))
                    return false;
            }
        }
        return !shown.isNull();
    }

    CTestClock m_clock;
    QTemporaryDir m_backlights;
    std::shared_ptr<CActor> m_switch;
    std::shared_ptr<CActor> m_dimmer;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CPanelWatch> m_watch;
};

TEST_F(PanelWatchTest, AfterTheIdleTimeThePlanGoesHomeWithEveryDimmerClosed)
{
    m_watch->SetIdleReturn(120);
    Model().m_currentRoom = 1;
    View().DimmerControls().Open(m_dimmer);
    ASSERT_TRUE(View().DimmerControls().IsShown(*m_dimmer));

    Pass(100);
    // A key at the panel starts the idle time afresh.
    QTest::keyClick(&View(), Qt::Key_Shift);
    Pass(119);
    EXPECT_EQ(Model().m_currentRoom, 1);
    EXPECT_TRUE(View().DimmerControls().IsShown(*m_dimmer));

    Pass(1);
    EXPECT_EQ(Model().m_currentRoom, 0);
    EXPECT_FALSE(View().DimmerControls().IsShown(*m_dimmer));
    // Closed for good: going back to that room does not bring them back.
    EXPECT_FALSE(View().DimmerControls().IsOpen(*m_dimmer));
}

TEST_F(PanelWatchTest, NothingGoesHomeWhenTheReturnIsOffOrTheDesignerIsAtWork)
{
    Model().m_currentRoom = 1;
    Pass(3600);
    EXPECT_EQ(Model().m_currentRoom, 1) << "off by default";

    m_watch->SetIdleReturn(60);
    m_frame->OnEditMode();
    Pass(61);
    EXPECT_EQ(Model().m_currentRoom, 1) << "edit mode";
    m_frame->OnEditMode();
    Pass(1);
    EXPECT_EQ(Model().m_currentRoom, 0);
}

TEST_F(PanelWatchTest, AtNightThePanelSleepsAndOnlyTheTouchAfterTheWakingOneActs)
{
    m_watch->SetIdleReturn(60);
    m_watch->SetNight(CNightWindow(QTime(23, 0), QTime(6, 0)));
    m_clock.m_time = QTime(22, 58);
    Pass(90);
    EXPECT_FALSE(m_watch->IsAsleep()) << "not night yet";
    EXPECT_EQ(Brightness(), QStringLiteral("187"));

    Pass(60);
    ASSERT_TRUE(m_watch->IsAsleep());
    EXPECT_TRUE(WindowIsBlack());
    EXPECT_EQ(Brightness(), QStringLiteral("0"));

    TouchSwitch();
    EXPECT_FALSE(m_watch->IsAsleep());
    EXPECT_EQ(m_switch->m_state.load(), ActorState::Initial) << "the waking touch sends nothing";
    EXPECT_EQ(Brightness(), QStringLiteral("187"));
    EXPECT_FALSE(WindowIsBlack());

    TouchSwitch();
    EXPECT_EQ(m_switch->m_state.load(), ActorState::Sending) << "the next touch does";

    // Awake for the idle time, then asleep again; the morning wakes it without a touch.
    Pass(59);
    EXPECT_FALSE(m_watch->IsAsleep());
    Pass(1);
    EXPECT_TRUE(m_watch->IsAsleep());
    m_clock.m_time = QTime(5, 59, 59);
    Pass(0);
    EXPECT_TRUE(m_watch->IsAsleep());
    Pass(1);
    EXPECT_FALSE(m_watch->IsAsleep());
    EXPECT_EQ(Brightness(), QStringLiteral("187"));
}

TEST_F(PanelWatchTest, TheWakingKeyStartsNoShortcutAndAnEndWhileAsleepGivesTheBacklightBack)
{
    m_frame->SetKiosk(true);
    m_watch->SetNight(CNightWindow(QTime(0, 0), QTime(23, 59)));
    Pass(120);
    ASSERT_TRUE(m_watch->IsAsleep());

    const QKeySequence quit(Qt::CTRL | Qt::ALT | Qt::Key_Q);
    QTest::keySequence(m_frame.get(), quit);
    EXPECT_FALSE(m_watch->IsAsleep());
    EXPECT_TRUE(m_frame->isVisible()) << "the waking key closed the kiosk";
    QTest::keySequence(m_frame.get(), quit);
    EXPECT_FALSE(m_frame->isVisible());

    Pass(120);
    ASSERT_TRUE(m_watch->IsAsleep());
    EXPECT_EQ(Brightness(), QStringLiteral("0"));
    m_watch.reset();
    EXPECT_EQ(Brightness(), QStringLiteral("187"));
}

TEST_F(PanelWatchTest, AStartAfterAnEndInTheNightGivesTheBacklightBack)
{
    m_watch->SetNight(CNightWindow(QTime(0, 0), QTime(23, 59)));
    Pass(120);
    ASSERT_EQ(Brightness(), QStringLiteral("0"));
    EXPECT_EQ(Settings().value(QStringLiteral("helligkeit")).toString(), QStringLiteral("187"));

    // What a program killed in the night leaves behind: the backlight at 0 and the brightness
    // it had in the settings. The next start gives it back, once.
    m_watch.reset();
    WriteBrightness(QStringLiteral("0"));
    {
        QSettings settings = Settings();
        settings.setValue(QStringLiteral("helligkeit"), QStringLiteral("187"));
    }
    m_watch = std::make_unique<CPanelWatch>(*m_frame, View(), m_clock, m_backlights.path());
    EXPECT_EQ(Brightness(), QStringLiteral("187"));
    EXPECT_FALSE(Settings().contains(QStringLiteral("helligkeit")));
}

TEST_F(PanelWatchTest, WithoutABacklightToSetTheScreenStillTurnsBlack)
{
    // A display whose kernel driver offers no brightness, only other attributes.
    ASSERT_TRUE(QFile::remove(m_backlights.filePath(QStringLiteral("panel/brightness"))));
    QDir(m_backlights.path()).mkpath(QStringLiteral("panel/brightness"));
    m_watch->SetNight(CNightWindow(QTime(0, 0), QTime(23, 59)));
    Pass(120);
    EXPECT_TRUE(m_watch->IsAsleep());
    EXPECT_TRUE(WindowIsBlack());
    TapSwitch();
    EXPECT_FALSE(m_watch->IsAsleep());
}

class PanelStartTest : public AppTest
{
};

TEST_F(PanelStartTest, AKioskGoesHomeAfterTwoMinutesAndTheExtrasDialogChangesThatAtOnce)
{
    {
        CPlanApp kiosk(Model());
        kiosk.SetKiosk(true);
        kiosk.Startup();
        ASSERT_NE(kiosk.PanelWatch(), nullptr);
        EXPECT_EQ(kiosk.PanelWatch()->IdleReturn(), 120);
        EXPECT_FALSE(kiosk.PanelWatch()->Night().IsSet());
    }
    FreshModel();
    CPlanApp app(Model());
    app.Startup();
    EXPECT_EQ(app.PanelWatch()->IdleReturn(), 0);
    m_prompts.dialogScripts.push_back([](QDialog& dialog) {
        FindControl<QSpinBox>(dialog, IDC_PANEL_IDLE)->setValue(45);
        FindControl<QCheckBox>(dialog, IDC_PANEL_NIGHT)->setChecked(true);
        FindControl<QPushButton>(dialog, IDOK)->click();
        return dialog.result();
    });
    EXPECT_TRUE(app.MainFrame()->RunCommand(ID_PANEL));
    EXPECT_EQ(app.PanelWatch()->IdleReturn(), 45);
    EXPECT_EQ(app.PanelWatch()->Night().Text(), QStringLiteral("23:00-06:00"));
}

} // namespace

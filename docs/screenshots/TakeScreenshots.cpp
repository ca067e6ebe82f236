// Drives the program's real main window and dialogs through a scripted tour of the example house
// and saves what they show as the pictures of the user guide:
//
//     quorvel-screenshots PROJECT.qvx OUTPUT-FOLDER
//
// Meant for Qt's offscreen platform with settings of its own (make-screenshots.sh sets both).
// The gateway is not needed: the actors' outcomes are set as a gateway would leave them.

#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "docs/screenshots/ScreenshotPrompts.h"
#include "model/HouseModel.h"
#include "res/ResourceIds.h"
#include "res/Version.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr int kPicture = 32;
constexpr int kDefaultTimeout = 2000;
constexpr int kDefaultAttempts = 2;
// The start-up handshake has no gateway to find; it need not wait long for that.
constexpr int kQuickTimeout = 100;

std::shared_ptr<CActor> FindActor(const CHouseModel& model, int room, const QString& name)
{
    if (room >= model.RoomCount())
        return nullptr;
    for (const auto& actor : model.Room(room).Actors())
        if (actor->m_name == name)
            return actor;
    return nullptr;
}

QPoint Centre(const CActor& actor)
{
    return QPoint(actor.m_x + kPicture / 2, actor.m_y + kPicture / 2);
}

// What the worker leaves behind after an exchange.
void Settled(CActor& actor, int value, ActorState state)
{
    actor.m_confirmedValue = value;
    actor.m_requestedValue = value;
    actor.m_state = state;
}

void SelectFirstPicture(QDialog& dialog)
{
    if (auto* tree = dialog.findChild<QTreeWidget*>()) {
        if (tree->topLevelItemCount() > 0)
            tree->setCurrentItem(tree->topLevelItem(0));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuorvelMobile"));
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: quorvel-screenshots PROJECT.qvx OUTPUT-FOLDER\n");
        return 2;
    }
    const QString project = arguments[1];
    QDir output(arguments[2]);
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quorvel-screenshots: cannot create %s\n", qUtf8Printable(output.path()));
        return 1;
    }

    CScreenshotPrompts prompts(output);
    CUserPrompts::SetInstance(&prompts);
    CHouseModel model;
    model.m_sendTimeout = kQuickTimeout;
    model.m_sendAttempts = 1;

    // Start-up finds no gateway and asks for one; the user chooses "Demo".
    prompts.ExpectDialog(QStringLiteral("connect"), "CConnectDlg");
    CPlanApp app(model, project);
    app.Startup();
    model.m_sendTimeout = kDefaultTimeout;
    model.m_sendAttempts = kDefaultAttempts;
    CMainFrame* frame = app.MainFrame();
    CPlanView& view = frame->View();
    frame->activateWindow();
    Settle();

    const auto ceilingLamp = FindActor(model, 0, QStringLiteral("Deckenlampe"));
    const auto television = FindActor(model, 0, QStringLiteral("Fernseher"));
    const auto floorLamp = FindActor(model, 0, QStringLiteral("Stehlampe"));
    const auto readingLamp = FindActor(model, 0, QStringLiteral("Leselampe"));
    if (!ceilingLamp || !television || !floorLamp || !readingLamp) {
        std::fprintf(stderr, "quorvel-screenshots: %s is not the example house\n", qUtf8Printable(project));
        return 1;
    }

    // Run mode: the ceiling lamp and the floor lamp answered "on", the television "off", the
    // reading lamp has not been reached yet. A tap on the floor lamp shows its slider.
    Settled(*ceilingLamp, kSwitchOn, ActorState::Confirmed);
    Settled(*television, kSwitchOff, ActorState::Confirmed);
    Settled(*floorLamp, 12, ActorState::Confirmed);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, Centre(*floorLamp));
    Settle();
    view.RequestRedraw();
    Settle();
    prompts.Save(*frame, QStringLiteral("run-mode"));

    // The same room on an 800 x 480 wall panel: the plan scales to fit, lamps on their furniture.
    const QSize handheld = frame->size();
    frame->resize(800, 480 + frame->height() - view.height());
    Settle();
    prompts.Save(*frame, QStringLiteral("panel"));
    frame->resize(handheld);
    Settle();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, Centre(*floorLamp));
    Settle();

    // Edit mode: the context menu of a switch, then the designer's dialogs it leads to.
    frame->RunCommand(ID_EDIT_MODE);
    Settle();
    prompts.ExpectMenu(QStringLiteral("edit-mode"), 0);
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, Centre(*ceilingLamp));
    Settle();

    prompts.ExpectMenu(QString(), ID_OBJ_PROPERTIES);
    prompts.ExpectDialog(QStringLiteral("object-properties"), "CObjectPropertiesDlg");
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, Centre(*ceilingLamp));
    Settle();

    prompts.ExpectMenu(QString(), ID_OBJ_PICTURES);
    prompts.ExpectDialog(QStringLiteral("pictures"), "CPictureDlg", QDialog::Rejected, SelectFirstPicture);
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, Centre(*ceilingLamp));
    Settle();

    // An empty spot of the plan: the room's own properties.
    prompts.ExpectMenu(QString(), ID_ROOM_PROPERTIES);
    prompts.ExpectDialog(QStringLiteral("room-properties"), "CRoomPropertiesDlg");
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(120, 300));
    Settle();

    // A tap selects the ceiling lamp, Shift+Right nudges it, and "Bearbeiten" offers to take
    // the step back.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, Centre(*ceilingLamp));
    Settle();
    view.Designer().MoveActorBy(ceilingLamp, 10, 0, 1);
    Settle();
    QMenuBar* bar = frame->menuBar();
    if (QAction* edit = bar->actions().value(1); edit && edit->menu()) {
        prompts.ExpectMenu(QStringLiteral("edit-menu"), 0);
        prompts.TrackMenu(*edit->menu(), bar->mapToGlobal(bar->actionGeometry(edit).bottomLeft()));
    }
    // The room menu in edit mode: adding a room and deleting the shown one.
    prompts.ExpectMenu(QStringLiteral("room-menu"), 0);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(view.width() - 5, 5));
    Settle();
    frame->RunCommand(ID_EDIT_UNDO);
    frame->RunCommand(ID_EDIT_MODE);

    prompts.ExpectDialog(QStringLiteral("settings"), "CSettingsDlg");
    frame->RunCommand(ID_SETTINGS);
    prompts.ExpectDialog(QStringLiteral("about"), "CAboutDlg");
    frame->RunCommand(ID_APP_ABOUT);

    CUserPrompts::SetInstance(nullptr);
    if (!prompts.AllWell()) {
        std::fprintf(stderr, "quorvel-screenshots: the tour did not go as scripted\n");
        return 1;
    }
    return 0;
}

#include "project/EditCommands.h"
#include "tests/project/ProjectTestSupport.h"

#include <QUndoStack>

#include <atomic>
#include <thread>

namespace {

using StructureLock = ProjectTest;

// The worker's status poll walks the actors with an address while the user-interface thread loads,
// adds, deletes, moves and copies. Under the thread sanitizer this shows any change made
// outside the structure lock; in every build it shows the walk never meets a freed actor.
TEST_F(StructureLock, TheWorkersWalkNeverMeetsAHalfMadeChange)
{
    const QByteArray project = "<config><raum name=\"Flur\">"
                               "<schalter name=\"A\"><q40actor ip=\"127.0.0.1\" system=\"2\" /></schalter>"
                               "<dimmer name=\"B\"><q40actor ip=\"127.0.0.2\" system=\"3\" /></dimmer>"
                               "</raum><raum name=\"Bad\" /></config>";
    LoadText(project);

    std::atomic<bool> stop{false};
    std::atomic<long> seen{0};
    std::thread walker([&] {
        CHouseModel& model = Model();
        while (!stop.load()) {
            for (const std::shared_ptr<CActor>& actor : model.ActorsWithAddress()) {
                model.WithLiveActor(*actor, [&] {
                    const QString address = actor->m_ip;
                    seen += address.size() + actor->FrameField(kFrameSystem);
                });
            }
        }
    });

    while (seen.load() == 0)
        std::this_thread::yield();
    for (int round = 0; round < 200; ++round) {
        LoadText(project);
        m_document.AddRoom();
        CRoom& hall = Model().Room(0);
        CRoom& bath = Model().Room(1);
        m_document.CopyActorTo(*hall.Actors()[0], bath);
        m_document.MoveActorTo(hall, hall.Actors()[1], *Model().CurrentRoom());
        m_document.RemoveActor(bath, bath.Actors()[0]);
        auto inserted = Model().AppendActor(hall, round, round);
        m_document.AddActorElement(hall, *inserted);
        // The designer's commands and their undo take rooms and actors out and put them back.
        QUndoStack& history = m_document.History();
        const CEditTarget target{Model(), m_document};
        CActorValues readdressed = ValuesOf(*hall.Actors()[0]);
        readdressed.ip = QStringLiteral("127.0.0.%1").arg(round % 200);
        history.push(new CActorEdit(target, hall.Actors()[0], ValuesOf(*hall.Actors()[0]), readdressed, {}));
        history.push(new CDeleteActor(target, Model().Rooms()[0], hall.Actors()[0]));
        history.push(new CDeleteRoom(target, 0));
        while (history.canUndo())
            history.undo();
        while (history.canRedo())
            history.redo();
    }
    stop = true;
    walker.join();
    EXPECT_GT(seen.load(), 0);
}

} // namespace

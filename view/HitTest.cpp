/*
 * Answers what lies under a point of the plan, using the same picture size for every actor of a
 * room.
 */
#include "view/HitTest.h"

#include "model/Room.h"
#include "project/PictureLoader.h"

namespace {

QSize LoadedSize(const CRoom& room, int index)
{
    // The nominal size serves both before the pictures are loaded and when this one is null.
    const QImage& picture = room.m_defaultPictures[index];
    if (!room.m_defaultPicturesLoaded || picture.isNull())
        return kActorBoxSize;
    return picture.size();
}

} // namespace

bool InRoomMenuCorner(const QRect& client, QPoint point)
{
    // QRect::right() is left + width - 1, hence the + 1: for a client 800 wide starting at 0 the
    // corner begins at x = 784.
    return point.x() >= client.right() + 1 - kRoomMenuCorner && point.y() < client.top() + kRoomMenuCorner;
}

QSize ActorPictureSize(const CRoom& room)
{
    return LoadedSize(room, kSwitchOnSettled);
}

QSize StatusMarkSize(const CRoom& room)
{
    return LoadedSize(room, kStatusMarkGood);
}

std::shared_ptr<CActor> HitTest(const CRoom& room, QPoint point)
{
    const QSize size = ActorPictureSize(room);
    for (const std::shared_ptr<CActor>& actor : room.Actors()) {
        if (actor->m_x <= point.x() && point.x() <= actor->m_x + size.width() && actor->m_y <= point.y() &&
            point.y() <= actor->m_y + size.height())
            return actor;
    }
    return nullptr;
}

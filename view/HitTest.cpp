#include "view/HitTest.h"

#include "model/Room.h"
#include "view/BuiltInPictures.h"

namespace {

QSize LoadedSize(int index)
{
    const QImage& picture = BuiltInPicture(index);
    return picture.isNull() ? kActorBoxSize : picture.size();
}

} // namespace

bool InRoomMenuCorner(const QRect& client, QPoint point)
{
    // QRect::right() is left + width - 1, hence the + 1: for a client 800 wide starting at 0 the
    // corner begins at x = 784.
    return point.x() >= client.right() + 1 - kRoomMenuCorner && point.y() < client.top() + kRoomMenuCorner;
}

QSize ActorPictureSize()
{
    return LoadedSize(kSwitchOnSettled);
}

QSize StatusMarkSize()
{
    return LoadedSize(kStatusMarkGood);
}

std::shared_ptr<CActor> HitTest(const CRoom& room, QPoint point)
{
    const QSize size = ActorPictureSize();
    for (const std::shared_ptr<CActor>& actor : room.Actors()) {
        if (actor->m_x <= point.x() && point.x() <= actor->m_x + size.width() && actor->m_y <= point.y() &&
            point.y() <= actor->m_y + size.height())
            return actor;
    }
    return nullptr;
}

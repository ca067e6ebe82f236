#include "project/PictureSlots.h"

#include "model/Actor.h"
#include "model/Room.h"
#include "project/PictureLoader.h"

void LoadActorPictures(CActor& actor)
{
    for (int slot = 0; slot < kPictureSlots; ++slot) {
        CPictureFile file = LoadPictureFile(actor.m_picturePath[slot]);
        if (file.opened)
            actor.m_picture[slot] = std::move(file.image);
    }
}

void LoadRoomBackground(CRoom& room, const QString& path)
{
    room.SetBackgroundPath(path);
    RoomBackground(room);
}

const QImage& RoomBackground(CRoom& room)
{
    if (!room.IsBackgroundPending())
        return room.m_background;
    // Unlike an actor's pictures, a background that cannot be opened is gone. It is not tried
    // again on every paint: the next change of the path, or a drop, tries again.
    room.SetBackgroundDecoded(LoadPictureFile(room.GetBackgroundPath()).image);
    return room.m_background;
}

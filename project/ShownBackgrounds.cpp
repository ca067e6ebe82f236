#include "project/ShownBackgrounds.h"

#include "model/HouseModel.h"
#include "project/PictureLoader.h"
#include "project/PictureSlots.h"

#include <algorithm>
#include <vector>

const QImage& ShowBackground(const CHouseModel& model, CRoom& room)
{
    // Only ever called on the user-interface thread, so a plain counter orders the shows.
    static quint64 shows = 0;
    room.m_shownAt = ++shows;
    if (!room.IsBackgroundPending())
        return room.m_background;
    const QImage& shown = RoomBackground(room);

    // The other rooms whose backgrounds are in memory, the most recently shown first, keep
    // theirs while all of them together fit.
    std::vector<CRoom*> others;
    for (const std::shared_ptr<CRoom>& other : model.Rooms()) {
        if (other.get() != &room && !other->m_background.isNull() && !other->IsBackgroundPending())
            others.push_back(other.get());
    }
    std::sort(others.begin(), others.end(),
              [](const CRoom* a, const CRoom* b) { return a->m_shownAt > b->m_shownAt; });
    qint64 kept = shown.sizeInBytes();
    bool dropped = false;
    for (CRoom* other : others) {
        kept += other->m_background.sizeInBytes();
        if (kept > kKeptBackgroundBytes && !other->GetBackgroundPath().isEmpty()) {
            other->DropBackground();
            dropped = true;
        }
    }
    if (dropped)
        ReleaseUnusedPictures();
    return shown;
}

#include "view/BuiltInPictures.h"

#include "project/PictureLoader.h"
#include "res/ResourceIds.h"

#include <algorithm>

namespace {

constexpr int kDefaultPictureResources[kDefaultPictureCount] = {
    IDB_SWITCH_ON,   IDB_SWITCH_OFF, IDB_SWITCH_ON_UNSETTLED, IDB_SWITCH_OFF_UNSETTLED,
    IDB_DIMMER_ON,   IDB_DIMMER_OFF, IDB_DIMMER_ON_UNSETTLED, IDB_DIMMER_OFF_UNSETTLED,
    IDB_STATUS_GOOD, IDB_STATUS_BAD,
};

struct CBuiltInPictures
{
    CBuiltInPictureTable pictures;
    bool loaded = false;
};

CBuiltInPictures& Table()
{
    static CBuiltInPictures table;
    return table;
}

} // namespace

int DefaultPictureResource(int index)
{
    if (index < 0 || index >= kDefaultPictureCount)
        return 0;
    return kDefaultPictureResources[index];
}

const QImage& BuiltInPicture(int index)
{
    CBuiltInPictures& table = Table();
    if (!table.loaded) {
        for (int i = 0; i < kDefaultPictureCount; ++i)
            table.pictures[i] = LoadResourceBitmap(kDefaultPictureResources[i]);
        table.loaded = true;
    }
    static const QImage kNone;
    return index >= 0 && index < kDefaultPictureCount ? table.pictures[index] : kNone;
}

void ReplaceBuiltInPictures(const CBuiltInPictureTable& pictures)
{
    CBuiltInPictures& table = Table();
    table.pictures = pictures;
    table.loaded = !std::all_of(pictures.begin(), pictures.end(), [](const QImage& p) { return p.isNull(); });
}

#pragma once

#include <QImage>

#include <array>

// Index of each built-in picture the plan draws for an actor.
enum DefaultPicture
{
    kSwitchOnSettled = 0, // 145
    kSwitchOffSettled,    // 146
    kSwitchOnUnsettled,   // 155
    kSwitchOffUnsettled,  // 156
    kDimmerOnSettled,     // 151
    kDimmerOffSettled,    // 152
    kDimmerOnUnsettled,   // 153
    kDimmerOffUnsettled,  // 154
    kStatusMarkGood,      // 148
    kStatusMarkBad,       // 149
    kDefaultPictureCount
};

using CBuiltInPictureTable = std::array<QImage, kDefaultPictureCount>;

// The resource number of each entry above, in that order; 0 for an index outside it.
int DefaultPictureResource(int index);

// A built-in picture by its index above: loaded from the program's bitmaps on first use and
// shared by every room and view. User-interface thread only.
const QImage& BuiltInPicture(int index);

// Puts pictures in the place of the program's own (stand-ins whose pixels tell which one was
// drawn); an empty table brings the program's own back.
void ReplaceBuiltInPictures(const CBuiltInPictureTable& pictures);

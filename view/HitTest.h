#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

class CActor;
class CRoom;

// The room menu's corner at the top right of the plan: the tap area that opens it, and where
// its 16 x 16 marker is drawn.
constexpr int kRoomMenuCorner = 16;
bool InRoomMenuCorner(const QRect& client, QPoint point);

// An actor's box on the plan, whatever its pictures: what the designer keeps inside the plan.
constexpr QSize kActorBoxSize(32, 32);

// The size of every actor picture and of the status mark: that of the built-in pictures 145
// and 148, or their nominal 32 x 32 should one not load.
QSize ActorPictureSize();
QSize StatusMarkSize();

// The actor under a point of the plan frame: the first in list order whose picture contains the point,
// both edges included (the hit area is one pixel wider and taller than the picture). Where
// actors overlap the earlier one wins, although the later one is drawn on top.
std::shared_ptr<CActor> HitTest(const CRoom& room, QPoint point);

#pragma once

#include "model/ActorTypes.h"

#include <QJsonObject>

#include <memory>

class CActor;
class CActorIds;
class CHouseModel;
class CPictureStore;

// The house as the browsers see it: rooms in order, the plan frame, each room's background and
// each actor's kind, name, position, pictures, state, values and mark. The web app draws the
// plan from this alone, with the same picture choice and placement as the panel.
QJsonObject HouseJson(CHouseModel& model, CActorIds& ids, CPictureStore& pictures);

// One actor's state and values, as in the house and in every state message.
QJsonObject ActorStateJson(ActorState state, int confirmedValue, int requestedValue);
QJsonObject ActorStateJson(const CActor& actor);

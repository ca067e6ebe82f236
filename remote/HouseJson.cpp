#include "remote/HouseJson.h"

#include "model/HouseModel.h"
#include "remote/ActorIds.h"
#include "remote/PictureStore.h"
#include "res/ResourceIds.h"

#include <QJsonArray>

namespace {

// The built-in bitmap of each of the four state slots, by kind: the plan's own choice.
constexpr int kSwitchBuiltins[] = {IDB_SWITCH_ON, IDB_SWITCH_OFF, IDB_SWITCH_ON_UNSETTLED,
                                   IDB_SWITCH_OFF_UNSETTLED};
constexpr int kDimmerBuiltins[] = {IDB_DIMMER_ON, IDB_DIMMER_OFF, IDB_DIMMER_ON_UNSETTLED,
                                   IDB_DIMMER_OFF_UNSETTLED};
constexpr int kStateSlots = 4;

const char* StateName(ActorState state)
{
    switch (state) {
    case ActorState::Initial:
        return "initial";
    case ActorState::Reachable:
        return "reachable";
    case ActorState::Confirmed:
        return "confirmed";
    case ActorState::Sending:
        return "sending";
    case ActorState::Failed:
        return "failed";
    case ActorState::Assumed:
        return "assumed";
    }
    return "initial";
}

// The status mark as the plan draws it: a tick only for an answer, an hourglass while a command
// is under way, a cross for no answer.
const char* MarkName(ActorState state)
{
    if (state == ActorState::Sending)
        return "sending";
    return state == ActorState::Reachable || state == ActorState::Confirmed ? "good" : "bad";
}

QJsonArray ActorPictures(const CActor& actor, CPictureStore& pictures)
{
    QJsonArray urls;
    const int* builtins = actor.m_kind == ActorKind::Switch ? kSwitchBuiltins : kDimmerBuiltins;
    for (int slot = 0; slot < kStateSlots; ++slot) {
        // As on the plan: the slot's own picture when it decoded, else the built-in one.
        QString url;
        if (!actor.m_picture[slot].isNull())
            url = pictures.UrlOf(actor.m_picturePath[slot], CPictureStore::Use::Actor);
        if (url.isEmpty())
            url = pictures.UrlOfBuiltin(builtins[slot]);
        urls.append(url);
    }
    return urls;
}

QJsonObject ActorJson(const std::shared_ptr<CActor>& actor, CActorIds& ids, CPictureStore& pictures)
{
    QJsonObject object = ActorStateJson(*actor);
    object.insert("id", ids.IdOf(actor));
    object.insert("kind", actor->m_kind == ActorKind::Switch ? "switch" : "dimmer");
    object.insert("name", actor->m_name);
    object.insert("x", actor->m_x);
    object.insert("y", actor->m_y);
    object.insert("pictures", ActorPictures(*actor, pictures));
    if (actor->m_kind == ActorKind::Dimmer)
        object.insert("controls", actor->m_useButtons ? "buttons" : "slider");
    return object;
}

} // namespace

QJsonObject ActorStateJson(ActorState state, int confirmedValue, int requestedValue)
{
    return QJsonObject{{"state", StateName(state)},
                       {"confirmed", confirmedValue},
                       {"requested", requestedValue},
                       {"mark", MarkName(state)}};
}

QJsonObject ActorStateJson(const CActor& actor)
{
    // The state first: the worker settles the value before the state, so a value read after a
    // settled state belongs to it.
    const ActorState state = actor.m_state.load();
    return ActorStateJson(state, actor.m_confirmedValue.load(), actor.m_requestedValue.load());
}

QJsonObject HouseJson(CHouseModel& model, CActorIds& ids, CPictureStore& pictures)
{
    QJsonArray rooms;
    for (const std::shared_ptr<CRoom>& room : model.Rooms()) {
        QJsonArray actors;
        for (const std::shared_ptr<CActor>& actor : room->Actors())
            actors.append(ActorJson(actor, ids, pictures));
        const QString background = pictures.UrlOf(room->GetBackgroundPath(), CPictureStore::Use::Background);
        rooms.append(QJsonObject{{"name", room->m_name},
                                 {"background", background.isEmpty() ? QJsonValue() : QJsonValue(background)},
                                 {"actors", actors}});
    }
    return QJsonObject{
        {"frame", QJsonObject{{"width", model.m_planSize.width()}, {"height", model.m_planSize.height()}}},
        {"connected", model.m_connected.load()},
        {"editMode", model.IsEditMode()},
        {"pictures",
         QJsonObject{{"markGood", pictures.UrlOfBuiltin(IDB_STATUS_GOOD)},
                     {"markBad", pictures.UrlOfBuiltin(IDB_STATUS_BAD)},
                     {"marker", pictures.UrlOfBuiltin(IDB_ROOM_MARKER, CPictureStore::Use::Background)}}},
        {"rooms", rooms},
    };
}

#pragma once

#include "model/ActorTypes.h"

// The names of the .qvx format, for the loader and the writers alike. Names are case-sensitive;
// every value is an attribute and no element carries text.

// Elements.
constexpr char kConfigElement[] = "config";       // top level: the project
constexpr char kRoomElement[] = "raum";           // a room
constexpr char kPictureElement[] = "picture";     // a room's background, or one of an actor's pictures
constexpr char kSwitchElement[] = "schalter";     // an actor of kind Switch
constexpr char kDimmerElement[] = "dimmer";       // an actor of kind Dimmer
constexpr char kPositionElement[] = "position";   // an actor's top-left corner
constexpr char kAddressingElement[] = "q40actor"; // an actor's gateway and radio addressing

// Attributes.
constexpr char kNameAttribute[] = "name"; // room and actor names, picture paths
constexpr char kIdAttribute[] = "id";     // a picture's slot
constexpr char kXAttribute[] = "x";
constexpr char kYAttribute[] = "y";
constexpr char kIpAttribute[] = "ip";
// The plan frame on "config": the pixels the actors' positions count in. Both or neither;
// without them the frame is the handheld's 240 x 320.
constexpr char kPlanWidthAttribute[] = "planbreite";
constexpr char kPlanHeightAttribute[] = "planhoehe";

// The numbers of "q40actor" and where each lives in the actor's frame template, in the order
// the writer puts them after "ip".
struct CFrameAttribute
{
    const char* name;
    int offset;
};
constexpr CFrameAttribute kFrameAttributes[] = {
    {"system", kFrameSystem},   {"hc", kFrameHouseCode}, {"hc2", kFrameHouseCode2},
    {"address", kFrameAddress}, {"value", kFrameValue},
};

// The element of an actor of this kind; null for a kind the format does not know.
constexpr const char* ActorElementName(ActorKind kind)
{
    switch (kind) {
    case ActorKind::Switch:
        return kSwitchElement;
    case ActorKind::Dimmer:
        return kDimmerElement;
    }
    return nullptr;
}

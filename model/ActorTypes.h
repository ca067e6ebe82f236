#pragma once

#include <cstdint>

enum class ActorKind : int32_t
{
    Switch = 0, // element "schalter"
    Dimmer = 1, // element "dimmer"
};

enum class ActorState : int32_t
{
    Initial = 0,   // created or loaded; no gateway has answered yet
    Reachable = 1, // a status query got a reply
    Confirmed = 2, // the last command got a reply
    Sending = 3,   // queued or under way; taps are ignored meanwhile
    Failed = 4,    // the last command got no reply; the value was rolled back
    Assumed = 5,   // loaded with the value last confirmed in an earlier run; not heard from since
};

constexpr int kPictureSlots = 6;
constexpr int kFrameSize = 18;

// Byte offsets of the 16-bit little-endian numbers in an actor's frame template.
constexpr int kFrameSystem = 4;
constexpr int kFrameHouseCode = 6;
constexpr int kFrameHouseCode2 = 8;
constexpr int kFrameAddress = 10;
constexpr int kFrameValue = 12;

// The radio system whose dimmers get a slider; every other system gets "+" and "-" buttons.
constexpr int kSliderSystem = 2;

// Switch values; a dimmer's level runs from 0 to 16.
constexpr int kSwitchOff = 0;
constexpr int kSwitchOn = 255;
constexpr int kDimmerMaxLevel = 16;

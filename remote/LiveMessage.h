#pragma once

#include <QByteArray>
#include <QString>

// A command a browser sends on the live channel, read and checked before anything acts on it.
// Pure, so the fuzzer and the tests call it with any bytes.
struct CLiveCommand
{
    enum class Kind
    {
        Toggle, // {"type": "toggle", "id": 7}: a switch, as a tap on the panel
        Level,  // {"type": "level", "id": 9, "level": 12}: a dimmer's slider, 0 to 16
        Step,   // {"type": "step", "id": 9, "step": 1}: a dimmer's "+" (1) or "-" (-1)
        Send,   // {"type": "send", "id": 7, "value": 255}: sent whatever the actor shows
        Sync,   // {"type": "sync", "room": 0}: every actor of the room gets its last state again
    };
    Kind kind = Kind::Toggle;
    int id = 0;    // the actor; for Sync the room's place in the house's list
    int value = 0; // the level, the step or the value to send
};

// False, with `why` for the answer and the log, for anything that is not one well-formed
// command: not JSON, nested deeper than kMaxJsonDepth, an unknown type, a number out of range.
bool ParseLiveCommand(const QByteArray& text, CLiveCommand& command, QString& why);

// Whether JSON text nests no deeper than depth (counted outside strings); for every JSON the
// remote reads, before the parser sees it.
bool JsonDepthWithin(const QByteArray& text, int depth);

#pragma once

#include <QString>

class CActor;

// What an actor's state is called where it is read out (the screen reader's description of
// it): "wird gesendet" while a command is under way, "keine Antwort" after one went
// unanswered, "angenommen an" or "angenommen aus" for a state remembered from an earlier run,
// else "an" or "aus". The one place that names an actor's state; a new state gets
// its text here.
QString ActorStateText(const CActor& actor);

// Whether the actor is on as its gateway last confirmed: a switch at 255, a dimmer above 0.
bool IsActorOn(const CActor& actor);

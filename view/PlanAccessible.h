#pragma once

#include <QString>

class CActor;

// Makes the plan known to assistive technology: the plan's accessible interface has one child
// per actor of the shown room, in reading order, with the actor's name, a role (a button for a
// switch, a slider for a dimmer) and its state as the value text. Installed once per process.
void InstallPlanAccessibility();

// The state an actor's value text names: "wird gesendet", "keine Antwort", "an" or "aus".
QString ActorStateText(const CActor& actor);

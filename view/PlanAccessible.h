#pragma once

// Makes the plan known to assistive technology: the plan's accessible interface, named after
// the shown room, has one child per actor of the room in reading order (CActorAccessible).
// Installed once per process, at start-up: the plan itself does not know its accessible
// class, only the events it sends.
void InstallPlanAccessibility();

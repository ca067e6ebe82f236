#include "view/ActorStateText.h"

#include "model/Actor.h"

#include <QCoreApplication>

bool IsActorOn(const CActor& actor)
{
    const int value = actor.m_confirmedValue.load();
    return actor.m_kind == ActorKind::Switch ? value == kSwitchOn : value > 0;
}

QString ActorStateText(const CActor& actor)
{
    switch (actor.m_state.load()) {
    case ActorState::Sending:
        return QCoreApplication::translate("CActorState", "wird gesendet");
    case ActorState::Failed:
        return QCoreApplication::translate("CActorState", "keine Antwort");
    case ActorState::Assumed:
        // Remembered from an earlier run: what the program last did, not what a gateway said.
        return IsActorOn(actor) ? QCoreApplication::translate("CActorState", "angenommen an")
                                : QCoreApplication::translate("CActorState", "angenommen aus");
    default:
        return IsActorOn(actor) ? QCoreApplication::translate("CActorState", "an")
                                : QCoreApplication::translate("CActorState", "aus");
    }
}

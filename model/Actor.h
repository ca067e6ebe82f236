#pragma once

#include "model/ActorTypes.h"

#include <QImage>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>

class TiXmlElement;

// One switch or dimmer placed on a room. The worker thread reads m_frame, m_ip,
// m_requestedValue and m_state and writes the three value/state fields; once the actor is on
// a room, the user-interface thread changes m_frame and m_ip only through
// CHouseModel::SetAddressing, under the model's structure lock. Everything else belongs to the
// user-interface thread alone.
class CActor
{
public:
    CActor(int x, int y);
    CActor(const CActor&) = delete;
    CActor& operator=(const CActor&) = delete;

    uint16_t FrameField(int offset) const;
    void SetFrameField(int offset, uint16_t value);
    int System() const { return FrameField(kFrameSystem); }

    int m_x = 0;
    int m_y = 0;
    std::atomic<int> m_confirmedValue{0};
    std::atomic<int> m_requestedValue{0};
    std::array<uint8_t, kFrameSize> m_frame{};
    ActorKind m_kind = ActorKind::Switch;
    QString m_ip;
    QString m_name;
    std::atomic<ActorState> m_state{ActorState::Initial};
    // The actor's "schalter" or "dimmer" element; only the project document touches it.
    TiXmlElement* m_element = nullptr;
    std::array<QString, kPictureSlots> m_picturePath;
    // The decoded pictures, plain data the picture loader sets (LoadActorPictures).
    std::array<QImage, kPictureSlots> m_picture;

    // A dimmer shows "+"/"-" buttons (1) or a slider (0): derived from the radio system when
    // the dimmer is loaded or inserted, kept by a copy, and not derived again when its
    // properties change, so it lives with the actor until the project is loaded again.
    int m_useButtons = 0;

    // Set when the delete command removes the actor; a copy still waiting in the send
    // queue is then skipped by the worker instead of being exchanged. Cleared when an undo
    // puts the actor back.
    std::atomic<bool> m_deleted{false};
};

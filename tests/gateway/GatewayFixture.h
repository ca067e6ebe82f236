#pragma once

#include "model/HouseModel.h"
#include "tests/support/GatewaySimulator.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh model with short waits, so tests without an answer stay quick, and one room to put
// actors in.
class GatewayFixture : public ::testing::Test
{
protected:
    static constexpr int kShortTimeoutMs = 200;

    void SetUp() override
    {
        m_model.m_sendTimeout = kShortTimeoutMs;
        m_model.m_sendAttempts = 1;
        m_model.AppendRoom(std::make_shared<CRoom>());
    }

    CHouseModel& Model() { return m_model; }
    CRoom& FirstRoom() { return Model().Room(0); }

    // A switch with system 2, house codes 1 and 2, address 3, sending to `ip`. It is complete
    // before it goes on the room, where the worker can see it.
    std::shared_ptr<CActor> AddActor(const QString& ip, int address = 3)
    {
        auto actor = std::make_shared<CActor>(10, 10);
        actor->SetFrameField(kFrameSystem, 2);
        actor->SetFrameField(kFrameHouseCode, 1);
        actor->SetFrameField(kFrameHouseCode2, 2);
        actor->SetFrameField(kFrameAddress, uint16_t(address));
        actor->m_ip = ip;
        Model().AppendActor(FirstRoom(), actor);
        return actor;
    }

    // The delete command's own removal: marks the actor and unlinks it from its room.
    void DeleteActor(const std::shared_ptr<CActor>& actor) { Model().RemoveActor(FirstRoom(), actor); }

    // Taps a switch the way the plan view does.
    bool Tap(const std::shared_ptr<CActor>& actor)
    {
        return Model().QueueActor(actor, actor->m_confirmedValue.load() == 0 ? kSwitchOn : kSwitchOff);
    }

    CHouseModel m_model;
};

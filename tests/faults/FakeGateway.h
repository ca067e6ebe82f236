#pragma once

#include "tests/support/NetworkRig.h"

#include <arpa/inet.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A gateway that answers each actor frame with whatever datagrams a test scripts: of any size
// (empty, 1024 bytes, 65 000 bytes), from its own address and port, from its address on
// another port, or from a stranger's address of the same host, after a flood of unsolicited
// datagrams if asked. It listens on port 7042 of its host (the rig's second host where it can
// be made) and sends nowhere but to the program's port a frame came from.
class CFakeGateway
{
public:
    enum class From
    {
        Gateway,
        GatewayOtherPort,
        ForeignAddress,
    };
    struct CDatagram
    {
        From from = From::Gateway;
        int size = 1;
    };
    struct CScript
    {
        // Unsolicited datagrams from the foreign address to the frame's port, sent first.
        int flood = 0;
        std::vector<CDatagram> replies;
        // The replies are sent this many times, 10 ms apart: behind a flood the kernel may have
        // dropped the first for want of buffer space, which says nothing about the program.
        int repeats = 1;
    };
    // What it saw and did, in order: a frame for the actor with this address (bytes 10-11), or
    // an answer leaving (at least one byte from the gateway's address).
    struct CEvent
    {
        bool m_answer = false;
        int m_actorAddress = 0;
    };

    explicit CFakeGateway(CScript script, CGatewayHost host = CGatewayHost::Pick());
    ~CFakeGateway();
    CFakeGateway(const CFakeGateway&) = delete;
    CFakeGateway& operator=(const CFakeGateway&) = delete;

    bool Start();
    // Serves what is still waiting, then stops; afterwards Events() is complete.
    void Finish();
    const std::string& Address() const { return m_host.Address(); }
    // Frames received so far (counted before they are answered).
    int FramesServed() const { return m_framesServed.load(); }
    std::vector<CEvent> Events() const;

private:
    // One thread takes the frames as they arrive, another sends the scripted answers, so the
    // events keep their true order even while a flood or the repeats are under way.
    void Receive();
    void Answer();
    void Record(CEvent event);

    CScript m_script;
    CGatewayHost m_host;
    int m_listener = -1;
    int m_otherPort = -1;
    int m_foreign = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_framesServed{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_framesWaiting;
    std::deque<sockaddr_in> m_toAnswer;
    bool m_receiving = true;
    std::vector<CEvent> m_events;
    std::thread m_receiver;
    std::thread m_answerer;
};

#pragma once

#include <arpa/inet.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A gateway that answers each actor frame with whatever datagrams a test scripts: of any size
// (empty, 1024 bytes, 65 000 bytes), from its own address and port, from its address on
// another port, or from a foreign loopback address, after a flood of unsolicited datagrams if
// asked. It listens on port 7042 of a random address in 127.0.0.0/8 and sends nowhere else
// than to the loopback port a frame came from.
class CFakeGateway
{
public:
    enum class CFrom
    {
        Gateway,
        GatewayOtherPort,
        ForeignAddress,
    };
    struct CDatagram
    {
        CFrom from = CFrom::Gateway;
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

    explicit CFakeGateway(CScript script);
    ~CFakeGateway();
    CFakeGateway(const CFakeGateway&) = delete;
    CFakeGateway& operator=(const CFakeGateway&) = delete;

    bool Start();
    const std::string& Address() const { return m_address; }
    // Frames received so far (counted before they are answered).
    int FramesServed() const { return m_framesServed.load(); }

private:
    void Serve();

    CScript m_script;
    std::string m_address;
    int m_listener = -1;
    int m_otherPort = -1;
    int m_foreign = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_framesServed{0};
    std::thread m_thread;
};

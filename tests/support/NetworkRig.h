#pragma once

#include <functional>
#include <string>

// The network the gateway tests run on. Every test process first gets a network namespace of
// its own (IsolateTestNetwork, called by the test mains), with nothing in it but its loopback:
// the program's fixed ports 7042 and 7044 never meet those of another test running beside it.
//
// The rig adds a second host on demand: another namespace, joined to the test's own by a veth
// pair, 192.0.2.1 on the program's side and 192.0.2.0/24 otherwise on the gateway's, with no
// route to anything else. The simulator and the other stand-ins run there, as a Q-40 runs on
// another machine, so the program binds local port 7042 as it does on a real network.
//
// Making namespaces needs root (or CAP_SYS_ADMIN) and the ip tool of iproute2. Without them the
// stand-ins run on random loopback addresses of this host, as single-host tests, and tests
// that need two hosts skip with a message saying why.

// Called by the test mains before anything else, while the process has a single thread.
void IsolateTestNetwork();

// Where a stand-in for the gateway runs.
class CGatewayHost
{
public:
    // The rig's second host when the rig can be made, else a random loopback address here.
    static CGatewayHost Pick();
    // A random loopback address of this host.
    static CGatewayHost Loopback();
    // The rig's second host; false, with `why` saying why, when the rig cannot be made.
    static bool OnRig(CGatewayHost& host, std::string& why);

    bool IsRig() const { return m_rig; }
    // The address the stand-in listens on, as the program's settings would hold it.
    const std::string& Address() const { return m_address; }
    // Another address of the same host that no stand-in listens on: for datagrams a stranger sends.
    const std::string& StrangerAddress() const { return m_stranger; }
    // The address the program's datagrams come from; empty on loopback, where it may be any.
    std::string ProgramAddress() const;
    // Whether a datagram from `sender` comes from the program's host.
    bool IsProgram(const std::string& sender) const;
    // Runs `work` on a thread inside the host's network and waits for it: sockets it opens and
    // processes it starts belong to that host.
    void Run(const std::function<void()>& work) const;

private:
    bool m_rig = false;
    std::string m_address;
    std::string m_stranger;
};

// An address next to `address` (same /24) on which nobody listens: a gateway that is not there.
std::string AbsentAddressNextTo(const std::string& address);

// In a test body: skips the test, saying why, when the rig cannot be made.
#define QUORVEL_REQUIRE_RIG(host)                                                                            \
    do {                                                                                                     \
        std::string quorvelWhy;                                                                              \
        if (!CGatewayHost::OnRig(host, quorvelWhy))                                                          \
            GTEST_SKIP() << "needs the two-host rig: " << quorvelWhy;                                        \
    } while (0)

/*
 * Plays a gateway over UDP. One thread receives the program's frames, logs them and queues their
 * senders; a second takes each sender from the queue and sends it the scripted flood and replies.
 * Start has to succeed before anything is served, and Finish lets both threads work off what is
 * waiting before it joins them. One mutex guards the event log, the queue and the flag that tells
 * the answering thread that no more frames will come.
 */
#include "tests/faults/FakeGateway.h"

#include "gateway/Protocol.h"

#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A UDP socket bound to address:port; -1 when that fails.
int BoundSocket(const std::string& address, uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    // The tests run in order, so a failed socket is never bound. inet_pton returns 1 only for a
    // well-formed address; port 0 lets the system pick a free one.
    if (fd < 0 || inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // The socket itself may have opened before the address or the bind failed, and would leak
        // otherwise.
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

std::string AddressOf(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

} // namespace

CFakeGateway::CFakeGateway(CScript script, CGatewayHost host)
    : m_script(std::move(script)), m_host(std::move(host))
{
}

CFakeGateway::~CFakeGateway()
{
    // The threads use the sockets, so they must have ended before the descriptors are closed.
    Finish();
    for (int fd : {m_listener, m_otherPort, m_foreign}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool CFakeGateway::Start()
{
    // Sockets belong to the network they are opened in, whichever thread uses them later.
    m_host.Run([this] {
        m_listener = BoundSocket(m_host.Address(), kActorPort);
        m_otherPort = BoundSocket(m_host.Address(), 0);
        m_foreign = BoundSocket(m_host.StrangerAddress(), 0);
    });
    // Leaves before any thread is started; the sockets that did open are closed by the destructor.
    if (m_listener < 0 || m_otherPort < 0 || m_foreign < 0)
        return false;
    // Room for the flood and a 65 000-byte answer behind it.
    const int buffer = 4 * 1024 * 1024;
    for (int fd : {m_listener, m_otherPort, m_foreign})
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    m_receiver = std::thread([this] { Receive(); });
    m_answerer = std::thread([this] { Answer(); });
    return true;
}

void CFakeGateway::Finish()
{
    // Seen by the receiving thread alone, which then clears m_receiving and so lets the answering
    // thread end. The joinable checks allow a second call, as when the destructor follows an
    // explicit Finish, and a call after a failed Start.
    m_stop = true;
    if (m_receiver.joinable())
        m_receiver.join();
    if (m_answerer.joinable())
        m_answerer.join();
}

std::vector<CFakeGateway::CEvent> CFakeGateway::Events() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_events;
}

void CFakeGateway::Record(CEvent event)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_events.push_back(event);
}

void CFakeGateway::Receive()
{
    for (;;) {
        pollfd entry{m_listener, POLLIN, 0};
        // Once asked to stop, it still takes what waits and ends when nothing more comes.
        if (::poll(&entry, 1, 20) <= 0) {
            if (m_stop.load())
                break;
            continue;
        }
        uint8_t frame[kMaxDatagram];
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t size =
            ::recvfrom(m_listener, frame, sizeof frame, 0, reinterpret_cast<sockaddr*>(&sender), &length);
        // Datagrams from anyone but the program are dropped without being logged, counted or
        // answered.
        if (size < 0 || !m_host.IsProgram(AddressOf(sender)))
            continue;
        ++m_framesServed;
        std::lock_guard<std::mutex> guard(m_mutex);
        // Bytes 10 and 11 are read only when present, low byte first: 0x34 and 0x12 give 0x1234. A
        // shorter frame is logged with 0.
        m_events.push_back({false, size >= 12 ? frame[10] | frame[11] << 8 : 0});
        m_toAnswer.push_back(sender);
        m_framesWaiting.notify_all();
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    // Changed under the mutex, so the answering thread cannot miss it between testing its
    // condition and going to sleep.
    m_receiving = false;
    m_framesWaiting.notify_all();
}

void CFakeGateway::Answer()
{
    // Large enough for the biggest size a UDP length field can state, so each reply can be sent
    // from the front of this one buffer.
    std::vector<uint8_t> bytes(65535, 0x5a);
    for (;;) {
        sockaddr_in sender{};
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_framesWaiting.wait(lock, [this] { return !m_toAnswer.empty() || !m_receiving; });
            // An empty queue here means that receiving has ended too; senders still queued at that
            // point are answered first.
            if (m_toAnswer.empty())
                return;
            sender = m_toAnswer.front();
            // The lock ends with this block. Record takes the same mutex later, so holding it
            // while sending would deadlock.
            m_toAnswer.pop_front();
        }
        const auto* to = reinterpret_cast<const sockaddr*>(&sender);
        for (int i = 0; i < m_script.flood; ++i) {
            bytes[0] = uint8_t(i);
            ::sendto(m_foreign, bytes.data(), kFrameSize, 0, to, sizeof sender);
            // A short pause after every hundredth datagram, first at i = 99, gives the program
            // time to empty its receive buffer.
            if (i % 100 == 99)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        for (int round = 0; round < m_script.repeats; ++round) {
            if (round > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (const CDatagram& reply : m_script.replies) {
                // The socket decides which source the program sees: the gateway's own address and
                // port, its address with another port, or a stranger's address.
                const int fd = reply.from == From::Gateway            ? m_listener
                               : reply.from == From::GatewayOtherPort ? m_otherPort
                                                                      : m_foreign;
                // Recorded before it leaves, so it stands ahead of any frame it lets the program send.
                if (reply.from != From::ForeignAddress && reply.size > 0)
                    Record({true, 0});
                ::sendto(fd, bytes.data(), size_t(reply.size), 0, to, sizeof sender);
            }
        }
    }
}

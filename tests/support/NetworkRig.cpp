#include "tests/support/NetworkRig.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const char kProgramAddress[] = "192.0.2.1";
const char kRigNetwork[] = "192.0.2.";
const char kRigStranger[] = "192.0.2.200";
// Stand-ins take the gateway addresses .10 to .17 in turn, so a few can run side by side.
constexpr int kFirstGateway = 10;
constexpr int kGatewayAddresses = 8;
// The program's actor port; a stand-in must find it free on its own address.
constexpr uint16_t kActorPortNumber = 7042;
constexpr int kLinkWaitMs = 5000;

bool g_isolated = false;

std::string ErrorText(int error)
{
    return std::strerror(error);
}

bool BringUpLoopback()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = short(request.ifr_flags | IFF_UP);
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0)
        ::close(fd);
    return up;
}

std::string FindIpTool()
{
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin";
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string tool = folder + "/ip";
        if (!folder.empty() && ::access(tool.c_str(), X_OK) == 0)
            return tool;
    }
    return {};
}

std::string RandomLoopbackAddress()
{
    static std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> part(1, 254);
    return "127." + std::to_string(part(random)) + "." + std::to_string(part(random)) + "." +
           std::to_string(part(random));
}

sockaddr_in SocketAddress(const std::string& address, uint16_t port)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &result.sin_addr);
    return result;
}

// The program's worker binds port 7042 on every address at once. Where the stand-ins share a
// loopback with it, a socket held on one loopback address makes that bind fail, as a simulator
// on this machine does: the worker then takes another port, and a stand-in started later still
// finds 7042 free on its own address.
void HoldActorPort()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int tries = 0; tries < 20; ++tries) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            const sockaddr_in local = SocketAddress(RandomLoopbackAddress(), kActorPortNumber);
            if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0)
                return; // held for the life of the process
            if (fd >= 0)
                ::close(fd);
        }
    });
}

// Runs `work` on a thread that has entered the network namespace `space` (-1: this one).
bool RunIn(int space, const std::function<void()>& work)
{
    if (space < 0) {
        work();
        return true;
    }
    bool entered = false;
    std::thread([&] {
        entered = ::setns(space, CLONE_NEWNET) == 0;
        if (entered)
            work();
    }).join();
    return entered;
}

// Runs `ip -batch -` with `commands`; on failure `why` holds what it said.
bool RunIp(const std::string& tool, const std::string& commands, std::string& why)
{
    int input[2] = {-1, -1}, output[2] = {-1, -1};
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        why = "no pipe: " + ErrorText(errno);
        for (int fd : {input[0], input[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    std::vector<std::string> args = {tool, "-batch", "-"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    // The commands are far shorter than a pipe holds, so writing them all before reading
    // anything back cannot block.
    const bool handed =
        spawned == 0 && ::write(input[1], commands.data(), commands.size()) == ssize_t(commands.size());
    ::close(input[1]);
    std::string said;
    char chunk[512];
    for (ssize_t got; (got = ::read(output[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, size_t(got));
    ::close(output[0]);
    if (spawned != 0) {
        why = "cannot run " + tool + ": " + ErrorText(spawned);
        return false;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (handed && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    why = "ip failed: " + said;
    return false;
}

// The rig of this process, made on first use and kept until the process ends, when the
// kernel takes both namespaces and the veth pair down with it.
class CRig
{
public:
    static CRig& Instance()
    {
        static CRig rig;
        return rig;
    }

    bool Available(std::string& why)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_tried) {
            m_tried = true;
            m_made = Make(m_why);
        }
        why = m_why;
        return m_made;
    }

    int Namespace() const { return m_namespace; }

    std::string NextGatewayAddress()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const int host = kFirstGateway + m_next++ % kGatewayAddresses;
        return kRigNetwork + std::to_string(host);
    }

private:
    bool Make(std::string& why);
    bool WaitForLink(std::string& why);

    std::mutex m_mutex;
    bool m_tried = false;
    bool m_made = false;
    std::string m_why;
    int m_namespace = -1;
    int m_next = 0;
};

bool CRig::Make(std::string& why)
{
    if (!g_isolated) {
        why = "this test process has no network namespace of its own (that needs root or CAP_SYS_ADMIN)";
        return false;
    }
    const std::string tool = FindIpTool();
    if (tool.empty()) {
        why = "the ip tool of iproute2 is not installed";
        return false;
    }
    int error = 0;
    std::thread([&] {
        if (::unshare(CLONE_NEWNET) == 0)
            m_namespace = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        error = errno;
    }).join();
    if (m_namespace < 0) {
        why = "cannot make a second network namespace: " + ErrorText(error);
        return false;
    }
    const std::string gatewayHost =
        "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(m_namespace);
    if (!RunIp(tool,
               "link add qa0 type veth peer name qb0 netns " + gatewayHost + "\naddr add " + kProgramAddress +
                   "/24 dev qa0\nlink set qa0 up\n",
               why))
        return false;
    std::string commands;
    for (int i = 0; i < kGatewayAddresses; ++i)
        commands +=
            "addr add " + std::string(kRigNetwork) + std::to_string(kFirstGateway + i) + "/24 dev qb0\n";
    commands += std::string("addr add ") + kRigStranger + "/24 dev qb0\nlink set qb0 up\n";
    bool configured = false;
    if (!RunIn(m_namespace, [&] { configured = RunIp(tool, commands, why); })) {
        why = "cannot enter the second network namespace: " + ErrorText(errno);
        return false;
    }
    return configured && WaitForLink(why);
}

// A veth pair passes datagrams a moment after both ends are up; until a probe gets across,
// the first request of a test could be lost for reasons of the rig, not of the program.
bool CRig::WaitForLink(std::string& why)
{
    int receiver = -1;
    sockaddr_in to = SocketAddress(kRigStranger, 0);
    RunIn(m_namespace, [&] {
        receiver = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        socklen_t length = sizeof to;
        if (receiver >= 0 && (::bind(receiver, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 ||
                              ::getsockname(receiver, reinterpret_cast<sockaddr*>(&to), &length) != 0)) {
            ::close(receiver);
            receiver = -1;
        }
    });
    const int sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool across = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLinkWaitMs);
    while (receiver >= 0 && sender >= 0 && !across && std::chrono::steady_clock::now() < deadline) {
        const char probe = 'p';
        ::sendto(sender, &probe, 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        pollfd entry{receiver, POLLIN, 0};
        across = ::poll(&entry, 1, 20) > 0;
    }
    for (int fd : {receiver, sender}) {
        if (fd >= 0)
            ::close(fd);
    }
    if (!across)
        why = "the veth pair passes no datagram";
    return across;
}

} // namespace

void IsolateTestNetwork()
{
    const int original = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (original >= 0 && ::unshare(CLONE_NEWNET) == 0) {
        g_isolated = BringUpLoopback();
        // A namespace whose loopback stays down would leave the test without any network.
        if (!g_isolated)
            ::setns(original, CLONE_NEWNET);
    }
    if (original >= 0)
        ::close(original);
    // Sharing this host's loopback with other test processes, whose workers bind 7042 too.
    if (!g_isolated)
        HoldActorPort();
}

CGatewayHost CGatewayHost::Pick()
{
    CGatewayHost host;
    std::string why;
    return OnRig(host, why) ? host : Loopback();
}

CGatewayHost CGatewayHost::Loopback()
{
    HoldActorPort();
    CGatewayHost host;
    host.m_address = RandomLoopbackAddress();
    host.m_stranger = AbsentAddressNextTo(host.m_address);
    return host;
}

bool CGatewayHost::OnRig(CGatewayHost& host, std::string& why)
{
    if (!CRig::Instance().Available(why))
        return false;
    host.m_rig = true;
    host.m_address = CRig::Instance().NextGatewayAddress();
    host.m_stranger = kRigStranger;
    return true;
}

std::string CGatewayHost::ProgramAddress() const
{
    return m_rig ? kProgramAddress : std::string();
}

bool CGatewayHost::IsProgram(const std::string& sender) const
{
    return m_rig ? sender == kProgramAddress : sender.rfind("127.", 0) == 0;
}

void CGatewayHost::Run(const std::function<void()>& work) const
{
    RunIn(m_rig ? CRig::Instance().Namespace() : -1, work);
}

std::string AbsentAddressNextTo(const std::string& address)
{
    in_addr parsed{};
    inet_pton(AF_INET, address.c_str(), &parsed);
    uint32_t host = ntohl(parsed.s_addr);
    // Far enough from the rig's gateway addresses and its stranger to hit none of them.
    host = (host & 0xFFFFFF00u) | ((((host & 0xFF) + 100) % 254) + 1);
    parsed.s_addr = htonl(host);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &parsed, text, sizeof text);
    return text;
}

#include "sim/SimOptions.h"

#include "gateway/Protocol.h"
#include "gateway/RadioSystems.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

const char kHelp[] = R"(Usage: quorvel-gateway-sim [options]

Stands in for a Quorvel Q-40 gateway on this machine. Listens for the handshake on UDP
port 7044 and for actor frames on UDP port 7042, answers each the way a gateway does, keeps
the last value sent to every actor and prints one line for every datagram it receives.
Answers go back to the address and port the request came from. It prints a line starting
with "ready" once it listens, and stops on SIGINT or SIGTERM.

Options:
  --address ADDR        listen on this loopback address (127.0.0.0/8); default 127.0.0.1
  --systems LIST        comma-separated radio systems to report; an empty LIST reports none.
                        Default: FS10,FS20,RS200,AB400,AB601,IT,REV,BS-QU,MARMI,OA-FM,KO-FC
  --silent              answer nothing at all
  --silent-frames       answer handshakes, but no actor frames
  --wrong-answer        answer handshakes with a wrong challenge (its last byte differs)
  --skip-first N        leave the first N handshakes and the first N actor frames unanswered
  --drop PERCENT        drop this share (0 to 100) of the requests, chosen at random
  --seed N              seed for --drop, so a run can be repeated (default 1)
  --delay MS            send every answer MS milliseconds late
  --reply-port PORT     send answers from this port instead (0: any free port)
  --reply-address ADDR  send answers from this other loopback address instead
  --record-count N      claim N records in the handshake reply, whatever it carries
  --truncate-reply N    cut the handshake reply to its first N bytes
  --unterminated-names  fill each record name to all 20 bytes, without an ending zero byte
  --help                show this text

Exit status: 0 after a signal, 1 for a bad command line, 2 when a port cannot be bound.
)";

bool ParseInt(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> names;
    std::stringstream stream(text);
    std::string name;
    while (std::getline(stream, name, ','))
        if (!name.empty())
            names.push_back(name);
    return names;
}

bool ParseLoopback(const char* text, in_addr& address)
{
    return inet_pton(AF_INET, text, &address) == 1 && IsLoopback(address);
}

} // namespace

bool IsLoopback(const in_addr& address)
{
    return (ntohl(address.s_addr) >> 24) == 127;
}

void PrintSimHelp()
{
    std::fputs(kHelp, stdout);
}

CParseResult ParseSimOptions(int argc, char** argv, CSimOptions& options, std::string& error)
{
    options.m_systems.clear();
    for (const QString& name : BuiltInSystemNames())
        options.m_systems.push_back(name.toStdString());
    inet_pton(AF_INET, options.m_addressText.c_str(), &options.m_address);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        const char* value = hasValue ? argv[i + 1] : "";
        long number = 0;
        auto needs = [&](bool ok, const char* what) {
            if (!hasValue || !ok) {
                error = option + " needs " + what;
                return false;
            }
            ++i;
            return true;
        };
        if (option == "--help" || option == "-h") {
            return CParseResult::Help;
        } else if (option == "--silent") {
            options.m_silent = true;
        } else if (option == "--silent-frames") {
            options.m_silentFrames = true;
        } else if (option == "--wrong-answer") {
            options.m_wrongAnswer = true;
        } else if (option == "--unterminated-names") {
            options.m_unterminatedNames = true;
        } else if (option == "--address") {
            if (!needs(ParseLoopback(value, options.m_address), "a loopback address (127.x.y.z)"))
                return CParseResult::Error;
            options.m_addressText = value;
        } else if (option == "--reply-address") {
            if (!needs(ParseLoopback(value, options.m_replyAddress), "a loopback address (127.x.y.z)"))
                return CParseResult::Error;
            options.m_hasReplyAddress = true;
            options.m_replyAddressText = value;
        } else if (option == "--systems") {
            if (!needs(true, "a list"))
                return CParseResult::Error;
            options.m_systems = SplitList(value);
            if (int(options.m_systems.size()) + 1 > kMaxReplyRecords) {
                error = "--systems: at most " + std::to_string(kMaxReplyRecords - 1) + " names fit a reply";
                return CParseResult::Error;
            }
        } else if (option == "--skip-first") {
            if (!needs(ParseInt(value, 0, 1000000, number), "a count"))
                return CParseResult::Error;
            options.m_skipFirst = int(number);
        } else if (option == "--drop") {
            char* end = nullptr;
            const double percent = hasValue ? std::strtod(value, &end) : -1;
            if (!needs(end && end != value && *end == '\0' && percent >= 0 && percent <= 100,
                       "a share from 0 to 100"))
                return CParseResult::Error;
            options.m_dropPercent = percent;
        } else if (option == "--seed") {
            if (!needs(ParseInt(value, 0, 0xFFFFFFFFL, number), "a number"))
                return CParseResult::Error;
            options.m_seed = uint32_t(number);
        } else if (option == "--delay") {
            if (!needs(ParseInt(value, 0, 600000, number), "milliseconds"))
                return CParseResult::Error;
            options.m_delayMs = int(number);
        } else if (option == "--reply-port") {
            if (!needs(ParseInt(value, 0, 65535, number), "a port"))
                return CParseResult::Error;
            options.m_replyPort = int(number);
        } else if (option == "--record-count") {
            if (!needs(ParseInt(value, 0, 65535, number), "a count"))
                return CParseResult::Error;
            options.m_recordCount = int(number);
        } else if (option == "--truncate-reply") {
            if (!needs(ParseInt(value, 0, kMaxDatagram, number), "a byte count"))
                return CParseResult::Error;
            options.m_truncateReply = int(number);
        } else {
            error = "unknown option " + option + " (see --help)";
            return CParseResult::Error;
        }
    }
    return CParseResult::Run;
}

/*
 * Turns the command line into the simulator's settings and prints the matching help. One table
 * drives both: each entry carries its name, its help text and a function that checks and stores
 * the value, so a new option needs only a new entry. Parsing fills in the defaults first, applies
 * the arguments from left to right, and checks the addresses once all of them are known. The
 * loopback test used there also decides at run time which senders get an answer.
 */
#include "sim/SimOptions.h"

#include "gateway/Protocol.h"
#include "gateway/RadioSystems.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

const char kUsage[] = R"(Usage: quorvel-gateway-sim [options]

Stands in for a Quorvel Q-40 gateway. Listens for the handshake on UDP port 7044 and for
actor frames on UDP port 7042 of one address, answers each the way a gateway does, keeps
the last value sent to every actor and prints one line for every datagram it receives.
Answers go back to the address and port the request came from. Only senders on the
loopback network are answered, and the one host named with --peer. It prints a line
starting with "ready" once it listens, and stops on SIGINT or SIGTERM.

Options:
)";

const char kExitStatus[] =
    "Exit status: 0 after a signal, 1 for a bad command line, 2 when a port cannot be bound.\n";

// The column where an option's description begins in the help text.
constexpr size_t kHelpColumn = 24;

// Accepts the text only if all of it is one decimal number in range: "12x" and an empty text fail,
// while leading spaces pass as strtol allows them. value is written even on failure, so use it
// only after true.
bool ParseInt(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would make a good
    // number fail.
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// Leaves target alone on failure. Both limits must fit an int, or the cast could change the
// number.
bool ParseIntInto(const char* text, long low, long high, int& target)
{
    long value = 0;
    if (!ParseInt(text, low, high, value))
        return false;
    target = int(value);
    return true;
}

// Empty pieces are dropped, so "A,,B," gives A and B and an empty text gives no names. Spaces are
// kept as part of a name.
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

// Takes the dotted form with four numbers only; host names are not looked up.
bool ParseAddress(const char* text, in_addr& address)
{
    return inet_pton(AF_INET, text, &address) == 1;
}

// One command-line option: its name, the placeholder of its value (null for a flag), what a
// bad value needs, its help text (lines separated by '\n') and what it sets.
struct CSimOption
{
    const char* m_name;
    // Besides filling the help text, this decides whether the parser consumes the next argument.
    const char* m_value;
    const char* m_needs;
    const char* m_help;
    // Returns false for a bad value. If it leaves error empty, the parser composes the message
    // from m_needs; a null pointer marks the option that asks for the help text.
    bool (*m_apply)(const char* value, CSimOptions& options, std::string& error);
};

// The help text lists the options in this order. The lambdas must not capture anything, or they
// would no longer convert to plain function pointers.
const CSimOption kOptions[] = {
    {"--address", "ADDR", "an IPv4 address",
     "listen on this address; default 127.0.0.1. Outside 127.0.0.0/8\nonly together with --peer",
     [](const char* value, CSimOptions& o, std::string&) {
         o.m_addressText = value;
         return ParseAddress(value, o.m_address);
     }},
    {"--peer", "ADDR", "an IPv4 address",
     "also answer this one host outside the loopback network, as on a\nnetwork of two hosts",
     [](const char* value, CSimOptions& o, std::string&) {
         o.m_hasPeer = true;
         return ParseAddress(value, o.m_peer);
     }},
    {"--systems", "LIST", "a list", "comma-separated radio systems to report; an empty LIST reports none",
     [](const char* value, CSimOptions& o, std::string& error) {
         o.m_systems = SplitList(value);
         // One place is kept for the extra record that the gateway appends to each reply, so the
         // limit for given names is kMaxReplyRecords - 1.
         if (int(o.m_systems.size()) + 1 <= kMaxReplyRecords)
             return true;
         error = "--systems: at most " + std::to_string(kMaxReplyRecords - 1) + " names fit a reply";
         return false;
     }},
    {"--silent", nullptr, nullptr, "answer nothing at all",
     [](const char*, CSimOptions& o, std::string&) {
         o.m_silent = true;
         return true;
     }},
    {"--silent-frames", nullptr, nullptr, "answer handshakes, but no actor frames",
     [](const char*, CSimOptions& o, std::string&) {
         o.m_silentFrames = true;
         return true;
     }},
    {"--wrong-answer", nullptr, nullptr, "answer handshakes with a wrong challenge (its last byte differs)",
     [](const char*, CSimOptions& o, std::string&) {
         o.m_wrongAnswer = true;
         return true;
     }},
    {"--skip-first", "N", "a count", "leave the first N handshakes and the first N actor frames unanswered",
     [](const char* value, CSimOptions& o, std::string&) {
         return ParseIntInto(value, 0, 1000000, o.m_skipFirst);
     }},
    {"--drop", "PERCENT", "a share from 0 to 100",
     "drop this share (0 to 100) of the requests, chosen at random",
     [](const char* value, CSimOptions& o, std::string&) {
         char* end = nullptr;
         const double percent = std::strtod(value, &end);
         o.m_dropPercent = percent;
         // The comparisons are written so that "nan", which strtod accepts, fails them. Forms such
         // as "1e1" are valid and mean 10.
         return end != value && *end == '\0' && percent >= 0 && percent <= 100;
     }},
    {"--seed", "N", "a number", "seed for --drop, so a run can be repeated (default 1)",
     [](const char* value, CSimOptions& o, std::string&) {
         long number = 0;
         // The upper limit is the largest value that m_seed's 32 bits can hold.
         if (!ParseInt(value, 0, 0xFFFFFFFFL, number))
             return false;
         o.m_seed = uint32_t(number);
         return true;
     }},
    {"--delay", "MS", "milliseconds", "send every answer MS milliseconds late",
     [](const char* value, CSimOptions& o, std::string&) {
         return ParseIntInto(value, 0, 600000, o.m_delayMs);
     }},
    {"--duplicate", "MS", "milliseconds", "send every answer a second time, MS milliseconds after the first",
     [](const char* value, CSimOptions& o, std::string&) {
         return ParseIntInto(value, 0, 600000, o.m_duplicateMs);
     }},
    {"--reply-port", "PORT", "a port", "send answers from this port instead (0: any free port)",
     [](const char* value, CSimOptions& o, std::string&) {
         return ParseIntInto(value, 0, 65535, o.m_replyPort);
     }},
    {"--reply-address", "ADDR", "an IPv4 address",
     "send answers from this other address of the same host instead",
     [](const char* value, CSimOptions& o, std::string&) {
         o.m_hasReplyAddress = true;
         o.m_replyAddressText = value;
         return ParseAddress(value, o.m_replyAddress);
     }},
    {"--record-count", "N", "a count", "claim N records in the handshake reply, whatever it carries",
     [](const char* value, CSimOptions& o, std::string&) {
         return ParseIntInto(value, 0, 65535, o.m_recordCount);
     }},
    {"--truncate-reply", "N", "a byte count", "cut the handshake reply to its first N bytes",
     [](const char* value, CSimOptions& o, std::string&) {
         return ParseIntInto(value, 0, kMaxDatagram, o.m_truncateReply);
     }},
    {"--unterminated-names", nullptr, nullptr,
     "fill each record name to all 20 bytes, without an ending zero byte",
     [](const char*, CSimOptions& o, std::string&) {
         o.m_unterminatedNames = true;
         return true;
     }},
    {"--help", nullptr, nullptr, "show this text", nullptr},
};

// Matches whole names only: neither a shortened name nor the form "--drop=5" is found, and both
// give null.
const CSimOption* FindOption(const std::string& name)
{
    for (const CSimOption& option : kOptions) {
        if (name == option.m_name)
            return &option;
    }
    return nullptr;
}

// Every address the simulator binds must stay on the loopback network unless the command line
// names the one other host it serves: an address typed by mistake must not put a stand-in
// gateway on a real network.
bool CheckAddresses(const CSimOptions& options, std::string& error)
{
    // Naming a peer lifts both tests below, for the listening address and for the reply address.
    if (options.m_hasPeer)
        return true;
    if (!IsLoopback(options.m_address)) {
        error = "--address needs a loopback address (127.x.y.z) unless --peer is given";
        return false;
    }
    if (options.m_hasReplyAddress && !IsLoopback(options.m_replyAddress)) {
        error = "--reply-address needs a loopback address (127.x.y.z) unless --peer is given";
        return false;
    }
    return true;
}

} // namespace

bool IsLoopback(const in_addr& address)
{
    // The address is stored in network byte order; after ntohl the first of its four numbers is in
    // the top byte, and the shift leaves just that one.
    return (ntohl(address.s_addr) >> 24) == 127;
}

// Loopback senders are answered even when a peer is named. The two addresses can be compared as
// stored, since both are in network byte order, and the sender's port plays no part.
bool IsAnsweredSender(const CSimOptions& options, const in_addr& sender)
{
    return IsLoopback(sender) || (options.m_hasPeer && sender.s_addr == options.m_peer.s_addr);
}

std::string SimHelpText()
{
    std::string text = kUsage;
    for (const CSimOption& option : kOptions) {
        std::string head = std::string("  ") + option.m_name;
        if (option.m_value)
            head += std::string(" ") + option.m_value;
        // Pads to the description column but keeps at least two spaces after a long name. "
        // --drop PERCENT" has 16 characters and grows to 24; a head of 23 would become 25 and push
        // its first line one column to the right.
        head.resize(std::max(head.size() + 2, kHelpColumn), ' ');
        std::string help = option.m_help;
        // Each pass prints one line of the description and removes it from help. After the first,
        // the head becomes blanks so that further lines align; the last line has no newline and is
        // added after the loop.
        for (size_t end; (end = help.find('\n')) != std::string::npos; help.erase(0, end + 1)) {
            text += head + help.substr(0, end) + "\n";
            head.assign(kHelpColumn, ' ');
        }
        text += head + help + "\n";
    }
    text += "\nWithout --systems it reports " + BuiltInSystemNames().join(QLatin1Char(',')).toStdString() +
            ".\n\n";
    text += kExitStatus;
    return text;
}

// error should come in empty, because a text already in it would be taken for the option's own
// message. On a result other than Run, options may be partly filled.
ParseResult ParseSimOptions(int argc, char** argv, CSimOptions& options, std::string& error)
{
    // The built-in names go in first, and --systems replaces the whole list rather than adding to
    // it.
    options.m_systems.clear();
    for (const QString& name : BuiltInSystemNames())
        options.m_systems.push_back(name.toStdString());
    // Gives the default address its binary form, which CheckAddresses needs when --address is not
    // given.
    inet_pton(AF_INET, options.m_addressText.c_str(), &options.m_address);
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // The short form has no entry of its own, so the help text does not list it.
        const CSimOption* option = FindOption(name == "-h" ? "--help" : name);
        if (!option) {
            error = "unknown option " + name + " (see --help)";
            return ParseResult::Error;
        }
        // Help ends the parsing at once: later arguments are not looked at and the addresses are
        // not checked, but a mistake before it has already been reported.
        if (!option->m_apply)
            return ParseResult::Help;
        const char* value = "";
        if (option->m_value) {
            if (i + 1 >= argc) {
                error = name + " needs " + option->m_needs;
                return ParseResult::Error;
            }
            // The next argument is taken as the value whatever it looks like. "--address --silent"
            // therefore fails with "--address needs an IPv4 address" and does not switch on
            // silence.
            value = argv[++i];
        }
        if (!option->m_apply(value, options, error)) {
            // An option that has explained the problem itself, as --systems does for too many
            // names, keeps its message.
            if (error.empty())
                error = name + " needs " + option->m_needs;
            return ParseResult::Error;
        }
    }
    // Checked only after the last argument, so --peer may stand before or after the addresses it
    // permits.
    return CheckAddresses(options, error) ? ParseResult::Run : ParseResult::Error;
}

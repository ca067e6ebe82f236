#pragma once

#include "sim/SimOptions.h"

#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

// What to do with one received datagram: the answer (if any) and the line that tells about it.
struct CSimAnswer
{
    bool m_send = false;
    std::vector<uint8_t> m_bytes;
    std::string m_line;
};

// The gateway's side of the protocol, without sockets: answers handshakes with the unscrambled
// challenge and the system records, and acknowledges every actor frame with a right checksum.
class CSimGateway
{
public:
    explicit CSimGateway(const CSimOptions& options);

    CSimAnswer OnHandshake(const uint8_t* data, size_t size, const sockaddr_in& from);
    // Its line ends with the frame's bytes in hex, in brackets, when the frame is well formed.
    CSimAnswer OnFrame(const uint8_t* data, size_t size, const sockaddr_in& from);

private:
    CSimAnswer ServeFrame(const uint8_t* data, size_t size, const sockaddr_in& from);
    // Whether the options keep this request unanswered; `reason` says why.
    bool Withhold(int& seen, bool silentKind, std::string& reason);
    std::vector<uint8_t> HandshakeReply(const uint8_t* data, size_t size);

    const CSimOptions& m_options;
    // Last value per actor, keyed by system, house code, second house code and address.
    std::map<std::array<uint16_t, 4>, int> m_values;
    std::mt19937 m_random;
    int m_handshakesSeen = 0;
    int m_framesSeen = 0;
};

std::string DescribeSender(const sockaddr_in& from);

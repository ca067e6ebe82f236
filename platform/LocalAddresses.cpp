#include "platform/LocalAddresses.h"

#include <ifaddrs.h>

bool IsAddressOfThisMachine(const in_addr& address)
{
    if ((ntohl(address.s_addr) >> 24) == IN_LOOPBACKNET)
        return true;
    // Asked afresh each time: interfaces come and go, and the question is rare (only for a
    // datagram that comes from the asking socket's own port).
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return false;
    bool found = false;
    for (const ifaddrs* entry = interfaces; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        found = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr == address.s_addr;
    }
    ::freeifaddrs(interfaces);
    return found;
}

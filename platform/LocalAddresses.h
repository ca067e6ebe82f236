#pragma once

#include <netinet/in.h>

// Whether `address` is one of this machine's own IPv4 addresses: the whole loopback network
// 127.0.0.0/8, or an address of one of its network interfaces as they are right now.
bool IsAddressOfThisMachine(const in_addr& address);

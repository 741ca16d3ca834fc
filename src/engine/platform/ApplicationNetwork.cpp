/*
 * Judges reachability from the state of the local interfaces alone, without contacting any host.
 * ListNetworkInterfaces reduces each system entry to flags and an address class from Classify,
 * ReachabilityOf looks for one usable entry, and ProbeNetworkReachability chains the two. A failed
 * read and an empty list both end as NotReachable.
 */
#include "engine/platform/ApplicationNetwork.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

InterfaceAddress Classify(const sockaddr* addr) {
    // getifaddrs leaves the address null for an interface that has none.
    if (!addr) return InterfaceAddress::None;
    if (addr->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        const uint32_t a = ntohl(in->sin_addr.s_addr);
        if ((a >> 24) == 127) return InterfaceAddress::Loopback;
        if ((a >> 16) == 0xA9FE) return InterfaceAddress::LinkLocal;  // 169.254/16
        if (a == 0) return InterfaceAddress::None;
        return InterfaceAddress::Routable;
    }
    if (addr->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
        const uint8_t* b = in6->sin6_addr.s6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return InterfaceAddress::Loopback;
        // The mask keeps the top two bits of the second byte, so fe80 to febf match and fec0 does
        // not.
        if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return InterfaceAddress::LinkLocal;  // fe80::/10
        if (IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr)) return InterfaceAddress::None;
        return InterfaceAddress::Routable;
    }
    return InterfaceAddress::None;  // link-layer entries and the like
}

}  // namespace

const char* NetworkReachabilityName(NetworkReachability value) {
    switch (value) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value cast from outside the enum.
    return "NotReachable";
}

bool ListNetworkInterfaces(std::vector<NetworkInterfaceInfo>& out) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning(std::string("Cannot read the network interfaces (") + std::strerror(errno) +
                     "); the network counts as unreachable.");
        return false;
    }
    // Entries are appended and `out` is not cleared. An interface with an IPv4 and an IPv6 address
    // yields an entry for each.
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        NetworkInterfaceInfo info;
        info.up = (i->ifa_flags & IFF_UP) != 0;
        info.running = (i->ifa_flags & IFF_RUNNING) != 0;
        info.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        info.address = Classify(i->ifa_addr);
        out.push_back(info);
    }
    freeifaddrs(list);
    return true;
}

NetworkReachability ReachabilityOf(std::span<const NetworkInterfaceInfo> interfaces) {
    // One entry must meet all four conditions by itself; the first that does settles the answer.
    for (const auto& i : interfaces)
        if (i.up && i.running && !i.loopback && i.address == InterfaceAddress::Routable)
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::NotReachable;
}

NetworkReachability ProbeNetworkReachability() {
    std::vector<NetworkInterfaceInfo> interfaces;
    if (!ListNetworkInterfaces(interfaces)) return NetworkReachability::NotReachable;
    return ReachabilityOf(interfaces);
}

}  // namespace engine

#pragma once
// Internet reachability from the network interfaces: reachable when any interface other
// than loopback is up and running with an address that can route (link-local ones cannot).
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class NetworkReachability : uint8_t { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* NetworkReachabilityName(NetworkReachability value);

enum class InterfaceAddress : uint8_t { None, Loopback, LinkLocal, Routable };

struct NetworkInterfaceInfo {
    bool up = false;
    bool running = false;
    bool loopback = false;
    InterfaceAddress address = InterfaceAddress::None;
};

// One entry per interface address (getifaddrs); false when the list could not be read.
bool ListNetworkInterfaces(std::vector<NetworkInterfaceInfo>& out);
NetworkReachability ReachabilityOf(std::span<const NetworkInterfaceInfo> interfaces);
// The two above together; NotReachable when the interfaces cannot be read.
NetworkReachability ProbeNetworkReachability();

}  // namespace engine

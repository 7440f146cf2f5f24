// Reachability from the network interfaces.
#include "engine/device/Reachability.h"

#include <chrono>
#include <cstring>
#include <string_view>

#if defined(__linux__) || defined(__ANDROID__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
// A pinned state answers first, then the cached one while it is fresh, then a new run of the
// probe. The default probe walks the interface list and lets a usable interface without a carrier
// name win over a carrier one. Current updates the cache without a lock, so calls from several
// threads need outside locking.
#define JP_HAVE_IFADDRS 1
#endif

namespace jp {

Reachability::Reachability(Probe probe, Now now) : probe_(std::move(probe)), now_(std::move(now)) {
  if (!probe_) probe_ = &Reachability::ProbeInterfaces;
  if (!now_)
    now_ = [] {
      using namespace std::chrono;
      return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
}

NetworkReachability Reachability::Current() {
  if (forced_) return *forced_;
  const double now = now_();
  // probed_ forces the first probe whatever the clock reads; a clock starting near zero would
  // otherwise make the initial NotReachable look fresh. After a probe at 10.0, a call at 11.9 gets
  // the cached state and one at 12.0 probes again.
  if (!probed_ || now - probedAt_ >= kRefreshSeconds) {
    cached_ = probe_();
    probedAt_ = now;
    probed_ = true;
  }
  return cached_;
}

#ifdef JP_HAVE_IFADDRS
namespace {

// Link-local addresses come up on a cable with no network behind it.
bool UsableAddress(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&in->sin_addr);
    // The address is in network byte order, so b[0] is the first octet on any host.
    return !(b[0] == 169 && b[1] == 254) && b[0] != 127 && b[0] != 0;
  }
  if (address->sa_family == AF_INET6) {
    const auto* in = reinterpret_cast<const sockaddr_in6*>(address);
    const unsigned char* b = in->sin6_addr.s6_addr;
    // The top ten bits decide: a second byte of 0xbf masks to 0x80 and counts as link-local, 0xc0
    // does not.
    const bool linkLocal = b[0] == 0xfe && (b[1] & 0xc0) == 0x80;
    static const unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return !linkLocal && std::memcmp(b, kLoopback, 16) != 0;
  }
  return false;
}

// Mobile data interfaces as Android and Linux modem drivers name them.
bool CarrierInterface(std::string_view name) {
  for (const std::string_view prefix : {"rmnet", "wwan", "ccmni", "pdp", "usb_rmnet"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

}  // namespace

NetworkReachability Reachability::ProbeInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  NetworkReachability best = NetworkReachability::NotReachable;
  for (const ifaddrs* it = list; it; it = it->ifa_next) {
    const unsigned flags = it->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    if (!UsableAddress(it->ifa_addr)) continue;
    // A carrier match is only a fallback, since a better interface may come later in the list.
    if (!CarrierInterface(it->ifa_name ? it->ifa_name : "")) {
      best = NetworkReachability::ReachableViaLocalAreaNetwork;
      break;
    }
    best = NetworkReachability::ReachableViaCarrierDataNetwork;
  }
  // The loop leaves by break, not return, so the list is freed here on both outcomes.
  freeifaddrs(list);
  return best;
}
#else
NetworkReachability Reachability::ProbeInterfaces() { return NetworkReachability::NotReachable; }
#endif

}  // namespace jp

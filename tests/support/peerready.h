#pragma once
// How long a peer a test starts (the product-server double, a mail peer, a session bus) may take to say that
// it is ready, on a loaded machine: the one wait for a peer of every test, the double's own tests among them
// (tests/peers/peer-ready.json).
#include <chrono>

namespace velmora::testsupport {

inline constexpr std::chrono::seconds peerReadyTime{VELMORA_PEER_READY_SECONDS};

}  // namespace velmora::testsupport

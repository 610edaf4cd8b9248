#pragma once

#include "engine/core/Value.h"

#include <string>

namespace Journey {

/// Sends bytes to a port of this machine's loopback interface on a thread of its own, so that the game runs on while
/// it waits, and keeps what came back until the connection closed. One exchange at a time.
namespace Loopback {

void Send(int32_t port, std::string bytes);
/// Null while the exchange goes on; the answer, perhaps empty, once it is over. Taking it ends the exchange.
Engine::Value TakeAnswer();

} // namespace Loopback

} // namespace Journey

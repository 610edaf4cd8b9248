#pragma once

#include "devserver/game/realm/Packet.h"
#include "engine/core/Value.h"

namespace Journey {

/// A message of the game server's, read as the server wrote it: its fields by name, in order, records and lists
/// within; null for an id that no message has, or for a body that ends too soon.
Engine::Value DescribeAnswer(const DevServer::Packet& packet);

} // namespace Journey

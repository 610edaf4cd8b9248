#pragma once

#include "engine/platform/net/Link.h"

namespace Engine {

/// A link to a "ws://" or "wss://" address. Text messages are ignored. Private to this folder.
std::unique_ptr<Link> OpenWebSocket(const std::string& address, Link::Listener& listener);

} // namespace Engine

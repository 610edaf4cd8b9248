#pragma once

#include "engine/core/Value.h"
#include "game/net/messages/BaseMessage.h"

namespace TansyGame {

/// A message's fields by name ("m_cfgId"), for logs. Keys, signs, tokens and account ids read "***".
Engine::Value DumpMessage(const BaseMessage& msg);

} // namespace TansyGame

/*
 * Passes handlers on to the `Networker` and keeps a copy of each pair, so that disposal can take
 * out the same ones.
 */
#include "game/net/NetMessageReg.h"

#include "game/net/Networker.h"

namespace TansyGame {

void NetMessageReg::Bind(MessageType type, const NetMessageHandler& handler)
{
    if (type != MessageType::MSG_Undefined && handler) {
        Networker::sharedInstance().Register(type, handler);
        m_handles.emplace_back(type, handler);
    }
}

void NetMessageReg::Dispose()
{
    // The list is emptied before the loop, so a nested call finds nothing to unregister twice.
    for (const auto& [type, handler] : std::exchange(m_handles, {})) {
        if (Networker::valid()) {
            Networker::sharedInstance().UnRegister(type, handler);
        }
    }
}

} // namespace TansyGame

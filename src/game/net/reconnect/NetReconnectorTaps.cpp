/*
 * Holds a tapped button busy until the server has answered what the tap sent. OnNetMessageSend
 * reports each successful send to NoteTapSend, which opens one wait per button; a deferred
 * SendTapPings then sends one ping for the open waits, and its answer drops them through
 * EndTapWait. A serial of 0 marks a wait whose ping is still to come.
 */
#include "game/net/reconnect/NetReconnector.h"

#include "engine/ui/controls/Button.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"

#include <algorithm>

namespace TansyGame {

using namespace OrvenKit;
using enum MessageType;

namespace {

/// What keeps the link alive, and the ping that ends a tap's wait, are not the player's requests.
bool IsOwnTraffic(MessageType type)
{
    constexpr MessageType kTypes[] = {MSG_U2G_Ping, MSG_U2G_Heart, MSG_U2G_Reconect, MSG_U2G_ReconectSign,
                                      MSG_U2G_ClientMsgKeySetSuccess};
    return std::ranges::count(kTypes, type) > 0;
}

} // namespace

void NetReconnector::NoteTapSend(MessageType type)
{
    const Ref<Engine::Button> tapped = Engine::Button::beingTapped();
    if (!tapped || IsOwnTraffic(type)) {
        return;
    }
    const bool isNoted =
        std::ranges::any_of(m_tapWaits, [&](const TapWait& wait) { return wait.button == tapped && wait.serial == 0; });
    if (isNoted) {
        return;
    }
    // One deferred call serves the waits of several buttons, so just the first open wait asks for
    // it.
    const bool isFirst = std::ranges::none_of(m_tapWaits, [](const TapWait& wait) { return wait.serial == 0; });
    m_tapWaits.push_back({tapped, MakeShared<Engine::BusyHold>(tapped)});
    // Once the tap's handlers have sent all that they send.
    if (isFirst) {
        CallAfter(0, [this] { SendTapPings(); });
    }
}

void NetReconnector::SendTapPings()
{
    if (!Networker::valid() || std::ranges::none_of(m_tapWaits, [](const TapWait& wait) { return wait.serial == 0; })) {
        return;
    }
    const ID32 id = Networker::AllocInstanceId();
    for (TapWait& wait : m_tapWaits) {
        if (wait.serial == 0) {
            wait.serial = id.Value();
        }
    }
    // No answer comes to a ping that was not sent, so its waits end at once.
    if (!Send<Msg::U2G_Ping>({.type = kLatencyPing, .serial = id.Value()}, {.instanceId = id})) {
        EndTapWait(id.Value());
    }
}

void NetReconnector::EndTapWait(int32_t serial)
{
    std::erase_if(m_tapWaits, [serial](const TapWait& wait) { return wait.serial == serial; });
}

void NetReconnector::EndTapWaits()
{
    m_tapWaits.clear();
}

} // namespace TansyGame

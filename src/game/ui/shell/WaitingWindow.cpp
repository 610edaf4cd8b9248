/*
 * Keeps a list of waiters and closes the window when the last one goes. Opening adds the first
 * waiter, and SetProperties adds later ones while the window is open. A waiter leaves through
 * Stop, through a reply of its type that OnMessage passes to Stop, or through CheckTimeout, and
 * disabling the window drops all that remain. The dots run on a clock of their own and have no say
 * in when it closes.
 */
#include "game/ui/shell/WaitingWindow.h"

#include "engine/animation/Sequencer.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "game/messages/MessageType.h"
#include "game/net/Networker.h"
#include "game/net/messages/BaseMessage.h"
#include "game/ui/UI.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr int32_t kTextConnecting = 1000138;
constexpr float kDotChangeTime = 0.5F;
constexpr int32_t kMostDots = 3;

} // namespace

ENGINE_REGISTER(WaitingWindow)
{
    ENGINE_FIELDS(m_rootNode, m_Anima, m_NetConnectTips);
}

void WaitingWindow::OnBeforeOpen()
{
    UDebug::Ensure(GetArgNum() >= 4 && GetArg<int32_t>(3) == Time::frameCount(),
                   "WaitingWindow is opened by CommonUtils::StartWaiting.");
    // The arguments come as type, time-out, token, but AddStopToken takes the token before the
    // time-out.
    AddStopToken(GetArg<MessageType>(0), GetArg<int32_t>(2), GetArg<float>(1));
    ShowDots();
}

void WaitingWindow::SetProperties(HandleRef<Dataset> properties)
{
    // A request made while the overlay is still opening counts too, or its caller would wait with nothing shown.
    if (IsOpen() && properties) {
        AddStopToken(properties->Get<MessageType>(0), properties->Get<int32_t>(2), properties->Get<float>(1));
    }
}

void WaitingWindow::OnEnabled()
{
    m_rootNode->SetLocalScale({1, 1, 1});
    if (Networker::valid()) {
        WhileEnabled(Networker::sharedInstance().handleMessageHook.Subscribe(this, &WaitingWindow::OnMessage));
    }
    m_Anima->Replay();
}

void WaitingWindow::OnDisabled()
{
    CancelAllTokens();
    if (m_Anima) {
        m_Anima->Stop();
    }
}

bool WaitingWindow::AddStopToken(MessageType type, int32_t stopToken, float timeout)
{
    if (timeout == 0) {
        ULogFile::sharedInstance().Log("WaitingWindow timeout is infinite.");
    }
    const auto isSame = [&](const StopToken& token) { return token.type == type && token.id == stopToken; };
    // A pair of type and token already listed keeps the time it has left: asking again does not
    // prolong the wait.
    if (std::ranges::any_of(m_stopTokens, isSame)) {
        return false;
    }
    const float seconds = timeout < 0 ? CommonUtils::kDefaultWaitingTimeout : timeout;
    // A time-out of 5 is stored as 5 seconds and a negative one as the default, while 0 is stored
    // as no value, which CheckTimeout never counts down.
    m_stopTokens.push_back({stopToken, type, seconds > 0 ? std::optional(seconds) : std::nullopt});
    return true;
}

bool WaitingWindow::Stop(int32_t stopToken)
{
    return Stop(MessageType::MSG_Undefined, stopToken);
}

bool WaitingWindow::Stop(MessageType type, int32_t stopToken)
{
    UDebug::Ensure(stopToken > 0 || type != MessageType::MSG_Undefined);
    const auto found = std::ranges::find_if(m_stopTokens, [&](const StopToken& token) {
        // The type must match even when a token is given: Stop(7) looks under MSG_Undefined and
        // passes over a token 7 that awaits a message.
        return token.type == type && (stopToken < 1 || token.id == stopToken);
    });
    if (found == m_stopTokens.end()) {
        return false;
    }
    // The last waiter takes the place of the one that goes, which decides who a later reply of the same type stops.
    *found = m_stopTokens.back();
    m_stopTokens.pop_back();
    if (m_stopTokens.empty()) {
        Close();
    }
    return true;
}

void WaitingWindow::OnMessage(const BaseMessage& message, int32_t seen, int32_t /*refId*/)
{
    // One message releases one waiter at most, so two waiters for the same type need two replies.
    if (seen == 0) {
        Stop(message.GetId(), -1);
    }
}

void WaitingWindow::OnFrame()
{
    AdvanceDots();
    CheckTimeout();
}

void WaitingWindow::AdvanceDots()
{
    m_LastDotChangeTime += Time::unscaledDelta();
    if (m_LastDotChangeTime >= kDotChangeTime) {
        m_LastDotChangeTime = 0;
        m_DotIndex = (m_DotIndex + 1) % kMostDots;
        ShowDots();
    }
}

void WaitingWindow::ShowDots()
{
    // The index runs 0, 1, 2, and one is added so that there is always a dot: one, two, three,
    // then one again.
    m_NetConnectTips->SetText(DBConfig::Language::GetString(kTextConnecting).append(m_DotIndex + 1, '.'));
}

void WaitingWindow::CheckTimeout()
{
    for (StopToken& token : m_stopTokens) {
        if (token.timeout) {
            *token.timeout -= Time::unscaledDelta();
        }
    }
    // The time must fall below zero, so a waiter that lands exactly on 0 stays for another frame.
    const auto isUp = [](const StopToken& token) { return token.timeout && *token.timeout < 0; };
    if (std::erase_if(m_stopTokens, isUp) > 0 && m_stopTokens.empty()) {
        Close();
    }
}

} // namespace TansyGame

#pragma once

#include "game/ui/framework/UIWindow.h"

#include <vector>

namespace TansyGame {

class BaseMessage;
enum class MessageType : int32_t;

/// Blocks the screen while anyone waits, usually for the server. Each waiter has a token, which goes when it is
/// stopped, when its message arrives or when its time is up. Used through CommonUtils::StartWaiting and StopWaiting,
/// which give it the message type, the time-out, the token and the frame.
class WaitingWindow final : public UIWindow {
    ENGINE_TYPE(WaitingWindow, UIWindow);

public:
    void SetProperties(HandleRef<Dataset> properties) override;

    /// A time-out of 0 is none, and a negative one the default. False when that token is there already.
    bool AddStopToken(MessageType type, int32_t stopToken, float timeout);
    /// Stops a waiter that awaits no message.
    bool Stop(int32_t stopToken);
    /// With a token below 1, the first waiter for that type.
    bool Stop(MessageType type, int32_t stopToken);
    void CancelAllTokens() { m_stopTokens.clear(); }

protected:
    void OnBeforeOpen() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    struct StopToken {
        int32_t id;
        MessageType type;
        /// The seconds that are left.
        std::optional<float> timeout;
    };

    void OnMessage(const BaseMessage& message, int32_t seen, int32_t refId);
    void AdvanceDots();
    void ShowDots();
    void CheckTimeout();

    Ref<Transform> m_rootNode;
    Ref<Sequencer> m_Anima;
    Ref<UIText> m_NetConnectTips;

    float m_LastDotChangeTime = 0;
    int32_t m_DotIndex = 0;
    std::vector<StopToken> m_stopTokens;
};

} // namespace TansyGame

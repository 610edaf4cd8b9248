#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/Event.h"
#include "game/net/NetMessageReg.h"
#include "game/net/messages/BaseMessage.h"
#include "game/net/transport/FrameCutter.h"
#include "game/net/transport/NetPacker.h"
#include "game/net/transport/SocketStatus.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"
#include "kit/base/values/ID.h"

#include <optional>
#include <set>
#include <unordered_map>

namespace TansyGame {

class SocketClient;
struct MessageData;

/// Returns whether it has handled the message.
using NetMessageDefaultHandler = std::function<bool(BaseMessage&)>;

/// The game's one front to the game server. Main thread only.
///
///     Send<Msg::U2G_ReadMail>({.mailId = mailId});    // see Send.h
///
/// Answers come through a `NetMessageReg`. The default address and the receive key are read from "Network.cfg".
class Networker final : public OrvenKit::Singleton<Networker> {
public:
    static constexpr int32_t DefaultPort = 20000;
    static constexpr uint16_t CheckSumSize = 1;
    /// A message that nobody handles holds the queue until it has waited more than both of these.
    static constexpr float MaxMsgBlockingTime = 5.0F;
    static constexpr int32_t MaxMsgBlockingFrame = 60;

    /// In seconds.
    struct DelayRange {
        float min = 2;
        float max = 4;
        bool operator==(const DelayRange&) const = default;
    };

    Networker();
    ~Networker() override;

    // The connection.

    const std::string& ip() const { return m_ip; }
    int32_t port() const { return m_port; }
    bool hasConnectionInfo() const { return !m_ip.empty() && m_port > 0; }
    SocketStatus status() const;
    /// Changes only in calls of this class, and stays true until the last words of a server have been dispatched.
    bool isConnected() const { return status() == SocketStatus::Connected; }

    /// False, and nothing changes, for an empty `ip`.
    bool SetIPAddress(std::string ip, int32_t port);
    /// Whether an attempt has started. Its outcome arrives as a change of the status.
    bool AsyncConnect(int32_t timeoutInMS = -1);
    /// With `notify`, listeners have heard of it when this returns. Without its address, a link is not restored.
    void Disconnect(bool notify = true, bool clearConnectionInfo = false);

    Engine::Event<SocketStatus>& onStateChanged();
    Engine::Event<bool /*clearConnectionInfo*/> onBeginDisconnect;

    // Keys.

    /// An empty key turns masking off.
    void SetSignedKey(const OrvenKit::List<int8_t>& key);
    /// Asserts that this is the session key.
    void CheckSignedKey(const OrvenKit::List<int8_t>& key) const;
    void SetDecodeKey(Engine::ByteView key) { m_packer.SetDecodeKey(key); }

    // Sending. Each gives true when the link has taken the frame.

    bool SendMessage(BaseMessage& msg, std::optional<OrvenKit::ID32> msgInstanceId = {}, int32_t delayInMS = 0,
                     bool resetAfterSent = true);
    /// An empty payload, and no hook.
    bool SendByType(MessageType type, int32_t delayInMS = 0);
    /// A frame that the caller has built, and no hook. With `encrypt` it is masked in place.
    bool SendBytes(std::span<uint8_t> frame, bool encrypt = true, int32_t delayInMS = 0);

    static OrvenKit::ID32 AllocInstanceId();
    static uint8_t CheckSum(Engine::ByteView frame) { return NetPacker::CheckSum(frame); }
    static constexpr int32_t GetSendLoadOffset() { return NetPacker::kPayloadOffset; }

    /// Raised after every `SendMessage`, before the message is reset.
    Engine::Event<OrvenKit::ID32 /*instanceId*/, const BaseMessage&, bool /*sent*/> postMessageHook;

    // Receiving.

    /// Follows the link and dispatches what has arrived, within the frame's budget. A `deltaTime` of 0 knows no budget
    /// and no pause. A call from inside a handler does nothing.
    void Update(float deltaTime);

    /// Handlers run in the order of their registration. One that is registered during a dispatch takes part in it.
    void Register(MessageType id, const NetMessageHandler& handler);
    void UnRegister(MessageType id, const NetMessageHandler& handler);

    /// For messages without a handler; without it they are not handled. The game leaves it empty: it is how a test
    /// sees, and takes, what arrives that no handler of the code under test takes.
    NetMessageDefaultHandler defaultHandler;
    /// A message for which this gives false is dropped unseen. Empty in the game.
    std::function<bool(const BaseMessage&)> messageFilter;
    /// Raised before a message's handlers. `seen` is 1 when the message was offered before and nobody took it.
    Engine::Event<const BaseMessage&, int32_t /*seen*/, int32_t /*refId*/> handleMessageHook;

    /// The listener runs on the receiving thread for each complete frame, and must not call this class.
    void AddNetMsgPackRecvCallback(const void* owner, std::function<void(const DataHeader&)> listener);
    void RemoveNetMsgPackRecvCallback(const void* owner);

    bool isRecvQueueEmpty() const { return m_recvHead == m_recvQueue.size(); }
    size_t recvQueueCount() const { return m_recvQueue.size() - m_recvHead; }
    /// When the queue's first message arrived, and how long ago that is, up to 10 s. Both are 0 without one.
    int32_t curMsgTimeStamp() const { return m_curMsgTimeStamp; }
    int32_t curMsgTimeDelay() const;
    void ClearRecvQueue();
    void DumpRecvQueue() const;

    /// Pauses the dispatch for so many more frames.
    void AddSkipFrame(int32_t count = 1) { m_skipFrame += count; }
    int32_t GetSkipFrame() const { return m_skipFrame; }
    void ClearSkipFrame();

    // Aids for debugging.

    /// Logs the name and the size of every message, or of the listed ones: "G2U_Heart, u2g_heart".
    bool logMessageEnable() const { return m_logsMessages; }
    void SetLogMessageEnable(bool enable) { m_logsMessages = enable; }
    bool SetTracingMsgs(std::string_view msgs);

    /// Simulate a slow network.
    bool enableSendDelay() const { return m_enableSendDelay; }
    void SetEnableSendDelay(bool enable) { m_enableSendDelay = enable; }
    DelayRange sendDelayRange() const { return m_sendDelay; }
    void SetSendDelayRange(DelayRange range);
    bool enableHandleDelay() const { return m_enableHandleDelay; }
    void SetEnableHandleDelay(bool enable) { m_enableHandleDelay = enable; }
    DelayRange handleDelayRange() const { return m_handleDelay; }
    void SetHandleDelayRange(DelayRange range);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    struct Handlers : Engine::Event<const Engine::Shared<BaseMessage>&> {
        Handlers() : Event(Engine::Latecomers::Run) {}
    };

    void ResetConnectionState();
    bool SendFrame(MessageType type, const BaseMessage* body, int32_t delayInMS);
    void Trace(std::string_view what, MessageType id, size_t size) const;

    void DecodingMessage();
    bool IsPaused(float deltaTime);
    void Dispatch(float deltaTime);
    bool IsOverBudget(const MessageData& head, int32_t start);
    Engine::Shared<BaseMessage> Parse(MessageData& record);
    bool Offer(const Engine::Shared<BaseMessage>& msg, MessageData& record);
    bool HandleNetMessage(const Engine::Shared<BaseMessage>& msg);
    bool KeepsBlocking(const BaseMessage& msg, float deltaTime);
    Engine::Shared<MessageData> PeekMessage();
    void PopMessage();

    std::string m_ip;
    int32_t m_port = DefaultPort;
    std::unique_ptr<SocketClient> m_net;
    NetPacker m_packer;
    Engine::Bytes m_serializeBuffer;
    std::unordered_map<MessageType, Handlers> m_handlers;

    /// Those before the head have been dispatched.
    std::vector<Engine::Shared<MessageData>> m_recvQueue;
    size_t m_recvHead = 0;
    int32_t m_curMsgTimeStamp = 0;
    bool m_isDispatching = false;
    bool m_isLinkUp = false;
    int32_t m_skipFrame = 0;
    /// Dispatch time that the budget has put off over consecutive updates.
    int32_t m_totalSmoothTimeMS = 0;
    float m_blockingTime = 0;
    int32_t m_blockingFrame = 0;

    /// Bytes that have arrived, less those that their messages have read.
    int64_t m_unparsedBytes = 0;
    bool m_logsMessages = false;
    std::set<MessageType> m_tracingMsgIds;
    bool m_enableSendDelay = false;
    bool m_enableHandleDelay = false;
    DelayRange m_sendDelay;
    DelayRange m_handleDelay;
    float m_netDelayTime = 0;
};

} // namespace TansyGame

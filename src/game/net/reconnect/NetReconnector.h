#pragma once

#include "engine/core/Event.h"
#include "game/net/NetMessageReg.h"
#include "game/net/reconnect/PendingMessage.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <optional>

namespace Engine {
class BusyHold;
class Button;
} // namespace Engine

namespace TansyGame {

namespace Msg {
struct G2U_BindTokenResult;
struct G2U_KickOut;
struct G2U_ReconectResult;
struct G2U_ReconectSign;
} // namespace Msg

/// Guards the conversation with the game server. It keeps the requests that wait for an answer. When one is late or the
/// link drops, it resumes the session with the server's sign and sends them again; when that fails, or the player is
/// kicked out, it offers the way back to the login. Make the `Networker` first. It starts switched off.
///
/// Account types are the values of the login's `GameServerAccountType`.
class NetReconnector final : public OrvenKit::BehaviourSingleton<NetReconnector> {
    ENGINE_TYPE(NetReconnector, OrvenKit::BehaviourSingleton<NetReconnector>);

public:
    /// `Connected` once the server's key has come, `Established` once the player is logged in.
    enum class Status : int32_t { Disabled, Connecting, Connected, Established };

    /// While one lives, what is sent is not tracked.
    class DisableScope {
    public:
        DisableScope();
        DisableScope(const DisableScope&) = delete;
        DisableScope& operator=(const DisableScope&) = delete;
        ~DisableScope();

        static bool isOpen();
    };

    static constexpr int8_t kLatencyPing = 1;

    // These may be called whether or not there is an instance.

    /// Switching off drops the pending messages, and ends a reconnection.
    static void SetEnable(bool enable, std::string_view logText = {}, std::optional<Status> status = {},
                          bool disconnectNetworkWhenDisable = false);
    /// After a login. Switches it on.
    static void SaveConnectionInfo(const std::string& ip, int32_t port, bool connected, int32_t accountType,
                                   const std::string& account, int64_t userId);
    static void SaveReconnectSign(const std::string& sign);
    static void ResetKickOutState(bool value);

    static bool IsNetworkConnected();
    /// In the lobby or the world.
    static bool IsReconnectableGameState();
    static void Ping(int32_t delayInMS = 0);
    /// Drops the link in silence, as a failing network would.
    static void Disconnect();
    static void DisconnectToLogin();
    /// False when the game is at the login already.
    static bool TryReturnToLoginState(const std::string& msg, bool logOutSDK);
    static void ShowReturnToLoginStateMessageBox(const std::string& msg, bool logOutSDK,
                                                 std::optional<int32_t> kickoutCode = {});
    static void ShowDebugTips(const std::string& text);
    /// For debugging: sends a request without a body.
    static void SendRequest();

    Status status() const { return m_status; }
    void SetStatus(Status status) { m_status = status; }
    bool isReconnecting() const { return m_task.isRunning(); }
    bool kickout() const { return m_kickout != 0; }

    const std::string& account() const { return m_account; }
    int32_t accountType() const { return m_accountType; }
    void SetAccountType(int32_t accountType) { m_accountType = accountType; }
    bool IsGuestAccount() const;
    /// Asks for the token with which a guest is bound to an account of that type. False when it cannot ask.
    bool RequestGuestAccountBindingToken(int32_t accountType);

    /// Reads the tracked requests from "Global.cfg" again.
    void Reload();
    /// Null when it is not pending.
    Engine::Shared<PendingMessage> GetRequest(OrvenKit::ID32 instanceId) const;
    /// Returns how many were dropped.
    int32_t ClearPendingList();
    /// Ends the wait of the pending requests of this type, which the server could not serve and answers no more: sent
    /// again after a new link, they would only be refused again.
    void EndRefused(MessageType type);

    /// Starts a reconnection if the link, or the device's network, is down.
    void CheckNetStatus(bool checkInternetReachability);
    /// The waiting indicator shows `blockUIDelayInMS` after `startTimeInMS` (0: now). When a reconnection is under way,
    /// this can only hurry it, and gives false.
    bool StartReconnect(int32_t delayInMS = 0, int32_t blockUIDelayInMS = 0, int32_t startTimeInMS = 0);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// Places in the reconnection, for the log.
    enum class Marker : int32_t;

    /// One try at a new link.
    struct Attempt {
        enum class Step { AwaitingKey, HasKey, AwaitingResult, HasResult };

        Step step = Step::AwaitingKey;
        OrvenKit::List<int8_t> msgKey;
        bool succeeded = false;
    };

    void RefreshReconnectSign(const std::string& sign);
    void OnReconectSign(const Msg::G2U_ReconectSign& msg);
    void OnKickOut(const Msg::G2U_KickOut& msg);
    void OnBindTokenResult(const Msg::G2U_BindTokenResult& msg);

    /// A tap that sends requests holds its button busy until the server has answered them all: the server answers in
    /// order, so the answer to a ping sent after them comes after theirs, whatever they are.
    struct TapWait {
        Engine::Ref<Engine::Button> button;
        Engine::Shared<Engine::BusyHold> hold;
        /// The ping's, once it has been sent; 0 before.
        int32_t serial = 0;
    };

    void NoteTapSend(MessageType type);
    void SendTapPings();
    void EndTapWait(int32_t serial);
    void EndTapWaits();

    void OnNetMessageSend(OrvenKit::ID32 msgInstanceId, const BaseMessage& msg, bool succeeded);
    bool MayRecord(OrvenKit::ID32 msgInstanceId, MessageType type) const;
    int32_t Record(OrvenKit::ID32 msgInstanceId, const BaseMessage& msg, const Engine::Shared<const RequestDef>& def);
    void OnRecvMessage(const BaseMessage& msg, int32_t seen, int32_t refId);
    void OnBeginDisconnect(bool clearConnectionInfo);
    void CheckResponses();
    void CheckLateness(PendingMessage& request, int32_t now);
    void RemoveDone();
    int32_t ReSendPendingMessages(Marker marker);
    void ResetRetryCountForAllRequests();

    bool TryStartReconnect(int32_t delayInMS, int32_t blockUIDelayInMS, int32_t startTimeInMS);
    Engine::Routine Task(int32_t startTimeInMS);
    Engine::Routine Reconnect(int32_t startTimeInMS);
    Engine::Routine Connect();
    Engine::Routine AwaitResult(int32_t startTimeInMS);
    Engine::Routine AskPlayer();
    void RequestReconnect(bool isRefresh) const;
    void OnReconectResult(const Msg::G2U_ReconectResult& msg);
    int32_t OnNetMessage_ReconnectResult(const Msg::G2U_ReconectResult& msg);
    Engine::Wait Wait(Marker marker);
    void RaiseError(int32_t code, Marker marker);
    void EndTask();
    void Stop(Marker marker);
    void ShowWaitingUI();
    static void HideWaitingUI(int32_t& token);

    Status m_status = Status::Disabled;
    /// 1 after a kick-out, or the code of a refused reconnection.
    int32_t m_kickout = 0;
    NetMessageReg m_reg;
    RequestDefs m_requestDefs;
    std::vector<Engine::Shared<PendingMessage>> m_pendingMessages;

    std::string m_ip;
    int32_t m_port = 0;
    int32_t m_accountType = -1;
    std::string m_account;
    int64_t m_userId = 0;
    std::string m_reconnectSign;
    std::optional<int64_t> m_reconnectSignTimeMS;

    Engine::RoutineHandle m_task;
    int32_t m_taskId = 0;
    int32_t m_taskDelayInMS = 0;
    int32_t m_blockUIDelayInMS = 0;
    Marker m_coroTaskPosition{};
    int32_t m_waitingWnd = 0;
    int32_t m_retriesLeft = 0;
    /// The player's answer, once all tries have failed.
    std::optional<bool> m_wantsRetry;
    Attempt m_attempt;
    NetMessageReg m_attemptReg;
    std::vector<TapWait> m_tapWaits;
    Engine::Subscription m_beginDisconnect;
    std::vector<Engine::Subscription> m_hooks;
};

ENGINE_ENUM(NetReconnector::Status, Disabled, Connecting, Connected, Established);

} // namespace TansyGame

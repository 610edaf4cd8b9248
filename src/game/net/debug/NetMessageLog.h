#pragma once

#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "engine/core/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "game/messages/MessageType.h"
#include "kit/base/Kit.h"
#include "kit/base/values/ID.h"

#include <deque>
#include <string>
#include <vector>

namespace TansyGame {
class BaseMessage;
}

namespace TansyGame::Network {

/// Records the game-server traffic while it is enabled: each message but the heartbeats and those that the exclude
/// list names goes as JSON into the log group "NetPostRecord" or "NetRecvRecord", and into a history of the newest.
/// The start-up attaches it in debug mode. Main thread only.
class NetMessageLog final : public Engine::Behaviour {
    ENGINE_TYPE(NetMessageLog, Engine::Behaviour);

public:
    /// One message of a history. The fields are taken when it is recorded.
    struct Msg {
        /// U2G_AchievementReward: the id's name without "MSG_".
        std::string name() const;
        /// "[HH:mm:ss]", local time.
        std::string date() const;

        MessageType id = MessageType::MSG_Undefined;
        int64_t time = 0;
        /// Null for a request with an empty body.
        Engine::Value data;
        int32_t instanceId = 0;
    };

    static constexpr std::string_view kPostGroup = "NetPostRecord";
    static constexpr std::string_view kRecvGroup = "NetRecvRecord";
    static constexpr std::string_view kExcludeListFile = "NetMessageLogExcludeList.txt";
    static constexpr std::string_view kHostName = "[NetMessageLog]";

    /// Attaches the log under the program root, in debug mode only.
    static void Init();
    static std::string LogExcludeListFilePath();

    static bool IsNetworkReconnecting();
    Engine::Color GUIColor_Disconnect() const;
    /// Closes the link and keeps its address, so that the reconnector can restore it.
    void Disconnect();
    void Clear();

    void OnLogPostMessage(OrvenKit::ID32 msgInstanceId, const BaseMessage& msg, bool succeeded);
    void OnLogRecvMessage(const BaseMessage& msg, int32_t status, int32_t instanceId);
    /// False when the message's name matches a pattern of the exclude list.
    bool NeedLogMessage(const BaseMessage& msg) const;

    /// "{a:1, b:x}"; "null" for what has no fields.
    static void BuildLogString(const Engine::Value& value, std::string& output);
    /// "[{...}, {...}]"; "null" for an empty list.
    static void BuildListLogString(const Engine::Value& value, std::string& output);

    const std::deque<Msg>& PostList() const { return m_postList; }
    const std::deque<Msg>& RecvList() const { return m_recvList; }
    const std::vector<std::string>& excludeList() const { return m_excludeList; }

    bool logPostMessage = true;
    bool logRecvMessage = true;
    int32_t MaxPostMessageContentCacheCount = 50;
    int32_t MaxRecvMessageContentCacheCount = 50;
    int32_t postCount = 0;
    int32_t recvCount = 0;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAppQuit() override;
    void OnTeardown() override;

private:
    void InitLogInfo();
    std::string Log(std::string_view type, const BaseMessage& msg, int32_t size) const;
    static void Keep(std::deque<Msg>& list, int32_t most, Msg entry);

    std::vector<std::string> m_excludeList;
    std::deque<Msg> m_postList;
    std::deque<Msg> m_recvList;
    std::vector<uint8_t> m_buffer;
    std::vector<Engine::Subscription> m_hooks;
};

} // namespace TansyGame::Network

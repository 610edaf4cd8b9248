#pragma once

#include "engine/core/Event.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "kit/base/values/ID.h"
#include "launcher/servers/ServerList.h"

#include <span>
#include <string>
#include <utility>

namespace Launcher {

/// The catalogue of game servers: which of them the player may see, which is chosen, and how quickly each answers.
/// It is empty until the update state hands it a list.
class ServerListDataHelper final : public BehaviourSingleton<ServerListDataHelper> {
    ENGINE_TYPE(ServerListDataHelper, BehaviourSingleton<ServerListDataHelper>);

public:
    using Data = ServerList;
    using Servers = std::vector<Shared<ServerInfo>>;

    static constexpr std::string_view FileName = "ServerList.json";

    /// Both are true when at least one server was read. The second reads the package's list.
    static bool LoadFromText(Data& data, std::string_view text, int64_t version = 0,
                             StreamingAssetsLoader::AssetLocation location = {});
    static bool Load(Data& data, bool print = false);

    /// Makes the package's list the current one.
    bool Load();

    Shared<Data> data() const { return m_data; }
    void SetData(Shared<Data> data);
    static bool isReady();

    /// "<cdn>/<platform>/<region>/<version>", where the list lies. `data` may be null.
    static std::string GetCdnUrl(const Shared<Data>& data, bool forceRefresh = false);
    std::string cdnUrl() const { return GetCdnUrl(m_data); }
    static std::string GetCurrentAppVersion();
    /// The content root that the update state reports; it puts the working environment's "cdn" in its place.
    static std::string Default_CdnRoot();
    static void SetDefault_CdnRoot(std::string root);

    /// The stored choice, or empty.
    static std::string curSelectedServer();
    static bool HasSelectedServer() { return !curSelectedServer().empty(); }

    /// An empty name forgets the choice.
    static void SaveCurrentServerName(std::string_view serverName);

    /// The stored choice; or the best visible server where that cannot be used, which is then stored in its place.
    /// Without `servers` and `status`, goes by the current list's.
    bool TryGetCurrentServerName(std::string& serverName, const Servers* servers = nullptr,
                                 VersionStatus status = VersionStatus::NotSet) const;

    /// True when `serverName` cannot be used and has been replaced by a visible server's.
    bool TryGetDefaultServerName(std::string& serverName, const Servers* servers = nullptr,
                                 VersionStatus status = VersionStatus::NotSet) const;

    /// Null, and an error, for a name that the list lacks.
    Shared<ServerInfo> GetServerInfo(std::string_view serverName) const;
    static std::string IP2Address(std::string_view ip, int32_t port);

    static VersionStatus FixVersionStatus(VersionStatus status);
    static bool IsVisible(const ServerInfo& server, VersionStatus status = VersionStatus::NotSet);
    static Servers GetVisibleServers(const Servers& servers, VersionStatus status = VersionStatus::NotSet);

    std::string GetLocalizedServerName(std::string_view name) const;

    /// Only a closed or disabled server has a note. Without a name, the current server's.
    bool TryGetCurrentServerNote(std::string& text, std::string serverName = {}) const;

    /// Pings the open servers, once for each host and port, and returns how many addresses. A few are pinged at a
    /// time, the others as those end, and none starts later than a ping's time-out after the first: those left are
    /// logged and not pinged. The task ids of the pings that start at once are appended to `taskIds`.
    int32_t PingAllAsync(std::vector<ID64>* taskIds = nullptr);
    /// Also while pings wait for their turn.
    bool isPingRunning() const;
    /// The connections that pings hold open now.
    static int32_t pingsOpen();
    static bool HasAnyPingFinished(std::span<const ID64> taskIds, bool defaultValue = false);

    /// The host and port that a ping of the server opens its connection to: the part after the last "/" of a "ws://" or
    /// "wss://" address, else the address itself, and the server's port, or the web's, 80, for one listed without.
    static std::pair<std::string, int32_t> PingTarget(const ServerInfo& server);
    /// Writes the round trip into the server's `ping`. The task ends with the answer, or after four seconds.
    static ID64 Ping(Shared<ServerInfo> server);
    /// Starts the pings of the round that wait, while connections are free. Each ping calls it as it ends.
    static void StartWaitingPings();

    /// Raised once for each ping, answered or not.
    static Event<Shared<ServerInfo>>& onPingFinished();

private:
    static void DropWaitingPings();

    Shared<Data> m_data;
    std::vector<ID64> m_pingTasks;
};

} // namespace Launcher

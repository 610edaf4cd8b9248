#include "engine/core/Service.h"
#include "engine/platform/net/Ping.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "launcher/servers/ServerListDataHelper.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <tuple>

namespace Launcher {

namespace {

constexpr float kServerPingsPollSeconds = 4;
constexpr float kTimeoutSeconds = 5;
constexpr int32_t kWebPort = 80;

/// A round of pings opens at most this many connections at once, and starts none later than `kTimeoutSeconds` after
/// it began, so that a long list neither floods the hosts that it names nor holds the login for long.
constexpr int32_t kPingsAtOnce = 6;

struct Measurement;

/// The pings waiting for a free connection, and how many are open.
struct PingQueue {
    Event<Shared<ServerInfo>> finished;
    std::deque<Shared<Measurement>> waiting;
    int32_t open = 0;
    int64_t startBeforeMS = 0;
    size_t roundSize = 0;
};

PingQueue& Queue()
{
    return Service<PingQueue>();
}

/// One ping of a host and port, for every server of the list at that address, kept by its two queued actions. It
/// keeps the servers' records, which may leave the list meanwhile.
struct Measurement {
    explicit Measurement(std::vector<Shared<ServerInfo>> targets) : servers(std::move(targets))
    {
        std::tie(address, port) = ServerListDataHelper::PingTarget(*servers.front());
    }

    /// The id of its poll.
    ID64 Start(const Shared<Measurement>& self)
    {
        UDebug::Print("Ping '{0}'...", address);
        probe.emplace(address, port);
        ++Queue().open;
        startMS = Utils::GetSystemTicksMS();
        timeout = DeferredActionQueue::DelayAction([self] { self->GiveUp(); }, kTimeoutSeconds);
        poll = DeferredActionQueue::PostTask([self] { return self->Poll(); }, kServerPingsPollSeconds);
        return poll;
    }

    bool Poll()
    {
        if (!probe->Poll()) {
            return false;
        }
        const int32_t elapsed = Utils::GetSystemTicksMS() - startMS;
        UDebug::Print("Ping '{0}' time: {1}/ms", address, elapsed);
        DeferredActionQueue::Cancel(timeout);
        Finish(elapsed);
        return true;
    }

    void GiveUp()
    {
        DeferredActionQueue::Cancel(poll);
        ULogFile::sharedInstance().Log("Ping timeout: '{0}'", address);
        Finish(-1);
    }

    void Finish(int32_t milliseconds)
    {
        probe.reset();
        --Queue().open;
        for (const Shared<ServerInfo>& server : servers) {
            if (ServerListDataHelper::PingTarget(*server).first == address) {
                server->ping = milliseconds;
            }
            Utils::PCall([&server] { ServerListDataHelper::onPingFinished().Raise(server); });
        }
        ServerListDataHelper::StartWaitingPings();
    }

    std::vector<Shared<ServerInfo>> servers;
    std::string address;
    int32_t port = 0;
    std::optional<Engine::Ping> probe;
    int32_t startMS = 0;
    ID64 poll;
    ID64 timeout;
};

/// The servers to ping, one group for each host and port, in the list's order.
std::vector<std::vector<Shared<ServerInfo>>> GroupByAddress(const ServerListDataHelper::Servers& servers)
{
    std::vector<std::vector<Shared<ServerInfo>>> groups;
    std::map<std::pair<std::string, int32_t>, size_t> groupOf;
    for (const Shared<ServerInfo>& server : servers) {
        if (!server->isOpen() || (server->isDev() && !UDebug::enabled())) {
            continue;
        }
        const auto [place, isNew] = groupOf.try_emplace(ServerListDataHelper::PingTarget(*server), groups.size());
        if (isNew) {
            groups.emplace_back();
        }
        groups[place->second].push_back(server);
    }
    return groups;
}

bool IsAlive(ID64 task)
{
    return DeferredActionQueue::IsAlive(task) == true;
}

} // namespace

std::pair<std::string, int32_t> ServerListDataHelper::PingTarget(const ServerInfo& server)
{
    const bool isWebSocket = server.ip.starts_with("ws://") || server.ip.starts_with("wss://");
    return {isWebSocket ? server.ip.substr(server.ip.rfind('/') + 1) : server.ip,
            server.port > 0 ? server.port : kWebPort};
}

Event<Shared<ServerInfo>>& ServerListDataHelper::onPingFinished()
{
    return Queue().finished;
}

ID64 ServerListDataHelper::Ping(Shared<ServerInfo> server)
{
    const auto ping = MakeShared<Measurement>(std::vector{std::move(server)});
    return ping->Start(ping);
}

int32_t ServerListDataHelper::PingAllAsync(std::vector<ID64>* taskIds)
{
    PingQueue& queue = Queue();
    const std::vector<std::vector<Shared<ServerInfo>>> groups = GroupByAddress(m_data ? m_data->serverList : Servers());
    if (groups.empty()) {
        return 0;
    }
    // The pings of an earlier round that have not started yet are this round's too.
    queue.waiting.clear();
    for (std::vector<Shared<ServerInfo>> group : groups) {
        queue.waiting.push_back(MakeShared<Measurement>(std::move(group)));
    }
    queue.startBeforeMS = Utils::GetSystemTicksMS64() + static_cast<int64_t>(kTimeoutSeconds * 1000);
    queue.roundSize = groups.size();
    m_pingTasks.clear();
    StartWaitingPings();
    if (taskIds) {
        taskIds->insert(taskIds->end(), m_pingTasks.begin(), m_pingTasks.end());
    }
    return static_cast<int32_t>(groups.size());
}

void ServerListDataHelper::StartWaitingPings()
{
    PingQueue& queue = Queue();
    if (!queue.waiting.empty() && Utils::GetSystemTicksMS64() >= queue.startBeforeMS) {
        ULogFile::sharedInstance().LogWarning(
            "Ping: {0} of the {1} addresses of the server list are not pinged: {2} are pinged at a time, and none "
            "starts after {3} s.",
            queue.waiting.size(), queue.roundSize, kPingsAtOnce, kTimeoutSeconds);
        queue.waiting.clear();
    }
    while (queue.open < kPingsAtOnce && !queue.waiting.empty()) {
        const Shared<Measurement> next = std::move(queue.waiting.front());
        queue.waiting.pop_front();
        const ID64 task = next->Start(next);
        if (valid() && task != ID64()) {
            sharedInstance()->m_pingTasks.push_back(task);
        }
    }
}

void ServerListDataHelper::DropWaitingPings()
{
    Queue().waiting.clear();
}

int32_t ServerListDataHelper::pingsOpen()
{
    return Queue().open;
}

bool ServerListDataHelper::isPingRunning() const
{
    return !Queue().waiting.empty() || std::ranges::any_of(m_pingTasks, IsAlive);
}

bool ServerListDataHelper::HasAnyPingFinished(std::span<const ID64> taskIds, bool defaultValue)
{
    return taskIds.empty() ? defaultValue : !std::ranges::all_of(taskIds, IsAlive);
}

} // namespace Launcher

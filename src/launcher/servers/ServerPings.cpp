#include "engine/core/Service.h"
#include "engine/platform/net/Ping.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "launcher/servers/ServerListDataHelper.h"

#include <algorithm>

namespace Launcher {

namespace {

constexpr float kServerPingsPollSeconds = 4;
constexpr float kTimeoutSeconds = 5;
constexpr int32_t kWebPort = 80;

struct PingEvents {
    BetterEvent<Shared<ServerInfo>> finished;
};

std::string AddressOf(const ServerInfo& server)
{
    const bool isWebSocket = server.ip.starts_with("ws://") || server.ip.starts_with("wss://");
    return isWebSocket ? server.ip.substr(server.ip.rfind('/') + 1) : server.ip;
}

/// One ping, kept by its two queued actions. It keeps the server's record, which may leave the list meanwhile.
struct Measurement {
    explicit Measurement(Shared<ServerInfo> target)
        : server(std::move(target)),
          address(AddressOf(*server)),
          probe(address, server->port > 0 ? server->port : kWebPort)
    {}

    bool Poll()
    {
        if (!probe.Poll()) {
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

    void Finish(int32_t milliseconds) const
    {
        if (AddressOf(*server) == address) {
            server->ping = milliseconds;
        }
        Utils::PCall([this] { ServerListDataHelper::onPingFinished().Invoke(server); });
    }

    Shared<ServerInfo> server;
    std::string address;
    Engine::Ping probe;
    int32_t startMS = Utils::GetSystemTicksMS();
    ID64 poll;
    ID64 timeout;
};

bool IsAlive(ID64 task)
{
    return DeferredActionQueue::IsAlive(task) == true;
}

} // namespace

BetterEvent<Shared<ServerInfo>>& ServerListDataHelper::onPingFinished()
{
    return Service<PingEvents>().finished;
}

ID64 ServerListDataHelper::Ping(Shared<ServerInfo> server)
{
    const auto ping = MakeShared<Measurement>(std::move(server));
    UDebug::Print("Ping '{0}'...", ping->address);
    ping->timeout = DeferredActionQueue::DelayAction([ping] { ping->GiveUp(); }, kTimeoutSeconds);
    ping->poll = DeferredActionQueue::PostTask([ping] { return ping->Poll(); }, kServerPingsPollSeconds);
    return ping->poll;
}

int32_t ServerListDataHelper::PingAllAsync(std::vector<ID64>* taskIds)
{
    std::vector<ID64> started;
    for (const Shared<ServerInfo>& server : m_data ? m_data->serverList : Servers()) {
        if (server->isOpen() && (!server->isDev() || UDebug::enabled())) {
            started.push_back(Ping(server));
        }
    }
    std::erase(started, ID64());
    if (taskIds) {
        taskIds->insert(taskIds->end(), started.begin(), started.end());
    }
    if (!started.empty()) {
        m_pingTasks = started;
    }
    return static_cast<int32_t>(started.size());
}

bool ServerListDataHelper::isPingRunning() const
{
    return std::ranges::any_of(m_pingTasks, IsAlive);
}

bool ServerListDataHelper::HasAnyPingFinished(std::span<const ID64> taskIds, bool defaultValue)
{
    return taskIds.empty() ? defaultValue : !std::ranges::all_of(taskIds, IsAlive);
}

} // namespace Launcher

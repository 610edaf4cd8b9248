/*
 * Opens the debug console to HTTP requests while the component is enabled. OnEnabled creates the
 * server, adds both routes and only then starts it, so that no request arrives before its route
 * exists. m_server is kept only if the start succeeded, which is why livePort can take a null
 * pointer to mean that nothing listens.
 */
#include "engine/platform/console/RemoteDebuggerServer.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/types/Register.h"
#include "engine/platform/console/DebugConsole.h"
#include "engine/platform/net/HttpServer.h"
#include "engine/platform/net/Url.h"

#include <fmt/format.h>

namespace Engine {

namespace {

void RunLine(const HttpRouteRequest& request, HttpRouteResponse& response)
{
    std::string heard;
    bool done = false;
    {
        // The inner block ends the listener before the answer is put together, so heard covers
        // just the time in which the line ran.
        const Log::Listener listener([&](const LogEntry& entry) { heard.append(entry.message).append("\n"); });
        done = DebugConsole::Run(Url::Unescape(request.match.at(1)));
    }
    // The log follows the failure mark, so the sender of an unknown command or a wrong argument
    // also sees the warning that explains it.
    response.Send(fmt::format("{}{}", done ? "" : "! refused or failed\n", heard));
}

void ListCommands(const HttpRouteRequest&, HttpRouteResponse& response)
{
    std::string list;
    for (const DebugConsole::Command& command : DebugConsole::commands()) {
        list.append(command.name).append("\t").append(command.help).append("\n");
    }
    response.Send(std::move(list));
}

} // namespace

ENGINE_REGISTER(RemoteDebuggerServer)
{
    type.Field("Port", &RemoteDebuggerServer::Port);
    type.Property("livePort", &RemoteDebuggerServer::livePort);
}

RemoteDebuggerServer::RemoteDebuggerServer() = default;

// Defined here, where HttpServer is a complete type, as the unique_ptr needs that to delete it.
RemoteDebuggerServer::~RemoteDebuggerServer() = default;

int32_t RemoteDebuggerServer::livePort() const
{
    return m_server ? m_server->port() : 0;
}

void RemoteDebuggerServer::OnEnabled()
{
    // Whoever reaches the port could run any command: a build for players never listens.
    if (!Application::profile().isDebugBuild) {
        Log::Warning("Remote debugger: not in a release build.");
        return;
    }
    m_server = std::make_unique<HttpServer>();
    m_server->AddRoute("^/console/run=(.+)$", "GET", true, &RunLine);
    m_server->AddRoute("^/console/commands$", "GET", true, &ListCommands);
    try {
        m_server->Start(Port);
        // Asks the server for the port, since Port may be 0.
        Log::Info(fmt::format("Remote debugger: http://127.0.0.1:{}/console/commands", m_server->port()));
    } catch (const std::exception& error) {
        Log::Warning(fmt::format("Remote debugger: port {}: {}", Port, error.what()));
        m_server.reset();
    }
}

void RemoteDebuggerServer::OnDisabled()
{
    m_server.reset();
}

} // namespace Engine

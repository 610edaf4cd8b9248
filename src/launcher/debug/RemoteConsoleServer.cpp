#include "launcher/debug/RemoteConsoleServer.h"

#include "engine/core/types/Register.h"
#include "engine/platform/net/HttpServer.h"
#include "kit/base/logging/LogFile.h"
#include "launcher/debug/SceneObjectRoutes.h"

namespace Launcher {

ENGINE_REGISTER(RemoteConsoleServer)
{
    type.Field("Port", &RemoteConsoleServer::Port);
    type.Property("livePort", &RemoteConsoleServer::livePort);
}

RemoteConsoleServer::RemoteConsoleServer() = default;

RemoteConsoleServer::~RemoteConsoleServer() = default;

int32_t RemoteConsoleServer::livePort() const
{
    return m_server ? m_server->port() : 0;
}

void RemoteConsoleServer::OnEnabled()
{
    m_server = std::make_unique<Engine::HttpServer>();
    SceneObjectRoutes::AddTo(*m_server);
    try {
        m_server->Start(Port);
        ULogFile::sharedInstance().Log("Remote console: http://127.0.0.1:{0}/", m_server->port());
    } catch (const std::exception& error) {
        // Another client on this machine may have the port: the game goes on without the console.
        ULogFile::sharedInstance().LogWarning("Remote console: port {0}: {1}", Port, error.what());
        m_server.reset();
    }
}

void RemoteConsoleServer::OnDisabled()
{
    m_server.reset();
}

} // namespace Launcher

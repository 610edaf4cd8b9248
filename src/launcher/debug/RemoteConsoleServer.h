#pragma once

#include "engine/scene/Behaviour.h"
#include "launcher/Launcher.h"

#include <memory>

namespace Engine {
class HttpServer;
}

namespace Launcher {

/// Serves the remote console's routes over HTTP while it is enabled, on the loopback interface. The boot adds it in
/// debug mode only.
class RemoteConsoleServer final : public Behaviour {
    ENGINE_TYPE(RemoteConsoleServer, Behaviour);

public:
    static constexpr int32_t kDefaultPort = 32416;
    static constexpr std::string_view kHostName = "[RemoteConsole]";

    RemoteConsoleServer();
    ~RemoteConsoleServer() override;

    /// The port it listens on; 0 while it does not.
    int32_t livePort() const;

    /// 0 takes a free one.
    int32_t Port = kDefaultPort;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::unique_ptr<Engine::HttpServer> m_server;
};

} // namespace Launcher

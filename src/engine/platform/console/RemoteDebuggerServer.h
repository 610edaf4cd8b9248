#pragma once

#include "engine/scene/Behaviour.h"

#include <memory>

namespace Engine {

class HttpServer;

/// Runs console lines sent from a developer's machine, on the loopback interface, while it is enabled, and in debug
/// builds only: "GET /console/run=<line>" runs the escaped line at the next frame and answers with what was logged
/// meanwhile; "GET /console/commands" lists the commands.
class RemoteDebuggerServer final : public Behaviour {
    ENGINE_TYPE(RemoteDebuggerServer, Behaviour);

public:
    static constexpr int32_t kDefaultPort = 32417;

    RemoteDebuggerServer();
    ~RemoteDebuggerServer() override;

    /// The port it listens on; 0 while it does not.
    int32_t livePort() const;

    /// 0 takes a free one.
    int32_t Port = kDefaultPort;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::unique_ptr<HttpServer> m_server;
};

} // namespace Engine

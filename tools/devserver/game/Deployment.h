#pragma once

#include "devserver/http/ContentServer.h"
#include "engine/Runtime.h"
#include "engine/core/Bytes.h"

namespace DevServer {

/// What the server shares with the client, taken from the client's own package: the tables and the receive key. It is
/// the process's run of the engine, so a program that has one already loads the tables itself.
class Deployment {
public:
    /// `workFolder` takes the unpacked tables. Throws when the package cannot be read.
    Deployment(const std::filesystem::path& package, const std::filesystem::path& workFolder);

    const Engine::Bytes& receiveKey() const { return m_receiveKey; }
    /// What signs the clients' posts of their logs.
    const std::string& logUploadKey() const { return m_logUploadKey; }

private:
    Engine::Runtime m_runtime;
    Engine::Bytes m_receiveKey;
    std::string m_logUploadKey;
};

/// Serves "ServerList.json", for every platform, region and version, with the game server at these ports.
void AnnounceGameServer(ContentServer& server, uint16_t tcpPort, uint16_t webSocketPort);

} // namespace DevServer

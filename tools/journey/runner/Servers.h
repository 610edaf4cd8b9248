#pragma once

#include "devserver/http/ContentServer.h"
#include "journey/Verbs.h"

#include <filesystem>
#include <optional>

namespace Journey {

/// A journey's own development servers, on free loopback ports. They outlast the client's restarts.
// TODO(GameServer): run the game server here too, announce it in the server list, and give it its verbs.
class Servers {
public:
    explicit Servers(std::filesystem::path contentFolder);

    const std::string& contentUrl() const { return m_contentUrl; }

    /// What a journey finds in its table `server`.
    Verbs MakeVerbs();

private:
    DevServer::ContentServer& content();
    void StartContent(const Engine::Value& folder);
    void AddContentFault(const Engine::Value& description);
    Engine::Value TakeContentRequests();

    std::filesystem::path m_contentFolder;
    std::optional<DevServer::ContentServer> m_content;
    uint16_t m_contentPort = 0;
    std::string m_contentUrl;
};

} // namespace Journey

#pragma once

#include "devserver/game/Deployment.h"
#include "devserver/game/GameServer.h"
#include "devserver/http/ContentServer.h"
#include "devserver/http/LogUploads.h"
#include "engine/core/Log.h"
#include "journey/Verbs.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

namespace Journey {

/// A journey's own development servers, on free loopback ports. They outlast the client's restarts.
class Servers {
public:
    /// `content` is what the packer wrote. The saves go into `workFolder`.
    Servers(const std::filesystem::path& content, const std::filesystem::path& workFolder);

    const std::string& contentUrl() const { return m_contentUrl; }

    /// The game server's clock follows the client's driven one.
    void SetElapsedSeconds(double seconds);
    /// Throws when the game server has logged an error since the last call.
    void CheckNoErrors();

    /// What a journey finds in its table `server`.
    Verbs MakeVerbs();

private:
    DevServer::ContentServer& content();
    void StartContent(const Engine::Value& folder);
    /// Serves that text as the server list, or the game server's own list again for none.
    void ServeServerList(const Engine::Value& text);
    void PublishPatch(const Engine::Value& edits);
    void AddContentFault(const Engine::Value& description);
    Engine::Value TakeContentRequests();
    Engine::Value LogUploads() const;

    DevServer::GameServer& game();
    void StartGame();
    void AddGameFault(const Engine::Value& description);
    void SendEveryTextAs(const Engine::Value& text);
    Engine::Value TakeGameRequests();
    Engine::Value TakeGameAnswers();
    Engine::Value ReadNewestAccount();
    Engine::Value ReadSave(const Engine::Value& name);
    Engine::Value ReadWorldSave(const Engine::Value& name);
    void WriteSaves(const Engine::Value& statesByName);
    void WriteWorldSaves(const Engine::Value& statesByName);
    void NoteError(const Engine::LogEntry& entry);
    /// Keeps a thread of the servers' process busy for so many seconds of the machine's time, as a request that takes
    /// long to answer does.
    void WorkFor(double seconds);

    std::mutex m_errorMutex;
    std::string m_firstError;
    Engine::Log::Listener m_log{[this](const Engine::LogEntry& entry) { NoteError(entry); }};

    DevServer::Deployment m_deployment;
    DevServer::LogUploads m_logUploads;
    std::atomic<int64_t> m_unixMilliseconds = 0;
    DevServer::GameServerOptions m_gameOptions;
    /// What the game server sends every text that a player reads as, for as long as the journey lasts; none: each as it
    /// is.
    std::optional<std::string> m_everyText;
    std::optional<DevServer::GameServer> m_game;

    std::filesystem::path m_patchFolder;
    std::vector<std::filesystem::path> m_patches;
    std::filesystem::path m_contentFolder;
    std::optional<DevServer::ContentServer> m_content;
    uint16_t m_contentPort = 0;
    std::string m_contentUrl;

    std::atomic<bool> m_worked = false;
    std::jthread m_worker;
};

} // namespace Journey

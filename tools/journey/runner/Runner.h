#pragma once

#include "journey/runner/ClientProcess.h"
#include "journey/runner/Servers.h"
#include "journey/runner/SmallDisk.h"

#include <filesystem>

namespace Journey {

struct RunnerOptions {
    std::filesystem::path journey;
    std::filesystem::path verbsFile;

    /// What the packer wrote: the package, and the content server's folder.
    std::filesystem::path content;

    /// Without one, only a failure is pictured, beside the build's content.
    std::filesystem::path shots;

    bool watches = false;
    bool printsLog = false;

    /// Walks the canvases at every picture, and fails where a skipped walk would have drawn a stale one.
    bool checksWalks = false;

    /// Where to write, at the end, every window that opened and for what (SeenWindows).
    std::filesystem::path windows;
};

/// Plays one journey, with a fresh data folder and servers of its own.
class Runner {
public:
    explicit Runner(RunnerOptions options);
    ~Runner();

    /// Returns whether it passed, having said so or why not.
    bool Play();

private:
    Verbs MakeVerbs();
    void Start(const Engine::Value& given);
    void Quit();
    Engine::Value Ask(const Engine::Value& request);
    std::filesystem::path Screenshot(const std::filesystem::path& folder, std::string_view name);
    void ReportFailure(std::string_view reason);

    bool hasClient() const { return m_client && m_client->isRunning(); }
    /// The client's data folder: the scratch folder, or the small disk's once there is one.
    std::filesystem::path clientFolder() const { return m_disk ? m_disk->dataFolder() : m_dataFolder; }
    SmallDisk& disk();

    RunnerOptions m_options;
    std::filesystem::path m_dataFolder;
    Servers m_servers;
    ClientLog m_log;
    SeenWindows m_windows;
    std::optional<ClientProcess> m_client;
    std::optional<SmallDisk> m_disk;

    /// Of the game's clock, over all its runs: a restart does not turn the calendar back.
    double m_elapsedSeconds = 0;
};

} // namespace Journey

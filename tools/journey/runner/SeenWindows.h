#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace Journey {

/// The windows that a journey's clients opened, each with the most telling of the causes it opened for: "tap" (the
/// game opened it after a player's touch), "game" (by itself, before any) or "script" (the script opened it, or a
/// tester's panel did).
class SeenWindows {
public:
    void Add(const std::string& id, const std::string& cause);

    /// By id.
    const std::map<std::string, std::string>& causes() const { return m_causes; }

    /// A line for each, as "MailWindow tap", by id.
    void Write(const std::filesystem::path& file) const;

private:
    std::map<std::string, std::string> m_causes;
};

} // namespace Journey

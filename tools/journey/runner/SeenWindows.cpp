/*
 * Keeps one cause for each window id, the highest ranked that it was opened for, and writes them
 * out in the order of the ids.
 */
#include "journey/runner/SeenWindows.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

namespace Journey {

namespace {

// The position is the rank: "script" gives way to a later "tap", while "tap" stays when "game"
// follows.
constexpr std::array<std::string_view, 3> kCauses{"script", "game", "tap"};

size_t RankOf(std::string_view cause)
{
    const auto found = std::ranges::find(kCauses, cause);
    if (found == kCauses.end()) {
        throw std::invalid_argument("a window opened for an unknown cause: " + std::string(cause));
    }
    return static_cast<size_t>(found - kCauses.begin());
}

} // namespace

void SeenWindows::Add(const std::string& id, const std::string& cause)
{
    // Ranked before the insertion, so an unknown cause throws without leaving an entry.
    const size_t rank = RankOf(cause);
    const auto [known, isNew] = m_causes.try_emplace(id, cause);
    if (!isNew && RankOf(known->second) < rank) {
        known->second = cause;
    }
}

void SeenWindows::Write(const std::filesystem::path& file) const
{
    std::ofstream out(file);
    for (const auto& [id, cause] : m_causes) {
        out << id << ' ' << cause << '\n';
    }
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace Journey

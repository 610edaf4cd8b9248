#pragma once

#include "engine/core/Bytes.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace Pack {

/// Keeps what is slow to make, under a digest of everything that it is made from and of the code that made it.
/// Any thread may use it.
class Cache {
public:
    explicit Cache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    Engine::Bytes Get(std::string_view inputs, const std::function<Engine::Bytes()>& make);

    /// How many results were not there.
    size_t madeCount() const { return m_madeCount; }

    /// Deletes what this run did not ask for.
    void Prune() const;

private:
    std::filesystem::path m_folder;
    std::mutex m_mutex;
    std::set<std::filesystem::path> m_used;
    size_t m_madeCount = 0;
};

/// A text that changes whenever the file does, without reading it.
std::string StampOf(const std::filesystem::path& file);

} // namespace Pack

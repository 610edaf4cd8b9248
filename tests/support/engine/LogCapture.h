#pragma once

#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace Testing {

/// Keeps what any thread logs while it lives, in place of the console.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    /// How many entries hold that text.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }

    /// Takes out the entries that hold that text, as expected ones, and returns how many there were.
    int Take(std::string_view text);

    /// Where the log stands now: what is logged after lies past the mark, whatever is taken before it.
    size_t Mark() const;
    /// The entries logged past the mark that hold that text, in their order.
    std::vector<std::string> Since(size_t mark, std::string_view text) const;

    /// The errors and exceptions that have not been taken.
    std::vector<std::string> errors() const;

    void Clear();

    /// For logs that do not pass through the engine's.
    void Add(Engine::LogLevel level, std::string_view message);

private:
    /// A message lies in the kept text, so that what a test or a benchmark counts of the heap is not the capture's.
    struct Entry {
        Engine::LogLevel level;
        size_t begin;
        size_t size;
    };

    std::string_view MessageOf(const Entry& entry) const;

    mutable std::mutex m_mutex;
    std::string m_text;
    std::vector<Entry> m_entries;
    Engine::Log::Listener m_listener;
};

} // namespace Testing

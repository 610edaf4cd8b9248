#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenKit {

/// What the program is busy with, for error reports and the watchdog. All threads share the one stack.
class FunctionCallStack {
public:
    struct Info {
        std::string_view path;
        int32_t line = 0;
        /// Chosen by whoever opened the scope, such as a message's id.
        int32_t id = 0;
        int32_t guid = 0;
        std::string extra;
    };

    static FunctionCallStack& sharedInstance();

    /// The entries, newest first; empty when there are none.
    std::string Dump(bool compact) const;
    /// An entry for which `match` throws does not match.
    bool Exists(const std::function<bool(const Info&)>& match) const;

    /// Forgets every entry and records again, for a new run.
    void Reset();

private:
    friend class FunctionCallStackScope;

    /// The entry's identity; 0 while recording is off.
    int32_t Push(Info info);
    void Pop(int32_t guid);
    bool Remove(int32_t guid);
    std::vector<Info> Snapshot() const;

    mutable std::mutex m_mutex;
    std::vector<Info> m_stack;
    int32_t m_lastGuid = 0;
    bool m_disabled = false;
};

/// Keeps one entry on the `FunctionCallStack`. A scope that may outlast newer ones ends with `Remove`.
class FunctionCallStackScope {
public:
    explicit FunctionCallStackScope(std::string extra = {},
                                    std::source_location where = std::source_location::current());
    explicit FunctionCallStackScope(int32_t id, std::string extra = {},
                                    std::source_location where = std::source_location::current());
    FunctionCallStackScope(const FunctionCallStackScope&) = delete;
    FunctionCallStackScope& operator=(const FunctionCallStackScope&) = delete;
    ~FunctionCallStackScope() { Dispose(); }

    /// Pops the entry if it is the newest. Once more than 256 have piled up, recording stops for the rest of the run.
    void Dispose();
    /// Takes the entry out wherever it lies.
    bool Remove();

private:
    int32_t m_guid;
};

} // namespace OrvenKit

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The report of a crash in an earlier run.
struct CrashReport {
    /// Tells the reports apart.
    std::string id;
    int64_t unixMilliseconds = 0;
    std::string text;
};

/// Reports of crashes, kept in the data folder from the run that crashed until somebody takes them away. Main thread
/// only, apart from `Record`, which a dying thread may call.
namespace CrashReports {

/// Oldest first.
std::vector<CrashReport> All();
void Record(std::string_view text);
/// False when there was no such report.
bool Remove(const CrashReport& report);
void RemoveAll();

} // namespace CrashReports

} // namespace Engine

/*
 * Keeps each crash report in a text file of its own, whose name carries the time and a serial
 * number. Record writes one, All reads them back in the order of the times in their names, and
 * Remove finds the file by its name, which serves as the id. The folder is the only state, so
 * nothing has to be loaded first.
 */
#include "engine/platform/CrashReports.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <filesystem>

namespace Engine::CrashReports {

namespace {

constexpr std::string_view kFolder = "CrashReports";
constexpr std::string_view kCrashReportsPrefix = "crash-";
constexpr std::string_view kSuffix = ".txt";

std::filesystem::path Folder()
{
    return std::filesystem::path(Application::info().dataDir) / kFolder;
}

} // namespace

std::vector<CrashReport> All()
{
    std::vector<CrashReport> reports;
    std::error_code error;
    // With the error code, a folder that does not exist yet gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !name.starts_with(kCrashReportsPrefix) || !name.ends_with(kSuffix)) {
            continue;
        }
        // "crash-1700-0.txt" leaves "1700-0", and the part before the dash is the time.
        const std::string stamp =
            name.substr(kCrashReportsPrefix.size(), name.size() - kCrashReportsPrefix.size() - kSuffix.size());
        CrashReport report{name, 0, {}};
        // A stamp that is no number leaves the time at 0 and the text empty. When only the reading
        // fails, the time is already set.
        try {
            report.unixMilliseconds = std::stoll(stamp.substr(0, stamp.find('-')));
            report.text = Files::ReadText(entry.path());
        } catch (const std::exception&) {
            // A report that cannot be read is still there to be removed.
        }
        reports.push_back(std::move(report));
    }
    // Equal times fall back to the id, so the order does not depend on how the folder is listed.
    std::ranges::sort(reports, [](const CrashReport& a, const CrashReport& b) {
        return std::tie(a.unixMilliseconds, a.id) < std::tie(b.unixMilliseconds, b.id);
    });
    return reports;
}

void Record(std::string_view text)
{
    const int64_t now = Clock::UnixMilliseconds();
    std::filesystem::create_directories(Folder());
    // A second report in the same millisecond finds serial 0 taken and goes on to serial 1.
    for (int32_t serial = 0;; ++serial) {
        const std::filesystem::path file = Folder() / (std::string(kCrashReportsPrefix) + std::to_string(now) + "-" +
                                                       std::to_string(serial) + std::string(kSuffix));
        if (!std::filesystem::exists(file)) {
            Files::WriteAtomically(file, AsBytes(text));
            return;
        }
    }
}

bool Remove(const CrashReport& report)
{
    // Joined to the folder, an id with a slash could name a path elsewhere, and an empty one would
    // name the folder itself.
    if (report.id.empty() || report.id.find('/') != std::string::npos) {
        return false;
    }
    std::error_code error;
    // The error code turns a failed removal into false too, without an exception.
    return std::filesystem::remove(Folder() / report.id, error);
}

void RemoveAll()
{
    for (const CrashReport& report : All()) {
        Remove(report);
    }
}

} // namespace Engine::CrashReports

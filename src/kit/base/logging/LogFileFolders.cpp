/*
 * Names each run's folder after the present time, and later finds expired folders by the shape and
 * order of those names alone. No file time is consulted, so the pattern, the shape check and the
 * text comparison depend on each other and must change together.
 */
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/LogGroup.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/time/DateTime.h"

#include <algorithm>

namespace OrvenKit {
namespace {

constexpr std::string_view kRunFolderPattern = "yyyy-MM-dd HH-mm-ss (ffff)";
constexpr int64_t kLogLifetime = 7 * DateTime::kTicksPerDay;

std::string_view LogFileFoldersNameOf(std::string_view path)
{
    return path.substr(path.rfind('/') + 1);
}

bool IsRunFolder(const std::string& path)
{
    // `equal` compares lengths too, so "2024-01-05 09-03-07 (1234)" passes and the same name with
    // a suffix does not.
    return std::ranges::equal(LogFileFoldersNameOf(path), kRunFolderPattern, [](char c, char wanted) {
        const bool wantsDigit = Text::Contains("yMdHmsf", {&wanted, 1});
        return wantsDigit ? c >= '0' && c <= '9' : c == wanted;
    });
}

/// Not every file system keeps a time of creation, but a run's folder is named after its own.
void RemoveIfExpired(const std::string& folder)
{
    const std::string oldestKept = DateTime::Now().AddTicks(-kLogLifetime).ToString(kRunFolderPattern);
    // Fixed-width fields from year down to fraction make text order the order of time. The name is
    // tested first, so the files of a folder that stays are never opened.
    if (LogFileFoldersNameOf(folder) < oldestKept &&
        std::ranges::none_of(FileUtils::GetFileList(folder, {}, true), LogGroup::IsInUse)) {
        FileUtils::RemoveTree(folder, true);
    }
}

} // namespace

std::string LogFile::ROOT()
{
    return ProjectPath::LOG_ROOT();
}

std::string LogFile::GetFormatedTimeText()
{
    return DateTime::Now().ToString(kRunFolderPattern);
}

void LogFile::ClearOldLogs()
{
    Engine::Log::Info("Clear expired logs...");
    Guard([] {
        for (const std::string& folder : FileUtils::GetDirectoryList(ROOT(), IsRunFolder, true)) {
            Guard([&folder] { RemoveIfExpired(folder); });
        }
        Engine::Log::Info("Clear expired logs succeess.");
    });
    Engine::Log::Info("Clear expired logs done.");
}

} // namespace OrvenKit

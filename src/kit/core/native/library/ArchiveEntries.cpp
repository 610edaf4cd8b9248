#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/library/Common.h"

#include <algorithm>
#include <atomic>

namespace OrvenKit::NativeCore {
namespace {

namespace fs = std::filesystem;
using namespace Library;
using DLLAPI::UnzipArgs;

/// The rest of the name, if the folder holds it or the pattern matches it.
std::optional<std::string_view> Below(std::string_view folder, std::string_view name)
{
    if (StringUtils::ContainsWildcardChar(folder)) {
        return StringUtils::MatchWildcard(name, folder) ? std::optional(name) : std::nullopt;
    }
    if (folder.ends_with('/')) {
        folder.remove_suffix(1);
    }
    if (folder.empty() || !name.starts_with(folder) || !name.substr(folder.size()).starts_with('/')) {
        return std::nullopt;
    }
    return name.substr(folder.size() + 1);
}

/// Nothing for an entry that is not wanted.
std::optional<std::string_view> OutputName(const ZipEntry& entry, const UnzipArgs& args)
{
    const auto holdsEntry = [&](const std::string& folder) { return Below(folder, entry.name).has_value(); };
    if (entry.isFolder() || std::ranges::any_of(args.excludeDirs, holdsEntry)) {
        return std::nullopt;
    }
    if (std::ranges::all_of(args.srcDirs, &std::string::empty)) {
        return entry.name;
    }
    const auto source = std::ranges::find_if(args.srcDirs, holdsEntry);
    if (source == args.srcDirs.end()) {
        return std::nullopt;
    }
    return args.useSubUnzipPath ? Below(*source, entry.name) : std::string_view(entry.name);
}

fs::path PathInside(const char* folder, std::string_view name)
{
    if (!Files::IsSafeRelativeName(name)) {
        Fail(std::errc::permission_denied);
    }
    return fs::path(folder) / name;
}

/// Callers take a file that exists for a whole one, so it gets its name last.
void Extract(const ZipReader& zip, const ZipEntry& entry, const fs::path& target, int32_t usage,
             const std::function<void(int32_t)>& onWritten)
{
    // Two threads may be asked for one entry.
    static std::atomic<uint32_t> serial = 0;

    RequireDiskSpace(usage, CheckedSize(entry.size), nullptr);
    const fs::path unfinished = target.string() + ".unzip" + std::to_string(++serial);
    try {
        {
            File file(unfinished, File::Mode::Replace);
            zip.Read(entry, [&](ByteView piece) {
                file.Write(piece);
                onWritten(CheckedSize(piece.size()));
            });
            file.Sync();
        }
        fs::rename(unfinished, target);
    } catch (const std::exception&) {
        std::error_code ignored;
        fs::remove(unfinished, ignored);
        throw;
    }
}

void ExtractAll(const ZipReader& zip, const char* outPath, int32_t usage, const UnzipArgs& args,
                DLLAPI::UnzipTotals& totals)
{
    // Every name is checked before anything is written.
    std::vector<std::pair<const ZipEntry*, std::string>> wanted;
    for (const ZipEntry& entry : zip.entries()) {
        if (const auto name = OutputName(entry, args)) {
            wanted.emplace_back(&entry, PathInside(outPath, *name));
            totals.totalBytes = CheckedSize(uint64_t{0} + totals.totalBytes + CheckedSize(entry.size));
            ++totals.fileCount;
        }
    }
    if (args.scanOnly) {
        return;
    }
    for (const auto& [entry, target] : wanted) {
        Extract(zip, *entry, target, usage, [&](int32_t bytes) {
            totals.totalWroteBytes += bytes;
            if (args.onProgress) {
                args.onProgress(target, totals.totalWroteBytes);
            }
        });
    }
}

const ZipEntry& EntryOf(const DLLAPI::ZipHandle& zip, const char* name)
{
    const ZipEntry* entry = zip ? zip->Find(name) : nullptr;
    if (entry == nullptr) {
        Fail(std::errc::no_such_file_or_directory);
    }
    return *entry;
}

} // namespace

int32_t DLLAPI::OrvenKit_Unzip(const char* zipFilePath, const char* outPath, int32_t usage, const UnzipArgs& args,
                               UnzipTotals& totals)
{
    if (args.onBegin) {
        args.onBegin();
    }
    const int32_t result = Attempt(kFailed, [&] {
        ExtractAll(ZipReader(fs::path(zipFilePath)), outPath, usage, args, totals);
        return 0;
    });
    const int error = errno;
    if (args.onEnd) {
        args.onEnd();
    }
    errno = error;
    return result;
}

DLLAPI::ZipHandle DLLAPI::OrvenKit_ZipOpen(const char* zipFilePath)
{
    return Attempt(ZipHandle(), [&] { return std::make_shared<const ZipReader>(fs::path(zipFilePath)); });
}

int32_t DLLAPI::OrvenKit_ZipFileSize(const ZipHandle& zip, const char* name)
{
    return Attempt(kFailed, [&] { return CheckedSize(EntryOf(zip, name).size); });
}

int32_t DLLAPI::OrvenKit_UnzipFile(const ZipHandle& zip, const char* name, const char* path, bool flatten,
                                   int32_t usage)
{
    return Attempt(kFailed, [&] {
        const ZipEntry& entry = EntryOf(zip, name);
        const std::string outputName = flatten ? fs::path(entry.name).filename().string() : entry.name;
        int32_t written = 0;
        Extract(*zip, entry, PathInside(path, outputName), usage, [&](int32_t bytes) { written += bytes; });
        return written;
    });
}

} // namespace OrvenKit::NativeCore

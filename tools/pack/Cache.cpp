/*
 * Looks up a result by digest, makes and stores it on a miss, and remembers each file asked for so
 * that Prune can spare it.
 */
#include "pack/Cache.h"

#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "pack/output/Folders.h"

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

/// Written by the build.
extern const char kCodeDigest[];

Bytes Cache::Get(std::string_view inputs, const std::function<Bytes()>& make)
{
    const std::filesystem::path file = m_folder / Md5::Hex(kCodeDigest + std::string(inputs));
    std::optional<Bytes> result = Files::TryRead(file);
    const bool isNew = !result;
    if (isNew) {
        // Made outside the lock, so that slow work on several threads overlaps.
        result = make();
    }

    const std::scoped_lock lock(m_mutex);
    // Hits are noted too, or Prune would delete them.
    m_used.insert(file);
    if (isNew) {
        Files::WriteAtomically(file, *result);
        ++m_madeCount;
    }
    return std::move(*result);
}

void Cache::Prune() const
{
    RemoveFilesExcept(m_folder, m_used);
}

std::string StampOf(const std::filesystem::path& file)
{
    std::error_code missing;
    // With the error code, a missing file yields a stamp instead of an exception.
    return fmt::format("{} {} {}", file.string(), std::filesystem::file_size(file, missing),
                       std::filesystem::last_write_time(file, missing).time_since_epoch().count());
}

} // namespace Pack

#include "pack/Cache.h"

#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "pack/output/Folders.h"

#include <dlfcn.h>
#include <fmt/format.h>

namespace Pack {

using namespace Engine;

namespace {

/// The shared library that holds this code or, in a static build, the program.
std::filesystem::path OwnBinary()
{
    Dl_info info{};
    const bool isFound = dladdr(reinterpret_cast<const void*>(&OwnBinary), &info) != 0;
    return isFound && std::string_view(info.dli_fname).ends_with(".so") ? info.dli_fname : "/proc/self/exe";
}

} // namespace

Cache::Cache(std::filesystem::path folder) : m_folder(std::move(folder)), m_packerStamp(StampOf(OwnBinary())) {}

Bytes Cache::Get(std::string_view inputs, const std::function<Bytes()>& make)
{
    const std::filesystem::path file = m_folder / Md5::Hex(m_packerStamp + std::string(inputs));
    std::optional<Bytes> result = Files::TryRead(file);
    const bool isNew = !result;
    if (isNew) {
        result = make();
    }

    const std::scoped_lock lock(m_mutex);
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
    return fmt::format("{} {} {}", file.string(), std::filesystem::file_size(file, missing),
                       std::filesystem::last_write_time(file, missing).time_since_epoch().count());
}

} // namespace Pack

/*
 * Lists the entries of a zip package once, in the constructor, and then serves Read from that
 * index. The index holds views and pointers into the entries of the zip reader, so the reader must
 * stay unchanged for as long as the index is used.
 */
#include "kit/base/runtime/files/AndroidPackage.h"

#include "engine/core/Application.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit {
namespace {

constexpr std::string_view kAssetsFolder = "assets/";

} // namespace

AndroidPackage::AndroidPackage(const std::string& path, bool cacheAll) : m_allCached(cacheAll)
{
    if (path.empty()) {
        ULogFile::sharedInstance().LogError("StreamingAssetsLoader_Android.ctor fail.");
        ULogFile::sharedInstance().Flush();
        Application::Quit(-1);
        return;
    }
    Utils::PCall([&] {
        m_zipFile.emplace(path);
        Index();
    });
}

std::optional<Bytes> AndroidPackage::Read(std::string_view name) const
{
    const auto entry = m_entries.find(name);
    // An entry can be in the index only if the zip was opened, so the reader exists here.
    return entry == m_entries.end() ? std::nullopt : std::optional(m_zipFile->Read(*entry->second));
}

void AndroidPackage::Index()
{
    for (const ZipEntry& entry : m_zipFile->entries()) {
        if (entry.isFolder() || !entry.name.starts_with(kAssetsFolder)) {
            continue;
        }
        const std::string_view name = std::string_view(entry.name).substr(kAssetsFolder.size());
        // Without full caching "assets/a.txt" is kept as "a.txt", while "assets/Lua/b.txt" is left
        // out.
        if ((m_allCached || !Text::Contains(name, "/")) && !m_entries.emplace(name, &entry).second) {
            throw ZipError("Two entries differ only in letter case: " + entry.name);
        }
    }
}

} // namespace OrvenKit

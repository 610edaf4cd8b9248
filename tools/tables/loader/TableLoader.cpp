/*
 * Carries table data from disk to the runtime classes. Source files are gathered into a map by
 * relative path; finished datasets are written to a folder that becomes the Lua database root, and
 * what was loaded earlier is dropped. Filling the caches comes after serving, which would
 * otherwise empty them again.
 */
#include "tables/loader/TableLoader.h"

#include "engine/platform/Files.h"
#include "game/tables/runtime/DBCache.h"
#include "game/tables/runtime/TextBank.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/lua/LuaStartup.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "kit/core/patch/InstalledFiles.h"

namespace Pack {

using namespace OrvenKit;
using DBConfig::DBCache;

TextFiles ReadTableSources(const std::filesystem::path& content)
{
    TextFiles sources;
    for (const char* folder : {"tables", "texts"}) {
        // With an error code, a folder that can't be opened gives an empty range instead of
        // throwing.
        std::error_code missing;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(content / folder, missing)) {
            if (entry.is_regular_file()) {
                // Keys keep the folder, as in "texts/a.csv".
                sources.emplace(entry.path().lexically_relative(content), Files::ReadText(entry.path()));
            }
        }
    }
    return sources;
}

void ServeDatasets(const TextFiles& datasets, const std::filesystem::path& folder)
{
    const std::filesystem::path installed = ProjectPath::persistentDataPath_StreamingAssets();
    // Compares paths without touching the disk: a sibling folder gives a path starting with "..",
    // which isn't recorded.
    const std::filesystem::path below = folder.lexically_relative(installed);
    std::vector<std::string> written;
    for (const auto& [name, content] : datasets) {
        Files::WriteText(folder / name, content);
        written.push_back((below / name).generic_string());
    }
    // Datasets put in the transferred copy are installed ones, which are run only as they were recorded.
    if (!below.empty() && *below.begin() != "..") {
        InstalledFiles::Record(written);
    }
    LuaStartup::Ensure();
    LuaDatabase::SetROOT(folder);
    // Unloading follows the writes and the new root, so later loads find the new files.
    LuaDatabase::sharedInstance()->UnloadAll();
    DBConfig::DBHelper::ForgetTextBank();
    for (const DBConfig::AnyTable* table : DBCache::tables()) {
        table->ClearCache();
    }
}

void CacheAllTables()
{
    for (int32_t index = 0; index < DBCache::tables().Length(); ++index) {
        DBCache::cacheActions(index);
    }
}

} // namespace Pack

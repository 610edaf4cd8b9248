/*
 * Loads named JSON configurations on first use and hands out references to the cached result.
 * Look-ups pass through `PackageConfigFind`, which normalises the name, asks the shared `Cache`
 * and loads on a miss. Unloading removes just the index entry, so the next look-up reads the file
 * again while older references keep the old content.
 */
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

#include <deque>
#include <map>

namespace OrvenKit::ApplicationStreamingAssetsLoader::Config {
namespace {

struct Cache {
    /// Unloaded items stay, because callers hold references into them.
    std::deque<Item> items;
    // By normalised name. The pointers stay good because a deque does not move its elements when
    // one is added at the end.
    std::map<std::string, Item*, std::less<>> loaded;
};

// An empty name and any casing of the global key share one entry. Other names keep their casing.
std::string Normalised(std::string_view name)
{
    return std::string(name.empty() || Text::EqualsIgnoreCase(name, Key_Global) ? Key_Global : name);
}

Item PackageConfigLoad(const std::string& name, bool isMandatory)
{
    LogFile& log = ULogFile::sharedInstance();
    log.Log("ApplicationStreamingAssetsLoader.Config.Load: '{0}'\n{1}", name,
            UDebug::enabled() ? UDebug::GetCallStack() : std::string());

    Item item{.name = name};
    const StreamingAssetsLoader::FallbackToBuiltinResources fallback;
    const std::string fileName = Text::Contains(name, ".") ? name : name + std::string(Ext);
    const std::string text = StreamingAssetsLoader::LoadText(fileName, item.builtin, item.location, true, true);
    if (!text.empty()) {
        Utils::PCall([&] { item.json = Json::Parse(text); });
    }
    // Text that does not parse to a map is always logged, a missing file only if mandatory.
    // Callers get a map in each case.
    if (!item.json.isMap()) {
        if (isMandatory || !text.empty()) {
            log.LogError("ApplicationStreamingAssetsLoader: config '{0}' does not exist!", name);
        }
        item.json = Value::Map();
    }
    item.json.Set("__name__", name);
    item.text = text;
    return item;
}

Item& PackageConfigFind(std::string_view name, bool isMandatory)
{
    Cache& cache = Service<Cache>();
    const std::string key = Normalised(name);
    if (const auto found = cache.loaded.find(key); found != cache.loaded.end()) {
        return *found->second;
    }
    Item& item = cache.items.emplace_back(PackageConfigLoad(key, isMandatory));
    // A failed load is cached as well, so it is not tried again, whatever `isMandatory` says,
    // until the name is unloaded.
    cache.loaded[key] = &item;
    return item;
}

} // namespace

Value& Get(std::string_view name, bool isMandatory)
{
    return PackageConfigFind(name, isMandatory).json;
}

const Item& GetItem(std::string_view name)
{
    return PackageConfigFind(name, true);
}

Value& global()
{
    return Get(Key_Global);
}

Value& locale()
{
    return Get(Key_Locale);
}

std::string Unload(std::string_view name)
{
    const std::string key = Normalised(name);
    // Gives the normalised key if it was loaded, otherwise an empty string.
    return Service<Cache>().loaded.erase(key) > 0 ? key : std::string();
}

int32_t RemoveAllNonBuiltinConfigs()
{
    const auto isPatched = [](const auto& entry) { return !entry.second->builtin; };
    return static_cast<int32_t>(std::erase_if(Service<Cache>().loaded, isPatched));
}

bool IsDirty(std::string_view name)
{
    return !Service<Cache>().loaded.contains(Normalised(name));
}

} // namespace OrvenKit::ApplicationStreamingAssetsLoader::Config

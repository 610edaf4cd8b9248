#include "game/tables/runtime/DBAutoLoadList.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

namespace DBConfig::DBAutoLoadList {

using namespace OrvenKit;
namespace Config = ApplicationStreamingAssetsLoader::Config;

namespace {

constexpr std::string_view kConfigName = "DBList";

int32_t ParseFlags(std::string_view letters)
{
    int32_t flags = 0;
    for (const std::string& letter : Text::Split(Text::ToLower(letters), ',')) {
        flags |= (letter == "c" ? Flags::Rows : 0) | (letter == "l" ? Flags::Lua : 0);
    }
    return flags;
}

/// Of two names that differ only in case, the one with the small letter comes first.
bool ComesBefore(const Value::Entry& a, const Value::Entry& b)
{
    const int order = Text::CompareIgnoreCase(a.key, b.key);
    return order != 0 ? order < 0 : a.key > b.key;
}

struct LoadList {
    LoadList()
    {
        const Value listed = Config::Get(kConfigName)["loadlist"];
        Config::Unload(kConfigName);
        Value::Map entries = listed.isMap() ? listed.AsMap() : Value::Map();
        std::ranges::stable_sort(entries, ComesBefore);
        for (const auto& [name, value] : entries) {
            if (const std::string letters = value.StringOr(""); !name.empty() && !letters.empty()) {
                names.push_back(name);
                flags.push_back(ParseFlags(letters));
            }
        }
    }

    std::vector<std::string> names;
    std::vector<int32_t> flags;
    bool isSwitchedOn = false;
};

} // namespace

bool enabled()
{
    return Service<LoadList>().isSwitchedOn && !loadList().empty();
}

void SetEnabled(bool enabled)
{
    Service<LoadList>().isSwitchedOn = enabled;
}

TArrayView<std::string> loadList()
{
    return Service<LoadList>().names;
}

TArrayView<int32_t> loadFlagsList()
{
    return Service<LoadList>().flags;
}

} // namespace DBConfig::DBAutoLoadList

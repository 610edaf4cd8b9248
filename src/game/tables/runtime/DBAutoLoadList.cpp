/*
 * Turns the configuration's "loadlist" into two parallel lists, the names and their flags. Both
 * are built together in the constructor of one LoadList service, which also holds the switch, so
 * the accessors and the switch all work on the same object.
 */
#include "game/tables/runtime/DBAutoLoadList.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

#include <set>

namespace DBConfig::DBAutoLoadList {

using namespace OrvenKit;
namespace Config = ApplicationStreamingAssetsLoader::Config;

namespace {

constexpr std::string_view kConfigName = "DBList";

int32_t ParseFlags(std::string_view letters)
{
    int32_t flags = 0;
    for (const std::string& letter : Text::Split(Text::ToLower(letters), ',')) {
        // "c,l" gives 1 | 2 = 3. Capitals count as well, and an unknown letter adds nothing.
        flags |= (letter == "c" ? Flags::Rows : 0) | (letter == "l" ? Flags::Lua : 0);
    }
    return flags;
}

/// Of two names that differ only in case, the one with the small letter comes first.
bool ComesBefore(const Value::Entry& a, const Value::Entry& b)
{
    const int order = Text::CompareIgnoreCase(a.key, b.key);
    // Small letters have the higher codes in ASCII, so the greater key goes first: "skill" before
    // "Skill".
    return order != 0 ? order < 0 : a.key > b.key;
}

/// The members of "loadlist" in the file's order, a name given twice as often as it is given.
Value::Map Listed()
{
    const Config::Item& config = Config::GetItem(kConfigName);
    Config::Unload(kConfigName);
    Value listed;
    if (config.json.Find("loadlist")) {
        // Parsed from the text with duplicates kept, because the constructor below chooses among
        // entries of the same name.
        Utils::PCall([&] { listed = Engine::Json::Parse(config.text, Engine::Json::Duplicates::Keep)["loadlist"]; });
    }
    // Anything that is not a map, null included, counts as an empty list.
    return listed.isMap() ? listed.AsMap() : Value::Map();
}

struct LoadList {
    LoadList()
    {
        Value::Map entries;
        std::set<std::string, std::less<>> seen;
        for (auto& [name, value] : Listed()) {
            const std::string letters = value.StringOr("");
            // The order of the tests matters: a name is marked as seen only once it has letters.
            // "Skill" given as "" and then "c" keeps "c"; given as "c" and then "l" it also keeps
            // "c".
            if (!name.empty() && !letters.empty() && seen.insert(name).second) {
                entries.push_back({name, Value(ParseFlags(letters))});
            }
        }
        // Sorted while name and flags are still one entry, so that index i means the same table in
        // both lists.
        std::ranges::stable_sort(entries, ComesBefore);
        for (const auto& [name, flagged] : entries) {
            names.push_back(name);
            flags.push_back(static_cast<int32_t>(flagged.AsInteger()));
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

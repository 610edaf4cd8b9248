#include "kit/base/runtime/types/EnumInt32.h"

#include "engine/core/Text.h"
#include "kit/base/runtime/math/Utils.h"

#include <algorithm>

namespace OrvenKit::EnumHelper {

std::vector<EnumEntry> InTableOrder(std::span<const EnumEntry> entries)
{
    std::vector<EnumEntry> table(entries.begin(), entries.end());
    std::ranges::stable_sort(table, {}, [](const EnumEntry& entry) { return static_cast<uint64_t>(entry.value); });
    return table;
}

const EnumEntry* Find(std::span<const EnumEntry> entries, std::string_view name, TextComparison comparison)
{
    const auto found = std::ranges::find_if(entries, [&](const EnumEntry& entry) {
        return comparison == TextComparison::IgnoreCase ? Text::EqualsIgnoreCase(entry.name, name) : entry.name == name;
    });
    return found == entries.end() ? nullptr : &*found;
}

std::string FlagsToString(int64_t flags, std::span<const EnumEntry> entries, bool withMaskValues)
{
    std::vector<std::string_view> names;
    std::vector<std::string> values;
    for (const EnumEntry& entry : entries) {
        if (Utils::IsBlockAligned(entry.value) && (entry.value & flags) != 0) {
            names.push_back(entry.name);
            values.push_back(std::to_string(entry.value));
        }
    }
    std::string text = names.empty() ? "None" : Text::Join(names, " | ");
    if (flags != 0 && withMaskValues) {
        StringUtils::AppendFormatFast(text, " ( {0} ) = {1}", Text::Join(values, " + "), flags);
    }
    return text;
}

} // namespace OrvenKit::EnumHelper

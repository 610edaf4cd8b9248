/*
 * Checks values on behalf of the codec templates, which pass in the limits, enum entries, type or
 * length to hold them to. A check that fails throws a ValueError that names both what was wanted
 * and what was found.
 */
#include "engine/core/types/Codec.h"

#include <fmt/format.h>

namespace Engine::Detail {

int64_t ReadInteger(const Value& value, int64_t lowest, int64_t highest)
{
    const int64_t number = value.AsInteger();
    if (number < lowest || number > highest) {
        throw ValueError(fmt::format("{} is outside {} to {}", number, lowest, highest));
    }
    return number;
}

int64_t ReadEnum(const Value& value, std::span<const EnumEntry> entries)
{
    if (!value.isString()) {
        // A number passes even when no entry has it, so combined flags can be read.
        return value.AsInteger();
    }
    std::vector<std::string_view> names;
    for (const EnumEntry& entry : entries) {
        if (entry.name == value.AsString()) {
            return entry.value;
        }
        names.push_back(entry.name);
    }
    throw ValueError(fmt::format("'{}' is none of {}", value.AsString(), fmt::join(names, ", ")));
}

void CheckReference(Ref<Object> object, const Type& wanted)
{
    // A null reference fits any type.
    if (object && !object->GetType().IsA(wanted)) {
        throw ValueError(fmt::format("expected a {}, found {}", wanted.name(), object->ToString()));
    }
}

void CheckLength(const Value& list, size_t wanted)
{
    if (list.AsList().size() != wanted) {
        throw ValueError(fmt::format("expected a list of {}, found one of {}", wanted, list.size()));
    }
}

} // namespace Engine::Detail

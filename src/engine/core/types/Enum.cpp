/*
 * Takes one name a call off the front of a list, skipping commas and spaces; an exhausted list
 * gives an empty name.
 */
#include "engine/core/types/Enum.h"

#include <algorithm>

namespace Engine {

std::string_view Detail::TakeEnumeratorName(std::string_view& names)
{
    names.remove_prefix(std::min(names.find_first_not_of(", "), names.size()));
    const std::string_view name = names.substr(0, names.find_first_of(", "));
    names.remove_prefix(name.size());
    return name;
}

} // namespace Engine

#include "kit/base/runtime/types/TypeExtensions.h"

#include "engine/core/Text.h"
#include "engine/core/types/Type.h"
#include "kit/base/Kit.h"

namespace OrvenKit::TypeExtensions {

std::string ToGenericTypeString(const std::type_info& type)
{
    std::string name;
    size_t wordStart = 0;
    for (const char c : Text::Replace(Text::Replace(Types::ReadableName(type), ", ", ","), " >", ">")) {
        if (c == '.') {
            name.resize(wordStart);
            continue;
        }
        name += c;
        if (c == '<' || c == ',' || c == '>') {
            wordStart = name.size();
        }
    }
    return name;
}

} // namespace OrvenKit::TypeExtensions

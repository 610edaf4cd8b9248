#include "kit/base/runtime/types/TypeExtensions.h"

#include "engine/core/Text.h"
#include "engine/core/types/Type.h"
#include "kit/base/Kit.h"

#include <vector>

namespace OrvenKit::TypeExtensions {

std::string ToGenericTypeString(const std::type_info& type)
{
    std::string name;
    // Where the name being read began, at each depth of arguments: a qualifier before a dot goes whole, the arguments
    // of an enclosing class among it, so that a class nested in another keeps only its own short name.
    std::vector<size_t> wordStarts{0};
    for (const char c : Text::Replace(Text::Replace(Types::ReadableName(type), ", ", ","), " >", ">")) {
        if (c == '.') {
            name.resize(wordStarts.back());
            continue;
        }
        name += c;
        if (c == '<') {
            wordStarts.push_back(name.size());
        } else if (c == ',') {
            wordStarts.back() = name.size();
        } else if (c == '>' && wordStarts.size() > 1) {
            wordStarts.pop_back();
        }
    }
    return name;
}

} // namespace OrvenKit::TypeExtensions

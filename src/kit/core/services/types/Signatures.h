#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenKit {

/// "T Name<A, B>(int x, List<int> y)", of which only the name is needed. A type is written without spaces.
struct MethodSignature {
    /// Nothing only for a blank text.
    static std::optional<MethodSignature> Parse(std::string_view signature);

    std::string returnType;
    std::string methodName;
    std::vector<std::string> genericArguments;
    /// Their types, without the parameters' names.
    std::vector<std::string> arguments;
};

/// "int count".
struct MemberSignature {
    /// Nothing unless it has both parts.
    static std::optional<MemberSignature> Parse(std::string_view signature);

    std::string typeName;
    std::string memberName;
};

namespace Signatures {

/// Removes the white space everywhere in the text.
std::string WithoutSpace(std::string_view text);
/// Cuts at the commas that stand outside any such brackets.
std::vector<std::string_view> SplitArguments(std::string_view list, char open, char close);

} // namespace Signatures
} // namespace OrvenKit

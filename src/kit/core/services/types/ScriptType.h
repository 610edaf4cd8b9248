#pragma once

#include "kit/base/Kit.h"

#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {
class Type;
}

namespace OrvenKit {

/// A type as scripts name it: a plain value, a registered class, an array, or a generic container. There is one object
/// for each, lasting for the run, so types compare by address. Main thread only.
struct ScriptType {
    static constexpr char kArityMark = '`';
    static constexpr std::string_view kListName = "System.Collections.Generic.List`1";
    static constexpr std::string_view kDictionaryName = "System.Collections.Generic.Dictionary`2";

    /// By full name; null when there is none.
    static const ScriptType* Find(std::string_view fullName);
    static const ScriptType& Of(const Type& type);
    /// Of a plain C++ type, or of a class or enumeration that is registered; null for any other.
    static const ScriptType* Of(const std::type_info& info);

    const ScriptType& MakeArrayType() const;
    /// Null unless this is a generic definition of so many parameters.
    const ScriptType* MakeGenericType(std::span<const ScriptType* const> arguments) const;

    std::string fullName;
    std::string nameSpace;
    /// "Int32", "Int32[]", "List<Int32>".
    std::string shortName;
    /// Of a registered class.
    const Type* engineType = nullptr;
    /// Of a generic definition.
    size_t arity = 0;
    std::vector<const ScriptType*> genericArguments;
};

/// One overload, as a binding describes it.
struct ScriptMethod {
    /// A type, or else the method's generic parameter of that index.
    struct Parameter {
        const ScriptType* type = nullptr;
        size_t genericIndex = 0;
    };

    std::string name;
    const ScriptType* returnType = nullptr;
    std::vector<Parameter> parameters;
    size_t genericParameterCount = 0;
};

} // namespace OrvenKit

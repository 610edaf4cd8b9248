/*
 * Turns written type names into the one ScriptType object for each, and picks method overloads by
 * comparing those objects. A registry built on first use maps full names, short names and aliases
 * to types; entries are added to it and never replaced. Names without generic brackets go straight
 * to FindType, while generic ones are taken apart recursively, each argument and then the
 * definition being looked up the same way. SelectMethod rests on that parser, so its results
 * depend on the namespaces added to the instance beforehand.
 */
#include "kit/core/services/types/TypeHelper.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/types/Type.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <array>
#include <map>

namespace OrvenKit {
namespace {

using TypesByName = std::map<std::string, const ScriptType*, std::less<>>;

constexpr int32_t kMaxNesting = 32;
// Each full name here must be one that ScriptType::Find knows, because the registry's constructor
// dereferences the result untested.
constexpr std::pair<std::string_view, std::string_view> kKeywords[] = {
    {"object", "System.Object"}, {"void", "System.Void"},     {"bool", "System.Boolean"},
    {"char", "System.Char"},     {"byte", "System.Byte"},     {"sbyte", "System.SByte"},
    {"short", "System.Int16"},   {"ushort", "System.UInt16"}, {"int", "System.Int32"},
    {"uint", "System.UInt32"},   {"long", "System.Int64"},    {"ulong", "System.UInt64"},
    {"float", "System.Single"},  {"double", "System.Double"}, {"decimal", "System.Decimal"},
    {"string", "System.String"},
};

const ScriptType* TypeHelperLookup(const TypesByName& types, std::string_view name)
{
    const auto found = types.find(name);
    return found != types.end() ? found->second : nullptr;
}

// `types` holds full and short names, and `aliases` the keywords and whatever AddAlias brings.
// They are separate so that a registered name is preferred to an alias of the same spelling.
struct TypeHelperRegistry {
    TypeHelperRegistry()
    {
        for (const auto& [keyword, fullName] : kKeywords) {
            const ScriptType& type = *ScriptType::Find(fullName);
            aliases.emplace(keyword, &type);
            // "void" gets no array and no list.
            if (keyword == "void") {
                Add(type, true);
            } else {
                // Lookups match whole names, so the alias "int" does not cover "int[]", which
                // needs an entry of its own.
                types.emplace(std::string(keyword) + "[]", &type.MakeArrayType());
                AddFamily(type, true);
            }
        }
        // This must follow the loop, which enters the two aliases that it reads.
        for (const ScriptType* value : {aliases.at("string"), aliases.at("object")}) {
            Add(*ScriptType::Find(ScriptType::kDictionaryName)
                     ->MakeGenericType(std::array{aliases.at("string"), value}),
                true);
        }
    }

    void Enter(const std::string& name, const ScriptType& type, std::string_view conflict)
    {
        // try_emplace leaves an existing entry alone. Entering the same type twice is silent, as
        // types compare by address; only a different type under the name is logged.
        const ScriptType* entered = types.try_emplace(name, &type).first->second;
        if (entered != &type) {
            ULogFile::sharedInstance().LogError(conflict, type.fullName, entered->fullName);
        }
    }

    // If two classes share a short name, the first keeps it and the second can still be reached by
    // its full name.
    void Add(const ScriptType& type, bool withShortName)
    {
        Enter(type.fullName, type, "TypeHelper.CacheType[FullName] failed: {0}, already exists: {1}");
        if (withShortName) {
            Enter(type.shortName, type, "TypeHelper.CacheType[ShortName] failed: {0}, already exists: {1}");
        }
    }

    void AddFamily(const ScriptType& type, bool withShortName)
    {
        Add(type, withShortName);
        Add(type.MakeArrayType(), withShortName);
        Add(*ScriptType::Find(ScriptType::kListName)->MakeGenericType(std::array{&type}), withShortName);
    }

    TypesByName types;
    TypesByName aliases;
};

} // namespace

TypeHelper& TypeHelper::sharedInstance()
{
    return Service<TypeHelper>();
}

void TypeHelper::CacheType(const ScriptType& type, bool withShortName)
{
    Service<TypeHelperRegistry>().Add(type, withShortName);
}

void TypeHelper::CacheTypeFamily(const ScriptType& type, bool withShortName)
{
    Service<TypeHelperRegistry>().AddFamily(type, withShortName);
}

// Keywords are entered before any call gets here, so "int" cannot be redefined.
bool TypeHelper::AddAlias(std::string_view alias, const ScriptType& type)
{
    return Service<TypeHelperRegistry>().aliases.emplace(alias, &type).second;
}

// Aliases are left out; FindType is the one that consults them.
const ScriptType* TypeHelper::TryFindType(std::string_view typeName)
{
    const ScriptType* entered = TypeHelperLookup(Service<TypeHelperRegistry>().types, typeName);
    return entered != nullptr ? entered : ScriptType::Find(typeName);
}

// With C derived from B and B from A, C is based on B but not on A, nor on itself. Types without
// an engine class, such as plain values and arrays of them, give false.
bool TypeHelper::IsBaseOn(const ScriptType& type, const ScriptType& parentType)
{
    return type.engineType != nullptr && parentType.engineType != nullptr &&
           type.engineType->base() == parentType.engineType;
}

// "A.B.C" returns "C" and leaves A and B in `namespaces`, whose former content is replaced. A name
// without dots comes back whole, with an empty list.
std::string TypeHelper::RemoveNamespace(std::string_view name, std::vector<std::string>& namespaces)
{
    namespaces = Text::Split(name, '.');
    std::string last = std::move(namespaces.back());
    namespaces.pop_back();
    return last;
}

std::string TypeHelper::LinkNamespace(std::span<const std::string> namespaces)
{
    return Text::Join(namespaces, ".");
}

std::vector<std::string> TypeHelper::GetNamespaceList(const ScriptType& type)
{
    // Dropping empty pieces gives a type without a namespace an empty list instead of one blank
    // entry.
    return Text::Split(type.nameSpace, '.', Text::EmptyPieces::Drop);
}

// The order of adding is the order of searching, so an earlier namespace wins when two contain the
// same name.
void TypeHelper::AddNamespace(std::string_view name)
{
    if (std::ranges::count(m_namespaceList, name) == 0) {
        m_namespaceList.emplace_back(name);
    }
}

const ScriptType* TypeHelper::FindType(std::string_view typeName, std::span<const std::string> namespaces) const
{
    const TypeHelperRegistry& registry = Service<TypeHelperRegistry>();
    // All three lookups run before the loop starts; their order here decides only which result is
    // preferred.
    for (const ScriptType* type : {TypeHelperLookup(registry.types, typeName),
                                   TypeHelperLookup(registry.aliases, typeName), ScriptType::Find(typeName)}) {
        if (type != nullptr) {
            return type;
        }
    }
    // The caller's namespaces go before the instance's own. With "Game" in the list, "Timer" is
    // tried as "Game.Timer".
    for (const std::span<const std::string> list : {namespaces, std::span(m_namespaceList)}) {
        for (const std::string& nameSpace : list) {
            if (const ScriptType* type = TryFindType(StringUtils::Format("{0}.{1}", nameSpace, typeName))) {
                return type;
            }
        }
    }
    return nullptr;
}

// The notation is chosen once for the whole text, so angle and square brackets cannot be mixed as
// generic brackets. The compacted string is a temporary that lasts until Parse returns, which
// keeps the views used in the recursion valid.
const ScriptType* TypeHelper::ParseFullTypeName(std::string_view typeName) const
{
    return Parse(Signatures::WithoutSpace(typeName), Text::Contains(typeName, "<"), 0);
}

// "Dictionary<String,List<Int32>>" is cut at the first "<" and the last ">", giving "String" and
// "List<Int32>". The second goes through here again at depth 1, and the definition is then looked
// up as "Dictionary`2".
const ScriptType* TypeHelper::Parse(std::string_view name, bool usesAngles, int32_t depth) const
{
    if (name.find(usesAngles ? '<' : ScriptType::kArityMark) == std::string_view::npos) {
        return FindType(name);
    }
    const auto [open, close] = usesAngles ? std::pair('<', '>') : std::pair('[', ']');
    const size_t begin = name.find(open);
    const size_t end = name.rfind(close);
    // A missing opening bracket makes `begin` npos, which is greater than any found `end`. The
    // depth limit bounds the recursion on deeply nested text.
    if (end == std::string_view::npos || begin > end || depth > kMaxNesting) {
        return nullptr;
    }
    Types arguments;
    for (const std::string_view argument :
         Signatures::SplitArguments(name.substr(begin + 1, end - begin - 1), open, close)) {
        if (arguments.emplace_back(Parse(argument, usesAngles, depth + 1)) == nullptr) {
            return nullptr;
        }
    }
    std::string definitionName(name.substr(0, begin));
    // The square form already carries its count, as in "List`1"; the angle form gets it from the
    // number of arguments.
    if (usesAngles) {
        definitionName += ScriptType::kArityMark + std::to_string(arguments.size());
    }
    const ScriptType* definition = FindType(definitionName);
    return definition != nullptr ? definition->MakeGenericType(arguments) : nullptr;
}

// One unresolved name fails the whole list, whereas an empty list succeeds with no types.
// SelectMethod relies on that difference.
std::optional<TypeHelper::Types> TypeHelper::ParseAll(std::span<const std::string> names) const
{
    Types types;
    for (const std::string& name : names) {
        if (types.emplace_back(ParseFullTypeName(name)) == nullptr) {
            return std::nullopt;
        }
    }
    return types;
}

const ScriptMethod* TypeHelper::SelectMethod(std::span<const ScriptMethod> methods,
                                             const MethodSignature& signature) const
{
    const ScriptType* returnType = ParseFullTypeName(signature.returnType);
    const std::optional<Types> arguments = ParseAll(signature.arguments);
    const std::optional<Types> generics = ParseAll(signature.genericArguments);
    // A null return type is an error only if one was written; otherwise it means that any will do.
    if (!arguments || !generics || (returnType == nullptr && !signature.returnType.empty())) {
        return nullptr;
    }
    // For a parameter that is the method's own generic one, the type written in the signature
    // stands in: with "Get<int>(int)", index 0 is Int32.
    const auto typeOf = [&](const ScriptMethod::Parameter& parameter) {
        return parameter.type != nullptr ? parameter.type : generics->at(parameter.genericIndex);
    };
    const auto found = std::ranges::find_if(methods, [&](const ScriptMethod& method) {
        return method.name == signature.methodName && (returnType == nullptr || method.returnType == returnType) &&
               method.genericParameterCount == generics->size() &&
               (arguments->empty() || std::ranges::equal(method.parameters, *arguments, {}, typeOf));
    });
    // The result points into `methods`, and is valid only as long as that storage.
    return found != methods.end() ? &*found : nullptr;
}

} // namespace OrvenKit

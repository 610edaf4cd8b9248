#include "kit/core/services/types/ScriptType.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/Value.h"
#include "engine/core/types/Type.h"
#include "kit/base/runtime/text/Format.h"

#include <map>

namespace OrvenKit {
namespace {

constexpr std::string_view kPlainTypes[] = {"Object", "Void",   "Boolean", "Char",   "Byte",  "SByte",
                                            "Int16",  "UInt16", "Int32",   "UInt32", "Int64", "UInt64",
                                            "Single", "Double", "Decimal", "String"};

ScriptType Named(std::string_view fullName)
{
    const size_t dot = fullName.rfind('.');
    const bool hasNamespace = dot != std::string_view::npos;
    const std::string_view name = hasNamespace ? fullName.substr(dot + 1) : fullName;
    return {.fullName = std::string(fullName),
            .nameSpace = std::string(fullName.substr(0, hasNamespace ? dot : 0)),
            .shortName = std::string(name.substr(0, name.find(ScriptType::kArityMark)))};
}

struct KnownTypes {
    KnownTypes()
    {
        for (const std::string_view name : kPlainTypes) {
            Intern(Named("System." + std::string(name)));
        }
        Intern(Named(ScriptType::kListName)).arity = 1;
        Intern(Named(ScriptType::kDictionaryName)).arity = 2;
    }

    ScriptType& Intern(const ScriptType& type) { return byFullName.try_emplace(type.fullName, type).first->second; }

    std::map<std::string, ScriptType, std::less<>> byFullName;
};

} // namespace

const ScriptType* ScriptType::Find(std::string_view fullName)
{
    const auto& known = Service<KnownTypes>().byFullName;
    if (const auto found = known.find(fullName); found != known.end()) {
        return &found->second;
    }
    if (fullName.ends_with("[]")) {
        const ScriptType* element = Find(fullName.substr(0, fullName.size() - 2));
        return element != nullptr ? &element->MakeArrayType() : nullptr;
    }
    const Type* registered = Types::Find(fullName);
    return registered != nullptr && registered->name() != fullName ? &Of(*registered) : nullptr;
}

const ScriptType& ScriptType::Of(const Type& type)
{
    ScriptType described = Named(type.fullName());
    described.engineType = &type;
    return Service<KnownTypes>().Intern(described);
}

const ScriptType* ScriptType::Of(const std::type_info& info)
{
    static const std::pair<const std::type_info*, std::string_view> kPlain[] = {
        {&typeid(void), "System.Void"},
        {&typeid(bool), "System.Boolean"},
        {&typeid(int8_t), "System.SByte"},
        {&typeid(uint8_t), "System.Byte"},
        {&typeid(int16_t), "System.Int16"},
        {&typeid(uint16_t), "System.UInt16"},
        {&typeid(int32_t), "System.Int32"},
        {&typeid(uint32_t), "System.UInt32"},
        {&typeid(int64_t), "System.Int64"},
        {&typeid(uint64_t), "System.UInt64"},
        {&typeid(float), "System.Single"},
        {&typeid(double), "System.Double"},
        {&typeid(std::string), "System.String"},
        {&typeid(std::string_view), "System.String"},
        {&typeid(Engine::Value), "System.Object"},
    };
    for (const auto& [plain, name] : kPlain) {
        if (*plain == info) {
            return Find(name);
        }
    }
    const Type* registered = Types::Find(Types::ReadableName(info));
    return registered != nullptr ? &Of(*registered) : nullptr;
}

const ScriptType& ScriptType::MakeArrayType() const
{
    return Service<KnownTypes>().Intern(
        {.fullName = fullName + "[]", .nameSpace = nameSpace, .shortName = shortName + "[]"});
}

const ScriptType* ScriptType::MakeGenericType(std::span<const ScriptType* const> arguments) const
{
    if (arity == 0 || arity != arguments.size()) {
        return nullptr;
    }
    std::vector<std::string_view> fullNames;
    std::vector<std::string_view> shortNames;
    for (const ScriptType* argument : arguments) {
        fullNames.push_back(argument->fullName);
        shortNames.push_back(argument->shortName);
    }
    return &Service<KnownTypes>().Intern(
        {.fullName = StringUtils::Format("{0}[{1}]", fullName, Text::Join(fullNames, ",")),
         .nameSpace = nameSpace,
         .shortName = StringUtils::Format("{0}<{1}>", shortName, Text::Join(shortNames, ",")),
         .genericArguments = {arguments.begin(), arguments.end()}});
}

} // namespace OrvenKit

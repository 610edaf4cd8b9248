#pragma once

#include "kit/core/services/types/ScriptType.h"
#include "kit/core/services/types/Signatures.h"

namespace OrvenKit {

/// Resolves the type names that scripts write. All instances share one registry of names, which starts with the
/// keywords ("int", "string[]") and the plain types' short names; each has its own namespaces to search. What cannot be
/// resolved is null. Main thread only.
class TypeHelper {
public:
    static TypeHelper& sharedInstance();

    /// Enters the type under its full name, and its short one if asked. A name that is taken is an error, and stays.
    static void CacheType(const ScriptType& type, bool withShortName);
    /// The same for the type, the array of it and the list of it.
    static void CacheTypeFamily(const ScriptType& type, bool withShortName);
    /// False when the alias is taken.
    static bool AddAlias(std::string_view alias, const ScriptType& type);
    /// In the registry, then by full name.
    static const ScriptType* TryFindType(std::string_view typeName);

    /// Only the direct base counts.
    static bool IsBaseOn(const ScriptType& type, const ScriptType& parentType);
    /// The last part of a dotted name; the others go to `namespaces`.
    static std::string RemoveNamespace(std::string_view name, std::vector<std::string>& namespaces);
    static std::string LinkNamespace(std::span<const std::string> namespaces);
    static std::vector<std::string> GetNamespaceList(const ScriptType& type);

    const std::vector<std::string>& namespaceList() const { return m_namespaceList; }
    void AddNamespace(std::string_view name);
    void ClearNamespace() { m_namespaceList.clear(); }

    /// As it is, by alias, and then in the given namespaces and the instance's own.
    const ScriptType* FindType(std::string_view typeName, std::span<const std::string> namespaces = {}) const;
    /// Also generic types: "Dictionary<String, List<Int32>>", or "List`1[System.Int32]".
    const ScriptType* ParseFullTypeName(std::string_view typeName) const;

    /// The first overload that fits. A signature without a return type or without arguments fits any.
    const ScriptMethod* SelectMethod(std::span<const ScriptMethod> methods, const MethodSignature& signature) const;

private:
    using Types = std::vector<const ScriptType*>;

    const ScriptType* Parse(std::string_view name, bool usesAngles, int32_t depth) const;
    std::optional<Types> ParseAll(std::span<const std::string> names) const;

    std::vector<std::string> m_namespaceList;
};

} // namespace OrvenKit

#pragma once

#include "kit/core/lua/state/NativeLuaState.h"
#include "kit/core/services/types/TypeHelper.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

/// Lets scripts use the host's registered classes without glue code. A script defines a class by name, registers its
/// constructors, fields, properties and methods one by one by signature, and links it to its base:
///
///     local Bridge = LuaBinder.DefineClass("OrvenKit.SDK.SDK_APIBridge", "AdBridge")
///         :smethod("int GetPendingRewardVideoEventCount()")
///         :EndDefine()
///
/// Each class gets one Lua table, its class metatable, which is the metatable of its objects and of its static table,
/// filed under its namespace path in the globals. Main thread only.
namespace OrvenKit::LuaBinder {

/// The aliases that scripts gave classes, for each namespace.
class AliasBank {
public:
    /// False, with an error, when the namespace has the type's name as an alias already.
    bool Add(std::string_view name, std::string_view alias, std::string_view nameSpace);
    bool IsAliasName(std::string_view name) const { return m_aliasCache.contains(name); }
    /// The type's name, or nothing.
    std::optional<std::string> Get(std::string_view nameSpace, std::string_view alias) const;
    /// Searches `namespaceList`, or else the namespaces that the alias was added under; the first hit wins.
    std::optional<std::string> Get(std::string_view alias, std::string& nameSpace,
                                   std::span<const std::string> namespaceList) const;

private:
    using Aliases = std::map<std::string, std::string, std::less<>>;

    std::vector<Aliases> m_nlist;
    std::map<std::string, int32_t, std::less<>> m_bank;
    std::map<std::string, std::vector<std::string>, std::less<>> m_aliasCache;
};

/// What the scripts of one Lua machine have bound. The machine makes it with its main state and closes it with it.
class Context {
public:
    /// Makes the class-type table, and opens the library "LuaBinder" as a global.
    void Initialize(NativeLuaState L);
    /// Starts an empty class-type table: classes defined before are built anew when they are defined again.
    void InitClassTypeLuaTable(NativeLuaState L);
    void Close(NativeLuaState L);

    TypeHelper& typeHelper() { return m_typeHelper; }
    AliasBank& aliasBank() { return m_aliasBank; }
    /// From the host type's full name to the class metatable, weakly; kNoRef when there is none.
    int32_t classTypeLuaTableRef() const { return m_classTypeLuaTableRef; }

private:
    TypeHelper m_typeHelper;
    AliasBank m_aliasBank;
    int32_t m_classTypeLuaTableRef = NativeLuaState::kNoRef;
};

/// The context of the machine that runs; null without one.
Context* CurrentContext();

/// Pushes the class metatable that scripts defined for exactly this type, or pushes nothing and returns false.
bool PushMeta(NativeLuaState L, const Type& type);

/// The host type that a class table names in its "__ctype", or null.
const ScriptType* ReadClassType(NativeLuaState L, int32_t index);
void PushClassType(NativeLuaState L, const ScriptType& type);

// The registration of members (LuaMembers.cpp), as the library and the class metatables offer it.
int RegField(lua_State* state);
int RegSField(lua_State* state);
int RegProp(lua_State* state);
int RegSProp(lua_State* state);
int RegMethod(lua_State* state);
int RegSMethod(lua_State* state);
int RegCtor(lua_State* state);
/// "__index" and "__newindex" find a member's accessor through these.
bool IsMemberAccessor(NativeLuaState L, int32_t index);
int GetMember(NativeLuaState L, int32_t accessor);
void SetMember(NativeLuaState L, int32_t accessor);

} // namespace OrvenKit::LuaBinder

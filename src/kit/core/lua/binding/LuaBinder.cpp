/*
 * Lets Lua scripts describe host classes and enums, and answers their member access.
 * `Context::Initialize` makes the class cache in the registry and opens the `LuaBinder` library.
 * `DefineClass` then resolves a type name, builds a metatable, files it in the type's namespace
 * table and caches it by full name. Scripts add members and a base to that metatable, and
 * `MetaGet` and `MetaSet` search it and its bases. `PushMeta` reads the cache, so a class has to
 * be defined before it can serve as a base. `AliasBank` keeps aliases by namespace and turns them
 * back into type names.
 */
#include "kit/core/lua/binding/LuaBinder.h"

#include "engine/core/Text.h"
#include "engine/core/types/Type.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/scripts/LuaSources.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/values/LuaValues.h"
#include "kit/core/lua/values/ObjectCache.h"

#include <algorithm>

namespace OrvenKit::LuaBinder {

namespace {

constexpr std::string_view kNamespaceKey = "__NAMESPACE_FULLNAME__";
constexpr std::string_view kGlobalNamespace = "_G";

Context& CurrentOrThrow()
{
    Context* context = CurrentContext();
    if (!context) {
        throw LuaError("no Lua machine is running");
    }
    return *context;
}

/// Scripts may write a number where a name is asked for; an alias counts only as a real string.
bool IsText(NativeLuaState L, int32_t index)
{
    return L.Type(index) == LuaType::String;
}

// Pushes one table on success and nothing on failure, so a caller has something to pop only after
// true.
bool PushClassTypeTable(NativeLuaState L)
{
    const Context* context = CurrentContext();
    if (!context || context->classTypeLuaTableRef() == NativeLuaState::kNoRef) {
        return false;
    }
    L.RawGetI(NativeLuaState::kRegistryIndex, context->classTypeLuaTableRef());
    if (!L.IsTable(-1)) {
        L.Pop();
        return false;
    }
    return true;
}

/// Pushes the deepest table, making the levels that are missing, and marks it with the dotted name.
int32_t PushNamespaceTable(NativeLuaState L, std::span<const std::string> parts, std::string_view fullName)
{
    if (parts.empty()) {
        L.PushGlobals();
        L.PushString(kGlobalNamespace);
        L.RawSetField(-2, kNamespaceKey);
        return L.GetTop();
    }
    // For "A.B" the global A is fetched or made, then B inside it, and B alone stays on the stack,
    // marked "A.B".
    L.GetGlobal(parts[0]);
    if (!L.IsTable(-1)) {
        L.Pop();
        L.NewTable();
        L.PushValue(-1);
        L.SetGlobal(parts[0]);
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        L.GetField(-1, parts[i]);
        if (!L.IsTable(-1)) {
            L.Pop();
            L.NewTable();
            L.PushValue(-1);
            L.SetField(-3, parts[i]);
        }
        L.Remove(-2);
    }
    L.PushString(fullName);
    L.RawSetField(-2, kNamespaceKey);
    return L.GetTop();
}

int32_t PushNamespaceTable(NativeLuaState L, const ScriptType& type)
{
    return PushNamespaceTable(L, TypeHelper::GetNamespaceList(type), type.nameSpace);
}

/// Pushes the deepest table, or nothing when a level is missing.
bool TryPushNamespaceTable(NativeLuaState L, std::span<const std::string> parts)
{
    if (parts.empty()) {
        L.PushGlobals();
        return true;
    }
    L.GetGlobal(parts[0]);
    for (size_t i = 1; i < parts.size() && L.IsTable(-1); ++i) {
        L.GetField(-1, parts[i]);
        L.Remove(-2);
    }
    if (!L.IsTable(-1)) {
        L.Pop();
        return false;
    }
    return true;
}

std::string GetNameInLua(const ScriptType& type, std::string_view aliasName)
{
    return aliasName.empty() ? type.shortName : std::string(aliasName);
}

/// Pushes the static table of a class that scripts defined under this name, or nil.
bool TryGetClassMetaTable(NativeLuaState L, std::string_view className)
{
    Context& context = CurrentOrThrow();
    std::vector<std::string> written;
    const std::string shortName = TypeHelper::RemoveNamespace(className, written);
    std::string resolved(className);
    // An alias is turned back into its type's name. With "Hero" filed for "Actor" in "Game" and no
    // other namespace in use, both "Hero" and "Game.Hero" become "Game.Actor"; for the first,
    // `Get` fills in `nameSpace`.
    if (context.aliasBank().IsAliasName(shortName)) {
        std::string nameSpace = TypeHelper::LinkNamespace(written);
        std::optional<std::string> typeName =
            nameSpace.empty() ? context.aliasBank().Get(shortName, nameSpace, context.typeHelper().namespaceList())
                              : context.aliasBank().Get(nameSpace, shortName);
        if (!typeName) {
            L.PushNil();
            return false;
        }
        resolved = nameSpace.empty() ? *typeName : nameSpace + "." + *typeName;
    }
    const ScriptType* type = context.typeHelper().ParseFullTypeName(resolved);
    if (!type) {
        L.PushNil();
        return false;
    }
    const std::vector<std::string> parts = TypeHelper::GetNamespaceList(*type);
    // A namespace that was written must fit the type's own: one of equal depth has to be the same,
    // and a type without a namespace accepts none. One of a different depth is let through.
    if (!written.empty() && (parts.empty() || (parts.size() == written.size() && parts != written))) {
        L.PushNil();
        return false;
    }
    const LuaStackGuard guard(L, 1);
    if (!TryPushNamespaceTable(L, parts)) {
        L.PushNil();
        return false;
    }
    // Classes are filed under the name that scripts use, so the written name is looked up here and
    // not the resolved one.
    L.GetField(-1, shortName);
    L.Remove(-2);
    if (!L.IsTable(-1) || !L.GetMetaTable(-1)) {
        L.PushNil();
        return false;
    }
    // Some other table may sit under the same key; the `__name` in a class's metatable tells them
    // apart.
    L.RawGetField(-1, "__name");
    const bool isClass = L.IsString(-1) && L.ToStringView(-1) == shortName;
    L.Pop(2);
    if (!isClass) {
        L.PushNil();
    }
    return isClass;
}

// The cache is weak, so a metatable that Lua has collected counts as not cached. The guard drops
// everything read on the way.
const ScriptType* IsTypeCached(NativeLuaState L, const ScriptType& type)
{
    const LuaStackGuard guard(L);
    if (!PushClassTypeTable(L)) {
        return nullptr;
    }
    L.RawGetField(-1, type.fullName);
    if (!L.IsTable(-1)) {
        return nullptr;
    }
    L.RawGetField(-1, "__fullname");
    if (L.Type(-1) != LuaType::String || L.ToStringView(-1) != type.fullName) {
        return nullptr;
    }
    L.RawGetField(-2, "__ctype");
    return ReadClassType(L, -1);
}

void CacheType(NativeLuaState L, const ScriptType& type, int32_t metaTableIndex)
{
    const LuaStackGuard guard(L);
    // The pushes below would shift a relative index.
    metaTableIndex = L.AbsIndex(metaTableIndex);
    L.RawGetField(metaTableIndex, "__name");
    if (!IsText(L, -1)) {
        LogError("Invalid metatable");
    }
    if (PushClassTypeTable(L)) {
        L.PushValue(metaTableIndex);
        L.RawSetField(-2, type.fullName);
    }
}

int MetaGet(NativeLuaState L);
int MetaSet(NativeLuaState L);
int BaseClass(NativeLuaState L);
int UnRegisterHelper(NativeLuaState L);

// Copied into each class metatable, so a script can call them on what `DefineClass` returns.
// `BaseClass` reads that metatable as argument 1.
constexpr LuaLibraryEntry kClassRegisterHelperLib[] = {
    {"ctor", LuaBinder::RegCtor},   {"base", LuaCallback<BaseClass>},   {"field", LuaBinder::RegField},
    {"prop", LuaBinder::RegProp},   {"method", LuaBinder::RegMethod},   {"sfield", LuaBinder::RegSField},
    {"sprop", LuaBinder::RegSProp}, {"smethod", LuaBinder::RegSMethod}, {"EndDefine", LuaCallback<UnRegisterHelper>},
};

// Leaves the metatable on the stack and returns its index. The static instance is an empty table
// under the same metatable, so a read of `Class.member` goes through `MetaGet` just as an object's
// does.
int32_t PushClassMetaTable(NativeLuaState L, const ScriptType& type, std::string_view aliasName)
{
    L.NewTable();
    const int32_t meta = L.GetTop();
    for (const LuaLibraryEntry& helper : kClassRegisterHelperLib) {
        L.PushHostClosure(helper.function);
        L.RawSetField(meta, helper.name);
    }
    L.PushString(type.fullName);
    L.RawSetField(meta, "__fullname");
    L.PushString(GetNameInLua(type, aliasName));
    L.RawSetField(meta, "__name");
    PushClassType(L, type);
    L.RawSetField(meta, "__ctype");
    L.PushHostClosure(LuaCallback<MetaGet>);
    L.RawSetField(meta, "__index");
    L.PushHostClosure(LuaCallback<MetaSet>);
    L.RawSetField(meta, "__newindex");
    L.PushHostClosure(ObjectCache::Release);
    L.RawSetField(meta, "__gc");
    L.NewTable();
    L.PushValue(meta);
    L.SetMetaTable(-2);
    L.RawSetField(meta, "__static_instance");
    return meta;
}

/// Pushes what the class metatable of the value at 1, or one of its bases, holds under the key at `key`.
bool FindInClass(NativeLuaState L, int32_t key)
{
    if (!L.GetMetaTable(1)) {
        return false;
    }
    // The class being searched is on top at the start of each round. The derived class comes
    // first, so its entry hides a base's entry under the same key.
    for (;;) {
        L.PushValue(key);
        L.RawGet(-2);
        if (!L.IsNil(-1)) {
            L.Remove(-2);
            return true;
        }
        L.Pop();
        L.RawGetField(-1, "__parent");
        L.Remove(-2);
        if (!L.IsTable(-1)) {
            L.Pop();
            return false;
        }
    }
}

int MetaGet(NativeLuaState L)
{
    if (!FindInClass(L, 2)) {
        LogError("can't find '{0}' class variable. (forgot registering class variable ?)", L.Describe(2));
        return 0;
    }
    // An accessor is asked for its value; anything else that was found is itself the answer.
    return IsMemberAccessor(L, -1) ? GetMember(L, L.GetTop()) : 1;
}

int MetaSet(NativeLuaState L)
{
    // Fixes the arguments at table, key and value, so that what `FindInClass` pushes lands at 4.
    L.SetTop(3);
    if (!FindInClass(L, 2)) {
        LogError("can't find '{0}' class variable. (forgot registering class variable ?)", L.Describe(2));
        return 0;
    }
    if (IsMemberAccessor(L, -1)) {
        SetMember(L, L.GetTop());
    }
    L.SetTop(3);
    return 0;
}

// Sets the `__parent` that `FindInClass` follows. After a failure `__parent` stays as it was, and
// the arguments are returned either way, so calls can be chained.
int BaseClass(NativeLuaState L)
{
    const int32_t count = L.GetTop();
    // Brings the stack back to the arguments alone, which makes them the `count` results.
    const LuaStackGuard guard(L);
    const auto link = [&] {
        if (!L.IsTable(1)) {
            return;
        }
        L.RawGetField(1, "__ctype");
        const ScriptType* type = ReadClassType(L, -1);
        if (!type) {
            LogError("Set base class failed! no class's metatable specified!");
            return;
        }
        if (count < 2) {
            return;
        }
        const ScriptType* base = nullptr;
        if (L.IsTable(2)) {
            // Not a raw read: a static table finds `__ctype` through its metatable's `__index`,
            // while a class metatable holds it itself.
            L.GetField(2, "__ctype");
            base = ReadClassType(L, -1);
        } else if (IsText(L, 2) && !L.ToStringView(2).empty()) {
            if (TryGetClassMetaTable(L, L.ToStringView(2))) {
                L.GetField(-1, "__ctype");
                base = ReadClassType(L, -1);
            }
        } else {
            LogError("Invalid Argument: {0} !", L.Describe(2));
            return;
        }
        if (!base) {
            return;
        }
        if (!TypeHelper::IsBaseOn(*type, *base)) {
            LogError("\"{0}\" is not base on \"{1}\"!", type->fullName, base->fullName);
            return;
        }
        // The base's metatable comes from the cache, so the base must have been defined first; a
        // type without an `engineType` cannot be looked up there.
        if (base->engineType && PushMeta(L, *base->engineType)) {
            L.RawSetField(1, "__parent");
        }
    };
    link();
    return count;
}

// Checks that a finished class holds a name and a type, and hands the last argument back. A failed
// check is logged and changes nothing.
int UnRegisterHelper(NativeLuaState L)
{
    if (L.IsTable(1)) {
        L.RawGetField(1, "__name");
        const bool named = IsText(L, -1) && !L.ToStringView(-1).empty();
        L.RawGetField(1, "__ctype");
        const bool typed = ReadClassType(L, -1) != nullptr;
        L.Pop(2);
        if (!named || !typed) {
            LogError("Invalid EndDefine call!");
        }
    }
    return L.GetTop() > 0 ? 1 : 0;
}

int DefineClass(NativeLuaState L)
{
    Context& context = CurrentOrThrow();
    const std::string typeName = L.ToString(1);
    const std::string aliasName = IsText(L, 2) ? L.ToString(2) : std::string();
    const ScriptType* type = context.typeHelper().ParseFullTypeName(typeName);
    if (!type || (type->engineType && type->engineType->isEnum())) {
        LogError("class type not found: {0}", typeName);
        LogError("Define class failed! {0}", typeName);
        return 0;
    }
    // A repeated definition answers the static table that exists. A cached type can still be out
    // of reach under this name, as when it was filed under an alias; then the nil is popped and
    // the class is built anew.
    if (IsTypeCached(L, *type)) {
        if (TryGetClassMetaTable(L, typeName)) {
            return 1;
        }
        L.Pop();
    }
    const int32_t nameSpace = PushNamespaceTable(L, *type);
    const int32_t meta = PushClassMetaTable(L, *type, aliasName);
    const std::string name = GetNameInLua(*type, aliasName);
    if (!type->genericArguments.empty() && aliasName.empty()) {
        LogError("class: {0} should use alias in lua!", typeName);
    }
    if (!aliasName.empty()) {
        context.aliasBank().Add(type->shortName, aliasName, type->nameSpace);
    }
    // The cache holds its values weakly, so these strong entries keep the class alive. For the
    // name "Hero" the metatable goes to "@Hero" and the static table to "Hero".
    L.PushValue(meta);
    L.RawSetField(nameSpace, "@" + name);
    L.RawGetField(meta, "__static_instance");
    L.RawSetField(nameSpace, name);
    CacheType(L, *type, meta);
    return 1;
}

// Answers two values, the flag and then the static table or nil; an argument that is not a string
// gets false alone.
int IsClassDefined(NativeLuaState L)
{
    if (!L.IsString(1)) {
        L.PushBoolean(false);
        return 1;
    }
    const bool found = TryGetClassMetaTable(L, L.ToStringView(1));
    L.PushBoolean(found);
    L.Insert(-2);
    return 2;
}

int GetClassMetaTable(NativeLuaState L)
{
    if (!L.IsString(1)) {
        L.PushBoolean(false);
        return 1;
    }
    TryGetClassMetaTable(L, L.ToStringView(1));
    return 1;
}

// Fills one table with the values by name and files it in the type's namespace. Unlike
// `DefineClass` it answers nothing and leaves the class cache alone.
int DefineEnum(NativeLuaState L)
{
    Context& context = CurrentOrThrow();
    const std::string typeName = L.ToString(1);
    const std::string aliasName = IsText(L, 2) ? L.ToString(2) : std::string();
    const ScriptType* type = context.typeHelper().FindType(typeName);
    if (!type || !type->engineType || !type->engineType->isEnum()) {
        LogError("enum type not found: {0}", typeName);
        return 0;
    }
    const int32_t nameSpace = PushNamespaceTable(L, *type);
    const std::span<const Engine::EnumEntry> entries = type->engineType->enumerators();
    L.NewTable(0, static_cast<int32_t>(entries.size()));
    for (const Engine::EnumEntry& entry : entries) {
        PushObject(L, Engine::Value(entry.value));
        L.RawSetField(-2, entry.name);
    }
    L.RawSetField(nameSpace, aliasName.empty() ? typeName : aliasName);
    if (!aliasName.empty()) {
        TypeHelper::AddAlias(aliasName, *type);
    }
    return 0;
}

// Makes the namespace's table when it is missing, so a namespace can be used before a class is
// defined in it, and answers that table.
int Using(NativeLuaState L)
{
    if (!IsText(L, 1) || L.ToStringView(1).empty()) {
        return 0;
    }
    const std::string name = L.ToString(1);
    PushNamespaceTable(L, Engine::Text::Split(name, '.'), name);
    L.RawGetField(-1, kNamespaceKey);
    const bool marked = IsText(L, -1) && L.ToStringView(-1) == name;
    L.Pop();
    if (!marked) {
        return 0;
    }
    CurrentOrThrow().typeHelper().AddNamespace(name);
    return 1;
}

int ClearUsing(NativeLuaState)
{
    CurrentOrThrow().typeHelper().ClearNamespace();
    return 0;
}

int PrintUsingList(NativeLuaState)
{
    return 0;
}

// Answers how many of the names were resolved and passes over the others: with one unknown name
// among three the result is 2.
int CacheHostType(NativeLuaState L)
{
    const TypeHelper& helper = CurrentOrThrow().typeHelper();
    int32_t resolved = 0;
    for (int32_t i = 1; i <= L.GetTop(); ++i) {
        if (const ScriptType* type = helper.ParseFullTypeName(L.ToStringView(i))) {
            TypeHelper::CacheType(*type, false);
            ++resolved;
        }
    }
    L.PushInteger(resolved);
    return 1;
}

// Swaps in an empty cache. Classes already filed in their namespaces stay there, but `PushMeta`
// misses them until `DefineClass` builds them again.
int ClearHostTypeCache(NativeLuaState L)
{
    if (Context* context = CurrentContext()) {
        context->InitClassTypeLuaTable(L);
    }
    return 0;
}

/// The top namespace of a type stands for the library that defines it.
std::string ModuleOf(const ScriptType& type)
{
    const std::vector<std::string> parts = TypeHelper::GetNamespaceList(type);
    return parts.empty() ? std::string(kGlobalNamespace) : parts.front();
}

// Groups the full names by their top namespace: "Game.Actor" and "Game.Ui.Panel" both end up in
// the array under "Game". Nothing is returned for an empty cache.
int ListAllCachedType(NativeLuaState L)
{
    std::vector<const ScriptType*> types;
    {
        // Ends with the block, so the walk leaves nothing on the stack. The gathered pointers stay
        // good because script types last for the run.
        const LuaStackGuard guard(L);
        if (PushClassTypeTable(L)) {
            L.PushNil();
            while (L.Next(-2)) {
                if (IsText(L, -2) && L.IsTable(-1)) {
                    L.RawGetField(-1, "__ctype");
                    if (const ScriptType* type = ReadClassType(L, -1)) {
                        types.push_back(type);
                    }
                    L.Pop();
                }
                L.Pop();
            }
        }
    }
    if (types.empty()) {
        return 0;
    }
    std::map<std::string, std::vector<std::string>> byModule;
    for (const ScriptType* type : types) {
        byModule[ModuleOf(*type)].push_back(type->fullName);
    }
    L.NewTable();
    for (const auto& [module, names] : byModule) {
        L.NewTable(static_cast<int32_t>(names.size()));
        for (size_t i = 0; i < names.size(); ++i) {
            L.PushString(names[i]);
            L.RawSetI(-2, static_cast<int32_t>(i + 1));
        }
        L.RawSetField(-2, module);
    }
    return 1;
}

int OpenLib(lua_State* state)
{
    static constexpr LuaLibraryEntry kFunctions[] = {
        {"Using", LuaCallback<Using>},
        {"CacheHostType", LuaCallback<CacheHostType>},
        {"ClearHostTypeCache", LuaCallback<ClearHostTypeCache>},
        {"ClearUsing", LuaCallback<ClearUsing>},
        {"PrintUsingList", LuaCallback<PrintUsingList>},
        {"DefineEnum", LuaCallback<DefineEnum>},
        {"DefineClass", LuaCallback<DefineClass>},
        {"BaseClass", LuaCallback<BaseClass>},
        {"IsClassDefined", LuaCallback<IsClassDefined>},
        {"GetClassMetaTable", LuaCallback<GetClassMetaTable>},
        {"RegSField", RegSField},
        {"RegSProp", RegSProp},
        {"RegField", RegField},
        {"RegProp", RegProp},
        {"RegCtor", RegCtor},
        {"RegSMethod", RegSMethod},
        {"RegMethod", RegMethod},
        {"ListAllCachedType", LuaCallback<ListAllCachedType>},
        {"LoadFile", luaB_loadfile},
        {"DoFile", luaB_dofile},
    };
    NativeLuaState(state).L_NewLib(kFunctions);
    return 1;
}

} // namespace

// Files the alias twice: alias to name in the namespace's own map, and alias to namespace in
// `m_aliasCache`, which serves lookups that name no namespace.
bool AliasBank::Add(std::string_view name, std::string_view alias, std::string_view nameSpace)
{
    const std::string filed(nameSpace.empty() ? kGlobalNamespace : nameSpace);
    // The index stored for a new namespace is the list's present size, so its map must be appended
    // right away: the first namespace gets 0, the next 1.
    auto [bank, isNew] = m_bank.try_emplace(filed, static_cast<int32_t>(m_nlist.size()));
    if (isNew) {
        m_nlist.emplace_back();
    }
    Aliases& aliases = m_nlist[static_cast<size_t>(bank->second)];
    if (aliases.contains(name)) {
        LogError("add alias \"{0}\" for \"{1}\" under namespace \"{2}\" failed!", alias, name, filed);
        return false;
    }
    aliases.insert_or_assign(std::string(alias), std::string(name));
    m_aliasCache[std::string(alias)].push_back(filed);
    return true;
}

// Looks in one namespace, where an empty name means "_G", just as `Add` files it.
std::optional<std::string> AliasBank::Get(std::string_view nameSpace, std::string_view alias) const
{
    const auto bank = m_bank.find(nameSpace.empty() ? kGlobalNamespace : nameSpace);
    if (bank == m_bank.end()) {
        return std::nullopt;
    }
    const Aliases& aliases = m_nlist[static_cast<size_t>(bank->second)];
    const auto found = aliases.find(alias);
    return found != aliases.end() ? std::optional(found->second) : std::nullopt;
}

std::optional<std::string> AliasBank::Get(std::string_view alias, std::string& nameSpace,
                                          std::span<const std::string> namespaceList) const
{
    nameSpace.clear();
    const auto own = m_aliasCache.find(alias);
    if (own == m_aliasCache.end()) {
        return std::nullopt;
    }
    // With "Hero" filed in "Game" and then in "Menu", a list of just "Menu" finds Menu's. An empty
    // list searches both, which logs the ambiguity and keeps Game's, the first hit.
    const std::span<const std::string> searched = namespaceList.empty() ? std::span(own->second) : namespaceList;
    std::optional<std::string> first;
    for (const std::string& candidate : searched) {
        std::optional<std::string> hit = Get(candidate, alias);
        if (!hit || hit->empty()) {
            continue;
        }
        if (first) {
            LogError("alias: \"{0}\" is ambiguous, multi-alias found!", alias);
            break;
        }
        first = std::move(hit);
        nameSpace = candidate;
    }
    return first;
}

void Context::Initialize(NativeLuaState L)
{
    InitClassTypeLuaTable(L);
    L.L_RequireF("LuaBinder", OpenLib, true);
    L.Pop();
}

// Can be called again to start over: the old table's reference is released before a new one is
// taken.
void Context::InitClassTypeLuaTable(NativeLuaState L)
{
    if (m_classTypeLuaTableRef != NativeLuaState::kNoRef) {
        L.L_Unref(NativeLuaState::kRegistryIndex, m_classTypeLuaTableRef);
        m_classTypeLuaTableRef = NativeLuaState::kNoRef;
    }
    L.NewTable();
    L.NewTable();
    // Weak values: the cache alone does not keep a class alive, and an entry goes when its
    // metatable is collected.
    L.PushString("v");
    L.RawSetField(-2, "__mode");
    L.SetMetaTable(-2);
    m_classTypeLuaTableRef = L.L_Ref(NativeLuaState::kRegistryIndex);
}

// A null `L` leaves no registry to release from. The number is forgotten in either case, so that
// it is not used with another machine.
void Context::Close(NativeLuaState L)
{
    if (L && m_classTypeLuaTableRef != NativeLuaState::kNoRef) {
        L.L_Unref(NativeLuaState::kRegistryIndex, m_classTypeLuaTableRef);
    }
    m_classTypeLuaTableRef = NativeLuaState::kNoRef;
}

Context* CurrentContext()
{
    return LuaTasker::binder();
}

// Looks up by the full name that `CacheType` filed, so both kinds of type must spell it alike.
// Pushes nothing on false.
bool PushMeta(NativeLuaState L, const Type& type)
{
    if (!PushClassTypeTable(L)) {
        return false;
    }
    L.RawGetField(-1, type.fullName());
    L.Remove(-2);
    if (!L.IsTable(-1)) {
        L.Pop();
        return false;
    }
    return true;
}

// The raw pointer outlives the local handle because script types last for the run. Callers take
// null to mean that the value holds no type.
const ScriptType* ReadClassType(NativeLuaState L, int32_t index)
{
    const Shared<const ScriptType> type = lua_toobject(L, index).As<Shared<const ScriptType>>();
    return type.get();
}

// The handle has an empty owner and a set pointer, so it counts no references and deletes nothing.
void PushClassType(NativeLuaState L, const ScriptType& type)
{
    // Script types last for the run, so Lua only borrows them.
    lua_pushobject(L, Shared<const ScriptType>(std::shared_ptr<const ScriptType>(std::shared_ptr<void>(), &type)));
}

} // namespace OrvenKit::LuaBinder

#include "kit/core/lua/values/ObjectCache.h"

#include "kit/core/lua/state/LuaDiagnostics.h"

#include <lua.hpp>

namespace OrvenKit::ObjectCache {

namespace {

constexpr std::string_view kObjectTable = "ObjectCache.objects";
constexpr std::string_view kWatcherKey = "<gc_callback>";

struct Watcher {
    std::function<void(const void*)> callback;
    const void* table;
};

/// From an object's address to its userdata. Every such userdata also has it as its user value, which no script can
/// set: that is how it is told from any other.
void PushObjectTable(NativeLuaState L)
{
    L.GetSubTable(NativeLuaState::kRegistryIndex, kObjectTable, "v");
}

AnyObject* FindHolder(NativeLuaState L, int32_t index)
{
    if (L.Type(index) != LuaType::UserData) {
        return nullptr;
    }
    const LuaStackGuard guard(L);
    index = L.AbsIndex(index);
    PushObjectTable(L);
    lua_getuservalue(L, index);
    return lua_rawequal(L, -1, -2) ? static_cast<AnyObject*>(lua_touserdata(L, index)) : nullptr;
}

/// A metatable that only finalises, and that scripts can neither read nor change.
void PushFinaliserMetaTable(NativeLuaState L, std::string_view name, LuaCFunction finaliser)
{
    L.GetSubTable(NativeLuaState::kRegistryIndex, name);
    L.PushHostClosure(finaliser);
    L.RawSetField(-2, "__gc");
    L.PushBoolean(false);
    L.RawSetField(-2, "__metatable");
}

void PushMetaTable(NativeLuaState L, const AnyObject& object, MetaSetter metaSetter)
{
    if (const Ref<Object> engineObject = object.As<Ref<Object>>(); engineObject && metaSetter) {
        for (const Type* type = &engineObject->GetType(); type; type = type->base()) {
            if (metaSetter(L, *type)) {
                return;
            }
        }
    }
    PushFinaliserMetaTable(L, "ObjectCache.meta", Release);
}

int NotifyWatcher(lua_State* state)
{
    auto* watcher = static_cast<Watcher*>(lua_touserdata(state, 1));
    try {
        watcher->callback(watcher->table);
    } catch (const std::exception& error) {
        LuaBinder::LogError(error);
    }
    std::destroy_at(watcher);
    return 0;
}

bool HasWatcher(NativeLuaState L, int32_t index)
{
    const LuaStackGuard guard(L);
    L.RawGetField(index, kWatcherKey);
    return !L.IsNil(-1);
}

} // namespace

void PushObject(NativeLuaState L, const AnyObject& object, MetaSetter metaSetter)
{
    if (!object) {
        L.PushNil();
        return;
    }
    PushObjectTable(L);
    const int32_t objects = L.GetTop();
    L.PushLightUserData(object.address());
    L.RawGet(objects);
    // The entry may be that of a destroyed object which had the same address.
    if (!(ToObject(L, -1) == object)) {
        L.Pop();
        std::construct_at(static_cast<AnyObject*>(lua_newuserdata(L, sizeof(AnyObject))), object);
        L.PushValue(objects);
        lua_setuservalue(L, -2);
        PushMetaTable(L, object, metaSetter);
        L.SetMetaTable(-2);
        L.PushLightUserData(object.address());
        L.PushValue(-2);
        L.RawSet(objects);
    }
    L.Remove(objects);
}

AnyObject ToObject(NativeLuaState L, int32_t index)
{
    const AnyObject* holder = FindHolder(L, index);
    return holder && *holder ? *holder : nullptr;
}

int Release(lua_State* state)
{
    // An empty holder owns nothing, so it needs no destructor, and a second release is harmless.
    if (AnyObject* holder = FindHolder(state, 1)) {
        *holder = nullptr;
    }
    return 0;
}

bool AddGCCallback(NativeLuaState L, int32_t index, std::function<void(const void* table)> callback, bool toMeta)
{
    const LuaStackGuard guard(L);
    index = L.AbsIndex(index);
    if (!L.IsTable(index) || HasWatcher(L, index)) {
        return false;
    }
    const bool inMeta = toMeta && L.GetMetaTable(index) && !HasWatcher(L, -1);
    const int32_t keeper = inMeta ? L.GetTop() : index;

    PushFinaliserMetaTable(L, "ObjectCache.watcher", NotifyWatcher);
    std::construct_at(static_cast<Watcher*>(lua_newuserdata(L, sizeof(Watcher))),
                      Watcher{std::move(callback), L.ToObject(index)});
    L.Insert(-2);
    L.SetMetaTable(-2);
    L.RawSetField(keeper, kWatcherKey);
    return true;
}

} // namespace OrvenKit::ObjectCache

#pragma once

#include "kit/base/values/AnyObject.h"
#include "kit/core/lua/state/NativeLuaState.h"

#include <functional>

/// Host objects inside Lua. Each is a userdata, and the same object gives the same userdata for as long as Lua keeps
/// it. A shared object lives at least that long; an engine object reads as null once it has been destroyed.
namespace OrvenKit::ObjectCache {

/// Pushes the metatable of a class that scripts have defined, or returns false. Its "__gc" must be `Release`.
using MetaSetter = bool (*)(NativeLuaState L, const Type& type);

/// Null pushes nil. An engine object gets the metatable of its nearest class that `metaSetter` knows.
void PushObject(NativeLuaState L, const AnyObject& object, MetaSetter metaSetter = nullptr);

/// Null for any value that is no host object.
AnyObject ToObject(NativeLuaState L, int32_t index);

/// Lets go of the object of the userdata that is its first argument.
int Release(lua_State* state);

/// Calls `callback` with the table's identity once Lua has collected the table. The watcher is kept in the table, or
/// with `toMeta` in its metatable if that has none yet. False for a table that is watched already, or no table.
bool AddGCCallback(NativeLuaState L, int32_t index, std::function<void(const void* table)> callback, bool toMeta);

} // namespace OrvenKit::ObjectCache

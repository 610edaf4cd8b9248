#pragma once

#include "engine/core/Value.h"
#include "engine/core/types/Member.h"
#include "kit/base/values/AnyObject.h"
#include "kit/core/lua/state/NativeLuaState.h"

#include <functional>
#include <optional>
#include <vector>

/// Values that cross between the host and Lua: by their C++ type (`Push`, `GRead`), or as the dynamic values of the
/// type registry (`PushObject`, `ReadObjectAsType`).
namespace OrvenKit::LuaBinder {

/// Asked first, in order, by the dynamic conversions. One that throws is logged and passed over.
struct Hooks {
    /// True when it has pushed the value.
    std::vector<std::function<bool(NativeLuaState, const Value&)>> FP_PushObject;
    /// A null value passes. The shape is null when any is welcome.
    std::vector<std::function<Value(NativeLuaState, int32_t index, const Shape*)>> FP_ReadObject;
};

Hooks& hooks();

/// Pushes exactly one value. Lists and maps become tables.
void PushObject(NativeLuaState L, const Value& value);

/// Converts among booleans, numbers and texts. Null for nil and tables, and, with an error, for what does not convert.
Value ReadObjectAsType(NativeLuaState L, const Shape& shape, int32_t index);
/// A whole number of 32 bits is an integer, and any other a real.
Value ReadObjectAsLuaType(NativeLuaState L, int32_t index);

/// The read hook for maps: it takes a table's text keys, with texts that are not empty or with any plain values.
Value ReadDictionary(NativeLuaState L, int32_t index, const Shape* shape);

void lua_pushobject(NativeLuaState L, const AnyObject& object);
AnyObject lua_toobject(NativeLuaState L, int32_t index);
/// Throws a LuaError unless the value is a userdata.
AnyObject ReadObject(NativeLuaState L, int32_t index);

template <class T>
void Push(NativeLuaState L, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        L.PushBoolean(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        L.PushNumber(static_cast<double>(value));
    } else if constexpr (std::is_null_pointer_v<T>) {
        L.PushNil();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        L.PushString(value);
    } else if constexpr (std::is_same_v<T, LuaCFunction>) {
        L.PushHostClosure(value);
    } else if constexpr (std::is_pointer_v<T>) {
        L.PushLightUserData(value);
    } else if constexpr (std::is_same_v<T, Value>) {
        PushObject(L, value);
    } else if constexpr (requires { value.PushTo(L); }) {
        value.PushTo(L);
    } else {
        lua_pushobject(L, value);
    }
}

/// Numbers are cut to the width of `T`. An object of another class throws a LuaError.
template <class T>
T GRead(NativeLuaState L, int32_t index)
{
    if constexpr (std::is_same_v<T, bool>) {
        return L.ToBoolean(index);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return static_cast<T>(L.ToInteger64(index));
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(L.ToNumber(index));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return L.ToString(index);
    } else if constexpr (std::is_same_v<T, LuaCFunction>) {
        return L.ToCFunction(index);
    } else if constexpr (std::is_same_v<T, Value>) {
        return ReadObjectAsLuaType(L, index);
    } else if constexpr (ObjectReference<T>) {
        const AnyObject object = ReadObject(L, index);
        if (object && !object.As<T>()) {
            throw LuaError(object.ToString() + " is not a " + Types::ReadableName(typeid(ReferentOf<T>)));
        }
        return object.As<T>();
    } else {
        return T(L, index);
    }
}

/// Reads and pops the top value; `defaultVal` when the stack is empty.
template <class T>
T Pop(NativeLuaState L, T defaultVal = {})
{
    if (L.GetTop() == 0) {
        return defaultVal;
    }
    const LuaStackGuard popped(L, -1);
    return GRead<T>(L, -1);
}

} // namespace OrvenKit::LuaBinder

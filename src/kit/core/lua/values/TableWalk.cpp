#include "kit/core/lua/values/TableWalk.h"

#include "engine/core/Arithmetic.h"

namespace OrvenKit {

namespace {

template <class Body>
bool ForEachEntry(NativeLuaState L, int32_t index, LuaType keyType, Body body)
{
    if (!L.IsTable(index)) {
        return false;
    }
    const LuaStackGuard guard(L);
    index = L.AbsIndex(index);
    L.PushNil();
    while (L.Next(index)) {
        const LuaStackGuard keepsTheKey(L, -1);
        if (L.Type(-2) == keyType) {
            body();
        }
    }
    return true;
}

} // namespace

bool IsInt32(double number)
{
    return ToInt32(number) == number;
}

bool ForEachIntKey(NativeLuaState L, int32_t index, const std::function<void(int32_t key)>& body)
{
    return ForEachEntry(L, index, LuaType::Number, [&] {
        if (IsInt32(L.ToNumber(-2))) {
            body(L.ToInteger(-2));
        }
    });
}

bool ForEachStringKey(NativeLuaState L, int32_t index, const std::function<void(std::string_view key)>& body)
{
    return ForEachEntry(L, index, LuaType::String, [&] {
        if (const std::string_view key = L.ToStringView(-2); key != kDatasetNameKey) {
            body(key);
        }
    });
}

} // namespace OrvenKit

#include "kit/core/lua/values/LuaValues.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "kit/core/lua/binding/LuaBinder.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/values/ObjectCache.h"
#include "kit/core/lua/values/TableWalk.h"

namespace OrvenKit::LuaBinder {

namespace {

Value AskReadHooks(NativeLuaState L, int32_t index, const Shape* shape)
{
    Value value;
    for (size_t i = 0; i < hooks().FP_ReadObject.size() && value.isNull(); ++i) {
        Utils::PCall([&] { value = hooks().FP_ReadObject[i](L, index, shape); });
    }
    return value;
}

bool AskPushHooks(NativeLuaState L, const Value& value)
{
    bool handled = false;
    for (size_t i = 0; i < hooks().FP_PushObject.size() && !handled; ++i) {
        Utils::PCall([&] { handled = hooks().FP_PushObject[i](L, value); });
    }
    return handled;
}

void PushList(NativeLuaState L, const Value::List& items)
{
    L.NewTable(static_cast<int32_t>(items.size()));
    int32_t position = 0;
    for (const Value& item : items) {
        PushObject(L, item);
        L.RawSetI(-2, ++position);
    }
}

void PushMap(NativeLuaState L, const Value::Map& entries)
{
    L.NewTable(0, static_cast<int32_t>(entries.size()));
    for (const auto& [key, item] : entries) {
        PushObject(L, item);
        L.RawSetField(-2, key);
    }
}

Value PlainValue(NativeLuaState L, int32_t index)
{
    switch (L.Type(index)) {
    case LuaType::Boolean:
        return L.ToBoolean(index);
    case LuaType::Number:
        return IsInt32(L.ToNumber(index)) ? Value(L.ToInteger(index)) : Value(L.ToNumber(index));
    case LuaType::String:
        return L.ToStringView(index);
    case LuaType::UserData:
        if (const Ref<Object> object = lua_toobject(L, index).As<Ref<Object>>()) {
            return object;
        }
        return {};
    default:
        return {};
    }
}

template <class T>
Value Parsed(std::optional<T> value, std::string_view text)
{
    if (!value) {
        throw ValueError("cannot convert '" + std::string(text) + "'");
    }
    return *value;
}

Value ConvertText(std::string_view text, Shape::Kind kind)
{
    switch (kind) {
    case Shape::Kind::String:
    case Shape::Kind::Enum:
    case Shape::Kind::Other:
        return text;
    case Shape::Kind::Bool:
        return Parsed(Text::ParseBool(text), text);
    case Shape::Kind::Integer:
        return Parsed(Text::ParseInt64(text), text);
    case Shape::Kind::Real:
        return Parsed(Text::ParseDouble(text), text);
    default:
        return Parsed<bool>(std::nullopt, text);
    }
}

/// Of a number or a boolean.
Value ConvertScalar(NativeLuaState L, int32_t index, Shape::Kind kind)
{
    const bool isBoolean = L.Type(index) == LuaType::Boolean;
    const double number = isBoolean ? L.ToBoolean(index) : L.ToNumber(index);
    switch (kind) {
    case Shape::Kind::Bool:
        return number != 0;
    case Shape::Kind::Integer:
    case Shape::Kind::Enum:
        return ToInt64(number);
    case Shape::Kind::Real:
        return number;
    case Shape::Kind::String:
        return isBoolean ? StringUtils::ToString(number != 0) : L.Describe(index);
    case Shape::Kind::Other:
        return PlainValue(L, index);
    default:
        throw ValueError("cannot convert " + L.Describe(index));
    }
}

} // namespace

Hooks& hooks()
{
    return Service<Hooks>();
}

void PushObject(NativeLuaState L, const Value& value)
{
    if (AskPushHooks(L, value)) {
        return;
    }
    switch (value.kind()) {
    case Value::Kind::Null:
        return L.PushNil();
    case Value::Kind::Bool:
        return L.PushBoolean(value.AsBool());
    case Value::Kind::Integer:
        return L.PushInteger64(value.AsInteger());
    case Value::Kind::Real:
        return L.PushNumber(value.AsReal());
    case Value::Kind::String:
        return L.PushString(value.AsString());
    case Value::Kind::Object:
        return lua_pushobject(L, value.AsObject());
    case Value::Kind::List:
        return PushList(L, value.AsList());
    case Value::Kind::Map:
        return PushMap(L, value.AsMap());
    }
}

Value ReadObjectAsType(NativeLuaState L, const Shape& shape, int32_t index)
{
    if (Value hooked = AskReadHooks(L, index, &shape); !hooked.isNull()) {
        return hooked;
    }
    try {
        switch (L.Type(index)) {
        case LuaType::Boolean:
        case LuaType::Number:
            return ConvertScalar(L, index, shape.kind);
        case LuaType::String:
            return ConvertText(L.ToStringView(index), shape.kind);
        default:
            return PlainValue(L, index);
        }
    } catch (const ValueError& error) {
        LogError("ReadObjectAsType failed: {0}", error);
        return {};
    }
}

Value ReadObjectAsLuaType(NativeLuaState L, int32_t index)
{
    Value hooked = AskReadHooks(L, index, nullptr);
    return hooked.isNull() ? PlainValue(L, index) : hooked;
}

Value ReadDictionary(NativeLuaState L, int32_t index, const Shape* shape)
{
    if (!L.IsTable(index) || !shape || shape->kind != Shape::Kind::Map) {
        return {};
    }
    const bool ofTexts = shape->element->kind == Shape::Kind::String;
    if (!ofTexts && shape->element->kind != Shape::Kind::Other) {
        return {};
    }
    Value::Map entries;
    ForEachStringKey(L, index, [&](std::string_view key) {
        const LuaType type = L.Type(-1);
        if (ofTexts ? !L.ToStringView(-1).empty() : type == LuaType::Boolean || L.IsString(-1)) {
            // Reading a number as text has turned it into a string.
            entries.push_back({std::string(key), L.Type(-1) == LuaType::Number ? L.ToNumber(-1) : PlainValue(L, -1)});
        }
    });
    std::ranges::sort(entries, {}, &Value::Entry::key);
    return entries;
}

void lua_pushobject(NativeLuaState L, const AnyObject& object)
{
    ObjectCache::PushObject(L, object, PushMeta);
}

AnyObject lua_toobject(NativeLuaState L, int32_t index)
{
    return ObjectCache::ToObject(L, index);
}

AnyObject ReadObject(NativeLuaState L, int32_t index)
{
    if (L.Type(index) != LuaType::UserData) {
        throw LuaError("no class at first argument. (forgot ':' expression ?)");
    }
    return lua_toobject(L, index);
}

} // namespace OrvenKit::LuaBinder

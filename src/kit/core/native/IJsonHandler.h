#pragma once

#include <cstdint>
#include <string_view>

namespace OrvenKit {

/// Hears the values of a JSON text in order. Each operation answers true to let the parse go on. A whole number comes
/// as the narrowest kind that holds it.
class IJsonHandler {
public:
    virtual ~IJsonHandler() = default;

    virtual bool OnNull() = 0;
    virtual bool OnBoolean(bool b) = 0;
    virtual bool OnInt(int32_t i) = 0;
    virtual bool OnUInt(uint32_t u) = 0;
    virtual bool OnInt64(int64_t i) = 0;
    virtual bool OnUInt64(uint64_t u) = 0;
    virtual bool OnDouble(double d) = 0;
    virtual bool OnString(std::string_view str) = 0;
    virtual bool OnStartObject() = 0;
    virtual bool OnKey(std::string_view str) = 0;
    virtual bool OnEndObject(int32_t memberCount) = 0;
    virtual bool OnStartArray() = 0;
    virtual bool OnEndArray(int32_t elementCount) = 0;
};

/// Which of those a handler wants to hear.
enum class JsonHandlerCallbackMask : int32_t {
    None = 0,
    OnNull = 1 << 0,
    OnBoolean = 1 << 1,
    OnInt = 1 << 2,
    OnUInt = 1 << 3,
    OnInt64 = 1 << 4,
    OnUInt64 = 1 << 5,
    OnDouble = 1 << 6,
    OnString = 1 << 7,
    OnStartObject = 1 << 8,
    OnKey = 1 << 9,
    OnEndObject = 1 << 10,
    OnStartArray = 1 << 11,
    OnEndArray = 1 << 12,
    All = -1,
    Default = All,
};

constexpr JsonHandlerCallbackMask operator|(JsonHandlerCallbackMask a, JsonHandlerCallbackMask b)
{
    return static_cast<JsonHandlerCallbackMask>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

} // namespace OrvenKit

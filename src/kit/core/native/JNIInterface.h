#pragma once

#include "engine/core/Bytes.h"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace OrvenKit::NativeCore {

/// Calls static methods of the platform's Java side through the native library, for scripts and tools: the class's
/// path, the method's name and its signature are theirs to give. A failed call is logged and gives nothing; any
/// thread may call.
class JNIInterface {
public:
    static constexpr std::string_view DLL = "OrvenKit_NativeCore";

    /// An argument of a kind that the library takes as a null pointer.
    struct Unlisted {};
    /// Null is no argument at all, and fails the call.
    using Argument = std::variant<std::nullptr_t, uint8_t, char16_t, double, float, int32_t, int64_t, int16_t, bool,
                                  std::string, Unlisted>;

    static void CallStatic(std::string_view className, std::string_view methodName, std::string_view paramCode,
                           std::span<const Argument> args);

    /// The method's text as a T; T's default when it has no value, or its text is no T.
    template <class T>
    static T CallStatic(std::string_view className, std::string_view methodName, std::string_view paramCode,
                        std::span<const Argument> args)
    {
        const std::optional<std::string> text = CallForText(className, methodName, paramCode, args);
        return text ? Parse<T>(*text) : T{};
    }

    /// The library's test entry, whose text is also logged as an error. Throws when it gives nothing.
    static std::string Test(std::string_view code, std::span<const Argument> args);

private:
    static std::optional<std::string> CallForText(std::string_view className, std::string_view methodName,
                                                  std::string_view paramCode, std::span<const Argument> args);

    template <class T>
    static T Parse(const std::string& text)
    {
        if constexpr (std::same_as<T, std::string>) {
            return text;
        } else if constexpr (std::same_as<T, bool>) {
            return text == "true" || text == "True" || text == "TRUE";
        } else {
            T value{};
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            return error == std::errc() && end == text.data() + text.size() ? value : T{};
        }
    }
};

} // namespace OrvenKit::NativeCore

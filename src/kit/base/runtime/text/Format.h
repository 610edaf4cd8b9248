#pragma once

#include "engine/core/types/Enum.h"
#include "kit/base/runtime/text/NumberFormat.h"

#include <exception>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace OrvenKit {

/// Specialise as true for an enumeration of flags: a combination then prints as "A, C" and not as 5.
template <class E>
inline constexpr bool kIsFlagsEnum = false;

/// A borrowed argument of a format call, of any printable type:
/// - numbers, under the specifiers of NumberFormat.h; booleans as "True" and "False"; characters and texts;
/// - enumerations, by name where ENGINE_ENUM gives one; exceptions; vectors and colours;
/// - whatever has `ToString()`, or `ToString(std::string_view specifier)`;
/// - a pointer, handle or optional of any of these, which prints nothing when it is empty.
class FormatArg {
public:
    template <class T>
    FormatArg(const T& value)
        : m_value(&value), m_append([](std::string& out, const void* erased, std::string_view specifier) {
              Append(out, *static_cast<const T*>(erased), specifier);
          })
    {}

    /// Spares the compiler an instance of the template for each length of literal.
    FormatArg(const char* text) : m_value(text), m_append(AppendLiteral) {}

    void AppendTo(std::string& out, std::string_view specifier = {}) const { m_append(out, m_value, specifier); }

private:
    template <class T>
    static void Append(std::string& out, const T& value, [[maybe_unused]] std::string_view specifier)
    {
        if constexpr (std::is_arithmetic_v<T>) {
            AppendScalar(out, value, specifier);
        } else if constexpr (std::is_enum_v<T>) {
            AppendEnum(out, value, specifier);
        } else if constexpr (std::is_null_pointer_v<T> || std::is_same_v<T, char*>) {
            AppendLiteral(out, value, specifier);
        } else if constexpr (requires { value.ToString(specifier); }) {
            out += value.ToString(specifier);
        } else if constexpr (requires { value.ToString(); }) {
            out += value.ToString();
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            out += std::string_view(value);
        } else if constexpr (std::is_base_of_v<std::exception, T>) {
            AppendException(out, value);
        } else if constexpr (requires { *value, static_cast<bool>(value); }) {
            if (value) {
                Append(out, *value, specifier);
            }
        } else {
            AppendComponents(out, value, specifier);
        }
    }

    template <class T>
    static void AppendScalar(std::string& out, T value, [[maybe_unused]] std::string_view specifier)
    {
        if constexpr (std::is_same_v<T, bool>) {
            out += value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            out += value;
        } else if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>) {
            AppendCharacter(out, value);
        } else if constexpr (std::is_floating_point_v<T>) {
            NumberFormat::AppendReal(out, value, specifier);
        } else if constexpr (std::is_signed_v<T>) {
            NumberFormat::AppendSigned(out, value, sizeof(T), specifier);
        } else {
            NumberFormat::AppendUnsigned(out, value, specifier);
        }
    }

    template <class E>
    static void AppendEnum(std::string& out, E value, std::string_view specifier)
    {
        if constexpr (Engine::NamedEnum<E>) {
            if (specifier.empty() &&
                AppendEnumName(out, static_cast<int64_t>(value), Engine::EnumEntries<E>(), kIsFlagsEnum<E>)) {
                return;
            }
        }
        AppendScalar(out, +static_cast<std::underlying_type_t<E>>(value), specifier);
    }

    template <class T>
    static void AppendComponents(std::string& out, const T& v, std::string_view specifier)
    {
        if constexpr (requires { v.r, v.g, v.b, v.a; }) {
            out += "RGBA";
            AppendTuple(out, {v.r, v.g, v.b, v.a}, specifier, std::is_integral_v<decltype(v.r)> ? "" : "F3");
        } else {
            static_assert(requires { v.x, v.y; }, "this type has no text form: give it a ToString()");
            const std::string_view usual = std::is_integral_v<decltype(v.x)> ? "" : "F2";
            if constexpr (requires { v.w; }) {
                AppendTuple(out, {v.x, v.y, v.z, v.w}, specifier, usual);
            } else if constexpr (requires { v.z; }) {
                AppendTuple(out, {v.x, v.y, v.z}, specifier, usual);
            } else if constexpr (requires { v.width; }) {
                AppendTuple(out, {v.x, v.y, v.width, v.height}, specifier, usual);
            } else {
                AppendTuple(out, {v.x, v.y}, specifier, usual);
            }
        }
    }

    static void AppendLiteral(std::string& out, const void* text, std::string_view specifier);
    static void AppendCharacter(std::string& out, char32_t character);
    static void AppendException(std::string& out, const std::exception& error);
    static bool AppendEnumName(std::string& out, int64_t value, std::span<const Engine::EnumEntry> entries, bool flags);
    static void AppendTuple(std::string& out, std::initializer_list<FormatArg> components, std::string_view specifier,
                            std::string_view usualSpecifier);

    const void* m_value;
    void (*m_append)(std::string& out, const void* value, std::string_view specifier);
};

/// The arguments of one call. Like them, it lasts only to the end of the calling expression.
class FormatArgs : public std::span<const FormatArg> {
public:
    using span::span;
    FormatArgs(std::initializer_list<FormatArg> args) : span(args.begin(), args.size()) {}
};

/// Composite formats: "{0}", "{1,6}", "{1,-6}", "{2:f2}"; "{{" and "}}" stand for braces. Safe on any thread.
namespace StringUtils {

/// The forms for a list of arguments that is only known at run time.
std::string FormatList(std::string_view format, FormatArgs args);
std::string FormatFastList(std::string_view format, FormatArgs args);
std::string& AppendFormatFastList(std::string& buffer, std::string_view format, FormatArgs args);

/// One value as it is, or a format and its arguments. The empty text when that fails.
std::string FormatMessage(FormatArgs message);
/// The same written over `out`, with `format` written over by the format's own text: both keep their room, so a
/// message no longer than those before takes nothing from the heap.
void FormatMessageInto(std::string& out, std::string& format, FormatArgs message);

/// One value's text. Throws FormatError for a specifier that the value rejects.
std::string ToString(FormatArg value, std::string_view specifier = {});

/// A placeholder's index and width are below this, so that a format from a table cannot ask for gigabytes of padding.
inline constexpr size_t kFormatNumberLimit = 1000000;

/// Throws FormatError for a bad format.
std::string Format(std::string_view format, const auto&... args)
{
    return FormatList(format, {FormatArg(args)...});
}

/// The empty text for a bad format.
std::string FormatFast(std::string_view format, const auto&... args)
{
    return FormatFastList(format, {FormatArg(args)...});
}

/// Appends nothing for a bad format.
std::string& AppendFormatFast(std::string& buffer, std::string_view format, const auto&... args)
{
    return AppendFormatFastList(buffer, format, {FormatArg(args)...});
}

} // namespace StringUtils
} // namespace OrvenKit

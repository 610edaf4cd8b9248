#include "engine/core/Text.h"
#include "engine/platform/Java.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/library/Common.h"

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>

namespace OrvenKit::NativeCore {
namespace {

using namespace Library;
using Engine::Value;

constexpr std::string_view kString = "Ljava/lang/String;";

template <class T>
T JniEntriesRead(const void* slot)
{
    T value;
    std::memcpy(&value, slot, sizeof value);
    return value;
}

std::string ReadText(const void* slot)
{
    return slot ? std::string(static_cast<const char*>(slot)) : std::string();
}

/// Skips one type of a signature, from `at`; gives its text.
std::string_view NextType(std::string_view signature, size_t& at)
{
    const size_t start = at;
    while (at < signature.size() && signature[at] == '[') {
        ++at;
    }
    if (at < signature.size() && signature[at] == 'L') {
        at = signature.find(';', at);
        if (at == std::string_view::npos) {
            Fail(std::errc::invalid_argument);
        }
    }
    if (at >= signature.size()) {
        Fail(std::errc::invalid_argument);
    }
    ++at;
    return signature.substr(start, at - start);
}

Value Decode(std::string_view type, const void* slot)
{
    if (type == kString) {
        return ReadText(slot);
    }
    if (type.size() != 1 || !slot) {
        return {};
    }
    switch (type[0]) {
    case 'B':
        return JniEntriesRead<uint8_t>(slot);
    case 'C':
        return static_cast<int64_t>(JniEntriesRead<char16_t>(slot));
    case 'D':
        return JniEntriesRead<double>(slot);
    case 'F':
        return static_cast<double>(JniEntriesRead<float>(slot));
    case 'I':
        return JniEntriesRead<int32_t>(slot);
    case 'J':
        return JniEntriesRead<int64_t>(slot);
    case 'S':
        return JniEntriesRead<int16_t>(slot);
    case 'Z':
        return JniEntriesRead<uint8_t>(slot) != 0;
    default:
        return {};
    }
}

Value::List DecodeArguments(std::string_view signature, void* const* args)
{
    if (signature.empty() || signature.front() != '(') {
        Fail(std::errc::invalid_argument);
    }
    Value::List values;
    size_t at = 1;
    while (at < signature.size() && signature[at] != ')') {
        const std::string_view type = NextType(signature, at);
        if (!args) {
            Fail(std::errc::invalid_argument);
        }
        values.push_back(Decode(type, args[values.size()]));
    }
    return values;
}

/// One "?" for each character beyond ASCII.
std::string JniEntriesAscii(std::string_view text)
{
    std::string ascii;
    for (const char32_t character : Engine::Text::Decode(text)) {
        ascii += character < 0x80 ? static_cast<char>(character) : '?';
    }
    return ascii;
}

std::string JniEntriesTextOf(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Bool:
        return value.AsBool() ? "true" : "false";
    case Value::Kind::Integer:
        return std::to_string(value.AsInteger());
    case Value::Kind::Real:
        return fmt::format("{}", value.AsReal());
    case Value::Kind::String:
        return value.AsString();
    default:
        return value.ToString();
    }
}

/// A block that the caller frees with crt_free.
void* ResultBlock(const std::optional<std::string>& text)
{
    const std::string ascii = text ? JniEntriesAscii(*text) : std::string();
    const auto length = static_cast<uint32_t>(CheckedSize(ascii.size()));
    auto* block = static_cast<uint8_t*>(std::malloc(5 + ascii.size()));
    if (!block) {
        Fail(std::errc::not_enough_memory);
    }
    block[0] = text ? 1 : 0;
    for (int shift = 0; shift < 4; ++shift) {
        block[1 + shift] = static_cast<uint8_t>(length >> (8 * shift));
    }
    std::memcpy(block + 5, ascii.data(), ascii.size());
    return block;
}

} // namespace

void DLLAPI::crt_free(void* block)
{
    std::free(block);
}

void* DLLAPI::jni_call_static_java_class_method(const char* className, const char* methodName, const char* paramCode,
                                                void* const* args)
{
    return Attempt<void*>(nullptr, [&]() -> void* {
        if (!className || !methodName || !paramCode) {
            Fail(std::errc::invalid_argument);
        }
        const Value::List arguments = DecodeArguments(paramCode, args);
        const std::optional<Value> result = Engine::Java::current().CallStatic(className, methodName, arguments);
        if (!result) {
            Fail(std::errc::function_not_supported);
        }
        return ResultBlock(result->isNull() ? std::nullopt : std::optional(JniEntriesTextOf(*result)));
    });
}

void* DLLAPI::jni_call_java_class_method(const char*, const char*, const char*, void* const*)
{
    errno = ENOSYS;
    return nullptr;
}

void* DLLAPI::jni_test_varaiable_paramter(const char* fmt, void* const* args)
{
    return Attempt<void*>(nullptr, [&]() -> void* {
        const std::string_view format = fmt ? fmt : "";
        std::string text;
        size_t next = 0;
        for (size_t at = 0; at < format.size(); ++at) {
            if (format[at] != '%' || at + 1 == format.size()) {
                text += format[at];
                continue;
            }
            const char code = format[++at];
            if (code == '%') {
                text += '%';
                continue;
            }
            const void* slot = args ? args[next++] : nullptr;
            if (!slot) {
                Fail(std::errc::invalid_argument);
            }
            static constexpr std::pair<char, std::string_view> kTypes[] = {{'d', "I"}, {'l', "J"}, {'f', "D"},
                                                                           {'c', "C"}, {'b', "Z"}, {'s', kString}};
            const auto found = std::ranges::find(kTypes, code, &std::pair<char, std::string_view>::first);
            if (found == std::end(kTypes)) {
                Fail(std::errc::invalid_argument);
            }
            const Value value = Decode(found->second, slot);
            if (code == 'c') {
                const int64_t unit = value.AsInteger();
                text += unit < 0x80 ? static_cast<char>(unit) : '?';
            } else {
                text += JniEntriesTextOf(value);
            }
        }
        return ResultBlock(text);
    });
}

} // namespace OrvenKit::NativeCore

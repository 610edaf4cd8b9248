/*
 * Turns typed arguments into the untyped pointers that the library's Java call takes, and its
 * result block back into text. ArgumentBlock encodes the arguments and owns their memory during
 * the call; LibraryResult frees the returned block; GetNativeByte and JNIInterfaceAscii copy the
 * value out before that happens. The two calling methods log standard exceptions and give nothing,
 * whereas Test lets them reach its caller.
 */
#include "kit/core/native/JNIInterface.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/native/DLLAPI.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace OrvenKit::NativeCore {

namespace {

/// The value blocks of a call, and the array of pointers to them that the library reads; freed with it.
class ArgumentBlock {
public:
    explicit ArgumentBlock(std::span<const JNIInterface::Argument> args)
    {
        for (const JNIInterface::Argument& argument : args) {
            m_values.push_back(Encode(argument));
        }
        // Slot n points to the value of argument n, so the order must match the signature given
        // with the call. The pointers are valid only while this object lives, which is why callers
        // keep it in a local variable across the call.
        for (const std::unique_ptr<uint8_t[]>& value : m_values) {
            m_slots.push_back(value.get());
        }
    }

    /// Null for a call without arguments.
    void* const* slots() const { return m_slots.empty() ? nullptr : m_slots.data(); }

private:
    static std::unique_ptr<uint8_t[]> Copy(const void* bytes, size_t size)
    {
        auto block = std::make_unique<uint8_t[]>(size);
        std::memcpy(block.get(), bytes, size);
        return block;
    }

    // Gives one argument its own heap block, without any type tag: the library can tell the type
    // only from the signature. An int32_t takes 4 bytes and a double 8, in the machine's own byte
    // order.
    static std::unique_ptr<uint8_t[]> Encode(const JNIInterface::Argument& argument)
    {
        return std::visit(
            [](const auto& value) -> std::unique_ptr<uint8_t[]> {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>) {
                    throw std::invalid_argument("a null argument has no type");
                } else if constexpr (std::is_same_v<T, JNIInterface::Unlisted>) {
                    // The slot itself is null here, but it still takes its place, so later
                    // arguments keep their positions.
                    return nullptr;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // One "?" for each character beyond ASCII, however many bytes it takes.
                    std::string ascii;
                    for (const char32_t character : Engine::Text::Decode(value)) {
                        ascii += character < 0x80 ? static_cast<char>(character) : '?';
                    }
                    // The extra byte copies the terminating zero, which marks the end since no
                    // length is passed. "né" arrives as the three bytes 'n', '?', 0.
                    return Copy(ascii.c_str(), ascii.size() + 1);
                } else if constexpr (std::is_same_v<T, bool>) {
                    const uint8_t byte = value ? 1 : 0;
                    return Copy(&byte, 1);
                } else {
                    return Copy(&value, sizeof value);
                }
            },
            argument);
    }

    std::vector<std::unique_ptr<uint8_t[]>> m_values;
    std::vector<void*> m_slots;
};

/// Frees what the library gave, whatever happens.
struct LibraryResult {
    // The block stays null when encoding the arguments throws before the call is made.
    ~LibraryResult() { DLLAPI::crt_free(block); }
    void* block = nullptr;
};

/// The value's bytes, or none for a null pointer or a block without a value.
std::optional<Engine::Bytes> GetNativeByte(const void* block)
{
    if (!block) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const uint8_t*>(block);
    if (bytes[0] == 0) {
        return std::nullopt;
    }
    uint32_t length = 0;
    for (int shift = 0; shift < 4; ++shift) {
        // Widened to unsigned before the shift, so that a high top byte does not land in the sign
        // bit of an int.
        length |= static_cast<uint32_t>(bytes[1 + shift]) << (8 * shift);
    }
    return Engine::Bytes(bytes + 5, bytes + 5 + length);
}

std::string JNIInterfaceAscii(const Engine::Bytes& bytes)
{
    std::string text;
    for (const uint8_t byte : bytes) {
        text += byte < 0x80 ? static_cast<char>(byte) : '?';
    }
    return text;
}

} // namespace

void JNIInterface::CallStatic(std::string_view className, std::string_view methodName, std::string_view paramCode,
                              std::span<const Argument> args)
{
    // Declared outside the try block, so it is freed on both the normal and the failing path. The
    // value is not looked at here.
    LibraryResult result;
    try {
        // Built inside the try block because a null argument throws; the failure is then logged
        // and the library is not called.
        const ArgumentBlock block(args);
        result.block =
            DLLAPI::jni_call_static_java_class_method(std::string(className).c_str(), std::string(methodName).c_str(),
                                                      std::string(paramCode).c_str(), block.slots());
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError("CallStatic {0}->{1}->{2}\n{3}", className, methodName, paramCode,
                                            error.what());
    }
}

std::optional<std::string> JNIInterface::CallForText(std::string_view className, std::string_view methodName,
                                                     std::string_view paramCode, std::span<const Argument> args)
{
    LibraryResult result;
    try {
        const ArgumentBlock block(args);
        result.block =
            DLLAPI::jni_call_static_java_class_method(std::string(className).c_str(), std::string(methodName).c_str(),
                                                      std::string(paramCode).c_str(), block.slots());
        const std::optional<Engine::Bytes> bytes = GetNativeByte(result.block);
        // The text is a copy, so it outlives the library's block. A missing value gives nothing
        // and is not logged, unlike an exception.
        return bytes ? std::optional(JNIInterfaceAscii(*bytes)) : std::nullopt;
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError("CallStatic<T> {0}->{1}->{2}\n{3}", className, methodName, paramCode,
                                            error.what());
        return std::nullopt;
    }
}

std::string JNIInterface::Test(std::string_view code, std::span<const Argument> args)
{
    const ArgumentBlock block(args);
    LibraryResult result;
    // There is no try block here, so a null argument throws to the caller too; the destructors
    // still release both blocks.
    result.block = DLLAPI::jni_test_varaiable_paramter(std::string(code).c_str(), block.slots());
    const std::optional<Engine::Bytes> bytes = GetNativeByte(result.block);
    if (!bytes) {
        throw std::runtime_error("test_varaiable_paramter gave nothing");
    }
    const std::string text = JNIInterfaceAscii(*bytes);
    Engine::Log::Error("test_varaiable_paramter ret:" + text);
    return text;
}

} // namespace OrvenKit::NativeCore

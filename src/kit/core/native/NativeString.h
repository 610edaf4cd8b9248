#pragma once

#include <array>
#include <string>
#include <string_view>

namespace OrvenKit {

namespace StringHack {

/// The text up to its first zero byte, which is all that the system's functions would see of it.
constexpr std::string_view DisNTString(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

} // namespace StringHack

/// A text as the native library takes it: UTF-8 at any length, with a zero byte at the end. Only a long one allocates.
///
///     DLLAPI::OrvenKit_IO_IsFile(NativeString(path));
class NativeString {
public:
    static constexpr size_t StringByteBufferSize = 1024;

    explicit NativeString(std::string_view text)
    {
        if (text.size() < m_buffer.size()) {
            m_buffer[text.copy(m_buffer.data(), text.size())] = '\0';
        } else {
            m_long = text;
        }
    }

    NativeString(const NativeString&) = delete;
    NativeString& operator=(const NativeString&) = delete;

    operator const char*() const { return m_long.empty() ? m_buffer.data() : m_long.c_str(); }

private:
    std::array<char, StringByteBufferSize> m_buffer;
    std::string m_long;
};

} // namespace OrvenKit

#include "kit/base/runtime/text/StringUtils.h"

#include "engine/core/Text.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/text/Format.h"

#include <algorithm>
#include <charconv>

namespace OrvenKit::StringUtils {
namespace {

constexpr std::string_view kEscapedCharacters = "\a\b\t\n\v\f\r\"'\\";
constexpr std::string_view kEscapeLetters = "abtnvfr\"'\\";

constexpr uint64_t kKilobyte = 1024;
constexpr uint64_t kMegabyte = kKilobyte * 1024;
constexpr uint64_t kGigabyte = kMegabyte * 1024;

char Lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Raised(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Holds(std::string_view characters, char c)
{
    return characters.find(c) != std::string_view::npos;
}

std::u16string MatchUnits(std::string_view text, bool ignoreCase)
{
    text = text.substr(0, text.find('\0'));
    return ignoreCase ? Text::ToUtf16(Text::ToLower(text)) : Text::ToUtf16(text);
}

} // namespace

bool EndsWith_OrdinalIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() >= b.size() && std::ranges::equal(a.substr(a.size() - b.size()), b, {}, Lowered, Lowered);
}

std::string& ToLower(std::string& value)
{
    std::ranges::transform(value, value.begin(), Lowered);
    return value;
}

std::string& ToUpper(std::string& value)
{
    std::ranges::transform(value, value.begin(), Raised);
    return value;
}

std::string& Replace(std::string& value, char oldChar, char newChar)
{
    std::ranges::replace(value, oldChar, newChar);
    return value;
}

std::string& Replace(std::string& value, std::string_view oldChars, char newChar)
{
    std::ranges::replace_if(value, [oldChars](char c) { return Holds(oldChars, c); }, newChar);
    return value;
}

std::vector<std::string> Split(std::string_view str, std::string_view splitters, bool ignoreEmptyEntries,
                               int32_t firstSplitterIndex)
{
    const size_t skipped = std::min(static_cast<size_t>(std::max(firstSplitterIndex, 0)), str.size());
    std::vector<std::string> parts = Text::SplitAny(str.substr(skipped), splitters);
    parts.front().insert(0, str.substr(0, skipped));
    if (ignoreEmptyEntries) {
        std::erase(parts, "");
    }
    return parts;
}

uint64_t ParseGUID(std::string_view text)
{
    constexpr std::string_view kEndMarks{"-_\0", 3};
    uint64_t id = 0;
    for (const char& c : text.substr(0, text.find_first_of(kEndMarks))) {
        uint64_t digit = 0;
        std::from_chars(&c, &c + 1, digit, 16);
        id = (id << 4) + digit;
    }
    return id;
}

std::string FormatMemorySize(int64_t size)
{
    const std::string_view sign = size < 0 ? "-" : "";
    const uint64_t bytes = size < 0 ? 0 - static_cast<uint64_t>(size) : static_cast<uint64_t>(size);
    const auto in = [&](uint64_t unit, std::string_view name) {
        return Format("{0}{1:f2} {2}", sign, static_cast<double>(bytes) / static_cast<double>(unit), name);
    };
    if (bytes < kKilobyte) {
        return Format("{0} B", size);
    }
    if (bytes < kMegabyte) {
        return in(kKilobyte, "KB");
    }
    return bytes < kGigabyte ? in(kMegabyte, "MB") : in(kGigabyte, "GB");
}

bool MatchWildcard(std::string_view src, std::string_view wildcard, bool ignoreCase)
{
    // matched[n]: the pattern so far matches the first n characters. No backtracking, so no pattern takes long.
    const std::u16string source = MatchUnits(src, ignoreCase);
    std::vector<bool> matched(source.size() + 1);
    matched[0] = true;
    for (const char16_t symbol : MatchUnits(wildcard, ignoreCase)) {
        if (symbol == u'*') {
            std::fill(std::find(matched.begin(), matched.end(), true), matched.end(), true);
            continue;
        }
        const bool optional = symbol == u'?';
        for (size_t n = source.size(); n > 0; --n) {
            matched[n] = optional ? matched[n] || matched[n - 1] : matched[n - 1] && source[n - 1] == symbol;
        }
        matched[0] = matched[0] && optional;
    }
    return matched.back();
}

bool ContainsWildcardChar(std::string_view text)
{
    return text.find_first_of(WildcardChars) != std::string_view::npos;
}

std::string EncodeEscape(std::string_view str, int32_t startIndex, int32_t endIndex)
{
    std::string encoded;
    if (str.empty()) {
        return encoded;
    }
    const int32_t end = endIndex < 0 ? static_cast<int32_t>(str.size()) : endIndex;
    for (int32_t i = startIndex; i < end; ++i) {
        const char c = str.at(static_cast<size_t>(i));
        if (const size_t escape = kEscapedCharacters.find(c); escape != std::string_view::npos) {
            encoded += {'\\', kEscapeLetters[escape]};
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string DecodeEscape(std::string_view str)
{
    std::string decoded;
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '\\' && i + 1 < str.size() && Holds(kEscapeLetters, str[i + 1])) {
            decoded += kEscapedCharacters[kEscapeLetters.find(str[++i])];
        } else {
            decoded += str[i];
        }
    }
    return decoded;
}

} // namespace OrvenKit::StringUtils

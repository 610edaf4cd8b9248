#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// UTF-8 text. Nothing here depends on the locale. A returned view points into the argument.
namespace Engine::Text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Reads the character at `offset`, which must be inside the text, and steps past it.
/// A malformed byte reads as U+FFFD and is stepped over alone.
char32_t DecodeNext(std::string_view text, size_t& offset);
std::u32string Decode(std::string_view text);
/// A surrogate or a value above U+10FFFF is written as U+FFFD.
void Append(std::string& text, char32_t character);
std::string Encode(std::u32string_view characters);
bool IsValidUtf8(std::string_view text);
/// The text with each malformed byte replaced by U+FFFD.
std::string Repaired(std::string_view bytes);
std::string_view WithoutByteOrderMark(std::string_view text);
/// The text of a file: UTF-8 unless a byte-order mark announces UTF-16. The mark is dropped, and the text repaired.
std::string FromFileBytes(std::string_view bytes);

std::u16string ToUtf16(std::string_view text);
/// An unpaired surrogate becomes U+FFFD.
std::string FromUtf16(std::u16string_view units);
/// The length in 16-bit units: a character above U+FFFF counts twice.
size_t Length16(std::string_view text);
/// At most `count` 16-bit units from unit `start` on. A character that a cut would halve is left out.
std::string_view Substring16(std::string_view text, size_t start, size_t count = std::string_view::npos);

/// Orders by 16-bit units: -1, 0 or 1.
int Compare(std::string_view a, std::string_view b);
/// As Compare, on the upper-case forms.
int CompareIgnoreCase(std::string_view a, std::string_view b);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool Contains(std::string_view text, std::string_view part);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
size_t HashIgnoreCase(std::string_view text);

/// For case-blind maps; all three accept any kind of string as the key of a lookup.
struct CaseBlindHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return HashIgnoreCase(text); }
};

struct CaseBlindEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};

struct CaseBlindLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareIgnoreCase(a, b) < 0; }
};

/// One-to-one case mapping of Latin, Greek and Cyrillic letters.
char32_t ToLower(char32_t character);
char32_t ToUpper(char32_t character);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

/// Any of Unicode's white-space characters.
bool IsWhiteSpace(char32_t character);
/// Empty, or white space only.
bool IsBlank(std::string_view text);
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
/// These remove any of the given ASCII characters.
std::string_view Trim(std::string_view text, std::string_view characters);
std::string_view TrimStart(std::string_view text, std::string_view characters);
std::string_view TrimEnd(std::string_view text, std::string_view characters);

enum class EmptyPieces { Keep, Drop };

/// With empty pieces kept, n separators give n + 1 pieces.
std::vector<std::string> Split(std::string_view text, char separator, EmptyPieces empty = EmptyPieces::Keep);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               EmptyPieces empty = EmptyPieces::Keep);
/// Splits at each of the given ASCII characters.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  EmptyPieces empty = EmptyPieces::Keep);
/// Lines end at "\n", "\r" or "\r\n"; a final line break starts no further line.
std::vector<std::string> SplitLines(std::string_view text);

template <typename Pieces>
std::string Join(const Pieces& pieces, std::string_view separator)
{
    std::string joined;
    std::string_view gap;
    for (const auto& piece : pieces) {
        joined += gap;
        joined += piece;
        gap = separator;
    }
    return joined;
}

/// Replaces every occurrence, left to right. An empty `from` matches nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// Two lower-case digits a byte.
std::string ToHex(std::string_view bytes);

/// The text without surrounding white space and without a plus sign in front.
std::string_view BareNumber(std::string_view text);

/// Reads the whole text, allowing surrounding white space and one sign. Nothing when malformed or out of range.
template <std::integral T>
std::optional<T> ParseInteger(std::string_view text, int base = 10)
{
    text = BareNumber(text);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

inline std::optional<int32_t> ParseInt32(std::string_view text)
{
    return ParseInteger<int32_t>(text);
}

inline std::optional<int64_t> ParseInt64(std::string_view text)
{
    return ParseInteger<int64_t>(text);
}

/// As ParseInteger, with a point, an exponent, "NaN" and "Infinity".
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false" in any case, allowing surrounding white space.
std::optional<bool> ParseBool(std::string_view text);

} // namespace Engine::Text

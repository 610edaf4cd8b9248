#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Everyday text work. Formatting is in Format.h, paths in PathText.h. Positions count bytes.
namespace OrvenKit::StringUtils {

inline constexpr std::string_view CharSpliters{"|,; \0\n", 6};
inline constexpr std::string_view CharSpliter_Comma = ",";
inline constexpr std::string_view CharSpliter_Slash = "/";
inline constexpr std::string_view CharSpliter_NewLine = "\n";
inline constexpr std::string_view WildcardChars = "*?";

/// Folds the letters A to Z only.
bool EndsWith_OrdinalIgnoreCase(std::string_view a, std::string_view b);

/// These change `value` in place and return it. Only the letters A to Z change case.
std::string& ToLower(std::string& value);
std::string& ToUpper(std::string& value);
std::string& Replace(std::string& value, char oldChar, char newChar);
std::string& Replace(std::string& value, std::string_view oldChars, char newChar);

/// Cuts at each of the `splitters`, ignoring those before `firstSplitterIndex`. An empty text is one empty part.
std::vector<std::string> Split(std::string_view str, std::string_view splitters, bool ignoreEmptyEntries = false,
                               int32_t firstSplitterIndex = -1);

/// Reads hexadecimal digits up to the first "-" or "_"; any other character counts as the digit 0.
uint64_t ParseGUID(std::string_view text);

/// "1023 B", "1.00 KB", "-1.50 MB".
std::string FormatMemorySize(int64_t size);

/// Matches the whole text. "*" stands for any run of characters, "?" for one character or none.
bool MatchWildcard(std::string_view src, std::string_view wildcard, bool ignoreCase = false);
bool ContainsWildcardChar(std::string_view text);

/// Writes control characters, quotes and backslashes with a backslash. Throws when the range is outside the text.
std::string EncodeEscape(std::string_view str, int32_t startIndex = 0, int32_t endIndex = -1);
/// Undoes `EncodeEscape`; a backslash that starts no known escape stays.
std::string DecodeEscape(std::string_view str);

} // namespace OrvenKit::StringUtils

/*
 * Compares, hashes, case-maps, trims, splits and parses UTF-8 text without keeping state between
 * calls. Comparison, hashing and case mapping of texts read through NextMapped, so they agree on
 * what a character is and how a malformed byte counts. The splitting functions end in SplitWhere,
 * and Replace is a split followed by a join. Numbers lose their white space and plus sign in
 * BareNumber before from_chars reads them.
 */
#include "engine/core/Text.h"

#include <algorithm>

namespace Engine::Text {

namespace {

constexpr size_t kNotFound = std::string_view::npos;

/// Capitals from `first` to `last`, every `stride` characters; each has its small letter `distance` further on.
struct CaseRange {
    char32_t first;
    char32_t last;
    char32_t stride;
    char32_t distance;

    // The lower bound is tested before the subtraction, which would wrap below `first`. With a
    // stride of 2 from 0x139, 0x13B is a capital, but 0x13A is the small letter of 0x139.
    bool Holds(char32_t capital) const
    {
        return capital >= first && capital <= last && (capital - first) % stride == 0;
    }
};

// Both cases of a letter added here must take equally many UTF-8 bytes, since EqualsIgnoreCase
// compares sizes first. Gaps are characters that map to themselves: the final sigma U+03C2 would
// need U+03A2, which lies between two ranges.
constexpr CaseRange kCaseRanges[] = {
    {0xC0, 0xD6, 1, 32},    {0xD8, 0xDE, 1, 32},    {0x100, 0x12E, 2, 1},    {0x132, 0x136, 2, 1},
    {0x139, 0x147, 2, 1},   {0x14A, 0x176, 2, 1},   {0x179, 0x17D, 2, 1},    {0x391, 0x3A1, 1, 32},
    {0x3A3, 0x3AB, 1, 32},  {0x400, 0x40F, 1, 80},  {0x410, 0x42F, 1, 32},   {0x460, 0x480, 2, 1},
    {0x1E00, 0x1E94, 2, 1}, {0x1EA0, 0x1EFE, 2, 1}, {0xFF21, 0xFF3A, 1, 32},
};

using CharacterMap = char32_t (*)(char32_t);

/// A malformed byte keeps an identity of its own, beyond all characters, so that different texts never compare equal.
constexpr char32_t kMalformedBytes = 0x110000;

// A genuine U+FFFD in the text takes three bytes, so a step of one byte tells a malformed byte
// from it. The byte 0xFF becomes 0x1100FF and bypasses `map`.
char32_t NextMapped(std::string_view text, size_t& offset, CharacterMap map)
{
    const size_t start = offset;
    const char32_t character = DecodeNext(text, offset);
    const bool malformed = character == kReplacementCharacter && offset == start + 1;
    return malformed ? kMalformedBytes + static_cast<uint8_t>(text[start]) : map(character);
}

std::string Mapped(std::string_view text, CharacterMap map)
{
    std::string result;
    result.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        const char32_t character = NextMapped(text, offset, map);
        if (character >= kMalformedBytes) {
            // A malformed byte is copied unchanged. It was stepped over alone, so it lies just
            // before `offset`.
            result += text[offset - 1];
        } else {
            Append(result, character);
        }
    }
    return result;
}

/// In 16-bit units, the characters that need a surrogate pair sort before U+E000 to U+FFFF.
char32_t UnitOrder(char32_t character)
{
    // U+FF21 becomes 0x22FF21 and so sorts after U+1F600, as its unit 0xFF21 does after the
    // surrogate 0xD83D. The shift also puts this block after the malformed bytes.
    return character >= 0xE000 && character <= 0xFFFF ? character + 2 * kMalformedBytes : character;
}

int CompareMapped(std::string_view a, std::string_view b, CharacterMap map)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t left = NextMapped(a, i, map);
        const char32_t right = NextMapped(b, j, map);
        if (left != right) {
            return UnitOrder(left) < UnitOrder(right) ? -1 : 1;
        }
    }
    // One text has run out with no difference found, so the longer one is greater: "ab" against
    // "abc" gives 0 - 1 = -1. If both ended, the result is 0.
    return int{i < a.size()} - int{j < b.size()};
}

// `find` returns where the next separator at or after a position begins, or npos, which the
// minimum turns into the end of the text. `separatorLength` must not be 0, or `start` would stop
// advancing.
template <typename Find>
std::vector<std::string> SplitWhere(std::string_view text, size_t separatorLength, EmptyPieces empty, Find find)
{
    std::vector<std::string> pieces;
    // The bound includes the size, so that a separator at the very end still yields its empty last
    // piece: "a," gives "a" and "". After the last piece `start` lies past the size and the loop
    // ends.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(find(start), text.size());
        if (end > start || empty == EmptyPieces::Keep) {
            pieces.emplace_back(text.substr(start, end - start));
        }
        start = end + separatorLength;
    }
    return pieces;
}

template <typename T>
std::optional<T> ParseReal(std::string_view text)
{
    text = BareNumber(text);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping short of the end means trailing characters, as in "1.5x", and rejects the whole
    // text.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

int Compare(std::string_view a, std::string_view b)
{
    return CompareMapped(a, b, [](char32_t character) { return character; });
}

int CompareIgnoreCase(std::string_view a, std::string_view b)
{
    return CompareMapped(a, b, ToUpper);
}

// Both cases of a letter have the same length in bytes, which the next three functions rely on.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && (a == b || CompareIgnoreCase(a, b) == 0);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    // substr shortens to what is there, so a prefix longer than the text fails the size test.
    return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix)
{
    // The size test must come first, because the subtraction would wrap for a longer suffix.
    return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != kNotFound;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part)
{
    return Contains(ToUpper(text), ToUpper(part));
}

// FNV-1a steps over upper-case characters instead of bytes. It must use the same mapping as
// CompareIgnoreCase: texts that are equal there need equal hashes, or lookups in case-blind maps
// would miss.
size_t HashIgnoreCase(std::string_view text)
{
    constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325;
    constexpr uint64_t kPrime = 0x100000001B3;
    uint64_t hash = kOffsetBasis;
    for (size_t offset = 0; offset < text.size();) {
        hash = (hash ^ NextMapped(text, offset, ToUpper)) * kPrime;
    }
    return hash;
}

char32_t ToLower(char32_t character)
{
    if (character < 0x80) {
        return character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character;
    }
    for (const CaseRange& range : kCaseRanges) {
        if (range.Holds(character)) {
            return character + range.distance;
        }
    }
    return character;
}

char32_t ToUpper(char32_t character)
{
    if (character < 0x80) {
        return character >= 'a' && character <= 'z' ? character - ('a' - 'A') : character;
    }
    for (const CaseRange& range : kCaseRanges) {
        // Undoes a range's distance first, then asks whether the result is one of its capitals:
        // U+0451 less 80 is U+0401, which the range from 0x400 holds. The subtraction cannot wrap,
        // as the character is at least 0x80 and no distance exceeds 80.
        if (range.Holds(character - range.distance)) {
            return character - range.distance;
        }
    }
    return character;
}

std::string ToLower(std::string_view text)
{
    return Mapped(text, ToLower);
}

std::string ToUpper(std::string_view text)
{
    return Mapped(text, ToUpper);
}

bool IsWhiteSpace(char32_t character)
{
    constexpr std::u32string_view kSingles = U" \x85\xA0\x1680\x2028\x2029\x202F\x205F\x3000";
    return (character >= '\t' && character <= '\r') || (character >= 0x2000 && character <= 0x200A) ||
           kSingles.find(character) != kNotFound;
}

bool IsBlank(std::string_view text)
{
    return TrimStart(text).empty();
}

std::string_view Trim(std::string_view text)
{
    return TrimEnd(TrimStart(text));
}

std::string_view TrimStart(std::string_view text)
{
    size_t start = 0;
    size_t next = 0;
    // `next` runs one character ahead, and `start` follows only once that character has proved to
    // be white space. For "  a" they end at 3 and 2.
    while (next < text.size() && IsWhiteSpace(DecodeNext(text, next))) {
        start = next;
    }
    return text.substr(start);
}

std::string_view TrimEnd(std::string_view text)
{
    // Walks forwards, since characters are decoded from their lead byte, and remembers the end of
    // the last one that is not white space. Blank text leaves it at 0.
    size_t end = 0;
    for (size_t next = 0; next < text.size();) {
        if (!IsWhiteSpace(DecodeNext(text, next))) {
            end = next;
        }
    }
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text, std::string_view characters)
{
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string_view TrimStart(std::string_view text, std::string_view characters)
{
    // When all characters are to be removed the search gives npos, on which substr would throw.
    // The minimum makes it the size, for an empty result.
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view TrimEnd(std::string_view text, std::string_view characters)
{
    const size_t last = text.find_last_not_of(characters);
    return text.substr(0, last == kNotFound ? 0 : last + 1);
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyPieces empty)
{
    return SplitAny(text, std::string_view(&separator, 1), empty);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyPieces empty)
{
    // An empty separator would be found everywhere without advancing. An empty set of separators
    // is never found, so the text stays whole, and Replace relies on this for an empty `from`.
    if (separator.empty()) {
        return SplitAny(text, separator, empty);
    }
    return SplitWhere(text, separator.size(), empty, [&](size_t start) { return text.find(separator, start); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, EmptyPieces empty)
{
    return SplitWhere(text, 1, empty, [&](size_t start) { return text.find_first_of(separators, start); });
}

std::vector<std::string> SplitLines(std::string_view text)
{
    // Joining "\r\n" into one character first keeps it from producing an empty line in between.
    // Empty pieces are kept, so there is at least one piece and back() is valid even for empty
    // text.
    std::vector<std::string> lines = SplitAny(Replace(text, "\r\n", "\n"), "\r\n");
    if (lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to)
{
    return Join(Split(text, from), to);
}

std::string ToHex(std::string_view bytes)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        hex += kDigits[static_cast<uint8_t>(byte) >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

std::string_view BareNumber(std::string_view text)
{
    text = Trim(text);
    // The plus sign stays in "+-5", so that from_chars rejects it. Without it, "-5" would pass for
    // a number with two signs.
    return text.starts_with('+') && !text.starts_with("+-") ? text.substr(1) : text;
}

std::optional<float> ParseFloat(std::string_view text)
{
    return ParseReal<float>(text);
}

std::optional<double> ParseDouble(std::string_view text)
{
    return ParseReal<double>(text);
}

std::optional<bool> ParseBool(std::string_view text)
{
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) {
        return true;
    }
    if (EqualsIgnoreCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}

} // namespace Engine::Text

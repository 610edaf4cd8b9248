/*
 * Converts between UTF-8, UTF-16 and single characters, and repairs malformed text. Reading UTF-8
 * rests on DecodeNext, which moves the caller's offset, and writing it rests on Append. Both
 * replace what is not a character with U+FFFD, so the conversions built on them need no error
 * path. Lengths and cuts in 16-bit units are computed by walking the UTF-8 text, without
 * converting it.
 */
#include "engine/core/Text.h"

#include <bit>

namespace Engine::Text {

namespace {

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogatesEnd = 0xE000;
// From here on a character takes two units in UTF-16 and four bytes in UTF-8.
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kLastCharacter = 0x10FFFF;

bool IsCharacter(char32_t value)
{
    return value < kHighSurrogates || (value >= kSurrogatesEnd && value <= kLastCharacter);
}

size_t EncodedLength(char32_t character)
{
    if (character < 0x800) {
        return character < 0x80 ? 1 : 2;
    }
    return character < kFirstPaired ? 3 : 4;
}

size_t UnitCount(char32_t character)
{
    return character < kFirstPaired ? 1 : 2;
}

} // namespace

char32_t DecodeNext(std::string_view text, size_t& offset)
{
    // Steps past the lead byte before any check, so each malformed return below has consumed
    // exactly one byte. An offset outside the text makes at() throw.
    const auto lead = static_cast<uint8_t>(text.at(offset++));
    if (lead < 0x80) {
        return lead;
    }
    // The leading one bits give the sequence's length: 0xE2 is 11100010, so three bytes. A single
    // one marks a continuation byte, which cannot lead.
    const auto length = static_cast<size_t>(std::countl_one(lead));
    if (length < 2 || length > 4 || text.size() - offset < length - 1) {
        return kReplacementCharacter;
    }
    // Keeps the lead's payload bits, to which each continuation byte adds six. E2 82 AC goes from
    // 0x2 through 0x82 to 0x20AC.
    char32_t character = lead & (0x7Fu >> length);
    for (const char byte : text.substr(offset, length - 1)) {
        if ((byte & 0xC0) != 0x80) {
            return kReplacementCharacter;
        }
        character = (character << 6) | (byte & 0x3F);
    }
    // Also refuses overlong forms: C0 80 decodes to 0, which should take one byte and not two.
    if (!IsCharacter(character) || EncodedLength(character) != length) {
        return kReplacementCharacter;
    }
    offset += length - 1;
    return character;
}

std::u32string Decode(std::string_view text)
{
    std::u32string characters;
    for (size_t offset = 0; offset < text.size();) {
        characters += DecodeNext(text, offset);
    }
    return characters;
}

void Append(std::string& text, char32_t character)
{
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    if (!IsCharacter(character)) {
        character = kReplacementCharacter;
    }
    const size_t length = EncodedLength(character);
    size_t shift = 6 * (length - 1);
    // The low byte of the shifted mask has `length` leading ones, and the cast drops the rest. For
    // U+20AC that is 0xE0 with 0x2, so 0xE2.
    text += static_cast<char>((0xFF00u >> length) | (character >> shift));
    while (shift > 0) {
        shift -= 6;
        text += static_cast<char>(0x80 | ((character >> shift) & 0x3F));
    }
}

std::string Encode(std::u32string_view characters)
{
    std::string text;
    for (const char32_t character : characters) {
        Append(text, character);
    }
    return text;
}

bool IsValidUtf8(std::string_view text)
{
    for (size_t offset = 0; offset < text.size();) {
        // Most text on the wire and in tables is ASCII, which needs no decoding.
        if (static_cast<uint8_t>(text[offset]) < 0x80) {
            ++offset;
            continue;
        }
        const size_t start = offset;
        if (DecodeNext(text, offset) == kReplacementCharacter && offset == start + 1) {
            return false;
        }
    }
    return true;
}

std::string Repaired(std::string_view bytes)
{
    // Valid text is copied as it is. Otherwise each malformed byte grows into the three bytes of
    // U+FFFD.
    return IsValidUtf8(bytes) ? std::string(bytes) : Encode(Decode(bytes));
}

std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

std::string FromFileBytes(std::string_view bytes)
{
    const bool bigEndian = bytes.starts_with("\xFE\xFF");
    if (!bigEndian && !bytes.starts_with("\xFF\xFE")) {
        return Repaired(WithoutByteOrderMark(bytes));
    }
    std::u16string units;
    // Starts behind the two-byte mark. An odd byte at the end forms no unit and is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<uint8_t>(bytes[i]);
        const auto second = static_cast<uint8_t>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return FromUtf16(units);
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string units;
    for (size_t offset = 0; offset < text.size();) {
        const char32_t character = DecodeNext(text, offset);
        if (character < kFirstPaired) {
            units += static_cast<char16_t>(character);
        } else {
            // U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D. The lower ten
            // bits, 0x200, give 0xDE00.
            units += static_cast<char16_t>(kHighSurrogates + ((character - kFirstPaired) >> 10));
            units += static_cast<char16_t>(kLowSurrogates + (character & 0x3FF));
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view units)
{
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t character = units[i];
        const bool isHigh = character >= kHighSurrogates && character < kLowSurrogates;
        // Both halves must be present to be joined, and the second is then skipped. A lone
        // surrogate passes unchanged to Append, which writes U+FFFD.
        if (isHigh && i + 1 < units.size() && units[i + 1] >= kLowSurrogates && units[i + 1] < kSurrogatesEnd) {
            character = kFirstPaired + ((character - kHighSurrogates) << 10) + (units[++i] - kLowSurrogates);
        }
        Append(text, character);
    }
    return text;
}

size_t Length16(std::string_view text)
{
    size_t units = 0;
    for (size_t offset = 0; offset < text.size();) {
        units += UnitCount(DecodeNext(text, offset));
    }
    return units;
}

std::string_view Substring16(std::string_view text, size_t start, size_t count)
{
    size_t units = 0;
    size_t begin = 0;
    // A start inside a pair steps past the whole character, leaving `units` one above `start`.
    // That unseen half still uses up one unit of `count`.
    while (begin < text.size() && units < start) {
        units += UnitCount(DecodeNext(text, begin));
    }
    size_t end = begin;
    // `end` moves up only after a character has fitted, so the break leaves it before the one that
    // did not.
    for (size_t next = begin; next < text.size(); end = next) {
        units += UnitCount(DecodeNext(text, next));
        if (units - start > count) {
            break;
        }
    }
    return text.substr(begin, end - begin);
}

} // namespace Engine::Text

/*
 * Trims a typed name and checks it for emptiness, characters and length, with the length bounds
 * read from the Global table.
 */
#include "game/tables/system/Names.h"

#include "engine/core/Text.h"
#include "game/tables/system/Global.h"

namespace DBConfig {

namespace {

/// White space, and the characters of no width that show as nothing.
bool IsSpace(char32_t c)
{
    return Engine::Text::IsWhiteSpace(c) || (c >= U'\u200B' && c <= U'\u200D') || c == U'\u2060' || c == U'\uFEFF';
}

/// C0, delete and C1, and the marks that turn the direction of a line.
bool IsControl(char32_t c)
{
    return c < U' ' || (c >= U'\u007F' && c <= U'\u009F') || (c >= U'\u202A' && c <= U'\u202E') ||
           (c >= U'\u2066' && c <= U'\u2069');
}

} // namespace

// The first pass finds where the text begins, the second remembers the end of the last visible
// character, so inner spaces stay: "  Al Bo " gives "Al Bo".
std::string_view Names::Trim(std::string_view name)
{
    size_t begin = 0;
    for (size_t at = 0; at < name.size(); begin = at) {
        if (!IsSpace(Engine::Text::DecodeNext(name, at))) {
            break;
        }
    }
    size_t end = begin;
    for (size_t at = begin; at < name.size();) {
        if (!IsSpace(Engine::Text::DecodeNext(name, at))) {
            end = at;
        }
    }
    return name.substr(begin, end - begin);
}

// Characters from U+4E00 to U+9FFF count 2, so two of them plus "ab" make 6. A character outside
// the basic plane takes two UTF-16 units and also counts 2.
int32_t Names::Length(std::string_view name)
{
    int32_t length = 0;
    for (const char16_t unit : Engine::Text::ToUtf16(name)) {
        length += unit >= u'\u4E00' && unit <= u'\u9FFF' ? 2 : 1;
    }
    return length;
}

// Reports the first fault found, and returns the trimmed name even then.
Names::Checked Names::Check(std::string_view typed, std::string_view boundsKey)
{
    Checked checked{.name = std::string(Trim(typed))};
    if (checked.name.empty()) {
        checked.fault = Fault::Empty;
        return checked;
    }
    bool isControlled = false;
    for (size_t at = 0; at < checked.name.size() && !isControlled;) {
        isControlled = IsControl(Engine::Text::DecodeNext(checked.name, at));
    }
    if (isControlled || !Engine::Text::IsValidUtf8(checked.name)) {
        checked.fault = Fault::BadCharacter;
        return checked;
    }
    const TArrayView<int32_t> bounds = Global::GetIntArrayValue(boundsKey);
    const int32_t length = Length(checked.name);
    // Both bounds are inclusive. With fewer than two of them, any length passes.
    if (bounds.Length() >= 2 && (length < bounds[0] || length > bounds[1])) {
        checked.fault = Fault::BadLength;
    }
    return checked;
}

} // namespace DBConfig

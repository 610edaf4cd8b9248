/*
 * Expands templates such as "{0,-8:X4}" by appending to a string. `AppendFormatted` copies plain
 * text and hands each placeholder to `TakePlaceholder` for parsing and to `AppendPlaceholder` for
 * output. The parsing helpers share one view of the template and shorten it from the front, so
 * what is left of it is the current position. `FormatList` lets errors through, while the
 * `FormatFastList` family gives up the output instead.
 */
#include "kit/base/runtime/text/Format.h"

#include "engine/core/Text.h"
#include "engine/core/types/Type.h"
#include "kit/base/Kit.h"

#include <algorithm>
#include <utility>

namespace OrvenKit {
namespace {

[[noreturn]] void ThrowMalformed()
{
    throw FormatError("Input string was not in a correct format.");
}

// Consumes the character only on a match, so a failed try leaves the text as it was for the next
// one.
bool Take(std::string_view& text, char c)
{
    if (!text.starts_with(c)) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

void SkipBlanks(std::string_view& text)
{
    while (Take(text, ' ')) {
    }
}

// Needs a digit at once, then swallows blanks behind the number: "{0 }" is accepted and "{ 0}" is
// malformed.
size_t TakeNumber(std::string_view& text)
{
    const auto atDigit = [&text] { return !text.empty() && text.front() >= '0' && text.front() <= '9'; };
    if (!atDigit()) {
        ThrowMalformed();
    }
    size_t number = 0;
    for (; atDigit(); text.remove_prefix(1)) {
        number = number * 10 + static_cast<size_t>(text.front() - '0');
        // Checked after each digit, so a long run of digits is refused before the number can
        // overflow.
        if (number >= StringUtils::kFormatNumberLimit) {
            ThrowMalformed();
        }
    }
    SkipBlanks(text);
    return number;
}

struct Placeholder {
    size_t index = 0;
    size_t width = 0;
    bool alignLeft = false;
    // A view into the template, which must outlive the placeholder.
    std::string_view specifier;
};

/// Reads from behind the opening brace to behind the closing one.
Placeholder TakePlaceholder(std::string_view& text)
{
    // "0,-8:X4} left" gives index 0, width 8, left alignment and the specifier "X4", and leaves "
    // left" in `text`.
    Placeholder placeholder;
    placeholder.index = TakeNumber(text);
    if (Take(text, ',')) {
        SkipBlanks(text);
        placeholder.alignLeft = Take(text, '-');
        placeholder.width = TakeNumber(text);
    }
    if (Take(text, ':')) {
        // Runs up to the next brace of either kind, so a specifier can't contain one. When that is
        // an opening brace, or there is none, the check below throws.
        placeholder.specifier = text.substr(0, text.find_first_of("{}"));
        text.remove_prefix(placeholder.specifier.size());
    }
    if (!Take(text, '}')) {
        ThrowMalformed();
    }
    return placeholder;
}

void AppendPlaceholder(std::string& out, const Placeholder& placeholder, FormatArgs args)
{
    if (placeholder.index >= args.size()) {
        throw FormatError("Index must be less than the size of the argument list.");
    }
    const size_t start = out.size();
    args[placeholder.index].AppendTo(out, placeholder.specifier);
    if (placeholder.width == 0) {
        return;
    }
    // Measures only what this placeholder appended, and by `Length16` instead of its bytes.
    const size_t length = Text::Length16(std::string_view(out).substr(start));
    if (length < placeholder.width) {
        // For width 5, "ab" gets three blanks, in front by default and behind when aligned left. A
        // longer text is not cut.
        out.insert(placeholder.alignLeft ? out.size() : start, placeholder.width - length, ' ');
    }
}

void AppendFormatted(std::string& out, std::string_view format, FormatArgs args)
{
    while (true) {
        const size_t at = format.find_first_of("{}");
        out += format.substr(0, at);
        if (at == std::string_view::npos) {
            return;
        }
        const char brace = format[at];
        format.remove_prefix(at + 1);
        // A doubled brace stands for itself, so "a{{b}}" becomes "a{b}". A single closing brace
        // out here is malformed. Text ahead of an error is already in `out` by then.
        if (Take(format, brace)) {
            out += brace;
        } else if (brace == '{') {
            AppendPlaceholder(out, TakePlaceholder(format), args);
        } else {
            ThrowMalformed();
        }
    }
}

} // namespace

void FormatArg::AppendLiteral(std::string& out, const void* text, std::string_view /*specifier*/)
{
    if (text != nullptr) {
        out += static_cast<const char*>(text);
    }
}

void FormatArg::AppendCharacter(std::string& out, char32_t character)
{
    Text::Append(out, character);
}

void FormatArg::AppendException(std::string& out, const std::exception& error)
{
    // `typeid` on the reference gives the dynamic type, so a derived exception appears under its
    // own name.
    out += Types::ReadableName(typeid(error)) + ": " + error.what();
}

bool FormatArg::AppendEnumName(std::string& out, int64_t value, std::span<const EnumEntry> entries, bool flags)
{
    // An exact match wins, also for flags, so a named combination is not split up. A false result
    // leaves `out` untouched.
    if (const auto named = std::ranges::find(entries, value, &EnumEntry::value); named != entries.end()) {
        out += named->name;
        return true;
    }
    if (!flags || value == 0) {
        return false;
    }
    // The greatest members are taken first, so that a mask stands for all its bits.
    std::vector<EnumEntry> members(entries.begin(), entries.end());
    // With A=1, B=2, AB=3 and C=4, the value 7 takes C, then AB, and nothing is left for B or A.
    // Inserting in front puts the names in rising order: "AB, C". The value 9 leaves bit 8 over
    // and fails.
    std::ranges::stable_sort(members, std::greater(), &EnumEntry::value);
    std::vector<std::string_view> names;
    for (const EnumEntry& member : members) {
        if (member.value != 0 && (value & member.value) == member.value) {
            value &= ~member.value;
            names.insert(names.begin(), member.name);
        }
    }
    if (value == 0) {
        out += Text::Join(names, ", ");
    }
    return value == 0;
}

void FormatArg::AppendTuple(std::string& out, std::initializer_list<FormatArg> components, std::string_view specifier,
                            std::string_view usualSpecifier)
{
    std::string_view before = "(";
    for (const FormatArg& component : components) {
        // Yields the opening bracket the first time and the separator from then on.
        out += std::exchange(before, ", ");
        component.AppendTo(out, specifier.empty() ? usualSpecifier : specifier);
    }
    out += ')';
}

std::string StringUtils::ToString(FormatArg value, std::string_view specifier)
{
    std::string text;
    value.AppendTo(text, specifier);
    return text;
}

std::string StringUtils::FormatMessage(FormatArgs message)
{
    std::string text;
    std::string format;
    FormatMessageInto(text, format, message);
    return text;
}

void StringUtils::FormatMessageInto(std::string& out, std::string& format, FormatArgs message)
{
    out.clear();
    // A message of one part is printed as it is, so braces in it are not read as placeholders.
    if (message.size() < 2) {
        AppendFormatFastList(out, "{0}", message);
        return;
    }
    format.clear();
    // The first part is turned into text and serves as the template for the rest: "{0} of {1}", 3,
    // 5 gives "3 of 5". `out` and `format` must be different strings.
    AppendFormatFastList(format, "{0}", message);
    AppendFormatFastList(out, format, FormatArgs(message.data() + 1, message.size() - 1));
}

std::string StringUtils::FormatList(std::string_view format, FormatArgs args)
{
    std::string text;
    AppendFormatted(text, format, args);
    return text;
}

std::string StringUtils::FormatFastList(std::string_view format, FormatArgs args)
{
    std::string text;
    AppendFormatFastList(text, format, args);
    return text;
}

std::string& StringUtils::AppendFormatFastList(std::string& buffer, std::string_view format, FormatArgs args)
{
    const size_t kept = buffer.size();
    try {
        AppendFormatted(buffer, format, args);
    } catch (const std::exception&) {
        // Cuts off the half-written output but keeps what the buffer held before the call.
        buffer.resize(kept);
    }
    return buffer;
}

} // namespace OrvenKit

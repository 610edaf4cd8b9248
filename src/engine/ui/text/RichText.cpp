/*
 * Reads markup in one pass from left to right and gives each character the style in force where it
 * stands. Open colours and sizes are stacks, while bold and italic are plain flags. ReadTag either
 * consumes a whole tag or leaves the position alone, and then ReadCharacter takes the `<` as text.
 * Strip reads with the same parser, and Escape writes what that parser turns back into the plain
 * text.
 */
#include "engine/ui/text/RichText.h"

#include "engine/core/Text.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr float kLargestSize = 500;

// With a base of 50, "40%" gives 20 and "40" gives 40; 900 is held to 500. What cannot be read
// counts as 0 and is refused.
std::optional<float> ParseSize(std::string_view text, float base)
{
    const bool isShare = text.ends_with('%');
    const float number = Text::ParseFloat(text.substr(0, text.size() - (isShare ? 1 : 0))).value_or(0);
    // Written as a negation so that it refuses NaN too.
    if (!(number > 0)) {
        return std::nullopt;
    }
    return std::min(isShare ? base * number / 100 : number, kLargestSize);
}

/// The value of a tag of the form `<prefix>value`, without its quotes.
std::optional<std::string_view> ValueOf(std::string_view tag, std::string_view prefix)
{
    if (!tag.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view value = tag.substr(prefix.size());
    // Quotes go only as a pair; a single one stays part of the value.
    const bool isQuoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return isQuoted ? value.substr(1, value.size() - 2) : value;
}

// False for a value that could not be parsed, so that the tag is shown as text.
template <class T>
bool Push(std::vector<T>& stack, const std::optional<T>& value)
{
    if (value) {
        stack.push_back(*value);
    }
    return value.has_value();
}

// False when nothing is open, so that a stray closing tag is shown as text.
template <class T>
bool Pop(std::vector<T>& stack)
{
    if (stack.empty()) {
        return false;
    }
    stack.pop_back();
    return true;
}

class RichTextParser {
public:
    RichTextParser(std::string_view source, const TextStyle& base, RichText& text)
        : m_source(source), m_base(base), m_text(text)
    {}

    void Run(bool readTags)
    {
        m_text.characters.clear();
        m_text.spriteNames.clear();
        // A character comes from at least one byte of the source, so the list does not grow again
        // while it is filled.
        m_text.characters.reserve(m_source.size());
        while (m_position < m_source.size()) {
            if (!readTags || !ReadTag()) {
                ReadCharacter();
            }
        }
    }

private:
    void ReadCharacter()
    {
        // Taken before decoding, which moves the position on.
        const auto offset = static_cast<uint32_t>(m_position);
        const char32_t code = Text::DecodeNext(m_source, m_position);
        // A tab becomes a space and a carriage return is dropped: "a\r\nb" gives a, a line break
        // and b.
        if (code >= U' ' || code == U'\n' || code == U'\t') {
            m_text.characters.push_back({code == U'\t' ? U' ' : code, offset, Style()});
        }
    }

    bool ReadTag()
    {
        if (m_source[m_position] != '<') {
            return false;
        }
        // Stops at another `<` as well: in "1 < 2 <b>", the first stays text and the tag after it
        // is still read.
        const size_t end = m_source.find_first_of("<>", m_position + 1);
        if (end == std::string_view::npos || m_source[end] != '>' ||
            !Apply(m_source.substr(m_position + 1, end - m_position - 1))) {
            return false;
        }
        // Moved only after Apply, so that a sprite or an `<lt>` records the offset of its own `<`.
        m_position = end + 1;
        return true;
    }

    bool Apply(std::string_view tag)
    {
        if (const auto color = ValueOf(tag, "color=")) {
            return Push(m_colors, Color::Parse(*color));
        }
        if (const auto size = ValueOf(tag, "size=")) {
            // A share is of the base size, not of the size tag around it: "50%" inside "200%" is
            // half the base.
            return Push(m_sizes, ParseSize(*size, m_base.size));
        }
        if (const auto sprite = ValueOf(tag, "sprite name=")) {
            AddSprite(*sprite);
            return true;
        }
        if (tag == "lt") {
            m_text.characters.push_back({U'<', static_cast<uint32_t>(m_position), Style()});
            return true;
        }
        if (tag == "b" || tag == "/b") {
            // A flag and not a count: one `</b>` ends however many `<b>` came before.
            m_bold = tag == "b";
            return true;
        }
        if (tag == "i" || tag == "/i") {
            m_italic = tag == "i";
            return true;
        }
        return (tag == "/color" && Pop(m_colors)) || (tag == "/size" && Pop(m_sizes));
    }

    void AddSprite(std::string_view name)
    {
        // The index that the name is about to get. A name used twice is listed twice.
        const auto index = static_cast<int32_t>(m_text.spriteNames.size());
        m_text.spriteNames.emplace_back(name);
        m_text.characters.push_back({RichText::kSpriteCharacter, static_cast<uint32_t>(m_position), Style(), index});
    }

    // Bold in the base cannot be taken off by `</b>`.
    TextStyle Style() const
    {
        return {
            .color = m_colors.empty() ? m_base.color : m_colors.back(),
            .size = m_sizes.empty() ? m_base.size : m_sizes.back(),
            .bold = m_base.bold || m_bold,
            .italic = m_base.italic || m_italic,
        };
    }

    std::string_view m_source;
    TextStyle m_base;
    size_t m_position = 0;
    std::vector<Color> m_colors;
    std::vector<float> m_sizes;
    bool m_bold = false;
    bool m_italic = false;
    RichText& m_text;
};

} // namespace

RichText RichText::Parse(std::string_view source, const TextStyle& base, bool readTags)
{
    RichText text;
    Parse(source, base, readTags, text);
    return text;
}

void RichText::Parse(std::string_view source, const TextStyle& base, bool readTags, RichText& text)
{
    RichTextParser(source, base, text).Run(readTags);
}

std::string RichText::Strip(std::string_view source)
{
    const RichText text = Parse(source, {.size = 1});
    std::string plain;
    for (const Character& character : text.characters) {
        if (character.sprite >= 0) {
            // A picture is given by its name.
            plain += text.spriteNames[character.sprite];
        } else {
            Text::Append(plain, character.code);
        }
    }
    return plain;
}

std::string RichText::Escape(std::string_view plain)
{
    std::string markup;
    markup.reserve(plain.size());
    for (const char letter : plain) {
        // "a<b>" becomes "a<lt>b>", and a `>` without its `<` is already plain text.
        if (letter == '<') {
            markup += "<lt>";
        } else {
            markup += letter;
        }
    }
    return markup;
}

} // namespace Engine

#pragma once

#include "engine/core/math/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// How a stretch of text looks.
struct TextStyle {
    std::optional<Color> color; ///< None: the label's own colour.
    float size = 0;
    bool bold = false;
    bool italic = false;
};

/// A text with its tags resolved: `<color=#RRGGBB[AA]|#RGB|name>`, `<size=32|40%>`, `<b>`, `<i>`,
/// `<sprite name="x">` and `<lt>`, which stands for a `<`. Whatever is not a well-formed tag stands for itself, and
/// control characters are dropped.
struct RichText {
    /// Stands in the text where a sprite goes.
    static constexpr char32_t kSpriteCharacter = U'\uFFFC';

    struct Character {
        char32_t code = 0;
        uint32_t offset = 0; ///< Of its first byte in the source.
        TextStyle style;
        int32_t sprite = -1; ///< Index into `spriteNames`.
    };

    std::vector<Character> characters;
    std::vector<std::string> spriteNames;

    static RichText Parse(std::string_view source, const TextStyle& base, bool readTags = true);
    /// Into `text`, whose room is kept: a label that is shaped again and again allocates nothing once warm.
    static void Parse(std::string_view source, const TextStyle& base, bool readTags, RichText& text);

    /// What a reader sees of `source`: the text without its tags.
    static std::string Strip(std::string_view source);
    /// `plain` as markup that reads as `plain` itself: each `<` written `<lt>`, so that a text that a player typed
    /// shows as typed wherever it is put into a text with tags.
    static std::string Escape(std::string_view plain);
};

} // namespace Engine

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace DBConfig {

/// The one rule of the names that a player chooses, for the player and for a guild: the game checks a name by it
/// before it asks for the name, and the development server again before it grants it, so that both take and refuse the
/// same names. A name is trimmed of the white space around it; what is left must not be empty, must hold no control
/// character and no broken UTF-8, and must have a length within the bounds of its `Global` value.
class Names final {
public:
    enum class Fault : uint8_t {
        None,
        /// Nothing, or only white space.
        Empty,
        /// Shorter or longer than the bounds allow.
        BadLength,
        /// A control character, or bytes that are no UTF-8.
        BadCharacter,
    };

    /// The `Global` values that hold the least and the greatest length of a name, both allowed.
    static constexpr std::string_view kPlayerBounds = "NameLength";
    static constexpr std::string_view kGuildBounds = "Guild_nameLength";

    struct Checked {
        /// Trimmed, as it is to be asked for and kept.
        std::string name;
        Fault fault = Fault::None;
    };

    static Checked Check(std::string_view typed, std::string_view boundsKey);

    /// How wide a name counts: a 16-bit unit from U+4E00 to U+9FFF counts two, every other unit one.
    static int32_t Length(std::string_view name);

    /// Without the white space around it. Text that is no UTF-8 is kept as it is.
    static std::string_view Trim(std::string_view name);
};

} // namespace DBConfig

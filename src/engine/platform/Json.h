#pragma once

#include "engine/core/Value.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class JsonError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

/// JSON text to and from Value. Members keep their order.
namespace Json {

inline constexpr size_t kMaxDepth = 128;

enum class Style { Compact, Indented };

/// What becomes of two members with one name. `Keep` is for readers that refuse them.
enum class Duplicates { LaterHolds, Keep };

/// `Lenient` also takes `//` and `/* */` comments, and a comma before a closing bracket or brace, as hand-written
/// files have them.
enum class Syntax { Strict, Lenient };

/// Skips a byte-order mark. A whole number beyond the signed 64-bit range becomes a real. Throws JsonError, which says
/// where the text went wrong.
Value Parse(std::string_view text, Duplicates duplicates = Duplicates::LaterHolds, Syntax syntax = Syntax::Strict);
std::optional<Value> TryParse(std::string_view text, Syntax syntax = Syntax::Strict);

/// NaN and the infinities are written as null, malformed UTF-8 as U+FFFD. An engine object throws JsonError.
std::string Write(const Value& value, Style style = Style::Compact);

} // namespace Json

} // namespace Engine

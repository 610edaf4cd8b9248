#pragma once

#include "engine/core/Value.h"

#include <cstdint>
#include <memory>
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

/// Writes JSON text piece by piece, as `Write` does, into a buffer that it keeps from one text to the next: a text no
/// longer and no deeper than one written before takes nothing from the heap, and a record needs no `Value` made of it.
/// A value is a scalar, or a list or a map begun and ended about its items; each member of a map follows its `Key`.
class Writer {
public:
    explicit Writer(Style style = Style::Compact);
    ~Writer();
    Writer(Writer&&) noexcept;
    Writer& operator=(Writer&&) noexcept;

    /// Starts a new text.
    void Clear();
    /// Room for a text of that many bytes, and for a string or a key as long as `longest` in it, kept as texts are
    /// written.
    void Reserve(size_t bytes, size_t longest = 0);

    void Write(const Value& value);
    void Null();
    void Bool(bool truth);
    void Integer(int64_t number);
    void Real(double number);
    void String(std::string_view text);
    void BeginList();
    void EndList();
    void BeginMap();
    void EndMap();
    /// The name of the map's next member, whose value comes next.
    void Key(std::string_view key);

    /// The text so far, until the next write.
    std::string_view text() const;
    std::string TakeText();

private:
    struct Output;
    std::unique_ptr<Output> m_state;
};

} // namespace Json

} // namespace Engine

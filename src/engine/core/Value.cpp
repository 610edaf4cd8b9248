/*
 * Holds one of eight kinds of data in a variant and converts between them only where the readers
 * allow it. The As functions check the kind and throw through ThrowExpected, while the Or
 * functions and the const lookups fall back instead. Set and Add build maps and lists up from
 * null. Equality and printing recurse through nested values.
 */
#include "engine/core/Value.h"

#include "engine/core/Object.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

namespace Engine {

namespace {

// One shared null that outlives every caller, so the const operator[] can return a reference even
// for a missing member, and chained lookups such as value["a"]["b"] need no checks between them.
const Value& NullValue()
{
    static const Value null;
    return null;
}

// Gives 3 for 3.0 and nothing for 3.5. The range test must come before the cast, which is
// undefined for a real that does not fit; 2^63 itself is already too large, and NaN fails both
// comparisons.
std::optional<int64_t> ExactInteger(double real)
{
    constexpr double kLimit = 0x1p63;
    if (real >= -kLimit && real < kLimit && std::trunc(real) == real) {
        return static_cast<int64_t>(real);
    }
    return std::nullopt;
}

template <class Items, class Print>
std::string Join(const Items& items, Print print)
{
    std::string text;
    for (const auto& item : items) {
        // Compares addresses, not contents, since a later item may equal the first one and still
        // needs its comma.
        text += (&item == &items.front() ? "" : ", ") + print(item);
    }
    return text;
}

} // namespace

Value::Value() = default;
Value::Value(std::nullptr_t) {}
Value::Value(const char* text) : m_data(std::string(text)) {}
Value::Value(std::string_view text) : m_data(std::string(text)) {}
Value::Value(std::string text) : m_data(std::move(text)) {}
Value::Value(List list) : m_data(std::move(list)) {}
Value::Value(Map map) : m_data(std::move(map)) {}
// The Exact tag separates these from the public template constructor, which first converts any
// arithmetic type to bool, int64_t or double and then delegates here.
Value::Value(Exact, bool truth) : m_data(truth) {}
Value::Value(Exact, int64_t integer) : m_data(integer) {}
Value::Value(Exact, double real) : m_data(real) {}
Value::Value(Exact, Ref<Object> object) : m_data(object) {}
// Copying and destroying need the complete Entry, which the header defines only after the class,
// so these defaults are placed here.
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value::~Value() = default;

// By value, so that a value can be assigned one of its own members.
Value& Value::operator=(Value other) noexcept
{
    m_data = std::move(other.m_data);
    return *this;
}

void Value::ThrowExpected(std::string_view what) const
{
    // Lists and maps are named instead of printed in full. A text gets quotes, which tells "5"
    // from the number 5.
    const std::string found = isList()     ? "a list"
                              : isMap()    ? "a map"
                              : isString() ? '"' + ToString() + '"'
                                           : ToString();
    throw ValueError(fmt::format("expected {}, found {}", what, found));
}

bool Value::AsBool() const
{
    if (!isBool()) {
        ThrowExpected("true or false");
    }
    return std::get<bool>(m_data);
}

int64_t Value::AsInteger() const
{
    if (kind() == Kind::Integer) {
        return std::get<int64_t>(m_data);
    }
    // A real passes only if it is whole and in range: 2.0 reads as 2, while 2.5 throws, as does
    // any other kind.
    const std::optional<int64_t> exact = kind() == Kind::Real ? ExactInteger(AsReal()) : std::nullopt;
    if (!exact) {
        ThrowExpected("an integer");
    }
    return *exact;
}

double Value::AsReal() const
{
    if (!isNumber()) {
        ThrowExpected("a number");
    }
    return kind() == Kind::Real ? std::get<double>(m_data) : static_cast<double>(std::get<int64_t>(m_data));
}

const std::string& Value::AsString() const
{
    if (!isString()) {
        ThrowExpected("a text");
    }
    return std::get<std::string>(m_data);
}

Ref<Object> Value::AsObject() const
{
    // Null counts as an object reference that points nowhere, so it does not throw.
    if (isNull()) {
        return nullptr;
    }
    if (!isObject()) {
        ThrowExpected("an object");
    }
    return std::get<Ref<Object>>(m_data);
}

const Value::List& Value::AsList() const
{
    // An empty map holds no List to refer to, so the caller gets this shared one.
    static const List empty;
    if (!isList() && !(isMap() && size() == 0)) {
        ThrowExpected("a list");
    }
    return isList() ? std::get<List>(m_data) : empty;
}

const Value::Map& Value::AsMap() const
{
    static const Map empty;
    if (!isMap() && !(isList() && size() == 0)) {
        ThrowExpected("a map");
    }
    return isMap() ? std::get<Map>(m_data) : empty;
}

Value::List& Value::AsList()
{
    if (!isList()) {
        // as_const selects the const overload; without it this function would call itself without
        // end. That overload throws unless this is an empty map, which then turns into an empty
        // list for good, so that the caller has something to append to. Null is not converted
        // here, unlike in Add.
        m_data = std::as_const(*this).AsList();
    }
    return std::get<List>(m_data);
}

Value::Map& Value::AsMap()
{
    if (!isMap()) {
        // The mirror case: an empty list becomes an empty map, and any other kind throws.
        m_data = std::as_const(*this).AsMap();
    }
    return std::get<Map>(m_data);
}

bool Value::BoolOr(bool fallback) const
{
    return isBool() ? AsBool() : fallback;
}

int64_t Value::IntegerOr(int64_t fallback) const
{
    if (kind() == Kind::Real) {
        return ExactInteger(AsReal()).value_or(fallback);
    }
    return kind() == Kind::Integer ? AsInteger() : fallback;
}

double Value::RealOr(double fallback) const
{
    return isNumber() ? AsReal() : fallback;
}

std::string Value::StringOr(std::string_view fallback) const
{
    return isString() ? AsString() : std::string(fallback);
}

size_t Value::size() const
{
    return isList() ? std::get<List>(m_data).size() : isMap() ? std::get<Map>(m_data).size() : 0;
}

// The pointer leads into the map's vector, so adding a member can invalidate it.
const Value* Value::Find(std::string_view key) const
{
    if (isMap()) {
        for (const Entry& entry : AsMap()) {
            if (entry.key == key) {
                return &entry.value;
            }
        }
    }
    return nullptr;
}

const Value& Value::operator[](std::string_view key) const
{
    const Value* found = Find(key);
    return found ? *found : NullValue();
}

const Value& Value::operator[](size_t index) const
{
    return isList() && index < size() ? AsList()[index] : NullValue();
}

// Throws on a value that is neither null, a map nor an empty list. The returned reference holds
// only until the map grows again. Because `value` is taken by value, it may be copied from a
// member of this same map.
Value& Value::Set(std::string_view key, Value value)
{
    if (isNull()) {
        m_data = Map();
    }
    for (Entry& entry : AsMap()) {
        if (entry.key == key) {
            return entry.value = std::move(value);
        }
    }
    return AsMap().emplace_back(Entry{std::string(key), std::move(value)}).value;
}

// Follows the same rules as Set: an empty map becomes a list, other kinds throw, and the next Add
// may invalidate the reference.
Value& Value::Add(Value value)
{
    if (isNull()) {
        m_data = List();
    }
    return AsList().emplace_back(std::move(value));
}

std::string Value::ToString() const
{
    switch (kind()) {
    case Kind::Null:
        break;
    case Kind::Bool:
        return AsBool() ? "true" : "false";
    case Kind::Integer:
        return fmt::to_string(AsInteger());
    case Kind::Real:
        return fmt::to_string(AsReal());
    case Kind::String:
        return AsString();
    case Kind::Object:
        // An object value can hold a null reference, which prints just like a null value.
        return AsObject() ? AsObject()->ToString() : "null";
    case Kind::List:
        return '[' + Join(AsList(), [](const Value& item) { return item.ToString(); }) + ']';
    case Kind::Map:
        return '{' + Join(AsMap(), [](const Entry& entry) { return entry.key + ": " + entry.value.ToString(); }) + '}';
    }
    return "null";
}

// Makes 1 equal to 1.0, which the variant alone would call different because the kinds differ.
// Nested items compare by the same rule. Maps compare entry by entry, so the same members in
// another order are unequal.
bool Value::operator==(const Value& other) const
{
    if (isNumber() && other.isNumber() && kind() != other.kind()) {
        return AsReal() == other.AsReal();
    }
    return m_data == other.m_data;
}

} // namespace Engine

#pragma once

#include "engine/core/Ref.h"

#include <concepts>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

/// A dynamic value: what the type registry reads and writes, what templates store, and the model of JSON.
/// A map keeps the order in which its keys were added, and finds them by a linear search.
class Value {
    template <class T>
    using Stored =
        std::conditional_t<std::same_as<T, bool>, bool, std::conditional_t<std::integral<T>, int64_t, double>>;

public:
    enum class Kind : uint8_t { Null, Bool, Integer, Real, String, Object, List, Map };

    struct Entry;
    using List = std::vector<Value>;
    using Map = std::vector<Entry>;

    Value();
    Value(std::nullptr_t);
    Value(const char* text);
    Value(std::string_view text);
    Value(std::string text);
    Value(List list);
    Value(Map map);

    template <class T>
        requires std::is_arithmetic_v<T>
    Value(T number) : Value(Exact{}, static_cast<Stored<T>>(number))
    {}

    template <class T>
    Value(Ref<T> object) : Value(Exact{}, Ref<Object>(object))
    {}

    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(Value other) noexcept;
    ~Value();

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Real; }
    bool isString() const { return kind() == Kind::String; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isList() const { return kind() == Kind::List; }
    bool isMap() const { return kind() == Kind::Map; }

    // Strict reads, which throw ValueError on another kind. Integers and reals stand in for each other where nothing is
    // lost, and so do an empty list and an empty map.
    bool AsBool() const;
    int64_t AsInteger() const;
    double AsReal() const;
    const std::string& AsString() const;
    Ref<Object> AsObject() const;
    const List& AsList() const;
    const Map& AsMap() const;
    List& AsList();
    Map& AsMap();

    // Lenient reads, for optional members.
    bool BoolOr(bool fallback) const;
    int64_t IntegerOr(int64_t fallback) const;
    double RealOr(double fallback) const;
    std::string StringOr(std::string_view fallback) const;

    /// The entries of a list or map; 0 for anything else.
    size_t size() const;

    /// A map's member, or null when there is no such key or this is no map.
    const Value* Find(std::string_view key) const;

    /// A map's member or a list's item; a null value when there is none.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](size_t index) const;

    /// Adds or replaces a member. A null value becomes a map first.
    Value& Set(std::string_view key, Value value);

    /// Appends an item. A null value becomes a list first.
    Value& Add(Value value);

    /// For people: logs and error messages.
    std::string ToString() const;

    bool operator==(const Value& other) const;

private:
    struct Exact {};
    Value(Exact, bool truth);
    Value(Exact, int64_t integer);
    Value(Exact, double real);
    Value(Exact, Ref<Object> object);

    [[noreturn]] void ThrowExpected(std::string_view what) const;

    std::variant<std::monostate, bool, int64_t, double, std::string, Ref<Object>, List, Map> m_data;
};

struct Value::Entry {
    std::string key;
    Value value;

    bool operator==(const Entry&) const = default;
};

} // namespace Engine

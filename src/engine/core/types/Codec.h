/*
 * Converts C++ values to Value and back, with the codec chosen by type at compile time. ToValue,
 * ToValueInto, FromValue and RemapReferences are the entry points, and the codecs of containers
 * and optionals use the codecs of their items, so nested types need no code of their own. A struct
 * goes through ReadFields and WriteFields, which reach its members by name. Reading can throw
 * ValueError when the value does not fit. After a clone, Remap points references at the copies.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/core/types/Member.h"

#include <array>
#include <map>
#include <optional>
#include <utility>

namespace Engine {

/// How a C++ type becomes a Value and back. Specialise it for a type that is none of those below:
///
///     static constexpr Shape kShape;
///     static Value Write(const T&);
///     static void Read(const Value&, T&);        // throws ValueError
///     static void Remap(T&, const CloneMap&);    // only if it holds references
template <class T>
struct Codec;

template <class T>
Value ToValue(const T& value)
{
    return Codec<T>::Write(value);
}

/// A codec that can write a value over another, as lists of numbers can.
template <class T>
concept WritesInPlace = requires(const T& value, Value& into) { Codec<T>::WriteInto(value, into); };

/// Writes `value` over `into`, reusing the storage of a list that `into` already holds where the codec can; the
/// result equals `ToValue(value)`.

template <class T>
void ToValueInto(const T& value, Value& into)
{
    if constexpr (WritesInPlace<T>) {
        Codec<T>::WriteInto(value, into);
    } else {
        into = Codec<T>::Write(value);
    }
}

template <class T>
T FromValue(const Value& value)
{
    // T must be default-constructible. For a struct, the fields that the map does not name keep
    // these initial values, since Read sets only the named ones.
    T result{};
    Codec<T>::Read(value, result);
    return result;
}

template <class T>
void RemapReferences(T& value, const CloneMap& map)
{
    // For a type whose codec has no Remap, the call compiles to nothing.
    if constexpr (requires { Codec<T>::Remap(value, map); }) {
        Codec<T>::Remap(value, map);
    }
}

namespace Detail {

int64_t ReadInteger(const Value& value, int64_t lowest, int64_t highest);
int64_t ReadEnum(const Value& value, std::span<const EnumEntry> entries);
void CheckReference(Ref<Object> object, const Type& wanted);
void CheckLength(const Value& list, size_t wanted);

} // namespace Detail

template <>
struct Codec<Value> {
    static constexpr Shape kShape{};
    static Value Write(const Value& value) { return value; }
    static void Read(const Value& value, Value& result) { result = value; }
};

template <>
struct Codec<bool> {
    static constexpr Shape kShape{Shape::Kind::Bool};
    static Value Write(bool value) { return value; }
    static void Read(const Value& value, bool& result) { result = value.AsBool(); }
};

template <std::integral T>
struct Codec<T> {
    static constexpr Shape kShape{Shape::Kind::Integer};
    static Value Write(T value) { return value; }

    static void Read(const Value& value, T& result)
    {
        // An unsigned 64-bit number travels as the signed one of the same bits.
        using Limits = std::numeric_limits<std::conditional_t<sizeof(T) == sizeof(int64_t), int64_t, T>>;
        // For narrower types the limits are those of T: 256 read into a uint8_t throws, being
        // outside 0 to 255. For eight bytes they are those of int64_t, so -1 read into a uint64_t
        // gives 18446744073709551615.
        result = static_cast<T>(Detail::ReadInteger(value, Limits::min(), Limits::max()));
    }
};

template <std::floating_point T>
struct Codec<T> {
    static constexpr Shape kShape{Shape::Kind::Real};
    static Value Write(T value) { return value; }
    static void Read(const Value& value, T& result) { result = static_cast<T>(value.AsReal()); }
};

template <>
struct Codec<std::string> {
    static constexpr Shape kShape{Shape::Kind::String};
    static Value Write(const std::string& value) { return value; }
    static void Read(const Value& value, std::string& result) { result = value.AsString(); }
};

/// For the parameters of methods: the view lasts as long as the Value.
template <>
struct Codec<std::string_view> {
    static constexpr Shape kShape{Shape::Kind::String};
    static Value Write(std::string_view value) { return value; }
    static void Read(const Value& value, std::string_view& result) { result = value.AsString(); }
};

/// Written as its number; read from a number, or from a name that ENGINE_ENUM gave it.
template <class E>
    requires std::is_enum_v<E>
struct Codec<E> {
    static constexpr Shape kShape{Shape::Kind::Enum};
    static Value Write(E value) { return static_cast<int64_t>(value); }

    static void Read(const Value& value, E& result)
    {
        if constexpr (NamedEnum<E>) {
            result = static_cast<E>(Detail::ReadEnum(value, EnumEntries<E>()));
        } else {
            result = static_cast<E>(value.AsInteger());
        }
    }
};

template <class T>
struct Codec<Ref<T>> {
    // The shape keeps the address of the function, not of the Type, so it can be a compile-time
    // constant and the Type is fetched only when the function is called.
    static constexpr Shape kShape{Shape::Kind::Reference, &TypeOf<T>};
    static Value Write(Ref<T> value) { return value ? Value(value) : Value(); }

    static void Read(const Value& value, Ref<T>& result)
    {
        // The cast below is not checked at run time, so this check has to come first. Null passes
        // and clears the reference.
        Detail::CheckReference(value.AsObject(), TypeOf<T>());
        result = static_cast<T*>(value.AsObject().get());
    }

    static void Remap(Ref<T>& value, const CloneMap& map)
    {
        // A reference to an object that the map does not hold, such as one outside the cloned
        // hierarchy, keeps its target.
        if (const auto copy = map.find(value); copy != map.end()) {
            value = static_cast<T*>(copy->second.get());
        }
    }
};

/// An ENGINE_STRUCT is a map of its fields.
template <class T>
    requires(std::is_same_v<typename T::Self, T> && !std::is_base_of_v<Object, T>)
struct Codec<T> {
    // The constraint compares Self with T itself, so a class that merely inherits Self from its
    // base does not match.
    static constexpr Shape kShape{Shape::Kind::Struct, &TypeOf<T>};
    static Value Write(const T& value) { return ReadFields({TypeOf<T>(), const_cast<T*>(&value)}); }
    // Fields that the map leaves out keep their value; a name that the type lacks throws.
    static void Read(const Value& value, T& result) { WriteFields({TypeOf<T>(), &result}, value); }
    static void Remap(T& value, const CloneMap& map) { RemapFields({TypeOf<T>(), &value}, map); }
};

// Null stands for empty. An optional that holds a null reference is thus written as null and comes
// back empty.
template <class T>
struct Codec<std::optional<T>> {
    static constexpr Shape kShape = Codec<T>::kShape;
    static Value Write(const std::optional<T>& value) { return value ? ToValue(*value) : Value(); }

    static void Read(const Value& value, std::optional<T>& result)
    {
        result = value.isNull() ? std::nullopt : std::optional(FromValue<T>(value));
    }

    static void Remap(std::optional<T>& value, const CloneMap& map)
    {
        if (value) {
            RemapReferences(*value, map);
        }
    }
};

/// The codec of any container that can be walked and has push_back or Add.
template <class Container, class T>
struct ListCodec {
    static constexpr Shape kShape{Shape::Kind::List, nullptr, &Codec<T>::kShape};

    static Value Write(const Container& items)
    {
        Value::List list;
        if constexpr (requires { items.size(); }) {
            list.reserve(items.size());
        }
        for (const T& item : items) {
            list.push_back(ToValue(item));
        }
        return list;
    }

    static void WriteInto(const Container& items, Value& into)
    {
        if constexpr (requires { items.size(); }) {
            // Storage is kept only when the lengths agree. Each item then goes through
            // ToValueInto, so inner lists can be reused too: three vectors of three numbers,
            // written over a list of that form, keep all four lists.
            if (into.isList() && into.size() == items.size()) {
                Value::List& list = into.AsList();
                size_t at = 0;
                for (const T& item : items) {
                    ToValueInto(item, list[at++]);
                }
                return;
            }
        }
        into = Write(items);
    }

    static void Read(const Value& value, Container& result)
    {
        // Items are gathered apart and moved in at the end, so an item that throws leaves the
        // result as it was.
        Container items;
        for (const Value& item : value.AsList()) {
            if constexpr (requires { items.push_back(T{}); }) {
                items.push_back(FromValue<T>(item));
            } else {
                items.Add(FromValue<T>(item));
            }
        }
        result = std::move(items);
    }

    static void Remap(Container& items, const CloneMap& map)
    {
        // Numbers hold no references. Skipping them also keeps std::vector<bool> compiling,
        // because its elements cannot be bound to a bool&.
        if constexpr (!std::is_arithmetic_v<T>) {
            for (T& item : items) {
                RemapReferences(item, map);
            }
        }
    }
};

template <class T>
struct Codec<std::vector<T>> : ListCodec<std::vector<T>, T> {};

// An array cannot grow, so this Read hides the one of ListCodec: the length must be exactly N, and
// items are read straight into their places. If one throws, those before it are already replaced.
template <class T, size_t N>
struct Codec<std::array<T, N>> : ListCodec<std::array<T, N>, T> {
    static void Read(const Value& value, std::array<T, N>& result)
    {
        Detail::CheckLength(value, N);
        for (size_t i = 0; i < N; ++i) {
            Codec<T>::Read(value[i], result[i]);
        }
    }
};

template <class T, class Less>
struct Codec<std::map<std::string, T, Less>> {
    using Map = std::map<std::string, T, Less>;
    static constexpr Shape kShape{Shape::Kind::Map, nullptr, &Codec<T>::kShape};

    static Value Write(const Map& items)
    {
        Value::Map map;
        for (const auto& [key, item] : items) {
            map.push_back({key, ToValue(item)});
        }
        return map;
    }

    static void Read(const Value& value, Map& result)
    {
        // Earlier entries do not survive a read. A key that comes twice keeps its last item.
        result.clear();
        for (const auto& [key, item] : value.AsMap()) {
            result[key] = FromValue<T>(item);
        }
    }

    static void Remap(Map& items, const CloneMap& map)
    {
        for (auto& entry : items) {
            RemapReferences(entry.second, map);
        }
    }
};

} // namespace Engine

#pragma once

#include "engine/core/Text.h"
#include "engine/core/Value.h"

/// Makes a plain struct fit to be saved. It lists all the struct's fields, in order:
///
///     struct Wallet {
///         int64_t gold = 0;
///         std::map<int32_t, int32_t> tickets;
///         SAVED(Wallet, gold, tickets);
///     };
///
/// A field is a whole number, a bool, an enumeration, a text, a `Wire` struct, another saved struct, or a vector, set
/// or map of those. Fields are saved by name, so one that is added later starts with its default.
#define SAVED(Name, ...)                                                                                               \
    static constexpr std::string_view kSavedAs = #Name;                                                                \
    static void VisitFields(auto& self, auto&& visit)                                                                  \
    {                                                                                                                  \
        auto& [__VA_ARGS__] = self;                                                                                    \
        ::DevServer::Saved::VisitNamed(#__VA_ARGS__, visit, __VA_ARGS__);                                              \
    }

namespace DevServer::Saved {

void VisitNamed(std::string_view names, auto& visit, auto&... fields)
{
    const std::vector<std::string> list = Engine::Text::SplitAny(names, ", ", Engine::Text::EmptyPieces::Drop);
    size_t index = 0;
    (visit(list[index++].c_str(), fields), ...);
}

template <class T>
concept Pair = requires { typename T::first_type; };

template <class T>
Engine::Value Write(const T& value)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return static_cast<int64_t>(value);
    } else if constexpr (Pair<T>) {
        return Engine::Value::List{Write(value.first), Write(value.second)};
    } else if constexpr (std::ranges::range<T>) {
        Engine::Value items = Engine::Value::List{};
        for (const auto& item : value) {
            items.Add(Write(item));
        }
        return items;
    } else {
        Engine::Value fields = Engine::Value::Map{};
        T::VisitFields(value, [&](const char* name, const auto& field) { fields.Set(name, Write(field)); });
        return fields;
    }
}

/// What is absent leaves `value` as it is. Throws when the kinds do not match.
template <class T>
void Read(const Engine::Value& saved, T& value)
{
    if (saved.isNull()) {
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        value = saved.AsBool();
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = saved.AsString();
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        value = static_cast<T>(saved.AsInteger());
    } else if constexpr (Pair<T>) {
        Read(saved[size_t{0}], value.first);
        Read(saved[size_t{1}], value.second);
    } else if constexpr (requires { typename T::mapped_type; }) {
        std::vector<std::pair<typename T::key_type, typename T::mapped_type>> entries;
        Read(saved, entries);
        value = T(entries.begin(), entries.end());
    } else if constexpr (std::ranges::range<T>) {
        value.clear();
        for (const Engine::Value& savedItem : saved.AsList()) {
            typename T::value_type item{};
            Read(savedItem, item);
            value.insert(value.end(), std::move(item));
        }
    } else {
        T::VisitFields(value, [&](const char* name, auto& field) { Read(saved[std::string_view(name)], field); });
    }
}

} // namespace DevServer::Saved

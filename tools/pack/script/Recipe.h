#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Pack {

/// A value from a content script that knows where it was written. Reading it as what it is not throws a ContentError
/// with that place, so the code that reads recipes needs no checks of its own.
class Recipe {
public:
    using Scalar = std::variant<std::monostate, bool, double, std::string>;
    using Members = std::map<std::string, Recipe, std::less<>>;

    struct Origin {
        std::string where; ///< "file:line".
        std::string key;   ///< The nearest key above the value.
    };

    Recipe() = default;
    Recipe(Origin origin, Scalar scalar) : m_origin(std::move(origin)), m_scalar(std::move(scalar)) {}
    Recipe(Origin origin, std::vector<Recipe> items, Members members);

    const std::string& where() const { return m_origin.where; }
    [[noreturn]] void Fail(const std::string& reason) const;

    const Scalar& scalar() const { return m_scalar; }
    bool isTable() const { return m_isTable; }
    bool isText() const { return std::holds_alternative<std::string>(m_scalar); }
    bool isNumber() const { return std::holds_alternative<double>(m_scalar); }

    bool Flag() const;
    float Number() const;
    float Number(float low, float high) const;
    int Integer(int low, int high) const;
    const std::string& Text() const;

    /// A table's list part, which must have `count` items when that is given.
    const std::vector<Recipe>& Items(std::optional<size_t> count = std::nullopt) const;

    /// The list part with lists inside it opened up, and without `false`, so that `condition and item` works.
    std::vector<const Recipe*> FlatItems() const;

    const Members& members() const;

    /// A member that must be there, and one that need not be.
    const Recipe& operator[](std::string_view key) const;
    const Recipe* Find(std::string_view key) const;

    bool FlagOr(std::string_view key, bool fallback) const;
    float NumberOr(std::string_view key, float fallback) const;
    std::string TextOr(std::string_view key, std::string_view fallback) const;

    /// Refuses any other member, which would be a misspelling that silently does nothing.
    void Allow(const std::vector<std::string_view>& keys) const;

    /// The value that goes with this recipe's text.
    template <class T>
    T Choose(std::initializer_list<std::pair<std::string_view, T>> choices) const
    {
        std::vector<std::string_view> names;
        for (const auto& [name, value] : choices) {
            if (name == Text()) {
                return value;
            }
            names.push_back(name);
        }
        FailChoice(names);
    }

    /// Equal for equal values, wherever they were written.
    std::string Fingerprint() const;

private:
    [[noreturn]] void Expected(std::string_view what) const;
    [[noreturn]] void FailChoice(const std::vector<std::string_view>& names) const;

    Origin m_origin;
    Scalar m_scalar;
    bool m_isTable = false;
    std::vector<Recipe> m_items;
    Members m_members;
};

} // namespace Pack
